#pragma once

#include "kivcommonlib_export.h"
#include "dbservicebase.h"

namespace KivQtCommonLib {

// A SQLite file in a folder; the folder and the file appear at the first operation.
class KIVCOMMONLIB_EXPORT SqliteDbService : public DbServiceBase
{
    Q_OBJECT
public:
    SqliteDbService(const QString &folder, const QString &fileName);

    QString dbType() override;
    // How long a statement waits for another connection's lock before it fails; from the next open
    // on (the driver's 5 s until set).
    void setBusyTimeout(int ms);

    // Checks the file as a database ("PRAGMA quick_check", and its size against its pages). An
    // entry that is no regular file or cannot be opened, and a file that is not a database or
    // fails the check, is renamed aside (DamagedFileKeeper) with its journals, so that the next
    // operation starts a fresh file and nothing is lost without a trace; returns the path it was
    // kept at, empty when the file is sound, absent, empty, or only busy. The copies beyond the
    // newest few go after the first successful write to the fresh file.
    QString setAsideIfDamaged();

protected:
    bool checkSqlIsValid() override;
    void onWritten() override;

private:
    bool isOpenFileDamaged(QString &reason);

    QString mKeptCopy;
    QString mDbFolder;
    QString mDbFileName;
};

} // namespace KivQtCommonLib
