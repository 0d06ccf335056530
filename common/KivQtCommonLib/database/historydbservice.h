/*
 * Declares the MySQL variant of the database service and the settings it connects with.
 */
#pragma once

#include "kivcommonlib_export.h"
#include "dbservicebase.h"

namespace KivQtCommonLib {

struct DataBaseSetting
{
    QString hostName;
    int port = 0;
    QString dataBaseName;
    QString userName;
    QString password;
};

// A MySQL server described by a DataBaseSetting.
class KIVCOMMONLIB_EXPORT HistoryDbService : public DbServiceBase
{
    Q_OBJECT
public:
    explicit HistoryDbService(const DataBaseSetting &setting);

    QString dbType() override;
    // Tries the settings on a connection apart from the service's own; a null pointer gives false.
    bool checkDbConnect(DataBaseSetting *setting);
};

} // namespace KivQtCommonLib
