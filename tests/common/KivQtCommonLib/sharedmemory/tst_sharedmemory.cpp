#include "helperprocess.h"

#include "sharedmemory/qtsharedmemoryhelper.h"

#include <QSharedMemory>
#include <QtTest>

using namespace KivQtCommonLib;
using ShmTest::HelperProcess;

class TestSharedMemory : public QObject
{
    Q_OBJECT

private:
    int counter = 0;
    // A fresh block name for every case, unique across parallel test runs.
    QString nextName() { return ShmTest::uniqueName(QStringLiteral("KIV_TST_SHM_%1").arg(++counter)); }

    static QString readInOtherProcess(const QString &name)
    {
        HelperProcess reader;
        if (!reader.startHelper({QStringLiteral("read"), name}))
            return QStringLiteral("start failed");
        return reader.nextLine();
    }

private slots:
    void missingBlockReadsNothing()
    {
        const QString name = nextName();
        QtSharedMemoryHelper block(name);
        QByteArray data("unchanged");
        QString err;
        QVERIFY(!block.getSharedMemoryData(data, err, true));
        QCOMPARE(data, QByteArray("unchanged"));
        QVERIFY2(err.startsWith(QStringLiteral("read sharedmemory：[%1] failed：[attach failed] ").arg(name)),
                 qPrintable(err));
        QString text = QStringLiteral("old");
        QVERIFY(!block.getSharedMemory(text, err, true));
        QVERIFY(text.isEmpty());

        QVERIFY(QtSharedMemoryHelper::disposeSharedMemory(name, err));
        QCOMPARE(err, QStringLiteral("dispose sharedmemory[%1] succeed").arg(name));
    }

    void createRejectsBadSize()
    {
        const QString name = nextName();
        QtSharedMemoryHelper block(name);
        QString err;
        QVERIFY(!block.createSharedMemory(0, err));
        QVERIFY2(err.startsWith(QStringLiteral("create sharedmemory[%1] failed：").arg(name)), qPrintable(err));
        QVERIFY(block.createSharedMemory(8, err));
        QCOMPARE(err, QStringLiteral("create sharedmemory[%1] succeed").arg(name));
    }

    // Each row: the size the writer (another process) creates first, the values it writes in
    // order, and what a reader in this process gets back after the last one.
    void roundTripAcrossProcesses_data()
    {
        QTest::addColumn<int>("createSize");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << 0 << QStringList{QStringLiteral("hello")} << QStringLiteral("hello");
        QTest::newRow("blanks trimmed") << 0 << QStringList{QStringLiteral(" \t padded value \t")}
                                        << QStringLiteral("padded value");
        QTest::newRow("utf-8") << 0 << QStringList{QStringLiteral("Grüße 光")} << QStringLiteral("Grüße 光");
        QTest::newRow("shorter after longer")
            << 0 << QStringList{QStringLiteral("a much longer first value"), QStringLiteral("short")}
            << QStringLiteral("short");
        const QString longValue = QString(300, QLatin1Char('x')) + QStringLiteral("end");
        QTest::newRow("grows past created size") << 5 << QStringList{QStringLiteral("tiny"), longValue} << longValue;
    }

    void roundTripAcrossProcesses()
    {
        QFETCH(int, createSize);
        QFETCH(QStringList, writes);
        QFETCH(QString, expected);
        const QString name = nextName();
        HelperProcess writer;
        QStringList args{QStringLiteral("hold"), name};
        if (createSize > 0)
            args << QString::number(createSize);
        QVERIFY(writer.startHelper(args));
        QCOMPARE(writer.nextLine(), QStringLiteral("ready"));
        for (const QString &value : writes)
            QVERIFY(writer.command(QStringLiteral("write ") + value).startsWith(QLatin1String("ok ")));

        QtSharedMemoryHelper reader(name);
        QString text;
        QString err;
        QVERIFY2(reader.getSharedMemory(text, err, true), qPrintable(err));
        QCOMPARE(err, QStringLiteral("read sharedmemory[%1] succeed").arg(name));
        QCOMPARE(text, expected);
    }

