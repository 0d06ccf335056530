// The Overwolf game editor on the store's fixture database: which events get rows, search and
// Select All, presses on a row, the mode chooser, what Save writes and Cancel restores, and
// Export and Import through the buttons.

#include "privatedatahome.h"
#include "../kivappcommon/kivappkittestsupport.h"
#include "overwolftestsupport.h"

#include "kiv3rdparty/kivoverwolfcontrols.h"
#include "kiv3rdparty/kivoverwolfgameeditdialog.h"
#include "kiv3rdparty/kivoverwolfmodeselectdialog.h"
#include "kiv3rdparty/platform/kivfilechooser.h"
#include "kivappcommon/appdialog.h"
#include "kivappcommon/kivappcheckbuttons.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kivappoverwolfcacheservice.h"
#include "kivoverwolfgameinfo.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace TavrimelApp;

namespace {

// Answers every file question with one path.
struct AnsweringChooser : IKivFileChooser
{
    // Both questions ignore their arguments and return the same path, so a file written by Export
    // is the one Import reads, and no real file dialog opens.
    QString getSaveFileName(QWidget *, const QString &, const QString &, const QString &) override { return answer; }
    QString getOpenFileName(QWidget *, const QString &, const QString &, const QString &) override { return answer; }
    QString answer;
};

// "event=mode:checked" per row, in row order.
QStringList rowStates(const KivOverwolfGameEditDialog &editor)
{
    QStringList states;
    // A row for "death" with mode "warm" that is not ticked becomes "death=warm:0". Rows hidden by
    // the search are listed too.
    for (const KivOverwolfEventSelectCtrl *row : editor.getEventRows())
        states << QStringLiteral("%1=%2:%3").arg(row->eventId(), row->modeId()).arg(row->isEventChecked() ? 1 : 0);
    return states;
}

// Reads the choices of all games, not just the edited one, so a save that touched another game's
// rows would show. The sorting makes the result independent of the order of writing; the columns
// of a row are joined by "|".
QStringList storedChoices()
{
    return KivTest::sqlRows(OverwolfTest::storeDbPath(),
                            QStringLiteral("SELECT gameid, event, modeid FROM gameeventmodelist ORDER BY gameid, event, modeid"));
}

// Repeated rows are kept: event "kill" of game 101 is stored twice and gives both "kill|0" and
// "kill|1". Sorting by the flag as well keeps such pairs in a fixed order.
QStringList storedFlags(int gameId)
{
    return KivTest::sqlRows(OverwolfTest::storeDbPath(),
                            QStringLiteral("SELECT event, enable FROM gameeventlist WHERE gameid = %1 ORDER BY event, enable")
                                .arg(gameId));
}

} // namespace

// Most tests drive an editor that openEditor() shows without its modal host, then compare
// rowStates() for what is on screen with storedChoices() and storedFlags() for what is in the
// database. Comparing the two sides tells an edit from a saved edit. init() resets the database
// before each test and data row, and cleanup() drops the editor and the store.
class TestOverwolfEditor : public QObject
{
    Q_OBJECT

    KitDoubles doubles;
    QTranslator english;
    std::unique_ptr<TestMainWindow> window;
    // Replaced by each openEditor() that gets its store loaded, so row pointers taken from an
    // earlier editor must not be used after the next call.
    std::unique_ptr<KivOverwolfGameEditDialog> editor;
    // Where the last mode chooser stood on the screen.
    QRect chooserRect;

    // The editor of a game, built and laid out as when shown, over a freshly loaded store.
    KivOverwolfGameEditDialog *openEditor(int gameId)
    {
        // A new store drops whatever the previous one held in memory. The database is not reset
        // here, so opening again shows what was really saved.
        DisposeKivAppOverwolfCacheService();
        InitKivAppOverwolfCacheService();
        if (!GetKivAppOverwolfCacheService()->loadCache())
            return nullptr;
        editor = std::make_unique<KivOverwolfGameEditDialog>(GetKivAppOverwolfCacheService()->getGameInfo(gameId));
        // Called by hand because the editor is shown directly, not run through exec().
        editor->onDialogShowing();
        editor->resize(1200, 900);
        editor->show();
        // Clicks and visibility checks need a window that is really on the screen. If it does not
        // appear in time the result is null, which is why callers wrap the call in QVERIFY.
        return QTest::qWaitForWindowExposed(editor.get()) ? editor.get() : nullptr;
    }

    // Also finds rows the search has hidden. Null means that the event has no row in the open
    // editor, so callers must name an event the game shows.
    KivOverwolfEventSelectCtrl *row(const QString &event) const
    {
        for (KivOverwolfEventSelectCtrl *eventRow : editor->getEventRows()) {
            if (eventRow->eventId() == event)
                return eventRow;
        }
        return nullptr;
    }

