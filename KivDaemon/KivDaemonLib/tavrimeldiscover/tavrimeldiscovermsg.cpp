/*
 * Turns one discovery datagram into a first line and an ordered list of key/value headers, then
 * judges whether they describe a usable light. parseFromByteArray fills both members; the lookups
 * and checks read that state without changing it, so parsing has to come first.
 * checkRequiredHeaders ties the rest together: it looks up the needed keys, has readLocation split
 * the location and quotes the message in its error through toByteArray.
 */
#include "tavrimeldiscovermsg.h"

#include "kivqtlogger.h"

#include <QStringList>

#include <algorithm>

namespace KivDaemonLib {

namespace {
// These keys must be present; of their values checkRequiredHeaders tests the id and the location's
// port, so an empty model passes.
const QStringList requiredHeaders{QStringLiteral("id"), QStringLiteral("support"), QStringLiteral("model"),
                                  QStringLiteral("Location")};
constexpr int locationSchemeLength = 11; // "tavrimel://"
constexpr int maxDeviceIdLength = 64;
} // namespace

TavrimelDiscoverMsg::TavrimelDiscoverMsg(QObject *parent) : QObject(parent) {}

TavrimelDiscoverMsg::~TavrimelDiscoverMsg() = default;

void TavrimelDiscoverMsg::parseFromByteArray(const QByteArray &data)
{
    // Clearing first lets one object parse several datagrams without mixing their headers.
    firstLine.clear();
    headers.clear();
    // The whole datagram: a NUL in a light's name must not hide the headers after it.
    const QStringList lines = QString::fromUtf8(data.constData(), data.size()).split(QStringLiteral("\r\n"));
    // split yields at least one element even for empty data, so first() is valid here.
    firstLine = lines.first();
    for (int i = 1; i < lines.size(); ++i) {
        try {
            const QString &line = lines.at(i);
            // Cutting at the first colon keeps later ones in the value, so a location retains its
            // port. A line without a colon, such as the empty one after a final CR LF, is skipped.
            const int colon = line.indexOf(QLatin1Char(':'));
            if (colon < 0)
                continue;
            const QString key = line.left(colon).trimmed();
            QString value = line.mid(colon + 1).trimmed();
            if (key == QLatin1String("name") || key == QLatin1String("model"))
                value = boundedLightText(value);
            headers.append(qMakePair(key, value));
        } catch (...) {
            KIV_LOG_ERROR(QStringLiteral("TavrimelDiscoverMsg::parseFromByteArray error : fatal"));
        }
    }
}

// The limit counts kept UTF-16 units, so dropped control characters use up none of it. After 98
// plain characters, the first half of a surrogate pair is kept as the 99th and then chopped,
// leaving 98.
QString TavrimelDiscoverMsg::boundedLightText(const QString &text)
{
    QString kept;
    kept.reserve(std::min<int>(text.size(), MaxLightTextChars));
    for (const QChar c : text) {
        if (kept.size() >= MaxLightTextChars)
            break;
        const bool control = c.category() == QChar::Other_Control || c == QChar::LineSeparator
                             || c == QChar::ParagraphSeparator;
        if (!control)
            kept += c;
    }
    // A cut may not leave half a surrogate pair.
    if (!kept.isEmpty() && kept.at(kept.size() - 1).isHighSurrogate())
        kept.chop(1);
    return kept;
}

// The first of several equal keys wins, and case matters. Without a match, value keeps what it
// held.
bool TavrimelDiscoverMsg::getHeaderValue(const QString &key, QString &value) const
{
    const QString wanted = key.trimmed();
    for (const auto &header : headers) {
        if (header.first == wanted) {
            value = header.second;
            return true;
        }
    }
    return false;
}

QString TavrimelDiscoverMsg::getFirstLine() const { return firstLine; }

int TavrimelDiscoverMsg::getHeaderCount() const { return headers.size(); }

bool TavrimelDiscoverMsg::toByteArray(QByteArray &out) const
{
    if (!isReply())
        return false;
    QByteArray text = firstLine.toUtf8();
    for (const auto &header : headers)
        text += "\r\n" + QStringLiteral("%1%2%3").arg(header.first, QStringLiteral(":"), header.second).toUtf8();
    out = text;
    return true;
}

bool TavrimelDiscoverMsg::isReply() const { return !firstLine.isEmpty() && !headers.isEmpty(); }

bool TavrimelDiscoverMsg::checkRequiredHeaders(QString &error) const
{
    QStringList missing;
    QString value;
    for (const QString &key : requiredHeaders) {
        if (!getHeaderValue(key, value))
            missing << key;
    }
    QString problem;
    if (!missing.isEmpty()) {
        problem = QStringLiteral("lack attributes: ") + missing.join(QStringLiteral(", "));
    } else {
        // The loop left the last key's value in here, so the id has to be fetched again.
        getHeaderValue(QStringLiteral("id"), value);
        QString location;
        getHeaderValue(QStringLiteral("Location"), location);
        QString address;
        quint16 port = 0;
        readLocation(location, address, port);
        if (!isValidDeviceId(value))
            problem = QStringLiteral("invalid id");
        else if (port == 0)
            problem = QStringLiteral("invalid Location port");
        else
            return true;
    }
    // When the message is no reply, text stays empty and the error shows empty brackets.
    QByteArray text;
    toByteArray(text);
    error = QStringLiteral("parseFromDiscoverMsg [failed] [%1] ").arg(QString::fromUtf8(text)) + problem;
    return false;
}

bool TavrimelDiscoverMsg::isValidDeviceId(const QString &id)
{
    if (id.isEmpty() || id.size() > maxDeviceIdLength)
        return false;
    return std::all_of(id.cbegin(), id.cend(),
                       [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f && c != QLatin1Char(','); });
}

void TavrimelDiscoverMsg::readLocation(const QString &location, QString &address, quint16 &port)
{
    // Eleven characters followed by "host:5000" give "host" and 5000. A location of 11 characters
    // or fewer leaves one empty part, hence an empty address and port 0.
    const QStringList parts = location.mid(locationSchemeLength).trimmed().split(QLatin1Char(':'));
    address = parts.first();
    bool ok = false;
    // toUShort fails on text that is no number and on values above 65535, so "70000" becomes 0,
    // which checkRequiredHeaders rejects.
    const quint16 value = parts.size() > 1 ? parts.at(1).toUShort(&ok) : 0;
    port = ok ? value : 0;
}

} // namespace KivDaemonLib
