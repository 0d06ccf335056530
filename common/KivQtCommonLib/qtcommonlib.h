#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace KivQtCommonLib {

// Folders of the installation and of the shared data; computed once, "/" separated,
// no trailing separator. None of them creates a folder.
QString getAppPath();
QString getAppResourcesPath();
QString getAppDataPath();
QString getAppCrashRptPath();

QString parsePathSeparator(const QString &path);
QString pathCombine(const QStringList &parts);
QString pathCombine(const QString &first, const QString &second);
QString pathCombine(std::initializer_list<QString> parts);
bool deleteDir(const QString &path);
bool isFileExist(const QString &path);

// Value parsers answer bad input with the default.
bool isStringNullOrEmpty(const QString &text);
int parseIntValue(const QString &text, int defaultValue);
unsigned int parseNonNegativeIntValue(const QString &text, unsigned int defaultValue);
unsigned short parseUShortValue(const QString &text, unsigned short defaultValue);
double parseDoubletValue(const QString &text, double defaultValue);
float parseFloatValue(const QString &text, float defaultValue);
bool parseBooleanValue(const QString &text);

bool parseJsonObjectFromByteArray(const QByteArray &bytes, QJsonObject &object);
// Compact JSON (keys ascending) followed by "\r\n": the form of every socket message.
QByteArray serilizeJsonObjectToByteArray(const QJsonObject &object);
// Takes every complete message (ended by "\r\n", returned without it) from the front of a stream
// buffer; an unfinished tail stays in the buffer for the next read.
QList<QByteArray> takeStreamMessages(QByteArray &buffer);

// Fixed-width fields: zero-filled, data copied from the start, no terminator when full.
// A width of 0 or less means the data's own length.
void parseStringToCharArray(const QString &text, char *field, int width);
void serilizeByteArrayToCharArray(const QByteArray &bytes, char *field, int width);
QString parseCharArrayToString(const char *field, int length);
QByteArray serilizeCharArrayToByteArray(const char *field, int length);
QString printHexadecimalByteArray(const QByteArray &bytes);

QStringList getHostIpAddressList();

} // namespace KivQtCommonLib

// Static path helpers with caches of their own.
class PathAcc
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
