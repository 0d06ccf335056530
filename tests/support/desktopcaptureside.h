#pragma once

// The desktop program's side of desktop capture, played by its own classes for end-to-end tests
// and benchmarks of the capture program: the run-option cache (KIV_APP_MODE and the rectangle
// server KIV_DESKTOPCAPTURERECT), the rectangle caches fed with the screen list that the capture
// program pushes, a window that paints the screen, and readers of what the lights received.
// Link TavrimelHubLib and Qt5::Test.

#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerlocalserver.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "kivapprunmgr/kivapprunoptioncache.h"
#include "kivdaemonconnectlib.h"
#include "lightsimulator.h"
#include "platform/kivusersettingsstore.h"
#include "socket/localsocket.h"
#include "tavrimelconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KivTest {

// The parts of one message a simulated light recorded.
class LightRecord
{
public:
    explicit LightRecord(const QJsonObject &record)
        : message(QJsonDocument::fromJson(record.value(QStringLiteral("message")).toString().toUtf8()).object())
    {
    }

    QString method() const { return message.value(QStringLiteral("method")).toString(); }
    QJsonArray params() const { return message.value(QStringLiteral("params")).toArray(); }

    // The LED colours of "update_leds".
    QList<uint> leds() const
    {
        QList<uint> colours;
        if (method() != QLatin1String("update_leds"))
            return colours;
        const QByteArray bytes = QByteArray::fromBase64(params().at(0).toString().toLatin1());
        for (int i = 0; i + 2 < bytes.size(); i += 3)
            colours.append(uint(quint8(bytes[i])) << 16 | uint(quint8(bytes[i + 1])) << 8 | uint(quint8(bytes[i + 2])));
        return colours;
    }

    // The colour of a colour scene; 0 for anything else.
    uint sceneColour() const
    {
        if (method() != QLatin1String("set_scene") || params().at(0).toString() != QLatin1String("color"))
            return 0;
        return uint(params().at(1).toInt());
    }

    bool isDirectMode() const
    {
        return method() == QLatin1String("activate_fx_mode") && params().size() == 1
            && params().at(0).toObject().value(QStringLiteral("mode")).toString() == QLatin1String("direct");
    }

private:
    QJsonObject message;
};

// A frameless window over the screen, painted as a grid of colours (row by row).
class PaintedScreen : public QWidget
{
public:
    explicit PaintedScreen(const QRect &screen)
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setGeometry(screen);
    }

    void paintCells(const QList<QColor> &cellColours, int columns)
    {
        cells = cellColours;
        cellColumns = qMax(columns, 1);
        repaint();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        const int rows = (cells.size() + cellColumns - 1) / cellColumns;
        for (int i = 0; i < cells.size(); ++i) {
            const int column = i % cellColumns;
            const int row = i / cellColumns;
            const QRect cell(width() * column / cellColumns, height() * row / rows,
                             width() * (column + 1) / cellColumns - width() * column / cellColumns,
                             height() * (row + 1) / rows - height() * row / rows);
            painter.fillRect(cell, cells.at(i));
        }
    }

private:
    QList<QColor> cells;
    int cellColumns = 1;
};

// Points each of the environment variables `names` (HOME, XDG_DATA_HOME, ...) at a folder of its
// own below `root`, readable by the user only, so that the suite's files of a run stay in it.
inline bool useFoldersBelow(const QString &root, const QStringList &names)
{
    for (const QString &name : names) {
        const QString folder = root + QLatin1Char('/') + name;
        if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            || !qputenv(name.toLatin1().constData(), folder.toLocal8Bit()))
            return false;
    }
    return true;
}

// Registers the lights through the connection library and lets them into the live modes of
// `ctrlFlags`, as the device pages do; true once the topology shows them so.
inline bool registerCaptureLights(const std::vector<std::string> &dids, int ctrlFlags, int timeoutMs)
{
    const auto all = [&dids](const std::function<bool(const Tavrimel::TavrimelInfo &)> &test) {
        std::list<Tavrimel::TavrimelInfo> topology;
        KivDaemonConnectLib::GetTavrimelTopology(topology);
        return std::all_of(dids.cbegin(), dids.cend(), [&](const std::string &did) {
            return std::any_of(topology.cbegin(), topology.cend(),
                               [&](const Tavrimel::TavrimelInfo &light) { return light.getDid() == did && test(light); });
        });
    };
    if (!QTest::qWaitFor([] { return KivDaemonConnectLib::isKivDaemonConnecting(); }, timeoutMs)
        || !KivDaemonConnectLib::BeginTavrimelDiscover(timeoutMs / 1000)
        || !QTest::qWaitFor([&] { return all([](const Tavrimel::TavrimelInfo &) { return true; }); }, timeoutMs))
        return false;
    for (const std::string &did : dids) {
        KivDaemonConnectLib::SetRegisteredFlag(did, true);
        KivDaemonConnectLib::SetAllowCtrlFlag(did, ctrlFlags);
    }
    return QTest::qWaitFor(
        [&] {
            return all([ctrlFlags](const Tavrimel::TavrimelInfo &light) {
                return light.isRegistered() && light.isConnected() && light.hasAllowCtrl(ctrlFlags);
            });
        },
        timeoutMs);
}

