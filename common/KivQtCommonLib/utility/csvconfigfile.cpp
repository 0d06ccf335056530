/*
 * Reads and writes comma-separated text as rows of strings held in memory. Files and strings share
 * one path: TextConfigIo supplies a text stream, and LoadFromStream or SaveToStream does the
 * parsing or writing. Access by title turns the title into a column through ColumnOf and then goes
 * on as access by index. An index out of range gives false, an empty string or no change.
 */
#include "utility/csvconfigfile.h"

#include "utility/textconfigio.h"

#include <QTextStream>

namespace KivQtCommonLib {

namespace {

const QString TitleMissingError = QStringLiteral("can not find the title line");

} // namespace

CsvConfigFile::CsvConfigFile(bool hasTitle)
    : hasTitle(hasTitle)
{
}

CsvConfigFile::CsvConfigFile(const QString &filePath, bool hasTitle)
    : filePath(filePath)
    , hasTitle(hasTitle)
{
}

// lastError is left out, so a copy starts without an error text.
CsvConfigFile::CsvConfigFile(const CsvConfigFile &other)
    : filePath(other.filePath)
    , hasTitle(other.hasTitle)
    , rows(other.rows)
    , titles(other.titles)
{
}

CsvConfigFile &CsvConfigFile::operator=(const CsvConfigFile &other)
{
    filePath = other.filePath;
    hasTitle = other.hasTitle;
    rows = other.rows;
    titles = other.titles;
    return *this;
}

bool CsvConfigFile::Load()
{
    return TextConfigIo::loadFile(filePath, lastError, [this](QTextStream &stream) { return LoadFromStream(stream); });
}

bool CsvConfigFile::Save()
{
    return TextConfigIo::saveFile(filePath, lastError, [this](QTextStream &stream) { return SaveToStream(stream); });
}

bool CsvConfigFile::LoadFromContent(CsvConfigFile &config, const QString &content)
{
    return TextConfigIo::loadContent(content, [&config](QTextStream &stream) { return config.LoadFromStream(stream); });
}

bool CsvConfigFile::SaveToContent(const CsvConfigFile &config, QString &content)
{
    return TextConfigIo::appendContent(content, [&config](QTextStream &stream) { return config.SaveToStream(stream); });
}

bool CsvConfigFile::HasTitle() const
{
    return hasTitle;
}

QStringList CsvConfigFile::GetTitles() const
{
    return titles;
}

int CsvConfigFile::Size() const
{
    return rows.size();
}

QString CsvConfigFile::GetLastError() const
{
    return lastError;
}

bool CsvConfigFile::GetRow(int index, QStringList &row) const
{
    if (index < 0 || index >= rows.size())
        return false;
    row = rows.at(index);
    return true;
}

// An empty string can mean a missing cell or one that is empty; GetRow tells whether the row is
// there.
QString CsvConfigFile::GetValue(int row, int column) const
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows.at(row).size())
        return QString();
    return rows.at(row).at(column);
}

QString CsvConfigFile::GetValue(int row, const QString &title) const
{
    const int column = ColumnOf(title);
    return column < 0 ? QString() : GetValue(row, column);
}

bool CsvConfigFile::SetValue(int row, int column, const QString &value)
{
    // Rows may differ in length, so the column is checked against this very row, and a short row
    // is not widened.
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows.at(row).size())
        return false;
    rows[row][column] = value;
    return true;
}

bool CsvConfigFile::SetValue(int row, const QString &title, const QString &value)
{
    const int column = ColumnOf(title);
    return column >= 0 && SetValue(row, column, value);
}

void CsvConfigFile::AddRow(const QStringList &row)
{
    rows.append(row);
}

void CsvConfigFile::InsertRow(int index, const QStringList &row)
{
    // An index equal to the row count passes and appends the row.
    if (index < 0 || index > rows.size())
        return;
    rows.insert(index, row);
}

void CsvConfigFile::RemoveRow(int index)
{
    if (index < 0 || index >= rows.size())
        return;
    rows.removeAt(index);
}

bool CsvConfigFile::LoadFromStream(QTextStream &stream)
{
    // Rows are dropped before anything is read, so a load that fails at the title line leaves the
    // object without rows.
    rows.clear();
    QString line;
    if (hasTitle) {
        if (!stream.readLineInto(&line) || line.isEmpty()) {
            lastError = TitleMissingError;
            return false;
        }
        titles = line.split(QLatin1Char(separator));
    }
    // Blank lines make no row, but empty cells are kept: "1,,3" gives three cells, the middle one
    // empty.
    while (stream.readLineInto(&line)) {
        if (!line.isEmpty())
            rows.append(line.split(QLatin1Char(separator)));
    }
    return true;
}

bool CsvConfigFile::SaveToStream(QTextStream &stream) const
{
    // Cells are written as they are, so a value reads back as one cell only if it holds no comma
    // or line break.
    if (hasTitle)
        stream << titles.join(QLatin1Char(separator)) << '\n';
    for (const QStringList &row : rows)
        stream << row.join(QLatin1Char(separator)) << '\n';
    return true;
}

int CsvConfigFile::ColumnOf(const QString &title) const
{
    // The match is exact and case-sensitive, and of duplicate titles the first wins. Without a
    // title line no title has a column.
    return hasTitle ? titles.indexOf(title) : -1;
}

} // namespace KivQtCommonLib
