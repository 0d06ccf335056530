#pragma once

#include "basexmlconfig.h"
#include "kiv3rdpartyinterfacessetting.h"
#include "kivappotasetting.h"
#include "kivdaemonserviceconfig.h"
#include "kivdesktopcapturerconfig.h"
#include "kivprocessdaemonconfig.h"

namespace KivQtCommonLib {

// The suite's installation-wide settings "appsettings.kiv" (read, never written by the suite),
// with the per-user log switch and the first-start flag.
class TavrimelConfig : public BaseXmlConfig
{
    Q_OBJECT

public:
    TavrimelConfig();
    ~TavrimelConfig() override;

    // Creates and loads the process-wide object on first use; a failed load leaves the defaults.
    static TavrimelConfig *getInstance();
    // True without reading again when the object exists; otherwise the result of its load.
    static bool loadInstance();
    static void releaseInstance();

    // The "Configs" folder of the resources folder.
    static QString configDirPath();
    // Points the suite at another settings folder (tests); empty restores the default.
    static void setConfigDirPath(const QString &path);

    static KivProcessDaemonConfig *instanceProcessDaemonConfig();

    // The per-user "enableLog" value, read once per process.
    static bool isLogEnabled();
    static void setLogEnabled(bool enabled);

    static bool isFirstStart();
    static void setFirstStart(bool firstStart);
    // "settings.ini" beside the settings file, or in the per-user data folder when that folder
    // cannot be written (an installed program).
    static QString firstStartFilePath();

    KivDaemonServiceConfig *daemonServiceConfig() const { return m_daemonServiceConfig; }
    KivProcessDaemonConfig *processDaemonConfig() const { return m_processDaemonConfig; }
    Kiv3rdpartyInterfacesSetting *thirdPartyInterfacesSetting() const { return m_thirdPartyInterfacesSetting; }
    KivDesktopCapturerConfig *desktopCapturerConfig() const { return m_desktopCapturerConfig; }
    KivAppOtaSetting *otaSetting() const { return m_otaSetting; }

protected:
    QString configDir() override;
    QString configFileName() override;
    void readConfig(const QDomElement &root) override;
    void writeConfig(QDomDocument &document, QDomElement &root) override;

private:
    KivDaemonServiceConfig *m_daemonServiceConfig;
    KivProcessDaemonConfig *m_processDaemonConfig;
    Kiv3rdpartyInterfacesSetting *m_thirdPartyInterfacesSetting;
    KivDesktopCapturerConfig *m_desktopCapturerConfig;
    KivAppOtaSetting *m_otaSetting;
};

} // namespace KivQtCommonLib
