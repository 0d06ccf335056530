/*
 * Drives a small configuration with two items through BaseXmlConfig's load and save, and checks
 * values, log lines and the file on disk. Loading calls readConfig, where the items look
 * themselves up under the root; saving calls writeConfig, which has them append themselves in the
 * same order. The tests share one temporary folder and one log capture, so both are reset before a
 * test runs. Input reaches the loader as a real file, written by writeProbe. A value of 7 after a
 * load means that the item kept its default.
 */
#include "basexmlconfig.h"
#include "basexmlconfigitem.h"
#include "logcapture.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <stdexcept>

using KivQtCommonLib::BaseXmlConfig;
using KivQtCommonLib::BaseXmlConfigItem;

namespace {

// An item with one number that keeps its value when the attribute is unusable, and a flag.
class ProbeItem : public BaseXmlConfigItem
{
public:
    // The tag is set per object, so one class can stand for both elements of the probe
    // configuration.
    explicit ProbeItem(const QString &tag) : m_tag(tag) {}

    // The default is neither 0 nor a value used in the inputs, so a kept default can be told from
    // a value that was read.
    int value = 7;
    bool flag = false;

protected:
    QString tagName() override { return m_tag; }
    QString comment() override { return m_tag + QStringLiteral(" comment"); }
    void readAttributes(const QDomElement &element) override
    {
        // The current value is passed as the fallback, so unusable text leaves the member as it
        // was: 7 on a fresh item.
        value = nonNegativeAttribute(element, QStringLiteral("value"), value);
        flag = flagAttribute(element, QStringLiteral("flag"));
    }
    void writeAttributes(QDomDocument &, QDomElement &element) override
    {
        element.setAttribute(QStringLiteral("value"), value);
        // Written as words, because the reader takes 1 as false.
        element.setAttribute(QStringLiteral("flag"), flag ? QStringLiteral("true") : QStringLiteral("false"));
    }

private:
    QString m_tag;
};

// The smallest configuration that can show the order of reading: two items with a hook between
// them.
class ProbeConfig : public BaseXmlConfig
{
public:
    explicit ProbeConfig(const QString &dir) : m_dir(dir) {}

    ProbeItem first{QStringLiteral("First")};
    ProbeItem second{QStringLiteral("Second")};
    // Thrown after the first item read, when set.
    std::function<void()> throwAfterFirst;

protected:
    QString configDir() override { return m_dir; }
    QString configFileName() override { return QStringLiteral("probe.kiv"); }
    void readConfig(const QDomElement &root) override
    {
        // The order first, hook, second matters: a throw from the hook must find the first item
        // read and the second untouched.
        first.readFromParent(root);
        if (throwAfterFirst)
            throwAfterFirst();
        second.readFromParent(root);
    }
    void writeConfig(QDomDocument &document, QDomElement &root) override
    {
        first.writeToParent(document, root);
        second.writeToParent(document, root);
    }

private:
    QString m_dir;
};

} // namespace

// The _data slots supply rows to the test of the same name, which runs once for each row.
class TestXmlConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void readsItems_data();
    void readsItems();
    void unreadableFileKeepsDefaults_data();
    void unreadableFileKeepsDefaults();
    void nonNegativeNumbers_data();
    void nonNegativeNumbers();
    void flags_data();
    void flags();
    void exceptionWhileReading_data();
    void exceptionWhileReading();
    void saveShape();
    void saveRoundTrip();
    void failedSaveReportsFailure();

private:
    void writeProbe(const QByteArray &content);

    LogCapture m_log;
    QTemporaryDir m_dir;
};

void TestXmlConfig::initTestCase()
{
    // Without a valid folder or a running capture the later checks would mean nothing, and a
    // failure here makes QtTest skip the remaining tests.
    QVERIFY(m_dir.isValid());
    QVERIFY(m_log.start());
}

// QtTest calls this before each data row as well as each test, so exact log counts start from zero
// and the "missing" row finds no file left by an earlier one.
void TestXmlConfig::init()
{
    m_log.clear();
    QFile::remove(m_dir.filePath(QStringLiteral("probe.kiv")));
}

