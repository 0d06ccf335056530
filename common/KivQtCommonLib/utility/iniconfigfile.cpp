/*
 * Keeps sectioned key=value text in memory as ordered lists, so that sections, items and their
 * comment lines keep the order they were read in. Files and strings share one parser,
 * LoadFromStream, and one writer, SaveToStream; TextConfigIo supplies the stream for both.
 * Getting, setting and removing values changes this memory copy, and the file sees nothing of it
 * until Save. Names are looked up by a linear search in which the first match wins, and the
 * overloads without a section use defaultSectionName.
 */
#include "utility/iniconfigfile.h"

#include "utility/textconfigio.h"

#include <QTextStream>

namespace KivQtCommonLib {

namespace {

const QString DefaultSectionMissingError = QStringLiteral("The default group could not be found");
const QString SectionMissingError = QStringLiteral("the group name %1 could not be found.");

template<typename Item>
Item *findFirst(QList<QPair<QString, Item>> &list, const QString &name)
{
    // Iterating a non-const list detaches it from implicitly shared copies, so the returned
    // pointer leads into this list's own data. It is good until the list is next changed.
    for (auto &entry : list)
        if (entry.first == name)
            return &entry.second;
    return nullptr;
}

bool isSectionHeader(const QString &line)
{
    return line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() >= 2;
}

} // namespace

IniConfigFile::IniConfigFile() = default;

IniConfigFile::IniConfigFile(const QString &filePath)
    : filePath(filePath)
{
}

IniConfigFile::IniConfigFile(const IniConfigFile &other)
    : filePath(other.filePath)
    , sections(other.sections)
{
}

// Written by hand because the const defaultSectionName rules out a generated assignment. lastError
// is not taken over, here or in the copy constructor.
IniConfigFile &IniConfigFile::operator=(const IniConfigFile &other)
{
    filePath = other.filePath;
    sections = other.sections;
    return *this;
}

bool IniConfigFile::Load()
{
    return TextConfigIo::loadFile(filePath, lastError, [this](QTextStream &stream) { return LoadFromStream(stream); });
}

bool IniConfigFile::Save()
{
    return TextConfigIo::saveFile(filePath, lastError, [this](QTextStream &stream) { return SaveToStream(stream); });
}

bool IniConfigFile::LoadFromContent(IniConfigFile &config, const QString &content)
{
    return TextConfigIo::loadContent(content, [&config](QTextStream &stream) { return config.LoadFromStream(stream); });
}

bool IniConfigFile::SaveToContent(const IniConfigFile &config, QString &content)
{
    return TextConfigIo::appendContent(content, [&config](QTextStream &stream) { return config.SaveToStream(stream); });
}

// The result tells whether the section exists, not the key: a missing key in a known section gives
// true with an empty value. When the section is unknown, value is left untouched.
bool IniConfigFile::GetValue(const QString &section, const QString &key, QString &value) const
{
    const IniConfigSection *found = GetSection(section);
    if (!found)
        return false;
    value = QString();
    for (const auto &item : found->items) {
        if (item.first == key) {
            value = item.second.value;
            break;
        }
    }
    return true;
}

bool IniConfigFile::GetValue(const QString &key, QString &value) const
{
    return GetValue(defaultSectionName, key, value);
}

void IniConfigFile::SetItem(const QString &section, const QString &key, const QString &value)
{
    IniConfigSection *target = GetSection(section);
    if (!target)
        target = AddSection(section);
    // An existing item keeps its place and comments and gets just the new value; a new key goes to
    // the end of the section.
    if (IniConfigItem *item = findFirst(target->items, key)) {
        item->value = value;
        return;
    }
    IniConfigItem item;
    item.key = key;
    item.value = value;
    target->items.append(qMakePair(key, item));
}

void IniConfigFile::SetItem(const QString &key, const QString &value)
{
    SetItem(defaultSectionName, key, value);
}

void IniConfigFile::RemoveItem(const QString &section, const QString &key)
{
    IniConfigSection *target = GetSection(section);
    if (!target)
        return;
    for (int i = 0; i < target->items.size(); ++i) {
        if (target->items[i].first == key) {
            // The item's comments go with it. The loop must end here, since the removal shifts the
            // later indexes.
            target->items.removeAt(i);
            return;
        }
    }
}

void IniConfigFile::RemoveItem(const QString &key)
{
    RemoveItem(defaultSectionName, key);
}

QString IniConfigFile::GetLastError() const
{
    return lastError;
}

bool IniConfigFile::LoadFromStream(QTextStream &stream)
{
    // A load replaces what was in memory and does not merge with it.
    sections.clear();
    // Created before any line is read, so items above the first header have a section to go to.
    IniConfigSection *current = CreateDefaultSection();
    if (!current) {
        lastError = DefaultSectionMissingError;
        return false;
    }

    QStringList pendingComments;
    QString line;
    while (stream.readLineInto(&line)) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // Tested before the split at '=', so "[a=b]" is a section named "a=b" and not an item.
        if (isSectionHeader(line)) {
            const QString name = line.mid(1, line.size() - 2);
            // A header that occurs again continues the section already there, so its items end up
            // together under the first one.
            current = GetSection(name);
            if (!current)
                current = AddSection(name);
            if (!current) {
                lastError = SectionMissingError.arg(name);
                return false;
            }
            // Comments wait in pendingComments until the next header or item and then belong to
            // it; this is how they find their place again on saving.
            current->comments.append(pendingComments);
            pendingComments.clear();
            continue;
        }
        // The first '=' splits the line: "a = b = c" gives key "a" and value "b = c". A line such
        // as "=x" has no key (equals is 0) and is kept as a comment.
        const int equals = line.indexOf(QLatin1Char('='));
        if (line.startsWith(QLatin1Char('#')) || equals <= 0) {
            // Lines that are no item are kept as comments, so they are written back unchanged.
            pendingComments.append(line);
            continue;
        }
        IniConfigItem item;
        item.key = line.left(equals).trimmed();
        item.value = line.mid(equals + 1).trimmed();
        item.comments = pendingComments;
        pendingComments.clear();
        // Appended without a search for the key, so a repeated key stays in the list twice;
        // GetValue and SetItem then work on the first.
        current->items.append(qMakePair(item.key, item));
    }
    return true;
}

