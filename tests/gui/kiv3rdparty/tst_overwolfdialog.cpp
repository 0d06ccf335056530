// The Overwolf option dialog on the store's fixture database: the game grid's columns and tile
// sizes, the filter, an empty store, changes seen on reopening, and the function the plug-in
// cards open their dialogs through.

#include "privatedatahome.h"
#include "../kivappcommon/kivappkittestsupport.h"
#include "overwolftestsupport.h"

#include "kiv3rdparty/kivchromaoptiondialog.h"
#include "kiv3rdparty/kivoverwolfcontrols.h"
#include "kiv3rdparty/kivoverwolfgameeditdialog.h"
#include "kiv3rdparty/kivoverwolfoptiondialog.h"
#include "kiv3rdparty/kivthirdpartyoptiondialogs.h"
#include "kivappcommon/appdialog.h"
#include "kivappcommon/kivdevicesselectpage.h"
#include "kivappoverwolfcacheservice.h"
#include "kivoverwolfgameinfo.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTranslator>
#include <QtTest>

using namespace TavrimelApp;

namespace {

// A tile counts when its parent is the games frame and it has not been hidden itself. isHidden()
// is used rather than !isVisible(), so a tile is not lost merely because some ancestor is not on
// screen. The names come in the order of getShortcuts(), which the comparisons in filter() rely
// on.
QStringList shownGames(const KivOverwolfOptionFrame &frame)
{
    QStringList names;
    for (const KivOverwolfGameShortcut *tile : frame.getShortcuts()) {
        if (tile->parentWidget() == frame.getGamesFrame() && !tile->isHidden())
            names << tile->getGameInfo()->getGameDisplayName();
    }
    return names;
}

} // namespace

// Each test, and each data row of a test, starts on a database reset by init() and ends with the
// store disposed in cleanup(). Layout and filter tests use the bare frame from shownFrame(), which
// needs a store loaded by hand; the others run the whole dialog through runDialog(), where the
// dialog looks after the store.
class TestOverwolfDialog : public QObject
{
    Q_OBJECT

    KitDoubles doubles;
    // Qt keeps only a pointer to an installed translator, so it has to live as long as the test
    // object.
    QTranslator english;
    KivQtCommonLib::Kiv3rdPartyInterfaceInfo info = OverwolfTest::pluginInfo();

    // A frame on its own, over a loaded store, shown at `width`.
    std::unique_ptr<KivOverwolfOptionFrame> shownFrame(int width)
    {
        // The frame is given only the plug-in info, not the store, so the global store must exist
        // and be loaded before the frame builds its tiles.
        InitKivAppOverwolfCacheService();
        GetKivAppOverwolfCacheService()->loadCache();
        auto frame = std::make_unique<KivOverwolfOptionFrame>(&info);
        frame->initUI();
        frame->resize(width, 900);
        frame->show();
        return frame;
    }

