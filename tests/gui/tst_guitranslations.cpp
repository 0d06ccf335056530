/*
 * Compares the texts that lupdate finds in the gui sources with those of the nine .ts files.
 * initTestCase runs lupdate once into a temporary file and keeps the result in m_codeTexts, from
 * which everyTextTranslated subtracts each language's entries. Both sides go through readMessages,
 * so their keys are built alike. A further test holds some titles to a single translation per
 * language. The run needs KIV_SOURCE_DIR set and lupdate on the search path.
 */
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Messages = QSet<QString>; // "context\nsource"

bool readDocument(const QString &path, QDomDocument &document)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && document.setContent(&file);
}

// Adds to the set it is given and returns false only when the document cannot be read or parsed;
// one without messages still gives true. A null unfinished skips the check of the translations, as
// for the fresh lupdate listing, where none are filled in.
bool readMessages(const QString &path, Messages &sources, QStringList *unfinished)
{
    QDomDocument document;
    if (!readDocument(path, document))
        return false;
    const QDomNodeList contexts = document.elementsByTagName(QStringLiteral("context"));
    for (int c = 0; c < contexts.size(); ++c) {
        const QDomElement context = contexts.at(c).toElement();
        const QString name = context.firstChildElement(QStringLiteral("name")).text();
        for (QDomElement message = context.firstChildElement(QStringLiteral("message")); !message.isNull();
             message = message.nextSiblingElement(QStringLiteral("message"))) {
            const QString source = message.firstChildElement(QStringLiteral("source")).text();
            const QDomElement translation = message.firstChildElement(QStringLiteral("translation"));
            // The context is part of the key, so the same source text in two contexts needs two
            // entries.
            sources.insert(name + QLatin1Char('\n') + source);
            // Linguist's type attribute marks an entry as unfinished, vanished or obsolete; its
            // presence is enough here, whatever its value.
            if (unfinished && (translation.text().trimmed().isEmpty() || translation.hasAttribute(QStringLiteral("type"))))
                unfinished->append(name + QStringLiteral(": ") + source);
        }
    }
    return true;
}

QString translationFile(const QString &code)
{
    return QDir(qEnvironmentVariable("KIV_SOURCE_DIR")).filePath(QStringLiteral("gui/translations/TavrimelApp_%1.ts").arg(code));
}

// The translations of one source text in every context where it occurs.
bool readTranslationsOf(const QString &path, const QString &source, QSet<QString> &translations)
{
    QDomDocument document;
    if (!readDocument(path, document))
        return false;
    const QDomNodeList messages = document.elementsByTagName(QStringLiteral("message"));
    for (int m = 0; m < messages.size(); ++m) {
        const QDomElement message = messages.at(m).toElement();
        // The set folds equal translations into one, and a source text that is not found leaves it
        // empty while the function still returns true.
        if (message.firstChildElement(QStringLiteral("source")).text() == source)
            translations.insert(message.firstChildElement(QStringLiteral("translation")).text());
    }
    return true;
}

} // namespace

// Every text of the program's code is translated in each of the nine translation files.
class TstGuiTranslations : public QObject
{
    Q_OBJECT

    Messages m_codeTexts;

private slots:
    void initTestCase()
    {
        const QString source = qEnvironmentVariable("KIV_SOURCE_DIR");
        QVERIFY(!source.isEmpty());
        QTemporaryDir dir;
        const QString listed = dir.filePath(QStringLiteral("code.ts"));
        QProcess lupdate;
        lupdate.start(QStringLiteral("lupdate"), {QStringLiteral("-silent"), QStringLiteral("-no-obsolete"),
                                                  QDir(source).filePath(QStringLiteral("gui")), QStringLiteral("-ts"), listed});
        // This is also false when lupdate could not be started, so the exit code is read only
        // after a real run.
        QVERIFY(lupdate.waitForFinished(60000));
        QCOMPARE(lupdate.exitCode(), 0);
        QVERIFY(readMessages(listed, m_codeTexts, nullptr));
        // With no texts from the code, the subtraction in everyTextTranslated would be empty for
        // each language and pass.
        QVERIFY(!m_codeTexts.isEmpty());
    }

    void everyTextTranslated_data()
    {
        QTest::addColumn<QString>("code");
        for (const char *code : {"ar", "en", "es", "fr", "ja", "ko", "ru", "zh_CN", "zh_TW"})
            QTest::newRow(code) << QString::fromLatin1(code);
    }

    void oneNamePerFeature_data() { everyTextTranslated_data(); }

    // A live mode has one name in each language, wherever it shows: its Home card, its editor,
    // the tray menu and the Options tab.
    void oneNamePerFeature()
    {
        QFETCH(QString, code);
        for (const char *feature : {"AudioCapturer Title", "DesktopCapturer Title", "Chroma Title"}) {
            QSet<QString> names;
            QVERIFY(readTranslationsOf(translationFile(code), QString::fromLatin1(feature), names));
            QStringList listed = names.values();
            listed.sort();
            // A size of one rejects both differing names and a title the file does not have. The
            // names are sorted because a set has no fixed order and the message should be the same
            // on each run.
            QVERIFY2(names.size() == 1, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(feature), listed.join(QStringLiteral(" | ")))));
        }
    }

    void everyTextTranslated()
    {
        QFETCH(QString, code);
        const QString path = translationFile(code);
        Messages translated;
        QStringList unfinished;
        QVERIFY(readMessages(path, translated, &unfinished));
        QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished.join(QLatin1Char('\n'))));
        // The difference goes one way: an entry in the .ts file that the code no longer uses does
        // not fail here.
        QStringList missing = (m_codeTexts - translated).values();
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("\n---\n"))));
    }
};

QTEST_GUILESS_MAIN(TstGuiTranslations)
#include "tst_guitranslations.moc"
