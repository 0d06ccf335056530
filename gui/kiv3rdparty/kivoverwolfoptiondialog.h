#pragma once

#include "kivappcommon/kivapphoverframe.h"
#include "kivthirdpartyoptionframe.h"
#include "tavrimeldevice/kivctrlflageditdialog.h"

#include <QList>
#include <QRect>

class QButtonGroup;
class QGridLayout;
class QPushButton;
class QScrollArea;

namespace Tavrimel {
class KivOverwolfGameInfo;
}

namespace TavrimelApp {

class KivOverwolfButton;
class KivOverwolfSearchLineEdit;

// The banner of the Overwolf option dialog: picture, logo, title and description fitted to the
// height, and the Download button.
class KivOverwolfOptionTitleFrame : public QFrame
{
    Q_OBJECT

public:
    KivOverwolfOptionTitleFrame(const QString &title, const QString &description, QWidget *parent = nullptr);

    KivOverwolfButton *downloadButton() const { return button; }
    int titlePixelSize() const { return titleSize; }
    int descriptionPixelSize() const { return descriptionSize; }
    QRect titleRect() const { return titleArea; }
    QRect descriptionRect() const { return descriptionArea; }

signals:
    void btnDownloadClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString title;
    QString description;
    QString wrappedDescription;
    QRect bannerArea;
    QRect logoArea;
    QRect titleArea;
    QRect descriptionArea;
    int titleSize = 24;
    int descriptionSize = 14;
    QVBoxLayout *buttonLayout = nullptr;
    KivOverwolfButton *button = nullptr;
};

// "All Games" / "Installed" and the search field above the game grid.
class KivOverwolfGameFilterFrame : public QFrame
{
    Q_OBJECT

public:
    explicit KivOverwolfGameFilterFrame(QWidget *parent = nullptr);

    bool isInstalledOnly() const;
    QString searchText() const;
    QPushButton *allGamesButton() const { return allButton; }
    QPushButton *installedOnlyButton() const { return installedButton; }
    KivOverwolfSearchLineEdit *searchEdit() const { return search; }

signals:
    void filterChanged();

public slots:
    void checkFilterChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QButtonGroup *group = nullptr;
    QPushButton *allButton = nullptr;
    QPushButton *installedButton = nullptr;
    QFrame *innerFrame = nullptr;
    KivOverwolfSearchLineEdit *search = nullptr;
};

// One game of the store as a tile: its picture, an Installed badge and its name; a press opens
// the game's editor.
class KivOverwolfGameShortcut : public KivAppHoverFrame
{
    Q_OBJECT

public:
    explicit KivOverwolfGameShortcut(Tavrimel::KivOverwolfGameInfo *gameInfo, QWidget *parent = nullptr);

    Tavrimel::KivOverwolfGameInfo *getGameInfo() const { return gameInfo; }
    // The game name as the pictures are named: ":" cannot be part of a file name.
    static QString pictureName(const QString &gameName);

protected:
    void onHoverChanged(bool hovered) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Tavrimel::KivOverwolfGameInfo *gameInfo;
};

// The Overwolf side of the option dialog: banner, filter bar and the grid of game tiles.
class KivOverwolfOptionFrame : public KivThirdPartyOptionFrame
{
    Q_OBJECT

public:
    static constexpr int MinColumns = 3;
    static constexpr int ColumnWidth = 240;
    static constexpr int TileSpacing = 20;

    explicit KivOverwolfOptionFrame(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *interfaceInfo,
                                    QWidget *parent = nullptr);
    ~KivOverwolfOptionFrame() override;

    void initUI() override;
    int maxSideMargin() override;
    QString description() override;
    QString guideTitle() override;
    QStringList guideSteps() override;
    QString helpButtonText() override;
    QString downloadLinkText() override;
    void createContentFrame() override;

    KivOverwolfOptionTitleFrame *getTitleFrame() const { return titleFrame; }
    KivOverwolfGameFilterFrame *getFilterFrame() const { return filterFrame; }
    QFrame *getGamesFrame() const { return gamesFrame; }
    QScrollArea *getGamesScrollArea() const { return gamesScrollArea; }
    QGridLayout *getGameGridLayout() const { return gameGridLayout; }
    const QList<KivOverwolfGameShortcut *> &getShortcuts() const { return shortcuts; }

public slots:
    void refreshGameDiaplay();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool isFilteredOut(const Tavrimel::KivOverwolfGameInfo *game, const QString &search) const;

    KivOverwolfOptionTitleFrame *titleFrame = nullptr;
    KivOverwolfGameFilterFrame *filterFrame = nullptr;
    QGridLayout *gameGridLayout = nullptr;
    QFrame *gamesFrame = nullptr;
    QScrollArea *gamesScrollArea = nullptr;
    QList<KivOverwolfGameShortcut *> shortcuts;
};

// Which lights the Overwolf plug-in may drive, beside the plug-in's games. The game-event store
// lives as long as the dialog, so every opening reads the database anew.
class KivOverwolfOptionDialog : public KivCtrlFlagEditDialog
{
    Q_OBJECT

public:
    static constexpr int OverwolfPageWidth = 354;

    // Without a mode holder the dialog puts back the playing mode in the process-wide one (the
    // run manager's; none without a run manager).
    explicit KivOverwolfOptionDialog(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *info,
                                     IKivAppModeHolder *appMode = nullptr);
    ~KivOverwolfOptionDialog() override;

    QString title() override;
    void initContentFrame() override;
    int pageWidth() override;
    QWidget *createSideWidget() override;
    int ctrlFlag() override;
    void onDeviceSelectCountChanged(int count) override;

    KivOverwolfOptionFrame *getOptionFrame() const { return optionFrame; }

private:
    void passSelectedIds();

    KivOverwolfOptionFrame *optionFrame;
};

} // namespace TavrimelApp
