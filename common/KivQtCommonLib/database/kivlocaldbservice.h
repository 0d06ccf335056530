#pragma once

namespace KivQtCommonLib {

class DbServiceBase;

// The process-wide service on "kivlocaldb.db3"; callers must not race these three.
void InitKivlocalDbService();
DbServiceBase *getKivlocalDbService();
void DisposeKivlocalDbService();

} // namespace KivQtCommonLib
