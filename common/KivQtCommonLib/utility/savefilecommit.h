#pragma once

#include "kivcommonlib_export.h"

#include <QSaveFile>
#include <QString>

namespace KivQtCommonLib {

// Syncs an open file's data to its device: false with the reason in `error` when it failed.
using FileDataSync = bool (*)(qintptr descriptor, QString &error);

// Puts a save file in place only when every byte reached the device. Qt 5's commit() looks
// neither at the flush nor at the sync it makes first, so on a full disk or a failing device it
// would put a short, empty or unwritten file in place of the old one. On failure the old file
// stays, the new one is dropped, the failure is logged and `error` says why.
KIVCOMMONLIB_EXPORT bool commitSaveFile(QSaveFile &file, QString &error, FileDataSync sync = nullptr);
// Drops a save that failed before its commit: the old file stays and the failure is logged.
// Returns false, for the caller's own return.
KIVCOMMONLIB_EXPORT bool dropSaveFile(QSaveFile &file, const QString &error);

} // namespace KivQtCommonLib
