// The audio editor's choosers: the mode cards, the colour-model tabs and cards, the dots and
// the sensitivity menu, over a colour-model file of the test's own.

#include "kivappcommon/kivappfunctions.h"
#include "kivapprunmgr/kivappaudiocapturereditcache.h"
#include "tavrimelcapturer/audiocapturerchoosers.h"
#include "tavrimelconfig.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace TavrimelApp;

namespace {

// Groups "g0", "g3", "g4", "g5", "g8" with that many models; model "mK" of a group has K % 4
// colours.
QByteArray modelsFile()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Models>";
    // The counts lie around multiples of four, the row length that ctrlSize() checks: 3 stays
    // short of a row, 4 and 8 fill their rows exactly, 5 starts a second one, and 0 gives a group
    // without a card.
    for (int count : {0, 3, 4, 5, 8}) {
        xml += QStringLiteral("<KivAudioCaptureModelGroup name=\"g%1\" en=\"Group %1\">").arg(count).toUtf8();
        for (int k = 0; k < count; ++k) {
            xml += QStringLiteral("<KivAudioCaptureModel name=\"m%1\">").arg(k).toUtf8();
            // The colours are multiples of 0x102030, padded to six hex digits: m3 gets #102030,
            // #204060 and #306090, while m0 and m4 get none.
            for (int c = 0; c < k % 4; ++c)
                xml += QStringLiteral("<KivAudioCaptureRgb rgb=\"#%1\"/>").arg(0x102030 * (c + 1), 6, 16, QLatin1Char('0')).toUtf8();
            xml += "</KivAudioCaptureModel>";
        }
        xml += "</KivAudioCaptureModelGroup>";
    }
    return xml + "</Models>";
}

// Both events land 5 px inside the top left corner, so the widget must already have a size that
// reaches beyond that point.
void click(QWidget *widget)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

} // namespace

// Qt Test runs initTestCase() first and cleanupTestCase() last. The slots between them build their
// own widgets and share only the cache, and a slot ending in _data supplies the rows for the slot
// whose name it extends.
class TstAudioCapturerChoosers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void modeCardsInTheirOrder();
    void clicksOnlyCheck();
    void dots_data();
    void dots();
    void ctrlSize_data();
    void ctrlSize();
    void tabsOnlyShowAGroup();
    void sensitivityMenu();

private:
    // Declared before the cache, so it is destroyed after it. The directory and the model file in
    // it are removed with this object.
    QTemporaryDir configDir;
    // Owned here and lent to the pages as a raw pointer. The pages live on the stack of a test
    // slot, so they are gone before cleanupTestCase() resets it.
    std::unique_ptr<KivAppAudioCapturerEditCache> cache;
};

