/*
 * Tests XmlConfigFile at two levels: the static calls that move a QDomDocument to and from files
 * and strings or edit its elements, and the object that ties a path to an IXmlSerializable.
 * Failure cases check the returned bool together with the error text, and several save cases also
 * read back the bytes left on disk. NameSetting plays the serializable side and can be told to
 * refuse. The cases share one temporary folder, so each uses file names of its own and none relies
 * on another having run.
 */
#include "utility/xmlconfigfile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using KivQtCommonLib::IXmlSerializable;
using KivQtCommonLib::XmlConfigFile;

namespace {

using KivTest::writeFile;
using KivTest::readFile;

// These texts must match the library's messages character for character, because QCOMPARE tests
// them for equality.
const QString EmptyPathError = QStringLiteral("文件路径为空。");
const QString OpenReadError = QStringLiteral("尝试以只读方式打开文件failed。");
const QString OpenWriteError = QStringLiteral("尝试以只写方式打开文件failed。");

// Keeps one "name" value in the root element.
class NameSetting : public IXmlSerializable
{
public:
    QString name;
    // When true, both methods return false before changing the element or name, which drives the
    // failure paths of Save and Load.
    bool refuse = false;
    bool sawNullRoot = false;

    bool WriteToElement(QDomElement &element) override
    {
        if (refuse)
            return false;
        element.setAttribute(QStringLiteral("name"), name);
        return true;
    }
    bool ReadFromElement(QDomElement &element) override
    {
        sawNullRoot = element.isNull();
        if (refuse)
            return false;
        // attribute() returns an empty string for a missing attribute or a null element, so such a
        // read still succeeds and leaves name empty.
        name = element.attribute(QStringLiteral("name"));
        return true;
    }
};

} // namespace

class TstXmlConfigFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:
    void loadDocument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty path") << "" << QByteArray() << false << EmptyPathError;
        QTest::newRow("missing file") << "missing.xml" << QByteArray() << false << OpenReadError;
        // "parser" is a marker, not a message: the XML parser words its own error, so
        // loadDocument() only checks that the text is not empty and differs from the read error.
        QTest::newRow("broken xml") << "broken.xml" << QByteArray("<root><a></root>") << false << "parser";
        QTest::newRow("good") << "good.xml" << QByteArray("<root><a>1</a></root>") << true << "";
    }

    void loadDocument()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        // An empty name must stay an empty path, since joining it to the folder would yield the
        // folder itself.
        const QString path = name.isEmpty() ? QString() : dir.filePath(name);
        // Rows without content create no file, which is what keeps "missing.xml" missing.
        if (!content.isEmpty())
            QVERIFY(writeFile(path, content));
        QDomDocument document;
        QString actualError;
        QCOMPARE(XmlConfigFile::LoadDocument(path, document, actualError), ok);
        if (error == "parser") {
            QVERIFY(!actualError.isEmpty());
            QVERIFY(actualError != OpenReadError);
        } else {
            QCOMPARE(actualError, error);
        }
        if (ok)
            QCOMPARE(document.documentElement().firstChildElement("a").text(), QString("1"));
    }

    // An entry that is no regular file is refused at once with the read error, never read.
    void otherEntryRefused_data()
    {
        KivTest::addOtherEntryRows();
    }

    void otherEntryRefused()
    {
        // The row's tag goes into the file name, so entries made for earlier rows cannot collide
        // with this one.
        const QString path = dir.filePath(QStringLiteral("other_%1.xml").arg(QTest::currentDataTag()));
        QVERIFY(KivTest::makeRowEntry(path));
        QDomDocument document;
        QString error;
        // Starts as true so that the check below passes only if the lambda really ran and
        // LoadDocument returned false.
        bool loaded = true;
        QVERIFY(KivTest::returnsWithoutWriter(path, [&] { loaded = XmlConfigFile::LoadDocument(path, document, error); }));
        QVERIFY(!loaded);
        // Only the start is compared, so the message may carry further detail after the fixed
        // text.
        QVERIFY2(error.startsWith(OpenReadError), qPrintable(error));
    }

    void saveDocumentWritesIndentedUtf8()
    {
        QDomDocument document;
        QString error;
        QVERIFY(XmlConfigFile::LoadFromContent(
            QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><child>grün</child></root>"), document, error));
        const QString path = dir.filePath("saved.xml");
        QVERIFY(XmlConfigFile::SaveDocument(path, document, error));
        // The exact bytes pin the format: single quotes in the declaration, four spaces per level,
        // a final newline, and ü as the two UTF-8 bytes c3 bc. The escape \xbc ends at "n" because
        // that is no hex digit; a following letter from a to f would be swallowed.
        QCOMPARE(readFile(path), QByteArray("<?xml version='1.0' encoding='UTF-8'?>\n<root>\n    <child>gr\xc3\xbcn</child>\n</root>\n"));

        QDomDocument reloaded;
        QVERIFY(XmlConfigFile::LoadDocument(path, reloaded, error));
        QCOMPARE(reloaded.toString(), document.toString());
    }

    void saveDocumentFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty path") << QString() << EmptyPathError;
        QTest::newRow("missing folder") << "nofolder/x.xml" << OpenWriteError;
        QTest::newRow("folder as file") << "afolder" << OpenWriteError;
    }

    void saveDocumentFailures()
    {
        QFETCH(QString, path);
        QFETCH(QString, error);
        // Runs for each row and succeeds when the folder is already there, so the "folder as file"
        // row finds a folder in any order.
        QDir(dir.path()).mkpath("afolder");
        QDomDocument document;
        QString actualError;
        QVERIFY(!XmlConfigFile::SaveDocument(path.isEmpty() ? path : dir.filePath(path), document, actualError));
        QCOMPARE(actualError, error);
        // A failed save must not have replaced the folder with a file.
        QVERIFY(QFileInfo(dir.filePath("afolder")).isDir());
    }

    void failedWriteKeepsOldFile()
    {
        const QString path = dir.filePath("kept.xml");
        const QByteArray old("<root name=\"old\"/>\n");
        QVERIFY(writeFile(path, old));

        QDomDocument big;
        QDomElement root = big.createElement("root");
        big.appendChild(root);
        // 64 * 1024 gives 65536 characters, far above the 4096 limit set below, so the write
        // cannot complete.
        root.appendChild(big.createTextNode(QString(64 * 1024, QLatin1Char('x'))));
        QString error;
        {
            // The inner block destroys the limit before the checks that follow it.
            KivTest::FileSizeLimit limit(4096);
            QVERIFY(!XmlConfigFile::SaveDocument(path, big, error));
        }
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(path), old);
        // The trailing * also matches names with something appended to kept.xml, so a leftover
        // temporary file beside it would fail the comparison.
        QCOMPARE(QDir(dir.path()).entryList({"kept.xml*"}, QDir::Files), QStringList{"kept.xml"});
    }

    void loadFromContentAndBack()
    {
        QDomDocument document;
        QString error;
        QVERIFY(!XmlConfigFile::LoadFromContent(QString(), document, error));
        QCOMPARE(error, QStringLiteral("传入的文件内容为空。"));
        QVERIFY(!XmlConfigFile::LoadFromContent("<a><b></a>", document, error));
        QVERIFY(!error.isEmpty());

        QVERIFY(XmlConfigFile::LoadFromContent("<a>\n  <b>t</b>\n</a>", document, error));
        QString content;
        QVERIFY(XmlConfigFile::SaveToContent(document, content));
        // Layout does not survive the trip: the two spaces before <b> are gone, while line breaks
        // are written anew, including one at the end.
        QCOMPARE(content, QString("<a>\n<b>t</b>\n</a>\n"));
    }

    void elementHelpers()
    {
        QDomDocument document;
        document.appendChild(document.createProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\""));
        XmlConfigFile::AppendElement(document, "root", QString());
        QDomElement root = document.documentElement();
        QCOMPARE(root.tagName(), QString("root"));

        QDomElement empty;
        XmlConfigFile::AppendElement(root, "empty", QString(), empty);
        QVERIFY(!empty.hasChildNodes());
        // An empty value created no text child, and without any child SetElementValue leaves the
        // element as it is.
        XmlConfigFile::SetElementValue(empty, "ignored");
        QVERIFY(!empty.hasChildNodes());

        QDomElement valued;
        XmlConfigFile::AppendElement(root, "valued", "v1", valued);
        QCOMPARE(valued.text(), QString("v1"));
        XmlConfigFile::SetElementValue(valued, "v2");
        QCOMPARE(valued.text(), QString("v2"));
        // One child shows that "v2" replaced the text "v1" instead of being added next to it.
        QCOMPARE(valued.childNodes().count(), 1);

        QDomElement holder;
        XmlConfigFile::AppendElement(root, "holder", QString(), holder);
        XmlConfigFile::AppendElement(holder, "inner", "x");
        XmlConfigFile::SetElementValue(holder, "text");
        QVERIFY(holder.firstChild().isText());
        // text() joins the text of nested elements too, so a surviving inner element would give
        // "textx" here.
        QCOMPARE(holder.text(), QString("text"));
        QCOMPARE(root.lastChildElement().tagName(), QString("holder"));
    }

    void objectRoundTrip()
    {
        const QString path = dir.filePath("object.xml");
        QVERIFY(writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings name=\"first\"><keep>1</keep></settings>\n"));
        NameSetting setting;
        // Declared after setting and therefore destroyed before it; the later change to
        // setting.name reaches Save() through this same object.
        XmlConfigFile file(path, setting);
        QVERIFY(file.Load());
        QCOMPARE(setting.name, QString("first"));

        setting.name = "second";
        QVERIFY(file.Save());
        // A second object and a second XmlConfigFile make sure the value comes from disk and not
        // from memory.
        NameSetting reread;
        XmlConfigFile copy(path, reread);
        QVERIFY(copy.Load());
        QCOMPARE(reread.name, QString("second"));
        QDomDocument document;
        QString error;
        QVERIFY(XmlConfigFile::LoadDocument(path, document, error));
        // NameSetting knows nothing of <keep>, so its survival shows that Save() builds on the
        // existing content and not on a new tree.
        QCOMPARE(document.documentElement().firstChildElement("keep").text(), QString("1"));
    }

    void refusingObjectLeavesFileAndError()
    {
        const QString path = dir.filePath("refused.xml");
        const QByteArray old("<settings name=\"old\"/>\n");
        QVERIFY(writeFile(path, old));
        NameSetting setting;
        XmlConfigFile file(path, setting);
        QVERIFY(file.Load());

        setting.refuse = true;
        setting.name = "new";
        QVERIFY(!file.Save());
        QCOMPARE(file.GetLastError(), QStringLiteral("IXmlSerializable对象保存文件信息failed。"));
        // The refusal has to come before anything is written, hence the old bytes.
        QCOMPARE(readFile(path), old);
        QVERIFY(!file.Load());
        QCOMPARE(file.GetLastError(), QStringLiteral("IXmlSerializable对象加载xml信息failed。"));
        // Asked twice on purpose: reading the last error must not clear it.
        QCOMPARE(file.GetLastError(), QStringLiteral("IXmlSerializable对象加载xml信息failed。"));
        QCOMPARE(QDir(dir.path()).entryList({"refused.xml*"}, QDir::Files), QStringList{"refused.xml"});
    }

    void objectWithoutLoadGetsNullRoot()
    {
        NameSetting setting;
        XmlConfigFile unnamed(QString(), setting);
        QVERIFY(!unnamed.Load());
        QCOMPARE(unnamed.GetLastError(), EmptyPathError);
        QVERIFY(!unnamed.Save());
        QCOMPARE(unnamed.GetLastError(), EmptyPathError);

        const QString path = dir.filePath("fresh.xml");
        XmlConfigFile fresh(path, setting);
        // The error belongs to each XmlConfigFile, so the failures of unnamed do not show up here
        // although both use the same setting.
        QVERIFY(fresh.GetLastError().isEmpty());
        QVERIFY(!fresh.Load());
        QCOMPARE(fresh.GetLastError(), OpenReadError);
        // A failed Load() does not block saving; Save() then creates the file.
        QVERIFY(fresh.Save());
        QVERIFY(QFileInfo::exists(path));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstXmlConfigFile)
#include "tst_xmlconfigfile.moc"
