/*
 * Fills two configuration structs from one XML file. The constructor only stores the names; load()
 * then walks the children of the root element, applying a SharedLogger element as it meets it and
 * stopping at the Logger element that carries the requested name. A Logger element named "default"
 * is merely remembered and applied after the walk if no better match came. Settings are applied in
 * document order, unknown keys are ignored, and absent keys leave the struct's defaults. Loading
 * also creates the log folders, so it changes the disk as well as the structs.
 */
#include "logconfigloader.h"

#include "corelog.h"
#include "platform/regularfileopen.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace QtLog {

namespace {
QString joinFolder(const QString &folder, const QString &file)
{
    const bool endsWithSeparator = folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'));
    return endsWithSeparator ? folder + file : folder + QLatin1Char('/') + file;
}

int parseInt(const QString &value)
{
    // toInt returns 0 for empty, non-numeric or overflowing text, so such a value replaces the
    // default with 0.
    return value.toInt(nullptr, 10);
}

bool parseBool(const QString &value)
{
    // Only the word "true", in any letter case, switches something on; "1" or "yes" gives false.
    return value.toLower() == QLatin1String("true");
}

// Calls apply(key, value) for every setting child of the element, in document order.
template <typename Apply>
void forEachSetting(const QDomElement &element, Apply apply)
{
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // Comments and stray text between the settings are nodes too; toElement() turns them into
        // null elements, which are skipped. An element lacking an attribute passes an empty
        // string.
        const QDomElement setting = node.toElement();
        if (!setting.isNull())
            apply(setting.attribute(QStringLiteral("key")), setting.attribute(QStringLiteral("value")));
    }
}
} // namespace

LogConfigLoader::LogConfigLoader(const QString &configDir, const QString &loggerName, const QString &subFolder)
    : m_loggerName(loggerName), m_configDir(configDir), m_subFolder(subFolder)
{
    // The name comes from the caller and is not read from the file, so a logger that ends up with
    // the "default" element still keeps its own name.
    m_loggerConfig.name = loggerName;
}

// The numbers match LogLevel. "debug", an empty value and an unknown word all end at 1, the lowest
// level, so a misspelt level logs more rather than less.
int LogConfigLoader::parseLevel(const QString &value)
{
    const QString lower = value.toLower();
    if (lower == QLatin1String("info"))
        return 2;
    if (lower == QLatin1String("warn"))
        return 3;
    if (lower == QLatin1String("error"))
        return 4;
    if (lower == QLatin1String("fatal"))
        return 5;
    return 1;
}

// Each leading "../" removes one folder from the end of the absolute configuration folder. With
// configDir "/opt/app/conf" and value "../../logs/x", folder becomes "/opt/app" and then "/opt",
// rest shrinks to "logs/x", and the result is "/opt/logs/x".
QString LogConfigLoader::resolvePath(const QString &configDir, const QString &value)
{
    static const QString up = QStringLiteral("../");
    if (!value.startsWith(up))
        return value;
    QString rest = value;
    QString folder = QDir(configDir).absolutePath();
    while (rest.startsWith(up)) {
        folder = QFileInfo(folder).path();
        rest.remove(0, up.size());
    }
    return QDir::cleanPath(QStringLiteral("%1/%2").arg(folder, rest));
}

