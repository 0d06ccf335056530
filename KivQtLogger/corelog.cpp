#include "corelog.h"
#include "platform/regularfileopen.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace QtLog {

namespace {
QMutex coreLogMutex;
bool coreLogWritten = false; // guarded by coreLogMutex

QString applicationFolder()
{
    // Without an application object Qt knows no folder; the current one is the closest stand-in.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

QString applicationBaseName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("KivLogger") : name;
}

QString folderLocked()
{
    return applicationFolder() + QStringLiteral("/corelog/");
}

QString filePathLocked()
{
    return QStringLiteral("%1%2.log").arg(folderLocked(), applicationBaseName());
}
} // namespace

// Writer threads and the creating thread may ask at the same time; the application's path is
// computed and cached by Qt on first use, so every use goes through one lock.
QString coreLogFolder()
{
    QMutexLocker lock(&coreLogMutex);
    return folderLocked();
}

QString coreLogFilePath()
{
    QMutexLocker lock(&coreLogMutex);
    return filePathLocked();
}

void writeCoreLog(const QString &file, int line, const QString &text)
{
    QMutexLocker lock(&coreLogMutex);
    QDir().mkpath(folderLocked());
    const QString path = filePathLocked();
    QFile out;
    const QIODevice::OpenMode mode = coreLogWritten ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
    QString error;
    if (Platform::openRegularFile(path, out, error, mode | QIODevice::Text) != Platform::RegularFileOpen::Opened)
        return;
    coreLogWritten = true;
    const QString entry = QStringLiteral("%1    %2    %3    %4\n")
                              .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
                                   file, QString::number(line), text);
    out.write(entry.toUtf8());
    out.close();
}

} // namespace QtLog
