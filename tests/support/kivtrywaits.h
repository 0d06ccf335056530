#pragma once

// Every test is built with this header first. Qt's waits for state give up after 5 s, which a
// loaded or two-core machine running the sanitizer build can overrun; a wait that comes true
// returns at once, so only a failing check waits for the longer bound.

#include <QtTest/qtestcase.h>

#define KIV_TRY_TIMEOUT_MS 20000

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), KIV_TRY_TIMEOUT_MS)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), KIV_TRY_TIMEOUT_MS)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), expected, KIV_TRY_TIMEOUT_MS)