// Returns false only when the file cannot be opened or parsed. A readable file with neither the
// requested Logger nor a "default" one is noted in the core log and still gives true, with the
// logger's settings left at their defaults.
bool LogConfigLoader::load()
{
    const QString path = joinFolder(m_configDir, QStringLiteral("Logger.config"));
    QFile file;
    QString error;
    if (Platform::openRegularFile(path, file, error) != Platform::RegularFileOpen::Opened) {
        KIV_CORE_LOG(QStringLiteral("打开日志配置文件失败，无法加载配置参数 [%1] %2").arg(path, error));
        return false;
    }
    // The stream reader keeps characters beyond U+FFFF whole.
    QXmlStreamReader reader(&file);
    QDomDocument document;
    // Namespace processing is off, so tagName() below returns the tag exactly as written.
    if (!document.setContent(&reader, false))
        return false;

    QDomElement fallback;
    for (QDomNode node = document.documentElement().firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (element.isNull())
            continue;
        if (element.tagName() == QLatin1String("SharedLogger")) {
            readSharedLogger(element);
        } else if (element.tagName() == QLatin1String("Logger")) {
            const QString name = element.attribute(QStringLiteral("name"));
            // Names match in any letter case and the first match ends the walk, so elements after
            // it are not read. Of several "default" elements the last one is kept.
            if (name.compare(m_loggerName, Qt::CaseInsensitive) == 0) {
                readLogger(element);
                return true;
            }
            if (name.toLower() == QLatin1String("default"))
                fallback = element;
        }
    }
    if (!fallback.isNull()) {
        readLogger(fallback);
        return true;
    }
    KIV_CORE_LOG(QStringLiteral("日志配置模块读取错误，未找到Logger配置节点"));
    return true;
}

void LogConfigLoader::readLogger(const QDomElement &element)
{
    forEachSetting(element, [this](const QString &key, const QString &value) {
        if (key == QLatin1String("EnableLogger")) {
            m_loggerConfig.enabled = parseBool(value);
        } else if (key == QLatin1String("LogLevel")) {
            m_loggerConfig.level = parseLevel(value);
        } else if (key == QLatin1String("LogFileMaxByteLen")) {
            m_loggerConfig.maxByteLen = parseInt(value);
        } else if (key == QLatin1String("MaxLogFileCount")) {
            m_loggerConfig.maxFileCount = parseInt(value);
        } else if (key == QLatin1String("LogPath")) {
            // An empty value would name a folder at the root; the writer falls back instead.
            if (value.trimmed().isEmpty()) {
                m_loggerConfig.path.clear();
                return;
            }
            // Each logger gets a folder of its own below the configured one. With value "../logs",
            // no subfolder, logger "svc" and configDir "/opt/app/conf", the path becomes
            // "/opt/app/logs/svc".
            const QString leaf = m_subFolder.isEmpty() ? m_loggerName : m_subFolder;
            m_loggerConfig.path = resolvePath(m_configDir, QStringLiteral("%1/%2").arg(value, leaf));
            QDir().mkpath(m_loggerConfig.path);
        } else if (key == QLatin1String("EnableSharedLog")) {
            m_sharedConfig.enabled = parseBool(value);
            // The shared path is set only if a SharedLogger element was read before this one,
            // hence the test for an empty path.
            if (m_sharedConfig.enabled && !m_sharedConfig.path.isEmpty())
                QDir().mkpath(m_sharedConfig.path);
        } else if (key == QLatin1String("SharedLogLevel")) {
            m_sharedConfig.level = parseLevel(value);
        } else if (key == QLatin1String("MaxFlushSize")) {
            m_loggerConfig.maxFlushSize = parseInt(value);
        }
    });
}

// Whether the shared log is enabled, and at which level, is decided by the Logger element; only
// its name, path and limits come from here.
void LogConfigLoader::readSharedLogger(const QDomElement &element)
{
    forEachSetting(element, [this](const QString &key, const QString &value) {
        if (key == QLatin1String("LogName"))
            m_sharedConfig.name = value;
        else if (key == QLatin1String("LogPath"))
            m_sharedConfig.path = resolvePath(m_configDir, value);
        else if (key == QLatin1String("MaxLogFileCount"))
            m_sharedConfig.maxFileCount = parseInt(value);
        else if (key == QLatin1String("LogFileMaxByteLen"))
            m_sharedConfig.maxByteLen = parseInt(value);
        else if (key == QLatin1String("MaxFlushSize"))
            m_sharedConfig.maxFlushSize = parseInt(value);
    });
}

} // namespace QtLog
