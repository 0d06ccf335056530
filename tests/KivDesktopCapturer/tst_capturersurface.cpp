// The capture program's classes as their callers and subclasses write them: constructors with
// their own arguments, operations with their parameters and results, overridable steps, and the
// signals and slots in their meta-object order.

#include "audio/audiodataconverter.h"
#include "audio/audiodevicecapturer.h"
#include "audio/avaudioconvert.h"
#include "audio/kivaudiocapturerrundatacache.h"
#include "audio/linux/pulseaudiodevicecapturer.h"
#include "audio/linux/pulsespeakercapturer.h"
#include "audio/loopbuffer.h"
#include "common/capturecommanddata.h"
#include "desktop/desktopcapturer.h"
#include "desktop/desktopgrabhelper.h"
#include "desktop/desktopinforunmgr.h"
#include "desktop/desktoprectrgbcalculatecache.h"
#include "desktop/desktoprectrgbcalculatetask.h"
#include "desktop/desktoprgbcalculatetask.h"
#include "kivapprunoptioncache.pb.h"
#include "kivdesktopcapturerservice.h"
#include "platform/kivserviceprocessrunner.h"
#include "tavrimelconfig.h"

#include <QMetaMethod>
#include <QTest>

#include <optional>
#include <type_traits>
#include <utility>

using namespace KivDesktopCapturer;

// Qt Test keeps its data columns as metatypes, so this pointer type has to be declared before
// addColumn and QFETCH can use it. The macro specialises a Qt template and therefore stands at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(const QMetaObject *)

