/*
 * Drives the About page and its FAQ, About, Update and Options tabs through real widgets, and
 * checks what they show and store. Most tests set up the shared option double or the update
 * server, build a new page with showPage(), fetch a tab by its page name and then click or call
 * slots. Results are read back from the widgets, the option double, the caught links, the settings
 * store or the autostart file. Options have to be set before showPage() where a test depends on
 * what the page loads, and as the doubles outlive a single test, several tests reset them at their
 * end.
 */
#include "../updatetestsupport.h"
#include "kivappkittestsupport.h"

#include "appshell/kivupdatetabpage.h"
#include "appshell/tavrimelappotainfoframe.h"
#include "kivappcommon/kivabouttabpage.h"
#include "kivappcommon/kivappaboutpage.h"
#include "kivappcommon/kivappcheckbuttons.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivappstartupoptions.h"
#include "kivappcommon/kivapptooltip.h"
#include "kivappcommon/kivfaqtabpage.h"
#include "kivappcommon/kivmessagebox.h"
#include "kivappcommon/kivoptioncontrols.h"
#include "kivappcommon/kivoptiontabpage.h"
#include "platform/kivusersettingsstore.h"

#include "screenshots.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

using namespace TavrimelApp;

namespace {

// The run manager's start-up options, recording what the Options tab stores.
class RecordingStartupOptions : public IKivAppStartupOptions
{
public:
    int getAppModeStartup() override { return mode; }
    void setAppModeStartup(int value) override { mode = value; }
    QString getSceneIdStartup() override { return sceneId; }
    void setSceneIdStartup(const QString &value) override { sceneId = value; }
    // The show type is held as a plain int, so that tests can compare it with bare numbers; only
    // this getter turns it back into the enum.
    TavrimelApp::KivShowType getMainWindowShowTypeStartup() override { return TavrimelApp::KivShowType(showType); }
    void setMainWindowShowTypeStartup(TavrimelApp::KivShowType value) override { showType = value; }
    // A mode counts as having devices exactly when its flag is in `configured`, so a test chooses
    // the set-up modes by filling that list.
    bool hasPlayingDevices(int flag) override { return configured.contains(flag); }
    QList<KivAppStartupScene> startupScenes() override { return scenes; }
    void openPlayingCtrl(int flag) override { opened << flag; }

    int mode = 0;
    QString sceneId;
    int showType = 0;
    QList<int> configured;
    QList<KivAppStartupScene> scenes;
    // Keeps each flag in call order, so a test can tell both which mode's page was asked for and
    // that it was asked for only once.
    QList<int> opened;
};

// Catches what the pages hand to the browser and the mail program.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

// Answers the next question box, counting it.
void answerQuestion(bool accept, int *asked)
{
    // Call this before the action that raises the box: the handler has to be waiting when the box
    // appears. It keeps the pointer `asked`, so the counter must live until the box has been
    // answered.
    whenModalShown<KivMessageBox>([accept, asked](KivMessageBox *box, AppDialog *) {
        ++*asked;
        if (accept)
            box->onBtnAcceptClicked();
        else
            box->onBtnRejectClicked();
    });
}

} // namespace

class TestKivAppAboutPage : public QObject
{
    Q_OBJECT

private:
    // A fresh About page in a window standing in for the main window, shown and built; its
    // Update tab comes from the maker the shell installs.
    KivAppAboutPage *showPage()
    {
        // The old page goes first, so there is one page at a time in the shared window. Do not use
        // tab pointers fetched before this call afterwards; each test fetches its own after
        // showPage().
        delete page;
        // The empty factory makes the page fall back on the maker that initTestCase() installed,
        // which is why the Update tab is there in these tests.
        page = new KivAppAboutPage(&main.window, KivAppAboutPage::UpdateTabFactory(), &options);
        page->setGeometry(0, 0, main.window.width(), main.window.height());
        page->show();
        // Runs the events that showing the page has posted, so callers get a page that has already
        // handled them.
        QCoreApplication::processEvents();
        return page;
    }

