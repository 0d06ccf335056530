#include "damagedcopyname.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <tuple>

namespace KivQtCommonLib {

namespace {

const QString TimeFormat = QStringLiteral("yyyyMMdd-HHmmss");

QString prefixOf(const QString &fileName)
{
    return fileName + QStringLiteral(".damaged-");
}

} // namespace

QString DamagedCopyName::of(const QString &fileName) const
{
    const QString name = prefixOf(fileName) + time.toString(TimeFormat);
    return number > 0 ? QStringLiteral("%1-%2").arg(name).arg(number) : name;
}

std::optional<DamagedCopyName> DamagedCopyName::read(const QString &name, const QString &fileName)
{
    const QString prefix = prefixOf(fileName);
    if (!name.startsWith(prefix))
        return std::nullopt;
    const QString rest = name.mid(prefix.size());
    DamagedCopyName copy;
    copy.time = QDateTime::fromString(rest.left(TimeFormat.size()), TimeFormat);
    const QString numberText = rest.mid(TimeFormat.size());
    if (!numberText.isEmpty()) {
        bool ok = false;
        copy.number = numberText.startsWith(QLatin1Char('-')) ? numberText.mid(1).toInt(&ok) : 0;
        if (!ok)
            return std::nullopt;
    }
    // Writing it again gives the same name only for names this writes: no leading zeros, no
    // number 0, no time the clock cannot show.
    if (!copy.time.isValid() || copy.of(fileName) != name)
        return std::nullopt;
    return copy;
}

QString DamagedCopyName::unusedFor(const QString &path, const QDateTime &time)
{
    const QFileInfo file(path);
    DamagedCopyName copy;
    copy.time = time;
    // Numbered after every copy of that second still there, not in a gap an older one left: the
    // names' order is the order the copies were kept in.
    const QString second = time.toString(TimeFormat);
    const QStringList names = file.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const std::optional<DamagedCopyName> kept = read(name, file.fileName());
        if (kept && kept->time.toString(TimeFormat) == second)
            copy.number = std::max(copy.number, kept->number + 1);
    }
    QString kept = copy.of(path);
    // A link that leads nowhere is taken too.
    while (QFileInfo::exists(kept) || QFileInfo(kept).isSymLink()) {
        ++copy.number;
        kept = copy.of(path);
    }
    return kept;
}

bool DamagedCopyName::operator<(const DamagedCopyName &other) const
{
    return std::tie(time, number) < std::tie(other.time, other.number);
}

} // namespace KivQtCommonLib
