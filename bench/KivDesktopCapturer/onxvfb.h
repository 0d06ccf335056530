#pragma once

// The capture program's benchmarks run themselves on a private X display: the first start execs
// scripts/xvfb.sh with the same arguments, which starts the benchmark again on the display.

#include <QtGlobal>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace KivBench {

// Returns only when already on the display (true), or when the display could not be had (false).
inline bool runOnXvfb(int argc, char **argv, const char *screens)
{
    static const char OnXvfb[] = "KIV_BENCH_ON_XVFB";
    if (qEnvironmentVariableIsSet(OnXvfb))
        return true;
    qputenv(OnXvfb, "1");
    std::vector<char *> args{const_cast<char *>(KIV_XVFB_SCRIPT), const_cast<char *>("--screens"),
                             const_cast<char *>(screens)};
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    execv(KIV_XVFB_SCRIPT, args.data());
    std::perror("cannot run on Xvfb");
    return false;
}

} // namespace KivBench
