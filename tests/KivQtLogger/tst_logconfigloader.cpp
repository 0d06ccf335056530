/*
 * Checks how LogConfigLoader turns a Logger.config into settings for a program's own logger and
 * for the shared one. The cases cover which element wins, how levels, numbers and switches are
 * parsed, how log paths are resolved and created, and what makes a load fail. Tests write a config
 * below a temporary App/Resources/Configs folder, load it, and compare the resulting structures or
 * the text of the core log. That folder is emptied before each test function and data row, so one
 * case can't see the config of another.
 */
#include "logconfigloader.h"
#include "logtestsupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace QtLog;
using LogTest::loggerElement;
using LogTest::sharedElement;

class TestLogConfigLoader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    QString m_configDir;

    // Writes the elements as the config, loads them and hands back the loader for inspection. A
    // failed load is recorded as a test failure, but the loader is still returned, so the caller
    // goes on to its own checks.
    LogConfigLoader loadOk(const QString &elements, const QString &loggerName = QStringLiteral("TavrimelHub"),
                           const QString &subFolder = QString())
    {
        LogTest::writeConfig(m_configDir, elements);
        LogConfigLoader loader(m_configDir, loggerName, subFolder);
        // QVERIFY leaves the enclosing function with a plain return, which doesn't compile in a
        // function that returns a loader. The void lambda gives it something to return from.
        [&] { QVERIFY(loader.load()); }();
        return loader;
    }

