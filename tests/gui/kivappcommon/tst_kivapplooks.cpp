// What a person sees of a few controls at the sizes the program gives them: texts not cut (the
// home page's title in every language), headings bold in every script, an Arabic sentence with a
// Latin name read right to left, a
// scene tile's corners at any width, the brightness bar at 100 %, the language list showing the
// current language, an option's title on its language's side, the power bar and the value rows
// mirrored whole in Arabic, Options' cards ending under their texts, a toast clear of a dialog's
// title, the unsaved lights notice whole in every language, every text of the message box and
// the notices whole at the box's width in every language, and a menu inside its dialog.

#include "kivappkittestsupport.h"
#include "appshell/kivapphomepage.h"
#include "appshell/kivappshelldialogs.h"
#include "appshell/kivappshellparts.h"
#include "appshell/tavrimelapptraymenu.h"
#include "appshell/tavrimelappupdatedialog.h"
#include "kivappcommon/kivabouttabpage.h"
#include "kivappcommon/kivappcheckbuttons.h"
#include "kivappcommon/kivappfunctiondialog.h"
#include "kivappcommon/kivfaqtabpage.h"
#include "kivappcommon/kivappnotice.h"
#include "kivappcommon/kivappsmallcontrols.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kivappcommon/kivmessagebox.h"
#include "kivappcommon/kivoptioncontrols.h"
#include "kivappcommon/kivoptiontabpage.h"
#include "kivappcommon/kivpelindeviceselectview.h"
#include "kivapprunmgr/kivappportcheck.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/kivdevicepowerswitchctrl.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"
#include "tavrimeldevice/tavrimelactioninfoeditslider.h"
#include "tavrimelscene/tavrimelsceneshortcutctrl.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

using namespace TavrimelApp;

namespace {

const QList<int> LangIds{1033, 2052, 1028, 1034, 1036, 1049, 1041, 1042, 1025};

// The texts the program's own message and question boxes show, as their callers word them.
struct BoxText
{
    const char *context;
    const char *source;
};

const BoxText BoxTexts[] = {
    {"TavrimelApp::TavrimelAppUpdateDialog", "软件更新失败，请重试。"},
    {"TavrimelApp::TavrimelAppUpdateDialog", "是否停止新版本更新？"},
    {"TavrimelApp::KivDeviceEditDialog", "Are you sure to delete the device?"},
    {"TavrimelApp::KivAppDaemonConnectRunMgr", "The light name cannot be empty"},
    {"TavrimelApp::KivAppDaemonConnectRunMgr", "The length of light name must be less than 100"},
    {"TavrimelApp::TavrimelSceneEditDialog", "The scene name cannot be empty"},
    {"TavrimelApp::TavrimelSceneEditDialog", "The scene name is duplicate"},
    {"TavrimelApp::TavrimelSceneEditDialog", "     请至少选择一个设备，并设置情景效果。"},
    {"TavrimelApp::TavrimelSceneEditDialog", "情景保存失败,请重试。"},
    {"TavrimelApp::TavrimelSceneEditDialog", "Are you sure to delete the scene?"},
    {"TavrimelApp::TavrimelSceneEditDialog", "情景删除失败"},
    {"TavrimelApp::KivAppEditDialog", "是否保存已修改内容？"},
};

QString translated(const char *context, const char *source)
{
    return QCoreApplication::translate(context, source);
}

// The texts put together from pieces: a mode without lights, a function not configured, the
// restarts that Options ask for.
QStringList composedBoxTexts()
{
    QStringList texts;
    const QString mode = translated("TavrimelApp::KivShortcutMenuButton", "DesktopCapturer Title");
    for (const char *context : {"TavrimelApp::TavrimelAppRunMgr", "TavrimelApp::CapturerEditPlayingCover"})
        texts << translated(context, "尚未关联") + mode + translated(context, "相关设备")
                + translated(context, "，请先完成功能配置。");
    texts << QStringLiteral("[%1] %2").arg(mode, translated("TavrimelApp::KivOptionRadioButton", "功能未配置，请先完成功能配置。"));
    const char *options = "TavrimelApp::KivOptionTabPage";
    for (const int id : LangIds)
        texts << QStringLiteral("%1 %2 %3").arg(translated(options, "将语言切换至"), getAppLangName(id), translated(options, "需要重启软件。"));
    for (const char *change : {"启用", "关闭"})
        texts << translated(options, change) + translated(options, "日志功能") + translated(options, "需要重启软件。");
    // A failed update with each cause, its figures as long as they come.
    using Failure = TavrimelAppUpdateFailure;
    for (const Failure &failure :
         {Failure(Failure::BadAddress), Failure::sizeOutOfRange(-2147483647), Failure::noSpace(536870912, 9223372036854775807),
          Failure(Failure::FolderUnusable), Failure(Failure::WriteFailed), Failure(Failure::Interrupted),
          Failure(Failure::NotAsAnnounced)})
        texts << TavrimelAppUpdateDialog::failureText(failure);
    return texts;
}

// Why a shown box's text is not whole at the box's width; empty when it is. The text's label
// spans the box less its margins and is as tall as its text wrapped at that width, and the box
// lies whole in its host.
QString textNotWhole(KivMessageBox *box, AppDialog *host)
{
    QLabel *label = nullptr;
    for (QLabel *candidate : box->findChildren<QLabel *>())
        label = candidate->wordWrap() ? candidate : label;
    if (!label)
        return QStringLiteral("no text in the box");
    const QMargins margins = box->layout()->contentsMargins();
    const int room = box->width() - margins.left() - margins.right();
    const int needed = label->heightForWidth(label->width());
    const QRect inHost(box->mapTo(host, QPoint(0, 0)), box->size());
    if (label->width() == room && label->height() >= needed && box->rect().contains(label->geometry())
        && box->height() >= box->heightForWidth(box->width()) && host->rect().contains(inHost))
        return QString();
    return QStringLiteral("\"%1\": %2 x %3 px, needs %4 x %5, in a box of %6 x %7")
        .arg(label->text())
        .arg(label->width())
        .arg(label->height())
        .arg(room)
        .arg(needed)
        .arg(box->width())
        .arg(box->height());
}

// The home page's own rows alone: no capture cards, lights panel or scene strip.
class NoShellParts : public IKivAppShellParts
{
public:
    BaseMainWindowTabPage *createPage(const QString &) override { return nullptr; }
    QWidget *createDevicePanel(QWidget *) override { return nullptr; }
    QWidget *createSceneStrip(QWidget *) override { return nullptr; }
    QWidget *createCaptureCard(int, QWidget *) override { return nullptr; }
    IMainWindowStackedContent *createPlayingCover(const QString &, const QString &, int) override { return nullptr; }
    IMainWindowStackedContent *createAudioCapturerCover() override { return nullptr; }
};

// The program's texts in one language while it lives; the pages made meanwhile have none of the
// shell's parts behind them.
class ShownLanguage
{
public:
    explicit ShownLanguage(int langId)
        : language(langId)
    {
        setAppShellParts(&parts);
    }
    ~ShownLanguage() { setAppShellParts(nullptr); }
    bool loaded() const { return language.loaded(); }

private:
    ShownAppLanguage language;
    NoShellParts parts;
};

// A page shown on the screen at the given size and told that it shows.
template <typename Page>
bool showPage(Page &page, int width, int height)
{
    page.resize(width, height);
    page.show();
    if (!QTest::qWaitForWindowExposed(&page))
        return false;
    page.onPageShow();
    return true;
}

// The rectangle of the light (text) pixels of a control drawn over nothing.
QRect inkBounds(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > 160)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// Where a control drew anything over nothing (its text, with a transparent background), in the
// coordinates of `ancestor`.
QRect drawnIn(QWidget *widget, QWidget *ancestor)
{
    const QImage image = widget->grab().toImage();
    QRect drawn;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 60)
                drawn |= QRect(x, y, 1, 1);
        }
    }
    return drawn.isEmpty() ? drawn : drawn.translated(widget->mapTo(ancestor, QPoint(0, 0)));
}

