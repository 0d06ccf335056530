/*
 * Loads and saves one XML settings file and leaves its content to subclasses. load parses the file
 * at configDir plus configFileName and passes the root element to readConfig; save builds a new
 * document, lets writeConfig fill the root and writes it to the same path. Both log the outcome
 * and return false on failure.
 */
#include "basexmlconfig.h"

#include "kivqtlogger.h"
#include "qtcommonlib.h"
#include "utility/xmlconfigfile.h"

#include <QDateTime>

namespace KivQtCommonLib {

BaseXmlConfig::BaseXmlConfig(QObject *parent) : QObject(parent)
{
}

bool BaseXmlConfig::load()
{
    const QString path = pathCombine(configDir(), configFileName());
    KIV_LOG_DEBUG(QStringLiteral("configuration path is\uFF1A%1").arg(path));
    QDomDocument document;
    QString error;
    if (!XmlConfigFile::LoadDocument(path, document, error)) {
        KIV_LOG_ERROR(QStringLiteral("configuration[%1] load failed: %2").arg(configFileName(), error));
        return false;
    }
    // An exception from readConfig becomes a false return, but nothing is rolled back: values read
    // before it stay changed.
    try {
        readConfig(document.documentElement());
    } catch (...) {
        KIV_LOG_ERROR(QStringLiteral("configuration[%1] load fatal").arg(configFileName()));
        return false;
    }
    KIV_LOG_DEBUG(QStringLiteral("configuration[%1] load succeed").arg(configFileName()));
    return true;
}

bool BaseXmlConfig::save()
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(QStringLiteral("xml"),
                                                              QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
    QDomElement root = document.createElement(QStringLiteral("Export"));
    root.setAttribute(QStringLiteral("ExportTime"), QDateTime::currentDateTime().toString(Qt::TextDate));
    root.setAttribute(QStringLiteral("Version"), QStringLiteral("1.0.0.0"));
    document.appendChild(root);
    // The existing file is not merged in, so whatever writeConfig leaves out is gone from the
    // saved file.
    writeConfig(document, root);

    const QString path = pathCombine(configDir(), configFileName());
    QString error;
    if (!XmlConfigFile::SaveDocument(path, document, error)) {
        KIV_LOG_ERROR(QStringLiteral("configuration[%1] save failed\uFF1A%2").arg(path, error));
        return false;
    }
    KIV_LOG_DEBUG(QStringLiteral("configuration[%1] save succeed").arg(path));
    return true;
}

} // namespace KivQtCommonLib
