/*
 * Checks, one row per language code, that the compiled translation exists under :/i18n in the
 * resources linked into this test; its content is not loaded, so only a missing file fails.
 */
#include <QFile>
#include <QTest>

// The program's compiled-in resources: one translation per interface language.
class TstGuiResources : public QObject
{
    Q_OBJECT

private slots:
    void translationsCompiledIn_data()
    {
        QTest::addColumn<QString>("code");
        for (const char *code : {"ar", "en", "es", "fr", "ja", "ko", "ru", "zh_CN", "zh_TW"})
            QTest::newRow(code) << QString::fromLatin1(code);
    }

    void translationsCompiledIn()
    {
        QFETCH(QString, code);
        QVERIFY(QFile::exists(QStringLiteral(":/i18n/TavrimelApp_%1.qm").arg(code)));
    }
};

QTEST_GUILESS_MAIN(TstGuiResources)
#include "tst_guiresources.moc"
