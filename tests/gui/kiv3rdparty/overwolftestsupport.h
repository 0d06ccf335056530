#pragma once

// What the Overwolf dialogs' tests share: the store's fixture database made afresh in the
// program's data folder, and the plug-in's configuration entry.

#include "kiv3rdpartyinterfacessetting.h"
#include "qtcommonlib.h"
#include "sqlscript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace OverwolfTest {

inline QString storeDbPath()
{
    return KivQtCommonLib::pathCombine(KivQtCommonLib::getAppDataPath(), QStringLiteral("overwolf/kivoverwolflocalcache.db3"));
}

// The fixture's games: 101 "League: Legends" (installed), 102 "Counter/Strike", 103 "No Events"
// (installed), 104 "Dragon's Lair"; `extra` statements run after the fixture.
inline bool resetDatabase(const QStringList &extra = {})
{
    const QString fixtures =
        QDir(qEnvironmentVariable("KIV_SOURCE_DIR")).filePath(QStringLiteral("tests/public/include/TavrimelCommon"));
    // A journal left beside an old file would be taken for the new one's.
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(storeDbPath() + QLatin1String(suffix));
    QString error;
    const bool made = QDir().mkpath(QFileInfo(storeDbPath()).absolutePath())
                      && KivTest::runSqlScript(storeDbPath(), fixtures + QStringLiteral("/overwolf_schema.sql"), &error)
                      && KivTest::runSqlScript(storeDbPath(), fixtures + QStringLiteral("/overwolf_fixture.sql"), &error)
                      && (extra.isEmpty() || KivTest::execSql(storeDbPath(), extra, &error));
    if (!made)
        qWarning("fixture database not made: %s", qPrintable(error));
    return made;
}

inline KivQtCommonLib::Kiv3rdPartyInterfaceInfo pluginInfo()
{
    KivQtCommonLib::Kiv3rdPartyInterfaceInfo info;
    info.name = QStringLiteral("Overwolf");
    info.title = QStringLiteral("Overwolf");
    info.ctrlflag = 32;
    info.url = QStringLiteral("https://overwolf.example/");
    return info;
}

} // namespace OverwolfTest
