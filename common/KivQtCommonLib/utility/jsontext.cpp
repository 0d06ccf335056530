/*
 * Looks through raw JSON text for an object with a repeated key before Qt's parser gets to see it.
 * findDuplicateJsonKey goes over the bytes once with a stack of the open objects and arrays, while
 * readString steps over whole strings, so brackets and commas inside them don't count.
 * jsonDocumentFromText parses the text when that scan reports no duplicate.
 */
#include "utility/jsontext.h"

#include <QSet>
#include <QString>

#include <vector>

namespace KivQtCommonLib {

namespace {

QChar escapedChar(char c)
{
    switch (c) {
    case 'b':
        return QLatin1Char('\b');
    case 'f':
        return QLatin1Char('\f');
    case 'n':
        return QLatin1Char('\n');
    case 'r':
        return QLatin1Char('\r');
    case 't':
        return QLatin1Char('\t');
    // The quote, the backslash and the slash stand for themselves after a backslash.
    default:
        return QLatin1Char(c);
    }
}

// Reads the string whose opening quote is at `at`: the offset after its closing quote, or -1
// when it does not end. With `decoded`, also its text as Qt reads it.
int readString(const QByteArray &text, int at, QString *decoded)
{
    const int size = text.size();
    int run = at + 1;
    int i = run;
    while (i < size) {
        const char c = text.at(i);
        // Comparing single bytes works for UTF-8, as the bytes of a multi-byte character are all
        // 0x80 or above.
        if (c != '"' && c != '\\') {
            ++i;
            continue;
        }
        if (decoded)
            decoded->append(QString::fromUtf8(text.constData() + run, i - run));
        if (c == '"')
            return i + 1;
        if (i + 1 >= size)
            return -1;
        if (text.at(i + 1) == 'u') {
            bool ok = false;
            const ushort unit = text.mid(i + 2, 4).toUShort(&ok, 16);
            if (!ok)
                return -1;
            if (decoded)
                decoded->append(QChar(unit));
            i += 6;
        } else {
            if (decoded)
                decoded->append(escapedChar(text.at(i + 1)));
            i += 2;
        }
        run = i;
    }
    return -1;
}

} // namespace

int findDuplicateJsonKey(const QByteArray &text)
{
    struct Level
    {
        bool object;
        // True after '{' and after a comma in an object, false once the key is read, so a string
        // value is not taken for a key. In {"a":{"a":1},"a":2} the inner "a" has a level of its
        // own, and the result is 13, the offset of the second outer "a".
        bool keyNext;
        QSet<QString> keys;
    };
    std::vector<Level> levels;
    int i = 0;
    while (i < text.size()) {
        const char c = text.at(i);
        if (c == '"') {
            Level *level = levels.empty() ? nullptr : &levels.back();
            const bool key = level && level->object && level->keyNext;
            QString name;
            const int end = readString(text, i, key ? &name : nullptr);
            if (end < 0)
                return -1;
            if (key) {
                if (level->keys.contains(name))
                    return i;
                level->keys.insert(name);
                level->keyNext = false;
            }
            i = end;
            continue;
        }
        if (c == '{' || c == '[') {
            levels.push_back(Level{c == '{', c == '{', {}});
        } else if (c == '}' || c == ']') {
            if (levels.empty())
                return -1;
            levels.pop_back();
        } else if (c == ',' && !levels.empty() && levels.back().object) {
            levels.back().keyNext = true;
        }
        ++i;
    }
    return -1;
}

QJsonDocument jsonDocumentFromText(const QByteArray &text)
{
    // The null document is also what fromJson returns for text it can't parse, so callers need one
    // check for both.
    if (findDuplicateJsonKey(text) >= 0)
        return QJsonDocument();
    return QJsonDocument::fromJson(text);
}

} // namespace KivQtCommonLib
