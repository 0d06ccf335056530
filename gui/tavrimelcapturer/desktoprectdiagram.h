#pragma once

#include "capturerprocessdefaults.h"
#include "screenselector.h"

#include "kivdesktopcapturerconfig.h"

#include <QFrame>
#include <QGraphicsObject>
#include <QGraphicsView>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QVector>

class QGraphicsScene;
class QPushButton;
class QScrollArea;

namespace Tavrimel {
class KivDesktopCapturerRectData;
}

namespace TavrimelApp {

// A drop of light segments on an area, as any X client may send it.
struct DesktopRectDropPayload
{
    static constexpr int MaxTextBytes = 64 * 1024;

    // Accepts only a drag payload of at most MaxTextBytes that names a light the bridge knows,
    // with every index in [0, its segment count), or only index 0 for a light not captured by
    // segments (its card); duplicates merge and the indexes come sorted.
    static bool parse(const QString &text, QString &deviceId, QList<int> &indexes, QString &error);
};

// One capture area on the picture: fill, name and how many lights take their colour from it.
class DesktopRectDiagramItem : public QGraphicsObject
{
    Q_OBJECT

public:
    // What the status box under the name shows, fitted to the item's width.
    struct StatusBox
    {
        QString text;
        int pixelSize = 14;
        QSize size;
    };

    DesktopRectDiagramItem(const QString &rectName, const QRect &percentRect);

    QString getRectName() const { return rectName; }
    QRect getPercentRect() const { return percentRect; }
    QRect getDisplayRect() const { return displayRect; }
    void setDisplayRect(const QRect &rect);
    int getDeviceCount() const { return deviceCount; }
    // Repaints when the count changes.
    void setDeviceCount(int count);
    bool isHovered() const { return hovered; }
    bool isHighlighted() const { return highlighted; }
    bool isChecked() const { return checked; }
    void setHovered(bool on);
    void setHighlighted(bool on);
    void setChecked(bool on);
    QString statusText() const;

    // Breaks a counted text before "(" and lowers the size (never below 1 px) until the box fits.
    static StatusBox fitStatusBox(const QString &text, bool counted, int pixelSize, int itemWidth);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void reciveDropData(const QString &text);

protected:
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;

private:
    void setFlagValue(bool &flag, bool on);

    QString rectName;
    int deviceCount = 0;
    QRect displayRect;
    QRect percentRect;
    bool hovered = false;
    bool highlighted = false;
    bool checked = false;
};

// The picture of the screen with the areas of the chosen template.
class DesktopRectDiagramView : public QGraphicsView
{
    Q_OBJECT

public:
    // Without an edit cache the view shows the areas of no screen and takes no drops.
    explicit DesktopRectDiagramView(QWidget *parent = nullptr,
                                    KivAppDesktopCaptureRectEditCache *editCache = processDesktopCaptureEditCache());
    ~DesktopRectDiagramView() override;

    // The picture's size for a frame, a screen and the heights of the rows above and below it;
    // `current` stays when the screen has no size.
    static QSize viewSizeFor(const QSize &frame, const QSize &screen, int scrollAreaHeight, int buttonHeight,
                             const QSize &current);
    // Item geometry in view pixels for an area in percent of the screen.
    static QRect displayRectFor(const QRect &percentRect, int viewWidth, int viewHeight);

    void setViewSize(const QSize &size);
    int getViewWidth() const { return viewWidth; }
    int getViewHeight() const { return viewHeight; }
    const QMap<QString, DesktopRectDiagramItem *> &getItems() const { return items; }
    QGraphicsScene *getScene() const { return scene; }
    void updateItemGeometry();

signals:
    void sig_show();

public slots:
    void updateRectData(const QList<Tavrimel::KivDesktopCapturerRectData *> &rects);
    void clearViewItems();
    void refreshDisplay();
    void initView();
    void on_rectHoverStateChanged(const QString &rectName, bool hovered);
    void on_rectCheckStateChanged(const QString &rectName, bool checked);
    void on_rectDropped(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateBackground();
    // Takes the items out of the scene before the scene goes, so the scene does not delete them.
    void releaseScene();

    int viewWidth = 1600;
    int viewHeight = 900;
    QString hoveredRectName;
    QGraphicsScene *scene = nullptr;
    QMap<QString, DesktopRectDiagramItem *> items;
    KivAppDesktopCaptureRectEditCache *editCache = nullptr;
};

// One template in the shortcut row: a thumbnail of its areas.
class DesktopRectDiagramShortcutFrame : public BaseScreenCheckFrame
{
    Q_OBJECT

public:
    static constexpr int ShortcutWidth = 102;
    static constexpr int ShortcutHeight = 69;

