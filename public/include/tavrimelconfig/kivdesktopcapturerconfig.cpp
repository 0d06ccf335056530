/*
 * Turns the capture program's XML section into sample settings, rectangle templates and capture
 * rates. readAttributes looks up one container element for each and passes those that exist to a
 * reader of their own, so a missing part leaves its member as it was. Bad values are handled by
 * kind: sample settings and intervals are brought into range, while a rectangle with a bad percent
 * is dropped with a warning.
 */
#include "kivdesktopcapturerconfig.h"

#include "kivqtlogger.h"

#include <QDomNodeList>

#include <algorithm>
#include <climits>

namespace KivQtCommonLib {

namespace {

// elementsByTagName searches the whole subtree, so the element is found at any depth and the first
// in document order wins. No match gives a null element, which the caller tests with isNull().
QDomElement firstBelow(const QDomElement &parent, const QString &name)
{
    const QDomNodeList found = parent.elementsByTagName(name);
    return found.isEmpty() ? QDomElement() : found.at(0).toElement();
}

} // namespace

KivDesktopCaptureRate KivDesktopCapturerConfig::captureRate(int type) const
{
    // Returns a copy and adds nothing to the map for an unknown type.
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
    // Each value keeps what it held when its attribute is absent or invalid; one beyond what the
    // sampling can use is lowered to the highest it can, with a warning.
    const auto read = [&element](const char *name, int &field, int lowest, int highest) {
        const int value = nonNegativeAttribute(element, QLatin1String(name), field);
        if (value > highest)
            KIV_LOG_WARN(QStringLiteral("KivDesktopCapturerConfig DesktopCaptuer %1[%2] beyond %3, %3 taken")
                             .arg(QLatin1String(name))
                             .arg(value)
                             .arg(highest));
        // A value under the lowest is raised without a warning. For hue_partion_num, 2 becomes 3,
        // 12 stays, and 400 is logged and becomes 360.
        field = std::clamp(value, lowest, highest);
    };
    using S = KivDesktopSampleSettings;
    S &s = m_sampleSettings;
    read("sample_interval_horizontal", s.sample_interval_horizontal, 1, S::MaxSampleInterval);
    read("sample_interval_vertical", s.sample_interval_vertical, 1, S::MaxSampleInterval);
    read("hue_partion_num", s.hue_partion_num, 3, S::MaxHueBins);
    read("valid_sample_percent", s.valid_sample_percent, 0, S::MaxPercent);
    read("weight_red", s.weight_red, 1, S::MaxWeightRed);
    // The three limits are only compared with a sample's alpha, saturation and value.
    read("sample_limit_alpha", s.sample_limit_alpha, 0, INT_MAX);
    read("sample_limit_sat", s.sample_limit_sat, 0, INT_MAX);
    read("sample_limit_value", s.sample_limit_value, 0, INT_MAX);
    read("base_sat", s.base_sat, 0, S::MaxPercent);
    read("base_value", s.base_value, 0, S::MaxPercent);
}

void KivDesktopCapturerConfig::readRectTemplates(const QDomElement &element)
{
    // Only the first template flagged as default gets isDefault; later flags are ignored, so one
    // pass marks at most one template.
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
            QRect percent;
            if (readTemplateRect(rects.at(r).toElement(), rectTemplate.name, percent))
                rectTemplate.rects.append(percent);
        }
        // Added even when its rectangles were all dropped, so a template's list can be empty.
        m_rectTemplates.append(rectTemplate);
    }
}

// Checks the fields in order and stops at the first bad one; percent is set only on success.
bool KivDesktopCapturerConfig::readTemplateRect(const QDomElement &rect, const QString &templateName, QRect &percent)
{
    // Percents of the screen: the editor's diagram and the capture areas scale them by a size.
    struct Field
    {
        const char *name;
        int lowest;
        int value;
    };
    // Each entry holds a name, its lowest value and room for the result: a position may be 0, but
    // a size must be at least 1. The order matters, as the QRect below takes the results by index.
    Field fields[] = {{"x", 0, 0}, {"y", 0, 0}, {"width", 1, 0}, {"height", 1, 0}};
    // The file's text, as much of it as a number takes.
    const auto written = [&rect](const char *name) { return rect.attribute(QLatin1String(name)).left(24); };
    for (Field &field : fields) {
        const QString name = QLatin1String(field.name);
        if (rangedAttribute(rect, name, field.lowest, KivDesktopRectTemplate::MaxPercent, 0, field.value))
            continue;
        KIV_LOG_WARN(QStringLiteral("KivDesktopCapturerConfig DesktopRectTemplate[%1] DesktopRect[x=%2 y=%3 width=%4 "
                                    "height=%5]: %6 not from %7 to %8, dropped")
                         .arg(templateName, written("x"), written("y"), written("width"), written("height"), name)
                         .arg(field.lowest)
                         .arg(KivDesktopRectTemplate::MaxPercent));
        return false;
    }
    percent = QRect(fields[0].value, fields[1].value, fields[2].value, fields[3].value);
    return true;
}

void KivDesktopCapturerConfig::readCaptureRates(const QDomElement &element)
{
    const QDomNodeList rates = element.elementsByTagName(QStringLiteral("DesktopCaptureRate"));
    for (int i = 0; i < rates.size(); ++i) {
        const QDomElement node = rates.at(i).toElement();
        KivDesktopCaptureRate rate;
        rate.type = intAttribute(node, QStringLiteral("type"), 0);
        // Both intervals are at least 50 ms: 10 or a negative number becomes 50, and 300 stays.
        // The fallback passed for a missing attribute is 0, so that case ends at MinInterval and
        // not at the struct's 300.
        rate.captureInterval =
            std::max(intAttribute(node, QStringLiteral("captureInterval"), 0), KivDesktopCaptureRate::MinInterval);
        rate.transferInterval =
            std::max(intAttribute(node, QStringLiteral("transferInterval"), 0), KivDesktopCaptureRate::MinInterval);
        // A later entry with the same type replaces the earlier one.
        m_captureRates.insert(rate.type, rate);
    }
}

} // namespace KivQtCommonLib

