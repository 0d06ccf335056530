#pragma once

#include "kivcommonlib_export.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace KivQtCommonLib {

// The name a damaged database file is kept aside under: "<name>.damaged-yyyyMMdd-HHmmss" in local
// time, with "-n" (n from 1) added for a further copy of the same second. Copies kept by earlier
// versions carry it, so it stays as it is.
struct KIVCOMMONLIB_EXPORT DamagedCopyName
{
    QDateTime time; // to the second
    int number = 0; // 0 for the first copy of its second

    // The name of the copy of `fileName` (a name or a path).
    QString of(const QString &fileName) const;
    // When and as which number `name` was kept aside, if it is a copy of `fileName`; nothing for
    // any other name, the journals kept beside a copy among them.
    static std::optional<DamagedCopyName> read(const QString &name, const QString &fileName);
    // The path for a new copy of the file at `path` kept at `time`: numbered after the copies of
    // that second still there.
    static QString unusedFor(const QString &path, const QDateTime &time);

    bool operator<(const DamagedCopyName &other) const;
};

} // namespace KivQtCommonLib