    // exec() blocks until the dialog closes, so the action is registered before it and runs while
    // the dialog is open. The action must close the dialog, as each caller does with reject(), or
    // exec() would not return.
    int runDialog(KivOverwolfOptionDialog &dialog, QWidget *parent,
                  std::function<void(KivOverwolfOptionDialog *, AppDialog *)> action)
    {
        whenModalShown<KivOverwolfOptionDialog>(action);
        return dialog.exec(parent);
    }

private slots:
    void initTestCase()
    {
        initAppFont();
        // A failed check here makes Qt Test skip all tests of the class, so none of them runs with
        // untranslated texts.
        QVERIFY(english.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
        QCoreApplication::installTranslator(&english);
    }

    void init() { QVERIFY(OverwolfTest::resetDatabase()); }

    // Also runs after tests that made no store, or whose dialog has already dropped it, so
    // disposing has to cope with there being none.
    void cleanup() { DisposeKivAppOverwolfCacheService(); }

    // Available width = frame width - 2 x 20 - 10.
    void gridColumns_data()
    {
        QTest::addColumn<int>("frameWidth");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QSize>("tile");
        // The tile widths follow from a gap of 20 between columns, rounded down: (900 - 2 x 20) /
        // 3 = 286, (959 - 2 x 20) / 3 = 306 and (1190 - 3 x 20) / 4 = 282. The second row sits one
        // pixel short of 960 and must still give three columns.
        QTest::newRow("900 available") << 950 << 3 << QSize(286, 210);
        QTest::newRow("below 960") << 1009 << 3 << QSize(306, 225);
        QTest::newRow("1190 available") << 1240 << 4 << QSize(282, 207);
    }

    void gridColumns()
    {
        QFETCH(int, frameWidth);
        QFETCH(int, columns);
        QFETCH(QSize, tile);
        // Two more games join the three the fixture already shows, making five, so that both three
        // and four columns need a second row. Each gets an event, because a game without one would
        // be left out.
        QVERIFY(OverwolfTest::resetDatabase({QStringLiteral("INSERT INTO gamelist VALUES (105, 'alpha', 'Alpha', 0)"),
                                             QStringLiteral("INSERT INTO gameeventlist VALUES (105, 'kill', 1)"),
                                             QStringLiteral("INSERT INTO gamelist VALUES (106, 'beta', 'Beta', 0)"),
                                             QStringLiteral("INSERT INTO gameeventlist VALUES (106, 'kill', 1)")}));
        const auto frame = shownFrame(frameWidth);
        // The window system may apply the size later, and all the figures below depend on the
        // final width.
        QTRY_COMPARE(frame->width(), frameWidth);
        QCOMPARE(frame->layout()->contentsMargins().left(), 20);
        // The store leaves out the game without events.
        QCOMPARE(frame->getShortcuts().size(), 5);
        QCOMPARE(frame->getGameGridLayout()->columnCount(), columns);
        for (const KivOverwolfGameShortcut *shortcut : frame->getShortcuts())
            QCOMPARE(shortcut->size(), tile);
        // Division rounded up: five tiles give (5 + 3 - 1) / 3 = 2 rows in three columns and (5 +
        // 4 - 1) / 4 = 2 in four. With tiles 210 high the games frame is then 2 x 230 = 460 high.
        const int rows = (5 + columns - 1) / columns;
        QCOMPARE(frame->getGamesFrame()->size(), QSize(frameWidth - 50, rows * (tile.height() + 20)));
        // Ascending game ids, row by row.
        const QWidget *second = frame->getGameGridLayout()->itemAtPosition(0, 1)->widget();
        // Game 101 takes the first cell, so 102 must be beside it and not below it.
        QCOMPARE(static_cast<const KivOverwolfGameShortcut *>(second)->getGameInfo()->getGameId(), 102);
    }

    void filter_data()
    {
        QTest::addColumn<bool>("installedOnly");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        // The store leaves out 103, a game without events.
        const QStringList all{"League: Legends", "Counter/Strike", "Dragon's Lair"};
        QTest::newRow("all games") << false << QString() << all;
        // The search is trimmed before use, so blanks alone act like an empty field and filter
        // nothing out.
        QTest::newRow("blanks only") << false << QStringLiteral("   ") << all;
        QTest::newRow("mixed case") << false << QStringLiteral("lEgEnDs") << QStringList{"League: Legends"};
        QTest::newRow("trimmed") << false << QStringLiteral("  lair ") << QStringList{"Dragon's Lair"};
        // No display name contains "e:l", since "League: Legends" has a blank after its colon. A
        // match here would mean that the search looks at something other than the display name.
        QTest::newRow("internal name only") << false << QStringLiteral("e:l") << QStringList();
        QTest::newRow("installed") << true << QString() << QStringList{"League: Legends"};
        QTest::newRow("installed and search") << true << QStringLiteral("LEGENDS") << QStringList{"League: Legends"};
        // "Counter/Strike" matches the text but is not installed; a tile must pass both
        // conditions.
        QTest::newRow("no installed match") << true << QStringLiteral("strike") << QStringList();
    }

    void filter()
    {
        QFETCH(bool, installedOnly);
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        // At 1240 the grid has four columns, so the three games fit in one row, which the height
        // check below depends on.
        const auto frame = shownFrame(1240);
        QTRY_COMPARE(frame->width(), 1240);
        KivOverwolfGameFilterFrame *filter = frame->getFilterFrame();
        if (installedOnly)
            filter->installedOnlyButton()->click();
        filter->searchEdit()->setText(search);
        QTRY_COMPARE(shownGames(*frame), shown);
        // One row; an empty result keeps one empty row.
        QCOMPARE(frame->getGamesFrame()->height(), frame->getShortcuts().first()->height() + 20);

        // Undoing both filters on the same frame shows that tiles left out before are only hidden
        // and come back.
        filter->allGamesButton()->click();
        filter->searchEdit()->clear();
        QTRY_COMPARE(shownGames(*frame).size(), 3);
    }

    void searchFieldWidth()
    {
        KivOverwolfSearchLineEdit edit(QStringLiteral("Search"), QStringLiteral("Enter A Game Name"));
        edit.show();
        QCOMPARE(edit.width(), edit.collapsedWidth());
        // The hover events are sent straight to the field, so the test does not depend on where
        // the real pointer is. sendEvent() returns after the event is handled, so the new width
        // must be in place at once.
        QEvent enter(QEvent::HoverEnter);
        QCoreApplication::sendEvent(&edit, &enter);
        QCOMPARE(edit.width(), KivOverwolfSearchLineEdit::ExpandedWidth);
        QEvent leave(QEvent::HoverLeave);
        QCoreApplication::sendEvent(&edit, &leave);
        QCOMPARE(edit.width(), edit.collapsedWidth());

        // Text still being composed in an input method is not yet part of text(), so the field has
        // to track it separately. The commit event carries an empty preedit string, which ends the
        // composition and puts the character into the text.
        QInputMethodEvent composing(QStringLiteral("ka"), {});
        QCoreApplication::sendEvent(&edit, &composing);
        QVERIFY(!edit.hasNoPreedit());
        QInputMethodEvent committed;
        committed.setCommitString(QStringLiteral("か"));
        QCoreApplication::sendEvent(&edit, &committed);
        QVERIFY(edit.hasNoPreedit());
        QCOMPARE(edit.text(), QStringLiteral("か"));
    }

    // The store lives with the dialog and reads the database at every opening; a tile opens the
    // game's editor, whose save the next opening shows. The screenshot shows an Installed badge.
    void reopeningShowsChanges()
    {
        TestMainWindow window(QRect(60, 60, 1500, 900));
        bool edited = false;
        {
            // The inner block destroys the dialog before the checks below, which expect the store
            // to be gone with it.
            KivOverwolfOptionDialog dialog(&info);
            runDialog(dialog, &window.window, [&](KivOverwolfOptionDialog *content, AppDialog *host) {
                KivOverwolfOptionFrame *frame = content->getOptionFrame();
                QCOMPARE(content->devicesSelectPage()->getRows().size(), 0);
                QTRY_VERIFY(frame->getShortcuts().first()->isVisible());
                // Gives the tiles time to paint before the picture is taken.
                QTest::qWait(50);
                QVERIFY(host->grab().save(screenshotPath(QStringLiteral("overwolf-games.png"))));
                // Registered before the tile is clicked, because the click opens the editor as a
                // nested modal dialog and returns only once that has closed. Only then is the
                // option dialog itself rejected.
                whenModalShown<KivOverwolfGameEditDialog>([&](KivOverwolfGameEditDialog *editor, AppDialog *) {
                    KivOverwolfEventSelectCtrl *death = editor->getEventRows().first();
                    QCOMPARE(death->eventId(), QStringLiteral("death"));
                    QVERIFY(!death->isEventChecked());
                    QTest::mouseClick(death->getLabel(), Qt::LeftButton);
                    QVERIFY(editor->isChanged());
                    // A failed QVERIFY inside a lambda leaves only the lambda, so this flag tells
                    // the test that the editor really opened and the steps before it passed.
                    edited = true;
                    editor->accept();
                });
                QTest::mouseClick(frame->getShortcuts().first(), Qt::LeftButton);
                content->reject();
            });
        }
        QVERIFY(edited);
        QVERIFY(!GetKivAppOverwolfCacheService());
        // Read directly from the database file, so the result does not rest on what a store holds
        // in memory.
        QCOMPARE(KivTest::sqlRows(OverwolfTest::storeDbPath(),
                                  QStringLiteral("SELECT enable FROM gameeventlist WHERE gameid = 101 AND event = 'death'")),
                 QStringList{"1"});
        KivOverwolfOptionDialog again(&info);
        runDialog(again, &window.window, [](KivOverwolfOptionDialog *content, AppDialog *) {
            QVERIFY(GetKivAppOverwolfCacheService()->getGameInfo(101)->isEventEnabled(QStringLiteral("death")));
            content->reject();
        });
    }

    void emptyStore()
    {
        // Only the games are deleted; the frame must cope with having no tile at all, so nothing
        // here may call first() on the shortcuts.
        QVERIFY(OverwolfTest::resetDatabase({QStringLiteral("DELETE FROM gamelist")}));
        TestMainWindow window;
        KivOverwolfOptionDialog dialog(&info);
        runDialog(dialog, &window.window, [](KivOverwolfOptionDialog *content, AppDialog *) {
            KivOverwolfOptionFrame *frame = content->getOptionFrame();
            QVERIFY(frame->getShortcuts().isEmpty());
            QTRY_VERIFY(frame->getGamesFrame()->height() > 0);
            QVERIFY(content->devicesSelectPage()->isVisible());
            QVERIFY(!content->isChanged());
            content->reject();
        });
        QCOMPARE(dialog.pageWidth(), 354);
        // The same number opens this dialog in cardsOpenTheirDialogs().
        QCOMPARE(dialog.ctrlFlag(), 32);
        QCOMPARE(dialog.title(), QStringLiteral("Overwolf"));
    }

    // The shipped configuration lists both plug-ins.
    void cardsOpenTheirDialogs()
    {
        TestMainWindow window;
        QString opened;
        // Waiting for the common interface instead of one dialog class lets any dialog be caught,
        // and the class name from its meta object then tells which one it was.
        whenModalShown<IAppDialogContent>([&](IAppDialogContent *content, AppDialog *) {
            opened = content->metaObject()->className();
            content->reject();
        });
        QVERIFY(execThirdPartyOptionDialog(32, &window.window));
        QCOMPARE(opened, QStringLiteral("TavrimelApp::KivOverwolfOptionDialog"));
        whenModalShown<IAppDialogContent>([&](IAppDialogContent *content, AppDialog *) {
            opened = content->metaObject()->className();
            content->reject();
        });
        QVERIFY(execThirdPartyOptionDialog(8, &window.window));
        QCOMPARE(opened, QStringLiteral("TavrimelApp::KivChromaOptionDialog"));
        opened.clear();
        // Numbers without a dialog must be refused with false. No action is registered to close a
        // dialog here, so one that opened by mistake would block the test.
        QVERIFY(!execThirdPartyOptionDialog(16, &window.window));
        QVERIFY(!execThirdPartyOptionDialog(0, &window.window));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
};

KIV_TEST_MAIN_PRIVATE_DATA(TestOverwolfDialog)

#include "tst_overwolfdialog.moc"
