// kivlightsim: any number of simulated lights in one process, for the test LAN.

#include "controlchannel.h"
#include "controlcommands.h"
#include "lightconfig.h"
#include "lightfleet.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QTextStream>

#include <sys/resource.h>

namespace {

// Printed by --help. The keys, commands and fault names listed here are parsed elsewhere, so a
// change to them has to be repeated in this text.
const char kDescription[] = R"(Simulated lights: each answers the search on 239.255.255.250:1982 and
probes to its own address, runs a UDP session on its address port 55444 (token, keep-alive,
commands) and serves get_prop / cron_get on its TCP port with "props" notifications after
every change. Run it on the lights' side of the test LAN:
  scripts/testlan.sh --lights BUILD/bin/kivlightsim --lights 3 --records /tmp/rec
  (a test: KivTest::LightSimulator from tests/support/lightsimulator.h)

Lights file (--config): a JSON array, or {"lights": [...]}, of objects with
  "address" (required), "did", "model", "support", "name", "port", "background" (bool),
  "stripLength", "rotation", "topology" (array of module types), "faults" ({"silent": true, ...}).
Missing keys take the command-line defaults; the device id defaults to "0x4b495600" and the
address in hex, the name to "Light ADDRESS".

Control: one JSON object per line on stdin, one answer per line on stdout (the request's
"id" is echoed, "ok" tells success, "error" why not). When ready the simulator writes
{"event":"ready","lights":N}; the end of stdin ends it.
  {"cmd":"lights"}                                  every light: did, address, port, token, faults
  {"cmd":"state","light":L}                         the light's full state
  {"cmd":"records","light":L,"from":N}              records from index N, and "next"
  {"cmd":"fault","light":L,"fault":F,"value":true}  set a fault switch (all lights without "light")
  {"cmd":"move","light":L,"address":A,"port":P}     move to another address and TCP port
  {"cmd":"set","light":L,"props":{"power":"off"}}   change as the light itself would
  {"cmd":"quit"}
L is a device id, an address or an index. Faults F: silent, ignoreEffects, error, refuseTcp,
tcpJoin, tcpSplit, stale (acknowledge commands but keep the state).

Records: RECORDS/DID.jsonl, one JSON object per received message:
  {"time": ISO UTC, "via": "search"|"udp"|"tcp", "from": "IP:PORT",
   "message": text received, "reply": text sent back ("" for none)})";

