/*
 * Posts the exit as a queued call to the application object; without an application the request is
 * dropped.
 */
#include "utility/eventloopexit.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace KivQtCommonLib {

void requestEventLoopExit(int code)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(application, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

} // namespace KivQtCommonLib
