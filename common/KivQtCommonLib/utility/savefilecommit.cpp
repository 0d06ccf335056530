#include "utility/savefilecommit.h"

namespace KivQtCommonLib {

bool commitSaveFile(QSaveFile &file, QString &error)
{
    if (!file.flush()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace KivQtCommonLib
