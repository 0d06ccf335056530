/*
 * Keeps one light's session as a state plus two time marks, all under one mutex, so the socket
 * loop and other threads may call in at once. start() moves it from idle to asking for a token,
 * tokenReceived() to holding one, and lightError() or long silence back to asking. The periodic
 * step() compares the marks with the clock, updates the state and returns what the caller has to
 * send or do. Nothing is sent from here.
 */
#include "kivudpsession.h"

#include "utility/monotonicclock.h"

#include <QMutexLocker>

namespace KivDaemonLib {

KivUdpSession::KivUdpSession(Clock clock) { setClock(std::move(clock)); }

void KivUdpSession::setTiming(const Timing &newTiming)
{
    QMutexLocker locker(&mutex);
    timing = newTiming;
}

void KivUdpSession::setClock(Clock newClock)
{
    QMutexLocker locker(&mutex);
    clock = newClock ? std::move(newClock) : Clock(&KivQtCommonLib::monotonicNowMs);
    // The clock runs with the mutex held, so it must not call back into this session.
    stateMark = kplMark = clock();
}

void KivUdpSession::start()
{
    QMutexLocker locker(&mutex);
    kplMark = clock();
    started = true;
    current = StateTokenRequested;
}

// The token text stays stored, but mayCommand() refuses it because started and the state are
// reset.
void KivUdpSession::stop()
{
    QMutexLocker locker(&mutex);
    alreadyGetProp = false;
    started = false;
    current = StateIdle;
}

KivUdpSession::Step KivUdpSession::step()
{
    QMutexLocker locker(&mutex);
    const qint64 now = clock();
    // Checked before the state, so it applies in idle too. The state is left alone, so each later
    // step answers Lost again until something renews kplMark.
    if (now - kplMark > timing.kplLostMs) {
        alreadyGetProp = false;
        return Step::Lost;
    }
    if (current == StateTokenHeld) {
        if (now - kplMark > timing.kplRetryMs) {
            // Before the request goes: the reply must not find the old state.
            current = StateTokenRequested;
            // Gives the new request a full stepMs: with the defaults, silence of 10001 ms returns
            // RetokenSilent, and RetokenRequested follows once more than another 5000 ms pass.
            stateMark = now;
            return Step::RetokenSilent;
        }
        if (now - stateMark > timing.stepMs) {
            stateMark = now;
            return Step::KeepAlive;
        }
        return Step::None;
    }
    if (current == StateTokenRequested) {
        if (now - stateMark > timing.stepMs) {
            stateMark = now;
            return Step::RetokenRequested;
        }
        return Step::None;
    }
    return Step::Restart;
}

void KivUdpSession::tokenRequested()
{
    QMutexLocker locker(&mutex);
    alreadyGetProp = false;
}

void KivUdpSession::tokenReceived(const QString &token)
{
    QMutexLocker locker(&mutex);
    currentToken = token;
    stateMark = kplMark = clock();
    current = StateTokenHeld;
}

void KivUdpSession::heartBeat()
{
    QMutexLocker locker(&mutex);
    stateMark = kplMark = clock();
}

void KivUdpSession::signOfLife(bool gotProp)
{
    QMutexLocker locker(&mutex);
    kplMark = clock();
    if (gotProp)
        alreadyGetProp = true;
}

// stateMark is not touched, so the next request waits only for what is left of stepMs since the
// last mark.
void KivUdpSession::lightError()
{
    QMutexLocker locker(&mutex);
    alreadyGetProp = false;
    current = StateTokenRequested;
}

bool KivUdpSession::isStarted() const
{
    QMutexLocker locker(&mutex);
    return started;
}

int KivUdpSession::state() const
{
    QMutexLocker locker(&mutex);
    return current;
}

QString KivUdpSession::token() const
{
    QMutexLocker locker(&mutex);
    return currentToken;
}

bool KivUdpSession::isAlreadyGetProp() const
{
    QMutexLocker locker(&mutex);
    return alreadyGetProp;
}

bool KivUdpSession::kplAliveLocked(qint64 now) const { return now - kplMark < timing.kplRetryMs; }

bool KivUdpSession::isKplAlive() const
{
    QMutexLocker locker(&mutex);
    return kplAliveLocked(clock());
}

bool KivUdpSession::isConnected() const
{
    QMutexLocker locker(&mutex);
    return current == StateTokenHeld && alreadyGetProp && kplAliveLocked(clock());
}

bool KivUdpSession::mayCommand() const
{
    QMutexLocker locker(&mutex);
    return started && current == StateTokenHeld && alreadyGetProp && kplAliveLocked(clock())
           && !currentToken.trimmed().isEmpty();
}

} // namespace KivDaemonLib
