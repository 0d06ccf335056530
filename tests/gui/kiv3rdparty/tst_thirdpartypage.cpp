// The third-party page: built once when first shown, one card per configured plug-in in file
// order, the option call by control flag, and screenshots of the page with a running and a
// missing plug-in, and with a hovered card.

#include "../kivappcommon/kivappkittestsupport.h"
#include "fakeplugin.h"
#include "testfiles.h"

#include "appshell/kivappshellparts.h"
#include "kiv3rdparty/kivappthirdpartypage.h"
#include "kiv3rdparty/kivthirdpartyshortcut.h"
#include "kiv3rdpartyinterfacessetting.h"
#include "kivappcommon/kivapppushbutton.h"
#include "sharedmemory/qtsharedmemoryheartbeat.h"
#include "tavrimelconfig.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace TavrimelApp;
using KivQtCommonLib::QtSharedMemoryHeartBeatChecker;
using PluginTest::uniqueName;

namespace {

struct Entry
{
    QString name;
    unsigned int ctrlflag;
    QString artwork; // "chroma" or "overwolf"
};

} // namespace

Q_DECLARE_METATYPE(QList<Entry>)

namespace {

// A settings folder listing these plug-ins, made the program's configuration for the test.
class PluginSettings
{
public:
    explicit PluginSettings(const QList<Entry> &entries)
    {
        QString lines;
        for (const Entry &entry : entries) {
            const QString image = QStringLiteral(":/3rdparty/images/3rdparty/%1_%2.png").arg(entry.artwork);
            lines += QStringLiteral("    <Kiv3rdPartyInterface name=\"%1\" title=\"%1 title\" shortcut=\"%2\" "
                                    "icon=\"%3\" cover_logo=\"\" ctrlflag=\"%4\"/>\n")
                         .arg(entry.name, image.arg(QStringLiteral("shortcut")), image.arg(QStringLiteral("icon")))
                         .arg(entry.ctrlflag);
        }
        KivQtCommonLib::TavrimelConfig::releaseInstance();
        KivQtCommonLib::TavrimelConfig::setConfigDirPath(dir.path());
        written = KivTest::writeFile(
            dir.filePath(QStringLiteral("appsettings.kiv")),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TavrimelHub>\n  <KivProcessList/>\n"
                           "  <Kiv3rdPartyInterfaces>\n%1  </Kiv3rdPartyInterfaces>\n</TavrimelHub>\n")
                .arg(lines)
                .toUtf8());
    }
    ~PluginSettings()
    {
        KivQtCommonLib::TavrimelConfig::releaseInstance();
        KivQtCommonLib::TavrimelConfig::setConfigDirPath(QString());
    }

    QTemporaryDir dir;
    bool written = false;
};

