#pragma once

#include "kivcommonlib_export.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QTextStream;

namespace KivQtCommonLib {

struct IniConfigItem
{
    QString key;
    QString value;
    QStringList comments;
};

struct IniConfigSection
{
    QString name;
    QList<QPair<QString, IniConfigItem>> items;
    QStringList comments;
};

// A sectioned key-value file kept in memory with its comment lines, so that it
// can be read, changed and written back with the comments in place.
class KIVCOMMONLIB_EXPORT IniConfigFile
{
public:
    IniConfigFile();
    explicit IniConfigFile(const QString &filePath);
    IniConfigFile(const IniConfigFile &other);
    IniConfigFile &operator=(const IniConfigFile &other);

    bool Load();
    bool Save();
    static bool LoadFromContent(IniConfigFile &config, const QString &content);
    // Appends the written text to content.
    static bool SaveToContent(const IniConfigFile &config, QString &content);

    bool GetValue(const QString &section, const QString &key, QString &value) const;
    bool GetValue(const QString &key, QString &value) const;
    void SetItem(const QString &section, const QString &key, const QString &value);
    void SetItem(const QString &key, const QString &value);
    void RemoveItem(const QString &section, const QString &key);
    void RemoveItem(const QString &key);

    QString GetLastError() const;

private:
    bool LoadFromStream(QTextStream &stream);
    bool SaveToStream(QTextStream &stream) const;
    IniConfigSection *GetSection(const QString &name);
    const IniConfigSection *GetSection(const QString &name) const;
    IniConfigSection *AddSection(const QString &name);
    IniConfigSection *CreateDefaultSection();

    QString filePath;
    QList<QPair<QString, IniConfigSection>> sections;
    const QString defaultSectionName;
    QString lastError;
};

} // namespace KivQtCommonLib
