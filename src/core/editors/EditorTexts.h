#pragma once
#include <QString>

// Messages of the table editors that have no entry of their own in the language table (its
// 2100 entries and their layout are fixed and shared with every translation). They are built
// here, in one place, from their arguments; the English wording is the only one.
namespace EditorTexts {

// An existing table file that cannot be parsed.
QString unreadableFile(const QString &fileName, const QString &why);
// A row of the file without one of its required values (1-based row).
QString incompleteRow(const QString &fileName, const QString &table, int row, const QString &attribute);
// A row of the file whose key cell (its first value) is empty (1-based row).
QString emptyKeyCell(const QString &fileName, const QString &table, int row, const QString &attribute);
// A table of the file with more rows than the window holds.
QString tooManyRows(const QString &fileName, const QString &table, int rows, int capacity);
// A cell of a loaded file longer than its column takes (1-based row).
QString textTooLong(const QString &fileName, const QString &table, int row, const QString &column, int maxLength);
// OK with rows after the first empty row: Yes drops them, No keeps the window open.
QString dropRowsAfterEmpty(const QString &table, int firstEmptyRow, int droppedRows);
// The file could not be written.
QString saveFailed(const QString &fileName, const QString &why);
// Why a file cannot be saved while no project is open.
QString noProject();
// A frame table was saved with rows inserted or deleted while its info file exists: the info
// file keeps one row per frame position, so its mappings may now belong to other frames.
QString mappingsFollowPosition(const QString &infoFileName);
// The CSV export could not be written.
QString exportFailed(const QString &fileName, const QString &why);
// CSV import refused (1-based lines): the first line is not the table's visible headers; a line
// holds another number of cells; the file holds more rows than the table; a quoted cell opened
// on the line is never closed; the file could not be read.
QString csvHeadersDiffer(const QString &expected);
QString csvCellCount(int line, int cells, int columns);
QString csvTooManyRows(int line, int capacity);
QString csvUnclosedQuote(int line);
// A line of the CSV file whose key column is empty (the table would end there).
QString csvEmptyKey(int line, const QString &column);
// A text the CSV file's 8-bit code page cannot hold: row `row` (from 1) of the table, or the
// header line when `row` is 0.
QString csvNotInCodePage(int row, const QString &column, const QString &text);
QString importFailed(const QString &fileName, const QString &why);

// A paste of tab-separated cells that did not fit: rows past the last row of the table, columns
// past the last column, values a column does not take (a pick list without that item). Empty
// when nothing was left out.
QString pasteLeftOut(int rows, int columns, int refusedValues);
// The clipboard holds no text to paste.
QString pasteNoText();

// Text typed into a pick-list cell that picks none of its items (`items` as PickList::describe
// gives them); what Tab or Enter would take instead.
QString pickListRefused(const QString &typed, const QString &items);
QString pickListTakes(const QString &item);
// Closing a table window (Escape, Cancel, the close button) with changes not saved.
QString discardChanges();

// How a number of a hexadecimal nature (an index, a COB-ID) is typed: the hint of its column.
QString integerForm();

// DeviceNet offsets ("ByteIN" or "ByteOUT" as `direction`): a mapped offset outside the
// PROFINET area of `size` bytes; a mapped byte whose number a map key cannot hold; more
// mapped bytes in one direction than the map holds (`byte` is the first one too many).
QString deviceNetOffsetOutside(const QString &direction, int slaveId, int byte, int offset, int size);
QString deviceNetByteBeyondKey(const QString &direction, int slaveId, int byte, int keyBytes);
QString deviceNetTooManyBytes(const QString &direction, int slaveId, int byte, int entries);
// Saving the network after rows moved while an offsets file exists.
QString deviceNetOffsetsFollowPosition(const QString &offsetFileName);

} // namespace EditorTexts