namespace {

// Has no body, so it can stand only in unevaluated operands such as decltype. It yields an lvalue,
// so it can also fill a parameter taken by non-const reference, and any<const X>() admits only
// const methods.
template <typename T>
T &any();

// Each class below overrides its base's steps exactly as they are declared there.
class ServiceSteps : public KivServiceProcessRunner
{
public:
    using KivServiceProcessRunner::KivServiceProcessRunner;
    using KivServiceProcessRunner::pause;
    using KivServiceProcessRunner::processCommand;
    using KivServiceProcessRunner::resume;

protected:
    // With just these three steps overridden the class must already be concrete, which an
    // assertion below checks. So pause, resume, processCommand and executeApplication may not
    // become pure virtual in the base.
    void start() override {}
    void stop() override {}
    QCoreApplication *createApplication(int &, char **) override { return nullptr; }
};

// Overrides the steps that ServiceSteps leaves to the base. The compiler checks each override, so
// a changed parameter, result or constness in KivServiceProcessRunner stops the build here.
class AllServiceSteps : public ServiceSteps
{
    using ServiceSteps::ServiceSteps;

protected:
    void pause() override {}
    void resume() override {}
    void processCommand(int) override {}
    int executeApplication() override { return 0; }
};

// The class is concrete only while these overrides cover what the bases leave pure, and
// default-constructible only while AudioDeviceCapturer needs no arguments. Both are asserted
// below, so a new pure step in a base shows up there.
class SpeakerSteps : public AudioDeviceCapturer
{
public:
    AudioFormat audioFormat() override { return {}; }
    QString deviceId() override { return {}; }
    QString deviceName() override { return {}; }
    bool waitStarted() override { return true; }

protected:
    bool initCapture() override { return false; }
    bool capture() override { return false; }
    void releaseCapture() override {}
};

class ScreenWatcherSteps : public DesktopInfoRunMgr
{
protected:
    void onRunningElapsed(int *) override {}
};

class GrabberSteps : public DesktopGrabHelper
{
    using DesktopGrabHelper::DesktopGrabHelper;

protected:
    void onRunningBegin() override {}
    void onRunningElapsed(int *) override {}
    void onRunningEnd() override {}
};

class CapturerSteps : public DesktopCapturer
{
    using DesktopCapturer::DesktopCapturer;

protected:
    void onRunningBegin() override {}
    void onRunningElapsed(int *) override {}
    void onRunningEnd() override {}
};

// Replaces the thread body with an empty one. The inherited constructors let the assertions below
// make it from an id alone or from an id and a thread pool.
class PassSteps : public DesktopRgbCalculateTask
{
    using DesktopRgbCalculateTask::DesktopRgbCalculateTask;

protected:
    void run() override {}
};

// Service framework.
static_assert(std::is_constructible_v<KivDesktopCapturerService, int, char **>);
// ServiceSteps makes these names public through using-declarations, which is what lets the test
// take their addresses. The pointer type still names KivServiceProcessRunner, because a
// using-declaration does not move the member into the subclass.
static_assert(std::is_same_v<decltype(&ServiceSteps::pause), void (KivServiceProcessRunner::*)()>);
static_assert(std::is_same_v<decltype(&ServiceSteps::resume), void (KivServiceProcessRunner::*)()>);
static_assert(std::is_same_v<decltype(&ServiceSteps::processCommand), void (KivServiceProcessRunner::*)(int)>);
static_assert(!std::is_abstract_v<ServiceSteps> && !std::is_abstract_v<AllServiceSteps>);
// A member pointer's type carries the class that declares the member. These checks therefore fail
// if KivDesktopCapturerService drops its own declaration and merely inherits one, and also if the
// method stops being public.
static_assert(std::is_same_v<decltype(&KivDesktopCapturerService::start), void (KivDesktopCapturerService::*)()>);
static_assert(std::is_same_v<decltype(&KivDesktopCapturerService::stop), void (KivDesktopCapturerService::*)()>);
static_assert(
    std::is_same_v<decltype(&KivDesktopCapturerService::onParentHeartBeatTimeout), void (KivDesktopCapturerService::*)()>);
static_assert(std::is_same_v<decltype(&KivDesktopCapturerService::onNeedSendSpectrumData),
                             void (KivDesktopCapturerService::*)(const QByteArray &)>);

// Screens.
static_assert(std::is_constructible_v<DesktopInfoRunMgr, QObject *>);
// ScreenWatcherSteps inherits no constructors, so this holds only while DesktopInfoRunMgr can be
// made without a parent.
static_assert(std::is_default_constructible_v<ScreenWatcherSteps>);
// Called on a const object, so the method has to stay const. The byte array is a modifiable
// lvalue, so the check also allows a parameter that the method fills.
static_assert(std::is_same_v<decltype(any<const DesktopInfoRunMgr>().writeScreenInfosToMemory(any<QByteArray>())), bool>);
static_assert(std::is_same_v<decltype(any<const DesktopInfoRunMgr>().screenRects()), QList<QRect>>);
// is_constructible_v asks only whether the given types convert to some constructor's parameters,
// so it is looser than the member pointer checks, which pin the exact signature.
static_assert(std::is_constructible_v<DesktopGrabHelper, QList<QRect>, QObject *>);
static_assert(std::is_constructible_v<GrabberSteps, QList<QRect>, QObject *>);
static_assert(std::is_same_v<decltype(any<const DesktopGrabHelper>().screenImages()), QList<ScreenImgInfo *>>);
// The list is a temporary, so the parameter has to be a value, a const reference or an rvalue
// reference; a plain non-const reference would not compile.
static_assert(std::is_same_v<decltype(any<DesktopGrabHelper>().updateRect(QList<QRect>())), void>);
static_assert(std::is_same_v<decltype(any<const ScreenImgInfo>().containsRect(QRect())), bool>);

// Desktop capture.
static_assert(std::is_constructible_v<DesktopCapturer, DesktopInfoRunMgr *, QObject *>);
static_assert(std::is_constructible_v<CapturerSteps, DesktopInfoRunMgr *, QObject *>);
// Taking the address this way works only while the name has a single overload; adding a second one
// makes the expression ambiguous and stops the build. Since C++17 noexcept is part of the type
// too, so adding it changes the result.
static_assert(std::is_same_v<decltype(&DesktopCapturer::getTaskCache), DesktopRgbCalculateTask *(DesktopCapturer::*)()>);
static_assert(std::is_same_v<decltype(&DesktopCapturer::setCaptureSpeed), bool (DesktopCapturer::*)(int)>);
static_assert(
    std::is_same_v<decltype(&DesktopCapturer::setDesktopCaptureRect), bool (DesktopCapturer::*)(const QByteArray &)>);
static_assert(std::is_same_v<decltype(&DesktopCapturer::calculateDesktopRgb), void (DesktopCapturer::*)()>);
static_assert(std::is_same_v<decltype(&DesktopCapturer::onDesktopCaptureFinished),
                             void (DesktopCapturer::*)(const CaptureCommands &, const LightRecords &)>);
static_assert(std::is_constructible_v<DesktopRgbCalculateTask, int, QObject *>);
// The empty braces take their type from the parameter, so a caller can pass no screens without
// spelling out the list type.
static_assert(std::is_same_v<decltype(any<DesktopRgbCalculateTask>().startNewTask(LightRecords(), {})), void>);
// A pass starts on what the grabber hands out.
static_assert(std::is_same_v<decltype(any<DesktopRgbCalculateTask>().startNewTask(
                                 LightRecords(), any<const DesktopGrabHelper>().screenImages())),
                             void>);
static_assert(std::is_constructible_v<PassSteps, int, QThreadPool *>);
// A pass task made with its id alone computes on the global pool; a rectangle task made without
// settings reads the configuration's.
static_assert(std::is_constructible_v<DesktopRgbCalculateTask, int>);
static_assert(std::is_constructible_v<PassSteps, int>);
static_assert(std::is_constructible_v<DesktopRectRgbCalculateTask, QImage, QRect, Tavrimel::KivDesktopCapturerRectData,
                                      LightRecords>);
static_assert(std::is_constructible_v<DesktopRectRgbCalculateTask, QImage, QRect, Tavrimel::KivDesktopCapturerRectData,
                                      LightRecords, DesktopRectRgbCalculateTask::SampleSettings>);
static_assert(std::is_same_v<decltype(any<DesktopRectRgbCalculateCache>().appendLowSample(QRgb())), void>);
static_assert(
    std::is_same_v<decltype(any<const CaptureCommandData>().sendCommandMsg(any<const Tavrimel::TavrimelInfo>(), 300)),
                   void>);

// Speaker capture, the Linux form: PulseAudioDeviceCapturer for the endpoint, PulseSpeakerCapturer for
// the loopback capture.
static_assert(std::is_default_constructible_v<SpeakerSteps> && !std::is_abstract_v<SpeakerSteps>);
static_assert(std::is_base_of_v<AudioDeviceCapturer, PulseAudioDeviceCapturer>);
static_assert(std::is_base_of_v<PulseAudioDeviceCapturer, PulseSpeakerCapturer>);
static_assert(std::is_constructible_v<PulseSpeakerCapturer, QString, QString>);
// Called without an object, so these functions have to stay static. Inside decltype nothing runs,
// and no sound server is contacted.
static_assert(std::is_same_v<decltype(PulseSpeakerCapturer::createDefaultSpeakerCapturer()), PulseSpeakerCapturer *>);
static_assert(std::is_same_v<decltype(PulseSpeakerCapturer::defaultSpeakerId()), QString>);
static_assert(std::is_same_v<decltype(PulseAudioDeviceCapturer::getDevice(QString())), std::optional<PulseSinkInfo>>);
static_assert(std::is_same_v<decltype(PulseAudioDeviceCapturer::getAudioDeviceList(1)), QList<QPair<QString, QString>>>);
static_assert(std::is_same_v<decltype(PulseAudioDeviceCapturer::adjustFormatTo16Bits(any<pa_sample_spec>())), bool>);
static_assert(std::is_same_v<decltype(&AudioDeviceCapturer::onNeedSendSpectrumData),
                             void (AudioDeviceCapturer::*)(const QByteArray &)>);

// Ring buffer and resampling.
static_assert(std::is_constructible_v<LoopBuffer, qint64, bool>);
static_assert(std::is_same_v<decltype(any<const LoopBuffer>().dataSize()), qint64>);
// Only the types of the arguments count here: the null pointer and zero length never reach a
// buffer.
static_assert(std::is_same_v<decltype(any<LoopBuffer>().writeData(nullptr, 0)), qint64>);
static_assert(std::is_same_v<decltype(any<LoopBuffer>().readData(nullptr, 0)), qint64>);
static_assert(std::is_constructible_v<AVAudioConvert, int, int, int, int, int, int>);
static_assert(std::is_same_v<decltype(any<AVAudioConvert>().convert(nullptr, nullptr, any<int *>(), any<int *>())), int>);

// Audio converter and music commands.
static_assert(std::is_default_constructible_v<AudioDataConverter>);
static_assert(std::is_same_v<decltype(&AudioDataConverter::appendAudioData),
                             void (AudioDataConverter::*)(const QVector<short> &)>);
static_assert(std::is_same_v<decltype(&AudioDataConverter::setIsMute), void (AudioDataConverter::*)(bool)>);
static_assert(std::is_same_v<decltype(&AudioDataConverter::sendMusic), void (AudioDataConverter::*)(int)>);
static_assert(std::is_default_constructible_v<KivAudioCapturerRunData>);

// The names of the signals and slots from `base` on down to `meta`, in meta-object order; a slot
// that a subclass declares again keeps its first place.
QStringList methodsBelow(const QMetaObject &meta, const QMetaObject &base)
{
    QStringList names;
    // methodCount includes inherited methods, so base.methodCount() is the index of the first
    // method declared below the base. The base must be a real ancestor of meta, or the indexes
    // have no common meaning. Classes in between are covered as well, ancestors first.
    for (int i = base.methodCount(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        // The signature is normalised text without the result type: a parameter declared as const
        // QByteArray & appears as QByteArray, and getTaskCache() shows no pointer.
        const QString name = QString::fromLatin1(method.methodSignature());
        // Skips Q_INVOKABLE methods, which have the type Method. A slot declared again gets a
        // second index in the subclass, and the contains check drops that later entry.
        if (method.methodType() != QMetaMethod::Method && !names.contains(name))
            names.append(name);
    }
    return names;
}

} // namespace

class TestCapturerSurface : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with the test of the same name without _data and runs that test once per
    // row. The column names must match the QFETCH names there.
    void signalsAndSlotsInTheirOrder_data()
    {
        QTest::addColumn<const QMetaObject *>("meta");
        QTest::addColumn<const QMetaObject *>("base");
        QTest::addColumn<QStringList>("methods");

        // The list is complete for this class: start, stop and onParentHeartBeatTimeout are
        // asserted above as members, but declaring them here as slots would add entries and fail
        // the row.
        QTest::newRow("service") << &KivDesktopCapturerService::staticMetaObject
                                 << &KivQtCommonLib::QtHeartBeatAttachedProcess::staticMetaObject
                                 << QStringList{"onCheckElapsed()", "onNeedSendSpectrumData(QByteArray)",
                                                "onNeedSendScreenInfos()", "onNeedRestartApp()",
                                                "onNeedSendDesktopSettingsRequest()"};
        QTest::newRow("screen watcher") << &DesktopInfoRunMgr::staticMetaObject
                                        << &KivQtCommonLib::QtThreadRunMgr::staticMetaObject
                                        << QStringList{"screenChanged()"};
        QTest::newRow("grabber") << &DesktopGrabHelper::staticMetaObject
                                 << &KivQtCommonLib::QtThreadRunMgr::staticMetaObject << QStringList{"grabFinished()"};
        // moc numbers a class's signals before its slots, whatever their order in the header, so
        // moving a method between those sections changes its place here.
        QTest::newRow("desktop capturer")
            << &DesktopCapturer::staticMetaObject << &KivQtCommonLib::QtThreadRunMgr::staticMetaObject
            << QStringList{"needSendCapturerRequest()",         "onReciveLocalSocketData(QByteArray)",
                           "calculateDesktopRgb()",             "getTaskCache()",
                           "onDesktopCaptureTaskFinished()",    "onDesktopCaptureFinished(CaptureCommands,LightRecords)"};
        // The base is QThread, so its own signals and slots, such as started() and finished(),
        // stay out of the list. Type names appear as the header spells them; adding a namespace
        // there would change this text.
        QTest::newRow("pass task") << &DesktopRgbCalculateTask::staticMetaObject << &QThread::staticMetaObject
                                   << QStringList{"taskFinished()", "startNewTask(LightRecords,QList<ScreenImgInfo*>)"};
        // The base lies several classes up, so the row also takes in what AudioDeviceCapturer and
        // PulseAudioDeviceCapturer declare.
        QTest::newRow("speaker capturer")
            << &PulseSpeakerCapturer::staticMetaObject << &KivQtCommonLib::QtThreadRunMgr::staticMetaObject
            << QStringList{"needSendSpectrumData(QByteArray)", "onNeedSendSpectrumData(QByteArray)"};
        QTest::newRow("audio converter") << &AudioDataConverter::staticMetaObject
                                         << &KivQtCommonLib::QtThreadRunMgr::staticMetaObject
                                         << QStringList{"needSendSpectrumData(QByteArray)"};
    }

