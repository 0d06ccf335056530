#pragma once

#include <QFrame>

namespace TavrimelApp {

// A frame that knows whether the mouse is over it and tells its subclass when that changes.
class KivAppHoverFrame : public QFrame
{
    Q_OBJECT

public:
    explicit KivAppHoverFrame(QWidget *parent = nullptr);
    ~KivAppHoverFrame() override;

    virtual void onHoverChanged(bool hovered);
    virtual bool containsGlobalPos(QPoint global);

    bool isHovered() const;
    void setHovered(bool hovered);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_hovered = false;
};

// A hover frame that takes drops of a text payload.
class KivAppAcceptDropFrame : public KivAppHoverFrame
{
    Q_OBJECT

public:
    explicit KivAppAcceptDropFrame(QWidget *parent = nullptr);

    virtual void onDragHoverChanged(bool dragHovered);
    virtual void onDropText(const QString &text) = 0;

    bool isDragHovered() const;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setDragHovered(bool dragHovered);

    bool m_dragHovered = false;
};

} // namespace TavrimelApp
