/*
 * Row-list operations shared by the grid editors. Rows are padded or cut to a column count from a
 * blank template, and delete and insert keep the list length unchanged. Rows in use are counted by
 * a key column. One row is held as an in-program clipboard, and tab-separated text serves the
 * system clipboard. CSV export writes semicolon-separated Windows-1252 text and puts an apostrophe
 * in front of formula-like cells. Import reads UTF-8 or Windows-1252, removes that apostrophe
 * again, checks the header line and spreads the cells back into the visible columns.
 */
#include "core/editors/GridRows.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

#include "core/editors/EditorTexts.h"

namespace GridRows {

// The template is cut or padded with empty cells to exactly `columns`: a blank of {"0"} with 3
// columns gives {"0", "", ""}.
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

// The row count stays the same, because a blank row is appended at the end with the width of the
// deleted row. An out-of-range r does nothing.
void deleteRow(Rows &rows, int r, const Row &blank)
{
    if (r < 0 || r >= rows.size())
        return;
    const int columns = int(rows.at(r).size());
    rows.removeAt(r);
    rows.append(emptyRow(columns, blank));
}

// An out-of-range r does nothing, and the new blank row takes the width of row r.
void insertRow(Rows &rows, int r, const Row &blank)
{
    if (r < 0 || r >= rows.size())
        return;
    const int columns = int(rows.at(r).size());
    // The last row is dropped, whatever it holds, so that the row count stays the same after the
    // insert.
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

// Stops at the first empty key: keys "a", "b", "", "c" give 2.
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
    // Starts one past the first empty row and counts the rows that still have a key: for "a", "b",
    // "", "c" it counts "c", giving 1.
    for (int r = rowsInUse(rows, key, trim) + 1; r < rows.size(); ++r)
        dropped += !keyEmpty(rows.at(r), key, trim);
    return dropped;
}

namespace Clipboard {
namespace {
// One row for the whole program, shared by every editor through set, cells and clear.
Row g_cells;
}
void set(const Row &cells) { g_cells = cells; }
Row cells() { return g_cells; }
void clear() { g_cells.clear(); }
} // namespace Clipboard

// Whitespace-only cells count as empty. Check-box cells are ignored, and a column beyond
// checkBoxColumn counts as a text column.
bool holdsText(const Row &row, const QList<bool> &checkBoxColumn)
{
    for (int c = 0; c < row.size(); ++c) {
        if (!checkBoxColumn.value(c) && !row.at(c).trimmed().isEmpty())
            return true;
    }
    return false;
}

// The checks run in order: no copy, then a different number of cells, then a question only when
// the target already holds text.
Paste pasteDecision(bool validCopy, const Row &clipboard, const Row &target, const QList<bool> &checkBoxColumn)
{
    if (!validCopy)
        return Paste::NoCopy;
    if (clipboard.size() != target.size())
        return Paste::WrongShape;
    return holdsText(target, checkBoxColumn) ? Paste::AskOverwrite : Paste::Paste;
}

// Every row ends with "\n", the last one included.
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
    // CR LF and lone CR become LF, and one trailing LF is dropped, so "a\tb\n" gives one row while
    // "a\n\n" gives the rows "a" and "".
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    Rows block;
    // Only truly empty text gives no rows: "\n" alone gives one row with one empty cell.
    if (text.isEmpty())
        return block;
    const QStringList lines = t.split(QLatin1Char('\n'));
    for (const QString &line : lines)
        block.append(line.split(QLatin1Char('\t')));
    return block;
}

namespace {

const QLatin1Char kMark('\'');

// A number as a spreadsheet reads it: an optional sign, digits, optionally a point and digits.
bool plainNumber(QStringView text)
{
    // "-12" and "+3.5" pass, while "1.", ".5", a lone "-" and non-ASCII digits do not.
    qsizetype i = (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) ? 1 : 0;
    const qsizetype digitsFrom = i;
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128)
        ++i;
    if (i == digitsFrom)
        return false;
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        const qsizetype fractionFrom = ++i;
        while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128)
            ++i;
        if (i == fractionFrom)
            return false;
    }
    return i == text.size();
}

// Whether the export puts the apostrophe in front of the text: it begins, after any
// apostrophes, with what a spreadsheet takes for the start of a formula.
bool marked(QStringView text)
{
    // Leading apostrophes are skipped, so "'=A1" is marked again and exported as "''=A1";
    // csvCellText then removes exactly one apostrophe and restores "'=A1".
    while (text.startsWith(kMark))
        text = text.sliced(1);
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    const bool formula = first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
                         || first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
    // "-5" is a number and stays unmarked, while "-x" and "=1" are marked.
    return formula && !plainNumber(text);
}

// The 8-bit code page of the CSV files: true when it holds `text` unchanged.
bool inCodePage(const QString &text)
{
    // Without that codec, only characters below 256 count as held.
    QStringEncoder encoder("windows-1252");
    if (!encoder.isValid())
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 256; });
    const QByteArray bytes = encoder.encode(text);
    QStringDecoder decoder("windows-1252");
    // Encoding and then decoding must give the same text again, which also catches a character the
    // encoder replaces.
    return !encoder.hasError() && QString(decoder.decode(bytes)) == text;
}

} // namespace

