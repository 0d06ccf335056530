// The shell doubles' meta-object code, compiled once for every test that uses them.
#include "shelltestsupport.h"

#include "moc_shelltestsupport.cpp"