    template <typename T>
    T *tab(const QString &name)
    {
        // Gives null in two cases: no tab has that name, or the tab with that name is not a T.
        for (BaseTabPage *tab : page->tabPages()) {
            if (tab->pageName() == name)
                return qobject_cast<T *>(tab);
        }
        return nullptr;
    }

    void saveScreenshot(const QString &name)
    {
        QTest::qWait(50);
        // A failing QVERIFY returns from this helper only. The test is then marked as failed, but
        // the calling test function still runs on.
        QVERIFY(main.window.grab().save(KivTest::screenshotPath(name)));
    }

    QString autostartFile() const
    {
        // On Linux this location follows XDG_CONFIG_HOME, which main() points at a temporary
        // folder, so the autostart test leaves the user's own entries alone.
        return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            .filePath(QStringLiteral("autostart/tavrimel-hub.desktop"));
    }

private slots:
    void initTestCase()
    {
        initAppFont();
        QVERIFY(translator.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
        QCoreApplication::installTranslator(&translator);
        // Qt calls the handler by its slot name, so `open` must remain a slot that takes a QUrl.
        // With both schemes caught, links clicked in the tests land in `urls` instead of starting
        // a browser or mail program.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &urls, "open");
        QVERIFY(fixture.useUpdateUrl(QString()));
        main.window.resize(1200, 800);
        setAppUpdateTabFactory(createUpdateTabPage);
    }

    void cleanupTestCase()
    {
        // The page is a child of main.window and is deleted here while the window, the options and
        // the URL catcher still exist. The handlers are then removed, because QDesktopServices
        // would otherwise keep pointing at a catcher that is about to be destroyed.
        delete page;
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    }

    void init()
    {
        // Qt Test runs this before each test function and each data row, so link counts start at
        // zero and a language changed by one test does not reach the next.
        urls.urls.clear();
        initAppLang(1033);
    }

    void firstShowSelectsFaq()
    {
        showPage();
        QCOMPARE(page->tabPages().size(), 4);
        QCOMPARE(page->navigator()->selectedName(), QStringLiteral("FAQ"));
        QCOMPARE(page->currentTab()->pageName(), QStringLiteral("FAQ"));
        QVERIFY(page->navigator()->buttons().first()->isChecked());
        page->navigator()->onButtonClicked(QStringLiteral("ABOUT"));
        QCOMPARE(page->currentTab()->pageName(), QStringLiteral("ABOUT"));
        // A name that belongs to no tab must leave the current tab in place rather than leave the
        // page empty.
        page->onNavigatorSelectedChanged(QStringLiteral("nothing"));
        QCOMPARE(page->currentTab()->pageName(), QStringLiteral("ABOUT"));
        page->navigator()->onButtonClicked(QStringLiteral("FAQ"));
        saveScreenshot(QStringLiteral("about_faq.png"));
    }

    // A navigator button that switches to no tab would do nothing when clicked.
    void everyButtonShowsItsTab_data()
    {
        // The column picks the constructor call: 0 passes no factory, 1 passes the shell's maker,
        // 2 passes a factory that returns null. The last row also has a maker installed and still
        // expects no Update tab, so a factory given to the constructor wins over the installed one
        // even when it makes nothing.
        QTest::addColumn<int>("factory");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("hasUpdate");
        QTest::newRow("parent alone, no shell") << 0 << false << false;
        QTest::newRow("parent alone, the shell's maker installed") << 0 << true << true;
        QTest::newRow("the shell's Update tab") << 1 << false << true;
        QTest::newRow("a factory that makes no tab") << 2 << true << false;
    }

    void everyButtonShowsItsTab()
    {
        QFETCH(int, factory);
        QFETCH(bool, installed);
        QFETCH(bool, hasUpdate);
        const KivAppAboutPage::UpdateTabFactory none = [](const QString &, const QString &, QWidget *) {
            return static_cast<BaseTabPage *>(nullptr);
        };
        // QVERIFY and QCOMPARE return early on failure, so a scope guard puts the maker back on
        // every way out. Later tests need it for their Update tab.
        const auto restore = qScopeGuard([previous = appUpdateTabFactory()] { setAppUpdateTabFactory(previous); });
        setAppUpdateTabFactory(installed ? KivAppAboutPage::UpdateTabFactory(createUpdateTabPage)
                                          : KivAppAboutPage::UpdateTabFactory());
        std::unique_ptr<KivAppAboutPage> made(factory == 0   ? new KivAppAboutPage(&main.window)
                                              : factory == 1 ? new KivAppAboutPage(&main.window, createUpdateTabPage)
                                                             : new KivAppAboutPage(&main.window, none));
        made->setGeometry(0, 0, main.window.width(), main.window.height());
        made->show();
        QCoreApplication::processEvents();
        QStringList names;
        for (GuiNavigatorButton *button : made->navigator()->buttons()) {
            names << button->name();
            made->navigator()->onButtonClicked(button->name());
            QVERIFY2(made->currentTab() && made->currentTab()->pageName() == button->name(),
                     qPrintable(button->name()));
        }
        QCOMPARE(names.contains(QStringLiteral("UPDATE")), hasUpdate);
        // The loop has shown that each button leads to a tab; equal counts add the other
        // direction, that no tab is left without a button.
        QCOMPARE(made->tabPages().size(), names.size());
    }

    void faqKeepsOneEntryOpen()
    {
        showPage();
        auto *faq = tab<KivFaqTabPage>(QStringLiteral("FAQ"));
        const QList<KivFaqInfoCtrl *> entries = faq->entries();
        QCOMPARE(entries.size(), 4);
        // The entries and the page answer each other through queued signals, at most three hops
        // deep; a user's click comes after those already posted, so the test's clicks do too.
        const auto deliverQueued = [] {
            for (int hop = 0; hop < 3; ++hop)
                QCoreApplication::sendPostedEvents();
        };
        deliverQueued();
        QTRY_VERIFY(entries.at(0)->isOpen());
        for (KivFaqInfoCtrl *entry : entries)
            QVERIFY(entry->openHeight() >= 56);
        // A click on the title bar beside the arrow opens the entry like the arrow.
        QTest::mouseClick(entries.at(1)->titleBar(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 24));
        deliverQueued();
        QTRY_VERIFY(entries.at(1)->isOpen());
        QTRY_VERIFY(!entries.at(0)->isOpen());
        QTRY_COMPARE(entries.at(1)->contentLabel()->height(), entries.at(1)->openHeight());
        // Checked once, without waiting: by the time the second entry has reached its full height,
        // the first must already be folded to nothing.
        QCOMPARE(entries.at(0)->contentLabel()->maximumHeight(), 0);
        entries.at(1)->titleBar()->toggleButton()->click();
        deliverQueued();
        // Clicking the arrow of the open entry closes it and opens no other, so having all entries
        // closed is an allowed state.
        QTRY_COMPARE(entries.at(1)->contentLabel()->maximumHeight(), 0);
        for (KivFaqInfoCtrl *entry : entries)
            QVERIFY(!entry->isOpen());
        entries.at(2)->onLinkActivated(QStringLiteral("https://www.tavrimel.example/hub/devices"));
        QCOMPARE(urls.urls.size(), 1);
    }

    void aboutTabLinks()
    {
        showPage();
        auto *about = tab<KivAboutTabPage>(QStringLiteral("ABOUT"));
        QCOMPARE(about->socialButtons().size(), 7);
        page->navigator()->onButtonClicked(QStringLiteral("ABOUT"));
        QCoreApplication::processEvents();
        QTest::mouseClick(about->socialButtons().first(), Qt::LeftButton);
        QCOMPARE(urls.urls.size(), 1);
        QVERIFY(urls.urls.first().host().endsWith(QStringLiteral(".example")));
        about->openEMailUrl(QStringLiteral("support@tavrimel.example"));
        QCOMPARE(urls.urls.last(), QUrl(QStringLiteral("mailto:support@tavrimel.example")));
        int mailLines = 0;
        for (QLabel *label : about->findChildren<QLabel *>())
            mailLines += label->text().contains(QStringLiteral("@tavrimel.example")) ? 1 : 0;
        QCOMPARE(mailLines, 2);
        saveScreenshot(QStringLiteral("about_about.png"));
    }

    void simplifiedChineseHidesMailAndSocialPages()
    {
        // The language is set before the page is built, since the tab chooses its contact lines
        // and social buttons for the language in force. The next init() sets 1033 again.
        initAppLang(2052);
        showPage();
        auto *about = tab<KivAboutTabPage>(QStringLiteral("ABOUT"));
        QVERIFY(about->socialButtons().isEmpty());
        for (QLabel *label : about->findChildren<QLabel *>())
            QVERIFY(!label->text().contains(QStringLiteral("@")));
    }

    void updateTabStates()
    {
        KivTest::HttpsServer &server = fixture.server;
        // Port 0 means the server is not listening yet. It belongs to the fixture that all tests
        // share, so it is started and trusted only once.
        if (server.serverPort() == 0) {
            QVERIFY(server.start());
            server.trust();
        }
        // No update address: the current version and, instead of a button, a line that says
        // that nothing was checked.
        QVERIFY(fixture.useUpdateUrl(QString()));
        showPage();
        auto *update = tab<KivUpdateTabPage>(QStringLiteral("UPDATE"));
        page->navigator()->onButtonClicked(QStringLiteral("UPDATE"));
        QTRY_VERIFY(update->versionLabel()->isVisible() && update->uncheckedLabel()->isVisible());
        QVERIFY(update->versionLabel()->text().endsWith(QStringLiteral("Tavrimel Hub 1.2.3.20301")));
        // isVisibleTo() asks whether the widget would show if the tab did, so the answer is about
        // the button's own hidden state and not about the page around it.
        QVERIFY(!update->updateButton()->isVisibleTo(update));
        QCOMPARE(update->uncheckedLabel()->text(), QStringLiteral("Not checked: no update address set"));
        QVERIFY(update->uncheckedLabel()->width() >= update->uncheckedLabel()->sizeHint().width());
        QVERIFY(!update->notesFrame()->isVisibleTo(update));
        saveScreenshot(QStringLiteral("about_update_no_address.png"));

        // A newer build: highlighted button and the notes; every showing checks again.
        fixture.setCheckReply({{"valid", 1}, {"version", "1.3.2"}, {"digitalVersion", 20400},
                               {"description", "Faster start\nNew colour flows"}});
        QVERIFY(fixture.useUpdateUrl(server.url(QString())));
        // Emptied after the new address is set, so the single request counted below can only come
        // from leaving the tab and showing it again.
        server.requests.clear();
        page->navigator()->onButtonClicked(QStringLiteral("FAQ"));
        page->navigator()->onButtonClicked(QStringLiteral("UPDATE"));
        QTRY_COMPARE(server.requests.size(), 1);
        QTRY_VERIFY(update->isUpdateAvailable());
        QVERIFY(update->updateButton()->isClickable());
        QCOMPARE(update->updateButton()->type(), 1);
        QVERIFY(!update->uncheckedLabel()->isVisibleTo(update));
        QVERIFY(update->notesFrame()->isVisibleTo(update));
        QCOMPARE(update->notesFrame()->view()->notes().size(), 2);
        // The label joins the reply's two fields: version 1.3.2 and digitalVersion 20400 give
        // 1.3.2.20400. The build counts as newer than the running 1.2.3.20301, and the two lines
        // of the description become the two notes.
        QVERIFY(update->versionLabel()->text().contains(QStringLiteral("1.3.2.20400")));
        saveScreenshot(QStringLiteral("about_update.png"));

        // A failed check looks like no newer build.
        QVERIFY(fixture.useUpdateUrl(QStringLiteral("https://127.0.0.1:1")));
        page->navigator()->onButtonClicked(QStringLiteral("FAQ"));
        page->navigator()->onButtonClicked(QStringLiteral("UPDATE"));
        // The earlier check left an update available, so this waits until the failed check has
        // replaced that result; the checks after it rely on the new state.
        QTRY_VERIFY(!update->isUpdateAvailable());
        QVERIFY(!update->updateButton()->isClickable());
        QCOMPARE(update->updateButton()->text(), QStringLiteral("Up to date"));
        QVERIFY(KivAppToolTip::registeredTip(update->updateButton()));
        QVERIFY(!update->notesFrame()->isVisibleTo(update));
        QVERIFY(fixture.useUpdateUrl(QString()));
    }

    void optionsReloadTable_data()
    {
        QTest::addColumn<int>("storedMode");
        QTest::addColumn<QString>("storedScene");
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<int>("modeAfter");
        QTest::addColumn<QString>("sceneAfter");
        // With scenes s1 and s2 offered, the stored scene "gone" matches neither, so loading the
        // tab must turn the switch off and write back mode 0 with an empty scene. Mode 16 in the
        // last row is reset the same way, while the other rows keep what was stored.
        QTest::newRow("scene missing") << 1 << "gone" << false << 0 << "";
        QTest::newRow("scene present") << 1 << "s2" << true << 1 << "s2";
        QTest::newRow("desktop") << 2 << "" << true << 2 << "";
        QTest::newRow("music") << 4 << "" << true << 4 << "";
        QTest::newRow("chroma") << 8 << "" << true << 8 << "";
        QTest::newRow("overwolf") << 32 << "" << true << 32 << "";
        QTest::newRow("other") << 16 << "" << false << 0 << "";
    }

    void optionsReloadTable()
    {
        QFETCH(int, storedMode);
        QFETCH(QString, storedScene);
        QFETCH(bool, switchOn);
        QFETCH(int, modeAfter);
        QFETCH(QString, sceneAfter);
        options.scenes = {{"s1", "Reading", 0}, {"s2", "Evening", 2}};
        options.mode = storedMode;
        options.sceneId = storedScene;
        showPage();
        auto *optionsTab = tab<KivOptionTabPage>(QStringLiteral("Configration"));
        page->navigator()->onButtonClicked(QStringLiteral("Configration"));
        QCoreApplication::processEvents();
        QCOMPARE(optionsTab->autoRunSwitch()->isChecked(), switchOn);
        QCOMPARE(options.mode, modeAfter);
        QCOMPARE(options.sceneId, sceneAfter);
        // At most the button of the stored mode may be checked: for mode 4 that is the one with
        // flag 4, and every other button must be unchecked.
        for (KivOptionRadioButton *button : optionsTab->functionButtons())
            QCOMPARE(button->isChecked(), button->flag() == modeAfter);
        QCOMPARE(optionsTab->functionArea()->isVisibleTo(optionsTab), switchOn);
        // The button shows the scene's name, not its id: the stored "s2" appears as "Evening".
        if (modeAfter == 1)
            QCOMPARE(optionsTab->sceneButton()->labelText(), QStringLiteral("Evening"));
    }

    void unconfiguredModeAsksAndStaysUnchecked()
    {
        options.mode = 2;
        options.configured = {2};
        options.opened.clear();
        showPage();
        auto *optionsTab = tab<KivOptionTabPage>(QStringLiteral("Configration"));
        page->navigator()->onButtonClicked(QStringLiteral("Configration"));
        QCoreApplication::processEvents();
        KivOptionRadioButton *music = optionsTab->functionButtons().first();
        QCOMPARE(music->flag(), 4);
        // Mode 4 is not in `configured`, so each click asks first. Whether the question is refused
        // or accepted, the button stays unchecked and mode 2 stays stored; accepting only opens
        // the page for setting up mode 4. That is why `opened` holds a single 4 after both rounds.
        for (bool confirm : {false, true}) {
            int asked = 0;
            answerQuestion(confirm, &asked);
            QTest::mouseClick(music, Qt::LeftButton);
            QCOMPARE(asked, 1);
            QVERIFY(!music->isChecked());
            QCoreApplication::processEvents();
            QCOMPARE(options.mode, 2);
        }
        QCOMPARE(options.opened, QList<int>{4});

        // A checked button clicked again stores no mode.
        KivOptionRadioButton *desktop = optionsTab->functionButtons().at(1);
        QVERIFY(desktop->isChecked());
        QTest::mouseClick(desktop, Qt::LeftButton);
        QTRY_COMPARE(options.mode, 0);
        options.configured.clear();
    }

    void autoRunDefaultChoice()
    {
        options.mode = 0;
        options.configured.clear();
        options.scenes = {{"s1", "Empty", 0}};
        showPage();
        auto *optionsTab = tab<KivOptionTabPage>(QStringLiteral("Configration"));
        optionsTab->onBtnAutoRunToggled(true);
        // The only scene has a count of 0, and no mode is configured, so there is nothing to start
        // and the mode stays 0.
        QCOMPARE(options.mode, 0);
        options.scenes = {{"s1", "Empty", 0}, {"s2", "Evening", 1}, {"s3", "Night", 3}};
        optionsTab->onBtnAutoRunToggled(true);
        QCOMPARE(options.mode, 1);
        // Of the counts 0, 1 and 3, the scene with 3 is taken, and the empty one is passed over.
        QCOMPARE(options.sceneId, QStringLiteral("s3"));
        options.configured = {8, 32};
        optionsTab->onBtnAutoRunToggled(true);
        // Configured modes go before scenes: the same three scenes are still there, yet 8 is
        // stored, and of 8 and 32 it is 8 that wins.
        QCOMPARE(options.mode, 8);
        optionsTab->onBtnAutoRunToggled(false);
        QCOMPARE(options.mode, 0);
        QCOMPARE(options.sceneId, QString());
        options.configured.clear();
        options.scenes.clear();
    }

    void sceneChoiceFromThePopup()
    {
        options.mode = 0;
        options.scenes = {{"s1", "Reading", 1}, {"s2", "Evening", 2}};
        showPage();
        auto *optionsTab = tab<KivOptionTabPage>(QStringLiteral("Configration"));
        page->navigator()->onButtonClicked(QStringLiteral("Configration"));
        optionsTab->autoRunSwitch()->setChecked(true);
        optionsTab->onNeedResize();
        QCoreApplication::processEvents();
        // Started before the click, so that it fires while the popup is open even if the click
        // does not return until the popup closes.
        QTimer::singleShot(50, this, [optionsTab] {
            KivOptionSceneSelectDialog *dialog = optionsTab->sceneButton()->sceneDialog();
            QVERIFY(dialog->isVisible());
            // Two scenes at 36 pixels a row plus another 36 make 108.
            QCOMPARE(dialog->height(), 2 * 36 + 36);
            const QModelIndex second = dialog->listView()->model()->index(1, 0);
            dialog->listView()->setCurrentIndex(second);
            dialog->onItemClicked(second);
        });
        QTest::mouseClick(optionsTab->sceneButton(), Qt::LeftButton);
        QTRY_COMPARE(options.mode, 1);
        QCOMPARE(options.sceneId, QStringLiteral("s2"));
        QCOMPARE(optionsTab->sceneButton()->labelText(), QStringLiteral("Evening"));
        options.scenes.clear();
    }

    void languageQuestion()
    {
        showPage();
        auto *optionsTab = tab<KivOptionTabPage>(QStringLiteral("Configration"));
        page->navigator()->onButtonClicked(QStringLiteral("Configration"));
        QCoreApplication::processEvents();
        KivOptionLangSelectMenu *menu = optionsTab->langMenu();
        QCOMPARE(menu->items().size(), 9);
        int asked = 0;
        answerQuestion(false, &asked);
        menu->select(1036);
        QTRY_COMPARE(asked, 1);
        QTRY_COMPARE(menu->selectedLangId(), 1033);
        // Going back to 1033 is itself a change of selection. The wait gives a second question
        // time to appear, and the count must still be 1.
        QTest::qWait(50);
        QCOMPARE(asked, 1);
        QVERIFY(KivQtCommonLib::KivUserSettingsStore::value(QStringLiteral("lang")).isEmpty());

        answerQuestion(true, &asked);
        menu->select(1036);
        QTRY_COMPARE(asked, 2);
        QTRY_COMPARE(KivQtCommonLib::KivUserSettingsStore::value(QStringLiteral("lang")), QStringLiteral("1036"));
        clearAppExit();
    }

    void loggingQuestion()
    {
        showPage();
        auto *optionsTab = tab<KivOptionTabPage>(QStringLiteral("Configration"));
        // The test starts from whatever the logging state is, so it holds both with logging on and
        // with logging off.
        const bool current = KivQtCommonLib::TavrimelConfig::isLogEnabled();
        int asked = 0;
        optionsTab->onBtnEnableLogToggled(current);
        QTest::qWait(50);
        QCOMPARE(asked, 0);
        answerQuestion(false, &asked);
        // Puts the switch where a user's click would have left it; otherwise the check that a
        // refusal moves it back would pass without anything having moved.
        optionsTab->enableLogSwitch()->setChecked(!current);
        optionsTab->onBtnEnableLogToggled(!current);
        QCOMPARE(asked, 1);
        QCOMPARE(optionsTab->enableLogSwitch()->isChecked(), current);
        answerQuestion(true, &asked);
        optionsTab->onBtnEnableLogToggled(!current);
        QCOMPARE(asked, 2);
        clearAppExit();
        // The stored text is the opposite of the starting state: if logging was on, "0" is
        // expected.
        QCOMPARE(KivQtCommonLib::KivUserSettingsStore::value(QStringLiteral("enableLog")), current ? "0" : "1");
    }

    void switchesWriteTheirStores()
    {
        showPage();
        auto *optionsTab = tab<KivOptionTabPage>(QStringLiteral("Configration"));
        page->navigator()->onButtonClicked(QStringLiteral("Configration"));
        QCoreApplication::processEvents();
        optionsTab->autoStartupSwitch()->switchButton()->click();
        QTRY_VERIFY(QFile::exists(autostartFile()));
        QVERIFY(KivTest::readFile(autostartFile()).contains(QCoreApplication::applicationFilePath().toUtf8()));
        optionsTab->autoStartupSwitch()->switchButton()->click();
        QTRY_VERIFY(!QFile::exists(autostartFile()));
        optionsTab->runBackSwitch()->switchButton()->click();
        QTRY_COMPARE(options.showType, 2);
        optionsTab->runBackSwitch()->switchButton()->click();
        QTRY_COMPARE(options.showType, 0);
    }

    void functionColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 700;
        QTest::newRow("wide") << 1800;
    }

