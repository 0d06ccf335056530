#pragma once

#include <QString>
#include <QtGlobal>

namespace KivQtCommonLib {
namespace Platform {

// Waits until the data of the open file reached its device; false with the reason in `error`
// when the device refused it (an I/O error, a full disk that delayed allocation only found now).
bool syncFileData(qintptr descriptor, QString &error);

} // namespace Platform
} // namespace KivQtCommonLib
