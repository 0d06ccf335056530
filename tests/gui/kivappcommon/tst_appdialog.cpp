/*
 * Tests the dialog host, the contents it shows and the message box and edit dialog built on them.
 * Placement arithmetic is checked directly through static functions; the rest runs real modal
 * dialogs. Such a test installs the doubles and a main window, arms whenModalShown and only then
 * calls exec, which blocks until the armed callback closes the dialog from inside the modal loop.
 * Callbacks copy what they see into locals of the test, which are compared once exec has returned.
 */
#include "kivappkittestsupport.h"
#include "logcapture.h"

#include "kivappcommon/kivappeditdialog.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivmessagebox.h"
#include "tavrimeldevice/kivctrlflageditdialog.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace TavrimelApp;

// QTest stores table values by their meta type, so QMargins is declared as one before a column of
// it is added.
Q_DECLARE_METATYPE(QMargins)

// A content whose answers a test chooses.
class TestContent : public IAppDialogContent
{
    Q_OBJECT

public:
    // The modes as the tests below use them: 0 is placed by an anchor, 1 centred, 2 right-centred,
    // 3 a panel sliding in from the right, 4 the full window.
    explicit TestContent(int mode, QSize size = QSize(300, 200), bool closeOutside = true)
        : m_mode(mode)
        , m_closeOutside(closeOutside)
    {
        resize(size);
    }
    QString title() override { return QStringLiteral("Test"); }
    int displayMode() override { return m_mode; }
    bool closeOnClickOutside() override { return m_closeOutside; }
    void on_parentClosed() override
    {
        // The base class handles the close first; the counter only lets sidePanelSlides see how
        // often and when the host reports it.
        IAppDialogContent::on_parentClosed();
        ++parentClosedCalls;
    }
    int parentClosedCalls = 0;

private:
    int m_mode;
    bool m_closeOutside;
};

// An edit dialog recording what its host asks of it.
class TestEditDialog : public KivAppEditDialog
{
    Q_OBJECT

public:
    TestEditDialog()
        : KivAppEditDialog(true, true)
    {
    }
    QString title() override { return QStringLiteral("Edit"); }
    bool isChanged() override { return changed; }
    bool saveChanges() override
    {
        ++saves;
        return saveSucceeds;
    }
    // Counts how often a close throws the edits away; it reports success each time, so a test
    // can't make recovery fail.
    bool recoverChanges() override
    {
        ++recovers;
        return true;
    }
    void reject() override
    {
        // Counted before passing on, so a close that goes through the content can be told from one
        // the host makes by itself.
        ++rejects;
        KivAppEditDialog::reject();
    }

    bool changed = false;
    int rejects = 0;
    bool saveSucceeds = true;
    int saves = 0;
    int recovers = 0;
};

// A control-flag dialog as the capture and plug-in pages write theirs: page mode, with a parent.
class OwnedFlagDialog : public KivCtrlFlagEditDialog
{
    Q_OBJECT

public:
    explicit OwnedFlagDialog(QWidget *parent)
        : KivCtrlFlagEditDialog(true, parent)
    {
    }
    QString title() override { return QStringLiteral("Overwolf lights"); }
    int ctrlFlag() override { return CtrlFlagOverwolf; }
};

