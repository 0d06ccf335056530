#pragma once

#include "tavrimeldevice/ikivappmodeholder.h"

namespace TavrimelApp {

class TavrimelAppRunMgr;

// The playing mode as the run-option cache keeps it, for the dialogs and covers that preview or
// stop a mode, and the process-wide holder meanwhile. Lives as long as the run manager, so a
// dialog still open when the run manager stops meets no freed cache: while it does not run, the
// mode reads 0 and is not kept.
class KivAppRunMgrModeHolder : public IKivAppModeHolder
{
public:
    explicit KivAppRunMgrModeHolder(const TavrimelAppRunMgr &runMgr);
    ~KivAppRunMgrModeHolder() override;

    int getAppMode() const override;
    void setAppMode(int mode) override;

private:
    const TavrimelAppRunMgr &runMgr;
};

} // namespace TavrimelApp
