#pragma once

// What a net or e2e test needs of the private test LAN that scripts/testlan.sh builds.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace KivTest {

inline bool insideTestLan() { return qEnvironmentVariableIsSet("KIV_TESTLAN"); }

inline QString daemonIp() { return qEnvironmentVariable("KIV_TESTLAN_DAEMON_IP"); }

// Address number n (0-based) of the block reserved for simulated lights.
inline QString lightIp(int n) { return QStringLiteral("10.77.0.%1").arg(11 + n); }

// Starts a program on the lights' side of the link, in the nested namespace.
inline void startOnLightsSide(QProcess &process, const QString &program, const QStringList &args)
{
    process.start(QStringLiteral("nsenter"),
                  QStringList{QStringLiteral("-t"), qEnvironmentVariable("KIV_TESTLAN_LIGHTS_PID"),
                              QStringLiteral("-n"), QStringLiteral("--"), program}
                      + args);
}

} // namespace KivTest

// Skips the test case when it runs outside the test LAN (for example started by hand).
#define KIV_REQUIRE_TESTLAN()                                                                  \
    do {                                                                                       \
        if (!KivTest::insideTestLan())                                                         \
            QSKIP("needs the test LAN: run it through scripts/testlan.sh");                   \
    } while (0)
