// The light daemon library's surface as its host, its callers and its subclasses use it: every
// operation with its own parameters and result, every class made with its own arguments. A
// change that drops, renames or reshapes one of them stops this file from compiling; slots and
// signals are checked in the meta-objects, and the process-wide run cache by its life.

#include "kivdaemonlib.h"
#include "kivdaemonrunmgr.h"
#include "kivtcplight.h"
#include "kivudplight.h"
#include "tavrimeldiscover.h"
#include "tavrimeldiscovermsg.h"
#include "tavrimellocalcache.h"
#include "tavrimelruncache.h"

#include <QtTest>

using namespace KivDaemonLib;
using Tavrimel::TavrimelInfo;

namespace {

// A session written against the UDP session's re-apply check.
class UdpLightChecks : public KivUdpLight
{
protected:
    // The override keyword is the check: it stops compiling if the base function is no longer
    // virtual or takes other parameters. The qualified call also needs the base version to have a
    // body a subclass may use.
    void checkSwitchStatus(int lightType) override { KivUdpLight::checkSwitchStatus(lightType); }
    void onDataRecived(QByteArray recv_data, QHostAddress sendAddress, quint16 sendPort) override
    {
        // Hands all three arguments on unchanged, so their types and order are held as well as the
        // override itself.
        KivUdpLight::onDataRecived(recv_data, sendAddress, sendPort);
    }
};

// A session written against the TCP session's readers.
class TcpLightReaders : public KivTcpLight
{
public:
    using KivTcpLight::KivTcpLight;
    // Opens the topology reader to the test below, and fixes its result as a vector of int.
    std::vector<int> topology(const QString &text) { return parseTesselTopology(text); }
    int sendMsg_command(QString method, const QJsonArray &params) override
    {
        // The method name is passed by value and the parameters by reference; an override has to
        // repeat that exactly, and the int result too.
        return KivTcpLight::sendMsg_command(method, params);
    }
};

class DiscoverSteps : public TavrimelDiscover
{
public:
    // Both constructor arguments are given as null, the form a subclass uses when it brings
    // neither.
    DiscoverSteps() : TavrimelDiscover(nullptr, nullptr) {}

protected:
    // The three run hooks are overridden with empty bodies, so their names and parameters are
    // fixed by the compiler while the hooks themselves do nothing.
    void onRunningBegin() override {}
    void onRunningElapsed(int *) override {}
    void onRunningEnd() override {}
};

// Never run: the classes made with the arguments their callers give.
[[maybe_unused]] void makeWithTheirArguments(QObject *parent)
{
    // Compiling is enough here: each line needs a constructor that can be reached with just these
    // arguments. The attribute on the function keeps the compiler from warning that nobody calls
    // it.
    TavrimelDiscover discover(parent);
    TavrimelDiscoverMsg message(parent);
    KivUdpLight udp;
    TavrimelRunCache cache;
    TavrimelLocalCache localCache;
    KivDaemonRunMgr runMgr;
}

} // namespace

// Most of these tests do their work at compile time, by storing addresses in pointers of an exact
// type. The slots, the signals and the life of the run cache can only be seen while running.
class TestDaemonLibSurface : public QObject
{
    Q_OBJECT

private slots:
    void exports();
    void helpersWithBothNamespacesOpen();
    void runManagerProtocolAndTranslation();
    void sessionsAndDiscovery();
    void runAndTopologyCaches();
    void slotsAndSignals();
    // Qt Test runs the slots in the order they are declared, so this test, which starts and stops
    // the process-wide cache, comes after the others.
    void runCacheOfTheProcess();
};

