/*
 * Holds a scene's fields together with the actions it owns through raw pointers, so copying is
 * deep and removing an action also frees it. A scene starts either as a new one with a fresh id
 * and the current time, or from a database row whose time texts are parsed by hand. Actions are
 * matched by device id: a lookup returns the first match, while a removal takes out all of them.
 */
#include "tavrimelsceneinfo.h"

#include <QUuid>

namespace TavrimelApp {

namespace {

// A stored time in exactly the form "yyyy-MM-dd HH:mm:ss"; anything else is an invalid time.
// QDateTime::fromString with a format costs tens of microseconds per call, which adds up over
// every scene at start.
QDateTime parseStoredTime(const QString &text)
{
    static const QString shape = QStringLiteral("0000-00-00 00:00:00");
    if (text.size() != shape.size())
        return QDateTime();
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // A '0' in the shape stands for a digit and other characters must match as they are, so
        // "2024-01-05T10:20:30" fails at the T.
        if (shape.at(i) == QLatin1Char('0') ? !digit : c != shape.at(i))
            return QDateTime();
    }
    const auto number = [&text](int from, int length) { return text.midRef(from, length).toInt(); };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    // The shape lets "2023-02-30 10:00:00" through; QDate then refuses the day.
    return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
}

} // namespace

TavrimelSceneInfo::TavrimelSceneInfo(const TavrimelSceneInfo &other) : QObject()
{
    *this = other;
}

TavrimelSceneInfo &TavrimelSceneInfo::operator=(const TavrimelSceneInfo &other)
{
    // Without this check, clearing the list below would free the very actions about to be copied.
    if (this == &other)
        return *this;
    id = other.id;
    name = other.name;
    logo = other.logo;
    refmodel = other.refmodel;
    createtime = other.createtime;
    updatetime = other.updatetime;
    clearActionInfos();
    for (const TavrimelSceneActionInfo *action : other.actions)
        actions.append(new TavrimelSceneActionInfo(*action));
    return *this;
}

TavrimelSceneInfo::~TavrimelSceneInfo()
{
    clearActionInfos();
}

TavrimelSceneInfo *TavrimelSceneInfo::createTavrimelSceneInfo()
{
    auto *scene = new TavrimelSceneInfo;
    scene->id = QUuid::createUuid().toString();
    scene->createtime = QDateTime::currentDateTime();
    scene->updatetime = scene->createtime;
    scene->logo = QLatin1String(DefaultLogo);
    return scene;
}

TavrimelSceneInfo *TavrimelSceneInfo::fromDbRow(const QList<QVariant> &row)
{
    auto *scene = new TavrimelSceneInfo;
    scene->id = row.value(0).toString();
    scene->name = row.value(1).toString();
    scene->logo = row.value(2).toString();
    scene->refmodel = row.value(3).toString();
    scene->createtime = parseStoredTime(row.value(4).toString());
    scene->updatetime = parseStoredTime(row.value(5).toString());
    return scene;
}

TavrimelSceneActionInfo *TavrimelSceneInfo::findActionInfo(const QString &deviceId) const
{
    for (TavrimelSceneActionInfo *action : actions) {
        if (action->getDeviceId() == deviceId)
            return action;
    }
    return nullptr;
}

void TavrimelSceneInfo::appendActionInfo(TavrimelSceneActionInfo *action)
{
    // A pointer listed twice would be deleted twice when the list is cleared.
    if (action && !actions.contains(action))
        actions.append(action);
}

bool TavrimelSceneInfo::removeActionInfo(const QString &deviceId)
{
    bool removed = false;
    // Going backwards keeps the indexes still to visit valid after takeAt.
    for (int i = actions.size() - 1; i >= 0; --i) {
        if (actions.at(i)->getDeviceId() != deviceId)
            continue;
        delete actions.takeAt(i);
        removed = true;
    }
    return removed;
}

void TavrimelSceneInfo::clearActionInfos()
{
    qDeleteAll(actions);
    actions.clear();
}

} // namespace TavrimelApp
