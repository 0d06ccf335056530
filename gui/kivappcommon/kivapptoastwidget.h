#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QLabel;

namespace KivQtCommonLib {
class QtThreadTimer;
}

namespace TavrimelApp {

// What a toast's type selects: the warning style, or the plain one for any other type.
enum AppToastType : int { AppToastPlain = 0, AppToastWarning = 3 };
constexpr int AppToastSeconds = 3;

// A short message near the top of the main window that hides itself after some seconds.
class KivAppToastWidget : public QWidget
{
    Q_OBJECT

public:
    KivAppToastWidget();
    ~KivAppToastWidget() override;

    void showToast(const QString &text, int seconds, int type = AppToastPlain);
    QString text() const;
    int type() const { return m_type; }

public slots:
    void timer_tick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Sizes the label for its text, no wider than `widest` with the toast's margins.
    void fitLabel(int widest);
    void applyStyle(int type);
    void fitShape();

    QLabel *m_label = nullptr;
    QElapsedTimer m_elapsed;
    KivQtCommonLib::QtThreadTimer *m_timer = nullptr;
    int m_displayMs = 0;
    int m_type = -1;
};

// The program's one toast, made on first use, shown for AppToastSeconds; type 3 is the warning
// style.
void showAppToast(const QString &text, int type);
// The same for a message that takes longer to read; nothing is shown for 0 seconds or less.
void showAppToastFor(const QString &text, int type, int seconds);
// The same, below the text of a toast still shown: several notices of one moment (damaged files
// told at start) all stay readable.
void showAppToastBelowShown(const QString &text, int type, int seconds);
void disposeAppToast();
KivAppToastWidget *getAppToast();

} // namespace TavrimelApp
