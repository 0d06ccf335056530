#pragma once

#include "kivdesktopcapturerrectdata.h"

#include <QMap>
#include <QObject>
#include <QString>

namespace KivQtCommonLib {
struct KivDesktopRectTemplate;
}

namespace proto_tavrimel {
class protoDesktopCapturerScreenData;
}

namespace TavrimelApp {

// One screen's desktop-capture settings: every configured template with its rectangles (in
// percent of the screen) and the light segments assigned to each, and the template in use.
class KivAppDesktopCapturerScreenData : public QObject
{
    Q_OBJECT

public:
    // Rectangle name -> rectangle; owned by the screen data.
    using RectMap = QMap<QString, Tavrimel::KivDesktopCapturerRectData *>;

    // Names are one character each, six per screen: rectangles past a template's sixth would
    // take the next screen's names and are left out.
    static constexpr int RectsPerScreen = 6;

    explicit KivAppDesktopCapturerScreenData(int screenIndex);
    KivAppDesktopCapturerScreenData(const KivAppDesktopCapturerScreenData &other);
    ~KivAppDesktopCapturerScreenData() override;

    // "A" + 6 x screen + position as one Latin-1 character; false when the position is past
    // the sixth or the code does not fit 8 bits.
    static bool rectName(int screenIndex, int position, QString &name);

    int screenIndex() const { return m_screenIndex; }
    QString selectedTemplate() const { return m_selectedTemplate; }
    void setSelectedTemplate(const QString &name) { m_selectedTemplate = name; }
    QString defaultTemplate() const { return m_defaultTemplate; }
    const QMap<QString, RectMap> &templates() const { return m_templates; }

    void addTemplate(const KivQtCommonLib::KivDesktopRectTemplate &rectTemplate);
    // Takes the selected template and the assignments by template and rectangle name; the
    // geometry always stays the configuration's.
    bool parseFromProto(const proto_tavrimel::protoDesktopCapturerScreenData &message);
    bool serilizeToProtoData(proto_tavrimel::protoDesktopCapturerScreenData *message) const;

    // Null when no template is selected or the name is unknown.
    const RectMap *selectedTemplateRects() const;
    RectMap *selectedTemplateRects();
    // No rectangle of any template has a segment.
    bool isEmpty() const;
    // Same index, template choice, templates, rectangle names and devices; geometry not compared.
    bool isSame(const KivAppDesktopCapturerScreenData &other) const;
    // Takes the segments of the light out of every rectangle of every template.
    void removeDevice(const QString &deviceId, const QList<int> &stripNums);

private:
    const int m_screenIndex;
    QString m_selectedTemplate;
    QString m_defaultTemplate;
    QMap<QString, RectMap> m_templates;
};

} // namespace TavrimelApp
