#pragma once

#include "kivcommonlib_export.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class QMutex;
class QSqlDatabase;
class QSqlQuery;

namespace KivQtCommonLib {

// One statement with the values bound to its "?" placeholders, in order.
// Converts from a plain text so statements without values read as before.
struct DbStatement
{
    DbStatement() = default;
    DbStatement(const QString &text, const QVariantList &boundValues = QVariantList())
        : sql(text), values(boundValues)
    {
    }

    QString sql;
    QVariantList values;
};

// Owns one named Qt SQL connection and serialises every operation on it, so
// one service can be used from several threads in turn.
class KIVCOMMONLIB_EXPORT DbServiceBase : public QObject
{
    Q_OBJECT
public:
    DbServiceBase();
    ~DbServiceBase() override;

    virtual QString dbType() = 0;

    bool exec(QList<QString> &statements, bool closeAfter);
    bool exec(const QString &statement, bool closeAfter);
    bool exec(const QList<DbStatement> &statements, bool closeAfter);
    bool exec(const QString &statement, const QVariantList &values, bool closeAfter);

    bool execQuery(const QString &sql, QList<QList<QVariant>> &rows, int columnCount, bool closeAfter);
    bool execQuery(const QString &sql, const QVariantList &values, QList<QList<QVariant>> &rows,
                   int columnCount, bool closeAfter);

    bool execQueryAllColumn(const QString &tableName, QList<QMap<QString, QVariant>> &rows,
                            bool closeAfter);
    bool isDbConnect(bool closeAfter);
    void closeDb();

protected:
    virtual bool checkSqlIsValid();
    // After statements of exec were all written, under the service's lock.
    virtual void onWritten() {}

    // A connection name no other service of the process uses: two services on one file would
    // otherwise replace each other's connection, and a deleted service could not release it.
    static QString uniqueConnectionName(const QString &base);

    QSqlDatabase *mSqlDb = nullptr;
    bool mEnableTransaction = false;
    QMutex *mMutex = nullptr;

private:
    bool runStatements(const QList<DbStatement> &statements, bool closeAfter);
    bool runQuery(const DbStatement &statement, QSqlQuery &query, QString &prepared);
    // One query under the lock; readRows walks its result.
    bool runSelect(const DbStatement &statement, bool closeAfter, const std::function<void(QSqlQuery &)> &readRows);
    void logStatementError(const QSqlQuery &query);
};

} // namespace KivQtCommonLib
