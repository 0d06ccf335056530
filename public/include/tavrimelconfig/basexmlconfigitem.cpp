#include "basexmlconfigitem.h"

#include "qtcommonlib.h"

#include <QDomNodeList>

#include <climits>

namespace KivQtCommonLib {

void BaseXmlConfigItem::readFromParent(const QDomElement &parent)
{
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
    // The fields are ints; a value beyond their range is as unusable as a non-numeric one.
    return value > static_cast<unsigned int>(INT_MAX) ? defaultValue : static_cast<int>(value);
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
