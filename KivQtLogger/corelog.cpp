#include "corelog.h"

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
} // namespace

QString coreLogFolder()
{
    return applicationFolder() + QStringLiteral("/corelog/");
}

QString coreLogFilePath()
{
    return QStringLiteral("%1%2.log").arg(coreLogFolder(), applicationBaseName());
}

void writeCoreLog(const QString &file, int line, const QString &text)
{
    // Writer threads and the creating thread may report at the same time.
    QMutexLocker lock(&coreLogMutex);
    QDir().mkpath(coreLogFolder());
    const QString path = coreLogFilePath();
    QFile out(path);
    const QIODevice::OpenMode mode = coreLogWritten ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!out.open(mode | QIODevice::Text))
        return;
    coreLogWritten = true;
    const QString entry = QStringLiteral("%1    %2    %3    %4\n")
                              .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
                                   file, QString::number(line), text);
    out.write(entry.toUtf8());
    out.close();
}

} // namespace QtLog