// QTest runs a slot once for each row of the slot with the same name plus _data. A failed check
// inside a callback returns from the callback only, not from the test, which is why results are
// also checked after exec.
class TstAppDialog : public QObject
{
    Q_OBJECT

private slots:
    void anchoredPlacement_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QMargins>("margins");
        const QSize small(300, 200);
        const QSize tall(300, 700);
        // Margins are left, top, right, bottom around the frame in a 1200 x 800 window. Below the
        // anchor: left 100 - 6 = 94, top 100 + 40 + 3 = 143, and the rest follows as 1200 - 94 -
        // 300 = 806 and 800 - 143 - 200 = 457.
        QTest::newRow("mode 0 below the parent") << 0 << QRect(100, 100, 200, 40) << small << false << QMargins(94, 143, 806, 457);
        // Below the anchor the frame would end at 643 + 200 = 843, past 800, so it goes above: 600
        // - 200 - 8 = 392.
        QTest::newRow("mode 0 flipped above") << 0 << QRect(100, 600, 200, 40) << small << false << QMargins(94, 392, 806, 208);
        // A 700 px frame fits neither below nor above. It is centred on the anchor's last pixel
        // row: 449 - 350 = 99, ending at 799.
        QTest::newRow("mode 0 centred on the bottom edge") << 0 << QRect(100, 150, 200, 300) << tall << false << QMargins(94, 99, 806, 1);
        // Centring would give 599 - 350 = 249 and end at 949, so the top becomes 800 - 8 - 700 =
        // 92.
        QTest::newRow("mode 0 pushed up to H-8") << 0 << QRect(100, 300, 200, 300) << tall << false << QMargins(94, 92, 806, 8);
        // From 1000 - 6 = 994 the frame would reach 1294, so it stops 35 px short of the right
        // edge: 1200 - 35 - 300 = 865.
        QTest::newRow("mode 0 kept left of the right edge") << 0 << QRect(1000, 100, 150, 40) << small << false << QMargins(865, 143, 35, 457);
        // An anchor as large as the window stands for no parent: the frame lands 16 px left of the
        // centre (450) and 8 px below it (300).
        QTest::newRow("mode 0 without a parent") << 0 << QRect(0, 0, 1200, 800) << small << false << QMargins(434, 308, 466, 292);
        // Same anchor as the first row; the hidden flag alone makes the placement ignore it and
        // centre the frame.
        QTest::newRow("mode 0 main window hidden") << 0 << QRect(100, 100, 200, 40) << small << true << QMargins(450, 300, 450, 300);
        QTest::newRow("mode 1 centred") << 1 << QRect(100, 100, 200, 40) << small << false << QMargins(450, 300, 450, 300);
    }

    void anchoredPlacement()
    {
        QFETCH(int, mode);
        QFETCH(QRect, anchor);
        QFETCH(QSize, frame);
        QFETCH(bool, hidden);
        QFETCH(QMargins, margins);
        QCOMPARE(AppDialog::anchoredFrameMargins(mode, anchor, 1200, 800, frame.width(), frame.height(), hidden), margins);
    }

    void rightCentredPlacement()
    {
        // Only the first argument differs between the two calls: 1200 gives a centred frame, 0
        // puts it 20 px from the right edge, 1200 - 300 - 20 = 880. The vertical margins stay
        // centred.
        QCOMPARE(AppDialog::rightCentredFrameMargins(1200, 1200, 800, 300, 200), QMargins(450, 300, 450, 300));
        QCOMPARE(AppDialog::rightCentredFrameMargins(0, 1200, 800, 300, 200), QMargins(880, 300, 20, 300));
    }

    void hostLiesOverMainWindow_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRect>("frame");
        // The frames of modes 1 and 2 are written without the title bar. The test moves them up by
        // 18 and adds 36 to the height, so y 300 and height 200 become 282 and 236, still centred
        // in 800.
        QTest::newRow("centred") << 1 << QRect(450, 300, 300, 200);
        QTest::newRow("right-centred") << 2 << QRect(450, 300, 300, 200);
        QTest::newRow("full window") << 4 << QRect(0, 0, 1200, 800);
    }

    void hostLiesOverMainWindow()
    {
        QFETCH(int, mode);
        QFETCH(QRect, frame);
        // Locals are destroyed in reverse order, so the content goes first, then the main window,
        // and the doubles are uninstalled last. Keep this order in each test.
        KitDoubles doubles;
        TestMainWindow main;
        TestContent content(mode, QSize(300, 200));
        QRect host;
        QRect placed;
        whenModalShown<TestContent>([&](TestContent *c, AppDialog *dialog) {
            host = dialog->geometry();
            placed = dialog->dialogFrame()->geometry().adjusted(0, 0, 0, 0);
            c->accept();
        });
        QCOMPARE(content.exec(nullptr), 1);
        QCOMPARE(host, main.window.geometry());
        // The frame's height includes the 36 px title bar.
        QCOMPARE(placed, mode == 4 ? frame : QRect(frame.x(), frame.y() - 18, frame.width(), frame.height() + 36));
    }

    // A window manager that places the shown host elsewhere is answered once; moves of the stack,
    // and any move after them, stand.
    void hostGoesBackOnceAfterAnOutsideMove()
    {
        KitDoubles doubles;
        TestMainWindow main;
        TestContent content(1, QSize(300, 200));
        bool done = false;
        whenModalShown<TestContent>([&](TestContent *c, AppDialog *dialog) {
            // A failed check returns from the callback early. The guard still accepts the content
            // then; without it exec would not return and the test would hang.
            const auto closer = qScopeGuard([c] { c->accept(); });
            const QPoint over = main.window.pos();
            QTRY_COMPARE(dialog->pos(), over);
            dialog->move(0, 0);
            QTRY_COMPARE(dialog->pos(), over);
            // A move of the whole stack shifts the host by the given offset, here from (100, 100)
            // to (140, 130), and must not be undone like the outside move before it.
            AppDialog::moveAllDialogs(40, 30);
            QTRY_COMPARE(dialog->pos(), over + QPoint(40, 30));
            dialog->move(5, 5);
            QTRY_COMPARE(dialog->pos(), QPoint(5, 5));
            // Gives a late correction time to arrive; comparing at once would pass even if the
            // host jumped back a moment later.
            QTest::qWait(50);
            QCOMPARE(dialog->pos(), QPoint(5, 5));
            // Reached only when every check above held, so the flag also proves that the callback
            // ran to its end.
            done = true;
        });
        content.exec(nullptr);
        QVERIFY(done);
    }

    void hiddenMainWindowCentresOnScreen()
    {
        KitDoubles doubles;
        // Set before the dialog runs, because this show type is what makes the host leave the main
        // window's place and centre on the screen.
        doubles.state.showType = 3;
        TestMainWindow main(QRect(10, 10, 400, 300));
        TestContent content(1, QSize(100, 100));
        QRect host;
        whenModalShown<TestContent>([&](TestContent *c, AppDialog *dialog) {
            host = dialog->geometry();
            c->accept();
        });
        content.exec(nullptr);
        // This is the real primary screen, not the 1920 x 1080 double. Only centres are compared,
        // so the host's size is not checked here.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(host.center(), QRect(screen.topLeft() + QPoint((screen.width() - 400) / 2, (screen.height() - 300) / 2),
                                      QSize(400, 300)).center());
    }

    void clickOutside_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("closeOutside");
        QTest::addColumn<bool>("outside");
        QTest::addColumn<int>("result");
        for (int mode : {1, 4}) {
            for (bool flag : {true, false}) {
                for (bool outside : {true, false}) {
                    // Of the eight rows just one expects 0: mode 1, flag true, clicked outside. In
                    // the others the click leaves the dialog open and the accept that follows
                    // gives 1.
                    const int result = mode != 4 && flag && outside ? 0 : 1;
                    QTest::addRow("mode %d, flag %d, %s", mode, flag, outside ? "outside" : "inside")
                        << mode << flag << outside << result;
                }
            }
        }
    }

    void clickOutside()
    {
        QFETCH(int, mode);
        QFETCH(bool, closeOutside);
        QFETCH(bool, outside);
        QFETCH(int, result);
        KitDoubles doubles;
        TestMainWindow main;
        TestContent content(mode, QSize(300, 200), closeOutside);
        whenModalShown<TestContent>([&](TestContent *c, AppDialog *dialog) {
            // In mode 1 the point (5, 5) lies on the host beside the centred frame. In mode 4 the
            // frame fills the window, so the same point is still inside it.
            const QPoint point = outside ? QPoint(5, 5) : dialog->dialogFrame()->geometry().center();
            QTest::mouseClick(dialog, Qt::LeftButton, Qt::NoModifier, point);
            // Whatever the click left open is accepted next.
            QTimer::singleShot(0, c, &IAppDialogContent::accept);
        });
        QCOMPARE(content.exec(nullptr), result);
    }

    void sidePanelSlides()
    {
        KitDoubles doubles;
        TestMainWindow main;
        TestContent content(3, QSize(400, 800));
        QList<int> margins;
        int parentClosedAtSlideOut = -1;
        whenModalShown<TestContent>([&](TestContent *c, AppDialog *dialog) {
            QPropertyAnimation *slide = dialog->slideInAnimation();
            // The frame is 401 px wide for a 400 px content, so it slides from 1200 - 1 = 1199 to
            // 1200 - 401 = 799, in 300 ms.
            margins << slide->startValue().toInt() << slide->endValue().toInt() << slide->duration();
            QTRY_COMPARE(dialog->animationLeftMargin(), 799);
            QCOMPARE(dialog->dialogFrame()->geometry(), QRect(799, 0, 401, 800));
            c->accept();
            // Read right after accept, before the event loop can run the slide-out further; the
            // host is then closing but still visible.
            parentClosedAtSlideOut = c->parentClosedCalls;
            QVERIFY(dialog->isClosing());
            QVERIFY(dialog->isVisible());
        });
        QCOMPARE(content.exec(nullptr), 1);
        QCOMPARE(margins, (QList<int>{1199, 799, 300}));
        QCOMPARE(parentClosedAtSlideOut, 1);
        // The slide-out's end closes through the host's accept once more.
        QCOMPARE(content.parentClosedCalls, 2);
        // The host outlives the run, so its margin can still be read: it is back at the value the
        // slide-in started from.
        QCOMPARE(content.host()->animationLeftMargin(), 1199);
    }

    void closeAllDialogsSlidesPanelsOut()
    {
        KitDoubles doubles;
        TestMainWindow main;
        TestContent content(3, QSize(400, 800));
        bool emptied = false;
        whenModalShown<TestContent>([&](TestContent *, AppDialog *dialog) {
            QCOMPARE(AppDialog::allDialogs(), QList<AppDialog *>{dialog});
            AppDialog::closeAllDialogs();
            // The list must be empty at once, although the panel is still sliding out and exec has
            // not returned yet.
            emptied = AppDialog::allDialogs().isEmpty();
            QVERIFY(dialog->isClosing());
        });
        QCOMPARE(content.exec(nullptr), 0);
        QVERIFY(emptied);
    }

    void editDialogClose_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer"); // -1 no question expected, 1 Save, 0 cancel
        QTest::addColumn<bool>("saveSucceeds");
        QTest::addColumn<int>("saves");
        QTest::addColumn<int>("recovers");
        QTest::addColumn<bool>("staysOpen");
        // Closing without changes still calls recoverChanges once; only a save, even a failed one,
        // leaves it uncalled.
        QTest::newRow("unchanged") << false << -1 << true << 0 << 1 << false;
        QTest::newRow("changed, saved") << true << 1 << true << 1 << 0 << false;
        QTest::newRow("changed, save fails") << true << 1 << false << 1 << 0 << true;
        QTest::newRow("changed, cancelled") << true << 0 << true << 0 << 1 << false;
    }

    void editDialogClose()
    {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, saveSucceeds);
        QFETCH(int, saves);
        QFETCH(int, recovers);
        QFETCH(bool, staysOpen);
        KitDoubles doubles;
        TestMainWindow main;
        TestEditDialog dialog;
        dialog.changed = changed;
        dialog.saveSucceeds = saveSucceeds;
        QString question;
        bool openAfterClose = false;
        whenModalShown<TestEditDialog>([&](TestEditDialog *content, AppDialog *host) {
            // The inner driver must be armed before reject, because the save question runs its own
            // modal loop inside that call. With -1 nothing is armed and the question text stays
            // empty.
            if (answer >= 0) {
                whenModalShown<KivMessageBox>([&](KivMessageBox *box, AppDialog *) {
                    question = box->findChild<QLabel *>()->text();
                    QCOMPARE(box->acceptButton()->text(), QStringLiteral("保存"));
                    if (answer == 1)
                        box->accept();
                    else
                        box->reject();
                });
            }
            content->reject();
            // By now the question has been answered and its loop has ended, so this tells whether
            // the edit dialog survived its own reject.
            openAfterClose = host->isVisible() && !host->isClosing();
            if (openAfterClose) {
                // The dialog stayed: let its next save succeed and close it.
                content->saveSucceeds = true;
                // This second accept saves again, so the failing row counts 1 + 1 = 2 saves in the
                // end.
                content->accept();
            }
        });
        dialog.exec(nullptr);
        QCOMPARE(question, answer >= 0 ? QStringLiteral("是否保存已修改内容？") : QString());
        QCOMPARE(dialog.saves, saves + (staysOpen ? 1 : 0));
        QCOMPARE(dialog.recovers, recovers);
        QCOMPARE(openAfterClose, staysOpen);
    }

    // Escape and the host's close button close the host itself: the content's own close (with an
    // edit dialog's save question and its recovery) is not asked.
    void escapeAndCloseButtonCloseTheHost_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("escape") << true;
        QTest::newRow("close button") << false;
    }

    void escapeAndCloseButtonCloseTheHost()
    {
        QFETCH(bool, escape);
        KitDoubles doubles;
        TestMainWindow main;
        TestEditDialog dialog;
        // Starts at -1, so the later comparison with 0 also fails if the callback never got to
        // read the flag.
        int parentClosedBefore = -1;
        whenModalShown<TestEditDialog>([&](TestEditDialog *content, AppDialog *host) {
            parentClosedBefore = content->isParentClosed() ? 1 : 0;
            if (escape)
                QTest::keyClick(host, Qt::Key_Escape);
            else
                host->findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
        });
        QCOMPARE(dialog.exec(nullptr), 0);
        QCOMPARE(parentClosedBefore, 0);
        QVERIFY(dialog.isParentClosed());
        // Zero here shows that the content's own reject was bypassed, although exec still returns
        // 0.
        QCOMPARE(dialog.rejects, 0);
        QCOMPARE(dialog.recovers, 0);
        QCOMPARE(dialog.saves, 0);
    }

    void deletedHostLeavesContent()
    {
        KitDoubles doubles;
        TestMainWindow main;
        auto *parent = new QWidget(&main.window);
        // Made on the heap, outside any parent, because the test deletes it by hand at the end to
        // see its host go too.
        auto *content = new TestContent(1);
        whenModalShown<TestContent>([](TestContent *c, AppDialog *) { c->accept(); });
        QCOMPARE(content->exec(parent), 1);
        // After a run the host stays alive as a descendant of the given parent, and the content
        // stays inside the host's frame.
        QVERIFY(content->host());
        QCOMPARE(content->parentWidget(), content->host()->findChild<QFrame *>(QStringLiteral("frameContent")));
        // Takes the host along, but the content must be released first: it survives with neither
        // host nor parent and can be run again.
        delete parent;
        QCOMPARE(content->host(), nullptr);
        QCOMPARE(content->parentWidget(), nullptr);
        // A second run makes a new host; the content's end deletes it.
        whenModalShown<TestContent>([](TestContent *c, AppDialog *) { c->reject(); });
        QCOMPARE(content->exec(nullptr), 0);
        // QPointer turns null when the host is destroyed, so the check after the delete doesn't
        // touch freed memory.
        QPointer<AppDialog> host = content->host();
        delete content;
        QVERIFY(host.isNull());
    }

    void flagDialogGoesWithItsParent_data()
    {
        QTest::addColumn<QString>("runParent");
        QTest::newRow("over its parent") << "parent";
        QTest::newRow("over the main window") << "window";
        QTest::newRow("without a parent, as from the tray") << "none";
    }

    // A flag dialog made with its parent is back with it, hidden, after every run, wherever the
    // host stood, and goes when its parent goes.
    void flagDialogGoesWithItsParent()
    {
        QFETCH(QString, runParent);
        KitDoubles doubles;
        TestMainWindow main;
        auto *parent = new QWidget(&main.window);
        QPointer<OwnedFlagDialog> dialog = new OwnedFlagDialog(parent);
        QWidget *over = runParent == QLatin1String("parent") ? parent
                        : runParent == QLatin1String("window") ? &main.window
                                                               : nullptr;
        // The second run shows that the dialog can be opened again after it was handed back to its
        // parent.
        for (int run = 0; run < 2; ++run) {
            whenModalShown<OwnedFlagDialog>([](OwnedFlagDialog *, AppDialog *host) { host->reject(); });
            QCOMPARE(dialog->exec(over), 0);
            QCOMPARE(dialog->parentWidget(), parent);
            QVERIFY(dialog->isHidden());
        }
        // The dialog is the parent's child again by now, so Qt deletes it too; the QPointer shows
        // this.
        delete parent;
        QVERIFY(dialog.isNull());
    }

    void messageBox_data()
    {
        QTest::addColumn<bool>("clickAccept");
        QTest::addColumn<int>("result");
        QTest::newRow("accept button") << true << 1;
        QTest::newRow("click outside") << false << 0;
    }

    void messageBox()
    {
        QFETCH(bool, clickAccept);
        QFETCH(int, result);
        KitDoubles doubles;
        TestMainWindow main;
        // The last argument 0 gives a box with a single button, so cancelButton is null;
        // enterPressesANoticesButton passes 1 for a question.
        KivMessageBox box(0, QStringLiteral("Saved."), 0);
        QVERIFY(box.acceptButton());
        QCOMPARE(box.cancelButton(), nullptr);
        QCOMPARE(box.acceptButton()->text(), QStringLiteral("ok"));
        whenModalShown<KivMessageBox>([&](KivMessageBox *b, AppDialog *host) {
            // The press alone, without a release, has to accept the box. The other branch clicks
            // the host near its left edge, beside the frame, and expects 0.
            if (clickAccept)
                QTest::mousePress(b->acceptButton(), Qt::LeftButton);
            else
                QTest::mouseClick(host, Qt::LeftButton, Qt::NoModifier, QPoint(5, 300));
        });
        QCOMPARE(box.exec(nullptr), result);
    }

    // Enter presses a notice's one button; a question's buttons wait for a click.
    void enterPressesANoticesButton_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shownAfter");
        QTest::newRow("notice, Return") << 0 << int(Qt::Key_Return) << false;
        QTest::newRow("notice, keypad Enter") << 0 << int(Qt::Key_Enter) << false;
        QTest::newRow("question, Return") << 1 << int(Qt::Key_Return) << true;
    }

    void enterPressesANoticesButton()
    {
        QFETCH(int, option);
        QFETCH(int, key);
        QFETCH(bool, shownAfter);
        KitDoubles doubles;
        TestMainWindow main;
        KivMessageBox box(2, QStringLiteral("The settings file is damaged."), option);
        bool stillShown = false;
        whenModalShown<KivMessageBox>([&](KivMessageBox *, AppDialog *host) {
            // The key is sent only once the host is the active window, which can take a few turns
            // of the event loop.
            QTRY_VERIFY(host->isActiveWindow());
            QTest::keyClick(host, Qt::Key(key));
            // A notice is gone as soon as the key is handled. A question is still there and is
            // rejected here, so that exec ends, with 0.
            stillShown = host->isVisible();
            if (stillShown)
                host->reject();
        });
        QCOMPARE(box.exec(nullptr), shownAfter ? 0 : 1);
        QCOMPARE(stillShown, shownAfter);
    }

    void appMessageFunctions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("level");
        QTest::newRow("information") << 0 << 2;
        QTest::newRow("warning") << 1 << 3;
        QTest::newRow("error") << 2 << 4;
        // A type outside 0 to 2 is still shown and logged, at level 1.
        QTest::newRow("other") << 7 << 1;
    }

    void appMessageFunctions()
    {
        QFETCH(int, type);
        QFETCH(int, level);
        LogCapture log;
        // Capturing starts before the message is shown, since the log entry belongs to that same
        // call.
        QVERIFY(log.start());
        KitDoubles doubles;
        TestMainWindow main;
        QWidget *parent = nullptr;
        whenModalShown<KivMessageBox>([&](KivMessageBox *box, AppDialog *host) {
            parent = host->parentWidget();
            QCOMPARE(box->cancelButton(), nullptr);
            box->accept();
        });
        showAppMessageBox(type, QStringLiteral("message %1").arg(type), nullptr);
        // The function was given no parent, and the box must then hang on the registered main
        // window.
        QCOMPARE(parent, &main.window);
        QCOMPARE(log.count(QStringLiteral("message %1").arg(type), level), 1);

        whenModalShown<KivMessageBox>([&](KivMessageBox *box, AppDialog *) {
            QCOMPARE(box->acceptButton()->text(), QStringLiteral("Delete"));
            QVERIFY(box->cancelButton());
            box->reject();
        });
        QVERIFY(!showAppQuestionBox(QStringLiteral("Delete it?"), QStringLiteral("Delete")));
        whenModalShown<KivMessageBox>([&](KivMessageBox *box, AppDialog *) {
            QCOMPARE(box->acceptButton()->text(), QStringLiteral("ok"));
            box->accept();
        });
        // A button text of blanks alone counts as none, so the accept button falls back to "ok";
        // accepting makes the function return true.
        QVERIFY(showAppQuestionBox(QStringLiteral("Go on?"), QStringLiteral("  ")));
    }

    void hiddenToTrayDropsTheParent()
    {
        KitDoubles doubles;
        doubles.state.showType = 2;
        TestMainWindow main;
        QWidget parent(&main.window);
        TestContent content(1);
        // Starts as the parent passed to exec, so that a null afterwards can only come from the
        // host itself.
        QWidget *hostParent = &parent;
        whenModalShown<TestContent>([&](TestContent *c, AppDialog *host) {
            hostParent = host->parentWidget();
            c->accept();
        });
        content.exec(&parent);
        QCOMPARE(hostParent, nullptr);
    }
};

// The classes with Q_OBJECT are defined in this source file, so their moc output has to be
// included after them.
QTEST_MAIN(TstAppDialog)
#include "tst_appdialog.moc"
