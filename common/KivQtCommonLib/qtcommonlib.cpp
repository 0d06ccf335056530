/*
 * Small helpers for paths, folder and file work, number and JSON parsing, and the bytes exchanged
 * with other programs. Objects go out as compact JSON ended by CR LF, and incoming bytes are cut
 * at the same mark before they are parsed. Texts also move to and from fixed-width char fields
 * padded with zeros. The parsers report bad input through a default or false, not an exception.
 * The only state kept between calls is a set of folder paths, each computed on demand behind its
 * own mutex.
 */
#include "qtcommonlib.h"

#include "kivqtlogger.h"
#include "utility/jsontext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkInterface>
#include <QStandardPaths>

#include <cstring>

namespace {

// A text computed on first use; two first calls at once leave one value.
class CachedText
{
public:
    // The mutex is held while compute runs, so compute may use another CachedText but never this
    // one, which would deadlock. An empty result is not kept: the next call computes again.
    template<typename Compute>
    QString get(Compute compute)
    {
        QMutexLocker locker(&mutex);
        if (value.isEmpty())
            value = compute();
        return value;
    }

private:
    QMutex mutex;
    QString value;
};

// These nest in one direction only: crash report path, then resources path, then application path.
// A new dependency must keep that order, or two threads could each hold the mutex the other needs.
CachedText appPathCache;
CachedText resourcesPathCache;
CachedText dataPathCache;
CachedText crashRptPathCache;

const QString ProductFolderName = QStringLiteral("Tavrimel Hub");

// Zero-fills the field, then copies what fits: 3 bytes into a width of 8 leave 5 zeros, while 8
// bytes into a width of 5 are cut to 5 with no closing zero. Readers must therefore go by the
// width.
void writeFixedWidthField(const char *data, int length, char *field, int width)
{
    if (!field)
        return;
    // Without a width the data's own length is used, so the caller's field must have room for all
    // of it.
    if (width <= 0)
        width = length;
    if (width <= 0)
        return;
    std::memset(field, 0, size_t(width));
    if (length > 0)
        std::memcpy(field, data, size_t(qMin(width, length)));
}

// The member pointer picks the conversion, and its type sets the range: "70000" is fine for toUInt
// but gives the default for toUShort. Base 10 is fixed, so "0x10" gives the default too.
template<typename T>
T parseUnsigned(const QString &text, T defaultValue, T (QString::*convert)(bool *, int) const)
{
    // Qt's unsigned conversions wrap "-3"; negative input must give the default.
    if (text.trimmed().startsWith(QLatin1Char('-')))
        return defaultValue;
    bool ok = false;
    const T value = (text.*convert)(&ok, 10);
    return ok ? value : defaultValue;
}

} // namespace

