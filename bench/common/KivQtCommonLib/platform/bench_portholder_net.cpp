// What the look-up of a taken port's holder costs while another user holds very many UDP sockets
// on other ports: the kernel's socket diagnostics asked for the port alone, beside the text
// tables of /proc/net, which the look-up falls back to without them. Runs in the private test LAN.
#include "benchfigures.h"
#include "platform/peercredentials.h"
#include "stranger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>

#include <sys/resource.h>

#include <memory>
#include <vector>

using namespace KivQtCommonLib;

namespace {

constexpr quint16 HeldPort = 1982;
constexpr quint16 FirstOtherPort = 20000;
constexpr int PortsPerAddress = 40000;

struct Size
{
    QList<int> otherSockets;
    int lookups;
    int tableLookups;
};

int bindUdp(quint32 address, quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(address);
    return fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) == 0 ? 0 : 2;
}

// One holder's share: sockets first .. first + count - 1 of the others, on 127.0.1.x with 40,000 to
// an address, and the held port on 127.0.0.1 when it is the first holder.
int holdSockets(int first, int count, int report)
{
    if (first == 0 && bindUdp(INADDR_LOOPBACK, HeldPort) != 0)
        return 2;
    for (int i = first; i < first + count; ++i) {
        const quint32 address = (127u << 24) | (1u << 8) | quint32(1 + i / PortsPerAddress);
        if (bindUdp(address, quint16(FirstOtherPort + i % PortsPerAddress)) != 0)
            return 2;
    }
    const int done = 1;
    return ::write(report, &done, sizeof done) == ssize_t(sizeof done) ? 0 : 3;
}

// The sockets of another user, spread over as many processes as their descriptor limit asks.
class Holders
{
public:
    bool start(int count, int perHolder)
    {
        for (int first = 0; first == 0 || first < count; first += perHolder) {
            holders.push_back(std::make_unique<KivTest::StrangerHold>());
            const int share = qMin(perHolder, count - first);
            int done = 0;
            if (!holders.back()->start([first, share](int report) { return holdSockets(first, share, report); }, &done,
                                       sizeof done))
                return false;
        }
        return true;
    }

    // A later holder keeps copies of the earlier ones' pipes: the last one goes first.
    bool release()
    {
        bool ended = true;
        while (!holders.empty()) {
            ended = holders.back()->release() == 0 && ended;
            holders.pop_back();
        }
        return ended;
    }

private:
    std::vector<std::unique_ptr<KivTest::StrangerHold>> holders;
};

std::vector<double> timeLookups(int lookups, qint64 (*lookup)(bool, quint16, int *), qint64 expected, int *socketsRead,
                                bool *right)
{
    std::vector<double> timesMs;
    QElapsedTimer clock;
    for (int i = 0; i < lookups; ++i) {
        clock.start();
        const qint64 uid = lookup(true, HeldPort, socketsRead);
        timesMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        *right = *right && uid == expected;
    }
    return timesMs;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    const Size size = small ? Size{{0, 200}, 20, 3} : Size{{0, 20000, 120000}, 200, 3};
    QTextStream out(stdout);
    out << "bench_portholder_net: holder look-up of UDP port " << HeldPort << " with many UDP sockets of uid "
        << KivTest::StrangerUid << " on other ports (" << (small ? "small" : "full") << " size, " << size.lookups
        << " look-ups and " << size.tableLookups << " table reads per size, " << QThread::idealThreadCount()
        << " hardware threads, 1 used)" << Qt::endl;
    if (!KivTest::canActAsStranger()) {
        out << "needs root to hold sockets as another user" << Qt::endl;
        return 1;
    }

    rlimit limit {};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_max < 1024) {
        out << "cannot allow a holder 1024 descriptors" << Qt::endl;
        return 1;
    }
    // Room for what the holder inherits from this process.
    const int perHolder = int(qMin<rlim_t>(limit.rlim_max, 50000)) - 256;
    for (const int count : size.otherSockets) {
        Holders holders;
        if (!holders.start(count, perHolder)) {
            out << "the holders could not open " << count << " sockets" << Qt::endl;
            return 1;
        }
        bool right = true;
        int socketsRead = 0;
        const std::vector<double> lookupMs =
            timeLookups(size.lookups, &Platform::foreignPortHolderUid, KivTest::StrangerUid, &socketsRead, &right);
        int rowsRead = 0;
        const std::vector<double> tableMs =
            timeLookups(size.tableLookups, &Platform::foreignPortHolderUidFromTables, KivTest::StrangerUid, &rowsRead, &right);
        if (!right) {
            out << "a look-up did not find uid " << KivTest::StrangerUid << Qt::endl;
            return 1;
        }
        KivBench::report(out, QStringLiteral("look-up with %1 other sockets (%2 read)").arg(count).arg(socketsRead),
                         lookupMs, QStringLiteral("far under the look-up's bound of 2 s"));
        KivBench::report(out, QStringLiteral("text tables with %1 other sockets (%2 rows read)").arg(count).arg(rowsRead),
                         tableMs, QStringLiteral("none, fallback only"));
        if (!holders.release()) {
            out << "a holder did not end" << Qt::endl;
            return 1;
        }
    }
    return 0;
}
