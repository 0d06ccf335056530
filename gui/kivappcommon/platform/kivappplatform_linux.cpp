/*
 * Keeps the interface language, the log-on autostart entry and the screen bounds for Linux, and
 * hands each of them out behind its interface. Saving an entry runs from encodeExec through a text
 * stream into a save file. Reading runs back from the whole file through findExecValue to
 * decodeExec, which undoes the two layers of escaping in reverse order, so a change to one side
 * needs the matching change on the other. Saving and removal both ask isEntryReadable first. The
 * pointers near the end decide whether callers get an installed layer or the built-in one.
 */
#include "kivappplatform_linux.h"

#include "database/damagedfilekeeper.h"
#include "kivqtlogger.h"
#include "platform/kivusersettingsstore.h"
#include "utility/savefilecommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTextStream>

namespace TavrimelApp {

namespace {

const QString LangValueName = QStringLiteral("lang");
const QString EntryFileName = QStringLiteral("tavrimel-hub.desktop");
// Both the writer and findExecValue use this key, so what is saved is also what is looked for.
const QString ExecKey = QStringLiteral("Exec=");
// Ours holds a few lines; a larger one is no entry of ours.
constexpr qint64 MaxEntryBytes = 64 * 1024;

using KivQtCommonLib::DamagedFileKeeper;

// Characters that need a backslash inside a quoted Exec argument.
bool isQuotedEscapeChar(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\');
}

// The escapes of every string value of a desktop entry.
QString escapeStringValue(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

// One pass from left to right, so an escaped backslash followed by "n" gives a backslash and "n",
// not a line break.
QString unescapeStringValue(const QString &text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash that ends the text has nothing to escape and is kept.
        if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        switch (next.unicode()) {
        case 's': out += QLatin1Char(' '); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case '\\': out += QLatin1Char('\\'); break;
        // An unknown escape keeps both its characters.
        default: out += c; out += next;
        }
    }
    return out;
}

// The Exec= value of the [Desktop Entry] group, empty when there is none.
bool findExecValue(const QString &content, QString &value)
{
    // On false, value is left untouched. The first matching line wins.
    bool inEntryGroup = false;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other header, such as that of an action group, ends the entry group, so an Exec=
            // line below it is not taken for the program's.
            inEntryGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inEntryGroup && line.startsWith(ExecKey)) {
            value = line.mid(ExecKey.size());
            return true;
        }
    }
    return false;
}

} // namespace

QString KivAppLangStoreLinux::readLang() const
{
    return KivQtCommonLib::KivUserSettingsStore::value(LangValueName);
}

bool KivAppLangStoreLinux::writeLang(const QString &text)
{
    return KivQtCommonLib::KivUserSettingsStore::setValue(LangValueName, text);
}

KivAppXdgAutostart::KivAppXdgAutostart(const QString &folder)
    : m_folder(folder)
{
}

QString KivAppXdgAutostart::entryPath() const
{
    const QString folder = m_folder.isEmpty()
        ? QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(QStringLiteral("autostart"))
        : m_folder;
    return QDir(folder).filePath(EntryFileName);
}

// Two layers are applied, quoting first and string escaping second. For /opt/a$b the quoted
// argument is "/opt/a\$b", and the file gets "/opt/a\\$b".
QString KivAppXdgAutostart::encodeExec(const QString &program)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : program) {
        if (isQuotedEscapeChar(c))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // A single percent sign starts a field code in an Exec line, so a literal one has to be
    // doubled.
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return escapeStringValue(quoted);
}

bool KivAppXdgAutostart::decodeExec(const QString &value, QString &program)
{
    // The string escapes come off first; only then do the quotes and their backslashes have their
    // Exec meaning.
    const QString exec = unescapeStringValue(value).trimmed();
    if (exec.isEmpty())
        return false;
    QString argument;
    if (exec.at(0) == QLatin1Char('"')) {
        bool closed = false;
        for (int i = 1; i < exec.size(); ++i) {
            const QChar c = exec.at(i);
            // A backslash is dropped only before a character that encodeExec would have escaped;
            // before others it belongs to the name.
            if (c == QLatin1Char('\\') && i + 1 < exec.size() && isQuotedEscapeChar(exec.at(i + 1))) {
                argument += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                closed = true;
                break;
            } else {
                argument += c;
            }
        }
        if (!closed)
            return false;
    } else {
        // Without quotes the program ends at the first space; whatever follows is taken as its
        // arguments and ignored.
        argument = exec.section(QLatin1Char(' '), 0, 0);
    }
    program = argument.replace(QLatin1String("%%"), QLatin1String("%"));
    return !program.isEmpty();
}