    // Presses the row's logo; the chooser that opens clicks `choice` (none: just closes).
    void chooseMode(KivOverwolfEventSelectCtrl *eventRow, const QString &choice, const QString &screenshot = QString())
    {
        // The handler is registered first, since the click on the logo returns only after the
        // chooser has closed. It copies its values, while `chooserRect` is reached through the
        // test object and so is still set afterwards.
        whenModalShown<KivOverwolfModeSelectDialog>([=](KivOverwolfModeSelectDialog *chooser, AppDialog *host) {
            // Taken in screen coordinates while the chooser is open, as it cannot be asked for its
            // place later.
            chooserRect = QRect(chooser->mapToGlobal(QPoint()), chooser->size());
            for (KivOverwolfLogoCtrl *logo : chooser->getLogoCtrls()) {
                if (logo->getModeId() == choice)
                    QTest::mouseClick(logo, Qt::LeftButton);
            }
            if (!screenshot.isEmpty())
                host->grab().save(screenshotPath(screenshot));
            // Picking a logo does not end the visit; the close button does, whether or not a mode
            // was picked.
            QTest::mouseClick(chooser->getCloseButton(), Qt::LeftButton);
        });
        QTest::mouseClick(eventRow->getLogoCtrl(), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        initAppFont();
        QVERIFY(english.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
        QCoreApplication::installTranslator(&english);
        window = std::make_unique<TestMainWindow>(QRect(40, 40, 1400, 940));
    }

    void init()
    {
        QVERIFY(OverwolfTest::resetDatabase());
        // A toast left by an earlier test would satisfy the check at the end of exportThenImport()
        // without anything having happened there.
        disposeAppToast();
    }

    void cleanup()
    {
        // The editor goes before the store whose game info it was given.
        editor.reset();
        DisposeKivAppOverwolfCacheService();
    }

    void cleanupTestCase()
    {
        disposeAppToast();
        window.reset();
    }

    // 101: "death" has its own choice, "kill" only a default, "victory" a choice naming a
    // missing mode (so its default); 102: "bomb" has neither, so no row. Of repeated rows the
    // store keeps the last choice and flag.
    void rows_data()
    {
        QTest::addColumn<int>("gameId");
        QTest::addColumn<QStringList>("rows");
        // "kill" has two stored flags, 0 and 1, and the row shows the 0 that comes last. "victory"
        // names the mode "gone", which does not exist, and falls back to its default "flow".
        QTest::newRow("own choice, default") << 101 << QStringList{"death=warm:0", "kill=red:0", "victory=flow:1"};
        // The choices "blue" and "warm" are both stored for "kill"; the last one, "warm", wins.
        QTest::newRow("neither") << 102 << QStringList{"kill=warm:1"};
        // The quote, the semicolon and the double dash have a meaning in SQL, so this name shows
        // that event names are handled as plain data.
        QTest::newRow("quoted event name") << 104 << QStringList{R"(it's "on"; --=red:0)"};
    }

    void rows()
    {
        QFETCH(int, gameId);
        QFETCH(QStringList, rows);
        QVERIFY(openEditor(gameId));
        QCOMPARE(rowStates(*editor), rows);
        QCOMPARE(editor->title(), QStringLiteral("Overwolf / ") + GetKivAppOverwolfCacheService()->getGameInfo(gameId)->getGameDisplayName());
        // The game's name comes from the plug-in's store: shown as it is, never as markup.
        const QList<QLabel *> titles = editor->findChildren<QLabel *>();
        // The title label is found by its text among all labels of the editor.
        const auto shownTitle = std::find_if(titles.begin(), titles.end(),
                                             [&](const QLabel *label) { return label->text() == editor->title(); });
        QVERIFY(shownTitle != titles.end());
        QCOMPARE((*shownTitle)->textFormat(), Qt::PlainText);
        // The box must be ticked exactly when there is at least one row and none of them is
        // unticked, so it is ticked for game 102 and not for 101.
        QCOMPARE(editor->getSelectAllBox()->isChecked(), !rows.isEmpty() && !rows.join(' ').contains(":0"));
        QVERIFY(!editor->isChanged());
        // Two columns of half the events frame.
        for (const KivOverwolfEventSelectCtrl *eventRow : editor->getEventRows()) {
            QVERIFY(eventRow->isVisible());
            // The 10 pixels are the gap between the two columns, taken off before halving.
            QCOMPARE(eventRow->width(), (editor->getEventsFrame()->width() - 10) / 2);
        }
    }

    void searchAndSelectAll()
    {
        QVERIFY(openEditor(101));
        // No event contains "zzz", so no row is left for Select All to act on. The box then counts
        // as ticked, and clicking it must not reach the hidden rows.
        editor->getSearchEdit()->setText(QStringLiteral(" zzz "));
        for (const KivOverwolfEventSelectCtrl *eventRow : editor->getEventRows())
            QVERIFY(!eventRow->isVisible() && !eventRow->isShownByFilter());
        QVERIFY(editor->getSelectAllBox()->isChecked());
        QTest::mouseClick(editor->getSelectAllBox(), Qt::LeftButton);
        QCOMPARE(rowStates(*editor), (QStringList{"death=warm:0", "kill=red:0", "victory=flow:1"}));

        // Matches "kill" and "victory" without regard to case, but not "death". The box looks at
        // the shown rows only, and "kill" is still unticked.
        editor->getSearchEdit()->setText(QStringLiteral("I"));
        QVERIFY(!row(QStringLiteral("death"))->isShownByFilter());
        QVERIFY(row(QStringLiteral("kill"))->isShownByFilter() && row(QStringLiteral("victory"))->isShownByFilter());
        QVERIFY(!editor->getSelectAllBox()->isChecked());
        // Ticks "kill" and leaves the hidden "death" at 0.
        QTest::mouseClick(editor->getSelectAllBox(), Qt::LeftButton);
        QCOMPARE(rowStates(*editor), (QStringList{"death=warm:0", "kill=red:1", "victory=flow:1"}));

        // With "death" shown again not every shown row is ticked, so the box must lose its tick
        // without a click.
        editor->getSearchEdit()->clear();
        QVERIFY(!editor->getSelectAllBox()->isChecked());
        QTest::mouseClick(editor->getSelectAllBox(), Qt::LeftButton);
        QCOMPARE(rowStates(*editor), (QStringList{"death=warm:1", "kill=red:1", "victory=flow:1"}));
    }

    void pressesOnARow()
    {
        QVERIFY(openEditor(101));
        KivOverwolfEventSelectCtrl *death = row(QStringLiteral("death"));
        QSignalSpy changes(death, &KivOverwolfEventSelectCtrl::checkStateChanged);
        QTest::mouseClick(death->getLabel(), Qt::LeftButton);
        QVERIFY(death->isEventChecked());
        // A point close to the top edge in the middle of the row, sent to the row itself, so that
        // the press lands on its background and not on one of its controls.
        QTest::mouseClick(death, Qt::LeftButton, Qt::NoModifier, QPoint(death->width() / 2, 4));
        QVERIFY(!death->isEventChecked());
        QTest::mouseClick(death->getPreviewButton(), Qt::LeftButton);
        QVERIFY(!death->isEventChecked());
        QTest::mouseClick(death->getCheckBox(), Qt::LeftButton);
        QVERIFY(death->isEventChecked());
        // The label, the background and the check box each changed the state once; the preview
        // button must neither change it nor send the signal.
        QCOMPARE(changes.count(), 3);
    }

    // A chooser visit always ends with the row checked, whatever was chosen.
    void modeChooser()
    {
        QVERIFY(openEditor(101));
        KivOverwolfEventSelectCtrl *death = row(QStringLiteral("death"));
        // "warm" is the mode the row already has, so the tick is the only thing that can change
        // here.
        chooseMode(death, QStringLiteral("warm"));
        QCOMPARE(rowStates(*editor).first(), QStringLiteral("death=warm:1"));
        QVERIFY(editor->isChanged());

        KivOverwolfEventSelectCtrl *kill = row(QStringLiteral("kill"));
        chooseMode(kill, QStringLiteral("flow"), QStringLiteral("overwolf-mode-chooser.png"));
        QCOMPARE(rowStates(*editor).at(1), QStringLiteral("kill=flow:1"));
        // It opened beside the logo it was called from, not over it.
        const QRect logo(kill->getLogoCtrl()->mapToGlobal(QPoint()), kill->getLogoCtrl()->size());
        QVERIFY2(chooserRect.left() <= logo.left() && chooserRect.right() >= logo.right(), "chooser not beside the logo");
        // Above or below are both accepted, since the free space on the screen may decide the
        // side.
        QVERIFY2(chooserRect.top() > logo.bottom() || chooserRect.bottom() < logo.top(), "chooser covers the logo");
        QCOMPARE(kill->getLogoCtrl()->logo(), QStringLiteral(":/overwolf/mode/logos/overwolfmode/mode_flow.png"));
        // The path alone proves little; loading the picture shows that it really is among the
        // resources.
        QVERIFY(!QPixmap(kill->getLogoCtrl()->logo()).isNull());
    }

    void chooserLayout()
    {
        QVERIFY(openEditor(101));
        KivOverwolfModeSelectDialog chooser(QStringLiteral("warm"));
        // The width 294 is four logos of 36 with five gaps of 30. Five modes fill two such rows,
        // yet 278 is 3 x 36 + 4 x 30 + 50, the height for three, so the chooser does not shrink to
        // fit a short list.
        QCOMPARE(chooser.dialogSize(), QSize(294, 278));
        chooser.initCtrl();
        QStringList ids;
        for (const KivOverwolfLogoCtrl *logo : chooser.getLogoCtrls())
            ids << logo->getModeId() + (logo->isChecked() ? "*" : "");
        // The modes come sorted by id, and the star marks the one passed to the constructor. The
        // click below relies on this order: index 1 is "flow".
        QCOMPARE(ids, (QStringList{"blue", "flow", "off", "red", "warm*"}));
        QTest::mouseClick(chooser.getLogoCtrls().at(1), Qt::LeftButton);
        QCOMPARE(chooser.checkedModeId(), QStringLiteral("flow"));
        // A mode the store does not know gives an empty path, not the path of a picture that does
        // not exist.
        KivOverwolfLogoCtrl unknown(QStringLiteral("nowhere"), 36, 1);
        QVERIFY(unknown.logo().isEmpty());
    }

    void chooserGrowsByRows()
    {
        // Nine more modes join the five of the fixture. Fourteen at four a row need four rows, one
        // more than the height the chooser has with five.
        QStringList modes;
        for (int i = 0; i < 9; ++i)
            modes << QStringLiteral("INSERT INTO modelist VALUES ('m%1', 'M%1', 'mode_red', 0, 1, 255, 0, 50, '')").arg(i);
        QVERIFY(OverwolfTest::resetDatabase(modes));
        QVERIFY(openEditor(101));
        // The braces matter: with round ones this line would declare a function instead of a
        // chooser.
        KivOverwolfModeSelectDialog chooser{QString()};
        QCOMPARE(chooser.dialogSize(), QSize(294, 4 * 36 + 5 * 30 + 50));
    }

    void saveAndRecover_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QStringList>("flags");
        // What the fixture holds before any edit. The choice "gone" and the doubled rows of game
        // 102 stay in each expected result, because a save may write only what was changed.
        const QStringList choices{"101|death|warm", "101|victory|gone", "102|kill|blue", "102|kill|warm"};
        const QStringList flags{"death|0", "kill|0", "kill|1", "victory|1"};
        // The mode "warm" is the one "death" already has, so only its flag may change in the
        // database.
        QTest::newRow("flag") << "death" << "warm" << true << choices << QStringList{"death|1", "kill|0", "kill|1", "victory|1"};
        QTest::newRow("mode") << "kill" << "flow" << false
                              << QStringList{"101|death|warm", "101|kill|flow", "101|victory|gone", "102|kill|blue",
                                             "102|kill|warm"}
                              << flags;
        // "blue" is the default of "death", and a default needs no stored choice. Saving therefore
        // removes "101|death|warm" and puts nothing in its place.
        QTest::newRow("default mode: only a delete")
            << "death" << "blue" << false << QStringList{"101|victory|gone", "102|kill|blue", "102|kill|warm"} << flags;
    }

    void saveAndRecover()
    {
        QFETCH(QString, event);
        QFETCH(QString, mode);
        QFETCH(bool, toggle);
        QFETCH(QStringList, choices);
        QFETCH(QStringList, flags);
        QVERIFY(openEditor(101));
        const QStringList before = rowStates(*editor);
        KivOverwolfEventSelectCtrl *eventRow = row(event);
        eventRow->setModeId(mode);
        if (toggle)
            eventRow->setEventChecked(!eventRow->isEventChecked());
        QVERIFY(editor->isChanged());
        const QStringList edited = rowStates(*editor);

        // The edit is undone and then made again through the same row pointer, so recovering has
        // to change the rows in place and not build new ones.
        editor->recoverChanges();
        QCOMPARE(rowStates(*editor), before);
        QVERIFY(!editor->isChanged());

        eventRow->setModeId(mode);
        if (toggle)
            eventRow->setEventChecked(!eventRow->isEventChecked());
        QVERIFY(editor->saveChanges());
        QCOMPARE(storedChoices(), choices);
        QCOMPARE(storedFlags(101), flags);
        // After a save the edited state is the new starting point: the rows keep their values but
        // no longer count as changed.
        QVERIFY(!editor->isChanged());
        QCOMPARE(rowStates(*editor), edited);
    }

    // Nothing changed: nothing is written. A save that fails leaves the rows as edited.
    void failingSaveKeepsEdits()
    {
        // The trigger makes any insert of a mode choice fail while the rest of the database still
        // accepts writes.
        QVERIFY(OverwolfTest::resetDatabase({QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON gameeventmodelist "
                                                            "BEGIN SELECT RAISE(ABORT, 'refused'); END")}));
        QVERIFY(openEditor(101));
        // With no edit there is nothing to insert, so the save succeeds in spite of the trigger.
        QVERIFY(editor->saveChanges());
        // One edit for each table: the mode needs the insert that is refused, while the flag alone
        // could be stored.
        row(QStringLiteral("kill"))->setModeId(QStringLiteral("warm"));
        row(QStringLiteral("death"))->setEventChecked(true);
        const QStringList edited = rowStates(*editor);
        QVERIFY(!editor->saveChanges());
        QCOMPARE(rowStates(*editor), edited);
        QVERIFY(editor->isChanged());
        // The flag of "death" is still 0, so a save takes effect as a whole or not at all.
        QCOMPARE(storedFlags(101), (QStringList{"death|0", "kill|0", "kill|1", "victory|1"}));
    }

