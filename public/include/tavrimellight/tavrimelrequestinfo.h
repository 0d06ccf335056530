#pragma once

// The request record shared by the daemon library and the connection library. Header-only,
// like the light records beside it.

#include "tavrimellightinfo.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>

namespace Tavrimel {

// A client request on its way to a light (or the daemon) and back.
struct TAVRIMELREQUESTINFO
{
    QByteArray key;
    IKivDaemonRequestClient *client = nullptr;
    QByteArray request;
    int id = 0;
    QString method;
    // A request a session makes on its own behalf: the session consumes the answer itself.
    bool internal = false;
};

} // namespace Tavrimel

Q_DECLARE_METATYPE(Tavrimel::TAVRIMELREQUESTINFO)
