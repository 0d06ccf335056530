/*
 * Declares an in-memory table that is loaded from and saved to comma-separated text. An object
 * made with a path uses Load and Save, while the static functions work on a string and need no
 * path. Edits touch only the rows in memory until the table is saved. Parsing and writing are
 * private and shared by both ways in.
 */
#pragma once

#include "kivcommonlib_export.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;

namespace KivQtCommonLib {

// A comma-separated file as a list of rows, with an optional title line.
// No quoting: every comma separates.
class KIVCOMMONLIB_EXPORT CsvConfigFile
{
public:
    explicit CsvConfigFile(bool hasTitle);
    CsvConfigFile(const QString &filePath, bool hasTitle);
    CsvConfigFile(const CsvConfigFile &other);
    CsvConfigFile &operator=(const CsvConfigFile &other);

    bool Load();
    bool Save();
    static bool LoadFromContent(CsvConfigFile &config, const QString &content);
    // Appends the written text to content.
    static bool SaveToContent(const CsvConfigFile &config, QString &content);

    bool HasTitle() const;
    QStringList GetTitles() const;
    int Size() const;
    QString GetLastError() const;

    bool GetRow(int index, QStringList &row) const;
    QString GetValue(int row, int column) const;
    QString GetValue(int row, const QString &title) const;
    bool SetValue(int row, int column, const QString &value);
    bool SetValue(int row, const QString &title, const QString &value);
    void AddRow(const QStringList &row);
    void InsertRow(int index, const QStringList &row);
    void RemoveRow(int index);

private:
    bool LoadFromStream(QTextStream &stream);
    bool SaveToStream(QTextStream &stream) const;
    int ColumnOf(const QString &title) const;

    QString filePath;
    bool hasTitle;
    QList<QStringList> rows;
    QStringList titles;
    // A const member rules out the implicit copy assignment, which is why operator= is written by
    // hand and must list each new field.
    const char separator = ',';
    QString lastError;
};

} // namespace KivQtCommonLib
