/*
 * Holds the suite's settings in one process-wide object, created and loaded on first use, and
 * hands the XML root to five owned sections in turn for reading and writing. The log switch and
 * the first-start flag bypass that object: they are static, live in stores of their own and work
 * without a loaded instance. A change of settings folder reaches an already loaded object only
 * after releaseInstance and a new load.
 */
#include "tavrimelconfig.h"

#include "kivqtlogger.h"
#include "platform/kivinisettingsprobe.h"
#include "platform/kivusersettingsstore.h"
#include "qtcommonlib.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

#include <atomic>

namespace KivQtCommonLib {

namespace {

const QString EnableLogKey = QStringLiteral("enableLog");
const QString FirstStartKey = QStringLiteral("appsetting/firststart");
const QString FirstStartFileName = QStringLiteral("settings.ini");

// Serialises creation, loading and deletion; the atomic pointer below lets getInstance skip the
// lock once the object exists.
QMutex instanceMutex;
std::atomic<TavrimelConfig *> instance{nullptr};

QMutex configDirMutex;
QString configDirCache;

// -1 until the per-user value has been read.
std::atomic<int> logEnabledCache{-1};

} // namespace

TavrimelConfig::TavrimelConfig()
    : m_daemonServiceConfig(new KivDaemonServiceConfig()),
      m_processDaemonConfig(new KivProcessDaemonConfig()),
      m_thirdPartyInterfacesSetting(new Kiv3rdpartyInterfacesSetting()),
      m_desktopCapturerConfig(new KivDesktopCapturerConfig()),
      m_otaSetting(new KivAppOtaSetting())
{
}

TavrimelConfig::~TavrimelConfig()
{
    // The object owns its sections, so pointers from the accessors end with it.
    delete m_daemonServiceConfig;
    delete m_processDaemonConfig;
    delete m_thirdPartyInterfacesSetting;
    delete m_desktopCapturerConfig;
    delete m_otaSetting;
}

TavrimelConfig *TavrimelConfig::getInstance()
{
    if (TavrimelConfig *config = instance.load())
        return config;
    QMutexLocker locker(&instanceMutex);
    // Checked again under the lock, because another thread may have created the object since the
    // first look.
    if (!instance.load()) {
        auto *config = new TavrimelConfig();
        // Loaded before it is stored, so a thread on the lock-free path never sees a half-read
        // object. The mutex is not recursive: nothing called by load may call getInstance.
        config->load();
        instance.store(config);
    }
    return instance.load();
}

bool TavrimelConfig::loadInstance()
{
    QMutexLocker locker(&instanceMutex);
    if (instance.load())
        return true;
    auto *config = new TavrimelConfig();
    const bool loaded = config->load();
    // Stored even when the load failed, so the next call returns true.
    instance.store(config);
    return loaded;
}

void TavrimelConfig::releaseInstance()
{
    QMutexLocker locker(&instanceMutex);
    // Pointers from getInstance dangle after this; the next getInstance builds and loads a new
    // object.
    delete instance.exchange(nullptr);
}

QString TavrimelConfig::configDirPath()
{
    QMutexLocker locker(&configDirMutex);
    // Empty means "not worked out yet", which is how setConfigDirPath with an empty path brings
    // the default back.
    if (configDirCache.isEmpty())
        configDirCache = pathCombine(getAppResourcesPath(), QStringLiteral("Configs"));
    return configDirCache;
}

void TavrimelConfig::setConfigDirPath(const QString &path)
{
    QMutexLocker locker(&configDirMutex);
    configDirCache = path;
}

KivProcessDaemonConfig *TavrimelConfig::instanceProcessDaemonConfig()
{
    return getInstance()->processDaemonConfig();
}

bool TavrimelConfig::isLogEnabled()
{
    if (logEnabledCache.load() < 0) {
        const unsigned int value = parseNonNegativeIntValue(KivUserSettingsStore::value(EnableLogKey), 0);
        // Only the number 1 switches the log on; 2, for example, counts as off.
        logEnabledCache.store(value == 1 ? 1 : 0);
    }
    return logEnabledCache.load() == 1;
}

void TavrimelConfig::setLogEnabled(bool enabled)
{
    const int value = enabled ? 1 : 0;
    // The cache changes first, so this process follows the new value whatever becomes of the
    // write.
    logEnabledCache.store(value);
    KivUserSettingsStore::setValue(EnableLogKey, QString::number(value));
}

bool TavrimelConfig::isFirstStart()
{
    const QString path = firstStartFilePath();
    QString error;
    if (!KivIniSettingsProbe::canRead(path, error)) {
        // Left as it is, and never saved over: the first start's window is shown at every start.
        KIV_LOG_ERROR(QStringLiteral("first start flag not read: %1").arg(error));
        return true;
    }
    // No file means a first start, but a file without the key reads as 0 and so does not.
    if (!isFileExist(path))
        return true;
    const QSettings settings(path, QSettings::IniFormat);
    return settings.value(FirstStartKey, 0).toInt() == 1;
}

void TavrimelConfig::setFirstStart(bool firstStart)
{
    const QString path = firstStartFilePath();
    QString error;
    if (!KivIniSettingsProbe::canWrite(path, error)) {
        KIV_LOG_ERROR(QStringLiteral("first start flag not saved: %1").arg(error));
        return;
    }
    QSettings settings(path, QSettings::IniFormat);
    // QSettings writes the value out at the latest when it is destroyed at the end of this method.
    settings.setValue(FirstStartKey, firstStart ? 1 : 0);
}

QString TavrimelConfig::firstStartFilePath()
{
    const QString dir = configDirPath();
    const QFileInfo dirInfo(dir);
    // Decided anew on each call, so reading and writing follow the same rule but can pick another
    // file if the folder's permissions change in between.
    if (dirInfo.isDir() && dirInfo.isWritable())
        return pathCombine(dir, FirstStartFileName);
    return pathCombine(getAppDataPath(), FirstStartFileName);
}

QString TavrimelConfig::configDir()
{
    return configDirPath();
}

QString TavrimelConfig::configFileName()
{
    return QStringLiteral("appsettings.kiv");
}

void TavrimelConfig::readConfig(const QDomElement &root)
{
    m_daemonServiceConfig->readFromParent(root);
    m_processDaemonConfig->readFromParent(root);
    m_thirdPartyInterfacesSetting->readFromParent(root);
    m_desktopCapturerConfig->readFromParent(root);
    m_otaSetting->readFromParent(root);
}

void TavrimelConfig::writeConfig(QDomDocument &document, QDomElement &root)
{
    m_daemonServiceConfig->writeToParent(document, root);
    m_processDaemonConfig->writeToParent(document, root);
    m_thirdPartyInterfacesSetting->writeToParent(document, root);
    m_desktopCapturerConfig->writeToParent(document, root);
    m_otaSetting->writeToParent(document, root);
}

} // namespace KivQtCommonLib
