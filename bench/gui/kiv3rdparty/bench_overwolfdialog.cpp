// The Overwolf option dialog with 500 games: opening it (the store read, the tiles made and laid
// out) and the relayout that one keystroke in its search field causes (--small: 50 games).

#include "kiv3rdparty/kivoverwolfcontrols.h"
#include "kiv3rdparty/kivoverwolfoptiondialog.h"
#include "kiv3rdparty/kivthirdpartyoptionframe.h"
#include "kiv3rdpartyinterfacessetting.h"
#include "kivappcommon/kivappfunctions.h"
#include "qtcommonlib.h"
#include "sqlscript.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace TavrimelApp;

namespace {

// `games` games of four events each, every event with a default mode of twenty.
bool fillGames(const QString &dbPath, int games)
{
    if (!KivTest::runSqlScript(dbPath, QStringLiteral(OVERWOLF_SCHEMA)))
        return false;
    QStringList rows;
    for (int m = 0; m < 20; ++m)
        rows << QStringLiteral("INSERT INTO modelist VALUES ('m%1', 'Mode %1', 'mode_red', 0, 1, 255, 0, 50, '')").arg(m);
    // Events are shared between games. With e below 8, e % 20 is e itself, so event0 to event7
    // take m0 to m7 as default modes, and m8 to m19 are just there to be listed.
    for (int e = 0; e < 8; ++e)
        rows << QStringLiteral("INSERT INTO eventlist VALUES ('event%1', 'm%2')").arg(e).arg(e % 20);
    for (int g = 0; g < games; ++g) {
        rows << QStringLiteral("INSERT INTO gamelist VALUES (%1, 'game:%1', 'Game Number %1', %2)").arg(1000 + g).arg(g % 2);
        // Four consecutive events, wrapping at 8: game 6 gets event6, event7, event0 and event1.
        // Four is less than eight, so no game gets the same event twice.
        for (int e = 0; e < 4; ++e)
            rows << QStringLiteral("INSERT INTO gameeventlist VALUES (%1, 'event%2', 1)").arg(1000 + g).arg((g + e) % 8);
    }
    // The inserts need the tables that the schema script made above. For 500 games they come to 20
    // + 8 + 500 * 5 = 2528 statements.
    return KivTest::execSql(dbPath, rows);
}

struct Figures
{
    std::vector<double> ms;
    void add(const QElapsedTimer &clock) { ms.push_back(clock.nsecsElapsed() / 1e6); }
    // Sorts the samples in place, so their order by round is lost, and needs at least one. For an
    // even count the median is the upper of the middle two: 66 keystrokes give index 33.
    void print(const char *what, const char *target)
    {
        std::sort(ms.begin(), ms.end());
        std::printf("%-22s median %.1f ms  (min %.1f, max %.1f; %zu rounds; target: %s)\n", what, ms[ms.size() / 2],
                    ms.front(), ms.back(), ms.size(), target);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    // The platform plugin is chosen when QApplication is constructed, so this has to come first. A
    // value already set wins, which lets the benchmark run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initAppFont();
    // QApplication has already taken the Qt options it knows out of argv, so --small must be the
    // first argument that remains.
    const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    const int games = small ? 50 : 500;
    const int rounds = small ? 3 : 11;

    const QString folder = KivQtCommonLib::pathCombine(KivQtCommonLib::getAppDataPath(), QStringLiteral("overwolf"));
    QDir().mkpath(folder);
    if (!fillGames(QDir(folder).filePath(QStringLiteral("kivoverwolflocalcache.db3")), games)) {
        std::fprintf(stderr, "cannot build the store\n");
        return 1;
    }
    KivQtCommonLib::Kiv3rdPartyInterfaceInfo info;
    info.name = info.title = QStringLiteral("Overwolf");
    info.ctrlflag = 32;

    Figures opening;
    Figures keystroke;
    // Each text differs from the one before, so every setText changes the field; the empty last
    // one times clearing it.
    const QStringList keys{QStringLiteral("g"), QStringLiteral("ga"), QStringLiteral("gam"), QStringLiteral("game 4"),
                           QStringLiteral("game 42"), QString()};
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        // A new dialog each round, destroyed at the end of the loop body, outside both timings.
        KivOverwolfOptionDialog dialog(&info);
        dialog.onDialogShowing();
        dialog.resize(1600, 1000);
        dialog.show();
        // Handles the events that show() queued before the clock is read; otherwise their work
        // would be missing from the figure.
        QCoreApplication::processEvents();
        opening.add(clock);

        KivOverwolfSearchLineEdit *search = dialog.getOptionFrame()->getFilterFrame()->searchEdit();
        for (const QString &text : keys) {
            clock.restart();
            search->setText(text);
            QCoreApplication::processEvents();
            keystroke.add(clock);
        }
    }
    std::printf("Overwolf dialog: %d games, window 1600 x 1000\n", games);
    std::printf("hardware threads %d (the dialog runs on one)\n", QThread::idealThreadCount());
    // The targets are only printed: a slower median does not change the exit code, and --small
    // prints the same full-size targets.
    opening.print("opening", "median under 300 ms at full size");
    keystroke.print("search keystroke", "median under 20 ms at full size");
    return 0;
}
