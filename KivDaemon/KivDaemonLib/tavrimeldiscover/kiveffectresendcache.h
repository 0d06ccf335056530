#pragma once

#include <QJsonArray>
#include <QMutex>
#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace KivDaemonLib {

// Effect-mode commands waiting for the light's answer, without the socket: a pass says which to
// send again, and a command that stays unanswered is dropped after a few passes.
class KivEffectResendCache
{
public:
    using Command = std::pair<QString, QJsonArray>; // method, parameters

    static bool isEffectMethod(const QString &method);

    // An effect command went out under `id`; it replaces its opposite.
    void sent(int id, const QString &method, const QJsonArray &params);
    // The light answered message `id`; true when it settled an effect command.
    bool answered(int id);
    // One resend pass: the commands to send again.
    std::vector<Command> pass();
    int size() const;
    // The methods with a command waiting, and the dropping of one.
    std::vector<QString> methods() const;
    void remove(const QString &method);

private:
    struct Entry
    {
        std::vector<int> msgIds;
        QString method;
        QJsonArray params;
        quint8 resendCount = 0;
    };

    // Caller holds mutex.
    void removeLocked(const QString &method);

    mutable QMutex mutex;
    std::map<QString, Entry> entries;
};

} // namespace KivDaemonLib
