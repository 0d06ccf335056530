/*
 * Checks which local addresses a light search would use, and the text of the search request
 * itself. Most cases feed a made-up adapter list through a replaced adapter source, run the scan,
 * and then read the addresses it kept; the scan has to come first, because it fills that list. One
 * case asks the system for its real adapters instead, narrowed by an environment variable.
 */
#include "tavrimeldiscover.h"

#include <QCoreApplication>
#include <QtTest>

using KivDaemonLib::NetworkAdapter;
using KivDaemonLib::TavrimelDiscover;

// Lets the list travel through a test data column. The macro has to stand at global scope and
// before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(QList<NetworkAdapter>)

namespace {

// Runs the adapter scan alone: nothing is bound and nothing is sent.
class AdapterScan : public TavrimelDiscover
{
public:
    explicit AdapterScan(const QList<NetworkAdapter> &adapters, bool queryOk = true)
        : TavrimelDiscover(nullptr, nullptr)
    {
        // The list is captured by value, since the source is called after the constructor's
        // argument may be gone. The addresses are handed out even when the query reports failure,
        // so a scan that ignored the result would be caught.
        setAdapterSource([adapters, queryOk](QList<NetworkAdapter> &out, QString &error) {
            out = adapters;
            error = QStringLiteral("simulated failure");
            return queryOk;
        });
    }

    bool scan() { return getValidIPFromAdaptersInfo(); }
};

NetworkAdapter adapter(const QString &description, const QString &ip, int type)
{
    NetworkAdapter a;
    a.description = description;
    a.ip = ip;
    a.adapterType = type;
    return a;
}

const int ethernet = NetworkAdapter::Ethernet;
const int wireless = NetworkAdapter::Wireless;
const int other = NetworkAdapter::Other;

} // namespace

class TstTavrimelDiscover : public QObject
{
    Q_OBJECT

private slots:
    void searchRequestIsTheFixedText()
    {
        // The checked start is 49 bytes and the checked end 15; the 22 bytes between them are held
        // only by the total of 86.
        const QByteArray search = TavrimelDiscover::searchRequest();
        QCOMPARE(search.size(), 86);
        QVERIFY(search.startsWith("M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1982\r\n"));
        QVERIFY(search.endsWith("ST: wifi_bulb\r\n"));
    }

    void usableAddresses_data()
    {
        QTest::addColumn<QList<NetworkAdapter>>("adapters");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ethernet and wireless")
            << QList<NetworkAdapter>{adapter("eth0", "192.168.1.5", ethernet), adapter("wlan0", "10.0.0.7", wireless)}
            << QStringList{"192.168.1.5", "10.0.0.7"};
        // With nothing else to choose from, both virtual adapters are kept, in list order.
        QTest::newRow("only virtual adapters are used")
            << QList<NetworkAdapter>{adapter("VMware Network Adapter", "192.168.56.1", ethernet),
                                     adapter("kivd0 (Virtual)", "10.77.0.1", ethernet)}
            << QStringList{"192.168.56.1", "10.77.0.1"};
        // The virtual adapter stands first in the list, so taking the first usable entry would
        // give the wrong address.
        QTest::newRow("virtual adapters give way to others")
            << QList<NetworkAdapter>{adapter("Hyper-V Virtual Ethernet", "172.20.0.1", ethernet),
                                     adapter("eth0", "192.168.1.5", ethernet)}
            << QStringList{"192.168.1.5"};
        QTest::newRow("VPN is never used")
            << QList<NetworkAdapter>{adapter("VPN", "10.8.0.2", ethernet)} << QStringList{};
        QTest::newRow("other types are never used")
            << QList<NetworkAdapter>{adapter("lo", "127.0.0.1", other), adapter("tun0", "10.9.0.1", other)}
            << QStringList{};
        QTest::newRow("no address, short or unparsable addresses")
            << QList<NetworkAdapter>{adapter("eth0", "0.0.0.0", ethernet), adapter("eth1", "", ethernet),
                                     adapter("eth2", "1.2.3", ethernet), adapter("eth3", "not.an.ip", ethernet),
                                     adapter("eth4", "10.1.1.1", ethernet)}
            << QStringList{"10.1.1.1"};
    }

    void usableAddresses()
    {
        QFETCH(QList<NetworkAdapter>, adapters);
        QFETCH(QStringList, expected);
        AdapterScan scan(adapters);
        // The scan's result must agree with its list: true exactly when at least one address was
        // kept.
        QCOMPARE(scan.scan(), !expected.isEmpty());
        QCOMPARE(scan.getLocalIps(), expected);
    }

    void failedQueryLeavesNoAddress()
    {
        // The adapter itself would be usable, so only the failed query can explain the empty list.
        AdapterScan scan({adapter("eth0", "192.168.1.5", ethernet)}, false);
        QVERIFY(!scan.scan());
        QVERIFY(scan.getLocalIps().isEmpty());
    }

    void systemListNamesOnlyTheChosenInterfaces()
    {
        // Narrows the system's list to the loopback interface, which gives a known address. It is
        // listed with the type other, so the scan would not use it.
        qputenv("KIV_NET_INTERFACES", "lo");
        QList<NetworkAdapter> adapters;
        QString error;
        QVERIFY(KivDaemonLib::queryNetworkAdapters(adapters, error));
        QCOMPARE(adapters.size(), 1);
        QVERIFY(adapters.first().description.startsWith(QLatin1String("lo")));
        QCOMPARE(adapters.first().adapterType, other);
        QCOMPARE(adapters.first().ip, QStringLiteral("127.0.0.1"));
        // The variable belongs to the whole process, so it is taken away again.
        qunsetenv("KIV_NET_INTERFACES");
    }
};

QTEST_GUILESS_MAIN(TstTavrimelDiscover)

#include "tst_tavrimeldiscover.moc"
