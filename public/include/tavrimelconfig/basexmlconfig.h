#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QObject>
#include <QString>

namespace KivQtCommonLib {

// One XML settings file: where it lies and which items it hands the document to.
class BaseXmlConfig : public QObject
{
    Q_OBJECT

public:
    explicit BaseXmlConfig(QObject *parent = nullptr);

    // Items keep what they held for values the file lacks; list items append.
    bool load();
    // Replaces the file atomically with a document built from the items.
    bool save();

protected:
    virtual QString configDir() = 0;
    virtual QString configFileName() = 0;
    // Gets the document element whatever its name.
    virtual void readConfig(const QDomElement &root) = 0;
    virtual void writeConfig(QDomDocument &document, QDomElement &root) = 0;
};

} // namespace KivQtCommonLib