    DesktopRectDiagramShortcutFrame(const KivQtCommonLib::KivDesktopRectTemplate &rectTemplate, QWidget *parent);
    ~DesktopRectDiagramShortcutFrame() override;

    QString getTemplateName() const { return templateName; }
    static QPixmap drawThumbnail(const QList<QRect> &percentRects, const QSize &size);
    void paintContent(QPainter *painter, const QRect &rect) override;

private:
    QPixmap *templatePixmap = nullptr;
    QString templateName;
};

// The left side of the desktop capture editor: template shortcuts, the picture and the screen
// selector. What it changes goes into the edit copy of the desktop-capture edit cache.
class DesktopRectDiagramFrame : public QFrame
{
    Q_OBJECT

public:
    static constexpr int ShortcutSpacing = 8;

    // Without an edit cache the frame shows no screens.
    explicit DesktopRectDiagramFrame(QWidget *parent = nullptr,
                                     KivAppDesktopCaptureRectEditCache *editCache = processDesktopCaptureEditCache());
    ~DesktopRectDiagramFrame() override;

    void selectTemplate(const QString &name);
    QString getSelectedTemplateName() const { return selectedTemplateName; }
    DesktopRectDiagramView *getDiagramView() const { return diagramView; }
    ScreenSelectButton *getScreenSelectButton() const { return screenSelectButton; }
    const QList<DesktopRectDiagramShortcutFrame *> &getShortcutFrames() const { return shortcutFrames; }
    QScrollArea *getShortcutScrollArea() const { return shortcutScrollArea; }
    QPushButton *getBtnScrollLeft() const { return btnScrollLeft; }
    QPushButton *getBtnScrollRight() const { return btnScrollRight; }
    int getVisibleShortcutCount() const { return visibleShortcutCount; }
    int getShortcutScrollIndex() const { return shortcutScrollIndex; }
    // The horizontal offset of the shortcut row in its scroll area.
    int shortcutOffset() const;
    void scrollShortcuts(bool toLeft);
    void updateViewSize();
    // The picture follows the frame's size, so its size asks no room of the frame's owner.
    QSize minimumSizeHint() const override { return QSize(0, 0); }

signals:
    void screenDataChanged();

public slots:
    void onShortcutChecked();
    void onBtnScrollClicked();
    void onSelectedScreenChanged(int index);
    void onScreenInfoChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void initUI();
    QPushButton *createScrollButton(const QString &direction);
    void clearShortcuts();
    void buildShortcuts();
    void updateShortcutScroll();
    void applyShortcutOffset();
    void applyScreenCursor();

    QPushButton *btnScrollLeft = nullptr;
    QPushButton *btnScrollRight = nullptr;
    QScrollArea *shortcutScrollArea = nullptr;
    QFrame *shortcutContainer = nullptr;
    QList<DesktopRectDiagramShortcutFrame *> shortcutFrames;
    int visibleShortcutCount = 0;
    int shortcutScrollIndex = 0;
    DesktopRectDiagramView *diagramView = nullptr;
    ScreenSelectButton *screenSelectButton = nullptr;
    QList<KivQtCommonLib::KivDesktopRectTemplate> rectTemplates;
    QString selectedTemplateName;
    QList<QRect> screenRects;
    KivAppDesktopCaptureRectEditCache *editCache = nullptr;
};

} // namespace TavrimelApp
