#pragma once

#include "kivappcommon/basetabpage.h"

#include <QString>

class QWidget;

namespace TavrimelApp {

class IMainWindowStackedContent;

// A page of that name with nothing on it yet, standing in for a page that is not there.
class KivAppBlankPage : public BaseMainWindowTabPage
{
    Q_OBJECT

public:
    explicit KivAppBlankPage(const QString &pageName);

    void onPageShow() override {}
};

// Where the main window gets the parts that other areas of the program build: the pages after
// Home, the parts of the home page and the playing covers. Each area plugs its class in here;
// until then a part is a blank page or left out, and a mode without a cover does not play.
//
// The shell talks to the parts through these Qt members:
//  - a page: `BaseMainWindowTabPage::onPageShow`; the Third Party page also answers the slot or
//    invokable `showOptionDialog(int ctrlFlag)`;
//  - the My Lights panel, built before it is returned: signal `deviceCountChanged()`;
//  - the home page's scene strip: signal `btnAddSceneClicked()` and slot `refresh()`;
//  - a capture card: slots `updateBtnPlay()` and `needEditCapturer()`;
//  - a cover: the signals and slots of `IMainWindowStackedContent`.
class IKivAppShellParts
{
public:
    virtual ~IKivAppShellParts() = default;

    // "PAGENAME_SCENE", "PAGENAME_THIRDPARTY" or "PAGENAME_ABOUT"; null for a blank page.
    virtual BaseMainWindowTabPage *createPage(const QString &pageName) = 0;
    virtual QWidget *createDevicePanel(QWidget *parent) = 0;
    virtual QWidget *createSceneStrip(QWidget *parent) = 0;
    // 2 desktop capture, 4 audio capture.
    virtual QWidget *createCaptureCard(int ctrlFlag, QWidget *parent) = 0;
    // The cover of a mode that plays (desktop capture or a plug-in's mode).
    virtual IMainWindowStackedContent *createPlayingCover(const QString &title, const QString &logo, int ctrlFlag) = 0;
    // The audio capture editor, which is the cover of audio capture.
    virtual IMainWindowStackedContent *createAudioCapturerCover() = 0;
};

// The parts that exist in the program so far.
class KivAppShellParts : public IKivAppShellParts
{
public:
    BaseMainWindowTabPage *createPage(const QString &pageName) override;
    QWidget *createDevicePanel(QWidget *parent) override;
    QWidget *createSceneStrip(QWidget *parent) override;
    QWidget *createCaptureCard(int ctrlFlag, QWidget *parent) override;
    IMainWindowStackedContent *createPlayingCover(const QString &title, const QString &logo, int ctrlFlag) override;
    IMainWindowStackedContent *createAudioCapturerCover() override;
};

// The factory in use: the program's own unless a test installed another (null restores it).
IKivAppShellParts *appShellParts();
void setAppShellParts(IKivAppShellParts *parts);

// Calls a part's slot or invokable by name when it has one; false when it has none.
bool invokeShellPart(QWidget *part, const char *member);
bool invokeShellPart(QWidget *part, const char *member, int argument);
// Connects a part's signal, given by its signature, to a receiver's slot, queued; false when the
// part has no such signal.
bool connectShellPart(QWidget *part, const char *signalSignature, QObject *receiver, const char *slotSignature);

} // namespace TavrimelApp
