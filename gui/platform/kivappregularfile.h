#pragma once

#include <QString>

class QFile;

namespace TavrimelApp {

// What a folder entry is, seen without following a symbolic link.
enum class KivAppEntryKind { Missing, RegularFile, Folder, SymbolicLink, Other };

KivAppEntryKind entryKind(const QString &path);

// Opens a regular file for reading without following a symbolic link and without blocking on a
// FIFO or a device; anything else is refused with a reason.
bool openRegularFileForReading(const QString &path, QFile &file, QString &error);

} // namespace TavrimelApp
