#pragma once

#include <QFrame>
#include <QPoint>

class QPushButton;

namespace TavrimelApp {

// A full-window page laid over the main window, with its own minimise, maximise/restore and
// close buttons; its top band drags the frameless main window.
class IMainWindowStackedContent : public QFrame
{
    Q_OBJECT

public:
    IMainWindowStackedContent();
    ~IMainWindowStackedContent() override;

    virtual QString contentName() = 0;

signals:
    void setMainWindowHide();
    void setMainWindowMinimum();
    void setMainWindowMaximum();
    void closed();

public slots:
    void updateButtonDisplay();
    void onBtnCloseClicked();
    void onBtnMinmumClicked();
    void onBtnMaxmumClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // Made without a parent: the subclass places them in its own layout.
    QPushButton *m_btnClose = nullptr;
    QPushButton *m_btnMaxmum = nullptr;
    QPushButton *m_btnMinmum = nullptr;

private:
    QPoint m_dragOffset;
};

} // namespace TavrimelApp
