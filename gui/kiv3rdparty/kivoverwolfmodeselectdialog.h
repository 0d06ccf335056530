#pragma once

#include "kivappcommon/iappdialogcontent.h"
#include "kivappcommon/kivapplogoctrl.h"

#include <QList>

class QPushButton;

namespace TavrimelApp {

// The round logo of one Overwolf mode of the store; plain for a mode the store does not know.
class KivOverwolfLogoCtrl : public KivAppLogoCtrl
{
    Q_OBJECT

public:
    KivOverwolfLogoCtrl(const QString &modeId, int size, int mode);

    QString getModeId() const { return modeId; }
    void setModeId(const QString &id);
    void refreshLogo();

    void paintCheckMark(QPainter *painter, const QRect &rect) override;
    QString editIconPath() override;

private:
    QString modeId;
};

// Chooses one of the store's modes: their logos four to a row in id order, the current one
// checked; the caller reads the checked one when the chooser closes.
class KivOverwolfModeSelectDialog : public IAppDialogContent
{
    Q_OBJECT

public:
    static constexpr int TitleHeight = 50;
    static constexpr int LogoSize = 36;
    static constexpr int GridSpacing = 30;
    static constexpr int LogosPerRow = 4;
    // Rows the chooser is sized for; more modes add rows.
    static constexpr int MinRows = 3;

    explicit KivOverwolfModeSelectDialog(const QString &modeId);
    ~KivOverwolfModeSelectDialog() override;

    QString title() override;
    int displayMode() override;
    bool showTitleBar() override;
    QSize dialogSize() override;
    void onDialogShowing() override;

    // The first checked mode, empty when none is.
    QString checkedModeId() const;
    const QList<KivOverwolfLogoCtrl *> &getLogoCtrls() const { return logoCtrls; }
    QPushButton *getCloseButton() const { return closeButton; }

public slots:
    void initCtrl();
    void onLogoCtrlClicked();

private:
    QList<KivOverwolfLogoCtrl *> logoCtrls;
    QString modeId;
    int rows = MinRows;
    QPushButton *closeButton = nullptr;
};

} // namespace TavrimelApp
