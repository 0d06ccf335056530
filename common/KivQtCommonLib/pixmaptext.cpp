/*
 * Turns a pixmap into the Base64 text of a PNG image and back, going through an in-memory byte
 * array. An exception on the way is logged and answered with false.
 */
#include "qtcommonlib.h"

#include "kivqtlogger.h"

#include <QBuffer>
#include <QPixmap>

namespace KivQtCommonLib {

bool convertPixmapToBase64(const QPixmap &pixmap, QByteArray &base64, int quality)
{
    try {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // A pixmap that cannot be encoded is a failure, not an empty image.
        if (!pixmap.save(&buffer, "PNG", quality))
            return false;
        // Assigned only after a successful save, so a failed conversion leaves the caller's value
        // as it was.
        base64 = bytes.toBase64();
        return true;
    } catch (...) {
        KIV_LOG_ERROR(QStringLiteral("convert pixmap yo base64 error : fatal"));
        return false;
    }
}

bool convertBase64ToPixmap(const QByteArray &base64, QPixmap &pixmap)
{
    try {
        pixmap.loadFromData(QByteArray::fromBase64(base64));
        return true;
    } catch (...) {
        KIV_LOG_ERROR(QStringLiteral("convert base64 tp pixmap fatal"));
        return false;
    }
}

} // namespace KivQtCommonLib
