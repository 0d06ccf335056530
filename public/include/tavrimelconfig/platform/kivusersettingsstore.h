#pragma once

#include <QString>

namespace KivQtCommonLib {

// The suite's per-user values (the log switch, later the language): an INI file
// "Tavrimel/TavrimelHub.ini" under the user's XDG config folder, the counterpart of the
// per-user registry key SOFTWARE\Tavrimel\TavrimelHub.
class KivUserSettingsStore
{
public:
    // The stored text, empty when the value is absent or the file cannot be read.
    static QString value(const QString &name);
    // False when the file could not be written.
    static bool setValue(const QString &name, const QString &text);

    static QString filePath();
    // Puts the store below another folder (tests); an empty folder restores the XDG default.
    static void setBaseFolder(const QString &folder);
};

} // namespace KivQtCommonLib
