/*
 * Moves XML between files or strings and a QDomDocument, with shared helpers for parsing, opening
 * and committing. An XmlConfigFile keeps its parsed document between calls: Load fills it and
 * hands its root to the serializable object, and Save lets that object change the same tree before
 * writing it out. The static functions do the same work on a document of the caller's, without an
 * object in between.
 */
#include "utility/xmlconfigfile.h"

#include "database/damagedfilekeeper.h"
#include "utility/savefilecommit.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>
#include <QXmlStreamReader>

namespace KivQtCommonLib {

namespace {

const QString EmptyPathError = QStringLiteral("文件路径为空。");
const QString OpenReadError = QStringLiteral("尝试以只读方式打开文件failed。");
const QString OpenWriteError = QStringLiteral("尝试以只写方式打开文件failed。");
const QString ObjectLoadError = QStringLiteral("IXmlSerializable对象加载xml信息failed。");
const QString ObjectSaveError = QStringLiteral("IXmlSerializable对象保存文件信息failed。");
const QString EmptyContentError = QStringLiteral("传入的文件内容为空。");

constexpr int FileIndent = 4;

// Qt's older XML reader cuts a character reference beyond U+FFFF to 16 bits (a changed or lone
// surrogate character); the stream reader keeps the character and refuses references to what XML
// cannot carry.
bool parseDocument(QXmlStreamReader &reader, QDomDocument &document, QString &error)
{
    QString parseError;
    // Namespace processing is off, so a prefix remains part of the tag name.
    if (!document.setContent(&reader, false, &parseError)) {
        error = parseError;
        return false;
    }
    return true;
}

bool parseFile(const QString &path, QDomDocument &document, QString &error)
{
    if (path.isEmpty()) {
        error = EmptyPathError;
        return false;
    }
    QFile file;
    QString reason;
    if (DamagedFileKeeper::openForReading(path, file, reason) != DamagedFileKeeper::Found::Opened) {
        error = reason.isEmpty() ? OpenReadError : QStringLiteral("%1 %2").arg(OpenReadError, reason);
        return false;
    }
    QXmlStreamReader reader(&file);
    return parseDocument(reader, document, error);
}

bool openForSave(const QString &path, QSaveFile &file, QString &error)
{
    if (path.isEmpty()) {
        error = EmptyPathError;
        return false;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = OpenWriteError;
        return false;
    }
    return true;
}

// The file is replaced only when every byte was written.
bool writeAndCommit(QSaveFile &file, const QDomDocument &document, QString &error)
{
    QTextStream stream(&file);
    // UTF-8 is the fallback: with EncodingFromDocument, an encoding named in the document's own
    // XML declaration takes precedence.
    stream.setCodec("utf-8");
    document.save(stream, FileIndent, QDomNode::EncodingFromDocument);
    stream.flush();
    if (stream.status() != QTextStream::Ok) {
        error = file.errorString();
        return dropSaveFile(file, error);
    }
    return commitSaveFile(file, error);
}

} // namespace

// Keeps only a pointer to `serializable`, which must outlive this object.
XmlConfigFile::XmlConfigFile(const QString &filePath, IXmlSerializable &serializable)
    : filePath(filePath)
    , serializable(&serializable)
{
}

// Holds the latest failure of Load or Save; a success does not clear it here, so go by their
// return value first.
QString XmlConfigFile::GetLastError() const
{
    return lastError;
}

bool XmlConfigFile::Load()
{
    if (!parseFile(filePath, document, lastError))
        return false;
    QDomElement root = document.documentElement();
    if (!serializable->ReadFromElement(root)) {
        lastError = ObjectLoadError;
        return false;
    }
    return true;
}

// Needs a document with a root, which comes from an earlier Load. Nodes the object does not touch
// are written back as they were read.
bool XmlConfigFile::Save()
{
    QSaveFile file;
    // Opened before the object is asked to write, so a bad path fails with the tree unchanged.
    if (!openForSave(filePath, file, lastError))
        return false;
    QDomElement root = document.documentElement();
    // `root` is a handle into `document`, so what the object writes through it is what gets saved.
    // On false the uncommitted file is discarded, but changes already made to the tree remain in
    // memory.
    if (!serializable->WriteToElement(root)) {
        lastError = ObjectSaveError;
        return false;
    }
    return writeAndCommit(file, document, lastError);
}

bool XmlConfigFile::LoadDocument(const QString &path, QDomDocument &document, QString &error)
{
    return parseFile(path, document, error);
}

bool XmlConfigFile::SaveDocument(const QString &path, const QDomDocument &document, QString &error)
{
    QSaveFile file;
    return openForSave(path, file, error) && writeAndCommit(file, document, error);
}

bool XmlConfigFile::LoadFromContent(const QString &content, QDomDocument &document, QString &error)
{
    if (content.isEmpty()) {
        error = EmptyContentError;
        return false;
    }
    QXmlStreamReader reader(content);
    return parseDocument(reader, document, error);
}

bool XmlConfigFile::SaveToContent(const QDomDocument &document, QString &content)
{
    // An indent of 0 still puts line breaks between elements; it only leaves out the leading
    // spaces.
    content = document.toString(0);
    return true;
}

void XmlConfigFile::AppendElement(QDomNode parent, const QString &tagName, const QString &value)
{
    QDomElement element;
    AppendElement(parent, tagName, value, element);
}

void XmlConfigFile::AppendElement(QDomNode parent, const QString &tagName, const QString &value, QDomElement &element)
{
    // Nodes must be created by the document they will live in: the parent itself when it is a
    // document, otherwise its owner.
    QDomDocument owner = parent.isDocument() ? parent.toDocument() : parent.ownerDocument();
    element = owner.createElement(tagName);
    // An empty value adds no text node, so the element has no child and a later SetElementValue on
    // it changes nothing.
    if (!value.isEmpty())
        element.appendChild(owner.createTextNode(value));
    parent.appendChild(element);
}

void XmlConfigFile::SetElementValue(QDomElement element, const QString &value)
{
    // Only the first child is replaced, whatever its kind; later siblings stay. An element holding
    // the text 1 and then a child element, set to 2, holds the text 2 and the same child element.
    QDomNode first = element.firstChild();
    if (first.isNull())
        return;
    element.replaceChild(element.ownerDocument().createTextNode(value), first);
}

} // namespace KivQtCommonLib
