#pragma once

#include "kivappcommon/iappdialogcontent.h"

#include <QElapsedTimer>
#include <QGraphicsObject>
#include <QGraphicsView>
#include <QPixmap>
#include <QString>
#include <QVector>

class QGraphicsProxyWidget;
class QLabel;
class QPushButton;

namespace KivQtCommonLib {
class QtThreadTimer;
}

namespace TavrimelApp {

class KivAppPushButton;
class TavrimelDeviceAppInfo;

// A light found on the network and not yet added: a round logo with ripples; a click adds it.
// Keeps the light's id and model text and looks the light up when it is clicked. It reads
// "added" once the daemon's topology shows the light registered; a click that cannot reach the
// light (no ready bridge, the light gone) says so and leaves the light offered.
class KivDeviceDiscoverItem : public QGraphicsObject
{
    Q_OBJECT

public:
    static constexpr int Size = 136;
    static constexpr int TickMs = 50;
    static constexpr int Frames = 50;

    // Takes the light's id, model and logo; the light may go while the item lives.
    explicit KivDeviceDiscoverItem(const TavrimelDeviceAppInfo *light);
    ~KivDeviceDiscoverItem() override;

    // The whole item with its caption below.
    QRectF boundingRect() const override;
    // The 136 x 136 square that takes the mouse.
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QString lightId() const { return id; }
    bool isAdded() const { return state == Added; }
    // The registration went out and the daemon has not confirmed it yet.
    bool isAdding() const { return state == Sent; }
    bool isNotAdded() const { return state == NotAdded; }
    bool isHovered() const { return hovered; }
    QString caption() const;
    // Registers the light (once it went out, further calls do nothing).
    void addLight();
    // A sent registration becomes "added" once the daemon confirms it, "not added" when the
    // light is gone.
    void checkRegistration();

public slots:
    void timer_tick();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    enum AddState
    {
        Offered,
        Sent,
        Added,
        NotAdded,
    };

    QPixmap composeFace() const;
    void stopTimer();
    // Sent or added: the look and the hover stay as the click left them.
    bool isTaken() const { return state == Sent || state == Added; }

    const QString id;
    const QString model;
    QPixmap logo;
    QPixmap addedImage;
    bool hovered = false;
    AddState state = Offered;
    int counter = 0;
    KivQtCommonLib::QtThreadTimer *timer = nullptr;
};

// The spinner shown while no light has been found.
class KivDeviceDiscoverWaitingItem : public QGraphicsObject
{
    Q_OBJECT

public:
    static constexpr int Size = 68;

    KivDeviceDiscoverWaitingItem();
    ~KivDeviceDiscoverWaitingItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void stop();
    int angle() const { return rotation; }

public slots:
    void timer_tick();

private:
    int rotation = 0;
    const int arcSpan = 280;
    const int minimumStep = 5;
    bool stopped = false;
    KivQtCommonLib::QtThreadTimer *timer = nullptr;
};

// The lights not yet added, three to a row on arcs; renews the daemon's discovery window at
// every refresh while it is shown. It lists at most MaxShownLights: each light shown costs an
// animated item, so a flood of found lights (forged replies on the network) cannot take the
// program's memory and time; the rest are counted.
class KivDeviceDiscoverView : public QGraphicsView
{
    Q_OBJECT

public:
    static constexpr int RefreshMs = 2000;
    static constexpr int DiscoverSeconds = 10;
    static constexpr int Columns = 3;
    static constexpr int MaxShownLights = 30;

    explicit KivDeviceDiscoverView(QWidget *parent = nullptr);
    ~KivDeviceDiscoverView() override;

    void startElapsed() { sinceFound.start(); }
    // The help text replaces the spinner after this long without a light (10 s).
    void setHelpDelayMs(int ms) { helpDelayMs = ms; }
    void addAll();

    // Items in grid order.
    QList<KivDeviceDiscoverItem *> items() const;
    int itemCount() const { return shownCount; }
    // Found lights that have no item for want of room.
    int notShownCount() const { return notShown; }
    int rowCount() const { return grid.size(); }
    bool isWaitingShown() const;
    bool isHelpShown() const;

signals:
    void sig_show();
    void deviceCountChanged(int count);
    // `notShown` found lights beyond the `shown` items.
    void notShownCountChanged(int shown, int notShown);

public slots:
    void initView();
    void refreshDeviceDisplay();
    void displayNoneDevice(bool none);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void placeItem(KivDeviceDiscoverItem *item);
    void updateBackground();

    QGraphicsScene *discoverScene = nullptr;
    KivDeviceDiscoverWaitingItem *waiting = nullptr;
    QGraphicsProxyWidget *noneText = nullptr;
    KivQtCommonLib::QtThreadTimer *timer = nullptr;
    int columns = Columns;
    int columnWidth = 0;
    QVector<QVector<KivDeviceDiscoverItem *>> grid;
    int shownCount = 0;
    int notShown = 0;
    double backgroundHeight = -1;
    QElapsedTimer sinceFound;
    int helpDelayMs = 10000;
};

// Lists the lights on the network that are not yet added and adds them one by one or all at once.
class KivDeviceDiscoverDialog : public IAppDialogContent
{
    Q_OBJECT

public:
    // After "add all" the dialog closes this much later, with the added looks shown.
    static constexpr int AddAllCloseDelayMs = 50;

    KivDeviceDiscoverDialog();
    ~KivDeviceDiscoverDialog() override;

    QString title() override;
    int displayMode() override;
    // The dialog draws its own title and close button.
    bool showTitleBar() override;

    KivDeviceDiscoverView *view() const { return discoverView; }
    KivAppPushButton *addAllButton() const { return btnAddAll; }
    KivAppPushButton *finishButton() const { return btnFinish; }
    QPushButton *manualButton() const { return btnManual; }
    // The line telling that more lights were found than are listed (hidden while all are).
    QLabel *notShownLine() const { return notShownLabel; }
    bool canAddAll() const { return addAllEnabled; }

public slots:
    void onNeedDiscoverManual();
    void on_addAllButtonClicked();
    void on_deviceCountChanged(int count);
    void disposeDiscover();
    void onNotShownCountChanged(int shown, int notShown);

private:
    QFrame *titleFrame = nullptr;
    QPushButton *btnManual = nullptr;
    QPushButton *btnClose = nullptr;
    KivDeviceDiscoverView *discoverView = nullptr;
    QLabel *notShownLabel = nullptr;
    KivAppPushButton *btnAddAll = nullptr;
    KivAppPushButton *btnFinish = nullptr;
    bool addAllEnabled = false;
};

} // namespace TavrimelApp
