/*
 * Checks the device selection pages and their expandable segment rows by publishing a set of
 * lights through the rig, building a page from them and comparing what its rows, labels and views
 * report. Input comes from simulated clicks, from direct calls and from signals emitted by hand,
 * so no real drag is needed. The bridge is started before each test and stopped after it, while
 * log capture starts once. Lights have to be published before the page is built. Rows pass on
 * their state through queued connections, so tests call settle() between an action and the checks
 * that depend on it.
 */
#include "segmentpagerig.h"

#include "kivappcommon/kivappcheckbuttons.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kivappcommon/kivapptooltip.h"
#include "kivappcommon/kivdevicesegmentitems.h"
#include "kivappcommon/kivpelindeviceselectview.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace TavrimelApp;
using namespace KivTest;

namespace {

// Kept at file level because a Qt message handler is a plain function and can carry no state of
// its own.
QStringList styleWarnings;

// Picks out the warnings Qt prints when it could not parse a style sheet. Other messages are
// dropped while this handler is installed.
void recordStyleWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QStringLiteral("parse")))
        styleWarnings << message;
}

// Lets queued connections run (row check state, selection, tip dismissal, statistics).
void settle()
{
    // Handling one queued call may post another, so several passes are made. processEvents() does
    // not wait, so a timer that is not yet due is not covered.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Builds a page from the lights published so far, so call it after publish(). The caller owns the
// page, which is destroyed at the end of the test function, before cleanup() stops the bridge.
template <typename Page>
std::unique_ptr<Page> shownPage()
{
    auto page = std::make_unique<Page>();
    page->resize(560, 900);
    page->show();
    settle();
    return page;
}

} // namespace

class TestKivDeviceSelectPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initAppFont();
        QVERIFY(rig.logs.start());
    }
    void init() { QVERIFY(rig.startBridge()); }
    // Runs after a failed test too, so the handler installed by oneExpandedRow() cannot stay in
    // place for the tests that follow.
    void cleanup()
    {
        rig.stopBridge();
        qInstallMessageHandler(nullptr);
    }

    void emptyPage()
    {
        rig.publish({});
        auto page = shownPage<KivDevicesSelectPage>();
        QVERIFY(page->isLayoutBuilt());
        QCOMPARE(page->getStatisticsLabel()->text(), QStringLiteral("%1 (0/0)").arg(KivDevicesSelectPage::tr("执行设备")));
        // With no devices the box counts as checked although nothing is selected: 0 of 0 is all of
        // them.
        QVERIFY(page->getSelectAllBox()->isChecked());
        QCOMPARE(page->getSelectedCount(), 0);
    }

    void plainRows()
    {
        rig.publish({pageLight(1), pageLight(2), pageLight(3)});
        auto page = shownPage<KivDevicesSelectPage>();
        QCOMPARE(page->getRows().size(), 3);
        QSignalSpy counts(page.get(), &KivDevicesSelectPage::selectCountChanged);

        KivDeviceSelectCtrl *row = page->getRows().at(1);
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() / 2, 10));
        // Right after the click the label must still show the old count, because the row reports
        // its new state through a queued connection. The text ends in (1/3) only once settle() has
        // delivered it.
        QVERIFY(!page->getStatisticsLabel()->text().endsWith(QStringLiteral("(1/3)")));
        settle();
        QVERIFY(row->isChecked());
        QVERIFY(page->getStatisticsLabel()->text().endsWith(QStringLiteral("(1/3)")));
        QCOMPARE(counts.last().at(0).toInt(), 1);
        QVERIFY(!page->getSelectAllBox()->isChecked());

        // Replaces the selection instead of adding to it: the second row, checked by the click
        // above, is missing from the ids afterwards. The result is there at once, without
        // settle().
        page->setSelectedDevices({pageLightId(1), pageLightId(3)});
        QStringList ids;
        page->getSelectedDeviceIds(ids);
        QCOMPARE(ids, QStringList({pageLightId(1), pageLightId(3)}));
        QCOMPARE(page->getSelectedCount(), 2);

        // Two of three rows are checked at this point, so the click has to bring the count to 3.
        page->getSelectAllBox()->click();
        settle();
        QCOMPARE(page->getSelectedCount(), 3);

        // A rebuild replaces the rows.
        page->reloadDevices();
        QCOMPARE(page->getRows().size(), 3);
        // Searches the widget tree as well as the page's own list: old rows that were dropped from
        // the list but still hung under the content widget would raise this count.
        QCOMPARE(page->getContent()->findChildren<KivDeviceSelectCtrl *>().size(), 3);
        // One row takes 85 and each of the two others adds 100, which makes 285.
        QCOMPARE(page->getContent()->height(), 85 + 2 * 100);
    }

    // A name too long for its row is cut with an ellipsis and gets a tool tip with the full text,
    // while a name that fits gets no tip. The second name contains tags to show that names are
    // displayed literally and not read as rich text.
    void elidedNames()
    {
        const QString longName = QStringLiteral("A light with a very long name that cannot fit into the row at all, "
                                                "not even in a wide window of the program");
        rig.publish({pageLight(1, true, false, longName), pageLight(2, true, false, QStringLiteral("<b>Desk</b>"))});
        auto page = shownPage<KivDevicesSelectPage>();
        QLabel *longLabel = page->getRows().at(0)->getNameLabel();
        QVERIFY(longLabel->text() != longName);
        // U+2026 is the single ellipsis character, not three dots.
        QVERIFY(longLabel->text().endsWith(QChar(0x2026)));
        QVERIFY(KivAppToolTip::registeredTip(longLabel));
        QCOMPARE(KivAppToolTip::registeredTip(longLabel)->text(), longName);
        QLabel *shortLabel = page->getRows().at(1)->getNameLabel();
        QCOMPARE(shortLabel->text(), QStringLiteral("<b>Desk</b>"));
        QCOMPARE(shortLabel->textFormat(), Qt::PlainText);
        QVERIFY(!KivAppToolTip::registeredTip(shortLabel));
    }

    // The count stands at the trailing side: right, left in Arabic, where it sits beside the
    // widget and keeps clear of it.
    void topWidgetAndMargin_data()
    {
        QTest::addColumn<int>("langId");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("leftMargin");
        QTest::newRow("English") << 1033 << int(Qt::AlignRight) << 0;
        QTest::newRow("Arabic") << 1025 << int(Qt::AlignLeft) << 16;
    }

    void topWidgetAndMargin()
    {
        QFETCH(int, langId);
        QFETCH(int, side);
        QFETCH(int, leftMargin);
        initAppLang(langId);
        // Puts English back even when a check below returns early, so later tests do not run in
        // Arabic. The page is declared after the guard and is therefore destroyed before the
        // language changes back.
        const auto english = qScopeGuard([] { initAppLang(1033); });
        rig.publish({pageLight(1)});
        KivDevicesSelectPage page;
        auto *top = new QLabel(QStringLiteral("Top"));
        page.insertTopWidget(top);
        // The page has not been shown yet, so inserting the top widget must have built the layout
        // by itself.
        QVERIFY(page.isLayoutBuilt());
        // The mask removes the vertical alignment bits and leaves just the side to compare.
        QCOMPARE(int(page.getStatisticsLabel()->alignment() & (Qt::AlignLeft | Qt::AlignRight)), side);
        QCOMPARE(page.getStatisticsLabel()->contentsMargins().left(), leftMargin);
        page.setMargin(20);
        page.resize(500, 600);
        page.show();
        settle();
        // The margin of 20 is taken off on both sides: 500 - 40 = 460.
        QCOMPARE(page.getContent()->width(), 500 - 40);
    }

    // Each kind of light must get its own view class and segment layout. The casts check the
    // class, and the counts check that the light's data reached the view.
    void rowViewsByKind()
    {
        rig.publish({kindLight(1, LightKind::Bulb), kindLight(2, LightKind::Strip), kindLight(3, LightKind::Vormex),
                     kindLight(4, LightKind::Norv), kindLight(5, LightKind::Tessel), kindLight(6, LightKind::Pelin)});
        auto page = shownPage<TestSegmentPage>();
        QCOMPARE(page->getRows().size(), 6);
        QVERIFY(qobject_cast<KivSingleDeviceSelectView *>(page->row(0)->currentView()));
        auto *strip = qobject_cast<KivStripDeviceSelectView *>(page->row(1)->currentView());
        QVERIFY(strip && strip->getSegmentsPerRow() == 8 && strip->segmentItems().size() == 20);
        // Shares the strip view class with the row above and differs in its numbers: 12 segments,
        // 6 to a row, against 20 segments, 8 to a row.
        auto *vormex = qobject_cast<KivStripDeviceSelectView *>(page->row(2)->currentView());
        QVERIFY(vormex && vormex->getSegmentsPerRow() == 6 && vormex->segmentItems().size() == 12);
        auto *lamp = qobject_cast<KivLampDeviceSelectView *>(page->row(3)->currentView());
        QVERIFY(lamp && lamp->segmentItems().size() == 2);
        auto *tessel = qobject_cast<KivTesselDeviceSelectView *>(page->row(4)->currentView());
        QVERIFY(tessel && tessel->getRotation() == 1 && tessel->segmentItems().size() == 3);

        TestSegmentRow *pelin = page->row(5);
        QCOMPARE(pelin->getViews().size(), 2);
        QCOMPARE(pelin->getLightTypeTabButtons().size(), 2);
        QCOMPARE(pelin->getViewTabButtons().size(), 3);
        QCOMPARE(pelin->getLightType(), KivDeviceSegmentSelectCtrl::tr("Main Lamp"));
        QVERIFY(qobject_cast<KivPelinMainLightSelectView *>(pelin->currentView()));
        QVERIFY(pelin->getHelpIcon());

        // Switching the lamp keeps the sub-view and names the lamp in the title.
        page->onSelectCtrlChanged(false);
        // Selects the row by invoking the method by name, without a click. A name or argument type
        // that does not match only gives a warning at run time; the isSelected() check below is
        // what would catch it.
        QMetaObject::invokeMethod(pelin, "selectedStatusChanged", Q_ARG(bool, true));
        settle();
        QVERIFY(pelin->isSelected());
        pelin->getViewTabButtons().at(1)->click();
        const QString subView = pelin->getCurrentViewName();
        // Takes the expected name from a temporary view of the back light class, so the test does
        // not depend on its wording or language.
        QCOMPARE(subView, KivPelinBackLightSelectView(QString(), true).viewName());
        QTest::mouseClick(pelin->getLightTypeTabButtons().at(1), Qt::LeftButton);
        settle();
        QCOMPARE(pelin->getLightType(), KivDeviceSegmentSelectCtrl::tr("Auxiliary Lamp"));
        QCOMPARE(pelin->getCurrentViewName(), subView);
        auto *back = qobject_cast<KivPelinBackLightSelectView *>(pelin->currentView());
        // In the auxiliary lamp the segments of the back view are numbered from 20 on, so the same
        // sub-view stands for other indexes once the lamp has been switched.
        QVERIFY(back && back->getFirstIndex() == 20);
        QCOMPARE(pelin->getNameLabel()->text(),
                 QStringLiteral("%1 | %2").arg(KivDeviceSegmentSelectCtrl::tr("Auxiliary Lamp"), QStringLiteral("Light 6")));
        QVERIFY(pelin->getLightTypeTabButtons().at(1)->isChecked());
        QVERIFY(!pelin->getLightTypeTabButtons().at(0)->isChecked());
    }

    // At most one row is expanded at a time: opening the second collapses the first, while another
    // press on the open row changes nothing. Along the way, style sheet warnings are collected and
    // must be absent at the end.
    void oneExpandedRow()
    {
        rig.publish({kindLight(1, LightKind::Strip), kindLight(2, LightKind::Bulb)});
        styleWarnings.clear();
        // Installed before the page is built, so that sheets set during construction are covered
        // too.
        qInstallMessageHandler(recordStyleWarnings);
        auto page = shownPage<TestSegmentPage>();
        TestSegmentRow *first = page->row(0);
        TestSegmentRow *second = page->row(1);
        QVERIFY(!first->isSelected());
        QCOMPARE(first->height(), KivDeviceSegmentSelectCtrl::MinimumHeight);

        QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, QPoint(200, 30));
        settle();
        QVERIFY(first->isSelected());
        QCOMPARE(page->getSelectedDeviceId(), pageLightId(1));
        QVERIFY(first->height() >= 98);
        QVERIFY(first->getViewArea()->isVisible());
        QVERIFY(first->getTipBar()->isVisible());
        // 72 for the header, then the view, then 56 for the tip bar. A view 100 high gives a row
        // of 228; without the tip it would be 172, the case tipDismissedPageWide() checks.
        QCOMPARE(first->height(), 72 + first->currentView()->height() + 56);
        QVERIFY(first->styleSheet().contains(QStringLiteral("QFrame#KivDeviceSegmentSelectCtrl{border: 2px solid")));
        // A press on the expanded row keeps it expanded.
        QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, QPoint(200, 30));
        settle();
        QVERIFY(first->isSelected());

        QTest::mouseClick(second, Qt::LeftButton, Qt::NoModifier, QPoint(200, 30));
        settle();
        QVERIFY(second->isSelected());
        QVERIFY(!first->isSelected());
        QVERIFY(!first->getViewArea()->isVisible());
        QCOMPARE(first->height(), KivDeviceSegmentSelectCtrl::MinimumHeight);
        // The content is as high as both rows, one collapsed and one expanded, plus a gap of 15
        // between them.
        QCOMPARE(page->getContent()->height(), first->height() + 15 + second->height());

        // Polishing every widget applies every sheet; none may be refused.
        page->grab();
        // Grabbing does not paint hidden widgets such as the collapsed row's view area, so each
        // child is polished explicitly to have its sheet parsed.
        for (QWidget *widget : page->findChildren<QWidget *>())
            widget->ensurePolished();
        QVERIFY2(styleWarnings.isEmpty(), qPrintable(styleWarnings.join(QLatin1Char('\n'))));
    }

    // Dismissing the tip in one row switches it off for the page: the second row, whose own tip
    // was never touched, opens without one.
    void tipDismissedPageWide()
    {
        rig.publish({kindLight(1, LightKind::Strip), kindLight(2, LightKind::Strip)});
        auto page = shownPage<TestSegmentPage>();
        QMetaObject::invokeMethod(page->row(0), "selectedStatusChanged", Q_ARG(bool, true));
        settle();
        QVERIFY(page->row(0)->getTipBar()->isVisible());
        // Calls the handler directly with the name of the link, in place of a click on the text.
        page->row(0)->onTipsClicked(QStringLiteral("gotit"));
        settle();
        QVERIFY(!page->isShowTips());
        QVERIFY(!page->row(0)->getTipBar()->isVisible());
        QMetaObject::invokeMethod(page->row(1), "selectedStatusChanged", Q_ARG(bool, true));
        settle();
        QVERIFY(page->row(1)->isSelected());
        QVERIFY(!page->row(1)->getTipBar()->isVisible());
        QCOMPARE(page->row(1)->height(), 72 + page->row(1)->currentView()->height());
    }

    // A row with no segments assigned refuses to be checked: the box goes back to unchecked and a
    // toast asks for configuration first. Once segments are assigned, the end of a drag is enough
    // to check the row.
    void refusedCheckThenDrag()
    {
        rig.publish({kindLight(1, LightKind::Strip)});
        auto page = shownPage<TestSegmentPage>();
        TestSegmentRow *row = page->row(0);
        QCOMPARE(row->getConfigLabel()->text(), KivDeviceSegmentSelectCtrl::tr("未配置"));
        QTest::mouseClick(row->getCheckBox(), Qt::LeftButton);
        settle();
        QVERIFY(!row->isChecked());
        QVERIFY(!row->getCheckBox()->isChecked());
        QVERIFY(getAppToast());
        QCOMPARE(getAppToast()->text(), KivDeviceSegmentSelectCtrl::tr("请先配置拾色区域"));
        // Clicking the box also expands the row.
        QVERIFY(row->isSelected());

        // A drag assigned segments elsewhere: the row re-reads its configuration and checks itself.
        row->marks = {{QStringLiteral("Area 1"), {0, 1, 2}}};
        // Stored so that the check below measures the difference; the row may have refreshed
        // before this point.
        const int refreshes = row->refreshCount;
        emit row->currentView()->dragFinished();
        // Still unchecked here because the row handles dragFinished through a queued connection.
        // After settle() it must have re-read its configuration exactly once.
        QVERIFY(!row->getCheckBox()->isChecked());
        settle();
        QCOMPARE(row->refreshCount, refreshes + 1);
        QVERIFY(row->getCheckBox()->isChecked());
        QVERIFY(row->isChecked());
        QCOMPARE(row->getConfigLabel()->text(), QStringLiteral("Area 1"));
        QCOMPARE(row->currentView()->segmentItem(1)->getMark(), QStringLiteral("Area 1"));
        QVERIFY(page->getStatisticsLabel()->text().endsWith(QStringLiteral("(1/1)")));

        // Assigning nothing and collapsing the row unchecks it again.
        row->marks.clear();
        // With the marks gone, refreshing the display is enough to drop the check, since a row
        // with nothing configured cannot stay checked.
        row->updateRectSelectDisplay();
        settle();
        QVERIFY(!row->isChecked());
    }

    // The choice made in the context menu must reach the row as the id of the area, not as its
    // visible name, and the selected segments are released afterwards. Closing the menu with
    // Escape must choose nothing.
    void menuChoiceReachesRow()
    {
        rig.publish({kindLight(1, LightKind::Strip)});
        auto page = shownPage<TestSegmentPage>();
        TestSegmentRow *row = page->row(0);
        row->updateRects({{QVariant(QStringLiteral("rect-a")), QStringLiteral("Area A")}});
        KivDeviceSegmentSelectView *view = row->currentView();
        view->segmentItem(3)->setChecked(true);
        // Armed before the signal is emitted, because the menu runs inside that call and the code
        // after it waits until the menu is closed. The timer fires while the menu is open and
        // operates it from there.
        QTimer::singleShot(50, []() {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            menu->setActiveAction(menu->actions().first());
            QTest::keyClick(menu, Qt::Key_Return);
        });
        emit view->showSelectMenu(QPoint(200, 200));
        QCOMPARE(row->chosenRects, QList<QVariant>({QVariant(QStringLiteral("rect-a"))}));
        QVERIFY(view->getSelectedSegments().isEmpty());

        QTimer::singleShot(50, []() {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
                QTest::keyClick(menu, Qt::Key_Escape);
        });
        emit view->showSelectMenu(QPoint(200, 200));
        // Still the single entry from the first round; the cancelled menu added none.
        QCOMPARE(row->chosenRects.size(), 1);
    }

    void noBridgeRowHasNoSegmentArea()
    {
        rig.publish({kindLight(1, LightKind::Strip)});
        // Built by hand instead of through shownPage(), which would call settle(): here the bridge
        // has to stop while the page's queued work is still pending.
        auto page = std::make_unique<TestSegmentPage>();
        page->resize(560, 600);
        page->show();
        rig.stopBridge();
        settle();
        // Rows built before the bridge went keep their views; a fresh row without a bridge has none.
        auto fresh = std::make_unique<TestSegmentRow>(nullptr, QStringLiteral("tip"));
        fresh->show();
        settle();
        QVERIFY(!fresh->getViewArea());
        QVERIFY(!fresh->currentView());
        QVERIFY(fresh->hasNothingConfigured());
        // Starts the bridge again so that cleanup() finds it running, as it does after the other
        // tests.
        QVERIFY(rig.startBridge());
    }

private:
    PageBridgeRig rig;
};

QTEST_MAIN(TestKivDeviceSelectPages)
#include "tst_kivdeviceselectpages.moc"
