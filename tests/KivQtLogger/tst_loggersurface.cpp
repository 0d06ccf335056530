// The logging library's surface as its callers and subclasses use it: every operation with its
// own parameters and result, and every class made with its own arguments. A change that drops,
// renames or reshapes one of them stops this file from compiling.

#include "configfilewatcher.h"
#include "corelog.h"
#include "kivqtlogger.h"
#include "logconfigloader.h"
#include "loggeracc.h"
#include "logsharedwriter.h"
#include "logwriter.h"

#include <QtTest>

using namespace QtLog;

namespace {

// Written as a subclass of each interface would be: a change of a virtual's signature breaks it.
class SinkToInterface : public IQtLoggerEx
{
public:
    // The override keyword makes this a check: if the base virtual's parameters change, this no
    // longer overrides anything and the compiler refuses it. A further pure virtual in the
    // interface would leave the class abstract, and the sink object made in
    // operationsKeepTheirSignatures would not compile.
    void log(const std::string &, const int &, const int &, const std::string &) override {}
};

class LoggerToInterface : public IQtLogger
{
public:
    void log(const QString &, const int &, const int &, const QString &) override {}
};

class LevelTargetToInterface : public IVeskLevelChange
{
public:
    // Both level callbacks are overridden, so the change of either signature is noticed by itself.
    void onLogLevelChanged(const int &) override {}
    void onSharedLogLevelChanged(const int &) override {}
};

// Never run: the classes made with the arguments their callers give.
[[maybe_unused]] void makeWithTheirArguments(const QString &dir, IVeskLevelChange *target, IQtLoggerEx *sink)
{
    // The results are passed on in the order a caller does it: the loader yields both
    // configurations, and these go unchanged into the logger, the watcher and the writers. A
    // result type that no longer fits a constructor stops the build here.
    LogConfigLoader loader(dir, QStringLiteral("TavrimelHub"), QString());
    const LoggerConfig loggerConfig = loader.loggerConfig();
    const SharedLoggerConfig sharedConfig = loader.sharedLoggerConfig();
    LoggerAcc logger(loggerConfig, sharedConfig, dir, sink, QString());
    ConfigFileWatcher watcher(target, dir, loggerConfig, sharedConfig, QString());
    LogWriter writer(loggerConfig);
    LogSharedWriter sharedWriter(sharedConfig);
}

} // namespace

class TestLoggerSurface : public QObject
{
    Q_OBJECT

private slots:
    void operationsKeepTheirSignatures();
    void watcherSlotIsASlot();
};

void TestLoggerSurface::operationsKeepTheirSignatures()
{
    // Every pointer type is spelled out instead of using auto. An address converts to it only if
    // result, parameters and constness fit, and among overloads the type picks the one meant.
    bool (*create)(const QString &, const QString &, IQtLoggerEx *, const QString &) = &CreateLoggerInstance;
    IQtLogger *(*get)() = &GetLoggerInstance;
    void (*dispose)() = &DisposeLoggerInstance;
    void (*coreLog)(const QString &, int, const QString &) = &writeCoreLog;
    void (IQtLogger::*log)(const QString &, const int &, const int &, const QString &) = &IQtLogger::log;
    void (IQtLoggerEx::*sinkLog)(const std::string &, const int &, const int &, const std::string &) = &IQtLoggerEx::log;
    void (IVeskLevelChange::*levelChanged)(const int &) = &IVeskLevelChange::onLogLevelChanged;
    void (IVeskLevelChange::*sharedLevelChanged)(const int &) = &IVeskLevelChange::onSharedLogLevelChanged;
    bool (LogConfigLoader::*load)() = &LogConfigLoader::load;
    LoggerConfig (LogConfigLoader::*loggerConfig)() const = &LogConfigLoader::loggerConfig;
    SharedLoggerConfig (LogConfigLoader::*sharedConfig)() const = &LogConfigLoader::sharedLoggerConfig;
    void (LoggerAcc::*accLog)(const QString &, const int &, const int &, const QString &) = &LoggerAcc::log;
    void (ConfigFileWatcher::*fileChanged)(const QString &) = &ConfigFileWatcher::on_fileChanged;
    bool (LogWriter::*append)(const LogRecord &) = &LogWriter::appendRecord;
    bool (LogSharedWriter::*sharedAppend)(const LogRecord &) = &LogSharedWriter::appendRecord;
    QString (*name)(int) = &levelName;
    // An address of a function is never null, so this holds whenever the file compiles. It puts
    // every pointer to use, which keeps the compiler from warning of unused variables.
    QVERIFY(create && get && dispose && coreLog && log && sinkLog && levelChanged && sharedLevelChanged && load
            && loggerConfig && sharedConfig && accLog && fileChanged && append && sharedAppend && name);
    // The inner parentheses are needed: without them the preprocessor would take the commas
    // between template arguments for separators of macro arguments.
    QVERIFY((std::is_base_of<IQtLogger, LoggerAcc>::value && std::is_base_of<IVeskLevelChange, LoggerAcc>::value));
    QVERIFY((std::is_base_of<QThread, LogWriter>::value && std::is_base_of<QThread, LogSharedWriter>::value));
    QVERIFY(std::has_virtual_destructor<LogConfigLoader>::value);
    SinkToInterface sink;
    LoggerToInterface logger;
    LevelTargetToInterface target;
    Q_UNUSED(sink);
    Q_UNUSED(logger);
    Q_UNUSED(target);
}

void TestLoggerSurface::watcherSlotIsASlot()
{
    // The lookup takes the normalized signature, in which const QString & is written QString. It
    // gives -1 for a method that is not a slot, even if it can be called directly.
    QVERIFY(ConfigFileWatcher::staticMetaObject.indexOfSlot("on_fileChanged(QString)") >= 0);
}

QTEST_GUILESS_MAIN(TestLoggerSurface)

#include "tst_loggersurface.moc"
