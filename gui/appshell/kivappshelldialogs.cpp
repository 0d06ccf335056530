#include "kivappshelldialogs.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivmessagebox.h"
#include "kivappcrashrptnoticedialog.h"
#include "kivqtlogger.h"
#include "tavrimelappupdatedialog.h"
#include "tavrimelappupdater.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>

namespace TavrimelApp {

namespace {

KivAppShellDialogs s_shellDialogs;
IKivAppShellDialogs *s_dialogs = nullptr;

constexpr int ErrorType = 2;
constexpr int NoticeWidth = 560;

// A path breaks only where its text has a blank, not at each slash, hyphen or full stop: a word
// joiner follows every mark (it shows nothing).
QString unbroken(const QString &text)
{
    const QChar joiner(0x2060);
    QString joined;
    joined.reserve(text.size() * 2);
    for (const QChar c : text) {
        joined += c;
        if (!c.isLetterOrNumber() && !c.isSpace())
            joined += joiner;
    }
    return joined;
}

// The path as a notice shows it: on one line, left to right in any sentence. A path too wide for
// that line gives up folders in its middle, never its start or its file name: an unbroken line
// wider than the box is cut at both ends.
QString shownPath(const QString &path)
{
    const int pixels = KivMessageBox::textPixelSize();
    // A blank beside the path may share its line.
    const double width = KivMessageBox::textWidth(NoticeWidth) - getTextWidth(QStringLiteral(" "), pixels);
    const auto shown = [](const QString &text) { return getLeftToRightText(unbroken(text)); };
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')));
    const QString head = path.left(path.size() - name.size());
    QString result = path;
    // The marks that keep the line whole take a little width of their own in some fonts.
    for (double room = width; getTextWidth(shown(result), pixels) > width && room > 0; room -= pixels / 4.0)
        result = getElidedText(head, pixels, room - getTextWidth(name, pixels)) + name;
    return shown(result);
}

// A path or a system text may hold any character: the box shows it as plain text. The box is
// wider than the program's questions, so that a usual path fits on one line.
void runNotice(const QString &text)
{
    KivMessageBox box(ErrorType, text, 0);
    box.setBoxWidth(NoticeWidth);
    box.exec(getMainWindow());
}

// Met while the program runs, from whatever was working then: shown once that work is over.
void showNotice(const QString &text)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [text] { runNotice(text); });
}

// The cause in the user's language; the figures as the system gives them.
QString refusalReason(const KivQtCommonLib::Platform::Refusal &refusal)
{
    using KivQtCommonLib::Platform::Refusal;
    switch (refusal.cause) {
    case Refusal::SymbolicLink: return KivAppShellDialogs::tr("It is a symbolic link.");
    case Refusal::NotAFolder: return KivAppShellDialogs::tr("It is not a folder.");
    case Refusal::NotAPlainFile: return KivAppShellDialogs::tr("It is not a plain file.");
    case Refusal::OtherOwner: return KivAppShellDialogs::tr("It belongs to another user (uid %1).").arg(refusal.owner);
    case Refusal::OpenToOthers:
        return KivAppShellDialogs::tr("Other users have access to it (mode %1).").arg(refusal.mode, 4, 8, QLatin1Char('0'));
    case Refusal::Unusable: break;
    }
    return KivAppShellDialogs::tr("The system refuses it: %1").arg(getLeftToRightText(refusal.systemError));
}

QString privateFileRefusedText(const KivQtCommonLib::Platform::Refusal &refusal)
{
    return KivAppShellDialogs::tr("Tavrimel Hub cannot use %1: it must belong to you alone, with no access for "
                                  "other users.\n\n%2\n\nRemove or correct it, or set XDG_RUNTIME_DIR to a folder "
                                  "of your own, then start Tavrimel Hub again.")
        .arg(shownPath(refusal.path), refusalReason(refusal));
}

} // namespace

