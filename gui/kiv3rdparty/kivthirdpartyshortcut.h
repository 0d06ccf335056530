#pragma once

#include "kivappcommon/kivapphoverframe.h"

#include <QPixmap>
#include <QString>

class QPropertyAnimation;
class QVBoxLayout;

namespace KivQtCommonLib {
class QtThreadTimer;
struct Kiv3rdPartyInterfaceInfo;
} // namespace KivQtCommonLib

namespace TavrimelApp {

class IKivAppModeHolder;
class IKivAppPlayingModes;
class IKivAppSystemSleep;
class KivAppChromaGroupRunCache;
class KivAppPushButton;

// What a plug-in card needs of the program; each null in a program without a run manager, where
// Play starts nothing, the card checks at every tick, the Chroma dialog keeps no zones and the
// option dialogs put back no playing mode.
struct KivThirdPartyCardNeeds
{
    IKivAppPlayingModes *playingModes = nullptr;
    const IKivAppSystemSleep *systemSleep = nullptr;
    KivAppChromaGroupRunCache *chromaCache = nullptr;
    IKivAppModeHolder *appMode = nullptr;

    // The running program's: its run manager's, all null without one.
    static KivThirdPartyCardNeeds ofRunMgr();
};

// A plug-in's card on the third-party page: its artwork and logo and whether the plug-in runs,
// learnt from its heartbeat once a second. Hovering enlarges the card and shows Play, which
// starts the plug-in's light mode, and Option, which opens its option dialog.
class KivThirdPartyShortcut : public KivAppHoverFrame
{
    Q_OBJECT
    Q_PROPERTY(int scalePercent READ scalePercent WRITE setScalePercent)

public:
    static constexpr int CheckIntervalMs = 1000;

    // The configuration owns the record and outlives the card. Without needs, the run manager's.
    explicit KivThirdPartyShortcut(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *interfaceInfo,
                                   QWidget *parent = nullptr);
    KivThirdPartyShortcut(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *interfaceInfo, QWidget *parent,
                          const KivThirdPartyCardNeeds &needs);
    ~KivThirdPartyShortcut() override;

    int scalePercent() const;
    // Limited to 60 ... 100.
    void setScalePercent(int percent);

    unsigned int ctrlFlag() const;
    bool isConnected() const;
    KivAppPushButton *playButton() const { return m_playButton; }
    KivAppPushButton *optionButton() const { return m_optionButton; }
    QPropertyAnimation *scaleAnimation() const { return m_scaleAnimation; }

public slots:
    void onBtnOptionClicked();
    void onBtnPlayClicked();
    void checkConnectStatus();

protected:
    void onHoverChanged(bool hovered) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintStateBadge(QPainter &painter, const QRectF &card);

    const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *interfaceInfo;
    const QString heartbeatName;
    const KivThirdPartyCardNeeds needs;
    KivQtCommonLib::QtThreadTimer *connectTimer = nullptr;
    QVBoxLayout *buttonLayout = nullptr;
    bool connected = false;
    KivAppPushButton *m_playButton = nullptr;
    KivAppPushButton *m_optionButton = nullptr;
    double scale = 0.95;
    QPropertyAnimation *m_scaleAnimation = nullptr;
    // The artwork, loaded once.
    QPixmap shortcutImage;
    QPixmap iconImage;
};

} // namespace TavrimelApp
