#pragma once

#include "kivcommonlib_export.h"

#include <QSaveFile>
#include <QString>

namespace KivQtCommonLib {

// Puts a save file in place only when every byte reached the file system. Qt 5's commit() does
// not look at the flush it makes first, so on a full disk it would put a short or empty file in
// place of the old one. On failure the old file stays, the new one is dropped and `error` says why.
KIVCOMMONLIB_EXPORT bool commitSaveFile(QSaveFile &file, QString &error);

} // namespace KivQtCommonLib