QString csvCell(const QString &text)
{
    const QString cell = marked(text) ? QChar(kMark) + text : text;
    // A separator or a line break inside a cell would split the row, a quote would open a quoted cell.
    const bool quote = cell.contains(QLatin1Char(';')) || cell.contains(QLatin1Char('"'))
                       || cell.contains(QLatin1Char('\n')) || cell.contains(QLatin1Char('\r'));
    if (!quote)
        return cell;
    // Quotes are doubled and the cell is wrapped in quotes: a;b"c becomes "a;b""c".
    QString out = cell;
    out.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString csvCellText(const QString &cell)
{
    // One apostrophe is removed only when the rest would have been marked on export: "'abc" is
    // kept as it is.
    if (cell.startsWith(kMark) && marked(QStringView(cell).sliced(1)))
        return cell.sliced(1);
    return cell;
}

// Columns beyond `visible` are written. Every cell, the last one included, ends with ";", and
// every line ends with CR LF. On failure *bytes is left unchanged.
bool csv(const QStringList &headers, const Rows &rows, const QList<bool> &visible, int stopColumn, QByteArray *bytes,
         QString *error)
{
    QString text;
    // `row` from 1; 0 for the header line.
    auto line = [&](const QStringList &cells, int row) {
        for (int c = 0; c < cells.size(); ++c) {
            if (!visible.value(c, true))
                continue;
            if (!inCodePage(cells.at(c))) {
                if (error)
                    *error = EditorTexts::csvNotInCodePage(row, headers.value(c), cells.at(c));
                return false;
            }
            text += csvCell(cells.at(c)) + QLatin1Char(';');
        }
        text += QLatin1String("\r\n");
        return true;
    };
    // The header line is checked against the code page too, as row 0.
    if (!line(headers, 0))
        return false;
    for (int r = 0; r < rows.size(); ++r) {
        if (rows.at(r).value(stopColumn).isEmpty())
            break;
        if (!line(rows.at(r), r + 1))
            return false;
    }
    // Encoding runs only after every line has passed the code-page check.
    QStringEncoder encoder("windows-1252");
    *bytes = encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toLatin1();
    return true;
}

QString csvText(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    // A UTF-8 byte-order mark is skipped. If the text is not valid UTF-8, all the bytes are
    // decoded as Windows-1252, or as Latin-1 when that codec is missing.
    const QByteArrayView bom("\xEF\xBB\xBF");
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(view.startsWith(bom) ? view.sliced(bom.size()) : view);
    if (!utf8.hasError())
        return text;
    QStringDecoder decoder("windows-1252");
    return decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
}

bool parseCsv(const QByteArray &bytes, Rows *lines, QString *error)
{
    const QString text = csvText(bytes);
    lines->clear();
    Row line;
    QString cell;
    // A ";" adds its cell and clears this flag, so the trailing ";" that csv writes adds no empty
    // cell: "a;b;\r\n" gives {"a", "b"}.
    bool cellStarted = false;   // text since the last ";" (or a quoted cell)
    int lineNumber = 1;
    const qsizetype n = text.size();
    auto endLine = [&] {
        if (cellStarted)
            line.append(csvCellText(cell));
        lines->append(line);
        line.clear();
        cell.clear();
        cellStarted = false;
        ++lineNumber;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A quote opens a quoted cell only at the start of a cell; a quote inside unquoted text is
        // kept as a character.
        if (c == QLatin1Char('"') && !cellStarted) {
            // A quoted cell: up to the lone closing quote.
            const int opened = lineNumber;
            ++i;
            bool closed = false;
            for (; i < n; ++i) {
                const QChar q = text.at(i);
                if (q == QLatin1Char('"')) {
                    // Two quotes inside a quoted cell give one quote character.
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        cell.append(q);
                        ++i;
                        continue;
                    }
                    closed = true;
                    break;
                }
                // A line break inside quotes stays in the cell and advances the count, so later
                // errors name the right line.
                if (q == QLatin1Char('\n'))
                    ++lineNumber;
                cell.append(q);
            }
            if (!closed) {
                if (error)
                    *error = EditorTexts::csvUnclosedQuote(opened);
                return false;
            }
            // Characters after the closing quote and before the next ";" are added to the same
            // cell.
            cellStarted = true;
            continue;
        }
        if (c == QLatin1Char(';')) {
            line.append(csvCellText(cell));
            cell.clear();
            cellStarted = false;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF counts as one line break. A lone CR or LF also ends the line, and a blank line
            // gives an empty line.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endLine();
            continue;
        }
        cell.append(c);
        cellStarted = true;
    }
    // A last line without a line break is kept, while text that ends in a line break adds no extra
    // line.
    if (cellStarted || !line.isEmpty())
        endLine();
    return true;
}

// The first line must be the visible headers, and each following line becomes one row, at most
// capacity rows.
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
    // The comparison is exact, after apostrophe removal, and the expected text is shown in export
    // form with a trailing ";".
    if (lines.isEmpty() || lines.first() != shown)
        return fail(EditorTexts::csvHeadersDiffer(shown.join(QLatin1Char(';')) + QLatin1Char(';')));
    if (lines.size() - 1 > capacity)
        return fail(EditorTexts::csvTooManyRows(capacity + 2, capacity));
    // out is built apart and copied to *rows only after every line has passed, so a refused import
    // leaves the caller's rows as they were.
    Rows out;
    out.reserve(lines.size() - 1);
    for (qsizetype l = 1; l < lines.size(); ++l) {
        const Row &cells = lines.at(l);
        // l counts from 0 and includes the header, so line l + 1 is the line as the file numbers
        // it. Blank lines count too, and fail here.
        if (cells.size() != shown.size())
            return fail(EditorTexts::csvCellCount(int(l) + 1, int(cells.size()), int(shown.size())));
        // Hidden columns keep the value of the blank template, and visible columns take the cells
        // in order.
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
