#include "core/compiler/NodeGuardTable.h"

#include "core/compiler/CompileTable.h"
#include "core/editors/CanopenFiles.h"
#include "core/compiler/ImageBytes.h"

void NodeGuardTable::reset()
{
    m_bytes = QByteArray(Size, '\0');
    m_count = 0;
}

bool NodeGuardTable::read(const QString &projectFolder, QString *error)
{
    const CompileTable file = CompileTable::read(projectFolder, CanopenFiles::nodeGuardSpec().fileName);
    if (file.unreadable()) {
        *error = file.error();
        return false;
    }
    for (const CompileTable::Row &row : file.rootRows()) {
        if (m_count >= Rows)
            break;
        // The node is the row's key: without it the device would guard node 0, so the compile is
        // refused. A time that is missing or not a number is written as 0.
        qint32 nodeId = 0;
        if (!row.required(QLatin1StringView("NodeID"), nodeId, error))
            return false;
        const int at = m_count * RowSize;
        ImageBytes::put16(m_bytes, at, quint32(row.intOr(QLatin1StringView("GuardTime"), 0)));
        ImageBytes::put8(m_bytes, at + 2, quint32(nodeId));
        ImageBytes::put8(m_bytes, at + 3, quint32(row.intOr(QLatin1StringView("LifeTimeFactor"), 0)));
        ++m_count;
    }
    return true;
}
