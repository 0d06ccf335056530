/*
 * Flushes a file's data to its device with fdatasync, repeating a call that a signal interrupted;
 * error is written only on failure.
 */
#include "filesync.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace KivQtCommonLib {
namespace Platform {

bool syncFileData(qintptr descriptor, QString &error)
{
    int result;
    do {
        result = ::fdatasync(int(descriptor));
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        error = QString::fromLocal8Bit(std::strerror(errno));
    return result == 0;
}

} // namespace Platform
} // namespace KivQtCommonLib