// Waits for a record of the light from index `from` on, in short waits so that this thread keeps
// serving; the record's index, or -1.
inline int waitForLightRecord(LightSimulator &lights, const QJsonValue &light, int from,
                              const std::function<bool(const QJsonObject &)> &match, int timeoutMs)
{
    int index = -1;
    const bool found = QTest::qWaitFor(
        [&] {
            const QJsonObject record = lights.waitForRecord(light, match, from, 20);
            if (!record.isEmpty())
                index = record.value(QStringLiteral("index")).toInt();
            return index >= 0;
        },
        timeoutMs);
    return found ? index : -1;
}

// Turns the per-user log switch on, so that the capture program writes its log beside itself
// and a failed run can be read afterwards.
inline bool enableProgramLog()
{
    return KivQtCommonLib::KivUserSettingsStore::setValue(QStringLiteral("enableLog"), QStringLiteral("1"));
}

class DesktopCaptureSide
{
public:
    ~DesktopCaptureSide()
    {
        screenInfos.disconnect();
        runOptions.reset();
        KivQtCommonLib::TavrimelConfig::releaseInstance();
        KivQtCommonLib::TavrimelConfig::setConfigDirPath(QString());
    }

    // One default rectangle template (percent of a screen) in a settings folder of this run; the
    // run-option cache publishes the idle mode and serves the rectangles.
    bool start(const QList<QRect> &templateRects)
    {
        QFile settings(configs.filePath(QStringLiteral("appsettings.kiv")));
        if (!configs.isValid() || !settings.open(QIODevice::WriteOnly))
            return false;
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><TavrimelHub><KivDesktopCapturer>"
                         "<DesktopRectTemplates><DesktopRectTemplate name=\"bench\" default=\"TRUE\">";
        for (const QRect &rect : templateRects) {
            xml += QStringLiteral("<DesktopRect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"/>")
                       .arg(rect.x())
                       .arg(rect.y())
                       .arg(rect.width())
                       .arg(rect.height())
                       .toUtf8();
        }
        settings.write(xml + "</DesktopRectTemplate></DesktopRectTemplates></KivDesktopCapturer></TavrimelHub>");
        settings.close();
        KivQtCommonLib::TavrimelConfig::releaseInstance();
        KivQtCommonLib::TavrimelConfig::setConfigDirPath(configs.path());
        if (!KivQtCommonLib::TavrimelConfig::loadInstance())
            return false;
        runOptions = std::make_unique<TavrimelApp::KivAppRunOptionCache>();
        runOptions->setAppMode(1);
        runOptions->start();
        return QTest::qWaitFor([] { return TavrimelApp::InitKivAppDesktopCapturerLocalServer()->isListening(); },
                               10000);
    }

    TavrimelApp::KivAppDesktopCaptureRectEditCache *editCache() const
    {
        return runOptions->getDesktopCapturerRectRunCache()->getEditCache();
    }

    // The rectangle names follow the templates: "A", "B", ... on the first screen, "G", "H", ... on
    // the second.
    void assign(const std::string &did, const QList<int> &segments, const QString &rectName, int screenIndex = 0)
    {
        editCache()->setCurrentScreenIndex(screenIndex);
        editCache()->setDeviceRefRectValue(QString::fromStdString(did), segments, rectName);
        editCache()->setCurrentScreenIndex(0);
    }

    // Commits the edits as the editor's save does; the server then sends them to the capture program.
    void commit(int speed)
    {
        editCache()->setCaptureSpeed(speed);
        emit editCache()->saveCache();
    }

    void setAppMode(int mode) { runOptions->setAppMode(mode); }

    // Hands the capture program's screen pushes to the edit cache, as the main window's client does,
    // and waits until the rectangles are laid out on them.
    bool followScreens(const QList<QRect> &screens, int rectCount, int timeoutMs)
    {
        TavrimelApp::KivAppDesktopCaptureRectEditCache *edit = editCache();
        QObject::connect(&screenInfos, &QLocalSocket::readyRead, edit,
                         [this, edit] { edit->onReciveScreenInfoSocketData(screenInfos.readAll()); });
        const bool connected = QTest::qWaitFor(
            [this] {
                if (screenInfos.state() == QLocalSocket::ConnectedState)
                    return true;
                screenInfos.connectToServer(
                    KivQtCommonLib::LocalSocketServer::serverPath(QStringLiteral("KIV_SCREENINFOS")));
                return screenInfos.waitForConnected(200);
            },
            timeoutMs);
        return connected && waitForLayout(screens, rectCount, timeoutMs);
    }

    // Waits until the edit cache knows these screens and the run cache has the rectangles.
    bool waitForLayout(const QList<QRect> &screens, int rectCount, int timeoutMs)
    {
        return QTest::qWaitFor(
            [&] {
                return editCache()->getScreenRects() == screens
                    && runOptions->getDesktopCapturerRectRunCache()->rectCount() == rectCount;
            },
            timeoutMs);
    }

    // The capture program as supervision starts it, from the folder of the programs.
    static bool startProgram(QProcess &program)
    {
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/KivDesktopCapturer"),
                      {QStringLiteral("-e")});
        return program.waitForStarted(10000);
    }

private:
    QTemporaryDir configs;
    std::unique_ptr<TavrimelApp::KivAppRunOptionCache> runOptions;
    QLocalSocket screenInfos;
};

} // namespace KivTest
