#include "damagedcopyname.h"

#include <QFileInfo>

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
    DamagedCopyName copy;
    copy.time = time;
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