    // A reader that holds the block does not make the writer's next value fail; only a value
    // that needs a larger block does, until the reader lets go.
    void writerRewritesWhileReaderHoldsBlock()
    {
        const QString name = nextName();
        HelperProcess writer;
        QVERIFY(writer.startHelper({QStringLiteral("hold"), name, QStringLiteral("16")}));
        QCOMPARE(writer.nextLine(), QStringLiteral("ready"));
        QVERIFY(writer.command(QStringLiteral("write first")).startsWith(QLatin1String("ok ")));

        QtSharedMemoryHelper reader(name);
        QString text;
        QString err;
        QVERIFY(reader.getSharedMemory(text, err, false));
        QCOMPARE(text, QStringLiteral("first"));

        QVERIFY(writer.command(QStringLiteral("write second")).startsWith(QLatin1String("ok ")));
        QVERIFY(reader.getSharedMemory(text, err, false));
        QCOMPARE(text, QStringLiteral("second"));

        const QString longValue(40, QLatin1Char('y'));
        const QString refused = writer.command(QStringLiteral("write ") + longValue);
        QVERIFY2(refused.startsWith(QStringLiteral("fail create sharedmemory[%1] failed：").arg(name)),
                 qPrintable(refused));

        QVERIFY(reader.detachSharedMemory(err));
        QVERIFY(writer.command(QStringLiteral("write ") + longValue).startsWith(QLatin1String("ok ")));
        QCOMPARE(readInOtherProcess(name), QStringLiteral("value:") + longValue);
    }

    void writerKeepsBlockOnlyWithoutReattach()
    {
        const QString name = nextName();
        QtSharedMemoryHelper writer(name);
        QString err;
        QVERIFY(writer.setSharedMemory(QStringLiteral("kept"), err));
        QString text;
        QVERIFY(writer.getSharedMemory(text, err, false));
        QCOMPARE(readInOtherProcess(name), QStringLiteral("value:kept"));

        // Detaching the only holder ends the block before the read attaches again.
        QVERIFY(!writer.getSharedMemory(text, err, true));
        QVERIFY(text.isEmpty());
        QVERIFY(readInOtherProcess(name).startsWith(QLatin1String("fail ")));
    }

    // System V segments outlive a killed process; the next writer must take the name over.
    void newWriterRecoversBlockOfKilledWriter()
    {
        const QString name = nextName();
        HelperProcess writer;
        QVERIFY(writer.startHelper({QStringLiteral("hold"), name}));
        QCOMPARE(writer.nextLine(), QStringLiteral("ready"));
        QVERIFY(writer.command(QStringLiteral("write before the crash")).startsWith(QLatin1String("ok ")));
        writer.killHard();

        {
            QSharedMemory probe(name);
            QVERIFY(!probe.create(16));
            QCOMPARE(probe.error(), QSharedMemory::AlreadyExists);
        }

        QtSharedMemoryHelper successor(name);
        QString err;
        QVERIFY2(successor.setSharedMemory(QStringLiteral("after"), err), qPrintable(err));
        QCOMPARE(readInOtherProcess(name), QStringLiteral("value:after"));
    }

    void otherUserCannotReadBlock()
    {
        if (!ShmTest::canRunAsNobody())
            QSKIP("needs root and setpriv to run a reader as another user");
        const QString name = nextName();
        QtSharedMemoryHelper writer(name);
        QString err;
        QVERIFY(writer.setSharedMemory(QStringLiteral("private"), err));
        HelperProcess reader;
        QVERIFY(reader.startHelper({QStringLiteral("read"), name}, true));
        const QString line = reader.nextLine();
        QVERIFY2(line.startsWith(QLatin1String("fail ")), qPrintable(line));
    }
};

QTEST_GUILESS_MAIN(TestSharedMemory)
#include "tst_sharedmemory.moc"
