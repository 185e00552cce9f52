#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/editors/TableFile.h"
#include "core/editors/TableRegistration.h"

// The two table files of the DeviceNet master (type 1):
//   DNETM_Net.xml     root "DNET_Net", one "row" per slave directly under the root with
//                     "ID", "NB_IN", "NB_OUT", "Reset_DeviceNet", "Reset_PROFINET", "Mnemonic"
//   DNETM_DefOff.xml  root "Define_Offset", one "Nodo_DNET" per slave in network order, each
//                     with "ByteIN" then "ByteOUT", one "row" per byte with "Offset", "Mnemonic"
// The offsets file names no slave: its n-th node belongs to the n-th row of the network file.

// One row of the network table, cell texts as typed.
struct DNetNetRow {
    QString id, nbIn, nbOut;
    QString resetDeviceNet = QStringLiteral("N");
    QString resetProfinet = QStringLiteral("N");
    QString mnemonic;

    TableFile::Row cells() const;      // in attribute order
    static DNetNetRow fromCells(const TableFile::Row &cells);
};

// One slave as the offset editor holds it: its ID and sizes from the network file, and per
// byte the offset text ("None" or a PROFINET byte offset) and the mnemonic. The lists may be
// shorter than the byte counts (a slave may have 65535 bytes, most of them never placed): a
// byte beyond them is "None" with an empty mnemonic.
struct TSlave_DN {
    quint8 ID = 0;
    quint16 ByteIN = 0;
    quint16 ByteOUT = 0;
    QStringList SL_ByteIN, SL_ByteIN_M;
    QStringList SL_ByteOUT, SL_ByteOUT_M;
};

// One "Nodo_DNET" of the offsets file as it stands: whether it has its two elements, and the
// rows of each in document order (offset text, mnemonic).
struct DNetOffsetNode {
    bool hasByteIn = false;
    bool hasByteOut = false;
    QStringList inOffset, inMnemonic;
    QStringList outOffset, outMnemonic;
};

struct DNetOffsetRead {
    TableFile::Status status = TableFile::Status::Missing;
    QString error;                      // why an existing file could not be parsed
    QList<DNetOffsetNode> nodes;

    bool ok() const { return status == TableFile::Status::Ok; }
    bool missing() const { return status == TableFile::Status::Missing; }
};

namespace DeviceNetFiles {

constexpr int NetRows = 64;
// The text of an offset that does not pass the byte.
inline QString none() { return QStringLiteral("None"); }

QString netFileName();
QString offsetFileName();
// The SW_VERSION of both files: the firmware version of the converter type.
QString swVersion(int converterType);

// The registrations of the two files, in the catalogue's order. The offsets file nests its
// rows two levels deep (node, direction), so it registers no sections: its own reader and
// writer below handle it.
const QList<const TableRegistration *> &registrations();
const TableRegistration &net();
const TableRegistration &offsets();
const TableFileSpec &netSpec();

struct NetRead {
    TableFile::Status status = TableFile::Status::Missing;
    QString error;
    QList<DNetNetRow> rows;
    int incompleteRow = -1;             // 0-based: the first row that lacked a required value
    QString incompleteAttribute;

    bool ok() const { return status == TableFile::Status::Ok; }
    bool missing() const { return status == TableFile::Status::Missing; }
    bool complete() const { return incompleteRow < 0; }
};

NetRead readNet(const QString &path);
bool writeNet(const QString &path, const QList<DNetNetRow> &rows, const QString &swVersion, QString *error = nullptr);

// Whether a row loaded from the network file is saved at another position, as after a row
// inserted or deleted before it: the offsets file, matched by position, then no longer fits.
// A row edited in place, or rows added or removed at the end, move nothing.
bool slavesShifted(const QList<DNetNetRow> &loaded, const QList<DNetNetRow> &saved);

// The offsets file, node by node, every row kept (the editor and the compile each take what
// they use).
DNetOffsetRead readOffsets(const QString &path);
DNetOffsetRead offsetsFromXml(const QByteArray &bytes);

// One slave record per network row, in order, every offset "None" and every mnemonic empty
// (the lists start empty).
// Sizes that do not convert or lie outside 0..65535 give a slave without bytes, an ID outside
// 0..255 the ID 0 (the network check refuses both).
QList<TSlave_DN> slavesFromNet(const QList<DNetNetRow> &rows);
// Fills the records from the file's nodes: node n fills slave n, row i fills byte i while i
// is below the slave's size; extra rows and nodes are ignored. Lists of equal length stay so.
void applyOffsets(QList<TSlave_DN> &slaves, const QList<DNetOffsetNode> &nodes);

// The whole offsets document: one node per slave with exactly its bytes.
QByteArray offsetsToXml(const QList<TSlave_DN> &slaves, const QString &swVersion);
bool writeOffsets(const QString &path, const QList<TSlave_DN> &slaves, const QString &swVersion,
                  QString *error = nullptr);

} // namespace DeviceNetFiles