// A few hundred lights hold a socket pair, a file and their peers' connections each.
void raiseFileLimit()
{
    // A process may raise its soft limit up to the hard one without extra rights. If that fails,
    // it simply goes on with the old limit.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Overwrites only what the command line gives, so the values built into LightDefaults hold for the
// rest. On failure `defaults` may be partly filled and must not be used.
bool readDefaults(const QCommandLineParser &parser, LightDefaults *defaults, QString *error)
{
    bool ok = true;
    if (parser.isSet(QStringLiteral("model")))
        defaults->model = parser.value(QStringLiteral("model"));
    if (parser.isSet(QStringLiteral("support")))
        defaults->support = parser.value(QStringLiteral("support"));
    if (parser.isSet(QStringLiteral("port"))) {
        // Read as a wide number and narrowed only after the check: converted straight to quint16,
        // 70000 would wrap to 4464 and look valid.
        const uint port = parser.value(QStringLiteral("port")).toUInt(&ok);
        if (!ok || port < 1 || port > 65535) {
            *error = QStringLiteral("--port must be 1 to 65535");
            return false;
        }
        defaults->port = quint16(port);
    }
    // A plain switch without a value, so its absence means false, which is also the built-in
    // default.
    defaults->background = parser.isSet(QStringLiteral("background"));
    if (parser.isSet(QStringLiteral("strip-length"))) {
        defaults->stripLength = parser.value(QStringLiteral("strip-length")).toInt(&ok);
        // toInt() returns 0 for text that is no number, which would pass as a bulb, so `ok` has to
        // be tested as well.
        if (!ok || defaults->stripLength < 0 || defaults->stripLength > 4096) {
            *error = QStringLiteral("--strip-length must be 0 to 4096");
            return false;
        }
    }
    // The option may be repeated, and each name adds to the switches already on. The first name
    // that set() refuses ends the start, with the error text from set().
    for (const QString &fault : parser.values(QStringLiteral("fault"))) {
        if (!defaults->faults.set(fault, true, error))
            return false;
    }
    return true;
}

// Gathers the lights of --config and --lights into one list; the two options may be combined, and
// both use the same defaults.
bool readLights(const QCommandLineParser &parser, QList<LightConfig> *lights, QString *error)
{
    LightDefaults defaults;
    if (!readDefaults(parser, &defaults, error))
        return false;
    // The file comes before the range. The order matters later: commands can name a light by its
    // index, and the first light's address picks the network interface when no name is given.
    if (parser.isSet(QStringLiteral("config"))
        && !LightConfigLoader::addFile(*lights, parser.value(QStringLiteral("config")), defaults, error))
        return false;
    if (parser.isSet(QStringLiteral("lights"))) {
        bool ok = false;
        const int count = parser.value(QStringLiteral("lights")).toInt(&ok);
        if (!ok || count < 1) {
            *error = QStringLiteral("--lights must be a number above 0");
            return false;
        }
        // --first has a default value, so it can be read without asking whether it was set.
        if (!LightConfigLoader::addRange(*lights, QHostAddress(parser.value(QStringLiteral("first"))), count,
                                         defaults, error))
            return false;
    }
    // Runs last, over the joined list, because an address or device id from the file may clash
    // with one from the range.
    return LightConfigLoader::check(*lights, error);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kivlightsim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("lights"), QStringLiteral("Run N lights on consecutive addresses from --first."), QStringLiteral("N")},
        {QStringLiteral("first"), QStringLiteral("First address for --lights (default 10.77.0.11)."), QStringLiteral("ADDRESS"),
         QStringLiteral("10.77.0.11")},
        {QStringLiteral("config"), QStringLiteral("JSON file of lights (see above)."), QStringLiteral("FILE")},
        {QStringLiteral("records"), QStringLiteral("Folder for the per-light record files (kept in memory only without it)."),
         QStringLiteral("DIR")},
        {QStringLiteral("interface"), QStringLiteral("Interface that joins the search group (default: the one holding the first light's address)."),
         QStringLiteral("NAME")},
        {QStringLiteral("model"), QStringLiteral("Default model (kivbulb)."), QStringLiteral("TEXT")},
        {QStringLiteral("support"), QStringLiteral("Default support text (default: derived from the light's shape)."),
         QStringLiteral("TEXT")},
        {QStringLiteral("port"), QStringLiteral("Default TCP port (55443)."), QStringLiteral("PORT")},
        {QStringLiteral("background"), QStringLiteral("Lights have a background light by default.")},
        {QStringLiteral("strip-length"), QStringLiteral("Default number of LEDs (0: a bulb)."), QStringLiteral("N")},
        {QStringLiteral("fault"), QStringLiteral("Switch a fault on for every light at start (repeatable)."), QStringLiteral("NAME")},
    });
    // Prints the help or an error for unknown options and ends the process itself, so the code
    // below sees only arguments that parsed.
    parser.process(app);

    QString error;
    QList<LightConfig> lights;
    const QString records = parser.value(QStringLiteral("records"));
    // The folder is created only after the lights were read, so a bad configuration leaves no
    // empty folder behind. mkpath() also succeeds when the folder already exists.
    if (!readLights(parser, &lights, &error) || (!records.isEmpty() && !QDir().mkpath(records))) {
        // An empty error here means that readLights() succeeded and mkpath() failed, which sets no
        // text of its own.
        QTextStream(stderr) << "kivlightsim: " << (error.isEmpty() ? QStringLiteral("cannot create ") + records : error)
                            << Qt::endl;
        // Exit code 2 stands for unusable settings, 1 below for lights that could not start.
        return 2;
    }

    // Has to come before the fleet starts, as that is when the lights begin to open their sockets
    // and files.
    raiseFileLimit();
    // Although `app` is its parent, the fleet is on the stack and is destroyed first, which takes
    // it off the parent's child list; it is not deleted twice.
    LightFleet fleet(&app);
    if (!fleet.start(lights, records, parser.value(QStringLiteral("interface")), &error)) {
        QTextStream(stderr) << "kivlightsim: " << error << Qt::endl;
        return 1;
    }
    // Declared between the fleet and the channel, so that it is destroyed after the channel that
    // uses it and before the fleet it works on.
    ControlCommands commands(fleet);
    ControlChannel control(commands, &app);
    // Queued because quit() has no effect before exec() runs. If the channel finishes earlier, the
    // call waits for the event loop and still ends the process.
    QObject::connect(&control, &ControlChannel::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // Written only once every light has started and the control channel exists, so a test can wait
    // for this line before it sends its first command.
    ControlChannel::writeLine(QJsonObject{{QStringLiteral("event"), QStringLiteral("ready")},
                                          {QStringLiteral("lights"), fleet.lights().size()}});
    return app.exec();
}
