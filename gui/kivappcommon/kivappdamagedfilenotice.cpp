/*
 * Logs a damaged-file notice on the calling thread, then has the application object's thread show
 * it as a warning toast.
 */
#include "kivappdamagedfilenotice.h"

#include "kivappfunctions.h"
#include "kivapptoastwidget.h"
#include "kivqtlogger.h"

namespace TavrimelApp {

void KivAppDamagedFileNotice::tell(const QString &text)
{
    KIV_LOG_WARN(QStringLiteral("damaged file told to the user: %1").arg(text));
    // Toasts are widgets: shown on the program's thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [text] { showAppToastBelowShown(text, AppToastWarning, ToastSeconds); },
        Qt::AutoConnection);
}

QString KivAppDamagedFileNotice::notSavedText(const QString &keptCopy)
{
    // The isolate around the copy's name keeps it readable from left to right inside an Arabic
    // sentence.
    return tr("The damaged file was kept as %1. Nothing was saved in its place yet: the new file could not be "
              "written.")
        .arg(getLeftToRightText(keptCopy));
}

} // namespace TavrimelApp
