/*
 * Makes messages fit for log lines, either by masking the values of "token" keys in the text or by
 * reducing a message to its method and length.
 */
#include "logmask.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace KivQtCommonLib {

QString maskTokenForLog(const QString &text)
{
    // A quoted "token" key followed by a string (escapes included) or a bare value.
    static const QRegularExpression tokenValue(
        QStringLiteral(R"(("token"\s*:\s*)("(?:[^"\\]|\\.)*"|[^,}\]\s]+))"));
    // Spares texts without the quoted key the regular expression.
    if (!text.contains(QLatin1String("\"token\"")))
        return text;
    QString masked = text;
    // \1 puts back the key, colon and spacing: "token": 12 becomes "token": "***".
    masked.replace(tokenValue, QStringLiteral(R"(\1"***")"));
    return masked;
}

QString maskTokenForLog(const QByteArray &utf8) { return maskTokenForLog(QString::fromUtf8(utf8)); }

QString messageSummaryForLog(const QByteArray &message)
{
    // Anything but a JSON object gives an empty object here, which leaves just the length.
    const QJsonObject object = QJsonDocument::fromJson(message.trimmed()).object();
    const QString method = object.value(QStringLiteral("method")).toString();
    const QString length = QStringLiteral("length:%1").arg(message.size());
    return method.isEmpty() ? length : QStringLiteral("method:%1 %2").arg(method, length);
}

} // namespace KivQtCommonLib
