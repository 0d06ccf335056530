#pragma once

#include "kivcommonlib_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QFile;

namespace KivQtCommonLib {

// The one rule for a file of ours that is there but cannot be read: it is renamed aside whole under
// a DamagedCopyName before anything is saved in its place, and the copies of one file are bounded.
class KIVCOMMONLIB_EXPORT DamagedFileKeeper
{
public:
    // Copies of one file that stay; older ones go once a save in its place has succeeded.
    static constexpr int KeptCopies = 3;

    // What is at a path: nothing (no entry, or an empty file, which holds nothing), a file that
    // was opened, or an entry that cannot be read: not a regular file (a folder, a pipe, a
    // device, a link to nothing or to any of those), or a file that cannot be opened.
    enum class Found { Nothing, Opened, Unreadable };

    // Opens the regular file at `path` for reading, through a link, without ever waiting on what
    // is there; `error` says why not.
    static Found openForReading(const QString &path, QFile &file, QString &error);
    // Reads the file whole; one over `maxBytes` is Unreadable too.
    static Found readWhole(const QString &path, qint64 maxBytes, QByteArray &data, QString &error);

    // Renames the entry at `path` aside, with the files named `path` plus one of `companions` (a
    // database's journal). The path it was kept at; empty, with `error`, when it stays in place.
    static QString keepAside(const QString &path, QString &error, const QStringList &companions = QStringList());
    // Removes the copies of `path` but the newest KeptCopies, with their companions; `justKept`
    // stays whatever its name's time (the clock may have gone back). Only files and links are
    // copies it removes or counts: a folder, pipe or device kept aside stays.
    static void pruneCopies(const QString &path, const QString &justKept,
                            const QStringList &companions = QStringList());
};

} // namespace KivQtCommonLib
