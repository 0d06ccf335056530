// A plug-in's option frame and connection guide: margins that follow the width, the help button,
// the download address, the guide's size, a screenshot of the guide, and the shipped plug-in list.

#include "../kivappcommon/kivappkittestsupport.h"

#include "kiv3rdparty/kivthirdpartyoptionframe.h"
#include "kiv3rdparty/kivthirdpartyoptionguidedialog.h"
#include "kiv3rdpartyinterfacessetting.h"
#include "kivappcommon/kivapppushbutton.h"
#include "tavrimelconfig.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QtTest>

using namespace TavrimelApp;
using KivQtCommonLib::Kiv3rdPartyInterfaceInfo;

namespace {

// The guide tests find labels by their text, so no two steps may be the same. The long steps must
// wrap at the guide's width, and the last has no spaces, so it can only break between characters.
const QStringList SampleSteps{
    QStringLiteral("1. Download the Tavrimel app on your phone, add your device to it and turn on LAN control for "
                   "the device on its settings page."),
    QStringLiteral("2. Keep your PC and your lights on the same network."),
    QStringLiteral("3. Enable the plug-in in Tavrimel Hub and choose the lights that should follow it."),
    QStringLiteral("4. Start the plug-in's own program and switch its lighting link on."),
    QStringLiteral("5. 将电脑和设备连接在同一局域网下，在设备设置页中打开局域网控制，然后在应用中启用插件联动并选择想要联动的灯光设备。")};

// A plug-in frame with its own limits and guide, as the plug-ins' frames supply them.
class SampleOptionFrame : public KivThirdPartyOptionFrame
{
public:
    // A maxMargin of 0 keeps the base class's limit. Overrides are not reached while the base
    // constructor runs, so the tests call initUI() on the finished object.
    SampleOptionFrame(const Kiv3rdPartyInterfaceInfo *info, int maxMargin, QStringList steps = {})
        : KivThirdPartyOptionFrame(info), maxMargin(maxMargin), steps(std::move(steps))
    {
        // A QFrame selector also matches subclasses, QLabel among them, so labels in the grabbed
        // frame get the dark background too.
        setStyleSheet(QStringLiteral("QFrame{background: rgb(33,34,43);}"));
    }
    int maxSideMargin() override { return maxMargin > 0 ? maxMargin : KivThirdPartyOptionFrame::maxSideMargin(); }
    QString description() override
    {
        return QStringLiteral("Lets the plug-in drive your lights from what happens in your games.");
    }
    QStringList guideSteps() override { return steps; }
    QString guideTitle() override { return QStringLiteral("How to connect the plug-in?"); }
    QString helpButtonText() override { return QStringLiteral("How to connect"); }
    QString downloadLinkText() override { return QStringLiteral("Download the plug-in"); }
    KivAppPushButton *help() const { return helpButton; }
    QLabel *link() const { return linkLabel; }

    int maxMargin;
    QStringList steps;
};

// Receives what the desktop would open.
class UrlReceiver : public QObject
{
    Q_OBJECT

public slots:
    // QDesktopServices calls its handler by name with a QUrl, so this has to stay a slot with this
    // signature. Appending keeps order and repeats, so an address opened twice shows up twice.
    void open(const QUrl &url) { opened << url.toString(); }

public:
    QStringList opened;
};

Kiv3rdPartyInterfaceInfo pluginInfo(const QString &url)
{
    Kiv3rdPartyInterfaceInfo info;
    info.name = QStringLiteral("Sample");
    info.title = QStringLiteral("Sample Plug-in");
    info.ctrlflag = 32;
    info.url = url;
    return info;
}

} // namespace

class TestThirdPartyFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initAppFont(); }
    // Runs before every test and data row, which undoes the language helpButtonWidth() leaves
    // behind.
    void init() { initAppLang(1033); }

    // The side margin is 5% of the width, cut to a whole number and capped. 390 gives 19.5, so 19,
    // still under a cap of 20; 2320 gives exactly the default cap of 116, and 3000 would give 150
    // but stays at 116.
    void sideMargins_data()
    {
        QTest::addColumn<int>("maxMargin");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("side");
        QTest::newRow("1000") << 0 << 1000 << 50;
        QTest::newRow("1600") << 0 << 1600 << 80;
        QTest::newRow("2320") << 0 << 2320 << 116;
        QTest::newRow("3000") << 0 << 3000 << 116;
        QTest::newRow("1000, max 20") << 20 << 1000 << 20;
        QTest::newRow("390, max 20") << 20 << 390 << 19;
    }

    // Margins follow every resize, growing and shrinking.
    void sideMargins()
    {
        QFETCH(int, maxMargin);
        QFETCH(int, width);
        QFETCH(int, side);
        const Kiv3rdPartyInterfaceInfo info = pluginInfo(QString());
        SampleOptionFrame frame(&info, maxMargin);
        frame.initUI();
        // Shown before resizing, because Qt holds back the resize events of a hidden widget until
        // it is shown.
        frame.show();
        // Going to 3000 first brings the margins to their cap, so a narrower row passes only if
        // the second resize recomputes them: at 1000 wide, 116 has to drop to 50.
        frame.resize(3000, 800);
        frame.resize(width, 800);
        QCOMPARE(frame.layout()->contentsMargins(), QMargins(side, 16, side, 16));
    }

    // Uses the base class without overrides: each text falls back to the entry's title, and the
    // guide has no steps.
    void frameTexts()
    {
        const Kiv3rdPartyInterfaceInfo info = pluginInfo(QString());
        KivThirdPartyOptionFrame plain(&info);
        QVERIFY(plain.isHidden());
        QCOMPARE(plain.maxSideMargin(), 116);
        QCOMPARE(plain.description(), info.title);
        QCOMPARE(plain.guideTitle(), info.title);
        QCOMPARE(plain.helpButtonText(), info.title);
        QCOMPARE(plain.downloadLinkText(), info.title);
        QVERIFY(plain.guideSteps().isEmpty());
        QCOMPARE(plain.ctrlFlag(), 32u);
    }

    void helpButtonWidth_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<int>("width");
        QTest::newRow("English") << 1033 << 220;
        QTest::newRow("Chinese") << 2052 << 200;
        QTest::newRow("Arabic") << 1025 << 200;
    }

    void helpButtonWidth()
    {
        QFETCH(int, lang);
        QFETCH(int, width);
        // Set before the frame is made, so both construction and initUI() see the row's language
        // instead of the one from init().
        initAppLang(lang);
        const Kiv3rdPartyInterfaceInfo info = pluginInfo(QString());
        SampleOptionFrame frame(&info, 0);
        frame.initUI();
        QCOMPARE(frame.help()->size(), QSize(width, 48));
        QCOMPARE(frame.help()->text(), QStringLiteral("How to connect"));
    }

    void downloadAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://plugin.example/download?from=hub" << true;
        QTest::newRow("http") << "http://plugin.example/" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("other scheme") << "javascript:alert(1)" << false;
        QTest::newRow("no host") << "https:///download" << false;
        QTest::newRow("empty") << "" << false;
    }

    // Link and button open the configured address, never the link's own target.
    void downloadAddress()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        UrlReceiver receiver;
        // The refused schemes get the handler as well: a file or javascript address opened by
        // mistake is then recorded and fails the comparison instead of reaching the desktop.
        for (const char *scheme : {"https", "http", "file", "javascript"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &receiver, "open");
        const Kiv3rdPartyInterfaceInfo info = pluginInfo(url);
        SampleOptionFrame frame(&info, 0);
        frame.initUI();
        QVERIFY(frame.link()->text().contains(QStringLiteral("Download the plug-in")));
        // Emitted by hand, so no click has to hit the link text. "11" matches no row's address, so
        // a frame that opened the link's target would not give the expected list.
        emit frame.link()->linkActivated(QStringLiteral("11"));
        frame.onBtnDownloadClicked();
        // Removed before the comparison, since a failing QCOMPARE returns from the test at once.
        for (const char *scheme : {"https", "http", "file", "javascript"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        // An accepted address is expected twice, once from the link and once from the button. The
        // rows' addresses must be ones QUrl::toString() gives back unchanged.
        QCOMPARE(receiver.opened, opened ? (QStringList{url, url}) : QStringList());
    }

    void guideSize()
    {
        KivThirdPartyOptionGuideDialog empty(QStringLiteral("How to link?"), {});
        QCOMPARE(empty.size(), QSize(590, 114));
        QCOMPARE(empty.title(), QStringLiteral("How to link?"));
        QCOMPARE(empty.displayMode(), 1);
        QVERIFY(!empty.showTitleBar());

        KivThirdPartyOptionGuideDialog guide(QStringLiteral("How to link?"), SampleSteps);
        // The height without steps, 114 as checked on the empty guide; each step's label adds its
        // own height to it.
        int height = 68 + 10 + 36;
        const QList<QLabel *> labels = guide.findChildren<QLabel *>();
        int wrappedSteps = 0;
        for (const QString &step : SampleSteps) {
            QString wrapped;
            // Text is measured at 550, 40 less than the label's width, and 17 is added to the
            // height. wrapText() also fills wrapped, where a line break shows that the step needed
            // more than one line.
            const int measured = int(wrapText(step, 16, 550, false, false, wrapped).height()) + 17;
            wrappedSteps += wrapped.contains(QLatin1Char('\n')) ? 1 : 0;
            const auto found = std::find_if(labels.cbegin(), labels.cend(), [&](QLabel *l) { return l->text() == step; });
            QVERIFY(found != labels.cend());
            const QLabel *label = *found;
            QCOMPARE(label->width(), 590);
            // Never lower than measured, and never clipped where the label breaks at words.
            QVERIFY(label->height() >= measured);
            QVERIFY(label->height() >= label->heightForWidth(590));
            // Adds the label's real height, not the measured one, as a label may be taller than
            // measured.
            height += label->height();
        }
        // Guards the sample itself: with steps of one line each, the checks on wrapped height
        // would prove little.
        QVERIFY(wrappedSteps > 1);
        QCOMPARE(guide.size(), QSize(590, height));
    }

    // The help button runs the guide with the frame's title and steps; a screenshot shows it.
    void helpOpensGuide()
    {
        KitDoubles doubles;
        TestMainWindow main(QRect(100, 100, 1200, 800));
        QVERIFY(QTest::qWaitForWindowExposed(&main.window));
        const Kiv3rdPartyInterfaceInfo info = pluginInfo(QStringLiteral("https://plugin.example/"));
        SampleOptionFrame frame(&info, 0, SampleSteps);
        frame.initUI();
        frame.resize(520, 720);
        frame.show();
        QVERIFY(frame.grab().save(screenshotPath(QStringLiteral("thirdparty-option-frame.png"))));

        bool shown = false;
        // Registered before the click, because the guide runs modally and this callback is what
        // closes it.
        whenModalShown<KivThirdPartyOptionGuideDialog>([&](KivThirdPartyOptionGuideDialog *guide, AppDialog *host) {
            QCOMPARE(guide->title(), QStringLiteral("How to connect the plug-in?"));
            // One label more than there are steps: the title has its own.
            QCOMPARE(guide->findChildren<QLabel *>().size(), 1 + SampleSteps.size());
            // The guide's host is a window of its own, so grabbing the main window leaves it out;
            // it is painted onto the picture afterwards.
            QImage shot = main.window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            {
                // The braces end the painter before the image is saved.
                QPainter painter(&shot);
                // Applies any pending layout first, so the geometry and the grab below show the
                // final size.
                host->layout()->activate();
                // The difference of the two positions turns the host's place on screen into one
                // inside the picture: a host at (405, 300) over a window at (100, 100) is drawn at
                // (305, 200).
                painter.drawPixmap(host->geometry().topLeft() - main.window.geometry().topLeft(), host->grab());
            }
            QVERIFY(shot.save(screenshotPath(QStringLiteral("thirdparty-guide.png"))));
            // Set after the checks, since a failing one returns only from the lambda; shown then
            // stays false.
            shown = true;
            guide->reject();
        });
        QTest::mouseClick(frame.help(), Qt::LeftButton);
        QTRY_VERIFY(shown);
    }

    // The program's own plug-in list: both plug-ins, artwork the program has, a safe address.
    void shippedPlugins()
    {
        // A local object rather than getInstance(), so the list is loaded afresh here.
        KivQtCommonLib::TavrimelConfig config;
        QVERIFY(config.load());
        QStringList flags;
        for (const Kiv3rdPartyInterfaceInfo *info : config.thirdPartyInterfacesSetting()->interfaces()) {
            flags << QString::number(info->ctrlflag);
            QVERIFY(!info->name.isEmpty() && !info->title.isEmpty());
            // QPixmap is null for an empty path as well as for a missing image, so each entry must
            // fill in all three.
            for (const QString &image : {info->shortcut, info->icon, info->cover_logo})
                QVERIFY2(!QPixmap(image).isNull(), qPrintable(image));
            const QUrl url(info->url);
            QCOMPARE(url.scheme(), QStringLiteral("https"));
            QVERIFY(url.host().endsWith(QStringLiteral(".example")));
        }
        // Fixes number and order too. An empty list, for which the loop checks nothing, fails
        // here.
        QCOMPARE(flags, (QStringList{"8", "32"}));
    }
};

// Creates the application object the widgets need before any test runs. The moc file has to be
// included below because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(TestThirdPartyFrame)

#include "tst_thirdpartyframe.moc"
