#pragma once

// The position of a virtual member function in its class's table, so that a test can check the
// order in which a class declares its virtual operations: a subclass built against another order
// would call the wrong one.

#include <QtGlobal>

#include <cstring>

namespace KivTest {

// On the Itanium C++ ABI (GCC and Clang on Linux) a pointer to a virtual member holds 1 + its
// byte offset in the table; -1 for a member that is not virtual.
template<class M>
qptrdiff virtualIndex(M member)
{
    struct Raw
    {
        qptrdiff ptr;
        qptrdiff adjust;
    };
    static_assert(sizeof(M) == sizeof(Raw));
    Raw raw;
    std::memcpy(&raw, &member, sizeof raw);
    return (raw.ptr & 1) ? qptrdiff((raw.ptr - 1) / sizeof(void *)) : -1;
}

} // namespace KivTest
