#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QFile;

namespace TavrimelApp {

// What a folder entry is, seen without following a symbolic link.
enum class KivAppEntryKind { Missing, RegularFile, Folder, SymbolicLink, Other };

// A folder held open by its descriptor. What lies below it is opened one name at a time from
// the folder above, never through a symbolic link: a part of a path that is swapped for a link
// after it was listed is refused instead of followed.
class KivAppFolderDescriptor
{
public:
    struct Entry
    {
        QString name;
        KivAppEntryKind kind = KivAppEntryKind::Missing;
        qint64 size = 0;
    };

    KivAppFolderDescriptor() = default;
    ~KivAppFolderDescriptor();
    KivAppFolderDescriptor(KivAppFolderDescriptor &&other) noexcept;
    KivAppFolderDescriptor &operator=(KivAppFolderDescriptor &&other) noexcept;
    KivAppFolderDescriptor(const KivAppFolderDescriptor &) = delete;
    KivAppFolderDescriptor &operator=(const KivAppFolderDescriptor &) = delete;

    // The folder at path, a folder of the program's own: links on the way are followed.
    bool open(const QString &path, QString &error);
    // The folder reached through `names` below this one.
    bool openFolder(const QStringList &names, KivAppFolderDescriptor &folder, QString &error) const;
    // A regular file reached through `names` below this one (the last is the file's), opened for
    // reading without blocking on a FIFO or a device.
    bool openFile(const QStringList &names, QFile &file, QString &error) const;
    // The folder's entries by name, each as it is now.
    bool list(QList<Entry> &entries, QString &error) const;

    // The error text of a name that no longer exists: callers tell it from a refusal.
    static QString goneError() { return QStringLiteral("gone"); }

private:
    explicit KivAppFolderDescriptor(int descriptor) : fd(descriptor) {}
    bool openChild(const QString &name, KivAppFolderDescriptor &child, QString &error) const;
    QString refusal(const QString &name, int openError, const QString &expected) const;

    int fd = -1;
};

// Creates or empties the file at path for writing, readable and writable by its owner alone,
// refusing a symbolic link in its place.
bool openPrivateFileForWriting(const QString &path, QFile &file, QString &error);

} // namespace TavrimelApp