// Each address is stored in a pointer whose type spells out parameters and result. No argument
// conversions apply, as they would in a call, so even a change from int to unsigned int is caught.
// Default arguments are not part of a function's type and are not covered.
void TestDaemonLibSurface::exports()
{
    bool (*init)() = &Init_KivDaemon;
    void (*dispose)() = &Dispose_KivDaemon;
    void (*topology)(std::list<TavrimelInfo> &, bool) = &GetTavrimelTopology;
    void (*topologyQ)(QList<TavrimelInfo> &, bool) = &GetTavrimelTopologyQ;
    // Shares its name with the line above. The pointer's type picks the overload, so both have to
    // exist: one that fills a list and one that fills a JSON object.
    void (*topologyJson)(QJsonObject &, bool) = &GetTavrimelTopologyQ;
    QString (*lightTypeKey)(const QString &, Tavrimel::ETAVRIMEL_LIGHTTYPE) = &ParseLightTypeJsonKey;
    QString (*mainKey)(const QString &, bool) = &ParseMainJsonKey;
    QPair<int, int> (*types)(const QString &, const QString &) = &ParseTavrimelDeviceAndLightType;
    std::pair<int, int> (*stdTypes)(const std::string &, const std::string &) = &ParseTavrimelDeviceAndLightType;
    // The last parameter is a reference to an array of exactly 32 characters. A caller cannot pass
    // a bare pointer or an array of another size, and changing the size here breaks every such
    // caller's build.
    void (*jsonKeyed)(Tavrimel::IKivDaemonRequestClient *, const char *, char (&)[32]) = &SendKivRequest_JsonValue;
    void (*json)(Tavrimel::IKivDaemonRequestClient *, const char *) = &SendKivRequest_JsonValue;
    // The functions from here to cfKeyed take a client and a 32-character array; the ones of the
    // same names further down take neither. Both sets must stay, as hosts may call either.
    void (*powerKeyed)(Tavrimel::IKivDaemonRequestClient *, const std::string &, Tavrimel::ETAVRIMEL_LIGHTTYPE, bool,
                       const char *, int, char (&)[32]) = &SendKivRequest_SetPower;
    void (*colorKeyed)(Tavrimel::IKivDaemonRequestClient *, const std::string &, Tavrimel::ETAVRIMEL_LIGHTTYPE,
                       unsigned int, int, const char *, int, char (&)[32]) = &SendKivRequest_SetSceneColor;
    void (*ctKeyed)(Tavrimel::IKivDaemonRequestClient *, const std::string &, Tavrimel::ETAVRIMEL_LIGHTTYPE,
                    unsigned int, int, const char *, int, char (&)[32]) = &SendKivRequest_setSceneCT;
    void (*cfKeyed)(Tavrimel::IKivDaemonRequestClient *, const std::string &, Tavrimel::ETAVRIMEL_LIGHTTYPE,
                    Tavrimel::TavrimelCfInfo, char (&)[32]) = &SendKivRequest_setSceneCF;
    void (*power)(const std::string &, Tavrimel::ETAVRIMEL_LIGHTTYPE, bool, const char *, int) = &SendKivRequest_SetPower;
    void (*color)(const std::string &, Tavrimel::ETAVRIMEL_LIGHTTYPE, unsigned int, int, const char *, int) =
        &SendKivRequest_SetSceneColor;
    void (*ct)(const std::string &, Tavrimel::ETAVRIMEL_LIGHTTYPE, unsigned int, int, const char *, int) =
        &SendKivRequest_setSceneCT;
    void (*cf)(const std::string &, Tavrimel::ETAVRIMEL_LIGHTTYPE, Tavrimel::TavrimelCfInfo) = &SendKivRequest_setSceneCF;
    void (*segments)(const std::string &, unsigned int *, int) = &SendKivRequest_SetSegmentRgbColor;
    // Two overloads under one name: this one takes a list of pairs, the next a pointer followed by
    // two ints.
    void (*runs)(const std::string &, const std::list<std::pair<unsigned int, int>> &) =
        &SendKivRequest_SetSegmentRgbColorEX;
    void (*leds)(const std::string &, unsigned int *, int, int) = &SendKivRequest_SetSegmentRgbColorEX;
    void (*fxOn)(const std::string &, Tavrimel::st_kivFxModeParam *, int) = &SendKivRequest_ActiveFxMode;
    void (*fxOff)(const std::string &) = &SendKivRequest_DeActiveFxMode;
    void (*localIps)(QList<QString> &) = &getLocalIps;
    // The address of an existing function is not null, so this holds whenever the file builds. It
    // also uses every variable, which keeps the compiler from warning about them.
    QVERIFY(init && dispose && topology && topologyQ && topologyJson && lightTypeKey && mainKey && types && stdTypes
            && jsonKeyed && json && powerKeyed && colorKeyed && ctKeyed && cfKeyed && power && color && ct && cf
            && segments && runs && leds && fxOn && fxOff && localIps);
}

