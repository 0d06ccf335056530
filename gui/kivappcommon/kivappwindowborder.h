#pragma once

#include <QFrame>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

namespace TavrimelApp {

// Eight invisible resize handles (four edges, four corners) laid over a frameless window's rim.
// Border types: 1 left, 2 right, 3 top, 4 bottom, 5 top-left, 6 top-right, 7 bottom-left,
// 8 bottom-right.
class KivAppWindowBorderContainer
{
public:
    class KivAppWindowBorder : public QFrame
    {
    public:
        KivAppWindowBorder(KivAppWindowBorderContainer *container, int type, QWidget *parent);

        int type() const;
        int thickness() const;

    protected:
        void mousePressEvent(QMouseEvent *event) override;
        void mouseMoveEvent(QMouseEvent *event) override;
        void mouseReleaseEvent(QMouseEvent *event) override;

    private:
        void clearPoints();

        KivAppWindowBorderContainer *m_container;
        int m_type;
        QPoint m_pressPoint;
        QPoint m_lastPoint;
        int m_thickness = 5;
    };

    virtual ~KivAppWindowBorderContainer();

    virtual void onBorderMoved(int type, const QPoint &global);
    virtual QWidget *windowWidget() = 0;
    virtual bool isResizeLocked() = 0;
    virtual QRect windowGeometry() = 0;
    virtual void applyWindowGeometry(QRect geometry) = 0;
    virtual QSize minimumWindowSize() = 0;
    virtual void dragStateChanged(bool dragging) = 0;

    void createBorders();
    void updateBorders();
    void deleteBorders();
    void onDragStateChanged(bool dragging);
    bool isDragging() const;

    KivAppWindowBorder *border(int type) const;
    // A handle's rectangle in window coordinates for a window of the given size.
    static QRect borderRect(int type, const QSize &windowSize, int thickness);

private:
    QMap<int, QPointer<KivAppWindowBorder>> m_borders;
    bool m_dragging = false;
};

} // namespace TavrimelApp
