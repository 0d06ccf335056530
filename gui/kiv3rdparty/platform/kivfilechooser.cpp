/*
 * Passes each file question straight to the static functions of QFileDialog, so callers holding
 * the interface need not know that class; a cancelled dialog comes back as a null QString, which
 * isEmpty() reports as empty.
 */
#include "kivfilechooser.h"

#include <QFileDialog>

namespace TavrimelApp {

QString KivPlatformFileChooser::getSaveFileName(QWidget *parent, const QString &title, const QString &proposedPath,
                                                const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, title, proposedPath, filter);
}

QString KivPlatformFileChooser::getOpenFileName(QWidget *parent, const QString &title, const QString &folder,
                                                const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

} // namespace TavrimelApp
