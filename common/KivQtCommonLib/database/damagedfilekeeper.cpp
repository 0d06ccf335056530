#include "damagedfilekeeper.h"

#include "damagedcopyname.h"
#include "kivqtlogger.h"
#include "platform/regularfileopen.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

namespace KivQtCommonLib {

namespace {

// A file, or a link itself (never what it leads to), goes whole and safely; a folder, pipe or device
// kept aside may hold what a user made, and stays.
bool isRemovable(const QString &path)
{
    const QFileInfo entry(path);
    return entry.isSymLink() || entry.isFile();
}

} // namespace

DamagedFileKeeper::Found DamagedFileKeeper::openForReading(const QString &path, QFile &file, QString &error)
{
    switch (QtLog::Platform::openRegularFile(path, file, error)) {
    case QtLog::Platform::RegularFileOpen::Opened:
        return Found::Opened;
    case QtLog::Platform::RegularFileOpen::Missing:
        return Found::Nothing;
    case QtLog::Platform::RegularFileOpen::Refused:
        break;
    }
    return Found::Unreadable;
}

DamagedFileKeeper::Found DamagedFileKeeper::readWhole(const QString &path, qint64 maxBytes, QByteArray &data,
                                                      QString &error)
{
    QFile file;
    const Found found = openForReading(path, file, error);
    if (found != Found::Opened)
        return found;
    const qint64 size = file.size();
    if (size > maxBytes) {
        error = QStringLiteral("file over %1 bytes").arg(maxBytes);
        return Found::Unreadable;
    }
    // A buffer of the file's size, not of the bound: the bound is megabytes, most files are a few
    // bytes. One byte more tells a file that grew meanwhile; it is read on up to one byte over
    // the bound.
    data = file.read(size + 1);
    if (data.size() > size && file.error() == QFileDevice::NoError)
        data += file.read(maxBytes + 1 - data.size());
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("read failed: %1").arg(file.errorString());
        return Found::Unreadable;
    }
    if (data.size() > maxBytes) {
        error = QStringLiteral("file over %1 bytes").arg(maxBytes);
        return Found::Unreadable;
    }
    return data.isEmpty() ? Found::Nothing : Found::Opened;
}

QString DamagedFileKeeper::keepAside(const QString &path, QString &error, const QStringList &companions)
{
    const QString kept = DamagedCopyName::unusedFor(path, QDateTime::currentDateTime());
    // A rename keeps the entry whole, whatever it is, and needs no room on the disk.
    if (!QDir().rename(path, kept)) {
        error = QStringLiteral("rename to [%1] failed").arg(kept);
        return QString();
    }
    for (const QString &suffix : companions) {
        if (QFileInfo::exists(path + suffix) && !QDir().rename(path + suffix, kept + suffix))
            KIV_LOG_WARN(QStringLiteral("[%1] could not be kept beside [%2]").arg(path + suffix, kept));
    }
    return kept;
}

void DamagedFileKeeper::pruneCopies(const QString &path, const QString &justKept, const QStringList &companions)
{
    const QFileInfo file(path);
    const QDir folder = file.dir();
    std::vector<std::pair<DamagedCopyName, QString>> copies;
    const QStringList names = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString copyPath = folder.filePath(name);
        if (copyPath == justKept)
            continue;
        const std::optional<DamagedCopyName> copy = DamagedCopyName::read(name, file.fileName());
        if (copy && isRemovable(copyPath))
            copies.emplace_back(*copy, copyPath);
    }
    const size_t others = size_t(justKept.isEmpty() || !isRemovable(justKept) ? KeptCopies : KeptCopies - 1);
    if (copies.size() <= others)
        return;
    std::sort(copies.begin(), copies.end(),
              [](const auto &a, const auto &b) { return b.first < a.first; });
    for (auto it = copies.cbegin() + std::ptrdiff_t(others); it != copies.cend(); ++it) {
        const QString &copy = it->second;
        if (!QFile::remove(copy)) {
            KIV_LOG_WARN(QStringLiteral("damaged copy [%1] could not be removed").arg(copy));
            continue;
        }
        for (const QString &suffix : companions) {
            if (isRemovable(copy + suffix))
                QFile::remove(copy + suffix);
        }
        KIV_LOG_INFO(QStringLiteral("damaged copy [%1] removed: the newest %2 of [%3] stay")
                         .arg(copy)
                         .arg(KeptCopies)
                         .arg(path));
    }
}

} // namespace KivQtCommonLib
