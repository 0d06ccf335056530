#pragma once

#include "kivappcommon/iappdialogcontent.h"

#include <QList>
#include <QString>

class QPushButton;

namespace TavrimelApp {

class KivAppLogoCtrl;

// Picks a scene logo from the ones compiled into the program; a click selects and closes.
class TavrimelSceneLogoEditDialog : public IAppDialogContent
{
    Q_OBJECT

public:
    static constexpr int Columns = 6;
    static constexpr int MaxCellSize = 105;

    TavrimelSceneLogoEditDialog() = default;
    ~TavrimelSceneLogoEditDialog() override;

    QString title() override;
    int displayMode() override;
    QString dialogStyleSheet() override;

    // The cell size for a dialog of that height.
    static int cellSizeFor(int dialogHeight);

    QString getSelectedLogo() const { return selectedLogo; }
    void setSelectedLogo(const QString &logo) { selectedLogo = logo; }
    const QList<KivAppLogoCtrl *> &getLogoCtrls() const { return logoCtrls; }
    QPushButton *getCloseButton() const { return closeButton; }

public slots:
    void onBtnCloseClicked();
    void onLogoClicked(bool checked);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();

    QPushButton *closeButton = nullptr;
    QList<KivAppLogoCtrl *> logoCtrls;
    QString selectedLogo;
};

} // namespace TavrimelApp