    void signalsAndSlotsInTheirOrder()
    {
        QFETCH(const QMetaObject *, meta);
        QFETCH(const QMetaObject *, base);
        QFETCH(QStringList, methods);
        // Compares order as well as content, so a method that is added, removed or moved fails its
        // row.
        QCOMPARE(methodsBelow(*meta, *base), methods);
    }

    void madeWithTheirOwnArguments()
    {
        // Owns the three objects made next and deletes them on leaving the function, including
        // when a failed check returns early.
        QObject owner;
        auto *watcher = new DesktopInfoRunMgr(&owner);
        auto *grabber = new DesktopGrabHelper({QRect(0, 0, 100, 100)}, &owner);
        auto *capturer = new DesktopCapturer(watcher, &owner);
        QCOMPARE(watcher->parent(), &owner);
        QCOMPARE(grabber->parent(), &owner);
        QCOMPARE(capturer->parent(), &owner);
        // No calculation has been asked for yet, so there is no task to hand out; callers have to
        // expect null.
        QVERIFY(!capturer->getTaskCache());
        // Made const, so taskId() and isIdle() have to stay const. It is never given work and so
        // reports idle.
        const DesktopRgbCalculateTask pass(0);
        QCOMPARE(pass.taskId(), 0);
        QVERIFY(pass.isIdle());

        const Tavrimel::KivDesktopCapturerRectData rect;
        DesktopRectRgbCalculateTask rectTask(QImage(), QRect(), rect, LightRecords());
        // The expected values come from the live configuration instead of fixed numbers, so the
        // test still holds when the configured settings change.
        const auto &configured = KivQtCommonLib::TavrimelConfig::getInstance()->desktopCapturerConfig()->sampleSettings();
        const auto &taken = rectTask.findOrCreateCache(QRect(0, 0, 10, 10))->settings();
        QCOMPARE(taken.hue_partion_num, configured.hue_partion_num);
        QCOMPARE(taken.valid_sample_percent, configured.valid_sample_percent);

        // A low sample counts: a rectangle that samples nothing of its own takes its colour.
        DesktopRectRgbCalculateCache cache(QRect(0, 0, 10, 1), QRect(0, 0, 10, 10), configured);
        cache.appendLowSample(qRgb(10, 20, 30));
        QImage picture(10, 10, QImage::Format_RGB32);
        // Red differs from the low sample, so a result taken from the picture would be 0xFF0000
        // and fail the comparison below.
        picture.fill(Qt::red);
        QVERIFY(cache.sampleRect(picture, 1, 1, 10, 25, 25, 30));
        // 10, 20 and 30 are 0x0A, 0x14 and 0x1E. qRgb also sets the alpha byte to 0xFF, which the
        // result leaves out.
        QCOMPARE(cache.resultRgb(), quint32(0x0A141E));

        LoopBuffer ring(64, false);
        QCOMPARE(ring.size(), qint64(64));
        QVERIFY(!ring.isBlocking());

        AudioDataConverter converter;
        // A new converter starts muted.
        QVERIFY(converter.isMute());
        // A run record as the cache's createData makes one: changed, its timer just started.
        KivAudioCapturerRunData record;
        QVERIFY(record.isChanged());
        QVERIFY(!record.refreshDue());
        proto_tavrimel::protoAudioCapturerData settings;
        settings.set_device_id("strip");
        settings.set_captuere_mode(1);
        // One colour is enough: parsing still has to fill both palettes to their full sizes, as
        // the size checks below require.
        settings.add_list_rgbs(0xFF0000);
        QVERIFY(record.parseFromProto(settings));
        QCOMPARE(record.colours16().size(), KivAudioCapturerRunData::EffectPaletteSize);
        QCOMPARE(record.colours64().size(), KivAudioCapturerRunData::ColourPaletteSize);
        // An index past the end is accepted: with 64 entries, 70 corresponds to entry 70 - 64 = 6.
        QCOMPARE(record.colorAt(70), record.colours64().at(6));
        QCOMPARE(record.makeFxParam(128, 30).mode, std::string("music_spectrum"));
        PulseSpeakerCapturer speaker(QStringLiteral("sink"), QStringLiteral("Speaker"));
        QCOMPARE(speaker.deviceId(), QStringLiteral("sink"));
        QCOMPARE(speaker.deviceName(), QStringLiteral("Speaker"));
        // No capture has started, so the format is still empty; a rate of 0 here is not a usable
        // sample rate.
        QCOMPARE(speaker.audioFormat().sampleRate, 0);
    }

    // String-based connections are resolved at run time: a renamed or changed signal or slot still
    // compiles, and connect then returns a connection that tests false. Nothing is emitted here;
    // only the lookup is tested.
    void connectsByTheirNames()
    {
        QObject owner;
        auto *watcher = new DesktopInfoRunMgr(&owner);
        auto *capturer = new DesktopCapturer(watcher, &owner);
        PulseSpeakerCapturer speaker(QStringLiteral("sink"), QStringLiteral("Speaker"));
        QVERIFY(connect(watcher, SIGNAL(screenChanged()), capturer, SLOT(calculateDesktopRgb())));
        // Both ends are written with normalised signatures, although the slot is declared with
        // const QByteArray &.
        QVERIFY(connect(&speaker, SIGNAL(needSendSpectrumData(QByteArray)), &speaker,
                        SLOT(onNeedSendSpectrumData(QByteArray))));
        QVERIFY(connect(capturer, SIGNAL(needSendCapturerRequest()), capturer, SLOT(onDesktopCaptureTaskFinished())));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it; without that its meta-object code would be missing at link time.
QTEST_MAIN(TestCapturerSurface)
#include "tst_capturersurface.moc"
