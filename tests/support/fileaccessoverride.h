#pragma once

// Root reads a file of mode 000 as any other: a test of an unreadable file lowers that for a while.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace KivTest {

// For a while, this thread reads and writes files as their modes say, root too: the file mode
// 000 keeps the owner out as anyone else. Capabilities are the thread's own.
class WithoutFileAccessOverride
{
public:
    WithoutFileAccessOverride()
    {
        if (syscall(SYS_capget, &header, saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
        lowered[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
        active = syscall(SYS_capset, &header, lowered) == 0;
    }
    ~WithoutFileAccessOverride()
    {
        if (active)
            syscall(SYS_capset, &header, saved);
    }
    WithoutFileAccessOverride(const WithoutFileAccessOverride &) = delete;
    WithoutFileAccessOverride &operator=(const WithoutFileAccessOverride &) = delete;
    bool isActive() const { return active; }

private:
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2]{};
    bool active = false;
};

} // namespace KivTest
