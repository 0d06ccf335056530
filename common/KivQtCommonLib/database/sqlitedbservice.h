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

protected:
    bool checkSqlIsValid() override;

private:
    QString mDbFolder;
    QString mDbFileName;
};

} // namespace KivQtCommonLib
