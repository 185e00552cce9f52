/*
 * Builds the English messages of the table editors from their arguments. Most messages concatenate
 * the caller's texts around fixed wording, and the optional table name is added only when it is
 * not empty. The CSV and pick-list messages use QString::arg, but caller text goes in either
 * through the last arg call or through the multi-argument form, which substitutes in one pass. In
 * both cases a "%" in that text is not read as a marker.
 */
#include "core/editors/EditorTexts.h"

#include <QStringList>

namespace EditorTexts {

// Arguments are joined, never used as format strings: file names and cell texts may hold "%".
QString unreadableFile(const QString &fileName, const QString &why)
{
    return QStringLiteral("Error! The file ") + fileName + QStringLiteral(" cannot be read (") + why
           + QStringLiteral("). Nothing has been loaded from it.");
}

QString incompleteRow(const QString &fileName, const QString &table, int row, const QString &attribute)
{
    // With the table "Inputs" and row 3 the message reads "row 3 of [Inputs]"; with an empty table
    // it reads just "row 3". The row number is printed as the caller passes it.
    return QStringLiteral("Error! The file ") + fileName + QStringLiteral(": row ") + QString::number(row)
           + (table.isEmpty() ? QString() : QStringLiteral(" of [") + table + QStringLiteral("]"))
           + QStringLiteral(" has no value \"") + attribute + QStringLiteral("\". The cell is left empty.");
}

QString emptyKeyCell(const QString &fileName, const QString &table, int row, const QString &attribute)
{
    return QStringLiteral("Error! The file ") + fileName + QStringLiteral(": row ") + QString::number(row)
           + (table.isEmpty() ? QString() : QStringLiteral(" of [") + table + QStringLiteral("]"))
           + QStringLiteral(" has an empty \"") + attribute
           + QStringLiteral("\"; a row without it cannot be compiled or described.");
}

QString tooManyRows(const QString &fileName, const QString &table, int rows, int capacity)
{
    // Here the table name follows the file name as " [Inputs]", without "of".
    return QStringLiteral("The file ") + fileName
           + (table.isEmpty() ? QString() : QStringLiteral(" [") + table + QStringLiteral("]"))
           + QStringLiteral(" holds ") + QString::number(rows) + QStringLiteral(" rows; only the first ")
           + QString::number(capacity) + QStringLiteral(" have been loaded.");
}

QString textTooLong(const QString &fileName, const QString &table, int row, const QString &column, int maxLength)
{
    // maxLength only fills the "longer than" figure; the closing sentence always names 16 bytes.
    return QStringLiteral("The file ") + fileName + QStringLiteral(": row ") + QString::number(row)
           + (table.isEmpty() ? QString() : QStringLiteral(" of [") + table + QStringLiteral("]"))
           + QStringLiteral(" holds a ") + column + QStringLiteral(" longer than ") + QString::number(maxLength)
           + QStringLiteral(" characters; the device keeps at most 16 bytes of it.");
}

QString dropRowsAfterEmpty(const QString &table, int firstEmptyRow, int droppedRows)
{
    // ("Net", 5, 2) reads "[Net] Row 5 is empty: the 2 row(s) after it will not be saved. Do you
    // want to drop them?"
    return QStringLiteral("[") + table + QStringLiteral("] Row ") + QString::number(firstEmptyRow)
           + QStringLiteral(" is empty: the ") + QString::number(droppedRows)
           + QStringLiteral(" row(s) after it will not be saved. Do you want to drop them?");
}

QString saveFailed(const QString &fileName, const QString &why)
{
    return QStringLiteral("Error! The file ") + fileName + QStringLiteral(" could not be saved (") + why
           + QStringLiteral(").");
}

// A lowercase phrase with no "Error!" and no full stop, unlike the sentences around it.
QString noProject()
{
    return QStringLiteral("no project is open");
}

QString mappingsFollowPosition(const QString &infoFileName)
{
    return QStringLiteral("Rows were inserted or deleted. The byte mappings of ") + infoFileName
           + QStringLiteral(" follow the frames by their position in the list, not by Cob-ID: please review them "
                            "in the Info window.");
}

QString exportFailed(const QString &fileName, const QString &why)
{
    return QStringLiteral("Error! The file ") + fileName + QStringLiteral(" could not be written (") + why
           + QStringLiteral(").");
}

QString csvHeadersDiffer(const QString &expected)
{
    return QStringLiteral("Error! Line 1 of the CSV file must hold the headers of the table: ") + expected;
}

QString csvCellCount(int line, int cells, int columns)
{
    return QStringLiteral("Error! Line %1 of the CSV file holds %2 cells, the table %3 columns.")
        .arg(line)
        .arg(cells)
        .arg(columns);
}

QString csvTooManyRows(int line, int capacity)
{
    return QStringLiteral("Error! Line %1 of the CSV file is one row too many: the table holds %2 rows.")
        .arg(line)
        .arg(capacity);
}

QString csvUnclosedQuote(int line)
{
    return QStringLiteral("Error! The quoted cell opened on line %1 of the CSV file is not closed.").arg(line);
}

QString csvEmptyKey(int line, const QString &column)
{
    return QStringLiteral("Error! Line %1 of the CSV file has an empty \"%2\": the rows after it would be lost.")
        .arg(line)
        .arg(column);
}

QString csvNotInCodePage(int row, const QString &column, const QString &text)
{
    const QString tail = QStringLiteral(" holds characters that the CSV file's code page (Windows-1252) cannot hold. "
                                        "Nothing has been written.");
    // A row of 0 or below names the header only, because the header text is the column name
    // itself.
    if (row <= 0)
        return QStringLiteral("Error! The header \"%1\"").arg(column) + tail;
    return QStringLiteral("Error! Row %1, column \"%2\": the text \"%3\"").arg(row).arg(column, text) + tail;
}

QString importFailed(const QString &fileName, const QString &why)
{
    return QStringLiteral("Error! The file ") + fileName + QStringLiteral(" could not be read (") + why
           + QStringLiteral(").");
}

// Each non-zero count adds one phrase: (2, 0, 1) gives "Paste: 2 row(s) past the last row of the
// table and 1 value(s) that their column does not take were not pasted."
QString pasteLeftOut(int rows, int columns, int refusedValues)
{
    QStringList parts;
    if (rows > 0)
        parts << QString::number(rows) + QStringLiteral(" row(s) past the last row of the table");
    if (columns > 0)
        parts << QString::number(columns) + QStringLiteral(" column(s) past the last column");
    if (refusedValues > 0)
        parts << QString::number(refusedValues) + QStringLiteral(" value(s) that their column does not take");
    if (parts.isEmpty())
        return {};
    // One phrase stands alone. Two phrases are joined by " and ". Three phrases get ", " between
    // the first two and " and " before the last.
    QString list = parts.takeFirst();
    if (!parts.isEmpty()) {
        const QString last = parts.takeLast();
        for (const QString &p : std::as_const(parts))
            list += QStringLiteral(", ") + p;
        list += QStringLiteral(" and ") + last;
    }
    return QStringLiteral("Paste: ") + list + QStringLiteral(" were not pasted.");
}

QString integerForm()
{
    return QStringLiteral("decimal, or hexadecimal with 0x or $ (8192 = 0x2000 = $2000)");
}

QString pickListRefused(const QString &typed, const QString &items)
{
    return QStringLiteral("\"%1\" is not in the list. Type one of: %2").arg(typed, items);
}

QString pickListTakes(const QString &item)
{
    return QStringLiteral("Tab or Enter takes \"%1\"").arg(item);
}

QString discardChanges()
{
    return QStringLiteral("Discard your changes?");
}

QString pasteNoText()
{
    return QStringLiteral("Paste: the clipboard holds no text. Copy cells (tab-separated text) before pasting them.");
}

namespace {

// The phrase shared by the DeviceNet messages: (7, 3) gives "byte 3 of the slave ID = 7".
QString slaveByte(int slaveId, int byte)
{
    return QStringLiteral("byte ") + QString::number(byte) + QStringLiteral(" of the slave ID = ")
           + QString::number(slaveId);
}

} // namespace

// An offset of 40 in a 32-byte area reads "... is outside the PROFINET array (0 to 31)."
QString deviceNetOffsetOutside(const QString &direction, int slaveId, int byte, int offset, int size)
{
    // An array of no byte has no last offset to show.
    return QStringLiteral("Error in ") + direction + QStringLiteral("! The offset ") + QString::number(offset)
           + QStringLiteral(" of ") + slaveByte(slaveId, byte)
           + (size > 0 ? QStringLiteral(" is outside the PROFINET array (0 to ") + QString::number(size - 1)
                             + QStringLiteral(").")
                       : QStringLiteral(" is outside the PROFINET array, which holds no byte."));
}

// The last placeable byte is keyBytes - 1: a keyBytes of 8 reads "only bytes 0 to 7".
QString deviceNetByteBeyondKey(const QString &direction, int slaveId, int byte, int keyBytes)
{
    return QStringLiteral("Error in ") + direction + QStringLiteral("! The ") + slaveByte(slaveId, byte)
           + QStringLiteral(" cannot be placed in the PROFINET array: only bytes 0 to ") + QString::number(keyBytes - 1)
           + QStringLiteral(" of a slave can be (choose None).");
}

// entries is the capacity that was passed, and byte is the first byte beyond it.
QString deviceNetTooManyBytes(const QString &direction, int slaveId, int byte, int entries)
{
    return QStringLiteral("Error in ") + direction + QStringLiteral("! More than ") + QString::number(entries)
           + QStringLiteral(" bytes are placed in the PROFINET array: the ") + slaveByte(slaveId, byte)
           + QStringLiteral(" is one too many.");
}

QString deviceNetOffsetsFollowPosition(const QString &offsetFileName)
{
    return QStringLiteral("Rows have been inserted or deleted. The offsets saved in ") + offsetFileName
           + QStringLiteral(" follow the slaves by position, not by ID: review them in \"Define Offset\".");
}

} // namespace EditorTexts
