#pragma once

#include <QRect>
#include <QString>

namespace TavrimelApp {

// The per-user value "lang" (the interface language as a decimal LANGID).
class IKivAppLangStore
{
public:
    virtual ~IKivAppLangStore() = default;
    // Empty when the value is absent.
    virtual QString readLang() const = 0;
    virtual bool writeLang(const QString &text) = 0;
};

// Starting the program when the user logs on.
class IKivAppAutostart
{
public:
    virtual ~IKivAppAutostart() = default;
    // False when there is no entry; otherwise the program the entry starts.
    virtual bool readProgram(QString &program) const = 0;
    virtual bool writeProgram(const QString &program) = 0;
    virtual bool removeEntry() = 0;
};

// The bounding rectangle of all screens.
class IKivAppVirtualScreen
{
public:
    virtual ~IKivAppVirtualScreen() = default;
    virtual QRect geometry() const = 0;
};

// The layers in use: the Linux ones unless a test installed its own (null restores the default).
IKivAppLangStore *appLangStore();
IKivAppAutostart *appAutostart();
IKivAppVirtualScreen *appVirtualScreen();
void setAppLangStore(IKivAppLangStore *store);
void setAppAutostart(IKivAppAutostart *autostart);
void setAppVirtualScreen(IKivAppVirtualScreen *screen);

} // namespace TavrimelApp
