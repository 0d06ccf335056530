#pragma once

// What the scene page tests share: the scene run manager over a temporary data folder, the real
// bridge holding a plain light and one with a background light, and drivers for modal dialogs.

#include "../kivappcommon/kivappkittestsupport.h"
#include "kivappcommon/kivmessagebox.h"
#include "scenebridge.h"
#include "scenedb.h"
#include "tavrimelscene/tavrimelsceneinfo.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"

#include <QLabel>

#include <memory>

namespace SceneTest {

// What a message box showed.
struct ShownBox
{
    bool shown = false;
    int type = -1;
    QString text;
};

// Answers the next message or question box: records it and accepts (or rejects) it.
inline void answerNextBox(ShownBox &box, bool accept = true)
{
    whenModalShown<TavrimelApp::KivMessageBox>([&box, accept](TavrimelApp::KivMessageBox *content, TavrimelApp::AppDialog *host) {
        box.shown = true;
        box.type = content->type();
        if (const QLabel *label = content->findChild<QLabel *>())
            box.text = label->text();
        if (accept)
            host->accept();
        else
            host->reject();
    });
}

// Runs `step` on the dialog of type T once it is shown; `open` then shows it. The step closes it.
template <typename T>
void whileShown(std::function<void(T *)> step, const std::function<void()> &open)
{
    whenModalShown<T>([step](T *content, TavrimelApp::AppDialog *) { step(content); });
    open();
}

// Stores a scene of one power-on action for each light named; returns its id.
inline QString storeScene(const QString &name, const QStringList &lights = {QStringLiteral("plain")},
                          const QString &refModel = QString())
{
    const std::unique_ptr<TavrimelApp::TavrimelSceneInfo> scene(TavrimelApp::TavrimelSceneInfo::createTavrimelSceneInfo());
    scene->setName(name);
    scene->setRefModel(refModel);
    for (const QString &light : lights) {
        auto *action = new TavrimelApp::TavrimelSceneActionInfo;
        action->setDeviceId(light);
        action->setPowerOn(0);
        scene->appendActionInfo(action);
    }
    TavrimelApp::TavrimelSceneRunMgr *runMgr = TavrimelApp::getTavrimelSceneRunMgr();
    return runMgr && runMgr->appendTavrimelSceneInfo(*scene) ? scene->getId() : QString();
}

// Requests for that light's main light that the stand-in daemon received.
inline int sentTo(const SceneBridge &bridge, const QString &did)
{
    return bridge.requestsFor(did).size();
}

} // namespace SceneTest
