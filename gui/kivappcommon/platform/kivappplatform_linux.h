#pragma once

#include "kivappplatform.h"

namespace TavrimelApp {

// "lang" in the suite's per-user settings file.
class KivAppLangStoreLinux : public IKivAppLangStore
{
public:
    QString readLang() const override;
    bool writeLang(const QString &text) override;
};

// An XDG autostart entry "tavrimel-hub.desktop" whose Exec= names the program, quoted.
class KivAppXdgAutostart : public IKivAppAutostart
{
public:
    // An empty folder means "$XDG_CONFIG_HOME/autostart".
    explicit KivAppXdgAutostart(const QString &folder = QString());

    bool readProgram(QString &program) const override;
    bool writeProgram(const QString &program) override;
    bool removeEntry() override;

    QString entryPath() const;

    // The Exec= value that starts exactly `program`, and the program named by such a value
    // (false when the value names none).
    static QString encodeExec(const QString &program);
    static bool decodeExec(const QString &value, QString &program);

private:
    bool isEntryReadable() const;

    QString m_folder;
};

// Qt's virtual desktop of the primary screen.
class KivAppQtVirtualScreen : public IKivAppVirtualScreen
{
public:
    QRect geometry() const override;
};

} // namespace TavrimelApp