    void exportThenImport()
    {
        QTemporaryDir dir;
        AnsweringChooser chooser;
        chooser.answer = dir.filePath(QStringLiteral("league.kivog"));
        QVERIFY(openEditor(101));
        editor->setFileChooser(&chooser);
        row(QStringLiteral("death"))->setModeId(QStringLiteral("red"));
        row(QStringLiteral("death"))->setEventChecked(true);
        // The edits are never saved, so the file must hold the rows as they stand in the editor,
        // not as they are in the database.
        const QStringList exported = rowStates(*editor);
        QTest::mouseClick(editor->getExportButton(), Qt::LeftButton);
        QVERIFY(QFileInfo::exists(chooser.answer));

        // Puts the rows back first, so that the import has something to change. The search then
        // hides "death", whose values must be imported all the same.
        editor->recoverChanges();
        editor->getSearchEdit()->setText(QStringLiteral("kill"));
        QTest::mouseClick(editor->getImportButton(), Qt::LeftButton);
        QCOMPARE(rowStates(*editor), exported);
        QVERIFY(editor->isChanged());
        // The rows are laid out again with the search as it stands.
        QVERIFY(!row(QStringLiteral("death"))->isShownByFilter());
        // Import changes only the rows on screen; the database waits for a save.
        QCOMPARE(storedFlags(101), (QStringList{"death|0", "kill|0", "kill|1", "victory|1"}));

        // Another game's file changes no row.
        AnsweringChooser otherChooser;
        otherChooser.answer = dir.filePath(QStringLiteral("strike.kivog"));
        QVERIFY(openEditor(102));
        // openEditor() has made a new editor, which has to be given its chooser again.
        editor->setFileChooser(&otherChooser);
        QTest::mouseClick(editor->getExportButton(), Qt::LeftButton);
        QVERIFY(openEditor(101));
        editor->setFileChooser(&otherChooser);
        const QStringList before = rowStates(*editor);
        QTest::mouseClick(editor->getImportButton(), Qt::LeftButton);
        // The file was exported for game 102. Both games have an event "kill", so matching by
        // event name alone would have changed a row here.
        QCOMPARE(rowStates(*editor), before);
        QVERIFY(getAppToast());
    }

    void screenshot()
    {
        DisposeKivAppOverwolfCacheService();
        InitKivAppOverwolfCacheService();
        QVERIFY(GetKivAppOverwolfCacheService()->loadCache());
        // Run through exec() and not openEditor(), so that the picture shows the editor inside its
        // host dialog over the main window.
        KivOverwolfGameEditDialog shown(GetKivAppOverwolfCacheService()->getGameInfo(101));
        bool saved = false;
        whenModalShown<KivOverwolfGameEditDialog>([&](KivOverwolfGameEditDialog *content, AppDialog *host) {
            QTest::qWait(50);
            saved = host->grab().save(screenshotPath(QStringLiteral("overwolf-editor.png")));
            content->reject();
        });
        shown.exec(&window->window);
        // Checked outside the handler, so the test also fails when the dialog never appeared and
        // no picture was taken.
        QVERIFY(saved);
    }
};

KIV_TEST_MAIN_PRIVATE_DATA(TestOverwolfEditor)

#include "tst_overwolfeditor.moc"
