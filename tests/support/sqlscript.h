#pragma once

// Builds a SQLite file from a script of statements, each ending with ";" at the end of a line,
// and reads it back, through a connection of the test's own.

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <functional>

namespace KivTest {

// Runs `work` on an open connection to the file; the connection is gone when it returns.
inline bool withSqliteFile(const QString &dbPath, const std::function<bool(QSqlDatabase &)> &work)
{
    const QString name = QStringLiteral("kivtest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dbPath);
        ok = db.open() && work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The statements of a script: split where a line ends with ";", "--" comment lines dropped.
inline QStringList sqlScriptStatements(const QString &scriptPath)
{
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList statements;
    QString current;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            statements << current.trimmed();
            current.clear();
        }
    }
    return statements;
}

// Runs the statements in one transaction; `error` names the first that failed.
inline bool execSql(const QString &dbPath, const QStringList &statements, QString *error = nullptr)
{
    return withSqliteFile(dbPath, [&](QSqlDatabase &db) {
        db.transaction();
        QSqlQuery query(db);
        for (const QString &statement : statements) {
            if (!query.exec(statement)) {
                if (error)
                    *error = statement + QStringLiteral(": ") + query.lastError().text();
                query.finish();
                db.rollback();
                return false;
            }
        }
        query.finish();
        return db.commit();
    });
}

inline bool runSqlScript(const QString &dbPath, const QString &scriptPath, QString *error = nullptr)
{
    const QStringList statements = sqlScriptStatements(scriptPath);
    if (statements.isEmpty()) {
        if (error)
            *error = QStringLiteral("no statements in ") + scriptPath;
        return false;
    }
    return execSql(dbPath, statements, error);
}

// Every row of a query as its values joined by "|", in result order.
inline QStringList sqlRows(const QString &dbPath, const QString &sql)
{
    QStringList rows;
    withSqliteFile(dbPath, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (!query.exec(sql))
            return false;
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            rows << values.join(QLatin1Char('|'));
        }
        return true;
    });
    return rows;
}

} // namespace KivTest
