#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QObject>
#include <QString>

namespace KivQtCommonLib {

// One element of a settings file, found anywhere below its parent.
class BaseXmlConfigItem : public QObject
{
    Q_OBJECT

public:
    BaseXmlConfigItem() = default;

    // Reads the first element named tagName() below the parent, in document order at any depth;
    // without one the item keeps its values.
    virtual void readFromParent(const QDomElement &parent);
    // Appends the comment and then the item's element.
    virtual void writeToParent(QDomDocument &document, QDomElement &parent);

    // The suite's flags: "TRUE" in any case is true, everything else false.
    static bool isTrueText(const QString &text);

protected:
    virtual QString tagName() = 0;
    virtual QString comment() = 0;
    virtual void readAttributes(const QDomElement &element) = 0;
    virtual void writeAttributes(QDomDocument &document, QDomElement &element) = 0;

    // Unsigned decimal attribute; the default for absent, negative or non-numeric text, and
    // (logged) for a number beyond int.
    static int nonNegativeAttribute(const QDomElement &element, const QString &name, int defaultValue);
    // Signed decimal attribute; the default for absent or non-numeric text.
    // Whole decimal attribute, or the default when it is absent, into value when it lies from
    // lowest to highest; false for any other text or value (no whole number, or one out of range).
    static bool rangedAttribute(const QDomElement &element, const QString &name, int lowest, int highest,
                                int defaultValue, int &value);
    static int intAttribute(const QDomElement &element, const QString &name, int defaultValue);
    static bool flagAttribute(const QDomElement &element, const QString &name);
};

} // namespace KivQtCommonLib
