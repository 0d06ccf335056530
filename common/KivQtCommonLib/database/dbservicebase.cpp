/*
 * Runs plain and bound SQL on a single Qt connection that a subclass creates and stores in mSqlDb.
 * The exec overloads all end in the one taking a DbStatement list, which opens the connection
 * through checkSqlIsValid, works through runStatements and then calls onWritten. The select
 * methods hand a row reader to runSelect, and both paths send their SQL through runQuery. mMutex
 * is held for the whole of each operation and is not recursive, so overrides of checkSqlIsValid
 * and onWritten must not call the public operations: they would deadlock.
 */
#include "dbservicebase.h"

#include "kivqtlogger.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

namespace KivQtCommonLib {

namespace {

// Names no table, so it also succeeds on a database that has none yet.
const char *const kProbeSql = "SELECT DISTINCT COUNT(*)";

QList<DbStatement> toStatements(const QList<QString> &texts)
{
    QList<DbStatement> statements;
    statements.reserve(texts.size());
    for (const QString &text : texts)
        statements.append(DbStatement(text));
    return statements;
}

} // namespace

DbServiceBase::DbServiceBase() : mMutex(new QMutex) {}

// The inner block ends the locker before the mutex it refers to is deleted.
DbServiceBase::~DbServiceBase()
{
    {
        QMutexLocker locker(mMutex);
        if (mSqlDb) {
            // The name is copied first because removeDatabase may run only once no QSqlDatabase
            // object refers to the connection, and by then mSqlDb is gone.
            const QString connection = mSqlDb->connectionName();
            mSqlDb->close();
            delete mSqlDb;
            mSqlDb = nullptr;
            QSqlDatabase::removeDatabase(connection);
        }
    }
    delete mMutex;
}

QString DbServiceBase::uniqueConnectionName(const QString &base)
{
    // One counter serves all base names: "a" and then "b" give "a#1" and "b#2".
    static std::atomic<quint64> counter{0};
    return QStringLiteral("%1#%2").arg(base).arg(++counter);
}

// Takes no lock itself; callers in this class already hold mMutex. It reopens a connection that an
// earlier call closed.
bool DbServiceBase::checkSqlIsValid()
{
    if (!mSqlDb)
        return false;
    if (mSqlDb->isOpen())
        return true;
    return mSqlDb->open();
}

bool DbServiceBase::exec(QList<QString> &statements, bool closeAfter)
{
    return exec(toStatements(statements), closeAfter);
}

bool DbServiceBase::exec(const QString &statement, bool closeAfter)
{
    QList<QString> statements{statement};
    return exec(statements, closeAfter);
}

bool DbServiceBase::exec(const QString &statement, const QVariantList &values, bool closeAfter)
{
    return exec(QList<DbStatement>{DbStatement(statement, values)}, closeAfter);
}

// Returns true only if every statement ran. An empty list succeeds too, but without calling
// onWritten.
bool DbServiceBase::exec(const QList<DbStatement> &statements, bool closeAfter)
{
    QMutexLocker locker(mMutex);
    if (!checkSqlIsValid())
        return false;
    if (!runStatements(statements, closeAfter))
        return false;
    if (!statements.isEmpty())
        onWritten();
    return true;
}

bool DbServiceBase::runStatements(const QList<DbStatement> &statements, bool closeAfter)
{
    if (statements.isEmpty())
        return true;

    // A lone statement needs no transaction of its own, as there is nothing to keep in step with
    // it.
    const bool useTransaction = mEnableTransaction && statements.size() > 1;
    bool inTransaction = false;
    bool ok = true;
    try {
        if (useTransaction) {
            inTransaction = mSqlDb->transaction();
            if (!inTransaction) {
                // Closed, the connection applies none of the statements below: each fails.
                mSqlDb->close();
                KIV_LOG_ERROR(QStringLiteral("[%1]::exec failed : transaction failed").arg(dbType()));
                ok = false;
            }
        }
        QSqlQuery query(*mSqlDb);
        QString prepared;
        for (const DbStatement &statement : statements) {
            if (runQuery(statement, query, prepared))
                continue;
            logStatementError(query);
            ok = false;
            // Inside a transaction the rest would be rolled back anyway. Without one, the later
            // statements still run and the result is false, though some of them may have been
            // written.
            if (inTransaction)
                break;
        }
        if (inTransaction) {
            // Lets go of the last statement before the transaction ends, since one still active
            // can get in the way of the commit.
            query.finish();
            query.clear();
            // After a failed statement the commit is skipped and control goes straight to the
            // rollback.
            if (!ok || !mSqlDb->commit()) {
                mSqlDb->rollback();
                const QSqlError error = mSqlDb->lastError();
                KIV_LOG_ERROR(QStringLiteral("[%1]::exec failed : commit failed, mSqlDb last error:[%2,%3]")
                                  .arg(dbType(), error.text())
                                  .arg(static_cast<int>(error.type())));
                ok = false;
            }
            inTransaction = false;
        }
    } catch (...) {
        if (inTransaction)
            mSqlDb->rollback();
        // Closes whatever closeAfter says; the next operation opens the connection again through
        // checkSqlIsValid.
        mSqlDb->close();
        KIV_LOG_ERROR(QStringLiteral("[%1]::exec fatal").arg(dbType()));
        return false;
    }
    // The query lives inside the try block, so it is already destroyed when the connection closes
    // here.
    if (closeAfter)
        mSqlDb->close();
    if (ok)
        KIV_LOG_DEBUG(QStringLiteral("[%1]::exec success").arg(dbType()));
    return ok;
}

// A run of statements with the same text is prepared once and only rebound.
bool DbServiceBase::runQuery(const DbStatement &statement, QSqlQuery &query, QString &prepared)
{
    if (statement.values.isEmpty()) {
        // Running plain text replaces what the query had prepared. Without this reset, the
        // sequence bound A, plain B, bound A would bind the third statement's values without
        // preparing A again.
        prepared.clear();
        return query.exec(statement.sql);
    }
    if (prepared != statement.sql || prepared.isEmpty()) {
        // Cleared before the attempt, so a failed prepare leaves no text that a later statement
        // could match. A hundred inserts with one text thus cost one prepare and a hundred rounds
        // of binding.
        prepared.clear();
        if (!query.prepare(statement.sql))
            return false;
        prepared = statement.sql;
    }
    // Binds by position: values.at(0) goes to the first "?".
    for (int i = 0; i < statement.values.size(); ++i)
        query.bindValue(i, statement.values.at(i));
    return query.exec();
}

void DbServiceBase::logStatementError(const QSqlQuery &query)
{
    const QSqlError error = query.lastError();
    KIV_LOG_ERROR(QStringLiteral("[%1]::execQuery failed : exec failed, sqlQuery last error:[%2,%3],mSqlDb error:[%4]")
                      .arg(dbType(), error.text())
                      .arg(static_cast<int>(error.type()))
                      .arg(mSqlDb->lastError().text()));
}

bool DbServiceBase::execQuery(const QString &sql, QList<QList<QVariant>> &rows, int columnCount,
                              bool closeAfter)
{
    return execQuery(sql, QVariantList(), rows, columnCount, closeAfter);
}

// Appends to rows without clearing it. Each row gets exactly columnCount values, and a column the
// result lacks comes out as an invalid QVariant.
bool DbServiceBase::execQuery(const QString &sql, const QVariantList &values,
                              QList<QList<QVariant>> &rows, int columnCount, bool closeAfter)
{
    return runSelect(DbStatement(sql, values), closeAfter, [&rows, columnCount](QSqlQuery &query) {
        while (query.next()) {
            QList<QVariant> row;
            // reserve must not get a negative size; with a columnCount of 0 or less, each record
            // adds an empty row.
            row.reserve(qMax(columnCount, 0));
            for (int column = 0; column < columnCount; ++column)
                row.append(query.value(column));
            rows.append(row);
        }
    });
}

bool DbServiceBase::execQueryAllColumn(const QString &tableName, QList<QMap<QString, QVariant>> &rows,
                                       bool closeAfter)
{
    // A table name cannot be a bound value, so it goes into the SQL text as given.
    const QString sql = QStringLiteral("SELECT * FROM %1").arg(tableName);
    return runSelect(DbStatement(sql), closeAfter, [&rows](QSqlQuery &query) {
        while (query.next()) {
            const QSqlRecord record = query.record();
            QMap<QString, QVariant> row;
            for (int field = 0; field < record.count(); ++field) {
                const QString name = record.fieldName(field);
                // When two fields share a name, the first one's value stays.
                if (!row.contains(name))
                    row.insert(name, record.value(field));
            }
            if (!row.isEmpty())
                rows.append(row);
        }
    });
}

// Keeps the lock while readRows walks the result, so no other operation can close the connection
// under it. A failed statement or an exception closes the connection even when closeAfter is
// false.
bool DbServiceBase::runSelect(const DbStatement &statement, bool closeAfter,
                              const std::function<void(QSqlQuery &)> &readRows)
{
    QMutexLocker locker(mMutex);
    if (!checkSqlIsValid())
        return false;
    try {
        KIV_LOG_INFO(statement.sql);
        QSqlQuery query(*mSqlDb);
        QString prepared;
        if (!runQuery(statement, query, prepared)) {
            logStatementError(query);
            mSqlDb->close();
            return false;
        }
        readRows(query);
    } catch (...) {
        mSqlDb->close();
        KIV_LOG_ERROR(QStringLiteral("[%1]::execQuery fatal").arg(dbType()));
        return false;
    }
    KIV_LOG_DEBUG(QStringLiteral("HistoryDbService[%1]::execQuery success").arg(dbType()));
    if (closeAfter)
        mSqlDb->close();
    return true;
}

bool DbServiceBase::isDbConnect(bool closeAfter)
{
    QMutexLocker locker(mMutex);
    if (!checkSqlIsValid())
        return false;
    // The block destroys the query before the connection may be closed. With closeAfter false the
    // connection stays open for the caller's next step.
    bool ran = false;
    {
        QSqlQuery query(*mSqlDb);
        ran = query.exec(QString::fromLatin1(kProbeSql));
    }
    if (closeAfter)
        mSqlDb->close();
    return ran;
}

void DbServiceBase::closeDb()
{
    QMutexLocker locker(mMutex);
    if (mSqlDb)
        mSqlDb->close();
}

} // namespace KivQtCommonLib
