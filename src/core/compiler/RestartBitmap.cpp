/*
 * Builds the 16-byte restart bitmap from the root rows of ReStart_CANopen.xml.
 */
#include "core/compiler/RestartBitmap.h"

#include "core/compiler/CompileTable.h"

bool RestartBitmap::read(const QString &projectFolder, QString *error)
{
    const CompileTable file = CompileTable::read(projectFolder, fileName());
    if (file.unreadable()) {
        *error = file.error();
        return false;
    }
    const QList<CompileTable::Row> rows = file.rootRows();
    // Rows past the 128th are ignored. Example: a "Y" on row 10 sets bit 2 of byte 1 (0x04).
    // read() only ORs bits in, so a second call keeps earlier bits unless reset() runs between the
    // two calls.
    for (int i = 0; i < rows.size() && i < Bits; ++i) {
        if (rows.at(i).yes(QStringLiteral("Enable_ReStart")))
            m_bytes[i / 8] = char(quint8(m_bytes.at(i / 8)) | (1u << (i % 8)));
    }
    return true;
}
