#pragma once

#include <QMutex>
#include <QString>

#include <functional>

namespace KivDaemonLib {

// The token session with one light, without its socket: whether a token is held, when to ask
// for one again, when to send a keep-alive and when the light counts as gone, read off a clock
// that tests set. The caller sends what a step asks for.
class KivUdpSession
{
public:
    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    // Periods of the session; tests shorten them, the program keeps these.
    struct Timing
    {
        int stepMs = 5000;      // token request retry and keep-alive step
        int kplRetryMs = 10000; // silence after which the token is requested again
        int kplLostMs = 60000;  // silence after which the light counts as gone
    };

    enum State { StateIdle = 0, StateTokenRequested = 1, StateTokenHeld = 2 };

    // What the periodic step asks of the caller.
    enum class Step {
        None,
        KeepAlive,        // token held: send a keep-alive
        RetokenSilent,    // token held, light silent: ask for a token again
        RetokenRequested, // token asked for and not given: ask again
        Restart,          // idle: stop and start the light again
        Lost,             // silent beyond the limit: give the light up
    };

    // Without a clock, the steady clock.
    explicit KivUdpSession(Clock clock = Clock());

    void setTiming(const Timing &timing);
    // Restarts both stopwatches on the new clock.
    void setClock(Clock clock);

    void start();
    void stop();
    Step step();

    // A token request goes out: the properties must be read again.
    void tokenRequested();
    void tokenReceived(const QString &token);
    // The light sent its current token back.
    void heartBeat();
    // A sign of life from elsewhere; `gotProp` when the light's properties were read.
    void signOfLife(bool gotProp);
    // The light answered with an error: a new token is needed.
    void lightError();

    bool isStarted() const;
    int state() const;
    QString token() const;
    bool isAlreadyGetProp() const;
    bool isKplAlive() const;
    // Token held, properties read and the light not silent.
    bool isConnected() const;
    // Connected, started and a token that is not blank.
    bool mayCommand() const;

private:
    bool kplAliveLocked(qint64 now) const;

    mutable QMutex mutex;
    Clock clock;
    Timing timing;
    bool started = false;
    State current = StateIdle;
    bool alreadyGetProp = false;
    QString currentToken;
    qint64 stateMark = 0; // last token request or keep-alive step
    qint64 kplMark = 0;   // last sign of life
};

} // namespace KivDaemonLib
