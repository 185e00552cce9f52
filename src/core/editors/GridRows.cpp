#include "core/editors/GridRows.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "core/editors/EditorTexts.h"

namespace GridRows {

Row emptyRow(int columns, const Row &blank)
{
    Row row = blank.mid(0, columns);
    while (row.size() < columns)
        row.append(QString());
    return row;
}

Rows emptyRows(int count, int columns, const Row &blank)
{
    return Rows(count, emptyRow(columns, blank));
}

void deleteRow(Rows &rows, int r, const Row &blank)
{
    if (r < 0 || r >= rows.size())
        return;
    const int columns = int(rows.at(r).size());
    rows.removeAt(r);
    rows.append(emptyRow(columns, blank));
}

void insertRow(Rows &rows, int r, const Row &blank)
{
    if (r < 0 || r >= rows.size())
        return;
    const int columns = int(rows.at(r).size());
    rows.removeLast();
    rows.insert(r, emptyRow(columns, blank));
}

namespace {

bool keyEmpty(const Row &row, int key, bool trim)
{
    const QString text = row.value(key);
    return trim ? text.trimmed().isEmpty() : text.isEmpty();
}

} // namespace

int rowsInUse(const Rows &rows, int key, bool trim)
{
    int n = 0;
    while (n < rows.size() && !keyEmpty(rows.at(n), key, trim))
        ++n;
    return n;
}

int rowsAfterFirstEmpty(const Rows &rows, int key, bool trim)
{
    int dropped = 0;
    for (int r = rowsInUse(rows, key, trim) + 1; r < rows.size(); ++r)
        dropped += !keyEmpty(rows.at(r), key, trim);
    return dropped;
}

namespace Clipboard {
namespace {
Row g_cells;
}
void set(const Row &cells) { g_cells = cells; }
Row cells() { return g_cells; }
void clear() { g_cells.clear(); }
} // namespace Clipboard

bool holdsText(const Row &row, const QList<bool> &checkBoxColumn)
{
    for (int c = 0; c < row.size(); ++c) {
        if (!checkBoxColumn.value(c) && !row.at(c).trimmed().isEmpty())
            return true;
    }
    return false;
}

Paste pasteDecision(bool validCopy, const Row &clipboard, const Row &target, const QList<bool> &checkBoxColumn)
{
    if (!validCopy)
        return Paste::NoCopy;
    if (clipboard.size() != target.size())
        return Paste::WrongShape;
    return holdsText(target, checkBoxColumn) ? Paste::AskOverwrite : Paste::Paste;
}

QString tsv(const Rows &block)
{
    QString text;
    for (const Row &row : block)
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

Rows parseTsv(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    Rows block;
    if (text.isEmpty())
        return block;
    const QStringList lines = t.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        block.append(line.split(QLatin1Char('\t')));
    return block;
}

QString csvCell(const QString &text)
{
    // A separator or a line break inside a cell would split the row, a quote would open a quoted cell.
    const bool quote = text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"'))
                       || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
    if (!quote)
        return text;
    QString out = text;
    out.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QByteArray csv(const QStringList &headers, const Rows &rows, const QList<bool> &visible, int stopColumn)
{
    QString text;
    auto line = [&](const QStringList &cells) {
        for (int c = 0; c < cells.size(); ++c) {
            if (visible.value(c, true))
                text += csvCell(cells.at(c)) + QLatin1Char(';');
        }
        text += QLatin1String("\r\n");
    };
    line(headers);
    for (const Row &row : rows) {
        if (row.value(stopColumn).isEmpty())
            break;
        line(row);
    }
    QStringEncoder encoder("windows-1252");
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

bool parseCsv(const QByteArray &bytes, Rows *lines, QString *error)
{
    QStringDecoder decoder("windows-1252");
    const QString text = decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
    lines->clear();
    Row line;
    QString cell;
    bool cellStarted = false;   // text since the last ";" (or a quoted cell)
    int lineNumber = 1;
    const qsizetype n = text.size();
    auto endLine = [&] {
        if (cellStarted)
            line.append(cell);
        lines->append(line);
        line.clear();
        cell.clear();
        cellStarted = false;
        ++lineNumber;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') && !cellStarted) {
            // A quoted cell: up to the lone closing quote.
            const int opened = lineNumber;
            ++i;
            bool closed = false;
            for (; i < n; ++i) {
                const QChar q = text.at(i);
                if (q == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        cell.append(q);
                        ++i;
                        continue;
                    }
                    closed = true;
                    break;
                }
                if (q == QLatin1Char('\n'))
                    ++lineNumber;
                cell.append(q);
            }
            if (!closed) {
                if (error)
                    *error = EditorTexts::csvUnclosedQuote(opened);
                return false;
            }
            cellStarted = true;
            continue;
        }
        if (c == QLatin1Char(';')) {
            line.append(cell);
            cell.clear();
            cellStarted = false;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endLine();
            continue;
        }
        cell.append(c);
        cellStarted = true;
    }
    if (cellStarted || !line.isEmpty())
        endLine();
    return true;
}

bool fromCsv(const QByteArray &bytes, const QStringList &headers, const QList<bool> &visible, const Row &blank,
             int capacity, Rows *rows, QString *error)
{
    Rows lines;
    if (!parseCsv(bytes, &lines, error))
        return false;
    QStringList shown;
    for (int c = 0; c < headers.size(); ++c) {
        if (visible.value(c, true))
            shown << headers.at(c);
    }
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (lines.isEmpty() || lines.first() != shown)
        return fail(EditorTexts::csvHeadersDiffer(shown.join(QLatin1Char(';')) + QLatin1Char(';')));
    if (lines.size() - 1 > capacity)
        return fail(EditorTexts::csvTooManyRows(capacity + 2, capacity));
    Rows out;
    out.reserve(lines.size() - 1);
    for (qsizetype l = 1; l < lines.size(); ++l) {
        const Row &cells = lines.at(l);
        if (cells.size() != shown.size())
            return fail(EditorTexts::csvCellCount(int(l) + 1, int(cells.size()), int(shown.size())));
        Row row = emptyRow(int(headers.size()), blank);
        int next = 0;
        for (int c = 0; c < headers.size(); ++c) {
            if (visible.value(c, true))
                row[c] = cells.at(next++);
        }
        out.append(row);
    }
    *rows = out;
    return true;
}

} // namespace GridRows
