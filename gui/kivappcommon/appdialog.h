#pragma once

#include <QDialog>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QPixmap>
#include <QPointer>
#include <QRect>

#include <optional>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPropertyAnimation;
class QPushButton;
class QVBoxLayout;

namespace TavrimelApp {

class IAppDialogContent;

// The host window of every dialog: lies over the main window, dims it, places the content by
// its display mode (0 beside the parent widget, 1 centred, 2 centred towards the right, 3 side
// panel sliding in from the right, 4 the whole window) and runs the modal loop.
class AppDialog : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int animationLeftMargin READ animationLeftMargin WRITE setAnimationLeftMargin)

public:
    AppDialog(IAppDialogContent *content, QWidget *parent);
    ~AppDialog() override;

    int animationLeftMargin() const;
    void setAnimationLeftMargin(int margin);

    IAppDialogContent *content() const;
    QFrame *dialogFrame() const;
    QPropertyAnimation *slideInAnimation() const;
    bool isClosing() const;
    // Sizes and places the content again, for a shown content whose size changed.
    void placeContent();

    static void closeAllDialogs();
    static void moveAllDialogs(int dx, int dy);
    static QList<AppDialog *> allDialogs();

    // Margins that place a frame of w x h inside a host of W x H for display modes 0 and 1;
    // `anchor` is the parent widget's rectangle in host coordinates.
    static QMargins anchoredFrameMargins(int mode, const QRect &anchor, int W, int H, int w, int h, bool mainWindowHidden);
    static QMargins rightCentredFrameMargins(int referenceWidth, int W, int H, int w, int h);

signals:
    void sig_dialog_show();
    void sig_dialog_close();

public slots:
    void updateTitle();
    void accept() override;
    void reject() override;
    void onBtnCloseClicked();
    void onDialogShown();
    void onDialogClose();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void buildUi();
    // The frame around the content: its size, the margins and the title bar when shown.
    QSize frameSizeFor(IAppDialogContent *content) const;
    // Sizes the host for the content and places the frame; the main window's geometry, or the
    // frame's own size without a main window.
    QRect sizeAndPlaceFrame(IAppDialogContent *content);
    void placeFrame(const QRect &mainGeometry);
    // Moves the host where the user or the stack wants it; the placement of its showing is done.
    void moveHost(const QPoint &target);
    // The closing steps that accept and reject share.
    void closeWith(bool accepted);
    // Whether the host lies over the shown main window and dims it.
    bool coversMainWindow() const;
    // Without a compositing manager nothing shows through the host: it draws what it covers.
    void takeCoveredSnapshot();
    void paintOpaqueBackdrop(QPainter &painter);

    struct Ui
    {
        QGridLayout *gridLayout = nullptr;
        QFrame *frameDialog = nullptr;
        QVBoxLayout *verticalLayout = nullptr;
        QFrame *frameTitle = nullptr;
        QHBoxLayout *horizontalLayout = nullptr;
        QLabel *lblTitle = nullptr;
        QFrame *frameShortCut = nullptr;
        QPushButton *btnClose = nullptr;
        QFrame *frameContent = nullptr;
    };

    Ui *m_ui = nullptr;
    QPointer<IAppDialogContent> m_content;
    QHBoxLayout *m_contentLayout = nullptr;
    QHBoxLayout *m_shortcutLayout = nullptr;
    QPointer<QWidget> m_shortcutWidget;
    int m_dragX = 0;
    int m_dragY = 0;
    // Where the host was put when shown, until the window manager's first move has been answered.
    std::optional<QPoint> m_placement;
    QPropertyAnimation *m_slideIn = nullptr;
    QPropertyAnimation *m_slideOut = nullptr;
    int m_animationLeftMargin = 0;
    bool m_closing = false;
    QPixmap m_coveredSnapshot;
};

} // namespace TavrimelApp
