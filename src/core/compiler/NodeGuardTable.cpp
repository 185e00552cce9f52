#include "core/compiler/NodeGuardTable.h"

#include "core/compiler/CompileTable.h"
#include "core/compiler/ImageBytes.h"

void NodeGuardTable::reset()
{
    m_bytes = QByteArray(Size, '\0');
    m_count = 0;
}

bool NodeGuardTable::read(const QString &projectFolder, QString *error)
{
    const CompileTable file = CompileTable::read(projectFolder, fileName());
    if (file.unreadable()) {
        *error = file.error();
        return false;
    }
    for (const CompileTable::Row &row : file.rootRows()) {
        if (m_count >= Rows)
            break;
        const int at = m_count * RowSize;
        ImageBytes::put16(m_bytes, at, quint32(row.intOr(QStringLiteral("GuardTime"), 0)));
        ImageBytes::put8(m_bytes, at + 2, quint32(row.intOr(QStringLiteral("NodeID"), 0)));
        ImageBytes::put8(m_bytes, at + 3, quint32(row.intOr(QStringLiteral("LifeTimeFactor"), 0)));
        ++m_count;
    }
    return true;
}
