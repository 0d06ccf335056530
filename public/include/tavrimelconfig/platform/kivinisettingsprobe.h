#pragma once

#include <QString>

namespace KivQtCommonLib {

// An INI file of ours that QSettings reads and writes. Qt opens the file to read it and, for a
// write, the lock file beside it (and reads a stale lock's holder): a pipe in either place would
// hold the caller for good. Each is looked at first through the one reader (a link as what it
// leads to); an entry there that is no regular file is left to the user, neither read nor saved
// over.
class KivIniSettingsProbe
{
public:
    // False, with `error`, when the file is there but cannot be read.
    static bool canRead(const QString &path, QString &error);
    // False, with `error`, when the file or its lock cannot be read.
    static bool canWrite(const QString &path, QString &error);
};

} // namespace KivQtCommonLib
