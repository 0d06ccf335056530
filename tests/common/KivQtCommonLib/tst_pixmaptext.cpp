/*
 * Checks that a pixmap survives the way to base64 text and back, and what both conversions return
 * for unusable input.
 */
#include "qtcommonlib.h"

#include <QPixmap>
#include <QTest>

using namespace KivQtCommonLib;

class TstPixmapText : public QObject
{
    Q_OBJECT

private slots:
    void pixmapBase64RoundTrip()
    {
        QPixmap pixmap(4, 3);
        pixmap.fill(Qt::red);
        QByteArray base64;
        // The encoded bytes are PNG, which is lossless, so the exact colour can be compared below.
        QVERIFY(convertPixmapToBase64(pixmap, base64, -1));
        QVERIFY(QByteArray::fromBase64(base64).startsWith("\x89PNG"));
        QPixmap decoded;
        QVERIFY(convertBase64ToPixmap(base64, decoded));
        QCOMPARE(decoded.size(), pixmap.size());
        QCOMPARE(decoded.toImage().pixelColor(1, 1), QColor(Qt::red));

        QPixmap notAnImage;
        // True does not promise a picture: callers must also test isNull().
        QVERIFY(convertBase64ToPixmap(QByteArray("bm8gaW1hZ2U="), notAnImage));
        QVERIFY(notAnImage.isNull());
        QVERIFY(!convertPixmapToBase64(QPixmap(), base64, -1));
    }
};

QTEST_MAIN(TstPixmapText)
#include "tst_pixmaptext.moc"
