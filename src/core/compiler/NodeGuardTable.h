#pragma once
#include <QByteArray>
#include <QString>

// The node-guard table: 128 rows of 4 bytes (uint16 guard time, uint8 node ID, uint8 life
// time factor); rows beyond the row count are zero.
class NodeGuardTable {
public:
    static constexpr int Rows = 128;
    static constexpr int RowSize = 4;
    static constexpr int Size = Rows * RowSize;

    static QString fileName() { return QStringLiteral("NodeGuard.xml"); }

    NodeGuardTable() { reset(); }
    void reset();

    // Every child of the root of NodeGuard.xml is one row, in order. An attribute that is
    // missing or not an integer gives 0 and the row still counts. Only a file that does
    // not parse fails.
    bool read(const QString &projectFolder, QString *error);

    int count() const { return m_count; }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    int m_count = 0;
};
