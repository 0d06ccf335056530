#pragma once

#include "kivcommonlib_export.h"

#include <QString>

// Where the suite keeps the names that only its own user may reach: the key files of the shared
// blocks and the local sockets.
namespace KivQtCommonLib {
namespace Platform {

// The user's private runtime folder: XDG_RUNTIME_DIR, or "kiv-runtime-<uid>" in the temporary
// folder when that is unset (made 0700 when missing). False with the reason when the folder is not
// ours alone: another owner, access for group or others, or not a folder.
bool userRuntimeFolder(QString *folder, QString *error);
// The path of fileName in that folder; empty, with the reason, when the folder cannot be used.
QString userRuntimePath(const QString &fileName, QString *error = nullptr);

KIVCOMMONLIB_EXPORT qint64 currentUserId();

} // namespace Platform
} // namespace KivQtCommonLib