private slots:
    void init()
    {
        m_configDir = m_tmp.path() + QStringLiteral("/App/Resources/Configs");
        // Qt Test runs init() before each data row as well, while m_tmp lasts for the whole suite.
        // Removing App clears configs, pipes, links and log folders left by the previous case.
        QDir(m_tmp.path() + QStringLiteral("/App")).removeRecursively();
        QVERIFY(QDir().mkpath(m_configDir));
    }

    // The level column uses the loader's numbers: 1 debug, 2 info, 3 warn, 4 error, 5 fatal.
    void elementChoice_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("sharedName");

        const auto level = [](const QString &name, const QString &value) {
            return loggerElement(name, {{QStringLiteral("LogLevel"), value}});
        };
        const auto shared = [](const QString &name) { return sharedElement({{QStringLiteral("LogName"), name}}); };

        QTest::newRow("exact name after default") << level("Default", "Error") + level("TavrimelHub", "Warn") << 3 << "";
        QTest::newRow("only default") << level("Default", "Error") << 4 << "";
        QTest::newRow("default in upper case") << level("DEFAULT", "Fatal") << 5 << "";
        QTest::newRow("last default wins") << level("default", "Error") + level("Default", "Fatal") << 5 << "";
        // An exact name match ends the reading, so a shared element behind it has no effect. A
        // default match doesn't end it, because an exact match may still follow; hence the next
        // row does pick up "Late".
        QTest::newRow("shared after exact match not read")
            << level("TavrimelHub", "Warn") + shared("Late") << 3 << "";
        QTest::newRow("shared after default read") << level("Default", "Warn") + shared("Late") << 3 << "Late";
        QTest::newRow("later shared overrides") << shared("A") + shared("B") + level("TavrimelHub", "Info") << 2 << "B";
        // The lower-case logger tag is skipped although its name fits, so the level comes from the
        // default element: 3, not 5.
        QTest::newRow("tag names are case-sensitive")
            << QStringLiteral("<logger name=\"TavrimelHub\"><add key=\"LogLevel\" value=\"Fatal\"/></logger>")
                   + level("Default", "Warn")
            << 3 << "";
        QTest::newRow("other nodes ignored")
            << QStringLiteral("<!-- note -->text<Other name=\"TavrimelHub\"/>") + level("TavrimelHub", "Error") << 4 << "";
        // LogName belongs to the shared element. Inside a Logger element it changes neither the
        // logger's own name nor the shared name.
        QTest::newRow("unknown and foreign keys ignored")
            << loggerElement("TavrimelHub", {{"LogName", "X"}, {"Bogus", "1"}, {"LogLevel", "Warn"}}) << 3 << "";
        QTest::newRow("key given twice takes the later")
            << loggerElement("TavrimelHub", {{"LogLevel", "Warn"}, {"LogLevel", "Error"}}) << 4 << "";
    }

    void elementChoice()
    {
        QFETCH(QString, elements);
        QFETCH(int, level);
        QFETCH(QString, sharedName);
        // The program name is given in lower case while the elements say TavrimelHub, so these
        // rows also show that names match regardless of case. The resulting config keeps the
        // spelling the caller passed.
        const LogConfigLoader loader = loadOk(elements, QStringLiteral("tavrimelhub"));
        QCOMPARE(loader.loggerConfig().level, level);
        QCOMPARE(loader.loggerConfig().name, QStringLiteral("tavrimelhub"));
        QCOMPARE(loader.sharedLoggerConfig().name, sharedName);
    }

    // A config without a fitting or default element still loads successfully. The logger stays
    // disabled with its built-in values, level 0 included, and the core log records that no node
    // was found.
    void noLoggerElementGivesDisabledDefaults()
    {
        const LogConfigLoader loader = loadOk(loggerElement("Other", {{"EnableLogger", "true"}}));
        const LoggerConfig config = loader.loggerConfig();
        QCOMPARE(config.enabled, false);
        QCOMPARE(config.level, 0);
        QCOMPARE(config.maxByteLen, 300000000);
        QCOMPARE(config.maxFileCount, 10);
        QCOMPARE(config.name, QStringLiteral("TavrimelHub"));
        QVERIFY(config.path.isEmpty());
        QCOMPARE(config.maxFlushSize, 1024);
        QCOMPARE(loader.sharedLoggerConfig().enabled, false);
        QVERIFY(LogTest::coreLogText().contains(QStringLiteral("日志配置模块读取错误，未找到Logger配置节点")));
    }

    void missingFileFails()
    {
        LogConfigLoader loader(m_tmp.path() + QStringLiteral("/nowhere"), QStringLiteral("TavrimelHub"), QString());
        QVERIFY(!loader.load());
        QVERIFY(LogTest::coreLogText().contains(QStringLiteral("打开日志配置文件失败，无法加载配置参数")));
    }

    // What is in the config's place is not waited on: the load fails at once and says why.
    void configThatIsNoFileFails_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a pipe") << "pipe" << "a pipe, not a regular file";
        QTest::newRow("a folder") << "folder" << "a folder, not a regular file";
        QTest::newRow("a link to nothing") << "dangling" << "a link to nothing";
        QTest::newRow("a link to a device") << "device" << "a device, not a regular file";
    }

    // Puts one kind of non-file where Logger.config belongs. The path and the reason must both
    // appear in the core log, which lets a maintainer tell these failures apart.
    void configThatIsNoFileFails()
    {
        QFETCH(QString, entry);
        QFETCH(QString, reason);
        const QString config = m_configDir + QStringLiteral("/Logger.config");
        // Opening a pipe for reading normally blocks until a writer appears, and none ever does
        // here. The loader therefore has to look at the type of the entry before it opens it, or
        // this row would hang.
        if (entry == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(config).constData(), 0600), 0);
        else if (entry == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(config));
        else if (entry == QLatin1String("dangling"))
            QVERIFY(QFile::link(m_configDir + QStringLiteral("/gone"), config));
        else if (entry == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), config));
        LogConfigLoader loader(m_configDir, QStringLiteral("TavrimelHub"), QString());
        QVERIFY(!loader.load());
        QVERIFY(LogTest::coreLogText().contains(
            QStringLiteral("打开日志配置文件失败，无法加载配置参数 [%1] %2").arg(config, reason)));
    }

    void linkedConfigIsRead()
    {
        // The real file lies outside App, so only the link is in the config folder. This is the
        // counterpart to the failing links: a link is accepted when it ends at a regular file.
        const QString own = m_tmp.path() + QStringLiteral("/own");
        QVERIFY(LogTest::writeConfig(own, loggerElement("TavrimelHub", {{"LogLevel", "Error"}})));
        QVERIFY(QFile::link(own + QStringLiteral("/Logger.config"), m_configDir + QStringLiteral("/Logger.config")));
        LogConfigLoader loader(m_configDir, QStringLiteral("TavrimelHub"), QString());
        QVERIFY(loader.load());
        QCOMPARE(loader.loggerConfig().level, 4);
    }

    void malformedXmlFails()
    {
        // The text breaks off inside an attribute, so the parser meets the end of the input in the
        // middle of a tag. The folder is passed with a trailing slash here, unlike in the other
        // tests.
        QVERIFY(LogTest::writeFile(m_configDir + QStringLiteral("/Logger.config"), "<configuration><Logger name="));
        LogConfigLoader loader(m_configDir + QLatin1Char('/'), QStringLiteral("TavrimelHub"), QString());
        QVERIFY(!loader.load());
    }

    // Level words are matched regardless of case. Both "verbose" and an empty value give 1, the
    // same as debug, which differs from the 0 that remains when no element was read.
    void levels_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("level");
        QTest::newRow("Warn") << "Warn" << 3;
        QTest::newRow("verbose") << "verbose" << 1;
        QTest::newRow("DEBUG") << "DEBUG" << 1;
        QTest::newRow("info") << "info" << 2;
        QTest::newRow("Error") << "Error" << 4;
        QTest::newRow("fatal") << "fatal" << 5;
        QTest::newRow("empty") << "" << 1;
    }

    void levels()
    {
        QFETCH(QString, value);
        QFETCH(int, level);
        // Both keys sit in the Logger element: SharedLogLevel is how a program sets the level of
        // the shared log, so the one value must arrive in both configs.
        const LogConfigLoader loader =
            loadOk(loggerElement("TavrimelHub", {{"LogLevel", value}, {"SharedLogLevel", value}}));
        QCOMPARE(loader.loggerConfig().level, level);
        QCOMPARE(loader.sharedLoggerConfig().level, level);
    }

    // Pins the parsing of values that are only partly valid. A number has to be valid as a whole:
    // "12abc" gives 0, neither 12 nor the default of 300000000, and "x" gives 0 as well. A switch
    // is on for "true" in any case, as "TRUE" shows, while "yes" leaves it off.
    void numbersAndSwitches()
    {
        const LogConfigLoader loader = loadOk(
            sharedElement({{"MaxFlushSize", "77"}, {"LogFileMaxByteLen", "5000"}, {"MaxLogFileCount", "x"}})
            + loggerElement("TavrimelHub", {{"EnableLogger", "TRUE"},
                                            {"LogFileMaxByteLen", "12abc"},
                                            {"MaxLogFileCount", "3"},
                                            {"MaxFlushSize", "4096"},
                                            {"EnableSharedLog", "yes"}}));
        const LoggerConfig own = loader.loggerConfig();
        const SharedLoggerConfig shared = loader.sharedLoggerConfig();
        QCOMPARE(own.enabled, true);
        QCOMPARE(own.maxByteLen, 0);
        QCOMPARE(own.maxFileCount, 3);
        QCOMPARE(own.maxFlushSize, 4096);
        QCOMPARE(shared.enabled, false);
        QCOMPARE(shared.maxFlushSize, 77);
        QCOMPARE(shared.maxByteLen, 5000);
        QCOMPARE(shared.maxFileCount, 0);
    }

    // Each leading "../" takes one folder off the config folder. For "../../Logs/TavrimelHub",
    // Configs and then Resources are dropped, leaving /opt/App, and the rest is appended. Paths
    // without that prefix come back unchanged, including those with backslashes or with dots
    // further in.
    void resolvePath_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("two levels up") << "../../Logs/TavrimelHub" << "/opt/App/Logs/TavrimelHub";
        QTest::newRow("one level up") << "../Logs" << "/opt/App/Resources/Logs";
        // With nothing after the prefix, the result has no trailing slash.
        QTest::newRow("up only") << "../" << "/opt/App/Resources";
        QTest::newRow("relative stays") << "Logs/TavrimelHub" << "Logs/TavrimelHub";
        QTest::newRow("absolute stays") << "/var/log/kiv" << "/var/log/kiv";
        QTest::newRow("backslashes stay") << "..\\Logs" << "..\\Logs";
        QTest::newRow("inner dots stay") << "Logs/../x" << "Logs/../x";
    }

    void resolvePath()
    {
        QFETCH(QString, value);
        QFETCH(QString, resolved);
        QCOMPARE(LogConfigLoader::resolvePath(QStringLiteral("/opt/App/Resources/Configs"), value), resolved);
    }

    void logPaths_data()
    {
        QTest::addColumn<QString>("logPath");
        QTest::addColumn<QString>("subFolder");
        QTest::addColumn<QString>("expected"); // relative to the temporary folder
        QTest::newRow("sub-folder") << "../../Logs" << "Service" << "App/Logs/Service";
        QTest::newRow("logger name") << "../../Logs" << "" << "App/Logs/TavrimelHub";
        QTest::newRow("shipped layout") << "../Logs" << "" << "App/Resources/Logs/TavrimelHub";
    }

    // The last folder of the log path is the sub-folder if one is given, otherwise the logger
    // name. With "../../Logs" and "Service", the config folder App/Resources/Configs leads to
    // App/Logs and then App/Logs/Service. Loading must also have created that folder.
    void logPaths()
    {
        QFETCH(QString, logPath);
        QFETCH(QString, subFolder);
        QFETCH(QString, expected);
        const LogConfigLoader loader =
            loadOk(loggerElement("TavrimelHub", {{"LogPath", logPath}}), QStringLiteral("TavrimelHub"), subFolder);
        const QString path = m_tmp.path() + QLatin1Char('/') + expected;
        QCOMPARE(loader.loggerConfig().path, path);
        QVERIFY(QFileInfo(path).isDir());
    }

    void relativeLogPathStaysRelative()
    {
        const QString previous = QDir::currentPath();
        // A relative LogPath isn't tied to the config folder, so the loader creates it below the
        // process's current folder. That is moved into the temporary folder for the load, to keep
        // the test from leaving Logs elsewhere.
        QVERIFY(QDir::setCurrent(m_tmp.path()));
        const LogConfigLoader loader = loadOk(loggerElement("TavrimelHub", {{"LogPath", "Logs"}}));
        // Restored before the comparisons, because a failing check returns from the function and
        // would leave later tests in the wrong folder.
        QVERIFY(QDir::setCurrent(previous));
        QCOMPARE(loader.loggerConfig().path, QStringLiteral("Logs/TavrimelHub"));
        QVERIFY(QFileInfo(m_tmp.path() + QStringLiteral("/Logs/TavrimelHub")).isDir());
    }

    // An empty path means no path: the logger name isn't appended to it, which would otherwise
    // yield a folder relative to the current one.
    void emptyLogPathStaysEmpty()
    {
        const LogConfigLoader loader = loadOk(loggerElement("TavrimelHub", {{"LogPath", ""}}));
        QVERIFY(loader.loggerConfig().path.isEmpty());
    }

    void sharedPathCreatedOnlyWhenEnabled_data()
    {
        QTest::addColumn<QString>("enable");
        QTest::addColumn<bool>("created");
        QTest::newRow("enabled") << "true" << true;
        QTest::newRow("disabled") << "false" << false;
    }

    // The shared path is resolved in both rows, and only creating the folder depends on the
    // switch. EnableSharedLog stands in the Logger element, which comes after the shared one here,
    // so the loader can't decide on the folder while it reads the shared element. Unlike a
    // logger's own path, this one gets no name appended.
    void sharedPathCreatedOnlyWhenEnabled()
    {
        QFETCH(QString, enable);
        QFETCH(bool, created);
        const LogConfigLoader loader = loadOk(sharedElement({{"LogPath", "../Shared"}})
                                              + loggerElement("TavrimelHub", {{"EnableSharedLog", enable}}));
        const QString path = m_tmp.path() + QStringLiteral("/App/Resources/Shared");
        QCOMPARE(loader.sharedLoggerConfig().path, path);
        QCOMPARE(QFileInfo(path).isDir(), created);
    }

    void shippedConfig_data()
    {
        QTest::addColumn<QString>("loggerName");
        QTest::addColumn<int>("level");
        QTest::newRow("TavrimelHub") << "TavrimelHub" << 2;
        QTest::newRow("KivDesktopCapturer") << "KivDesktopCapturer" << 2;
        QTest::newRow("KivDaemonService") << "KivDaemonService" << 2;
        QTest::newRow("any other program") << "SomeTool" << 3;
    }

    // The shipped file, copied beside a temporary Resources folder, logs into Resources/Logs.
    void shippedConfig()
    {
        QFETCH(QString, loggerName);
        QFETCH(int, level);
        // KIV_SOURCE_DIR must name the source tree. If it is unset, the path begins at /Resources,
        // the copy fails and the message shows that path.
        const QString shipped = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/Resources/Configs/Logger.config");
        // QFile::copy() doesn't overwrite an existing file, so this relies on init() having
        // emptied the config folder.
        QVERIFY2(QFile::copy(shipped, m_configDir + QStringLiteral("/Logger.config")), qPrintable(shipped));
        LogConfigLoader loader(m_configDir, loggerName, QString());
        QVERIFY(loader.load());
        const LoggerConfig config = loader.loggerConfig();
        QVERIFY(config.enabled);
        QCOMPARE(config.level, level);
        QCOMPARE(config.path, m_tmp.path() + QStringLiteral("/App/Resources/Logs/") + loggerName);
        QVERIFY(!loader.sharedLoggerConfig().enabled);
    }
};

// Needs only a QCoreApplication, so the suite runs without a display.
QTEST_GUILESS_MAIN(TestLogConfigLoader)
#include "tst_logconfigloader.moc"
