/*
 * Tracks unanswered effect-mode commands, one entry per method, until an answer, the opposite
 * command, a removal or too many passes ends them. Each send adds its message id to the entry, so
 * an answer to the first send or to a resend settles it. Time is counted in passes, so the
 * caller's rhythm sets how long a command waits. One mutex guards the entries, and the Locked
 * helper expects it to be held.
 */
#include "kiveffectresendcache.h"

#include "kivqtlogger.h"

#include <QMutexLocker>

#include <algorithm>

namespace KivDaemonLib {

namespace {

const QString methodActivateFx = QStringLiteral("activate_fx_mode");
const QString methodDeactivateFx = QStringLiteral("deactivate_fx_mode");

// Resent on every third pass; given up after this many passes.
constexpr int resendEvery = 3;
constexpr int maxPasses = 10;

} // namespace

bool KivEffectResendCache::isEffectMethod(const QString &method)
{
    return method == methodActivateFx || method == methodDeactivateFx;
}

void KivEffectResendCache::sent(int id, const QString &method, const QJsonArray &params)
{
    QMutexLocker locker(&mutex);
    removeLocked(method == methodActivateFx ? methodDeactivateFx : methodActivateFx);
    auto it = entries.find(method);
    if (it == entries.end()) {
        Entry entry;
        entry.method = method;
        it = entries.emplace(method, entry).first;
        KIV_LOG_DEBUG(QStringLiteral("insertCommandCache[method:%1]").arg(method));
    }
    Entry &entry = it->second;
    // Other parameters make a new command: answers to the old ids no longer count and the passes
    // start over. A resend with equal parameters keeps the count, so resending cannot prolong the
    // wait.
    if (entry.params != params) {
        entry.msgIds.clear();
        entry.params = params;
        entry.resendCount = 0;
    }
    entry.msgIds.push_back(id);
    KIV_LOG_DEBUG(QStringLiteral("updateCommandCache[method:%1][msgId:%2]").arg(method).arg(id));
}

void KivEffectResendCache::remove(const QString &method)
{
    QMutexLocker locker(&mutex);
    removeLocked(method);
}

void KivEffectResendCache::removeLocked(const QString &method)
{
    const auto it = entries.find(method);
    if (it == entries.end())
        return;
    KIV_LOG_DEBUG(QStringLiteral("removeCommandCache[method:%1]").arg(method));
    entries.erase(it);
}

bool KivEffectResendCache::answered(int id)
{
    KIV_LOG_DEBUG(QStringLiteral("checkCommandIsReponse[msgid:%1]").arg(id));
    QMutexLocker locker(&mutex);
    for (const auto &entry : entries) {
        const std::vector<int> &ids = entry.second.msgIds;
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
            // Copied because the erase destroys the map key that entry.first refers to. The loop
            // must not go on after the erase either.
            const QString method = entry.first;
            KIV_LOG_DEBUG(QStringLiteral("recive cmd[method:%1 id:%2] result").arg(method).arg(id));
            removeLocked(method);
            return true;
        }
    }
    return false;
}

std::vector<KivEffectResendCache::Command> KivEffectResendCache::pass()
{
    std::vector<Command> resend;
    QMutexLocker locker(&mutex);
    for (auto it = entries.begin(); it != entries.end();) {
        Entry &entry = it->second;
        if (entry.resendCount > maxPasses) {
            KIV_LOG_WARN(QStringLiteral("checkCommandNeedResend [method:%1] timeout").arg(entry.method));
            it = entries.erase(it);
            continue;
        }
        // Counts 2, 5 and 8 resend, which are the third, sixth and ninth pass. Count 11 exceeds
        // maxPasses, so the twelfth pass drops the entry.
        if (entry.resendCount % resendEvery == resendEvery - 1)
            resend.emplace_back(entry.method, entry.params);
        ++entry.resendCount;
        ++it;
    }
    return resend;
}

int KivEffectResendCache::size() const
{
    QMutexLocker locker(&mutex);
    return int(entries.size());
}

std::vector<QString> KivEffectResendCache::methods() const
{
    QMutexLocker locker(&mutex);
    std::vector<QString> waiting;
    for (const auto &entry : entries)
        waiting.push_back(entry.first);
    return waiting;
}

} // namespace KivDaemonLib