void TstAudioCapturerChoosers::initTestCase()
{
    QFile file(configDir.filePath(QStringLiteral("audiocapturermodels.kiv")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(modelsFile()) > 0);
    // Closing flushes the buffered bytes; otherwise loadModels() could read a file that is still
    // empty or cut short.
    file.close();
    // The directory is redirected before the cache loads, so that the groups counted below come
    // from this test's file.
    KivQtCommonLib::TavrimelConfig::setConfigDirPath(configDir.path());
    cache = std::make_unique<KivAppAudioCapturerEditCache>();
    cache->loadModels();
    // Five includes g0: a group without models still counts as a group.
    QCOMPARE(cache->getModelGroupNames().size(), 5);
}

void TstAudioCapturerChoosers::cleanupTestCase()
{
    // The cache goes before the path is put back. The path is a static setting, which would
    // otherwise go on naming a directory that is removed together with this object.
    cache.reset();
    KivQtCommonLib::TavrimelConfig::setConfigDirPath(QString());
}

void TstAudioCapturerChoosers::modeCardsInTheirOrder()
{
    AudioCapturerModeSelectPage page;
    QList<int> order;
    for (const AudioCapturerModeSelectCtrl *card : page.cards())
        order << card->mode();
    // The cards do not stand in numeric order. Index 1 is mode 1 and index 2 is mode 3, and
    // clicksOnlyCheck() picks its cards by these indexes.
    QCOMPARE(order, (QList<int>{2, 1, 3, 4}));
    // 0 belongs to no card: it is the value before a choice is made.
    QCOMPARE(page.selectedMode(), 0);
    QCOMPARE(AudioCapturerModeSelectCtrl::modeIcon(2), QStringLiteral(":/audio/images/audio/mode_breache.png"));
    // QPixmap gives a null pixmap for a path it cannot load, so this catches an icon that is
    // absent from the resources or wrongly named.
    for (int mode = 1; mode <= 4; ++mode)
        QVERIFY(!QPixmap(AudioCapturerModeSelectCtrl::modeIcon(mode)).isNull());
    QVERIFY(AudioCapturerModeSelectCtrl::modeBadgeText(5).isEmpty());
}

// Clicking the checked card changes and emits nothing; another card moves the check and
// reports once; setting a mode reports it as a change too.
void TstAudioCapturerChoosers::clicksOnlyCheck()
{
    AudioCapturerModeSelectPage page;
    page.resize(600, 120);
    // A fixed size makes sure that the point used by click() lies inside each card, whatever the
    // layout does.
    for (AudioCapturerModeSelectCtrl *card : page.cards())
        card->setFixedSize(120, 90);
    page.show();
    // The spy starts before the first choice, so its count covers the whole sequence: 1 after
    // setting mode 3, still 1 after clicking that same card, 2 after clicking the other one.
    QSignalSpy changed(&page, &AudioCapturerModeSelectPage::selectedModeChanged);
    page.setSelectedMode(3);
    QCOMPARE(page.selectedMode(), 3);
    QCOMPARE(changed.count(), 1);

    AudioCapturerModeSelectCtrl *spectrum = page.cards().at(1);
    AudioCapturerModeSelectCtrl *bloom = page.cards().at(2);
    click(bloom);
    QCOMPARE(changed.count(), 1);
    QVERIFY(bloom->isChecked());
    click(spectrum);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(page.selectedMode(), 1);
    QVERIFY(!bloom->isChecked());
    // Counting over all cards also finds one that stays checked besides the two looked at above.
    int checked = 0;
    for (const AudioCapturerModeSelectCtrl *card : page.cards())
        checked += card->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
}

void TstAudioCapturerChoosers::dots_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QList<QRectF>>("expected");
    // With n dots of diameter d, each 0.7 d after the one before, the row spans d * (1 + 0.7 * (n
    // - 1)). The diameter is the smaller of the area's height and its width divided by that
    // factor. A single centred dot is 14 px wide and starts at 10 + (100 - 14) / 2 = 53.
    const QRectF area(10, 20, 100, 14);
    QTest::newRow("none") << 0 << true << QList<QRectF>{};
    QTest::newRow("one, centred") << 1 << true << QList<QRectF>{QRectF(53, 20, 14, 14)};
    // Three dots need 2.4 diameters: 14 px high limits them.
    QTest::newRow("three, left") << 3 << false
                                 << QList<QRectF>{QRectF(10, 20, 14, 14), QRectF(19.8, 20, 14, 14), QRectF(29.6, 20, 14, 14)};
    // Twenty dots need 14.3 diameters: the width limits them, and they are centred vertically.
    const double d = 100 / 14.3;
    QList<QRectF> twenty;
    // The row takes the full width, so even centred it starts at x = 10. With d about 6.99, some
    // 3.5 px stay free above and below each dot.
    for (int i = 0; i < 20; ++i)
        twenty << QRectF(10 + i * d * 0.7, 20 + (14 - d) / 2, d, d);
    QTest::newRow("twenty, width-bound") << 20 << true << twenty;
}

void TstAudioCapturerChoosers::dots()
{
    QFETCH(int, count);
    QFETCH(bool, centred);
    QFETCH(QList<QRectF>, expected);
    // This must be the same rectangle as the area in dots_data(), since the expected positions are
    // worked out from it.
    const QList<QRectF> dots = AudioRgbSettingLogoCtrl::dotRects(count, QRectF(10, 20, 100, 14), centred);
    QCOMPARE(dots.size(), expected.size());
    // Steps of 0.7 have no exact binary form, so the positions are compared within a tolerance.
    // The message names the dot that is off.
    for (int i = 0; i < dots.size(); ++i) {
        QVERIFY2(qAbs(dots.at(i).x() - expected.at(i).x()) < 1e-9 && qAbs(dots.at(i).y() - expected.at(i).y()) < 1e-9
                     && qAbs(dots.at(i).width() - expected.at(i).width()) < 1e-9,
                 qPrintable(QStringLiteral("dot %1").arg(i)));
    }
}

// Each group's inner frame holds its cards four a row with a row to spare.
void TstAudioCapturerChoosers::ctrlSize_data()
{
    QTest::addColumn<int>("cards");
    // Rows are cards / 4 + 1 in integer division, so a row that is exactly full brings another: 3
    // cards give 1, 4 give 2, 8 give 3.
    QTest::addColumn<int>("rows");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("3") << 3 << 1;
    QTest::newRow("4") << 4 << 2;
    QTest::newRow("5") << 5 << 2;
    QTest::newRow("8") << 8 << 3;
}

void TstAudioCapturerChoosers::ctrlSize()
{
    QFETCH(int, cards);
    QFETCH(int, rows);
    AudioCapturerRgbSelectPage page(nullptr, cache.get());
    page.setCtrlSize(100, 70);
    // The card count doubles as the group's name in modelsFile(), so each row here needs a group
    // of that count there.
    AudioCapturerRgbSelectGroupTabWidget *tab = page.tabWidget(QStringLiteral("g%1").arg(cards));
    QVERIFY(tab);
    QCOMPARE(tab->cards().size(), cards);
    // The width is that of four cards plus 32 px even when there are fewer, and each row adds the
    // card's height plus 10 px: g5 comes to 432 by 160.
    QCOMPARE(tab->innerFrame()->size(), QSize(4 * 100 + 32, 80 * rows));
    for (const AudioCapturerRgbSelectCtrl *card : tab->cards())
        QCOMPARE(card->size(), QSize(100, 70));
    // Sizes never go negative.
    page.setCtrlSize(-4, -40);
    // Negative sizes count as 0, which leaves only the fixed parts: for g8, 32 by 30.
    QCOMPARE(tab->innerFrame()->size(), QSize(32, 10 * rows));
}