// The cards in the order the row shows them.
QList<KivThirdPartyShortcut *> cardsLeftToRight(const KivAppThirdPartyPage &page)
{
    QList<KivThirdPartyShortcut *> cards = page.findChildren<KivThirdPartyShortcut *>();
    std::sort(cards.begin(), cards.end(),
              [](const QWidget *a, const QWidget *b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
    return cards;
}

// The colour inside the state badge at a card's top-left, with the card at rest.
QColor badgeColour(KivThirdPartyShortcut *card)
{
    return card->grab().toImage().pixelColor(26, 48);
}

} // namespace

class TestThirdPartyPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initAppFont();
        initAppLang(1033);
        QVERIFY(english.load(QStringLiteral(":/i18n/TavrimelApp_en")));
        QCoreApplication::installTranslator(&english);
    }
    void init() { QtSharedMemoryHeartBeatChecker::InitHeartBeatChecker(); }
    void cleanup() { QtSharedMemoryHeartBeatChecker::DisposeHeartBeatChecker(); }

    void cardsFromConfiguration_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<QList<unsigned int>>("flags");
        // For each flag, the place of its card in the row.
        QTest::addColumn<QList<int>>("cardOf");
        QTest::newRow("none") << QList<Entry>{} << QList<unsigned int>{} << QList<int>{};
        QTest::newRow("two") << QList<Entry>{{"Chroma", 8, "chroma"}, {"Wolf", 32, "overwolf"}}
                             << QList<unsigned int>{8, 32} << QList<int>{0, 1};
        // Both get a card; the flag's card is the later one.
        QTest::newRow("two with one flag") << QList<Entry>{{"First", 32, "chroma"}, {"Second", 32, "overwolf"}}
                                           << QList<unsigned int>{32} << QList<int>{1};
    }

    // Built on the first show only, with the title and the explanation whatever the entries.
    void cardsFromConfiguration()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(QList<unsigned int>, flags);
        QFETCH(QList<int>, cardOf);
        PluginSettings settings(entries);
        QVERIFY(settings.written);
        KivAppThirdPartyPage page;
        QCOMPARE(page.pageName(), QStringLiteral("PAGENAME_THIRDPARTY"));
        QVERIFY(page.findChildren<QWidget *>().isEmpty());

        page.resize(1600, 832);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.onPageShow();
        QCOMPARE(page.findChildren<QLabel *>().size(), 2);
        QCOMPARE(page.findChildren<QLabel *>().first()->text(), QStringLiteral("Third-party Platform"));

        const QList<KivThirdPartyShortcut *> cards = cardsLeftToRight(page);
        QCOMPARE(cards.size(), entries.size());
        for (int i = 0; i < cards.size(); ++i) {
            QCOMPARE(cards.at(i)->ctrlFlag(), entries.at(i).ctrlflag);
            QVERIFY(cards.at(i)->isVisible());
        }
        QCOMPARE(page.cards().keys(), flags);
        QList<int> places;
        for (KivThirdPartyShortcut *card : page.cards())
            places << cards.indexOf(card);
        QCOMPARE(places, cardOf);
    }

    // The option call reaches the card of that flag and no other; an unknown flag does nothing.
    void optionCallByFlag()
    {
        PluginSettings settings({{"Chroma", 8, "chroma"}, {"Other", 16, "overwolf"}});
        QVERIFY(settings.written);
        KivAppThirdPartyPage page;
        page.onPageShow();
        QVERIFY(invokeShellPart(&page, "showOptionDialog", 16));
        QVERIFY(invokeShellPart(&page, "showOptionDialog", 64));
        QVERIFY(invokeShellPart(&page, "showOptionDialog", -1));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The shell gets this page for its Third Party tab.
    void shellMakesThePage()
    {
        PluginSettings settings({});
        std::unique_ptr<BaseMainWindowTabPage> page(appShellParts()->createPage(QStringLiteral("PAGENAME_THIRDPARTY")));
        QVERIFY(qobject_cast<KivAppThirdPartyPage *>(page.get()));
    }

    // One plug-in running (the stand-in), one missing; then the first card hovered, at full size
    // with its buttons.
    void screenshots()
    {
        const QString running = uniqueName("ShotChroma");
        PluginSettings settings({{running, 8, "chroma"}, {uniqueName("ShotWolf"), 32, "overwolf"}});
        QVERIFY(settings.written);
        KitDoubles doubles;
        TestMainWindow main(QRect(100, 100, 1600, 832));
        QVERIFY(QTest::qWaitForWindowExposed(&main.window));

        PluginTest::FakePlugin plugin;
        QVERIFY(plugin.start(running));

        // Inside a frame styled as the main window styles the frame of its pages.
        auto *frame = new QFrame(&main.window);
        frame->setStyleSheet(QStringLiteral("QFrame{background: transparent;color: rgb(255, 255, 255); font: 14px %1;}")
                                 .arg(getAppFontFamilyQuoted()));
        frame->setGeometry(main.window.rect());
        auto *page = new KivAppThirdPartyPage(frame);
        page->setGeometry(frame->rect());
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(&main.window));
        const QList<KivThirdPartyShortcut *> cards = cardsLeftToRight(*page);
        QCOMPARE(cards.size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(cards.at(0)->isConnected(), 10000);
        cards.at(1)->checkConnectStatus();
        QVERIFY(!cards.at(1)->isConnected());

        // Gradient of the connected badge, grey of the other.
        const QColor connected = badgeColour(cards.at(0));
        QVERIFY2(connected.blue() > 240 && connected.red() < 170, qPrintable(connected.name()));
        QCOMPARE(badgeColour(cards.at(1)), QColor(141, 141, 153));
        QVERIFY(main.window.grab().save(screenshotPath(QStringLiteral("thirdparty-page.png"))));

        QTest::mouseMove(cards.at(0), QPoint(180, 250));
        QTRY_VERIFY(cards.at(0)->isHovered());
        QTRY_COMPARE(cards.at(0)->scalePercent(), 100);
        QVERIFY(cards.at(0)->playButton()->isVisible() && cards.at(0)->optionButton()->isVisible());
        QVERIFY(main.window.grab().save(screenshotPath(QStringLiteral("thirdparty-page-hover.png"))));

        QVERIFY(plugin.end(SIGTERM));
    }

private:
    QTranslator english;
};

QTEST_MAIN(TestThirdPartyPage)

#include "tst_thirdpartypage.moc"
