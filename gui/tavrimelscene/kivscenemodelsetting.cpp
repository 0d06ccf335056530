/*
 * Loads scene templates from XML into a list held by one process-wide catalogue. loadSceneModels
 * creates the catalogue when there is none and starts the load; readConfig passes the root element
 * to the setting, which appends one item for each template element it finds. getSceneModels hands
 * out the live list, so its pointer dies with disposeSceneModels. Templates are not written back:
 * writeAttributes leaves the element untouched.
 */
#include "kivscenemodelsetting.h"

#include "kivappcommon/kivappfunctions.h"
#include "qtcommonlib.h"
#include "tavrimelconfig.h"

#include <QDomNodeList>

namespace TavrimelApp {

namespace {

KivSceneModelSettingConfig *catalogue = nullptr;

// "#RRGGBB" in hexadecimal, anything else in decimal; 0 when it does not parse.
uint32_t parseRgb(const QString &text)
{
    // "#FF8000" loses its first character and parses in base 16 to 16744448; a lone "#" leaves
    // nothing to parse and gives 0.
    if (text.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint value = text.mid(1).toUInt(&ok, 16);
        return ok ? value : 0;
    }
    return KivQtCommonLib::parseNonNegativeIntValue(text, 0);
}

} // namespace

KivSceneModelSetting::KivSceneModelSetting(const QString &langCode) : lang(langCode.toUpper())
{
}

QString KivSceneModelSetting::tagName()
{
    return QStringLiteral("KivSceneModels");
}

QString KivSceneModelSetting::comment()
{
    return QStringLiteral("Tavrimel scene models");
}

void KivSceneModelSetting::readAttributes(const QDomElement &element)
{
    const QDomNodeList found = element.elementsByTagName(QStringLiteral("KivSceneModel"));
    for (int i = 0; i < found.size(); ++i)
        models.append(readModel(found.at(i).toElement()));
}

void KivSceneModelSetting::writeAttributes(QDomDocument &, QDomElement &)
{
}

KivSceneModelItem KivSceneModelSetting::readModel(const QDomElement &element) const
{
    KivSceneModelItem item;
    item.name = element.attribute(QStringLiteral("name"));
    const QDomNodeList displays = element.elementsByTagName(QStringLiteral("KivSceneModelDisplay"));
    // There is no break, so the last entry for the language wins. The attribute is upper-cased
    // because the constructor stored lang in upper case.
    for (int i = 0; i < displays.size(); ++i) {
        const QDomElement display = displays.at(i).toElement();
        if (display.attribute(QStringLiteral("lang")).toUpper() == lang)
            item.display = display.attribute(QStringLiteral("display"));
    }
    // Covers a language without an entry as well as an entry with an empty text.
    if (item.display.isEmpty())
        item.display = item.name;
    item.logo = element.attribute(QStringLiteral("logo"));
    item.powerMode = static_cast<int8_t>(intAttribute(element, QStringLiteral("powerMode"), -1));
    item.bright = KivQtCommonLib::parseUShortValue(element.attribute(QStringLiteral("bright")), 0);
    item.ct = KivQtCommonLib::parseNonNegativeIntValue(element.attribute(QStringLiteral("ct")), 0);
    item.rgb = parseRgb(element.attribute(QStringLiteral("rgb")));
    item.cf = element.attribute(QStringLiteral("cf"));
    return item;
}

KivSceneModelSettingConfig::KivSceneModelSettingConfig(const QString &langCode)
    : modelSetting(new KivSceneModelSetting(langCode))
{
    // As its QObject parent, the config deletes the setting.
    modelSetting->setParent(this);
}

QString KivSceneModelSettingConfig::configDir()
{
    return KivQtCommonLib::TavrimelConfig::configDirPath();
}

QString KivSceneModelSettingConfig::configFileName()
{
    return QStringLiteral("scenemodels.kiv");
}

void KivSceneModelSettingConfig::readConfig(const QDomElement &root)
{
    modelSetting->readFromParent(root);
}

void KivSceneModelSettingConfig::writeConfig(QDomDocument &document, QDomElement &root)
{
    modelSetting->writeToParent(document, root);
}

bool loadSceneModels()
{
    // The language is fixed when the catalogue is created; a changed one takes effect after
    // disposeSceneModels and a new load.
    if (!catalogue)
        catalogue = new KivSceneModelSettingConfig(getAppLangCode(getAppLang()));
    return catalogue->load();
}

QList<KivSceneModelItem> *getSceneModels()
{
    return catalogue ? &catalogue->setting()->items() : nullptr;
}

void disposeSceneModels()
{
    // Clearing the pointer lets the next load build a new catalogue.
    delete catalogue;
    catalogue = nullptr;
}

} // namespace TavrimelApp