bool KivAppXdgAutostart::readProgram(QString &program) const
{
    QByteArray content;
    QString error;
    const DamagedFileKeeper::Found found = DamagedFileKeeper::readWhole(entryPath(), MaxEntryBytes, content, error);
    if (found == DamagedFileKeeper::Found::Unreadable)
        KIV_LOG_WARN(QStringLiteral("autostart entry [%1] not read: %2").arg(entryPath(), error));
    // True with an empty program means that an Exec= line was found but names no program; false
    // means that no such line was obtained.
    QString value;
    if (found != DamagedFileKeeper::Found::Opened || !findExecValue(QString::fromUtf8(content), value))
        return false;
    // An entry whose command cannot be read starts nothing we know of.
    if (!decodeExec(value, program))
        program.clear();
    return true;
}

// An entry that cannot be read is the user's to look at: never saved over nor removed.
bool KivAppXdgAutostart::isEntryReadable() const
{
    // Opened only as a probe; the file closes again when it goes out of scope.
    QFile file;
    QString error;
    if (DamagedFileKeeper::openForReading(entryPath(), file, error) != DamagedFileKeeper::Found::Unreadable)
        return true;
    KIV_LOG_ERROR(QStringLiteral("autostart entry [%1] left as it is: %2").arg(entryPath(), error));
    return false;
}

bool KivAppXdgAutostart::writeProgram(const QString &program)
{
    const QString path = entryPath();
    // The probe comes first, so an unreadable entry stops the save before a folder is made.
    if (!isEntryReadable() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // The text goes to a temporary file, and the old entry stays in place unless the commit
    // succeeds.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    // Must be set before the first output: readProgram decodes the file as UTF-8, whatever the
    // locale is.
    out.setCodec("UTF-8");
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=Tavrimel Hub\n"
        << ExecKey << encodeExec(program) << "\n"
        << "Terminal=false\n";
    // Pushes the stream's buffer into the file, so that the status below covers all the text and
    // the commit does not miss its end.
    out.flush();
    QString error;
    return out.status() == QTextStream::Ok && KivQtCommonLib::commitSaveFile(file, error);
}

bool KivAppXdgAutostart::removeEntry()
{
    // An entry that is already absent counts as removed.
    QFile file(entryPath());
    return isEntryReadable() && (!file.exists() || file.remove());
}

QRect KivAppQtVirtualScreen::geometry() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // A null rectangle when there is no primary screen, so callers must be ready for an empty one.
    return screen ? screen->virtualGeometry() : QRect();
}

namespace {

// Not owned here: whoever installs a layer keeps it alive until it is replaced or set back to
// null.
IKivAppLangStore *s_langStore = nullptr;
IKivAppAutostart *s_autostart = nullptr;
IKivAppVirtualScreen *s_virtualScreen = nullptr;

// Each pair of types gets its own static layer, built on the first call and kept until the program
// ends, even while another one is installed.
template <typename Interface, typename Linux>
Interface *installedOr(Interface *installed)
{
    static Linux linuxLayer;
    return installed ? installed : &linuxLayer;
}

} // namespace

IKivAppLangStore *appLangStore() { return installedOr<IKivAppLangStore, KivAppLangStoreLinux>(s_langStore); }
IKivAppAutostart *appAutostart() { return installedOr<IKivAppAutostart, KivAppXdgAutostart>(s_autostart); }
IKivAppVirtualScreen *appVirtualScreen() { return installedOr<IKivAppVirtualScreen, KivAppQtVirtualScreen>(s_virtualScreen); }
void setAppLangStore(IKivAppLangStore *store) { s_langStore = store; }
void setAppAutostart(IKivAppAutostart *autostart) { s_autostart = autostart; }
void setAppVirtualScreen(IKivAppVirtualScreen *screen) { s_virtualScreen = screen; }

} // namespace TavrimelApp
