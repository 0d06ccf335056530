#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

namespace KivDaemonLib {

// One discovery reply of a light: a first line and "key: value" header lines, CR LF separated.
class TavrimelDiscoverMsg : public QObject
{
    Q_OBJECT

public:
    explicit TavrimelDiscoverMsg(QObject *parent = nullptr);
    ~TavrimelDiscoverMsg() override;

    void parseFromByteArray(const QByteArray &data);
    bool getHeaderValue(const QString &key, QString &value) const;
    QString getFirstLine() const;
    int getHeaderCount() const;
    // A text form for logs: no blank after the colons, no CR LF at the end.
    bool toByteArray(QByteArray &out) const;

    // A non-empty first line and at least one header; anything else is no reply at all.
    bool isReply() const;
    // Checks the keys a light must send, its id and the port of its location; on failure
    // `error` names what is missing or unusable.
    bool checkRequiredHeaders(QString &error) const;
    // 1 to 64 printable ASCII characters, without blanks and without the "," that separates
    // device ids in requests.
    static bool isValidDeviceId(const QString &id);
    // A light's name or model as the suite keeps it: control characters dropped and at most
    // MaxLightTextChars characters (the longest name the programs let a user give), so that no
    // light can hand the programs an endless text.
    static QString boundedLightText(const QString &text);
    static constexpr int MaxLightTextChars = 99;
    // Reads "scheme://address:port" by position: the first 11 characters are dropped unseen.
    static void readLocation(const QString &location, QString &address, quint16 &port);

private:
    QString firstLine;
    QList<QPair<QString, QString>> headers;
};

} // namespace KivDaemonLib
