// Pictures named by stored data: whatever lies at the path, loading returns at once, and a path
// that cannot be read draws nothing and is told once, however often it is painted.

#include "kivappkittestsupport.h"
#include "logcapture.h"
#include "testfiles.h"

#include "kivappcommon/kivapplogoctrl.h"
#include "kivappcommon/kivapppicture.h"
#include "tavrimelcapturer/capturerplayingcover.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace TavrimelApp;

namespace {

// Encodes a solid red picture of the given size as PNG in memory. The buffer writes through a
// pointer to bytes, so bytes is declared before it and outlives it.
QByteArray pngBytes(const QSize &size)
{
    // A QImage made from a size alone has undefined pixels until it is filled.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The test functions share one folder and one log capture, so log lines pile up across them.
// Checks therefore look for lines naming their own path rather than for totals.
class TstKivAppPicture : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    LogCapture log;
    // Raised before use, so the first path made from "pipe" ends in "1-pipe".
    int rows = 0;

    // A path of its own for each use: the helper remembers the paths it could not read.
    QString freshPath(const QString &name) { return dir.filePath(QStringLiteral("%1-%2").arg(++rows).arg(name)); }

    int failureLines(const QString &path) const
    {
        return log.count(QStringLiteral("KivAppPicture load[%1] failed").arg(path), QtLog::LevelWarn);
    }

private slots:
    // Qt Test runs this before the other tests and runs none of them if a check here fails, so
    // they can rely on the folder and the capture.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(log.start());
    }

    void loadsOrRefusesAtOnce_data()
    {
        // An empty reason marks a row that must load; any other text must appear in the log. A
        // default QSize is (-1, -1), which is invalid and switches the size check off.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("reason");
        QTest::newRow("pipe") << QStringLiteral("pipe") << QSize() << QStringLiteral("a pipe, not a regular file");
        QTest::newRow("folder") << QStringLiteral("folder") << QSize() << QStringLiteral("a folder, not a regular file");
        QTest::newRow("missing") << QStringLiteral("missing") << QSize() << QStringLiteral("no such file");
        QTest::newRow("not a picture") << QStringLiteral("text") << QSize() << QStringLiteral("not a picture");
        QTest::newRow("over the bound") << QStringLiteral("huge") << QSize()
                                        << QStringLiteral("file over %1 bytes").arg(KivAppPicture::MaxFileBytes);
        QTest::newRow("PNG file") << QStringLiteral("png") << QSize(7, 5) << QString();
        QTest::newRow("resource") << QStringLiteral("resource") << QSize(-1, -1) << QString();
    }

    void loadsOrRefusesAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(QString, reason);
        // For "missing" nothing is created at this path, and the resource row replaces it with a
        // path compiled into the program.
        QString path = freshPath(kind);
        if (kind == QLatin1String("pipe") || kind == QLatin1String("folder"))
            QVERIFY(KivTest::makeOtherEntry(path, kind));
        else if (kind == QLatin1String("text"))
            QVERIFY(KivTest::writeFile(path, "not a picture"));
        else if (kind == QLatin1String("png"))
            QVERIFY(KivTest::writeFile(path, pngBytes(size)));
        else if (kind == QLatin1String("huge"))
            QVERIFY(KivTest::writeFile(path, pngBytes(QSize(2, 2))) && QFile::resize(path, KivAppPicture::MaxFileBytes + 1));
        else if (kind == QLatin1String("resource"))
            path = QStringLiteral(":/images/images/checkbox_on.png");

        for (int paint = 0; paint < 3; ++paint) {
            // Made anew in each pass, so a picture from an earlier load cannot satisfy the checks
            // below.
            QPixmap picture;
            // Opening a pipe for reading normally blocks until something opens it for writing, so
            // the load runs inside the helper and hands its result out by reference.
            QVERIFY2(KivTest::returnsWithoutWriter(path, [&] { picture = KivAppPicture::load(path); }),
                     qPrintable(QStringLiteral("loading [%1] waited on what lies there").arg(kind)));
            QCOMPARE(picture.isNull(), !reason.isEmpty());
            if (size.isValid())
                QCOMPARE(picture.size(), size);
        }
        // Three loads of an unreadable path must leave one warning, and three good loads none.
        QCOMPARE(failureLines(path), reason.isEmpty() ? 0 : 1);
        const QString told = log.lines().filter(path).join(QLatin1Char('\n'));
        // Every string contains the empty string, so this check only bites on rows with a reason;
        // the lines found serve as the failure text.
        QVERIFY2(told.contains(reason), qPrintable(told));
    }

    // The capture cover's logo comes from the plug-in's entry in the settings; a pipe there
    // leaves the cover without a logo, and it is drawn.
    void coverWithAPipeAsItsLogoIsDrawn()
    {
        KitDoubles doubles;
        const QString pipe = freshPath(QStringLiteral("cover-logo"));
        QVERIFY(KivTest::makeOtherEntry(pipe, QStringLiteral("pipe")));
        QImage drawn;
        // Both making the cover and drawing it happen inside the watched call, so a wait in either
        // is caught. The image is copied out because the widget ends with the lambda.
        QVERIFY2(KivTest::returnsWithoutWriter(pipe,
                                               [&] {
                                                   CapturerLogoCtrl logo(pipe, 200);
                                                   drawn = logo.grab().toImage();
                                               }),
                 "making and drawing the cover's logo waited on the pipe");
        QCOMPARE(drawn.size(), QSize(200, 200));
        QCOMPARE(failureLines(pipe), 1);
    }

    // A scene's logo tile draws its logo at every paint; a pipe in the scene store's logo column
    // is told once.
    void sceneLogoTileIsToldOnce()
    {
        KitDoubles doubles;
        const QString pipe = freshPath(QStringLiteral("scene-logo"));
        QVERIFY(KivTest::makeOtherEntry(pipe, QStringLiteral("pipe")));
        // Made outside the watched call, which here covers painting alone.
        KivAppLogoCtrl tile(pipe, 64, KivAppLogoCtrl::Plain);
        QVERIFY2(KivTest::returnsWithoutWriter(pipe,
                                               [&] {
                                                   // Each grab renders the widget afresh without
                                                   // showing it, so one tile is painted three times and
                                                   // must still give a single warning.
                                                   for (int paint = 0; paint < 3; ++paint)
                                                       tile.grab();
                                               }),
                 "painting the scene's logo tile waited on the pipe");
        QCOMPARE(failureLines(pipe), 1);
    }
};

// The tests draw widgets and pixmaps, which need a full QApplication rather than a core one.
int main(int argc, char **argv)
{
    return KivTest::execWithPrivateFolders<TstKivAppPicture, QApplication>(argc, argv);
}

#include "tst_kivapppicture.moc"
