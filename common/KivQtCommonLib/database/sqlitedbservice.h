#pragma once

#include "dbservicebase.h"

namespace KivQtCommonLib {

// A SQLite file in a folder; the folder and the file appear at the first operation.
class SqliteDbService : public DbServiceBase
{
    Q_OBJECT
public:
    SqliteDbService(const QString &folder, const QString &fileName);

    QString dbType() override;
    // How long a statement waits for another connection's lock before it fails; from the next open
    // on (the driver's 5 s until set).
    void setBusyTimeout(int ms);

protected:
    bool checkSqlIsValid() override;

private:
    QString mDbFolder;
    QString mDbFileName;
};

} // namespace KivQtCommonLib
