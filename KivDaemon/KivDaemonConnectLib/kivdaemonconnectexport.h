/*
 * Marks functions as exported while building the library, imported elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(KivDaemonConnectLib_EXPORTS)
#define KIVDAEMONCONNECT_EXPORT Q_DECL_EXPORT
#else
#define KIVDAEMONCONNECT_EXPORT Q_DECL_IMPORT
#endif
