#pragma once

// Direct reads and writes of the scene database file, beside the code under test.

#include "kivappcommon/kivappfunctions.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace SceneTest {

inline QString dbPath()
{
    return QDir(TavrimelApp::getLocalCachePath()).filePath(QStringLiteral("kivapplocalcache.db3"));
}

// One connection of the test's own, opened for each use.
class SceneDb
{
public:
    SceneDb()
    {
        QDir().mkpath(TavrimelApp::getLocalCachePath());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        db.setDatabaseName(dbPath());
        db.open();
    }
    ~SceneDb() { QSqlDatabase::removeDatabase(name()); }

    // Every statement runs; false at the first that fails.
    bool run(const QStringList &statements)
    {
        QSqlQuery query(QSqlDatabase::database(name()));
        for (const QString &sql : statements) {
            if (!query.exec(sql)) {
                error = query.lastError().text();
                return false;
            }
        }
        return true;
    }

    // The rows of a query, each as its column texts joined by "|".
    QStringList rows(const QString &sql)
    {
        QStringList result;
        QSqlQuery query(QSqlDatabase::database(name()));
        if (!query.exec(sql)) {
            error = query.lastError().text();
            return {QStringLiteral("error: ") + error};
        }
        while (query.next()) {
            QStringList columns;
            for (int i = 0; i < query.record().count(); ++i)
                columns << query.value(i).toString();
            result << columns.join(QLatin1Char('|'));
        }
        return result;
    }

    QStringList tables() { return rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")); }

    QString error;

private:
    static QString name() { return QStringLiteral("scenetest"); }
};

inline void removeDb()
{
    QFile::remove(dbPath());
}

} // namespace SceneTest
