/*
 * Ties one XML element to a settings item and supplies the attribute parsers that items share.
 * readFromParent finds the element by tagName and passes it to readAttributes; writeToParent
 * creates it and has writeAttributes fill it. The number parsers differ on bad input:
 * nonNegativeAttribute and intAttribute return the default, while rangedAttribute reports false.
 */
#include "basexmlconfigitem.h"

#include "kivqtlogger.h"
#include "qtcommonlib.h"

#include <QDomNodeList>

#include <climits>

namespace KivQtCommonLib {

void BaseXmlConfigItem::readFromParent(const QDomElement &parent)
{
    // The search covers all descendants, so an element of the same name nested in an earlier
    // sibling is taken first.
    const QDomNodeList found = parent.elementsByTagName(tagName());
    if (found.isEmpty())
        return;
    readAttributes(found.at(0).toElement());
}

void BaseXmlConfigItem::writeToParent(QDomDocument &document, QDomElement &parent)
{
    parent.appendChild(document.createComment(comment()));
    QDomElement element = document.createElement(tagName());
    parent.appendChild(element);
    writeAttributes(document, element);
}

bool BaseXmlConfigItem::isTrueText(const QString &text)
{
    return text.toUpper() == QLatin1String("TRUE");
}

int BaseXmlConfigItem::nonNegativeAttribute(const QDomElement &element, const QString &name, int defaultValue)
{
    const unsigned int value = parseNonNegativeIntValue(element.attribute(name), static_cast<unsigned int>(defaultValue));
    if (value <= static_cast<unsigned int>(INT_MAX))
        return static_cast<int>(value);
    // Stored in an int the value would turn negative.
    KIV_LOG_WARN(QStringLiteral("%1 %2[%3] beyond %4, default %5 kept")
                     .arg(element.tagName(), name, QString::number(value), QString::number(INT_MAX),
                          QString::number(defaultValue)));
    return defaultValue;
}

bool BaseXmlConfigItem::rangedAttribute(const QDomElement &element, const QString &name, int lowest, int highest,
                                        int defaultValue, int &value)
{
    bool ok = true;
    // An absent attribute leaves ok true, and the default is then range-checked like a parsed
    // number. With 64 bits, 3000000000 fails the range test instead of wrapping to a negative int.
    const qint64 number = element.hasAttribute(name) ? element.attribute(name).toLongLong(&ok, 10) : defaultValue;
    // On failure value is left untouched, so the caller keeps what it had.
    if (!ok || number < lowest || number > highest)
        return false;
    value = static_cast<int>(number);
    return true;
}

int BaseXmlConfigItem::intAttribute(const QDomElement &element, const QString &name, int defaultValue)
{
    return parseIntValue(element.attribute(name), defaultValue);
}

bool BaseXmlConfigItem::flagAttribute(const QDomElement &element, const QString &name)
{
    return isTrueText(element.attribute(name));
}

} // namespace KivQtCommonLib
