#include "kivdesktopcapturerconfig.h"

#include "kivqtlogger.h"
#include "kivrectspan.h"

#include <QDomNodeList>

#include <algorithm>

namespace KivQtCommonLib {

namespace {

QDomElement firstBelow(const QDomElement &parent, const QString &name)
{
    const QDomNodeList found = parent.elementsByTagName(name);
    return found.isEmpty() ? QDomElement() : found.at(0).toElement();
}

} // namespace

KivDesktopCaptureRate KivDesktopCapturerConfig::captureRate(int type) const
{
    return m_captureRates.value(type, KivDesktopCaptureRate());
}

void KivDesktopCapturerConfig::readAttributes(const QDomElement &element)
{
    const QDomElement samples = firstBelow(element, QStringLiteral("DesktopCaptuer"));
    if (!samples.isNull())
        readSampleSettings(samples);
    const QDomElement templates = firstBelow(element, QStringLiteral("DesktopRectTemplates"));
    if (!templates.isNull())
        readRectTemplates(templates);
    const QDomElement rates = firstBelow(element, QStringLiteral("DesktopCaptureRates"));
    if (!rates.isNull())
        readCaptureRates(rates);
}

void KivDesktopCapturerConfig::readSampleSettings(const QDomElement &element)
{
    // Each value keeps what it held when its attribute is absent or invalid.
    const auto read = [&element](const char *name, int &field, int lowest) {
        field = std::max(nonNegativeAttribute(element, QLatin1String(name), field), lowest);
    };
    KivDesktopSampleSettings &s = m_sampleSettings;
    read("sample_interval_horizontal", s.sample_interval_horizontal, 1);
    read("sample_interval_vertical", s.sample_interval_vertical, 1);
    read("hue_partion_num", s.hue_partion_num, 3);
    read("valid_sample_percent", s.valid_sample_percent, 0);
    read("weight_red", s.weight_red, 1);
    read("sample_limit_alpha", s.sample_limit_alpha, 0);
    read("sample_limit_sat", s.sample_limit_sat, 0);
    read("sample_limit_value", s.sample_limit_value, 0);
    read("base_sat", s.base_sat, 0);
    read("base_value", s.base_value, 0);
}

void KivDesktopCapturerConfig::readRectTemplates(const QDomElement &element)
{
    bool defaultTaken = false;
    const QDomNodeList templates = element.elementsByTagName(QStringLiteral("DesktopRectTemplate"));
    for (int i = 0; i < templates.size(); ++i) {
        const QDomElement node = templates.at(i).toElement();
        KivDesktopRectTemplate rectTemplate;
        rectTemplate.name = node.attribute(QStringLiteral("name"));
        if (!defaultTaken && flagAttribute(node, QStringLiteral("default"))) {
            rectTemplate.isDefault = true;
            defaultTaken = true;
        }
        const QDomNodeList rects = node.elementsByTagName(QStringLiteral("DesktopRect"));
        for (int r = 0; r < rects.size(); ++r) {
            const QDomElement rect = rects.at(r).toElement();
            const int x = nonNegativeAttribute(rect, QStringLiteral("x"), 0);
            const int y = nonNegativeAttribute(rect, QStringLiteral("y"), 0);
            const int width = nonNegativeAttribute(rect, QStringLiteral("width"), 0);
            const int height = nonNegativeAttribute(rect, QStringLiteral("height"), 0);
            if (width <= 0 || height <= 0)
                continue;
            if (Tavrimel::rectSpanFits(x, width) && Tavrimel::rectSpanFits(y, height)) {
                rectTemplate.rects.append(QRect(x, y, width, height));
                continue;
            }
            // Such a rectangle is on no screen: the settings file is damaged there.
            KIV_LOG_WARN(QStringLiteral("KivDesktopCapturerConfig DesktopRectTemplate[%1] DesktopRect[%2,%3 %4x%5] "
                                        "beyond the integer range, dropped")
                             .arg(rectTemplate.name)
                             .arg(x)
                             .arg(y)
                             .arg(width)
                             .arg(height));
        }
        m_rectTemplates.append(rectTemplate);
    }
}

void KivDesktopCapturerConfig::readCaptureRates(const QDomElement &element)
{
    const QDomNodeList rates = element.elementsByTagName(QStringLiteral("DesktopCaptureRate"));
    for (int i = 0; i < rates.size(); ++i) {
        const QDomElement node = rates.at(i).toElement();
        KivDesktopCaptureRate rate;
        rate.type = intAttribute(node, QStringLiteral("type"), 0);
        rate.captureInterval =
            std::max(intAttribute(node, QStringLiteral("captureInterval"), 0), KivDesktopCaptureRate::MinInterval);
        rate.transferInterval =
            std::max(intAttribute(node, QStringLiteral("transferInterval"), 0), KivDesktopCaptureRate::MinInterval);
        m_captureRates.insert(rate.type, rate);
    }
}

} // namespace KivQtCommonLib

