#pragma once

// Widgets and objects a test drives while the program may delete them (a rebuilt list, a closed
// dialog): the test holds them in QPointers, and a wait on one fails at once, naming it, when the
// program deleted it, instead of reading freed memory.

#include <QDeadlineTimer>
#include <QPointer>
#include <QString>
#include <QtTest>

#include "kivtrywaits.h"

#include <functional>

namespace KivTest {

inline QString goneText(const char *what)
{
    return QStringLiteral("%1 is gone: the program deleted it").arg(QLatin1String(what));
}

// Waits until `condition` holds while `target` lives; empty when it held, else what went wrong.
template <typename T>
QString waitOn(const QPointer<T> &target, const char *what, const char *conditionText,
               const std::function<bool()> &condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (!target)
            return goneText(what);
        if (condition())
            return QString();
        if (deadline.hasExpired())
            return QStringLiteral("%1 did not come true within %2 ms").arg(QLatin1String(conditionText)).arg(timeoutMs);
        QTest::qWait(10);
    }
}

} // namespace KivTest

// Fails the test function at once when the program deleted the object `pointer` held.
#define KIV_ALIVE(pointer) QVERIFY2(!(pointer).isNull(), qPrintable(KivTest::goneText(#pointer)))

// QTRY_VERIFY_WITH_TIMEOUT for a condition on `pointer`'s object: fails at once, naming it, when
// the program deletes the object meanwhile; `expr` runs only while the object lives.
#define KIV_TRY_ON_WITH_TIMEOUT(pointer, expr, timeoutMs)                                                           \
    do {                                                                                                            \
        const QString kivFailure = KivTest::waitOn(pointer, #pointer, #expr, [&]() { return bool(expr); }, timeoutMs); \
        QVERIFY2(kivFailure.isEmpty(), qPrintable(kivFailure));                                                     \
    } while (false)

#define KIV_TRY_ON(pointer, expr) KIV_TRY_ON_WITH_TIMEOUT(pointer, expr, KIV_TRY_TIMEOUT_MS)