// A light pixel of text drawn over nothing.
bool isInk(const QImage &image, int x, int y)
{
    const QRgb pixel = image.pixel(x, y);
    return qAlpha(pixel) > 100 && qGray(pixel) > 100;
}

// The light drawn: every pixel's brightness by its coverage.
double inkOf(const QImage &image)
{
    double ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            ink += qGray(pixel) * qAlpha(pixel) / (255.0 * 255.0);
        }
    }
    return ink;
}

// The columns a text's ink takes, drawn in a font with nothing to bound it.
int unboundInkWidth(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 40, metrics.height() + 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(20, metrics.ascent() + 5, text);
    painter.end();
    return inkBounds(image).width();
}

// A page over the whole main window with a title bar and nothing else.
class TitledPage : public KivAppFunctionDialog
{
public:
    explicit TitledPage(const QString &title) : KivAppFunctionDialog(true), m_title(title) {}
    QString title() override { return m_title; }
    void initTopFrame() override {}
    void initContentFrame() override {}

private:
    QString m_title;
};

} // namespace

class TstKivAppLooks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initAppFont(); }

    void cleanup() { initAppLang(1033); }

    // One setting, one name: the tray's start-up line reads as the Options' switch in every
    // language (a merge that took one side of the translation files undid it once).
    void trayNamesStartUpAsOptions_data()
    {
        QTest::addColumn<int>("langId");
        for (const int id : LangIds)
            QTest::newRow(qPrintable(getAppLangCode(id))) << id;
    }

    void trayNamesStartUpAsOptions()
    {
        QFETCH(int, langId);
        const ShownLanguage language(langId);
        QVERIFY(language.loaded());
        TavrimelAppTrayMenu tray;
        const QLabel *trayText = tray.autoRunSwitch()->parentWidget()->findChild<QLabel *>();
        QVERIFY(trayText);
        KivOptionTabPage options(QStringLiteral("Configration"), QStringLiteral("Configration"));
        options.onPageShow();
        const QList<QLabel *> optionTexts = options.autoStartupSwitch()->findChildren<QLabel *>();
        QVERIFY(!optionTexts.isEmpty());
        QCOMPARE(trayText->text(), optionTexts.first()->text());
    }

    // Korean names both light types with one word for light, on the tiles, the scene chips and
    // the segment views alike.
    void koreanLightTypesNamedAlike()
    {
        const ShownLanguage language(1042);
        QVERIFY(language.loaded());
        const QString main = QStringLiteral("메인 조명");
        const QString back = QStringLiteral("배경 조명");
        QCOMPARE(getLightTypeName(Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN), main);
        QCOMPARE(getLightTypeName(Tavrimel::ETAVRIMEL_LIGHTTYPE_BG), back);
        QCOMPARE(KivPelinMainLightSelectView(QStringLiteral("0x1"), true).viewName(), main);
        QCOMPARE(KivPelinBackLightSelectView(QStringLiteral("0x1"), true).viewName(), back);
    }

    // The home page's More button holds its whole text in every language.
    void moreButtonHoldsItsText()
    {
        QStringList cut;
        for (const int id : LangIds) {
            QTranslator translator;
            QVERIFY(translator.load(QStringLiteral(":/i18n/TavrimelApp_%1.qm").arg(getAppLangCode(id))));
            QCoreApplication::installTranslator(&translator);
            initAppLang(id);
            const QString text = KivAppHomePage::tr("More");
            QFont font = getAppFont(16, QFont::DemiBold);
            const int needed = QFontMetrics(font).horizontalAdvance(text) + 18 + 2;
            const int width = KivAppHomePage::moreButtonWidth(text);
            if (width < needed)
                cut << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(getAppLangCode(id), text).arg(needed).arg(width);
            QVERIFY(width >= (id == 1041 ? 78 : 68));
            QCoreApplication::removeTranslator(&translator);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // The home page's title, as drawn, lies inside its label in every language: a glyph that
    // reaches the label's top or bottom row is cut there (Korean came from a fallback font whose
    // strokes reach lower than the label's fixed height let them).
    void homeTitleNotCut_data()
    {
        QTest::addColumn<int>("langId");
        for (const int id : LangIds)
            QTest::newRow(qPrintable(getAppLangCode(id))) << id;
    }

    void homeTitleNotCut()
    {
        QFETCH(int, langId);
        const ShownLanguage language(langId);
        QVERIFY(language.loaded());
        KivAppHomePage page;
        QVERIFY(showPage(page, 1100, 300));
        QLabel *title = nullptr;
        for (QLabel *candidate : page.findChildren<QLabel *>())
            title = candidate->text() == KivAppHomePage::tr("常用情景") ? candidate : title;
        QVERIFY(title);
        QTRY_VERIFY(title->isVisible());
        const QImage image = title->grab().toImage();
        // Saved on the page's dark colour, as a person sees it.
        QImage shown(image.size(), QImage::Format_ARGB32);
        shown.fill(QColor(27, 31, 37));
        QPainter(&shown).drawImage(0, 0, image);
        shown.save(screenshotPath(QStringLiteral("looks_home_title_%1.png").arg(getAppLangCode(langId))));
        const QRect ink = inkBounds(image);
        QVERIFY2(!ink.isEmpty(), "the title drew nothing");
        QVERIFY2(ink.top() > 0 && ink.bottom() < image.height() - 1,
                 qPrintable(QStringLiteral("\"%1\" drawn from row %2 to %3 of a %4 px label")
                                .arg(title->text())
                                .arg(ink.top())
                                .arg(ink.bottom())
                                .arg(image.height())));
    }

    // Headings are drawn bold in every script: the home page's section title and an FAQ question
    // hold clearly more ink than their text drawn at the regular weight, in Japanese and Korean as
    // in English (at a medium weight the Latin font showed its bold face, the Chinese, Japanese and
    // Korean fonts their regular one).
    void headingsBoldInEveryScript_data()
    {
        QTest::addColumn<int>("langId");
        for (const int id : {1033, 1041, 1042})
            QTest::newRow(qPrintable(getAppLangCode(id))) << id;
    }

    void headingsBoldInEveryScript()
    {
        QFETCH(int, langId);
        const ShownLanguage language(langId);
        QVERIFY(language.loaded());
        KivAppHomePage home;
        QVERIFY(showPage(home, 1100, 300));
        KivFaqTabPage faq(QStringLiteral("FAQ"), QStringLiteral("FAQ"));
        QVERIFY(showPage(faq, 1100, 600));
        QVERIFY(!faq.entries().isEmpty());

        QList<QLabel *> headings;
        for (QLabel *candidate : home.findChildren<QLabel *>())
            headings << (candidate->text() == KivAppHomePage::tr("常用情景") ? candidate : nullptr);
        headings.removeAll(nullptr);
        for (QLabel *candidate : faq.entries().first()->titleBar()->findChildren<QLabel *>())
            headings << candidate;
        QCOMPARE(headings.size(), 2);
        for (QLabel *heading : qAsConst(headings)) {
            QTRY_VERIFY(heading->isVisible());
            const QImage drawn = heading->grab().toImage();
            QImage regular(drawn.size(), QImage::Format_ARGB32_Premultiplied);
            regular.fill(Qt::transparent);
            {
                QPainter painter(&regular);
                painter.setFont(getAppFont(heading->font().pixelSize(), QFont::Normal));
                painter.setPen(heading->palette().color(QPalette::WindowText));
                painter.drawText(regular.rect(), Qt::AlignLeft | Qt::AlignVCenter, heading->text());
            }
            const double ratio = inkOf(drawn) / qMax(1.0, inkOf(regular));
            QVERIFY2(ratio > 1.2, qPrintable(QStringLiteral("\"%1\" holds %2 times the ink of its regular weight")
                                                 .arg(heading->text())
                                                 .arg(ratio, 0, 'f', 2)));
        }
    }

    // Japanese han characters are drawn by a Japanese font, where kana are clearly smaller than
    // kanji (the katakana ro about four fifths of the kanji ta); the Chinese font behind the
    // other languages draws its kana nearly as large as its kanji (nine tenths), so a line
    // looked like two sizes. A size no other test draws, so that no font cached before the
    // language is used.
    void japaneseDrawnByAJapaneseFont()
    {
        const ShownLanguage language(1041);
        QVERIFY(language.loaded());
        const auto inkHeight = [](const QString &text) {
            QImage image(120, 120, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setFont(getAppFont(61, QFont::Normal));
            painter.setPen(Qt::white);
            painter.drawText(image.rect(), Qt::AlignCenter, text);
            painter.end();
            return inkBounds(image).height();
        };
        const int kanji = inkHeight(QStringLiteral("田"));
        const int kana = inkHeight(QStringLiteral("ロ"));
        QVERIFY2(kana * 100 <= kanji * 85, qPrintable(QStringLiteral("kanji %1 px, kana %2 px").arg(kanji).arg(kana)));
    }

    // A sentence of the About tab that holds a Latin name reads right to left in Arabic: as
    // drawn, its full stop is the leftmost mark of its line (a small dot on the line's lower
    // half, alone in its columns), not the far end of a left-to-right line.
    void arabicParagraphEndsOnTheLeft()
    {
        const ShownLanguage language(1025);
        QVERIFY(language.loaded());
        KivAboutTabPage about(QStringLiteral("ABOUT"), QStringLiteral("About"));
        QVERIFY(showPage(about, 1200, 800));
        QLabel *paragraphs = nullptr;
        for (QLabel *candidate : about.findChildren<QLabel *>())
            paragraphs = candidate->wordWrap() ? candidate : paragraphs;
        QVERIFY(paragraphs);
        QVERIFY(paragraphs->text().contains(QStringLiteral("Tavrimel")));
        QTRY_VERIFY(paragraphs->isVisible());
        const QImage image = paragraphs->grab().toImage();
        image.save(screenshotPath(QStringLiteral("looks_about_paragraph_ar.png")));

        // The first line: the first band of rows with ink.
        const auto rowHasInk = [&image](int y) {
            for (int x = 0; x < image.width(); ++x) {
                if (isInk(image, x, y))
                    return true;
            }
            return false;
        };
        int top = 0;
        while (top < image.height() && !rowHasInk(top))
            ++top;
        int bottom = top;
        while (bottom + 1 < image.height() && rowHasInk(bottom + 1))
            ++bottom;
        QVERIFY2(top < image.height(), "the paragraph drew nothing");
        const auto columnInk = [&](int x, int *first, int *last) {
            *first = -1;
            for (int y = top; y <= bottom; ++y) {
                if (isInk(image, x, y)) {
                    *first = *first < 0 ? y : *first;
                    *last = y;
                }
            }
            return *first >= 0;
        };
        int x = 0;
        int first = -1;
        int last = -1;
        while (x < image.width() && !columnInk(x, &first, &last))
            ++x;
        int markTop = first;
        int markBottom = last;
        int markRight = x;
        while (markRight + 1 < image.width() && columnInk(markRight + 1, &first, &last)) {
            ++markRight;
            markTop = qMin(markTop, first);
            markBottom = qMax(markBottom, last);
        }
        const int lineHeight = bottom - top + 1;
        QVERIFY2(markRight - x <= 4 && markBottom - markTop <= 4 && markTop > top + lineHeight / 2,
                 qPrintable(QStringLiteral("the leftmost mark spans columns %1-%2, rows %3-%4 of a line from row %5 to %6")
                                .arg(x)
                                .arg(markRight)
                                .arg(markTop)
                                .arg(markBottom)
                                .arg(top)
                                .arg(bottom)));
    }

    // A notice reads on any colour its background passes through (the music strip's moving
    // colours): light text on a dark backing, whatever lies behind.
    void noticeReadsOnAnyBackground_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::newRow("yellow") << QColor(255, 230, 0);
        QTest::newRow("lime") << QColor(190, 255, 60);
        QTest::newRow("white") << QColor(Qt::white);
        QTest::newRow("red") << QColor(255, 40, 0);
    }

    void noticeReadsOnAnyBackground()
    {
        QFETCH(QColor, background);
        const QString text = QStringLiteral("No sound output found");
        QImage image(600, 80, QImage::Format_ARGB32);
        image.fill(background);
        QPainter painter(&image);
        paintNotice(painter, image.rect(), text, 16);
        painter.end();
        image.save(screenshotPath(QStringLiteral("looks_notice_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
        const int textWidth = QFontMetrics(getAppFont(16, QFont::DemiBold)).horizontalAdvance(text);
        const int y = image.height() / 2;
        // Beside the text, inside its backing; and the text's brightest stroke.
        const int besideLeft = qGray(image.pixel(image.width() / 2 - textWidth / 2 - 6, y));
        const int besideRight = qGray(image.pixel(image.width() / 2 + textWidth / 2 + 6, y));
        int brightest = 0;
        for (int x = image.width() / 2 - textWidth / 2; x < image.width() / 2 + textWidth / 2; ++x)
            brightest = qMax(brightest, qGray(image.pixel(x, y)));
        QVERIFY2(besideLeft < 70 && besideRight < 70,
                 qPrintable(QStringLiteral("behind the text: grey %1 and %2").arg(besideLeft).arg(besideRight)));
        QVERIFY2(brightest > 200, qPrintable(QStringLiteral("the text's brightest grey is %1").arg(brightest)));
    }

    // A tile alone on the home strip is as wide as the strip: its corners keep their radius.
    void sceneTileCornersAtAnyWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("four in a row") << 242;
        QTest::newRow("alone") << 1100;
    }

    void sceneTileCornersAtAnyWidth()
    {
        QFETCH(int, width);
        TavrimelSceneShortcutCtrl_HomePage tile(nullptr);
        tile.setFixedSize(width, 132);
        const QImage image = tile.grab().toImage();
        image.save(screenshotPath(QStringLiteral("looks_scene_tile_%1.png").arg(width)));
        // Outside the 20 px corner: see-through; past it along the edge: the card.
        QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
        QCOMPARE(qAlpha(image.pixel(width - 2, 1)), 0);
        QVERIFY2(qAlpha(image.pixel(30, 2)) > 200, "the top edge is cut away past the corner");
        QVERIFY2(qAlpha(image.pixel(width - 31, 2)) > 200, "the top edge is cut away past the corner");
        QVERIFY2(qAlpha(image.pixel(2, 30)) > 200, "the left edge is cut away past the corner");

        // Applied: the check mark shows in the tile's top right corner.
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        for (int tick = 0; tick <= TavrimelSceneShortcutCtrl::LoadingTicks; ++tick)
            tile.waiting_tick();
        const QImage applied = tile.grab().toImage();
        applied.save(screenshotPath(QStringLiteral("looks_scene_tile_%1_applied.png").arg(width)));
        QVERIFY(tile.getStatusIcon()->isVisible());
        const QRect icon(tile.getStatusIcon()->mapTo(&tile, QPoint(0, 0)), tile.getStatusIcon()->size());
        QVERIFY2(tile.rect().contains(icon), "the check mark lies outside the tile");
        QVERIFY2(icon.left() > width - 60, "the check mark is not in the top right corner");
    }

    // At 100 % the bar is full to its end: no dark part of the empty track beside the handle.
    void brightnessBarFullAtHundred()
    {
        TavrimelBrightInfoEditSlider row(false);
        row.initUI(true);
        row.setSliderHeight(48);
        row.resize(500, 140);
        row.setSliderValue(100);
        auto *slider = row.findChild<QSlider *>();
        QVERIFY(slider);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        const QImage image = slider->grab().toImage();
        image.save(screenshotPath(QStringLiteral("looks_brightness_100.png")));
        const QColor emptyTrack(38, 38, 47);
        QStringList dark;
        const int y = image.height() / 2;
        for (int x = image.width() - 14; x < image.width(); ++x) {
            for (const int dy : {-16, -10, 0, 10, 16}) {
                const QColor seen = QColor::fromRgb(image.pixel(x, y + dy));
                if (qAbs(seen.red() - emptyTrack.red()) < 6 && qAbs(seen.green() - emptyTrack.green()) < 6
                    && qAbs(seen.blue() - emptyTrack.blue()) < 6 && qAlpha(image.pixel(x, y + dy)) > 200)
                    dark << QStringLiteral("%1,%2").arg(x).arg(y + dy);
            }
        }
        QVERIFY2(dark.isEmpty(), qPrintable(QStringLiteral("empty track shows at ") + dark.join(QLatin1Char(' '))));
    }

    // An option's title sits on the side its language gives it, as drawn: Qt mirrors the
    // alignment of a right-to-left text unless it is absolute. Right-aligned, it ends beside its
    // switch.
    void optionTitleOnItsLanguagesSide_data()
    {
        QTest::addColumn<int>("langId");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("right");
        QTest::newRow("English") << 1033 << QStringLiteral("Start with the system") << false;
        QTest::newRow("Arabic") << 1025 << QStringLiteral("التشغيل مع بدء النظام") << true;
        QTest::newRow("Arabic, a Latin name") << 1025 << QStringLiteral("Tavrimel Hub") << true;
    }

    void optionTitleOnItsLanguagesSide()
    {
        QFETCH(int, langId);
        QFETCH(QString, title);
        QFETCH(bool, right);
        initAppLang(langId);
        KivOptionCheckButton option(title, QString());
        option.resize(900, option.height());
        option.show();
        QVERIFY(QTest::qWaitForWindowExposed(&option));
        QLabel *label = nullptr;
        for (QLabel *candidate : option.findChildren<QLabel *>())
            label = candidate->text() == title ? candidate : label;
        QVERIFY(label);
        const QImage image = label->grab().toImage();
        int left = image.width();
        int rightmost = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) > 160) {
                    left = qMin(left, x);
                    rightmost = qMax(rightmost, x);
                }
            }
        }
        QVERIFY2(rightmost >= 0, "the title drew nothing");
        const QString where = QStringLiteral("text drawn from %1 to %2 of %3 px").arg(left).arg(rightmost).arg(image.width());
        if (right) {
            QVERIFY2(left > image.width() / 2 && rightmost >= image.width() - 12, qPrintable(where));
            const int gap = option.switchButton()->x() - label->mapTo(&option, QPoint(rightmost, 0)).x();
            QVERIFY2(gap <= 40, qPrintable(QStringLiteral("title ends %1 px before its switch").arg(gap)));
        } else
            QVERIFY2(left <= 12 && rightmost < image.width() - 40, qPrintable(where));
    }

    // The device editor's power bar is mirrored whole in Arabic: its title and its state stand
    // together on the right and the power sign on the left; in English the texts stand on the
    // left and the sign on the right. (Arabic had the title on the right beside the sign and the
    // state at the bottom left.)
    void powerBarTextsTogether_data()
    {
        QTest::addColumn<int>("langId");
        QTest::addColumn<bool>("right");
        QTest::newRow("English") << 1033 << false;
        QTest::newRow("Arabic") << 1025 << true;
    }

    void powerBarTextsTogether()
    {
        QFETCH(int, langId);
        QFETCH(bool, right);
        initAppLang(langId);
        KivDeviceToogleButton power(true, Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN, QStringLiteral("Power"));
        power.setStatus(KivDeviceToogleButton::PoweredOn, QStringLiteral("100%"));
        power.resize(656, power.height());
        power.show();
        QVERIFY(QTest::qWaitForWindowExposed(&power));
        const QRect title = drawnIn(power.titleLabel(), &power);
        const QRect state = drawnIn(power.stateLabel(), &power);
        QVERIFY2(!title.isEmpty() && !state.isEmpty(), "a text drew nothing");
        const QString where = QStringLiteral("title at %1-%2, state at %3-%4 of %5 px")
                                  .arg(title.left())
                                  .arg(title.right())
                                  .arg(state.left())
                                  .arg(state.right())
                                  .arg(power.width());
        const int half = power.width() / 2;
        if (right)
            QVERIFY2(title.left() > half && state.left() > half && qAbs(title.right() - state.right()) <= 8, qPrintable(where));
        else
            QVERIFY2(title.right() < half && state.right() < half && qAbs(title.left() - state.left()) <= 8, qPrintable(where));

        // The power sign: the light pixels outside both texts' labels.
        const QImage image = power.grab().toImage();
        const QRect titleBox(power.titleLabel()->mapTo(&power, QPoint(0, 0)), power.titleLabel()->size());
        const QRect stateBox(power.stateLabel()->mapTo(&power, QPoint(0, 0)), power.stateLabel()->size());
        QRect sign;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) > 200 && !titleBox.contains(x, y) && !stateBox.contains(x, y))
                    sign |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY2(!sign.isEmpty(), "no power sign drawn");
        QVERIFY2(right ? sign.right() < half : sign.left() > half,
                 qPrintable(QStringLiteral("sign at %1-%2, %3").arg(sign.left()).arg(sign.right()).arg(where)));
    }

    // A value row of the light editors reads in its language's direction: in Arabic the caption
    // on the right, its value to its left and drawn beside it, the tick box at the far left; the
    // bars below keep their scales from left to right.
    void valueRowReadsInItsLanguagesDirection_data()
    {
        QTest::addColumn<int>("langId");
        QTest::addColumn<bool>("right");
        QTest::newRow("English") << 1033 << false;
        QTest::newRow("Arabic") << 1025 << true;
    }

    void valueRowReadsInItsLanguagesDirection()
    {
        QFETCH(int, langId);
        QFETCH(bool, right);
        initAppLang(langId);
        TavrimelColorTempratureInfoEditSlider row(false);
        row.initUI(true);
        row.setSliderHeight(48);
        row.resize(656, row.height());
        row.setSliderValue(4000);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QLabel *caption = nullptr;
        for (QLabel *candidate : row.findChildren<QLabel *>())
            caption = candidate->text() == TavrimelColorTempratureInfoEditSlider::tr("Color Temprature") ? candidate : caption;
        QVERIFY(caption);
        const QRect captionText = drawnIn(caption, &row);
        const QRect value = drawnIn(row.valueField(), &row);
        const QRect tick(row.radioButton()->mapTo(&row, QPoint(0, 0)), row.radioButton()->size());
        QVERIFY2(!captionText.isEmpty() && !value.isEmpty(), "a text drew nothing");
        const QString where = QStringLiteral("caption at %1-%2, value at %3-%4, tick box at %5-%6")
                                  .arg(captionText.left())
                                  .arg(captionText.right())
                                  .arg(value.left())
                                  .arg(value.right())
                                  .arg(tick.left())
                                  .arg(tick.right());
        if (right) {
            QVERIFY2(tick.right() < value.left() && value.right() < captionText.left(), qPrintable(where));
            QVERIFY2(captionText.left() - value.right() <= 32, qPrintable(where));
        } else {
            QVERIFY2(captionText.right() < value.left() && value.right() < tick.left(), qPrintable(where));
            QVERIFY2(value.left() - captionText.right() <= 32, qPrintable(where));
        }
        for (QSlider *bar : row.findChildren<QSlider *>())
            QCOMPARE(bar->layoutDirection(), Qt::LeftToRight);
    }

    // Options' cards end under their texts in every language: a switch's description takes the
    // lines it needs and the card closes its margin below it (rows of a fixed height left blank
    // bands under a one-line description, and the logging card cut its row).
    void optionCardsEndUnderTheirTexts_data()
    {
        QTest::addColumn<int>("langId");
        for (const int id : LangIds)
            QTest::newRow(qPrintable(getAppLangCode(id))) << id;
    }

    void optionCardsEndUnderTheirTexts()
    {
        QFETCH(int, langId);
        const ShownLanguage language(langId);
        QVERIFY(language.loaded());
        KivOptionTabPage options(QStringLiteral("Configration"), QStringLiteral("Configration"));
        QVERIFY(showPage(options, 1300, 900));
        QStringList bands;
        for (KivOptionCheckButton *row : {options.autoStartupSwitch(), options.runBackSwitch(), options.enableLogSwitch()}) {
            QLabel *description = nullptr;
            for (QLabel *candidate : row->findChildren<QLabel *>())
                description = !description || candidate->y() > description->y() ? candidate : description;
            QVERIFY(description);
            QTRY_VERIFY(description->isVisible());
            const int textBottom = description->y() + description->heightForWidth(description->width());
            const int below = row->height() - textBottom;
            if (below < 0 || below > 24)
                bands << QStringLiteral("\"%1\": %2 px under its text").arg(description->text()).arg(below);
        }
        for (KivOptionCheckButton *last : {options.runBackSwitch(), options.enableLogSwitch()}) {
            const int below = last->parentWidget()->height() - last->geometry().bottom() - 1;
            if (below < 0 || below > 24)
                bands << QStringLiteral("card of \"%1\": %2 px under its last row").arg(last->findChild<QLabel *>()->text()).arg(below);
        }
        QVERIFY2(bands.isEmpty(), qPrintable(bands.join(QLatin1Char('\n'))));
    }

    // A page's title and the About tab's heading, each exactly as wide as its measured text, hold
    // the whole text in every language.
    void measuredTitlesHoldTheirText()
    {
        for (const int id : LangIds) {
            const ShownLanguage language(id);
            QVERIFY(language.loaded());
            const QString code = getAppLangCode(id);
            TitledPage page(QCoreApplication::translate("TavrimelApp::TavrimelSceneEditDialog", "情景编辑"));
            page.resize(900, 120);
            page.onDialogShowing();
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            KivAboutTabPage about(QStringLiteral("ABOUT"), QStringLiteral("About"));
            QVERIFY(showPage(about, 1200, 800));
            QLabel *title = nullptr;
            for (QLabel *label : page.findChildren<QLabel *>())
                title = label->text() == page.title() ? label : title;
            QLabel *heading = nullptr;
            for (QLabel *label : about.findChildren<QLabel *>())
                heading = label->text().contains(KivAboutTabPage::tr("About Tavrimel")) ? label : heading;
            QVERIFY(title && heading);
            QTRY_VERIFY(heading->isVisible());
            QVERIFY(page.grab().save(screenshotPath(QStringLiteral("looks_page_title_%1.png").arg(code))));
            for (QLabel *label : {title, heading}) {
                const int shown = inkBounds(label->grab().toImage()).width();
                const int whole = unboundInkWidth(label->text(), label->font());
                QVERIFY2(shown >= whole - 1, qPrintable(QStringLiteral("%1: \"%2\" shows %3 of %4 px")
                                                             .arg(code, label->text())
                                                             .arg(shown)
                                                             .arg(whole)));
            }
        }
    }

    // The language list opens scrolled to the current language, wherever it is in the list, and
    // shows whole rows.
    void languageListShowsTheCurrentLanguage_data()
    {
        QTest::addColumn<int>("langId");
        for (const int id : LangIds)
            QTest::newRow(qPrintable(getAppLangCode(id))) << id;
    }

    void languageListShowsTheCurrentLanguage()
    {
        QFETCH(int, langId);
        initAppLang(langId);
        QWidget page;
        auto *button = new QToolButton(&page);
        button->setFixedSize(328, 64);
        page.resize(600, 800);
        button->move(100, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        KivOptionLangSelectMenu menu(button);
        menu.popup(button->mapToGlobal(QPoint(0, 0)));
        QTRY_VERIFY(menu.isVisible());
        KivOptionLangSelectMenuItem *current = nullptr;
        for (KivOptionLangSelectMenuItem *item : menu.items()) {
            if (item->isChecked())
                current = item;
        }
        QVERIFY(current);
        QCOMPARE(current->langId(), langId);
        auto *scroll = menu.findChild<QScrollArea *>();
        QVERIFY(scroll);
        menu.grab().save(screenshotPath(QStringLiteral("looks_language_list_%1.png").arg(getAppLangCode(langId))));
        // Six of nine rows show: the bar tells that more lie below, beside the rows, not over them.
        QVERIFY(scroll->verticalScrollBar()->isVisible());
        QVERIFY(scroll->widget()->width() <= scroll->viewport()->width());
        const QRect shown = scroll->viewport()->rect();
        const QRect itemRect(current->mapTo(scroll->viewport(), QPoint(0, 0)), current->size());
        QVERIFY2(itemRect.top() >= shown.top() && itemRect.bottom() <= shown.bottom(), qPrintable(QStringLiteral("item at %1,%2 outside %3 px")
                                                          .arg(itemRect.top())
                                                          .arg(itemRect.bottom())
                                                          .arg(shown.height())));
        // No row is cut at the list's edges.
        for (KivOptionLangSelectMenuItem *item : menu.items()) {
            const QRect rect(item->mapTo(scroll->viewport(), QPoint(0, 0)), item->size());
            const bool inView = rect.bottom() >= shown.top() && rect.top() <= shown.bottom();
            QVERIFY2(!inView || (rect.top() >= shown.top() && rect.bottom() <= shown.bottom()),
                     qPrintable(QStringLiteral("\"%1\" at %2-%3 cut by a list of %4 px")
                                    .arg(item->text())
                                    .arg(rect.top())
                                    .arg(rect.bottom())
                                    .arg(shown.height())));
        }
        // What a person sees.
        QVERIFY(menu.grab().save(screenshotPath(QStringLiteral("language-list-%1.png").arg(getAppLangCode(langId)))));
        menu.hide();
    }

    // A toast while a dialog is open does not cover the dialog's title.
    void toastClearOfTheDialogTitle()
    {
        KitDoubles doubles;
        TestMainWindow main;
        QVERIFY(QTest::qWaitForWindowExposed(&main.window));
        QRect title;
        QRect toastRect;
        whenModalShown<KivMessageBox>([&](KivMessageBox *box, AppDialog *host) {
            const auto closer = qScopeGuard([box] { box->reject(); });
            QTRY_COMPARE(host->geometry(), main.window.geometry());
            const QFrame *frame = host->dialogFrame();
            // The title band and the first lines under it.
            title = QRect(frame->mapToGlobal(QPoint(0, 0)), QSize(frame->width(), 90));
            showAppToastFor(QStringLiteral("Three lights added"), AppToastPlain, 30);
            KivAppToastWidget *toast = getAppToast();
            QTRY_VERIFY(toast->isVisible());
            toastRect = toast->geometry();
            toast->hide();
        });
        showAppQuestionBox(QStringLiteral("Delete the scene \"Evening\"?"), QStringLiteral("Delete"));
        QVERIFY(!toastRect.isEmpty());
        QVERIFY2(!toastRect.intersects(title), qPrintable(QStringLiteral("toast %1,%2 %3x%4 over the title at y %5")
                                                              .arg(toastRect.x())
                                                              .arg(toastRect.y())
                                                              .arg(toastRect.width())
                                                              .arg(toastRect.height())
                                                              .arg(title.y())));
        QVERIFY(main.window.geometry().contains(toastRect));
    }

    // The notice of light changes that could not be saved, with a long path, is translated and
    // shown whole inside the window.
    void unsavedLightsToastWhole_data()
    {
        QTest::addColumn<int>("langId");
        for (const int id : LangIds)
            QTest::newRow(qPrintable(getAppLangCode(id))) << id;
    }

    void unsavedLightsToastWhole()
    {
        QFETCH(int, langId);
        const ShownLanguage language(langId);
        QVERIFY(language.loaded());
        const auto hide = qScopeGuard([] { disposeAppToast(); });
        TestMainWindow main;
        QVERIFY(QTest::qWaitForWindowExposed(&main.window));
        const QString file = QStringLiteral("/home/someone/.local/share/Tavrimel/TavrimelHub/localcache/kivlocalcache.db3");
        const QString text = KivAppDaemonConnectRunMgr::unsavedLightsMessage(file);
        QVERIFY(text.contains(file));
        QVERIFY2(langId == 1033 || !text.startsWith(QStringLiteral("Your changes")), qPrintable(text));
        showAppToastFor(text, AppToastWarning, KivAppDaemonConnectRunMgr::UnsavedLightsToastSeconds);
        KivAppToastWidget *toast = getAppToast();
        QTRY_VERIFY(toast->isVisible());
        QCOMPARE(toast->text(), text);
        QVERIFY(main.window.geometry().contains(toast->geometry()));
        const QLabel *label = toast->findChild<QLabel *>();
        QVERIFY2(label->height() >= label->heightForWidth(label->width()), "every line of the notice shown");
        QImage shot = main.window.grab().toImage();
        QPainter(&shot).drawPixmap(toast->geometry().topLeft() - main.window.geometry().topLeft(), toast->grab());
        QVERIFY(shot.save(screenshotPath(QStringLiteral("looks_unsaved_lights_%1.png").arg(getAppLangCode(langId)))));
    }

    // Every text of the message box, and of the notices built on it (wider, for paths and ports),
    // shows whole in every language: the text takes the box's width and the height it needs there.
    void messageBoxTextsWhole_data()
    {
        QTest::addColumn<int>("langId");
        for (const int id : LangIds)
            QTest::newRow(qPrintable(getAppLangCode(id))) << id;
    }

    void messageBoxTextsWhole()
    {
        QFETCH(int, langId);
        const ShownLanguage language(langId);
        QVERIFY(language.loaded());
        KitDoubles doubles;
        TestMainWindow main;
        QVERIFY(QTest::qWaitForWindowExposed(&main.window));
        QStringList cut;
        int shown = 0;
        // Each way runs until its box has been looked at and closed; `retell` replaces the text of
        // the shown box, which is looked at again.
        const auto look = [&](const std::function<void()> &show, const std::function<void()> &retell = {}) {
            const int before = shown;
            whenModalShown<KivMessageBox>([&](KivMessageBox *box, AppDialog *host) {
                QString why = textNotWhole(box, host);
                if (retell && why.isEmpty()) {
                    retell();
                    QCoreApplication::processEvents();
                    why = textNotWhole(box, host);
                }
                if (!why.isEmpty())
                    cut << why;
                ++shown;
                box->onBtnAcceptClicked();
            });
            show();
            QTRY_VERIFY_WITH_TIMEOUT(shown > before, 20000);
        };

        QStringList texts;
        for (const BoxText &text : BoxTexts)
            texts << translated(text.context, text.source);
        texts << composedBoxTexts();
        // As questions, the taller box; the notices below are boxes with one button.
        for (const QString &text : qAsConst(texts))
            look([&] { showAppQuestionBox(text, translated("TavrimelApp::KivOptionTabPage", "重启")); });

        // A port another program holds (or whose holder was not found in time), told again while
        // shown as held by another user: the box takes the longer text where it stands.
        for (KivAppPortCheck::Port port : KivAppPortCheck::neededPorts()) {
            const QString cause = KivAppPortCheck::causeKey(port);
            port.uid = -1;
            const QString unnamed = KivAppPortCheck::message(port);
            port.uid = 1001;
            const QString named = KivAppPortCheck::message(port);
            KivAppShellDialogs dialogs;
            look([&] { dialogs.notePortTaken(cause, unnamed); }, [&] { dialogs.notePortTaken(cause, named); });
        }
        const QString path = QStringLiteral("/home/someone/.local/share/Tavrimel/TavrimelHub/Resources/Configs/appsettings.kiv");
        look([&] { KivAppShellDialogs().showSettingsUnreadable(path); });
        using KivQtCommonLib::Platform::Refusal;
        for (const Refusal::Cause cause : {Refusal::Unusable, Refusal::SymbolicLink, Refusal::NotAFolder,
                                           Refusal::NotAPlainFile, Refusal::OtherOwner, Refusal::OpenToOthers}) {
            Refusal refusal(QStringLiteral("/run/user/1000/kiv-runtime"), cause, QString(), 1001, 0777);
            refusal.systemError = QStringLiteral("Permission denied");
            look([&] { KivAppShellDialogs().showPrivateFileRefused(refusal); });
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // A menu anchored at a dialog's right edge opens inside the dialog.
    void menuStaysInsideItsDialog()
    {
        QWidget dialog;
        dialog.resize(500, 400);
        dialog.move(200, 200);
        auto *more = new QToolButton(&dialog);
        more->setFixedSize(40, 40);
        more->move(450, 10);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        KivAppMenu menu(more, false);
        menu.addAction(QStringLiteral("More information"));
        menu.addAction(QStringLiteral("Remove the light"));
        menu.keepInside(&dialog);
        menu.popup(more->mapToGlobal(QPoint(0, more->height())));
        QTRY_VERIFY(menu.isVisible());
        const QRect area(dialog.mapToGlobal(QPoint(0, 0)), dialog.size());
        QVERIFY2(menu.geometry().right() <= area.right(),
                 qPrintable(QStringLiteral("menu ends at %1, dialog at %2").arg(menu.geometry().right()).arg(area.right())));
        QVERIFY(menu.geometry().left() >= area.left());
        menu.hide();
    }
};

QTEST_MAIN(TstKivAppLooks)
#include "tst_kivapplooks.moc"
