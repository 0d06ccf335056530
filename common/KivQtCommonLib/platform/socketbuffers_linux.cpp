#include "socketbuffers.h"

#include <sys/socket.h>

namespace KivQtCommonLib {
namespace Platform {

namespace {
int receiveBuffer(int fd)
{
    int size = 0;
    socklen_t length = sizeof size;
    return ::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, &length) == 0 ? size : -1;
}
} // namespace

int enlargeReceiveBuffer(qintptr descriptor, int bytes)
{
    const int fd = int(descriptor);
    // Linux reports twice the size asked for: the other half is its own bookkeeping.
    if (fd < 0 || receiveBuffer(fd) >= 2 * bytes)
        return receiveBuffer(fd);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    if (receiveBuffer(fd) < 2 * bytes) {
        // Above the system's limit only a privileged process gets more; others keep the limit.
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes);
    }
    return receiveBuffer(fd);
}

} // namespace Platform
} // namespace KivQtCommonLib
