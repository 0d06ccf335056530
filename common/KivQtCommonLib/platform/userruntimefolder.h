#pragma once

#include "kivcommonlib_export.h"

#include <QString>

#include <functional>

// Where the suite keeps the names that only its own user may reach: the shared blocks and the
// local sockets.
namespace KivQtCommonLib {
namespace Platform {

// Why a folder or a file of the private runtime folder was refused: the cause with its figures,
// so that a program can word it in its user's language, and the English text the log gets.
struct KIVCOMMONLIB_EXPORT Refusal
{
    enum Cause {
        Unusable,      // the system refused it: systemError
        SymbolicLink,
        NotAFolder,
        NotAPlainFile,
        OtherOwner,    // owner
        OpenToOthers,  // mode
    };

    Refusal() = default;
    Refusal(const QString &path, Cause cause, const QString &text, qint64 owner = -1, int mode = 0)
        : path(path), cause(cause), owner(owner), mode(mode), text(text)
    {
    }

    QString path;
    Cause cause = Unusable;
    qint64 owner = -1;
    int mode = 0;
    QString systemError;
    QString text;
};

// The user's private runtime folder: XDG_RUNTIME_DIR, or when that is unset
// "kiv-runtime-<host>" in the user's own cache folder (XDG_CACHE_HOME, else ~/.cache), made
// 0700 when missing. False with the reason when the folder is not ours alone: another owner,
// access for group or others, or not a folder (a link to one included). `folder` is the folder
// looked at in either case; `refusal`, when given, gets the cause of a refusal.
KIVCOMMONLIB_EXPORT bool userRuntimeFolder(QString *folder, QString *error, Refusal *refusal = nullptr);
// The path of fileName in that folder; empty, with the reason, when the folder cannot be used.
QString userRuntimePath(const QString &fileName, QString *error = nullptr);

KIVCOMMONLIB_EXPORT qint64 currentUserId();

// Told of every refusal of a folder or a file that is not the user's alone, once per path and
// reason, on the thread that met it. The program shows it to the user; null removes it.
using RefusalListener = std::function<void(const Refusal &refusal)>;
KIVCOMMONLIB_EXPORT void setRefusalListener(RefusalListener listener);
// Logs a refusal and tells the listener, once per path and reason: callers retry often.
void reportRefusal(const Refusal &refusal);

} // namespace Platform
} // namespace KivQtCommonLib
