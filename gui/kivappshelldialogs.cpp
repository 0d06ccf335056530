#include "kivappshelldialogs.h"

#include "kivappcommon/kivmessagebox.h"


namespace TavrimelApp {

namespace {

KivAppShellDialogs s_shellDialogs;
IKivAppShellDialogs *s_dialogs = nullptr;

} // namespace

bool KivAppShellDialogs::runCrashNotice(int crashCode)
{
    const QString text = QStringLiteral("%1 [%2]\n%3").arg(tr("遇到了一些小问题")).arg(crashCode).arg(tr("您可以尝试重启软件解决。"));
    return showAppQuestionBox(text, tr("重启软件"));
}

IKivAppShellDialogs *appShellDialogs()
{
    return s_dialogs ? s_dialogs : &s_shellDialogs;
}

void setAppShellDialogs(IKivAppShellDialogs *dialogs)
{
    s_dialogs = dialogs;
}

} // namespace TavrimelApp
