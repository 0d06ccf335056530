#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QLabel;

namespace KivQtCommonLib {
class QtThreadTimer;
}

namespace TavrimelApp {

// A short message near the top of the main window that hides itself after some seconds.
class KivAppToastWidget : public QWidget
{
    Q_OBJECT

public:
    KivAppToastWidget();
    ~KivAppToastWidget() override;

    void showToast(const QString &text, int seconds);
    QString text() const;

public slots:
    void timer_tick();

private:
    // Sizes the label for its text, no wider than `widest` with the toast's margins.
    void fitLabel(int widest);

    QLabel *m_label = nullptr;
    QElapsedTimer m_elapsed;
    KivQtCommonLib::QtThreadTimer *m_timer = nullptr;
    int m_displayMs = 0;
};

// The program's one toast: made on first use; nothing is shown for 0 seconds or less.
void showAppToast(const QString &text, int seconds);
void disposeAppToast();
KivAppToastWidget *getAppToast();

} // namespace TavrimelApp