// A failed check here returns from this helper only; the calling test is marked as failed but
// still runs on. The file is closed, and so flushed, when the local QFile goes out of scope,
// before the caller loads it.
void TestXmlConfig::writeProbe(const QByteArray &content)
{
    QFile file(m_dir.filePath(QStringLiteral("probe.kiv")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

void TestXmlConfig::readsItems_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("any root name") << QByteArray("<Anything><First value=\"1\"/><Second value=\"2\"/></Anything>") << 1 << 2;
    QTest::newRow("Export root") << QByteArray("<Export Version=\"1.0.0.0\"><First value=\"1\"/></Export>") << 1 << 7;
    // The search goes down into a and b before it reaches the next child of the root, so 3 is
    // found ahead of the shallower 4.
    QTest::newRow("first in document order, even deeper")
        << QByteArray("<r><a><b><First value=\"3\"/></b></a><First value=\"4\"/></r>") << 3 << 7;
    // Items need not be siblings: First is found inside Second, and Second still reads its own 5.
    QTest::newRow("nested in another item") << QByteArray("<r><Second value=\"5\"><First value=\"6\"/></Second></r>") << 6 << 5;
    QTest::newRow("element missing") << QByteArray("<r/>") << 7 << 7;
    // Only descendants of the root count, so the 9 on the root element is ignored.
    QTest::newRow("root itself is not searched") << QByteArray("<First value=\"9\"/>") << 7 << 7;
}

void TestXmlConfig::readsItems()
{
    QFETCH(QByteArray, content);
    QFETCH(int, first);
    QFETCH(int, second);
    writeProbe(content);
    ProbeConfig config(m_dir.path());
    QVERIFY(config.load());
    QCOMPARE(config.first.value, first);
    QCOMPARE(config.second.value, second);
    QCOMPARE(m_log.countExact(QStringLiteral("configuration[probe.kiv] load succeed")), 1);
    // The log text uses the full-width colon U+FF1A, which the exact comparison has to match.
    QCOMPARE(m_log.countExact(QStringLiteral("configuration path is\uFF1A%1").arg(m_dir.filePath(QStringLiteral("probe.kiv")))), 1);
}

void TestXmlConfig::unreadableFileKeepsDefaults_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << false << QByteArray();
    // First is never closed. Its value of 1 comes before the error, yet the test expects 7, so
    // nothing may be read from a document that does not parse as a whole.
    QTest::newRow("malformed") << true << QByteArray("<r><First value=\"1\"></r>");
    QTest::newRow("empty") << true << QByteArray();
}

void TestXmlConfig::unreadableFileKeepsDefaults()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    if (exists)
        writeProbe(content);
    ProbeConfig config(m_dir.path());
    QVERIFY(!config.load());
    QCOMPARE(config.first.value, 7);
    const QStringList errors = m_log.lines(QtLog::LevelError);
    // The size is checked first, because first() must not be called on an empty list.
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(QStringLiteral("configuration[probe.kiv] load failed: ")), qPrintable(errors.first()));
}

void TestXmlConfig::nonNegativeNumbers_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("warning");
    QTest::newRow("number") << QStringLiteral("12") << 12 << QString();
    QTest::newRow("zero") << QStringLiteral("0") << 0 << QString();
    QTest::newRow("int's largest") << QStringLiteral("2147483647") << 2147483647 << QString();
    QTest::newRow("spaces only") << QStringLiteral("   ") << 7 << QString();
    // Negative, blank and non-numeric text falls back to 7 silently; the rows for whole numbers
    // too large for int also expect a warning.
    QTest::newRow("negative") << QStringLiteral("-3") << 7 << QString();
    QTest::newRow("not a number") << QStringLiteral("ten") << 7 << QString();
    QTest::newRow("beyond int") << QStringLiteral("3000000000") << 7
                                << QStringLiteral("First value[3000000000] beyond 2147483647, default 7 kept");
    // 2147483648 is the smallest number that no longer fits, next to the largest accepted one,
    // 2147483647, above.
    QTest::newRow("one beyond int") << QStringLiteral("2147483648") << 7
                                    << QStringLiteral("First value[2147483648] beyond 2147483647, default 7 kept");
}

void TestXmlConfig::nonNegativeNumbers()
{
    QFETCH(QString, attribute);
    QFETCH(int, value);
    QFETCH(QString, warning);
    writeProbe(QStringLiteral("<r><First value=\"%1\"/></r>").arg(attribute).toUtf8());
    ProbeConfig config(m_dir.path());
    QVERIFY(config.load());
    QCOMPARE(config.first.value, value);
    // Comparing the whole list also proves that rows without a warning text logged none.
    QCOMPARE(m_log.lines(QtLog::LevelWarn), warning.isEmpty() ? QStringList() : QStringList(warning));
}