namespace KivQtCommonLib {

// Call it once the application object exists, since the first non-empty result stays for the life
// of the process.
QString getAppPath()
{
    return appPathCache.get([] { return parsePathSeparator(QDir(QCoreApplication::applicationDirPath()).absolutePath()); });
}

QString getAppResourcesPath()
{
    return resourcesPathCache.get([] { return pathCombine(getAppPath(), QStringLiteral("Resources")); });
}

QString getAppCrashRptPath()
{
    return crashRptPathCache.get([] { return pathCombine(getAppResourcesPath(), QStringLiteral("crashrpt")); });
}

QString getAppDataPath()
{
    return dataPathCache.get([] {
        // Linux has no machine-wide "ProgramData": the user's writable XDG location is the shared folder.
        const QString location = parsePathSeparator(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        // Replace the last folder; joining from the parent keeps the root of an absolute path.
        const QString parent = location.left(location.lastIndexOf(QLatin1Char('/')) + 1);
        // For example, /home/u/.local/share/App gives the parent /home/u/.local/share/, and the
        // product folder takes the place of App.
        return pathCombine(parent, ProductFolderName);
    });
}

QString parsePathSeparator(const QString &path)
{
    QString result = path;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

// The result is absolute and cleaned; a relative start is resolved against the working folder. A
// later part with a leading slash does not restart the path: "/a" and "/b" give "/a/b", while "/a"
// and "../b" give "/b".
QString pathCombine(const QStringList &parts)
{
    if (parts.isEmpty())
        return QString();
    QString joined;
    for (const QString &part : parts) {
        if (!joined.isEmpty() && !joined.endsWith(QLatin1Char('/')))
            joined += QLatin1Char('/');
        joined += parsePathSeparator(part);
    }
    return parsePathSeparator(QDir::cleanPath(QDir(joined).absolutePath()));
}

QString pathCombine(const QString &first, const QString &second)
{
    return pathCombine(QStringList{first, second});
}

QString pathCombine(std::initializer_list<QString> parts)
{
    return pathCombine(QStringList(parts));
}

// True means no folder is left at the path, so a missing path or a plain file also gives true and
// is left alone. An empty path is refused because QDir takes it for the working folder.
bool deleteDir(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A link is removed as a link; its target is never entered.
    if (info.isSymLink())
        return QFile::remove(path);
    if (!info.isDir())
        return true;

    QDir dir(path);
    // Only the System filter lists a broken link; the other system entries (FIFOs, sockets,
    // devices) stay. Hidden is a name that starts with "." here, and such entries go with the rest.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Drives | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                          QDir::Unsorted);
    // Results of the single removals are not collected: whatever stays behind makes the final
    // rmdir fail, and that gives the return value.
    for (const QFileInfo &entry : entries) {
        // The link test comes first because isFile and isDir look through a link at its target.
        if (entry.isSymLink() || entry.isFile())
            QFile::remove(entry.absoluteFilePath());
        else if (entry.isDir())
            deleteDir(entry.absoluteFilePath());
    }
    // Only this folder: parents that happen to be empty are not ours to remove.
    return QDir().rmdir(dir.absolutePath());
}

// True for folders as well as files, and false for a link whose target is missing.
bool isFileExist(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo::exists(path);
}

bool isStringNullOrEmpty(const QString &text)
{
    return text.isEmpty();
}

// The whole text must be a number in int range: "12abc" and "3000000000" both give the default.
int parseIntValue(const QString &text, int defaultValue)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

unsigned int parseNonNegativeIntValue(const QString &text, unsigned int defaultValue)
{
    return parseUnsigned(text, defaultValue, &QString::toUInt);
}

unsigned short parseUShortValue(const QString &text, unsigned short defaultValue)
{
    return parseUnsigned(text, defaultValue, &QString::toUShort);
}

double parseDoubletValue(const QString &text, double defaultValue)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : defaultValue;
}

float parseFloatValue(const QString &text, float defaultValue)
{
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok ? value : defaultValue;
}

// The upper bound is strict because 2^63 itself is one too many; the next double below it is 2^63
// - 1024. NaN fails both comparisons and gives false.
bool fitsInt64(double number)
{
    // 2^63, exact as a double: the conversion truncates, so [-2^63, 2^63) fits.
    constexpr double limit = 9223372036854775808.0;
    return number >= -limit && number < limit;
}

// Case does not matter, but nothing is trimmed: "True" is true, while " true" and "1" are false.
bool parseBooleanValue(const QString &text)
{
    return text.toUpper() == QLatin1String("TRUE");
}

// On failure object keeps its former content. A top-level array is refused even though it is valid
// JSON.
bool parseJsonObjectFromByteArray(const QByteArray &bytes, QJsonObject &object)
{
    // Checked on the raw bytes, because QJsonDocument accepts a repeated key and keeps just one of
    // its values.
    const int duplicate = findDuplicateJsonKey(bytes);
    if (duplicate >= 0) {
        KIV_LOG_ERROR(QStringLiteral("%1 parse QJsonDocument failed：key given twice at offset %2")
                          .arg(QString::fromUtf8(bytes))
                          .arg(duplicate));
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        KIV_LOG_ERROR(QStringLiteral("%1 parse QJsonDocument failed：%2").arg(QString::fromUtf8(bytes), error.errorString()));
        return false;
    }
    if (!document.isObject()) {
        KIV_LOG_ERROR(QStringLiteral("%1 parse QJsonDocument failed").arg(QString::fromUtf8(bytes)));
        return false;
    }
    object = document.object();
    return true;
}

// Compact output has no line breaks and JSON escapes those inside strings, so the CR LF appears
// only at the end, where takeStreamMessages cuts.
QByteArray serilizeJsonObjectToByteArray(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + QByteArrayLiteral("\r\n");
}

// Takes the complete messages and leaves the unfinished rest for the next call. From "a\r\nb\r\nc"
// it returns "a" and "b", start ends at 6, and "c" stays in the buffer. A lone "\r" at the end
// also waits for its "\n".
QList<QByteArray> takeStreamMessages(QByteArray &buffer)
{
    static const QByteArray terminator = QByteArrayLiteral("\r\n");
    QList<QByteArray> messages;
    int start = 0;
    for (int end = buffer.indexOf(terminator); end >= 0; end = buffer.indexOf(terminator, start)) {
        messages.append(buffer.mid(start, end - start));
        start = end + terminator.size();
    }
    buffer.remove(0, start);
    return messages;
}

// The width counts UTF-8 bytes, not characters, so a cut can fall inside a character.
void parseStringToCharArray(const QString &text, char *field, int width)
{
    serilizeByteArrayToCharArray(text.toUtf8(), field, width);
}

void serilizeByteArrayToCharArray(const QByteArray &bytes, char *field, int width)
{
    writeFixedWidthField(bytes.constData(), bytes.size(), field, width);
}

// Stops at the first zero or at length, so a completely filled field without a closing zero is
// read correctly.
QString parseCharArrayToString(const char *field, int length)
{
    if (!field || length <= 0)
        return QString();
    return QString::fromUtf8(field, int(qstrnlen(field, uint(length))));
}

// Keeps zeros and padding: a field of 5 holding "abc" gives 5 bytes here, but 3 characters from
// parseCharArrayToString.
QByteArray serilizeCharArrayToByteArray(const char *field, int length)
{
    if (!field || length <= 0)
        return QByteArray();
    return QByteArray(field, length);
}

QString printHexadecimalByteArray(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

QStringList getHostIpAddressList()
{
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    KIV_LOG_DEBUG(QStringLiteral("addressList count:%1").arg(addresses.size()));
    QStringList result;
    for (const QHostAddress &address : addresses) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        KIV_LOG_DEBUG(QStringLiteral("address:%1").arg(address.toString()));
        result.append(address.toString());
    }
    return result;
}

} // namespace KivQtCommonLib

namespace {

CachedText appAbsDirCache;
CachedText currentAbsDirCache;
CachedText appParentDirCache;

// Skipping empty parts drops leading, trailing and doubled slashes.
QStringList nonEmptyComponents(const QString &path)
{
    return KivQtCommonLib::parsePathSeparator(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

QString PathAcc::GetAppAbsDir()
{
    return appAbsDirCache.get([] {
        // Without an application object there is no folder yet; leave the cache empty for a later call.
        const QString folder = QCoreApplication::applicationDirPath();
        return folder.isEmpty() ? QString() : folder + QLatin1Char('/');
    });
}

QString PathAcc::GetCurrentAbsDir()
{
    // The first call fixes the value; a later change of the working folder is not seen.
    return currentAbsDirCache.get([] { return QDir::currentPath() + QLatin1Char('/'); });
}

QString PathAcc::GetAppParentDir()
{
    return appParentDirCache.get(
        [] { return QDir::cleanPath(QDir(GetCurrentAbsDir() + QStringLiteral("../")).absolutePath()); });
}

// Joins the components as plain text, without resolving ".." or the working folder as pathCombine
// does: "a/" and "b\c" give "a/b/c".
QString PathAcc::PathCombine(const QString &first, const QString &second)
{
    return (nonEmptyComponents(first) + nonEmptyComponents(second)).join(QLatin1Char('/'));
}

// An existing folder counts as success, an existing file as failure. Missing parents are made as
// well.
bool PathAcc::CreateDirecotry(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.isDir();
    return QDir().mkpath(path);
}

bool PathAcc::RemoveDirectory(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links and reports a broken one as missing, so the link test is needed for
    // it to be removed.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// An existing target without overwrite gives true with nothing copied, so true does not prove that
// the contents match.
bool PathAcc::CopyFile(const QString &source, const QString &target, bool overwrite)
{
    const QFileInfo sourceInfo(source);
    const QFileInfo targetInfo(target);
    // Without this, overwriting a file with itself would remove it before the copy.
    if (sourceInfo.absoluteFilePath() == targetInfo.absoluteFilePath())
        return true;
    if (!sourceInfo.exists() || sourceInfo.isDir())
        return false;
    if (targetInfo.exists()) {
        if (!overwrite)
            return true;
        // QFile::copy never replaces a file, so the target has to go first; if the copy then
        // fails, the old target is gone.
        return QFile::remove(target) && QFile::copy(source, target);
    }
    const bool folderReady = QDir().mkpath(targetInfo.absolutePath());
    return QFile::copy(source, target) && folderReady;
}
