#pragma once

// The Chroma dialog's tests: the run-option cache that owns the zones and writes their file, the
// dialog's rows, and reading the zones back.

#include "tavrimelappenums.h"
#include "chromazones.h"
#include "thirdpartylan.h"

#include "kiv3rdparty/kivchromaoptiondialog.h"
#include "kiv3rdpartyinterfacessetting.h"
#include "kivappcommon/kivdevicesegmentselectview.h"
#include "kivapprunmgr/kivappchromagroupruncache.h"
#include "kivapprunmgr/kivapprunoptioncache.h"
#include "../kivappcommon/kivappkittestsupport.h"
#include "kivchromagroupdata.h"

#include "kivappcommon/appdialog.h"
#include "kivappcommon/kivmessagebox.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

namespace ChromaTest {

// The label a row shows for the named zones.
inline QString addedLabel(const QStringList &zones)
{
    using TavrimelApp::KivChromaDeviceSelectCtrl;
    return KivChromaDeviceSelectCtrl::tr("已经设备添加至") + zones.join(KivChromaDeviceSelectCtrl::tr(","))
           + KivChromaDeviceSelectCtrl::tr("区域", "after the zone names");
}

inline KivQtCommonLib::Kiv3rdPartyInterfaceInfo pluginInfo()
{
    KivQtCommonLib::Kiv3rdPartyInterfaceInfo info;
    info.name = QStringLiteral("RazerChroma");
    info.title = QStringLiteral("Razer Chroma");
    info.ctrlflag = 8;
    info.url = QStringLiteral("https://chroma.example/");
    return info;
}

constexpr int ChromaFlag = TavrimelApp::CtrlFlagChroma;

// The lights, the run-option cache that owns the zones and writes their file, and the dialog run
// over a window.
class ChromaRig
{
public:
    bool start(QString &error)
    {
        if (!lan.start(error))
            return false;
        options = std::make_unique<TavrimelApp::KivAppRunOptionCache>();
        return true;
    }

    bool stop()
    {
        options.reset();
        return lan.stop();
    }

    TavrimelApp::KivAppChromaGroupRunCache *cache() const { return options->getChromaGroupRunCache(); }
    QString strip() const { return lan.id(ThirdPartyTest::ThirdPartyLan::Strip); }

    // The strip carries the flag with segments 3-5 in A (saved); the bulb carries it without a
    // zone; the other bulb carries nothing.
    bool reset()
    {
        using ThirdPartyTest::ThirdPartyLan;
        if (!cache()->parseFromProtoData(QByteArray()))
            return false;
        cache()->setDeviceRefChromaGroup(strip(), {3, 4, 5}, QStringLiteral("A"));
        cache()->onSaveCache();
        return lan.setFlag(ThirdPartyLan::Strip, ChromaFlag, true) && lan.setFlag(ThirdPartyLan::Bulb, ChromaFlag, true)
               && lan.setFlag(ThirdPartyLan::OtherBulb, ChromaFlag, false);
    }

    // Runs the dialog; `action` runs once it is shown with the strip's row built.
    int runDialog(TavrimelApp::KivChromaOptionDialog &dialog, QWidget *parent,
                  std::function<void(TavrimelApp::KivChromaOptionDialog *)> action)
    {
        const QString id = strip();
        whenModalShown<TavrimelApp::KivChromaOptionDialog>([=](TavrimelApp::KivChromaOptionDialog *content,
                                                               TavrimelApp::AppDialog *) {
            if (!QTest::qWaitFor([&] { return row(content, id) && row(content, id)->isInitialised(); }, 10000)) {
                qWarning("the strip's row was not built");
                content->reject();
                return;
            }
            action(content);
        });
        return dialog.exec(parent);
    }

    ThirdPartyTest::ThirdPartyLan lan;
    std::unique_ptr<TavrimelApp::KivAppRunOptionCache> options;
    KivQtCommonLib::Kiv3rdPartyInterfaceInfo info = pluginInfo();
};

// Answers every question box "no" and counts them.
class QuestionAnswerer
{
public:
    QuestionAnswerer()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this]() {
            auto *host = qobject_cast<TavrimelApp::AppDialog *>(QApplication::activeModalWidget());
            auto *box = host ? qobject_cast<TavrimelApp::KivMessageBox *>(host->content()) : nullptr;
            if (!box || host->windowOpacity() < 1.0 || host->isClosing())
                return;
            ++questions;
            box->reject();
        });
        timer.start();
    }

    int questions = 0;

private:
    QTimer timer;
};

} // namespace ChromaTest
