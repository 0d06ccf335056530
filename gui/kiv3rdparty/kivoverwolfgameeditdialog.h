#pragma once

#include "kivappcommon/kivappeditdialog.h"
#include "kivoverwolfgameeventtransfer.h"

#include <QList>

class QGridLayout;
class QLabel;
class QScrollArea;

namespace Tavrimel {
class KivOverwolfGameInfo;
}

namespace TavrimelApp {

class IKivFileChooser;
class KivAppCheckBox;
class KivOverwolfButton;
class KivOverwolfLogoCtrl;
class KivOverwolfSearchLineEdit;

// The game's banner picture with its round logo and name.
class KivOverwolfGameEditTitleFrame : public QFrame
{
    Q_OBJECT

public:
    static constexpr int BannerHeight = 300;

    KivOverwolfGameEditTitleFrame(const QString &gameName, const QString &gameDisplayName, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString gameName;
    QString gameDisplayName;
};

// One event of the game: the logo of the mode it triggers (a press chooses another), the event's
// name, Preview and the box that enables the event. A press on the row toggles the box.
class KivOverwolfEventSelectCtrl : public QFrame, public IKivOverwolfEventRow
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 84;

    KivOverwolfEventSelectCtrl(const QString &eventId, const QString &modeId);

    QString eventId() const override { return event; }
    QString modeId() const override { return mode; }
    void setModeId(const QString &modeId) override;
    bool isEventChecked() const override;
    void setEventChecked(bool checked) override;

    bool isShownByFilter() const { return shownByFilter; }
    void setShownByFilter(bool shown) { shownByFilter = shown; }
    KivOverwolfLogoCtrl *getLogoCtrl() const { return logoCtrl; }
    KivOverwolfButton *getPreviewButton() const { return previewButton; }
    KivAppCheckBox *getCheckBox() const { return checkBox; }
    QLabel *getLabel() const { return label; }

signals:
    void checkStateChanged();

public slots:
    void mousePressEvent(QMouseEvent *event) override;
    void onLogoCtrlClicked();
    void onBtnPreviewClicked();
    void onCheckBoxClicked();

private:
    QString event;
    QString mode;
    bool shownByFilter = false;
    KivOverwolfLogoCtrl *logoCtrl = nullptr;
    QLabel *label = nullptr;
    KivOverwolfButton *previewButton = nullptr;
    KivAppCheckBox *checkBox = nullptr;
    bool modeJustChosen = false;
};

// One game's events: which are enabled and which mode each triggers; Import and Export through
// a ".kivog" file. Nothing reaches the store before Save.
class KivOverwolfGameEditDialog : public KivAppEditDialog
{
    Q_OBJECT

public:
    static constexpr int TitleFrameHeight = 320;

    explicit KivOverwolfGameEditDialog(Tavrimel::KivOverwolfGameInfo *gameInfo);
    ~KivOverwolfGameEditDialog() override;

    QString title() override;
    void initContentFrame() override;
    bool isChanged() override;
    bool saveChanges() override;
    bool recoverChanges() override;

    // Export and import ask this chooser for their files (null: the platform's dialogs).
    void setFileChooser(IKivFileChooser *chooser) { fileChooser = chooser; }

    const QList<KivOverwolfEventSelectCtrl *> &getEventRows() const { return eventRows; }
    KivOverwolfSearchLineEdit *getSearchEdit() const { return searchEdit; }
    KivAppCheckBox *getSelectAllBox() const { return selectAllBox; }
    KivOverwolfButton *getImportButton() const { return importButton; }
    KivOverwolfButton *getExportButton() const { return exportButton; }
    QFrame *getEventsFrame() const { return eventsFrame; }

public slots:
    void onSearchTextChanged();
    void onBtnImportClicked();
    void onBtnExportClicked();
    void onChkSelectAllClicked();
    void updateChkSelectAll();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildTitleFrame(QVBoxLayout *layout);
    void buildEventRows(QVBoxLayout *layout);
    QList<IKivOverwolfEventRow *> transferRows() const;

    Tavrimel::KivOverwolfGameInfo *gameInfo;
    KivOverwolfGameEditTitleFrame *titleFrame = nullptr;
    KivOverwolfButton *exportButton = nullptr;
    KivOverwolfButton *importButton = nullptr;
    KivOverwolfSearchLineEdit *searchEdit = nullptr;
    KivAppCheckBox *selectAllBox = nullptr;
    QGridLayout *eventGridLayout = nullptr;
    QFrame *eventsFrame = nullptr;
    QScrollArea *eventsScrollArea = nullptr;
    QList<KivOverwolfEventSelectCtrl *> eventRows;
    IKivFileChooser *fileChooser = nullptr;
};

} // namespace TavrimelApp