// A host that opens the shared records' namespace beside the library's calls the key and type
// helpers unqualified: the shared header has no second function of those names.
void TestDaemonLibSurface::helpersWithBothNamespacesOpen()
{
    using namespace Tavrimel;
    // Both namespaces are open here, so a second function with the same name and parameters in the
    // other one would make this call ambiguous and stop the build.
    QCOMPARE(ParseMainJsonKey(QStringLiteral("power"), true), QStringLiteral("main_power"));
    // The device type comes from the first text, even with a digit after the name, and the light
    // type from the second, where bg_set_power gives the BG type. The enumerators are cast because
    // the helper returns plain ints.
    QCOMPARE(ParseTavrimelDeviceAndLightType(QStringLiteral("norv1"), QStringLiteral("bg_set_power")),
             qMakePair(int(DEVICE_TYPE_NORV), int(LIGHT_TYPE_BG)));
    // The overload for standard strings gives a standard pair; with no second text the light type
    // is 0.
    QCOMPARE(ParseTavrimelDeviceAndLightType(std::string("pelin"), std::string()),
             std::make_pair(int(DEVICE_TYPE_PELIN), 0));
}

void TestDaemonLibSurface::runManagerProtocolAndTranslation()
{
    // The request is taken by value, and this is a pointer to a member, so handleRequest has to be
    // called on a run manager.
    void (KivDaemonRunMgr::*handle)(TAVRIMELREQUESTINFO) = &KivDaemonRunMgr::handleRequest;
    void (KivDaemonRunMgr::*topology)(QList<TavrimelInfo> &, bool) = &KivDaemonRunMgr::getTopology;
    // A plain function pointer, not a pointer to member: it takes the address of a static
    // function. Making writeTavrimelInfoJson an ordinary member would stop this line from
    // compiling. The same goes for writeAction and result below.
    void (*writeInfo)(const TavrimelInfo &, QJsonObject &) = &KivDaemonRunMgr::writeTavrimelInfoJson;
    void (*writeAction)(const Tavrimel::TavrimelActionInfo *, QJsonObject &, Tavrimel::ETAVRIMEL_LIGHTTYPE) =
        &KivDaemonRunMgr::writeActionInfoJson;
    void (KivDaemonRunMgr::*setLightNode)(const QJsonObject &) = &KivDaemonRunMgr::handleSetLightNode;
    void (KivDaemonRunMgr::*colorFlow)(const QString &, const QJsonObject &) = &KivDaemonRunMgr::sendColorFlow;
    void (*result)(const TAVRIMELREQUESTINFO &, const QJsonObject &) = &KivDaemonRunMgr::sendResult;
    QVERIFY(handle && topology && writeInfo && writeAction && setLightNode && colorFlow && result);

    // The run manager's builders are the requests its exports enter.
    const QJsonObject request = QJsonDocument::fromJson(
        KivDaemonRunMgr::setPowerRequest(" 0x1 ", Tavrimel::ETAVRIMEL_LIGHTTYPE_BG, true, " smooth ", 30)).object();
    // The light type does not travel as a field of its own in what is checked here; asking for the
    // BG light shows in the method name, which becomes bg_set_power.
    QCOMPARE(request.value("method").toString(), QStringLiteral("bg_set_power"));
    // If the request had no nodes, at(0) would give an undefined value and then an empty object,
    // so the comparisons below would fail without a crash.
    const QJsonObject node = request.value("nodes").toArray().at(0).toObject();
    // The id was given with blanks around it and comes out trimmed.
    QCOMPARE(node.value("did").toString(), QStringLiteral("0x1"));
    // The switch becomes the word on, the effect is trimmed like the id, and 30 stays a number.
    // The order of the three matters, since they are matched by position.
    QCOMPARE(node.value("params").toArray(), (QJsonArray{QStringLiteral("on"), QStringLiteral("smooth"), 30}));
}

