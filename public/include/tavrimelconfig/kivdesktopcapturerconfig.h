#pragma once

#include "basexmlconfigitem.h"

#include <QList>
#include <QMap>
#include <QRect>

namespace KivQtCommonLib {

// How the capture program samples a screen image. The highest values are what the sampling can
// use: steps within the widest screen X can have, at most 360 hue bins of at least one degree,
// percents up to 100, and a red weight whose weighted counts stay within int.
struct KivDesktopSampleSettings
{
    static constexpr int MaxSampleInterval = 32767;
    static constexpr int MaxHueBins = 360;
    static constexpr int MaxPercent = 100;
    static constexpr int MaxWeightRed = 100;

    int sample_interval_horizontal = 2;
    int sample_interval_vertical = 2;
    int hue_partion_num = 12;
    int valid_sample_percent = 80;
    int weight_red = 3;
    int sample_limit_alpha = 10;
    int sample_limit_sat = 25;
    int sample_limit_value = 25;
    int base_sat = 20;
    int base_value = 20;
};

// A named set of capture rectangles in percent of a screen.
struct KivDesktopRectTemplate
{
    // Each of x, y, width and height is a percent of the screen.
    static constexpr int MaxPercent = 100;

    QString name;
    bool isDefault = false;
    QList<QRect> rects;
};

// Capture and transfer intervals (ms) of one capture speed.
struct KivDesktopCaptureRate
{
    static constexpr int MinInterval = 50;

    int type = -1;
    int captureInterval = 300;
    int transferInterval = 300;
};

class KivDesktopCapturerConfig : public BaseXmlConfigItem
{
    Q_OBJECT

public:
    const KivDesktopSampleSettings &sampleSettings() const { return m_sampleSettings; }
    const QList<KivDesktopRectTemplate> &rectTemplates() const { return m_rectTemplates; }
    const QMap<int, KivDesktopCaptureRate> &captureRates() const { return m_captureRates; }
    // The rate of that type, or {-1, 300, 300} when the file has none.
    KivDesktopCaptureRate captureRate(int type) const;

protected:
    QString tagName() override { return QStringLiteral("KivDesktopCapturer"); }
    QString comment() override { return QStringLiteral("KivDesktopCapturer configuration"); }
    void readAttributes(const QDomElement &element) override;
    void writeAttributes(QDomDocument &, QDomElement &) override {}

private:
    void readSampleSettings(const QDomElement &element);
    void readRectTemplates(const QDomElement &element);
    static bool readTemplateRect(const QDomElement &rect, const QString &templateName, QRect &percent);
    void readCaptureRates(const QDomElement &element);

    KivDesktopSampleSettings m_sampleSettings;
    QList<KivDesktopRectTemplate> m_rectTemplates;
    QMap<int, KivDesktopCaptureRate> m_captureRates;
};

} // namespace KivQtCommonLib
