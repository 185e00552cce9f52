#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The row operations of the table editors, on the cells of a grid without its row-number
// column: cell 0 of a row is grid column 1. Every row of a table holds the same number of cells,
// hidden columns included, and the table never changes its row count: a row move drops the row
// pushed out and brings in an empty one.
namespace GridRows {

using Row = QStringList;
using Rows = QList<Row>;

// A table of `count` rows of `columns` cells, each a copy of `blank` when given (a new row's
// defaults, such as a check box that starts checked), else empty.
Rows emptyRows(int count, int columns, const Row &blank = {});
Row emptyRow(int columns, const Row &blank = {});

// Delete row r (0-based): the rows below move up by one, the last row becomes `blank`.
void deleteRow(Rows &rows, int r, const Row &blank = {});
// Insert at row r: rows r .. second-last move down by one (the last row's content is lost),
// row r becomes `blank`.
void insertRow(Rows &rows, int r, const Row &blank = {});

// The rows in use: from the first row up to, not including, the first row whose cell `key`,
// trimmed (or as it stands, when `trim` is false), is empty.
int rowsInUse(const Rows &rows, int key, bool trim = true);
// How many rows after the first row not in use have a key cell that is not empty (what OK
// would drop).
int rowsAfterFirstEmpty(const Rows &rows, int key, bool trim = true);

// The one-row clipboard shared by every grid of the program.
namespace Clipboard {
void set(const Row &cells);
Row cells();
void clear();
} // namespace Clipboard

// Whether a row holds text outside its check-box columns (a row holding only ticks is empty).
bool holdsText(const Row &row, const QList<bool> &checkBoxColumn);

enum class Paste { NoCopy, WrongShape, AskOverwrite, Paste };
// What pasting the clipboard into `target` does: no valid copy, a copy of another shape, a
// question because the row holds text outside the check-box columns, or paste at once.
Paste pasteDecision(bool validCopy, const Row &clipboard, const Row &target, const QList<bool> &checkBoxColumn);

// A block of cells as tab-separated text, the form spreadsheets exchange: cells joined by a tab,
// rows ended by a line feed.
QString tsv(const Rows &block);
// Tab-separated text back to a block: lines end in LF, CR LF or CR, one final line end is not an
// extra row (a lone line end is one empty cell); cells keep their text as it stands, blanks
// included. Empty text gives no rows.
Rows parseTsv(const QString &text);

// CSV export: the header line, then every row down to the first row whose `stopColumn` cell is
// empty; each line holds the visible cells, each followed by ";", and ends with CR LF. A cell
// holding ";", a quote or a line break is written in quotes, inner quotes doubled; every other
// cell as it is. The text is in the 8-bit code page (Windows-1252): a text it cannot hold is
// refused (false, the message naming its row and column) rather than written as another
// character.
//
// A spreadsheet that opens the file must not take a cell for a formula: a text that begins
// with "=", "+", "-", "@", a tab or a carriage return and is not a plain number ("-2", "+1",
// "-2.5") gets an apostrophe in front ("'=cmd"), and so does a text that begins with
// apostrophes followed by such a text ("'=x" is written "''=x"). The import removes exactly
// that one apostrophe, so every text comes back as it was.
bool csv(const QStringList &headers, const Rows &rows, const QList<bool> &visible, int stopColumn, QByteArray *bytes,
         QString *error);
QString csvCell(const QString &text);
// The text of a cell as the export wrote it (its apostrophe removed, see csv()).
QString csvCellText(const QString &cell);

// The text of a CSV file: UTF-8 (a byte-order mark dropped) when the bytes are valid UTF-8,
// else the 8-bit code page (Windows-1252).
QString csvText(const QByteArray &bytes);

// CSV import, the reverse of csv(): the lines of the text (see csvText; lines ended by
// CR LF, LF or CR; a final line end is not an extra line), each split into its cells at the ";"
// outside quotes; the ";" after the last cell ends it, a quoted cell keeps its ";", line breaks
// and doubled quotes; each cell is its csvCellText. False and `error` (naming the line) when a
// quoted cell is not closed.
bool parseCsv(const QByteArray &bytes, Rows *lines, QString *error);
// A table's rows from the CSV export of its visible columns: the first line must hold exactly
// the visible headers, every other line as many cells, at most `capacity` lines after the
// headers. Hidden cells take `blank`'s. False and the message naming the line otherwise.
bool fromCsv(const QByteArray &bytes, const QStringList &headers, const QList<bool> &visible, const Row &blank,
             int capacity, Rows *rows, QString *error);

} // namespace GridRows
