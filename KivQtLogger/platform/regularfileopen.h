#pragma once

#include "kivlogger_export.h"

#include <QIODevice>
#include <QString>

class QFile;

namespace QtLog {
namespace Platform {

// What an open for reading found at a path.
enum class RegularFileOpen { Opened, Missing, Refused };

// Opens the regular file at `path` for reading, following a link, and never waits on what is
// there: a folder, a pipe, a device, a socket or a link to nothing is Refused, as is a file that
// cannot be opened, with the reason in `error`. Missing: no entry at all. On Opened `file` owns
// the descriptor. The one open of the files the programs keep in their own folders. A `mode` that
// writes (Append, or WriteOnly with Truncate) makes a missing file and refuses the same entries:
// a pipe in a log file's place would hold every writer until something reads it.
KIVLOGGER_EXPORT RegularFileOpen openRegularFile(const QString &path, QFile &file, QString &error,
                                                 QIODevice::OpenMode mode = QIODevice::ReadOnly);

// Hands a descriptor opened without blocking to `file` when it is a regular file, which then owns
// it; anything else is Refused with `error` saying what it is, and the descriptor is closed.
KIVLOGGER_EXPORT RegularFileOpen adoptRegularFile(int descriptor, QFile &file, QString &error,
                                                  QIODevice::OpenMode mode = QIODevice::ReadOnly);

} // namespace Platform
} // namespace QtLog
