/*
 * Passes the capture program's light commands straight on to the daemon connection library. The
 * forwarding class holds no state and adds no checks, so arguments and results go through as they
 * come. Array arguments pass through readOnly first, because the library's parameters are not
 * const. All users of library() share one instance.
 */
#include "common/daemonexports.h"

#include "kivdaemonconnectlib.h"

namespace KivDesktopCapturer {

namespace {

// The library takes its arrays as plain pointers and only reads them.
template <typename T>
T *readOnly(const T *values)
{
    // Dropping const is valid only while the library leaves the elements alone: writing through
    // this pointer to an array defined as const would be undefined behaviour.
    return const_cast<T *>(values);
}

class LibraryExports : public DaemonExports
{
public:
    bool GetTavrimelTopology(std::list<Tavrimel::TavrimelInfo> &lights) override
    {
        return KivDaemonConnectLib::GetTavrimelTopology(lights);
    }
    void SetPower(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, bool on,
                  Tavrimel::ETAVRIMEL_EFFECT effect, int duration) override
    {
        KivDaemonConnectLib::SetPower(did, lightType, on, effect, duration);
    }
    void SetSceneRgbColor(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int rgb,
                          unsigned char bright, Tavrimel::ETAVRIMEL_EFFECT effect, int duration) override
    {
        KivDaemonConnectLib::SetSceneRgbColor(did, lightType, rgb, bright, effect, duration);
    }
    void activeFxMode(const std::map<std::string, std::list<Tavrimel::st_kivFxModeParam>> &modes) override
    {
        KivDaemonConnectLib::activeFxMode(modes);
    }
    void deactiveFxMode(const std::list<std::string> &dids) override { KivDaemonConnectLib::deactiveFxMode(dids); }
    void setMusicData(const std::list<std::string> &dids, int syncTick, int level, const unsigned char *spectrum,
                      int count) override
    {
        KivDaemonConnectLib::setMusicData(dids, syncTick, level, readOnly(spectrum), count);
    }
    void setSegmentRgbColor(const std::string &did, const unsigned int *colors, int count) override
    {
        KivDaemonConnectLib::setSegmentRgbColor(did, readOnly(colors), count);
    }
    void setSegmentRgbColorEX(const std::string &did, const unsigned int *colors, int count, int ledsPerColor) override
    {
        KivDaemonConnectLib::setSegmentRgbColorEX(did, readOnly(colors), count, ledsPerColor);
    }
};

} // namespace

DaemonExports &DaemonExports::library()
{
    // Built on the first call, and C++ builds it just once even when several threads arrive
    // together. Callers borrow the reference and must not delete it.
    static LibraryExports exports;
    return exports;
}

} // namespace KivDesktopCapturer
