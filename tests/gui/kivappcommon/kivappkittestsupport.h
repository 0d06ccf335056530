#pragma once

// Doubles of the desktop program's platform layers and of the run manager's window state, and a
// driver for modal dialogs, shared by the widget kit's tests.

#include "screenshots.h"
#include "kivappcommon/appdialog.h"
#include "kivappcommon/guinavigator.h"
#include "kivappcommon/iappdialogcontent.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapprunmgrwindowstate.h"
#include "kivappcommon/platform/kivappplatform.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <functional>

// Where a window test saves what a user would see: a folder of the build.
using KivTest::screenshotPath;

// A fixed virtual desktop.
class FixedVirtualScreen : public TavrimelApp::IKivAppVirtualScreen
{
public:
    explicit FixedVirtualScreen(const QRect &area = QRect(0, 0, 1920, 1080)) : area(area) {}
    QRect geometry() const override { return area; }
    QRect area;
};

// The run manager's window state, recording what the kit stores.
class RecordingWindowState : public TavrimelApp::IKivAppRunMgrWindowState
{
public:
    int getMainWindowShowType() override { return showType; }
    bool isWindowMaxmum() override { return maximised; }
    void setIsWindowMaxmum(bool value) override { maximised = value; }
    void setWindowGeometry(const QRect &geometry) override { storedGeometries << geometry; }

    int showType = 1;
    bool maximised = false;
    QList<QRect> storedGeometries;
};

// Installs the doubles for one test's lifetime.
struct KitDoubles
{
    KitDoubles()
    {
        TavrimelApp::setAppVirtualScreen(&screen);
        TavrimelApp::setAppRunMgrWindowState(&state);
    }
    ~KitDoubles()
    {
        TavrimelApp::setAppVirtualScreen(nullptr);
        TavrimelApp::setAppRunMgrWindowState(nullptr);
    }
    FixedVirtualScreen screen;
    RecordingWindowState state;
};

// Runs `action` once the active modal window is a host of a content of type T that has been
// placed and made visible; polls from the event loop that the modal `exec` runs.
template <typename T>
void whenModalShown(std::function<void(T *, TavrimelApp::AppDialog *)> action)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        auto *host = qobject_cast<TavrimelApp::AppDialog *>(QApplication::activeModalWidget());
        T *content = host ? qobject_cast<T *>(host->content()) : nullptr;
        if (!content || host->windowOpacity() < 1.0 || host->isClosing())
            return;
        timer->stop();
        timer->deleteLater();
        action(content, host);
    });
    timer->start();
}

// Clicks the navigator's button of that name, as a user does; false when it has none.
inline bool clickNavigatorButton(TavrimelApp::GuiNavigator *navigator, const QString &name)
{
    for (TavrimelApp::GuiNavigatorButton *button : navigator->buttons()) {
        if (button->name() == name) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

// Answers the file dialog that opens next with `path`, or cancels it when the path is empty.
inline void answerFileDialog(const QString &path)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, path] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    timer->start();
}

// A left-button drag on a widget: press at `press`, one move by `delta` with the button held,
// release there.
inline void dragBy(QWidget *widget, const QPoint &press, const QPoint &delta)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, press);
    QMouseEvent move(QEvent::MouseMove, press + delta, widget->mapToGlobal(press) + delta, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, press + delta);
}

// The program's texts in one language while it lives; the language before it afterwards.
class ShownAppLanguage
{
public:
    explicit ShownAppLanguage(int langId)
        : previous(TavrimelApp::getAppLang())
    {
        ok = translator.load(QStringLiteral(":/i18n/TavrimelApp_%1.qm").arg(TavrimelApp::getAppLangCode(langId)));
        QCoreApplication::installTranslator(&translator);
        TavrimelApp::initAppLang(langId);
    }
    ~ShownAppLanguage()
    {
        QCoreApplication::removeTranslator(&translator);
        TavrimelApp::initAppLang(previous);
    }
    ShownAppLanguage(const ShownAppLanguage &) = delete;
    ShownAppLanguage &operator=(const ShownAppLanguage &) = delete;
    bool loaded() const { return ok; }

private:
    const int previous;
    QTranslator translator;
    bool ok = false;
};

// A plain window standing in for the main window.
struct TestMainWindow
{
    explicit TestMainWindow(const QRect &geometry = QRect(100, 100, 1200, 800))
    {
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setGeometry(geometry);
        window.setStyleSheet(QStringLiteral("background: rgb(38,42,56);"));
        window.show();
        TavrimelApp::setMainWindow(&window);
    }
    ~TestMainWindow() { TavrimelApp::clearMainWindow(&window); }
    QWidget window;
};
