/*
 * Compares the free functions with exact expected values, from language ids to the text of the
 * autostart entry. Much of what they touch outlives a single test: the current language, the main
 * window pointer, the quitting flag, and files in the config folder. Tests therefore put back what
 * they change, and several rely on the language being 1033 or on no autostart entry existing when
 * they start. The config folder is redirected before the first test runs, so that settings and
 * autostart entries land in a temporary directory.
 */
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/platform/kivappplatform_linux.h"
#include "platform/kivusersettingsstore.h"
#include "testfiles.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace TavrimelApp;

// The program-wide functions: languages, text measuring, on-screen tests, the drag payload,
// restart codes, and the language and autostart values in a private config folder.
class TstKivAppFunctions : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object and deletes its directory with it, along with the settings
    // and entries written there.
    QTemporaryDir m_config;

    // A missing or unreadable entry gives an empty text, so the contains() checks fail on it like
    // on a wrong entry.
    QString entryText() const
    {
        QFile file(KivAppXdgAutostart().entryPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Has to be set before a test asks for the settings or the autostart path. Otherwise they
        // would work on the config folder of the user who runs the tests.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        initAppFont();
    }

    // Ids that are not offered, such as 0 and 1031, become 1033. The name limit is 10 for the two
    // Chinese ids and 20 for the other rows.
    void langIds_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("nameMax");
        QTest::newRow("0") << 0 << 1033 << "en" << 20;
        QTest::newRow("German is not offered") << 1031 << 1033 << "en" << 20;
        QTest::newRow("Simplified Chinese") << 2052 << 2052 << "zh_CN" << 10;
        QTest::newRow("Traditional Chinese") << 1028 << 1028 << "zh_TW" << 10;
        QTest::newRow("Russian") << 1049 << 1049 << "ru" << 20;
        QTest::newRow("Arabic") << 1025 << 1025 << "ar" << 20;
    }

    void langIds()
    {
        QFETCH(int, given);
        QFETCH(int, chosen);
        QFETCH(QString, code);
        QFETCH(int, nameMax);
        initAppLang(given);
        QCOMPARE(getAppLang(), chosen);
        QCOMPARE(getAppLangCode(getAppLang()), code);
        QCOMPARE(getNameMaxLength(), nameMax);
        QCOMPARE(isAppLangArabic(), chosen == 1025);
        // Back to 1033, which langValueStoredPerUser() expects as the current language when it
        // starts.
        initAppLang(1033);
    }

    void langTable()
    {
        // The order counts as well, as the whole list is compared.
        QCOMPARE(getAppLangIdList(), (QList<int>{1033, 2052, 1028, 1034, 1036, 1049, 1041, 1042, 1025}));
        QCOMPARE(getAppLangName(1049), QStringLiteral("русский язык"));
        QCOMPARE(getAppLangName(1031), QString());
        // For an id outside the table the name is empty, but the code falls back to "en".
        QCOMPARE(getAppLangCode(1031), QStringLiteral("en"));
    }

    void langValueStoredPerUser()
    {
        setAppLang(2052);
        QCOMPARE(getAppLang(), 1033); // applies from the next load only
        QCOMPARE(KivQtCommonLib::KivUserSettingsStore::value(QStringLiteral("lang")), QStringLiteral("2052"));
        QVERIFY(KivQtCommonLib::KivUserSettingsStore::filePath().startsWith(m_config.path()));
        loadAppLang();
        QCOMPARE(getAppLang(), 2052);
        // A stored value that is no offered id must not break loading. It ends at 1033, which also
        // restores the language for the tests that follow.
        QVERIFY(KivQtCommonLib::KivUserSettingsStore::setValue(QStringLiteral("lang"), QStringLiteral("-5")));
        loadAppLang();
        QCOMPARE(getAppLang(), 1033);
    }

    void fitFontPixelSize()
    {
        const QString text = QStringLiteral("Brightness and colour");
        const double at15 = getTextWidth(text, 15);
        // Makes sure that 16 px is really wider than 15 px with this font. Otherwise the room used
        // below would already fit the starting size.
        QVERIFY(getTextWidth(text, 16) > at15);
        QCOMPARE(getFitFontPixelSize(text, 16, 1000), 16.0);
        // Fits only once the font is down to 15 px, which 15.75 already gives.
        QCOMPARE(getFitFontPixelSize(text, 16, at15), 15.75);
        // Shows why 15.75 is accepted: the text measures the same there as at 15 px.
        QCOMPARE(QFontMetricsF(getAppFont(15.75, QFont::Normal)).horizontalAdvance(text), at15);
        // Nothing fits in no room: the search ends at 1 px.
        QCOMPARE(getFitFontPixelSize(text, 16, 0), 1.0);
    }

    void wrapping()
    {
        const double widest = qMax(getTextWidth(QStringLiteral("a"), 16),
                                   qMax(getTextWidth(QStringLiteral("b"), 16), getTextWidth(QStringLiteral("c"), 16)));
        // The widest single letter must be narrower than two letters together, so that a room of
        // this width holds exactly one letter in each line.
        QVERIFY(widest < getTextWidth(QStringLiteral("ab"), 16));
        QString wrapped;
        QSizeF size;
        wrapText(size, QStringLiteral("abc"), 16, widest, false, false, wrapped);
        QCOMPARE(wrapped, QStringLiteral("a\nb\nc"));
        QCOMPARE(size, QSizeF(widest, 3 * getTextHeight(16)));
        // At 1 px not even one letter fits. The break then comes before the first letter too,
        // which leaves an empty first line.
        QCOMPARE(getWrappedTextLines(QStringLiteral("abc"), 16, 1), (QStringList{QString(), "a", "b", "c"}));
        // Several lines measure as wide as their widest, not as the room they were wrapped for.
        QVERIFY(widest + 1 < getTextWidth(QStringLiteral("ab"), 16));
        // One pixel of spare room must not show up in the result, which is the width of the widest
        // line.
        QCOMPARE(wrapText(QStringLiteral("abc"), 16, widest + 1, false, false, wrapped).width(), widest);
        size = wrapText(QStringLiteral("abc"), 16, 500, false, false, wrapped);
        QCOMPARE(size, QSizeF(getTextWidth(QStringLiteral("abc"), 16), getTextHeight(16)));
        // A line never starts with a blank.
        QCOMPARE(getWrappedText(QStringLiteral("ab cd"), 16, getTextWidth(QStringLiteral("ab"), 16)),
                 QStringLiteral("ab\ncd"));
    }

    // The limits on a 1920 x 1080 screen for a window of 200 x 100. Half of it may be out to the
    // left, right or bottom: x from -100 to 1820 and y up to 1030 pass, one pixel more fails. The
    // top is stricter, as 34 px above passes and 40 px does not.
    void onScreen_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("on");
        const QSize s(200, 100);
        QTest::newRow("inside") << QRect(QPoint(100, 100), s) << true;
        QTest::newRow("30 above") << QRect(QPoint(100, -30), s) << true;
        QTest::newRow("34 above") << QRect(QPoint(100, -34), s) << true;
        QTest::newRow("40 above") << QRect(QPoint(100, -40), s) << false;
        QTest::newRow("half out left") << QRect(QPoint(-100, 100), s) << true;
        QTest::newRow("more out left") << QRect(QPoint(-101, 100), s) << false;
        QTest::newRow("half out right") << QRect(QPoint(1820, 100), s) << true;
        QTest::newRow("more out right") << QRect(QPoint(1821, 100), s) << false;
        QTest::newRow("half below") << QRect(QPoint(100, 1030), s) << true;
        QTest::newRow("more below") << QRect(QPoint(100, 1031), s) << false;
    }

    void onScreen()
    {
        QFETCH(QRect, rect);
        QFETCH(bool, on);
        QCOMPARE(isRectOnScreenArea(rect, QRect(0, 0, 1920, 1080)), on);
    }

    void mainWindowPosOnScreen()
    {
        // Without a main window there is no size to test, so even the screen's origin counts as
        // off screen.
        QCOMPARE(isMainWindowPosOnScreen(QPoint(0, 0)), false);
        QWidget window;
        window.resize(200, 100);
        setMainWindow(&window);
        const QRect screen = KivAppQtVirtualScreen().geometry();
        QVERIFY(screen.isValid());
        // Uses the real screen's origin with the same offsets as the rows above, -30 on and -40
        // off, for a window of the same size.
        QVERIFY(isMainWindowPosOnScreen(screen.topLeft() + QPoint(0, -30)));
        QVERIFY(!isMainWindowPosOnScreen(screen.topLeft() + QPoint(0, -40)));
        // The window is on the stack, so the global pointer has to be cleared before the function
        // returns.
        clearMainWindow(&window);
        QCOMPARE(getMainWindow(), nullptr);
    }

    // The text is compared whole, with key order, no blanks and the closing line break. The
    // spelling "stripIndexs" is part of the format that payloadRead_data() feeds back in.
    void payloadWritten()
    {
        QCOMPARE(serializeDeviceStripIndexsJson(QStringLiteral("a"), {1, 2}),
                 QStringLiteral("{\"deviceId\":\"a\",\"stripIndexs\":[1,2]}\r\n"));
        QCOMPARE(serializeDeviceStripIndexsJson(QStringLiteral("0x1b"), {}),
                 QStringLiteral("{\"deviceId\":\"0x1b\",\"stripIndexs\":[]}\r\n"));
    }

    // Both keys must be present, but their types may be wrong. An id that is no text reads as
    // empty, indexes that are no array add nothing, and an element that is no whole number, like
    // "x" or 3.5, is read as 0.
    void payloadRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<QVector<int>>("indexes");
        QTest::newRow("written form") << "{\"deviceId\":\"a\",\"stripIndexs\":[1,2]}\r\n" << true << "a" << QVector<int>{9, 1, 2};
        QTest::newRow("odd elements") << "{\"deviceId\":\"a\",\"stripIndexs\":[1,\"x\",3.5,4]}" << true << "a"
                                      << QVector<int>{9, 1, 0, 0, 4};
        QTest::newRow("id not a text") << "{\"deviceId\":7,\"stripIndexs\":5}" << true << "" << QVector<int>{9};
        QTest::newRow("no indexes") << "{\"deviceId\":\"a\"}" << false << "keep" << QVector<int>{9};
        QTest::newRow("no id") << "{\"stripIndexs\":[1]}" << false << "keep" << QVector<int>{9};
        QTest::newRow("not JSON") << "deviceId=a" << false << "keep" << QVector<int>{9};
    }

    void payloadRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, deviceId);
        QFETCH(QVector<int>, indexes);
        QString id = QStringLiteral("keep");
        // Starts with a 9 to show that the indexes are appended to the list and do not replace it.
        // On failure the 9 and "keep" must both be untouched.
        QVector<int> read{9};
        QCOMPARE(parseDeviceStripIndexsJson(text, id, read), ok);
        QCOMPARE(id, deviceId);
        QCOMPARE(read, indexes);
    }

    void eventLoopCodes()
    {
        // The call is queued and runs once exec() has started its loop, because an exit requested
        // before that would have no effect.
        QTimer::singleShot(0, [] { restartApp(QStringLiteral("language changed")); });
        QCOMPARE(QApplication::exec(), AppRestartExitCode);
        QCOMPARE(AppRestartExitCode, -123456789);
        QTimer::singleShot(0, [] { updateApp(QStringLiteral("/tmp/installer.run")); });
        // An update ends the loop with the normal code 0. What tells it from a plain quit is the
        // path, which can still be read after the loop.
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(getUpdateAppPath(), QStringLiteral("/tmp/installer.run"));
    }

    // From the quit until the application's loop has returned every modal loop returns at once:
    // the program counts as quitting for that long, and no longer.
    void quittingLastsUntilTheLoopReturns()
    {
        QVERIFY(!isAppQuitting());
        bool quittingInLoop = false;
        QTimer::singleShot(0, [&] {
            quitApp(5);
            // Sampled inside the loop, as the flag is already cleared again when exec() returns.
            quittingInLoop = isAppQuitting();
        });
        QCOMPARE(QApplication::exec(), 5);
        QVERIFY(quittingInLoop);
        QVERIFY(!isAppQuitting());
        // A second round through restartApp() shows that the restart path clears the flag too, and
        // that the loop can be run again.
        QTimer::singleShot(0, [] { restartApp(QStringLiteral("again")); });
        QCOMPARE(QApplication::exec(), AppRestartExitCode);
        QVERIFY(!isAppQuitting());
    }

    void autostartOnOff()
    {
        QVERIFY(!getAppAutoStartup());
        setAppAutoStartup(true);
        QVERIFY(getAppAutoStartup());
        QVERIFY(KivAppXdgAutostart().entryPath().startsWith(m_config.path() + QStringLiteral("/autostart/")));
        // The line breaks on both sides make this match a complete line, with the program path in
        // quotes.
        QVERIFY(entryText().contains(QStringLiteral("\nExec=\"%1\"\n").arg(QCoreApplication::applicationFilePath())));
        setAppAutoStartup(false);
        // Switching off removes the file and does not just mark the entry as disabled.
        QVERIFY(!QFile::exists(KivAppXdgAutostart().entryPath()));
        QVERIFY(!getAppAutoStartup());
    }

    // Two layers of escaping meet here. A quote, dollar or backslash in the quoted command gets a
    // backslash, and then the desktop file's string rules double each backslash: a"b becomes a\"b
    // and is written a\\"b. A single backslash ends up as four. The percent sign is doubled,
    // because a single one starts a field code.
    void autostartPaths_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("blank") << "/opt/Tavrimel Hub/TavrimelHub" << "\"/opt/Tavrimel Hub/TavrimelHub\"";
        QTest::newRow("percent") << "/opt/100%/hub" << "\"/opt/100%%/hub\"";
        QTest::newRow("quote") << "/opt/a\"b/hub" << "\"/opt/a\\\\\"b/hub\"";
        QTest::newRow("dollar") << "/opt/$HOME/hub" << "\"/opt/\\\\$HOME/hub\"";
        QTest::newRow("backslash") << "/opt/a\\b/hub" << "\"/opt/a\\\\\\\\b/hub\"";
    }

    void autostartPaths()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        KivAppXdgAutostart layer;
        QVERIFY(layer.writeProgram(program));
        QVERIFY(entryText().contains(QStringLiteral("\nExec=") + exec + QLatin1Char('\n')));
        QString read;
        QVERIFY(layer.readProgram(read));
        // Reading must undo both layers and return the path that was given.
        QCOMPARE(read, program);
        // The entry exists but starts another program, so autostart for this one counts as off.
        QVERIFY(!getAppAutoStartup());
        QVERIFY(layer.removeEntry());
    }

    void autostartEntriesWrittenElsewhere_data()
    {
        QTest::addColumn<QString>("execLine");
        QTest::addColumn<bool>("on");
        const QString self = QCoreApplication::applicationFilePath();
        QTest::newRow("unquoted, ours") << QStringLiteral("Exec=%1").arg(self) << true;
        QTest::newRow("unquoted, ours, with arguments") << QStringLiteral("Exec=%1 -e").arg(self) << true;
        QTest::newRow("another program") << QStringLiteral("Exec=/usr/bin/other") << false;
        // After unescaping, the quotes are part of the program name itself, so it does not match
        // our path.
        QTest::newRow("quoted twice") << QStringLiteral("Exec=\"\\\\\"%1\\\\\"\"").arg(self) << false;
        QTest::newRow("no command") << QStringLiteral("Name=x") << false;
    }

    void autostartEntriesWrittenElsewhere()
    {
        QFETCH(QString, execLine);
        QFETCH(bool, on);
        // QFile does not create folders, so the autostart folder must exist by now. The tests
        // above write their entries there and remove just the file.
        QFile file(KivAppXdgAutostart().entryPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Desktop Entry]\nType=Application\n%1\n").arg(execLine).toUtf8());
        // Closing flushes the text to disk before getAppAutoStartup() reads the file.
        file.close();
        QCOMPARE(getAppAutoStartup(), on);
        setAppAutoStartup(false);
        // Holds for every row: switching off removes the entry even when it starts another program
        // or has no command at all.
        QVERIFY(!file.exists());
    }

    // An entry that is no file where the autostart entry goes is no entry, at once, and stays.
    void autostartEntryThatIsNoFile_data()
    {
        KivTest::addOtherEntryRows();
    }

    void autostartEntryThatIsNoFile()
    {
        QFETCH(QString, kind);
        const QString path = KivAppXdgAutostart().entryPath();
        QVERIFY(KivTest::makeOtherEntry(path, kind));
        // Opening a pipe for reading normally blocks until someone opens the other end for
        // writing, so the calls run inside a helper that checks that they return without one.
        QVERIFY(KivTest::returnsWithoutWriter(path, [] {
            QVERIFY(!getAppAutoStartup());
            KivAppXdgAutostart layer;
            QVERIFY(!layer.writeProgram(QCoreApplication::applicationFilePath()));
            QVERIFY(!layer.removeEntry());
            // These two return nothing to check. What counts is that the entry is still there
            // afterwards.
            setAppAutoStartup(true);
            setAppAutoStartup(false);
        }));
        QVERIFY(QFileInfo::exists(path) && !QFileInfo(path).isFile());
        // Clears the path for the next row. A pipe is removed like a file, while a directory needs
        // rmdir(), which works on empty ones only.
        QVERIFY(kind == QLatin1String("pipe") ? QFile::remove(path) : QDir().rmdir(path));
    }

    void smallValues()
    {
        QCOMPARE(getAppDimColor(), QColor(30, 47, 59, 100));
        QVERIFY(isShowLightTypeTips());
        // Turns the tips off for the rest of the process, as nothing here turns them on again.
        disableLightTypeTips();
        QVERIFY(!isShowLightTypeTips());
        QVERIFY(getLocalCachePath().endsWith(QStringLiteral("/localcache")));
        QVERIFY(getDownloadPath().endsWith(QStringLiteral("/download")));
        QCOMPARE(getAppFontFamily(), QStringLiteral("DejaVu Sans"));
        // The blanks around the quotes belong to the result.
        QCOMPARE(getAppFontFamilyQuoted(), QStringLiteral(" \"%1\" ").arg(getAppFontFamily()));
        const QString help = getDeviceDiscoverHelpText();
        QVERIFY(help.startsWith(QStringLiteral("<html><head/><body><p><span style=\"font-size:20px; font-weight:600; color:#ffffff;\">")));
        QVERIFY(help.contains(QStringLiteral("<p><span style=\"line-height:80%;\" align=\"justify\">6. ")));
        // "%8" is the form of a QString::arg() placeholder, so finding it would mean that a value
        // was not filled in.
        QVERIFY(!help.contains(QStringLiteral("%")  + QStringLiteral("8")));
    }
};

// Creates the QApplication whose event loop the quit and restart tests run.
QTEST_MAIN(TstKivAppFunctions)
#include "tst_kivappfunctions.moc"