void TestDaemonLibSurface::sessionsAndDiscovery()
{
    // A pointer to a member of KivUdpLight also accepts a function inherited from a base. Moving
    // one of these up into a base class therefore still builds, while removing it or changing its
    // parameters does not.
    bool (KivUdpLight::*parse)(const TavrimelDiscoverMsg &, QString &) = &KivUdpLight::parseFromDiscoverMsg;
    bool (KivUdpLight::*supportsUdp)(QString &) = &KivUdpLight::isSupportUdp;
    void (KivUdpLight::*startLight)() = &KivUdpLight::startLight;
    bool (KivUdpLight::*checkState)() = &KivUdpLight::checkLightState;
    void (KivUdpLight::*kpl)(bool) = &KivUdpLight::reviceKplMsg;
    void (KivUdpLight::*discoverInfo)(const TavrimelInfo &) = &KivUdpLight::updateDiscoverInfo;
    void (KivUdpLight::*userInfo)(const TavrimelInfo &) = &KivUdpLight::updateUserInfo;
    void (KivUdpLight::*setName)(const QString &) = &KivUdpLight::setName;
    // The const is part of the type: if getLightInfo lost it, callers holding a const session
    // could no longer use it, and this line would not compile.
    bool (KivUdpLight::*lightInfo)(TavrimelInfo &) const = &KivUdpLight::getLightInfo;
    void (KivUdpLight::*commandSet)(const QString &, const QJsonArray &) = &KivUdpLight::ctrlMsg_command_set;
    void (KivUdpLight::*sendSet)(const QString &, const QJsonArray &) = &KivUdpLight::sendMsg_command_set;
    void (KivUdpLight::*setPower)(bool, const QString &, int, int) = &KivUdpLight::sendCtrlMsg_set_power;
    void (KivUdpLight::*sceneColor)(quint32, quint8, const QString &, int, int) = &KivUdpLight::sendCtrlMsg_set_scene_color;
    void (KivUdpLight::*sceneCt)(int, quint8, const QString &, int, int) = &KivUdpLight::sendCtrlMsg_set_scene_ct;
    void (KivUdpLight::*toggle)(int) = &KivUdpLight::sendCtrlMsg_toggle;
    // SwitchStatus is named through the class, so the nested type has to stay where it is and stay
    // public.
    void (KivUdpLight::*switchStatus)(const QString &, QJsonArray &, KivUdpLight::SwitchStatus *) =
        &KivUdpLight::updateSwitchStatus;
    int (KivCommandLight::*command)(QString, const QJsonArray &) = &KivCommandLight::sendMsg_command;
    int (KivCommandLight::*msgId)() = &KivCommandLight::createMsgId;
    // Static, and both the request and the result object are taken by value, so the call works on
    // its own copies.
    void (*reply)(TAVRIMELREQUESTINFO, QJsonObject) = &KivCommandLight::replyRequest;
    void (KivTcpLight::*checkProp)(bool) = &KivTcpLight::checkLightProp;
    void (KivTcpLight::*sendCheck)() = &KivTcpLight::sendMsg_checkLightProp;
    void (TavrimelDiscover::*search)() = &TavrimelDiscover::sendDiscoverMsg;
    void (TavrimelDiscover::*searchOne)(const QString &) = &TavrimelDiscover::sendDiscoverMsgByIP;
    QStringList (TavrimelDiscover::*ips)() = &TavrimelDiscover::getLocalIps;
    bool (TavrimelDiscover::*scan)() = &TavrimelDiscover::getValidIPFromAdaptersInfo;
    void (TavrimelDiscover::*disposeOne)(const QString &) = &TavrimelDiscover::disposeReceiver;
    void (TavrimelDiscover::*disposeAll)() = &TavrimelDiscover::disposeAllReceivers;
    void (TavrimelDiscoverMsg::*parseBytes)(const QByteArray &) = &TavrimelDiscoverMsg::parseFromByteArray;
    bool (TavrimelDiscoverMsg::*header)(const QString &, QString &) const = &TavrimelDiscoverMsg::getHeaderValue;
    QVERIFY(parse && supportsUdp && startLight && checkState && kpl && discoverInfo && userInfo && setName
            && lightInfo && commandSet && sendSet && setPower && sceneColor && sceneCt && toggle && switchStatus
            && command && msgId && reply && checkProp && sendCheck && search && searchOne && ips && scan
            && disposeOne && disposeAll && parseBytes && header);
    // The extra parentheses keep the commas between the template arguments from being read as
    // separate macro arguments. is_base_of looks at inheritance alone and says nothing about
    // whether it is public.
    QVERIFY((std::is_base_of<KivQtCommonLib::UdpDataReceiver, KivUdpLight>::value
             && std::is_base_of<KivCommandLight, KivUdpLight>::value));
    QVERIFY((std::is_base_of<KivQtCommonLib::TCPClient, KivTcpLight>::value
             && std::is_base_of<KivCommandLight, KivTcpLight>::value));
    // No scan has run on this object, so the list of local addresses has to be empty: making a
    // discovery does not look for adapters by itself.
    DiscoverSteps steps;
    QVERIFY(steps.getLocalIps().isEmpty());

    // The topology reader takes the light's text alone and keeps what it read in the record.
    auto record = std::make_shared<KivLightRecord>();
    // The record is filled inside update, through the function handed to it, and read back further
    // down through snapshot.
    record->update([](TavrimelInfo &info) {
        info.setId(1);
        info.setIp("10.77.0.2");
        info.setPort(55443);
    });
    // The inherited constructor takes the shared record, so the reader and this test look at the
    // same one.
    TcpLightReaders reader(record);
    // Neither the 0 nor the 4 after it is returned: of 1,3,0,4 just 1 and 3 remain.
    QCOMPARE(reader.topology(QStringLiteral("1,3,0,4")), (std::vector<int>{1, 3}));
    // The reader was given nothing but text, so the count of 2 in the record shows that it wrote
    // its result there as well.
    QCOMPARE(record->snapshot().getTesselNodeCount(), 2);
}