bool IniConfigFile::SaveToStream(QTextStream &stream) const
{
    for (const auto &entry : sections) {
        const IniConfigSection &section = entry.second;
        // A section without items writes nothing, neither its header nor its comments.
        if (section.items.isEmpty())
            continue;
        for (const QString &comment : section.comments)
            stream << comment << '\n';
        // A section without a name gets no header line.
        if (!section.name.isEmpty())
            stream << '[' << section.name << ']' << '\n';
        for (const auto &itemEntry : section.items) {
            const IniConfigItem &item = itemEntry.second;
            for (const QString &comment : item.comments)
                stream << comment << '\n';
            // Spaces around '=' were trimmed on loading, so "a = 1" is written back as "a=1".
            stream << item.key << '=' << item.value << '\n';
        }
    }
    return true;
}

IniConfigSection *IniConfigFile::GetSection(const QString &name)
{
    return findFirst(sections, name);
}

const IniConfigSection *IniConfigFile::GetSection(const QString &name) const
{
    for (const auto &entry : sections)
        if (entry.first == name)
            return &entry.second;
    return nullptr;
}

IniConfigSection *IniConfigFile::AddSection(const QString &name)
{
    IniConfigSection section;
    section.name = name;
    sections.append(qMakePair(name, section));
    // Looked up again because the list holds a copy of the local section, and the caller needs a
    // pointer to that copy.
    return GetSection(name);
}

IniConfigSection *IniConfigFile::CreateDefaultSection()
{
    return AddSection(defaultSectionName);
}

} // namespace KivQtCommonLib
