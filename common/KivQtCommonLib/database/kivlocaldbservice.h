#pragma once

#include "kivcommonlib_export.h"

namespace KivQtCommonLib {

class DbServiceBase;

// The process-wide service on "kivlocaldb.db3"; callers must not race these three.
KIVCOMMONLIB_EXPORT void InitKivlocalDbService();
KIVCOMMONLIB_EXPORT DbServiceBase *getKivlocalDbService();
KIVCOMMONLIB_EXPORT void DisposeKivlocalDbService();

} // namespace KivQtCommonLib
