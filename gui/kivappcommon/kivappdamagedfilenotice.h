#pragma once

#include <QCoreApplication>
#include <QString>

namespace TavrimelApp {

// How the user hears of a file of theirs that could not be read and was kept aside. Several files
// are read at one start: each notice stays readable below the ones still shown.
class KivAppDamagedFileNotice
{
    Q_DECLARE_TR_FUNCTIONS(TavrimelApp::KivAppDamagedFileNotice)

public:
    static constexpr int ToastSeconds = 10;

    // Shows the text on the program's thread, whichever thread tells, and logs it.
    static void tell(const QString &text);
    // When the save that was to replace the file kept as `keptCopy` failed.
    static QString notSavedText(const QString &keptCopy);
};

} // namespace TavrimelApp
