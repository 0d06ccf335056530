#include "ikivappmodeholder.h"

namespace TavrimelApp {

namespace {
IKivAppModeHolder *installedHolder = nullptr;
} // namespace

IKivAppModeHolder *GetKivAppModeHolder()
{
    return installedHolder;
}

void SetKivAppModeHolder(IKivAppModeHolder *holder)
{
    installedHolder = holder;
}

} // namespace TavrimelApp
