#pragma once

#include "kivcommonlib_export.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QPixmap;

namespace KivQtCommonLib {

// Folders of the installation and of the shared data; computed once, "/" separated,
// no trailing separator. None of them creates a folder.
KIVCOMMONLIB_EXPORT QString getAppPath();
KIVCOMMONLIB_EXPORT QString getAppResourcesPath();
KIVCOMMONLIB_EXPORT QString getAppDataPath();
KIVCOMMONLIB_EXPORT QString getAppCrashRptPath();

KIVCOMMONLIB_EXPORT QString parsePathSeparator(const QString &path);
KIVCOMMONLIB_EXPORT QString pathCombine(const QStringList &parts);
KIVCOMMONLIB_EXPORT QString pathCombine(const QString &first, const QString &second);
KIVCOMMONLIB_EXPORT QString pathCombine(std::initializer_list<QString> parts);
KIVCOMMONLIB_EXPORT bool deleteDir(const QString &path);
KIVCOMMONLIB_EXPORT bool isFileExist(const QString &path);

// Value parsers answer bad input with the default.
KIVCOMMONLIB_EXPORT bool isStringNullOrEmpty(const QString &text);
KIVCOMMONLIB_EXPORT int parseIntValue(const QString &text, int defaultValue);
KIVCOMMONLIB_EXPORT unsigned int parseNonNegativeIntValue(const QString &text, unsigned int defaultValue);
KIVCOMMONLIB_EXPORT unsigned short parseUShortValue(const QString &text, unsigned short defaultValue);
KIVCOMMONLIB_EXPORT double parseDoubletValue(const QString &text, double defaultValue);
KIVCOMMONLIB_EXPORT float parseFloatValue(const QString &text, float defaultValue);
KIVCOMMONLIB_EXPORT bool parseBooleanValue(const QString &text);
// Whether a number read from outside converts to qint64 (its whole part fits); false for NaN
// and infinities. Converting one that does not is undefined.
KIVCOMMONLIB_EXPORT bool fitsInt64(double number);

KIVCOMMONLIB_EXPORT bool parseJsonObjectFromByteArray(const QByteArray &bytes, QJsonObject &object);
// Compact JSON (keys ascending) followed by "\r\n": the form of every socket message.
KIVCOMMONLIB_EXPORT QByteArray serilizeJsonObjectToByteArray(const QJsonObject &object);
// Takes every complete message (ended by "\r\n", returned without it) from the front of a stream
// buffer; an unfinished tail stays in the buffer for the next read.
KIVCOMMONLIB_EXPORT QList<QByteArray> takeStreamMessages(QByteArray &buffer);

// Fixed-width fields: zero-filled, data copied from the start, no terminator when full.
// A width of 0 or less means the data's own length.
KIVCOMMONLIB_EXPORT void parseStringToCharArray(const QString &text, char *field, int width);
KIVCOMMONLIB_EXPORT void serilizeByteArrayToCharArray(const QByteArray &bytes, char *field, int width);
KIVCOMMONLIB_EXPORT QString parseCharArrayToString(const char *field, int length);
KIVCOMMONLIB_EXPORT QByteArray serilizeCharArrayToByteArray(const char *field, int length);
KIVCOMMONLIB_EXPORT QString printHexadecimalByteArray(const QByteArray &bytes);

KIVCOMMONLIB_EXPORT QStringList getHostIpAddressList();

// A pixmap as base64 text of its PNG encoding, and back.
KIVCOMMONLIB_EXPORT bool convertPixmapToBase64(const QPixmap &pixmap, QByteArray &base64, int quality);
KIVCOMMONLIB_EXPORT bool convertBase64ToPixmap(const QByteArray &base64, QPixmap &pixmap);

} // namespace KivQtCommonLib

// Static path helpers with caches of their own.
class KIVCOMMONLIB_EXPORT PathAcc
{
public:
    static QString GetAppAbsDir();
    static QString GetCurrentAbsDir();
    static QString GetAppParentDir();
    static QString PathCombine(const QString &first, const QString &second);
    static bool CreateDirecotry(const QString &path);
    static bool RemoveDirectory(const QString &path);
    static bool CopyFile(const QString &source, const QString &target, bool overwrite);
};

namespace KivQtCommonLib {
// The class is global; callers that qualify the library's classes find it here as well.
using ::PathAcc;
} // namespace KivQtCommonLib
