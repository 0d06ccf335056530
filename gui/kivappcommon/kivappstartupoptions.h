#pragma once

#include "tavrimelappenums.h"

#include <QList>
#include <QString>

namespace TavrimelApp {

// A scene the program can apply at start-up.
struct KivAppStartupScene
{
    QString id;
    QString name;
    int actionCount = 0;
};

// What the Options tab reads and writes about the program's start-up: the app mode and scene
// started after launch and the start-up show type, all kept by the application run manager, and
// which modes have lights to play on.
class IKivAppStartupOptions
{
public:
    virtual ~IKivAppStartupOptions() = default;
    virtual int getAppModeStartup() = 0;
    virtual void setAppModeStartup(int mode) = 0;
    virtual QString getSceneIdStartup() = 0;
    virtual void setSceneIdStartup(const QString &sceneId) = 0;
    virtual KivShowType getMainWindowShowTypeStartup() = 0;
    virtual void setMainWindowShowTypeStartup(KivShowType showType) = 0;
    virtual bool hasPlayingDevices(int ctrlFlag) = 0;
    // Empty until the program is ready.
    virtual QList<KivAppStartupScene> startupScenes() = 0;
    // Asks the main window to open the settings page of a playing mode.
    virtual void openPlayingCtrl(int ctrlFlag) = 0;
};

// Where no run manager keeps the options: nothing is stored, no mode has lights and there are
// no scenes.
class KivAppNoStartupOptions : public IKivAppStartupOptions
{
public:
    int getAppModeStartup() override { return 0; }
    void setAppModeStartup(int) override {}
    QString getSceneIdStartup() override { return QString(); }
    void setSceneIdStartup(const QString &) override {}
    KivShowType getMainWindowShowTypeStartup() override { return ShowTypeNone; }
    void setMainWindowShowTypeStartup(KivShowType) override {}
    bool hasPlayingDevices(int) override { return false; }
    QList<KivAppStartupScene> startupScenes() override { return {}; }
    void openPlayingCtrl(int) override {}
};

// The run manager's options while it exists (it registers them), else options that keep nothing.
IKivAppStartupOptions &getAppStartupOptions();
void setAppStartupOptions(IKivAppStartupOptions *options);

// `options`, or the process-wide ones when null.
inline IKivAppStartupOptions &startupOptionsOr(IKivAppStartupOptions *options)
{
    return options ? *options : getAppStartupOptions();
}

} // namespace TavrimelApp
