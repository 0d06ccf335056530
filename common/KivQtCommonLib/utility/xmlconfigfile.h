#pragma once

#include "kivcommonlib_export.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

namespace KivQtCommonLib {

// An object that reads and writes its state from and to the root element of an XML file.
class KIVCOMMONLIB_EXPORT IXmlSerializable
{
public:
    virtual bool WriteToElement(QDomElement &element) = 0;
    virtual bool ReadFromElement(QDomElement &element) = 0;

protected:
    IXmlSerializable() = default;
    IXmlSerializable(const IXmlSerializable &) = default;
    IXmlSerializable &operator=(const IXmlSerializable &) = default;
    // Not owned through this interface, so it is never deleted through it.
    ~IXmlSerializable() = default;
};

// One XML file as a DOM document. Saves replace the file atomically: a failed
// save leaves the previous content in place.
class KIVCOMMONLIB_EXPORT XmlConfigFile
{
public:
    XmlConfigFile(const QString &filePath, IXmlSerializable &serializable);

    QString GetLastError() const;
    bool Load();
    bool Save();

    static bool LoadDocument(const QString &path, QDomDocument &document, QString &error);
    static bool SaveDocument(const QString &path, const QDomDocument &document, QString &error);
    static bool LoadFromContent(const QString &content, QDomDocument &document, QString &error);
    static bool SaveToContent(const QDomDocument &document, QString &content);
    // Nodes are handles: a copy names the same node in the same document.
    static void AppendElement(QDomNode parent, const QString &tagName, const QString &value);
    static void AppendElement(QDomNode parent, const QString &tagName, const QString &value, QDomElement &element);
    static void SetElementValue(QDomElement element, const QString &value);

private:
    QString filePath;
    QDomDocument document;
    IXmlSerializable *serializable;
    QString lastError;
};

} // namespace KivQtCommonLib
