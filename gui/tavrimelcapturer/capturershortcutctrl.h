#pragma once

#include "capturerprocessdefaults.h"

#include "kivappcommon/kivapphoverframe.h"

#include <QColor>
#include <QPainterPath>
#include <QPixmap>
#include <QRect>

class QPropertyAnimation;
class QPushButton;

namespace TavrimelApp {

// A capture mode's card on the home page: artwork, a pill with the mode's title, a hover
// animation that turns the pill into the action, and a click that starts the mode when lights
// are enabled for it and opens its editor otherwise.
class CapturerShortcutCtrl : public KivAppHoverFrame
{
    Q_OBJECT
    Q_PROPERTY(int logoIndex READ logoIndex WRITE setLogoIndex)

public:
    static constexpr int FrameCount = 25;
    static constexpr int FrameMs = 16;

    explicit CapturerShortcutCtrl(QWidget *parent = nullptr,
                                  IKivAppPlayingModes *playingModes = processPlayingModes());
    ~CapturerShortcutCtrl() override;

    int logoIndex() const { return m_logoIndex; }
    // Clamped to 1 ... 25; repaints when it changes.
    void setLogoIndex(int index);
    bool hasDevices() const { return m_hasDevices; }
    bool isInitialised() const { return m_initialised; }
    QRect bodyRect() const { return m_bodyRect; }
    QRect editSquare() const { return m_editSquare; }
    QRectF pillRect() const { return m_pillPath.boundingRect(); }
    QPushButton *editButton() const { return m_editButton; }
    QPropertyAnimation *logoAnimation() const { return m_logoAnimation; }
    // The card as it paints now, into a transparent pixmap of its size.
    QPixmap renderCard();

    void onHoverChanged(bool hovered) override;
    bool containsGlobalPos(QPoint global) override;

public slots:
    void updateBtnPlay();
    virtual void needEditCapturer() = 0;
    void needStartCapturer();

public:
    virtual void initUI();
    virtual QString cardName() = 0;
    virtual int ctrlFlag() = 0;
    virtual QString title() = 0;
    virtual QColor cardColor() = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void updateGeometryParts();
    void paintPill(QPainter &painter);

    QPropertyAnimation *m_logoAnimation = nullptr;
    QPushButton *m_editButton = nullptr;
    QRect m_bodyRect;
    QPainterPath m_pillPath;
    QRect m_editSquare;
    int m_logoIndex = 1;
    bool m_initialised = false;
    bool m_hasDevices = false;

protected:
    IKivAppPlayingModes *const m_playingModes;
};

class AudioCapturerShortcutCtrl : public CapturerShortcutCtrl
{
    Q_OBJECT

public:
    explicit AudioCapturerShortcutCtrl(QWidget *parent = nullptr,
                                       IKivAppPlayingModes *playingModes = processPlayingModes());

    void initUI() override;
    QString cardName() override;
    int ctrlFlag() override;
    QString title() override;
    QColor cardColor() override;

public slots:
    // The audio editor is the mode's cover.
    void needEditCapturer() override;
};

class DesktopCapturerShortcutCtrl : public CapturerShortcutCtrl
{
    Q_OBJECT

public:
    explicit DesktopCapturerShortcutCtrl(
        QWidget *parent = nullptr, IKivAppPlayingModes *playingModes = processPlayingModes(),
        IKivAppDesktopCaptureSettings *captureSettings = processDesktopCaptureSettings(),
        IKivAppModeHolder *appMode = processAppModeHolder());

    QString cardName() override;
    int ctrlFlag() override;
    QString title() override;
    QColor cardColor() override;

public slots:
    // Runs the desktop capture editor modally.
    void needEditCapturer() override;

private:
    IKivAppDesktopCaptureSettings *const captureSettings;
    IKivAppModeHolder *const appMode;
};

} // namespace TavrimelApp
