// Text from outside shown by the widget kit: tool tips, toasts, message boxes, dialog titles and
// Qt's own tool tips show it literally, whatever markup it holds; the program's own markup
// still renders.

#include "kivappkittestsupport.h"

#include "kivappcommon/appdialog.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivappplaintext.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kivappcommon/kivapptooltip.h"
#include "kivappcommon/kivmessagebox.h"

#include <QApplication>
#include <QLabel>
#include <QTextDocument>
#include <QtTest>

using namespace TavrimelApp;

namespace {

// How Qt would read the label's text.
bool readsAsRichText(const QLabel *label)
{
    return label->textFormat() == Qt::RichText
           || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

QLabel *labelShowing(const QWidget *root, const QString &part)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->text().contains(part))
            return label;
    }
    return nullptr;
}

} // namespace

class TestKivAppPlainText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initAppFont(); }
    void cleanup() { disposeAppToast(); }

    void hostileTextIsShownLiterally_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("part");
        QTest::newRow("huge image") << QStringLiteral("<img src=\"nothing.png\" width=\"30000\" height=\"30000\"> lamp")
                                    << QStringLiteral("<img src=");
        QTest::newRow("link") << QStringLiteral("<a href=\"https://example.invalid/\">red</a>") << QStringLiteral("<a href");
        QTest::newRow("local image") << QStringLiteral("<img src=\"/etc/hostile.png\">") << QStringLiteral("/etc/hostile.png");
        QTest::newRow("html document") << QStringLiteral("<html><body><h1>big</h1></body></html>") << QStringLiteral("<h1>");
        QTest::newRow("right-to-left") << QStringLiteral("\u202E<b>lamp</b>") << QStringLiteral("<b>lamp");
    }

    void hostileTextIsShownLiterally()
    {
        QFETCH(QString, text);
        QFETCH(QString, part);
        KitDoubles doubles;
        TestMainWindow window;

        // The program's tool tip of a widget.
        QWidget target(&window.window);
        KivAppToolTip::showTip(&target, text, 2);
        KivAppToolTip *tip = KivAppToolTip::registeredTip(&target);
        QVERIFY(tip);
        QLabel *tipLabel = labelShowing(tip, part);
        QVERIFY(tipLabel);
        QVERIFY(!readsAsRichText(tipLabel));
        QCOMPARE(tip->text(), text);
        QVERIFY2(tip->width() < 2000 && tip->height() < 2000,
                 qPrintable(QStringLiteral("a tip of %1x%2").arg(tip->width()).arg(tip->height())));
        KivAppToolTip::removeTip(&target);

        // A toast.
        showAppToast(text, 3);
        const QWidget *toast = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<KivAppToastWidget *>(top))
                toast = top;
        }
        QVERIFY(toast);
        QLabel *toastLabel = labelShowing(toast, part);
        QVERIFY(toastLabel);
        QVERIFY(!readsAsRichText(toastLabel));

        // A message box.
        KivMessageBox box(1, text, 0);
        QLabel *boxLabel = labelShowing(&box, part);
        QVERIFY(boxLabel);
        QVERIFY(!readsAsRichText(boxLabel));

        // Qt's own tool tip: escaped inside markup of our own, so it reads back as the text.
        QWidget plain;
        setPlainToolTip(&plain, text);
        QVERIFY(Qt::mightBeRichText(plain.toolTip()));
        QTextDocument document;
        document.setHtml(plain.toolTip());
        QCOMPARE(document.toPlainText().trimmed(), text.trimmed());

        QLabel label;
        setPlainLabelText(&label, text);
        QCOMPARE(label.text(), text);
        QVERIFY(!readsAsRichText(&label));
    }

    // A name of any length makes a tip of bounded size.
    void longTextMakesABoundedTip()
    {
        KitDoubles doubles;
        TestMainWindow window;
        QWidget target(&window.window);
        KivAppToolTip::showTip(&target, QString(60000, QLatin1Char('L')), 2);
        KivAppToolTip *tip = KivAppToolTip::registeredTip(&target);
        QVERIFY(tip);
        QVERIFY(tip->text().size() < 1000);
        QVERIFY2(tip->width() < 4000, qPrintable(QString::number(tip->width())));
        KivAppToolTip::removeTip(&target);
    }

    // The program's own help text keeps its layout.
    void ownMarkupStillRenders()
    {
        KitDoubles doubles;
        TestMainWindow window;
        QWidget target(&window.window);
        KivAppToolTip::showRichTip(&target, getDeviceDiscoverHelpText(), 3);
        KivAppToolTip *tip = KivAppToolTip::registeredTip(&target);
        QVERIFY(tip);
        const QLabel *label = tip->findChild<QLabel *>();
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::RichText);
        // Back to plain text once a name takes the tip's place.
        KivAppToolTip::showTip(&target, QStringLiteral("<b>x</b>"), 3);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        KivAppToolTip::removeTip(&target);
    }
};

QTEST_MAIN(TestKivAppPlainText)
#include "tst_kivappplaintext.moc"
