/*
 * Computes MD5 digests of strings and file contents as hex text, and verifies them by computing
 * the digest anew and comparing it with the expected one.
 */
#include "utility/particalmd5.h"

#include "database/damagedfilekeeper.h"

#include <QCryptographicHash>
#include <QFile>
#include <QString>

namespace {

std::string toHex(const QByteArray &digest)
{
    return digest.toHex().toStdString();
}

bool sameDigest(const std::string &actual, const std::string &expected)
{
    // Both sides are lowered, so an expected digest in upper-case hex matches too.
    return QByteArray::fromStdString(actual).toLower() == QByteArray::fromStdString(expected).toLower();
}

} // namespace

std::string ParticalMD5::CreateStringHash(const std::string &text)
{
    return toHex(QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5));
}

std::string ParticalMD5::CreateFileHash(const std::string &filePath)
{
    // If the file does not open, nothing is added to the hash; if reading breaks off, reset drops
    // the part already added. Either way the result is the digest of empty input, not of half a
    // file.
    QCryptographicHash hash(QCryptographicHash::Md5);
    QFile file;
    QString error;
    // Streamed, so a large download is never held in memory at once.
    if (KivQtCommonLib::DamagedFileKeeper::openForReading(QString::fromStdString(filePath), file, error)
            == KivQtCommonLib::DamagedFileKeeper::Found::Opened
        && !hash.addData(&file))
        hash.reset();
    return toHex(hash.result());
}

bool ParticalMD5::VerifyStringHash(const std::string &text, const std::string &expected)
{
    return sameDigest(CreateStringHash(text), expected);
}

bool ParticalMD5::VerifyFileHash(const std::string &filePath, const std::string &expected)
{
    return sameDigest(CreateFileHash(filePath), expected);
}