void TestXmlConfig::flags_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<bool>("flag");
    QTest::newRow("TRUE") << QStringLiteral("TRUE") << true;
    QTest::newRow("true") << QStringLiteral("true") << true;
    QTest::newRow("True") << QStringLiteral("True") << true;
    QTest::newRow("tRuE") << QStringLiteral("tRuE") << true;
    QTest::newRow("1") << QStringLiteral("1") << false;
    QTest::newRow("yes") << QStringLiteral("yes") << false;
    // Case is ignored but blanks are not trimmed, so " true" is false.
    QTest::newRow("padded") << QStringLiteral(" true") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestXmlConfig::flags()
{
    QFETCH(QString, attribute);
    QFETCH(bool, flag);
    writeProbe(QStringLiteral("<r><First flag=\"%1\"/></r>").arg(attribute).toUtf8());
    ProbeConfig config(m_dir.path());
    QVERIFY(config.load());
    QCOMPARE(config.first.flag, flag);
    // The static helper must agree with the result of reading the same text through a file.
    QCOMPARE(BaseXmlConfigItem::isTrueText(attribute), flag);
}

void TestXmlConfig::exceptionWhileReading_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("standard exception") << 0;
    QTest::newRow("not a standard exception") << 1;
}

// Any exception thrown while the items read ends the load as failed; what was read stays.
void TestXmlConfig::exceptionWhileReading()
{
    QFETCH(int, kind);
    writeProbe("<r><First value=\"1\"/><Second value=\"2\"/></r>");
    ProbeConfig config(m_dir.path());
    config.throwAfterFirst = [kind] {
        if (kind == 0)
            throw std::runtime_error("unreadable");
        // An int is not derived from std::exception, so a handler for that type alone would let it
        // escape from load.
        throw 42;
    };
    QVERIFY(!config.load());
    // There is no rollback: the first item keeps the 1 it read, while the second was never reached
    // and stays at 7.
    QCOMPARE(config.first.value, 1);
    QCOMPARE(config.second.value, 7);
    QCOMPARE(m_log.lines(QtLog::LevelError), QStringList(QStringLiteral("configuration[probe.kiv] load fatal")));
}

void TestXmlConfig::saveShape()
{
    ProbeConfig config(m_dir.path());
    config.first.value = 11;
    QVERIFY(config.save());

    QFile file(m_dir.filePath(QStringLiteral("probe.kiv")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // Checked on the raw bytes, since the declaration is easiest to compare before parsing.
    QVERIFY2(content.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), content.constData());

    QDomDocument document;
    QVERIFY(document.setContent(content));
    const QDomElement root = document.documentElement();
    // Saving fixes the root name as Export, although loading accepts any root name.
    QCOMPARE(root.tagName(), QStringLiteral("Export"));
    QCOMPARE(root.attribute(QStringLiteral("Version")), QStringLiteral("1.0.0.0"));
    QVERIFY(QDateTime::fromString(root.attribute(QStringLiteral("ExportTime")), Qt::TextDate).isValid());

    const QDomNodeList children = root.childNodes();
    // Two items give four nodes, each item a comment followed by its element. Text made only of
    // white space is dropped by setContent and does not add to the count.
    QCOMPARE(children.size(), 4);
    QVERIFY(children.at(0).isComment());
    QCOMPARE(children.at(0).nodeValue(), QStringLiteral("First comment"));
    QCOMPARE(children.at(1).toElement().tagName(), QStringLiteral("First"));
    QCOMPARE(children.at(1).toElement().attribute(QStringLiteral("value")), QStringLiteral("11"));
    QVERIFY(children.at(2).isComment());
    QCOMPARE(children.at(3).toElement().tagName(), QStringLiteral("Second"));
    // The save message carries the full path, unlike the load message, which has the file name
    // alone.
    QCOMPARE(m_log.countExact(QStringLiteral("configuration[%1] save succeed").arg(file.fileName())), 1);
}

void TestXmlConfig::saveRoundTrip()
{
    ProbeConfig config(m_dir.path());
    // All three values set here differ from the defaults, so a fresh object can only get them from
    // the file.
    config.first.value = 21;
    config.second.value = 22;
    config.second.flag = true;
    QVERIFY(config.save());

    ProbeConfig back(m_dir.path());
    QVERIFY(back.load());
    QCOMPARE(back.first.value, 21);
    QCOMPARE(back.first.flag, false);
    QCOMPARE(back.second.value, 22);
    QCOMPARE(back.second.flag, true);
}

void TestXmlConfig::failedSaveReportsFailure()
{
    // The parent folders do not exist, and save is expected to fail rather than create them.
    const QString missing = m_dir.filePath(QStringLiteral("no/such/folder"));
    ProbeConfig config(missing);
    QVERIFY(!config.save());
    QVERIFY(!QFile::exists(missing + QStringLiteral("/probe.kiv")));
    const QStringList errors = m_log.lines(QtLog::LevelError);
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.first().startsWith(QStringLiteral("configuration[%1/probe.kiv] save failed\uFF1A").arg(missing)));
}

// Creates a QCoreApplication without a GUI. The .moc include has to follow because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestXmlConfig)
#include "tst_xmlconfig.moc"
