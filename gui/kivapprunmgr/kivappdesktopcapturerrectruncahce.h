#pragma once

#include "kivdesktopcapturerrectdata.h"

namespace TavrimelApp {

class KivAppDesktopCaptureRectEditCache;

// The committed desktop-capture settings as the capture program works with them: one rectangle
// per screen area that has a light, in pixels of the virtual desktop, with its lights and
// segments. Owns the edit cache. GUI thread only.
class KivAppDesktopCapturerRectRunCahce : public Tavrimel::KivDesktopCapturerRectDataList
{
    Q_OBJECT

public:
    KivAppDesktopCapturerRectRunCahce();
    ~KivAppDesktopCapturerRectRunCahce() override;

    // What a settings file's bytes are: the edit cache's settings, a list of the older absolute
    // format, or neither (damaged, or another file). The older list counts only as protobuf
    // writes it, so that damaged settings are not taken for one.
    enum class Form { Settings, OlderList, Neither };
    static Form formOf(const QByteArray &bytes);

    KivAppDesktopCaptureRectEditCache *getEditCache() const { return m_editCache; }

    // The settings-file form; a readable one becomes the committed state.
    bool parseEditCache(const QByteArray &bytes);
    QByteArray saveEditCache() const;

    // Reads a list of the older absolute format and carries its lights onto the main screen's
    // rectangles of the same names.
    bool parseFromProtoData(const QByteArray &bytes) override;
    // The serialised absolute list as last built (or parsed).
    QByteArray saveToLocal() override;
    // An older list is the user's only copy of those assignments: every rectangle is taken, not
    // only those already present, so that the edit cache can carry them over.
    void appendRectFromProto(proto_tavrimel::protoDesktopCaptureRectData entry) override;

    // Pixel rectangle of a rectangle given in percent of a screen.
    static QRect absoluteRect(const QRect &screen, const QRect &percent);

signals:
    void cacheChanged();

public slots:
    void resetMapCapturer();

private:
    KivAppDesktopCaptureRectEditCache *const m_editCache;
};

} // namespace TavrimelApp
