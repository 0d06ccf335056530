#pragma once

#include <QByteArray>

class QPixmap;

namespace KivQtCommonLib {

// A pixmap as base64 text of its PNG encoding, and back.
bool convertPixmapToBase64(const QPixmap &pixmap, QByteArray &base64, int quality);
bool convertBase64ToPixmap(const QByteArray &base64, QPixmap &pixmap);

} // namespace KivQtCommonLib