// A tab click shows its group without a report; the current model shows checked only in the
// current model's group; a card reports its group and model.
void TstAudioCapturerChoosers::tabsOnlyShowAGroup()
{
    AudioCapturerRgbSelectPage page(nullptr, cache.get());
    page.resize(800, 400);
    page.setCtrlSize(150, 90);
    page.show();
    QCOMPARE(page.tabButtons().size(), 5);
    // The tabs follow the order of the file, so index 1 is g3, index 2 is g4 and index 4 is g8.
    // The text comes from the group's en attribute and not from its name.
    QCOMPARE(page.tabButtons().at(1)->text(), QStringLiteral("Group 3"));
    QSignalSpy changed(&page, &AudioCapturerRgbSelectPage::rgbSelectedChanged);
    page.setCurrentGroupAndModel(QStringLiteral("g4"), QStringLiteral("m1"));
    QCOMPARE(changed.count(), 1);
    page.setCurrentGroupAndModel(QStringLiteral("g4"), QStringLiteral("m1"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(page.shownTab(), page.tabWidget(QStringLiteral("g4")));
    QVERIFY(page.tabWidget(QStringLiteral("g4"))->cards().at(1)->isChecked());

    AudioCapturerRgbSelectGroupTabButton *g8 = page.tabButtons().at(4);
    g8->click();
    QTRY_COMPARE(page.shownTab(), page.tabWidget(QStringLiteral("g8")));
    // A report that should not come cannot be waited for, so the loop runs for a moment before the
    // count is checked.
    QTest::qWait(20);
    QCOMPARE(changed.count(), 0 + 1);
    QCOMPARE(page.currentModel(), QStringLiteral("m1"));
    QVERIFY(g8->isChecked());
    QVERIFY(!page.tabButtons().at(2)->isChecked());
    // The shown group has a model of that id too: it shows checked; the other group's do not.
    QVERIFY(page.tabWidget(QStringLiteral("g8"))->cards().at(1)->isChecked());
    for (const AudioCapturerRgbSelectCtrl *card : page.tabWidget(QStringLiteral("g4"))->cards())
        QVERIFY(!card->isChecked());

    // m6 exists in g8 alone, so both the group and the model change with this click.
    click(page.tabWidget(QStringLiteral("g8"))->cards().at(6));
    QTRY_COMPARE(changed.count(), 2);
    QCOMPARE(page.currentGroup(), QStringLiteral("g8"));
    QCOMPARE(page.currentModel(), QStringLiteral("m6"));
    // The checked card again: nothing.
    click(page.tabWidget(QStringLiteral("g8"))->cards().at(6));
    // QTRY_COMPARE would pass at once on a count that is already 2; the plain wait gives a wrong
    // second report time to arrive.
    QTest::qWait(20);
    QCOMPARE(changed.count(), 2);

    // Without a cache or groups: only the caption.
    AudioCapturerRgbSelectPage empty(nullptr, nullptr);
    QVERIFY(empty.tabButtons().isEmpty());
}

void TstAudioCapturerChoosers::sensitivityMenu()
{
    QWidget button;
    AudioCapturerSpeedMenu menu(&button);
    menu.initItems({{1, QStringLiteral("Soothing")}, {2, QStringLiteral("Modest")}, {3, QStringLiteral("drastic")}}, 150);
    QCOMPARE(menu.items().size(), 3);
    QCOMPARE(menu.itemsFrame()->size(), QSize(168, 164));
    // Type 2 is selected before the test has set anything.
    QCOMPARE(menu.selectedSpeedType(), 2);
    menu.setSelectedSpeedType(2);
    QCOMPARE(menu.selectedText(), QStringLiteral("Modest"));
    // The spy is attached after the selection was set, so it counts the clicks alone: none for the
    // item already selected, one for the third.
    QSignalSpy changed(&menu, &AudioCapturerSpeedMenu::selectSpeedTypeChanged);
    menu.itemsFrame()->show();
    click(menu.items().at(1));
    QCOMPARE(changed.count(), 0);
    click(menu.items().at(2));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(menu.selectedSpeedType(), 3);
    QVERIFY(!menu.items().at(1)->isChecked());
    for (int speed = 1; speed <= 3; ++speed)
        QVERIFY(!QPixmap(AudioCapturerSpeedMenuItem::speedIcon(speed)).isNull());
}

// The macro creates the application object that widgets and pixmaps need. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstAudioCapturerChoosers)
#include "tst_audiocapturerchoosers.moc"
