#pragma once

// A file of ours left unusable as disks, killed writers and other programs leave it, and what a
// save over it would change.

#include "testfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

#include <sys/stat.h>

namespace KivTest {

// Leaves at `path`, in place of `content`: "truncated" (its first half), "oversized" (still the
// same content, padded with blanks past `maxBytes`), "noaccess" (mode 000), "folder" or "fifo".
inline bool makeUnusable(const QString &path, const QString &damage, const QByteArray &content, qint64 maxBytes)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    if (damage == QLatin1String("truncated"))
        return writeFile(path, content.left(content.size() / 2));
    if (damage == QLatin1String("oversized"))
        return writeFile(path, content + QByteArray(int(maxBytes + 1 - content.size()), ' '));
    if (damage == QLatin1String("noaccess"))
        return writeFile(path, content) && QFile::setPermissions(path, QFileDevice::Permissions());
    if (damage == QLatin1String("folder"))
        return QDir().mkpath(path);
    return damage == QLatin1String("fifo") && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// The rows of a test of every such damage, in the column "damage".
inline void addUnusableRows()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("truncated JSON") << "truncated";
    QTest::newRow("over the size limit") << "oversized";
    QTest::newRow("mode 000") << "noaccess";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a FIFO") << "fifo";
}

// The entry at `path` as far as a save over it would change it: its kind, mode and bytes.
inline QString entryState(const QString &path)
{
    const QFileInfo entry(path);
    QFile file(path);
    const QByteArray bytes = entry.isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return QStringLiteral("%1 %2 %3 %4")
        .arg(entry.isDir())
        .arg(entry.isFile())
        .arg(int(entry.permissions()), 0, 16)
        .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
}

} // namespace KivTest
