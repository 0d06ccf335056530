#pragma once

#include <QtGlobal>

namespace KivQtCommonLib {
namespace Platform {

// Asks for a receive buffer of at least `bytes` on the socket. The system grants at most its
// limit for the process's rights; returns what it granted (in the system's own measure), or -1.
int enlargeReceiveBuffer(qintptr descriptor, int bytes);

} // namespace Platform
} // namespace KivQtCommonLib
