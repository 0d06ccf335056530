/*
 * Checks that the translated texts can be drawn in the program's font, reading them from the .ts
 * files of the source tree that KIV_SOURCE_DIR names. initTestCase installs the font first, since
 * the later font lookups build on it. Each text is then judged twice, by the font's character
 * table and by a real text layout, and one row per language and weight gathers its failures. The
 * last slot saves a picture per language and judges no glyphs.
 */
#include "kivappcommon/kivappfunctions.h"

#include "screenshots.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QLabel>
#include <QTextLayout>
#include <QTest>
#include <QVBoxLayout>

using namespace TavrimelApp;

namespace {

// The test rows and the pictures both come from this list, so a language takes part only when its
// code stands here.
const char *const LangCodes[] = {"ar", "en", "es", "fr", "ja", "ko", "ru", "zh_CN", "zh_TW"};

// An unreadable or malformed file gives an empty list, just like a file without translations, so a
// caller that must not pass on nothing has to check for emptiness.
QStringList translations(const QString &code)
{
    QFile file(QDir(qEnvironmentVariable("KIV_SOURCE_DIR")).filePath(QStringLiteral("gui/translations/TavrimelApp_%1.ts").arg(code)));
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return {};
    QStringList texts;
    const QDomNodeList nodes = document.elementsByTagName(QStringLiteral("translation"));
    for (int i = 0; i < nodes.size(); ++i)
        texts << nodes.at(i).toElement().text();
    return texts;
}

// Spaces, controls and format characters have no picture of their own, so a missing glyph for them
// is no failure. The right-to-left mark U+200F, for one, is Other_Format and is skipped.
bool isShownCharacter(uint ucs4)
{
    const QChar::Category category = QChar::category(ucs4);
    return !QChar::isSpace(ucs4) && category != QChar::Other_Control && category != QChar::Other_Format;
}

// Characters the font (with its fallbacks) has no glyph for, by the font's own table.
QString charactersWithoutGlyph(const QFontMetrics &metrics, const QString &text)
{
    QString missing;
    // toUcs4 joins surrogate pairs, so a character above U+FFFF is looked up once as a whole and
    // not as two halves.
    for (const uint ucs4 : text.toUcs4()) {
        if (isShownCharacter(ucs4) && !metrics.inFontUcs4(ucs4))
            missing += QString::fromUcs4(&ucs4, 1);
    }
    return missing;
}

// The lines as the program lays them out: a glyph 0 is the empty box a person would see.
int emptyBoxes(const QFont &font, const QString &text)
{
    int boxes = 0;
    // QTextLayout does not break a line at a line feed, so the text is split here and the line
    // feed never asks for a glyph.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(line, font);
        layout.beginLayout();
        // Creating the lines is the whole work of this loop: without them glyphRuns has nothing to
        // return. An invalid line marks the end of the text.
        while (layout.createLine().isValid()) {
        }
        layout.endLayout();
        for (const QGlyphRun &run : layout.glyphRuns()) {
            for (const quint32 glyph : run.glyphIndexes())
                boxes += glyph == 0 ? 1 : 0;
        }
    }
    return boxes;
}

} // namespace

// Every translated text of the nine languages shows in the program's font and its fallbacks:
// no character a person would see as an empty box.
class TstGuiFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initAppFont();
        // QFontInfo gives the family really matched, where QFont would only repeat the one asked
        // for.
        QVERIFY2(QFontInfo(QApplication::font()).family() == getAppFontFamily(),
                 qPrintable(QStringLiteral("the bundled font is not loaded: %1").arg(getAppFontFamily())));
    }

    void everyCharacterHasAGlyph_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("weight");
        for (const char *code : LangCodes) {
            QTest::newRow(code) << QString::fromLatin1(code) << int(QFont::Normal);
            QTest::newRow(QByteArray(code) + " bold") << QString::fromLatin1(code) << int(QFont::DemiBold);
        }
    }

    void everyCharacterHasAGlyph()
    {
        QFETCH(QString, code);
        QFETCH(int, weight);
        QStringList texts = translations(code);
        QVERIFY2(!texts.isEmpty(), qPrintable(code));
        // The languages' own names join after the check for emptiness, so they cannot hide a
        // translation file that was not read.
        for (const int id : getAppLangIdList())
            texts << getAppLangName(id);
        const QFont font = getAppFont(16, weight);
        const QFontMetrics metrics(font);
        QStringList failures;
        for (const QString &text : qAsConst(texts)) {
            const QString missing = charactersWithoutGlyph(metrics, text);
            const int boxes = emptyBoxes(font, text);
            if (!missing.isEmpty() || boxes > 0)
                failures << QStringLiteral("%1 [no glyph: %2; boxes: %3]").arg(text, missing).arg(boxes);
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }

    // One picture per language of its first texts, for a person to look at.
    void screenshotPerLanguage()
    {
        for (const char *code : LangCodes) {
            const QString lang = QString::fromLatin1(code);
            QWidget page;
            page.setLayoutDirection(lang == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
            page.setStyleSheet(QStringLiteral("QWidget{background:rgb(33,34,43); color:white; font: 16px %1;}")
                                   .arg(getAppFontFamilyQuoted()));
            auto *layout = new QVBoxLayout(&page);
            const QStringList texts = translations(lang);
            for (int i = 0; i < texts.size() && i < 24; ++i) {
                auto *label = new QLabel(texts.at(i).simplified(), &page);
                // Plain text keeps a translation with markup in it from being rendered as rich
                // text.
                label->setTextFormat(Qt::PlainText);
                layout->addWidget(label);
            }
            page.resize(640, page.sizeHint().height());
            QVERIFY(page.grab().save(KivTest::screenshotPath(QStringLiteral("fonts-%1.png").arg(lang))));
        }
    }
};

QTEST_MAIN(TstGuiFonts)
#include "tst_guifonts.moc"
