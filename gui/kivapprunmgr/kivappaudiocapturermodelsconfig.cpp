/*
 * Reads the colour model XML into a tree of groups, models and colours, which findGroup() and
 * findModel() search by id. The tree owns its nodes and lookups hand out plain pointers into it.
 * readConfig() rebuilds it from scratch, so a pointer obtained earlier must not be used after a
 * reload. A colour that cannot be parsed is logged and left out, while the rest of its model
 * stays.
 */
#include "kivappaudiocapturermodelsconfig.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivaudiocapturerdata.h"
#include "kivqtlogger.h"
#include "tavrimelconfig.h"

#include <QDomNodeList>

namespace TavrimelApp {

namespace {

const QString GroupTag = QStringLiteral("KivAudioCaptureModelGroup");
const QString ModelTag = QStringLiteral("KivAudioCaptureModel");
const QString RgbTag = QStringLiteral("KivAudioCaptureRgb");
const QString NameAttribute = QStringLiteral("name");
const QString RgbAttribute = QStringLiteral("rgb");
constexpr int RgbDigits = 6;

// elementsByTagName() searches at every depth, not just direct children. A group nested in another
// would therefore be listed itself, and its models would also count for the outer group.
QList<QDomElement> descendants(const QDomElement &parent, const QString &tag)
{
    QList<QDomElement> elements;
    const QDomNodeList nodes = parent.elementsByTagName(tag);
    for (int i = 0; i < nodes.size(); ++i)
        elements.append(nodes.at(i).toElement());
    return elements;
}

// The last six characters as hexadecimal, so "#" or "0x" in front makes no difference.
bool readRgb(const QDomElement &element, int &rgb)
{
    bool ok = false;
    // "#FF8000" is cut to "FF8000" and gives 16744448. A shorter "FF" is accepted as 0x0000FF,
    // while a missing attribute is empty text, which fails the conversion.
    const uint value = element.attribute(RgbAttribute).right(RgbDigits).toUInt(&ok, 16);
    rgb = int(value);
    return ok;
}

} // namespace

// The match is case-sensitive and on the id, not on the translated name.
KivAppAudioCapturerModel *KivAppAudioCapturerModelGroup::findModel(const QString &modelName) const
{
    for (const auto &model : models) {
        if (model->name == modelName)
            return model.get();
    }
    return nullptr;
}

KivAppAudioCapturerModelGroup *KivAppAudioCapturerModelsConfig::findGroup(const QString &groupName) const
{
    for (const auto &group : m_groups) {
        if (group->name == groupName)
            return group.get();
    }
    return nullptr;
}

QString KivAppAudioCapturerModelsConfig::configDir()
{
    return KivQtCommonLib::TavrimelConfig::configDirPath();
}

QString KivAppAudioCapturerModelsConfig::configFileName()
{
    return QStringLiteral("audiocapturermodels.kiv");
}

void KivAppAudioCapturerModelsConfig::readConfig(const QDomElement &root)
{
    // Without this a second load would append the same groups again.
    m_groups.clear();
    const QString langCode = getAppLangCode(getAppLang());
    for (const QDomElement &groupElement : descendants(root, GroupTag)) {
        auto group = std::make_unique<KivAppAudioCapturerModelGroup>();
        group->name = groupElement.attribute(NameAttribute);
        // The attribute is named after the language code; where it is missing the text is empty
        // and displayName() falls back to the id.
        group->localName = groupElement.attribute(langCode);
        for (const QDomElement &modelElement : descendants(groupElement, ModelTag)) {
            auto model = std::make_unique<KivAppAudioCapturerModel>();
            model->name = modelElement.attribute(NameAttribute);
            model->localName = modelElement.attribute(langCode);
            for (const QDomElement &rgbElement : descendants(modelElement, RgbTag)) {
                int rgb = 0;
                if (!readRgb(rgbElement, rgb)) {
                    KIV_LOG_WARN(QStringLiteral("audio capturer model[%1] rgb[%2] skipped")
                                     .arg(model->name, rgbElement.attribute(RgbAttribute)));
                    continue;
                }
                model->rgbs.append(rgb);
                // QColor::fromRgb() ignores the alpha bits and makes the colour opaque, so six
                // digits are enough. Both lists grow together, which keeps equal indexes on the
                // same colour.
                model->colors.append(QColor::fromRgb(QRgb(rgb)));
            }
            // A light takes this model's colours as its own, and keeps no more than this many.
            constexpr int MaxRgbCount = Tavrimel::KivAudioCapturerData::MaxRgbCount;
            // Skipped colours were never appended and do not count here. Both lists are cut alike:
            // a model two over the limit loses its last two colours.
            if (model->rgbs.size() > MaxRgbCount) {
                KIV_LOG_WARN(QStringLiteral("audio capturer model[%1] has %2 colours: the first %3 kept, the rest "
                                            "dropped")
                                 .arg(model->name)
                                 .arg(model->rgbs.size())
                                 .arg(MaxRgbCount));
                model->rgbs.erase(model->rgbs.begin() + MaxRgbCount, model->rgbs.end());
                model->colors.erase(model->colors.begin() + MaxRgbCount, model->colors.end());
            }
            group->models.push_back(std::move(model));
        }
        // A group without models is kept too, so check for that before taking its first model.
        m_groups.push_back(std::move(group));
    }
}

} // namespace TavrimelApp
