// The stand-in endpoint's meta-object code, compiled once for every test that uses it.
#include "fakedaemon.h"

#include "moc_fakedaemon.cpp"
