/*
 * Holds the settings page's controls together with the sizes its hand-made layout needs. The
 * widget accessors give null, or an empty list, until onPageShow() has built the page, and
 * onNeedUpdate() and onNeedResize() do nothing before that. The remaining public slots take the
 * controls' signals and expect a built page.
 */
#pragma once

#include "basetabpage.h"
#include "kivappstartupoptions.h"

#include <QList>
#include <QMargins>

class QGridLayout;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QLabel;

namespace TavrimelApp {

class KivOptionCheckButton;
class KivOptionLangSelectMenu;
class KivOptionRadioButton;
class KivOptionSceneRadioButton;

// The program's own settings: start-up, language and logging. Each control writes its owner's
// setting at once; language and logging take effect after a confirmed in-process restart.
// The start-up options come from `options` (null: the process-wide ones), which outlives the page.
class KivOptionTabPage : public BaseTabPage
{
    Q_OBJECT

public:
    KivOptionTabPage(const QString &name, const QString &title, QWidget *parent = nullptr,
                     IKivAppStartupOptions *options = nullptr);
    ~KivOptionTabPage() override;

    void onPageShow() override;

    KivOptionCheckButton *autoStartupSwitch() const;
    KivOptionCheckButton *autoRunSwitch() const;
    KivOptionCheckButton *runBackSwitch() const;
    KivOptionCheckButton *enableLogSwitch() const;
    QList<KivOptionRadioButton *> functionButtons() const;
    KivOptionSceneRadioButton *sceneButton() const;
    KivOptionLangSelectMenu *langMenu() const;
    QFrame *functionArea() const;
    int functionColumns() const;

public slots:
    void onNeedUpdate();
    void onNeedResize();
    void onBtnAutoStartupToggled(bool on);
    void onBtnAutoRunToggled(bool on);
    void onBtnRunBackToggled(bool on);
    void onCmdLangSelectSelectedChanged();
    // Also called directly by onNeedUpdate() and onBtnAutoRunToggled(); flag 0 stands for no mode.
    void onRadioButtonToggled(int flag, bool checked);
    void onBtnEnableLogToggled(bool on);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QFrame *makeSection();
    void buildStartupSection(QFrame *section);
    void buildLangSection(QFrame *section);
    void buildLogSection(QFrame *section);
    void placeFunctionButtons();
    void connectLangMenu();

    IKivAppStartupOptions &options() const { return startupOptionsOr(m_options); }

    IKivAppStartupOptions *m_options;
    QScrollArea *m_scrollArea = nullptr;
    QFrame *m_inner = nullptr;
    QVBoxLayout *m_innerLayout = nullptr;
    KivOptionCheckButton *m_autoStartup = nullptr;
    QFrame *m_startupSection = nullptr;
    QFrame *m_logSection = nullptr;
    KivOptionCheckButton *m_autoRun = nullptr;
    QFrame *m_functionArea = nullptr;
    QGridLayout *m_functionGrid = nullptr;
    QList<KivOptionRadioButton *> m_functionButtons;
    // The same object as the last entry of m_functionButtons, kept apart for its scene dialog and
    // label.
    KivOptionSceneRadioButton *m_sceneButton = nullptr;
    KivOptionCheckButton *m_runBack = nullptr;
    QToolButton *m_langButton = nullptr;
    QLabel *m_langLabel = nullptr;
    KivOptionLangSelectMenu *m_langMenu = nullptr;
    KivOptionCheckButton *m_enableLog = nullptr;
    // Given to each section when made, and counted in the total height for the language section.
    int m_sectionHeight = 144;
    // Left, top, right, bottom: a row loses 48 + 48 = 96 pixels of width, and a card adds 20 + 20
    // = 40 to the height of its rows.
    QMargins m_sectionMargins{48, 20, 48, 20};
    int m_columns = 3;
    // Set once, at the start of building; until then the widget pointers above are null.
    bool m_built = false;
};

} // namespace TavrimelApp