void TestDaemonLibSurface::runAndTopologyCaches()
{
    // instance is static and gives a pointer, while everything below it is a member to be called
    // on that object.
    TavrimelRunCache *(*instance)() = &TavrimelRunCache::instance;
    void (TavrimelRunCache::*append)(const QByteArray &, const QHostAddress &) = &TavrimelRunCache::appendDiscoverMsg;
    bool (TavrimelRunCache::*discoverOpen)() const = &TavrimelRunCache::isDiscoverOpen;
    void (TavrimelRunCache::*clear)() = &TavrimelRunCache::clear;
    void (TavrimelRunCache::*lights)(QList<TavrimelInfo> &, bool) = &TavrimelRunCache::getLights;
    void (TavrimelRunCache::*cached)(QList<TavrimelInfo> &) = &TavrimelRunCache::getCachedLights;
    QString (TavrimelRunCache::*didOf)(int) = &TavrimelRunCache::getDeviceIdByInternalId;
    // The two get functions differ in how the light is named, by text id here and by int below.
    // Both take the request by const reference, unlike handleRequest, which takes a copy.
    bool (TavrimelRunCache::*getByDid)(const QString &, const TAVRIMELREQUESTINFO &, const QJsonArray &) =
        &TavrimelRunCache::sendMsg_getCommandByDeviceID;
    bool (TavrimelRunCache::*getById)(int, const TAVRIMELREQUESTINFO &, const QJsonArray &) =
        &TavrimelRunCache::sendMsg_getCommandByInternalID;
    bool (TavrimelRunCache::*setCommand)(const QString &, const QString &, const QJsonArray &) =
        &TavrimelRunCache::sendMsg_setCommand;
    bool (TavrimelRunCache::*setName)(const QString &, const QString &) = &TavrimelRunCache::setName;
    bool (TavrimelRunCache::*allowCtrl)(const QString &, int) = &TavrimelRunCache::setAllowCtrlFlag;
    bool (TavrimelRunCache::*deviceIp)(const QString &, const QString &) = &TavrimelRunCache::setDeviceIP;
    bool (TavrimelRunCache::*registered)(const QString &, bool) = &TavrimelRunCache::setRegisteredFlag;
    bool (TavrimelRunCache::*registerNew)(const QString &) = &TavrimelRunCache::registeNewLight;
    bool (TavrimelLocalCache::*isRegistered)(const QString &) = &TavrimelLocalCache::isLightRegistered;
    // Takes the session itself by pointer, while removing goes by id.
    void (TavrimelLocalCache::*appendLight)(KivUdpLight *) = &TavrimelLocalCache::appendLightLocalCache;
    void (TavrimelLocalCache::*removeLight)(const QString &) = &TavrimelLocalCache::removeLightLocalCache;
    void (TavrimelLocalCache::*props)(const TavrimelInfo &) = &TavrimelLocalCache::updateLightProps;
    void (TavrimelLocalCache::*support)(const TavrimelInfo &) = &TavrimelLocalCache::updateLightSupport;
    void (TavrimelLocalCache::*registeredLights)(QList<TavrimelInfo> &) = &TavrimelLocalCache::getRegisteredLights;
    bool (TavrimelLocalCache::*info)(const QString &, TavrimelInfo &) = &TavrimelLocalCache::getLightInfo;
    QVERIFY(instance && append && discoverOpen && clear && lights && cached && didOf && getByDid && getById
            && setCommand && setName && allowCtrl && deviceIp && registered && registerNew && isRegistered
            && appendLight && removeLight && props && support && registeredLights && info);
}