    void functionColumns()
    {
        QFETCH(int, width);
        options.mode = 2;
        options.configured = {2};
        showPage();
        main.window.resize(width, 800);
        // showPage() gave the page a fixed geometry, so the page is resized along with the window.
        page->resize(width, 800);
        auto *optionsTab = tab<KivOptionTabPage>(QStringLiteral("Configration"));
        page->navigator()->onButtonClicked(QStringLiteral("Configration"));
        QCoreApplication::processEvents();
        const int areaWidth = optionsTab->functionArea()->width();
        // A column takes 253 pixels and there are never fewer than three. An area 700 wide gives
        // 700 / 253 = 2, raised to 3; the fourth column comes at 1012.
        QTRY_COMPARE(optionsTab->functionColumns(), std::max(3, areaWidth / 253));
        if (width == 1800)
            QVERIFY(optionsTab->functionColumns() > 3);
        // The window is shared and showPage() takes the page's size from it, so the usual size is
        // restored for whatever runs next.
        main.window.resize(1200, 800);
        page->resize(1200, 800);
        QCoreApplication::processEvents();
        saveScreenshot(QStringLiteral("about_options.png"));
        options.configured.clear();
    }

private:
    QTranslator translator;
    // Declared before `main`, so it is destroyed after the window: a page still in that window
    // never outlives the options it points to.
    RecordingStartupOptions options;
    UrlCatcher urls;
    UpdateServerFixture fixture;
    TestMainWindow main;
    KivAppAboutPage *page = nullptr;
};

int main(int argc, char **argv)
{
    QTemporaryDir config;
    // Set before the application object exists, so that path lookups see it from the start.
    // `config` stays in scope until the run has returned, and its folder is removed only after
    // that.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    return KivTest::execWithPrivateDataHome<TestKivAppAboutPage, QApplication>(argc, argv);
}

#include "tst_kivappaboutpage.moc"