// Nothing is shown over the crash notice, and only its own buttons answer it: a box closed by
// other means (its parent closing) is shown again. Once the program is quitting (Exit, the
// session's end) every modal loop returns at once: the notice leaves as if Exit were chosen.
bool KivAppShellDialogs::runCrashNotice(int crashCode)
{
    closePortNotices();
    crashNoticeUp = true;
    KivAppCrashRptNoticeDialog dialog(crashCode);
    while (!dialog.isAnswered() && !isAppQuitting())
        dialog.exec(getMainWindow());
    if (!dialog.isAnswered())
        KIV_LOG_WARN(QStringLiteral("crashRpt dialog : left unanswered, the app is quitting"));
    crashNoticeUp = false;
    return dialog.isAnswered() && dialog.needRestart();
}

void KivAppShellDialogs::runStartupUpdateCheck(const std::function<void(bool accepted)> &answered)
{
    TavrimelAppUpdater *updater = getTavrimelAppUpdater();
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(updater, &TavrimelAppUpdater::updateChecked, updater, [updater, once, answered](bool offered) {
        QObject::disconnect(*once);
        answered(offered && updater->execUpdateDialog());
    });
    updater->startUpdateCheck();
}

void KivAppShellDialogs::disposeUpdateCheck()
{
    releaseTavrimelAppUpdater();
}

void KivAppShellDialogs::showSettingsUnreadable(const QString &path)
{
    runNotice(tr("The settings file %1 is damaged and cannot be read. Reinstall Tavrimel Hub, or restore the file "
                 "from a backup, then start it again.")
                  .arg(shownPath(path)));
}

void KivAppShellDialogs::showPrivateFileRefused(const KivQtCommonLib::Platform::Refusal &refusal)
{
    runNotice(privateFileRefusedText(refusal));
}

void KivAppShellDialogs::notePrivateFileRefused(const KivQtCommonLib::Platform::Refusal &refusal)
{
    showNotice(privateFileRefusedText(refusal));
}

void KivAppShellDialogs::notePortTaken(const QString &cause, const QString &message)
{
    if (crashNoticeUp)
        return;
    KivMessageBox *shown = portNotices.value(cause);
    if (shown) {
        shown->setText(message);
        return;
    }
    if (toldCauses.contains(cause))
        return;
    toldCauses.insert(cause);
    // Shown once the work that met the cause is over; the box ends with its own modal loop.
    QPointer<KivMessageBox> box = new KivMessageBox(ErrorType, message, 0);
    box->setBoxWidth(NoticeWidth);
    portNotices.insert(cause, box);
    QTimer::singleShot(0, QCoreApplication::instance(), [this, box, cause] {
        if (box && !crashNoticeUp && portNotices.value(cause) == box)
            box->exec(getMainWindow());
        if (portNotices.value(cause) == box)
            portNotices.remove(cause);
        delete box.data();
    });
}

void KivAppShellDialogs::noteServiceListUnreadable(const QString &listPath, const QString &serviceName,
                                                   bool runsAsChild)
{
    const QString key = listPath + QLatin1Char('\n') + serviceName;
    if (toldServiceLists.contains(key))
        return;
    toldServiceLists.insert(key);
    KIV_LOG_WARN(QStringLiteral("unreadable service list [%1] told to the user: service[%2] %3")
                     .arg(listPath, serviceName,
                          runsAsChild ? QStringLiteral("runs as a child") : QStringLiteral("left running")));
    const QString name = getLeftToRightText(
        getElidedText(serviceName, KivMessageBox::textPixelSize(), KivMessageBox::textWidth(NoticeWidth) / 2));
    const QString what = runsAsChild
                             ? tr("Tavrimel Hub runs it itself for now; it ends when Tavrimel Hub ends.")
                             : tr("The copy started before still runs and is left as it is; should it end, Tavrimel "
                                  "Hub runs it itself.");
    showNotice(tr("Tavrimel Hub cannot read its list of services %1, so %2 cannot run as a service.")
                   .arg(shownPath(listPath), name)
               + QLatin1Char(' ') + what + QStringLiteral("\n\n")
               + tr("The file is left as it is. Repair it, or move it elsewhere so that a new list is made, then "
                    "start Tavrimel Hub again."));
}

void KivAppShellDialogs::closePortNotices()
{
    for (const QPointer<KivMessageBox> &box : qAsConst(portNotices)) {
        if (box)
            box->reject();
    }
    portNotices.clear();
    // A port taken again after this is a new taking, told anew.
    toldCauses.clear();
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