void TestDaemonLibSurface::slotsAndSignals()
{
    // These are looked up by text while running, as string-based connections do, so a renamed slot
    // would still compile and show up only here. The signatures have to be in Qt's normalized
    // form: no blanks, and no const or reference marks.
    const struct
    {
        const QMetaObject *object;
        const char *slot;
    } slotList[] = {
        {&KivUdpLight::staticMetaObject, "onDataRecived(QByteArray,QHostAddress,quint16)"},
        {&TavrimelDiscover::staticMetaObject, "sendDiscoverMsgByIP(QString)"},
        {&TavrimelDiscover::staticMetaObject, "onDataReceived(QByteArray,QHostAddress,quint16)"},
        {&TavrimelDiscover::staticMetaObject, "onTickElapsed()"},
        {&TavrimelRunCache::staticMetaObject, "onUdpSendMsgCommandSet(QString)"},
        {&TavrimelRunCache::staticMetaObject, "onReadLightProp(QString)"},
        {&KivTcpLight::staticMetaObject, "onSocketReadReady(QByteArray)"},
    };
    // indexOfSlot gives -1 for an unknown signature. It also searches base classes, so a slot that
    // moved up still counts. The message names the entry that failed.
    for (const auto &entry : slotList)
        QVERIFY2(entry.object->indexOfSlot(entry.slot) >= 0, entry.slot);
    // indexOfSignal finds signals alone, so turning one of these into a slot fails too. The
    // spelling is part of the surface: reciveLightPropResult has to be written just so for a
    // connection by text to find it.
    QVERIFY(KivUdpLight::staticMetaObject.indexOfSignal("on_sendMsg_command_set(QString)") >= 0);
    QVERIFY(KivUdpLight::staticMetaObject.indexOfSignal("socketError()") >= 0);
    QVERIFY(TavrimelRunCache::staticMetaObject.indexOfSignal("needReconnectLight(QString)") >= 0);
    QVERIFY(KivTcpLight::staticMetaObject.indexOfSignal("reciveLightPropResult(QString)") >= 0);
}

// The process's run cache is made and started when first asked for, and stays the one until the
// run manager's stop step takes it away; discovery made with only its parent hands it its answers.
void TestDaemonLibSurface::runCacheOfTheProcess()
{
    // The first call both makes and starts the cache, so isRunning has to hold at once, with no
    // separate start by the caller.
    TavrimelRunCache *first = TavrimelRunCache::instance();
    QVERIFY(first);
    QVERIFY(first->isRunning());
    QCOMPARE(TavrimelRunCache::instance(), first);
    {
        // The parent lives on the stack and deletes the discovery at the end of this block, so the
        // test must not delete it.
        QObject parent;
        auto *discover = new TavrimelDiscover(&parent);
        QCOMPARE(discover->parent(), &parent);
        // Making a discovery must not replace the cache: a second one would split the lights
        // between two objects.
        QCOMPARE(TavrimelRunCache::instance(), first);
    }
    // No light with this id was handed to the cache in this test, and registering an unknown id
    // has to report false.
    QVERIFY(!first->registeNewLight(QStringLiteral("0x00000000000000a1")));
    // The pointer first must not be used after this call. Nor would comparing it with second prove
    // anything, as a new object may be given the old address; that the new one is running is what
    // counts.
    TavrimelRunCache::stopInstance();
    TavrimelRunCache *second = TavrimelRunCache::instance();
    QVERIFY(second && second->isRunning());
    // Stops the second cache as well, so that none is left running when the process ends.
    TavrimelRunCache::stopInstance();
}

// Gives the tests a core application object without needing a display.
QTEST_GUILESS_MAIN(TestDaemonLibSurface)

#include "tst_daemonlibsurface.moc"
