#pragma once
#include <QList>
#include <QString>
#include <array>

#include "core/editors/TableFile.h"
#include "core/editors/TableRegistration.h"

// The five table files of the CANopen converter types (8, 24, 33):
//   SDO_Server_CANopen.xml  root "EtherNetIP_to_SDO_CANopen", sections "SDO_Read", "SDO_Write"
//   SDO_Client_CANopen.xml  same root and sections
//   PDO_CANopen.xml         same root, sections "Receive_PDO", "Transmit_PDO"
//   NodeGuard.xml           root "Node_Guarding", rows directly under the root
//   ReStart_CANopen.xml     root "Enable_ReStart_CANopen", 127 rows directly under the root
// Every value is the cell text as typed; nothing is converted on the way to or from the file.
// Check boxes hold "Y" when checked; anything else counts as unchecked.

struct SdoServerRow {
    QString index, subIndex, nByte;
    std::array<QString, 4> address;    // "Address_B1".."Address_B4"
    QString mnemonic;

    TableFile::Row cells() const;      // in attribute order
    static SdoServerRow fromCells(const TableFile::Row &cells);
};

struct SdoClientRow {
    QString deviceId, index, subIndex, nByte, pollTime;
    QString onChange;                  // "SDO_Write" table only
    std::array<QString, 4> address;
    QString mnemonic;

    TableFile::Row cells(bool writeTable) const;
    static SdoClientRow fromCells(const TableFile::Row &cells, bool writeTable);
};

struct PdoRow {
    QString cobId, addId, dimension;
    std::array<QString, 8> address;    // "Address_B1".."Address_B8"
    QString timeOut;                   // "Receive_PDO" only
    QString sendTime, onChange, enableSync, numSync;  // "Transmit_PDO" only
    QString mnemonic;

    TableFile::Row cells(bool transmit) const;
    static PdoRow fromCells(const TableFile::Row &cells, bool transmit);
};

struct NodeGuardRow {
    QString nodeId, guardTime, lifeTimeFactor, mnemonic;

    TableFile::Row cells() const;
    static NodeGuardRow fromCells(const TableFile::Row &cells);
};

struct ReStartRow {
    QString enableReStart = QStringLiteral("N");
    QString mnemonic;

    TableFile::Row cells() const;
    static ReStartRow fromCells(const TableFile::Row &cells);
};

// "first" is the first section of the file ("SDO_Read" / "Receive_PDO"), "second" the other.
struct SdoServerTables { QList<SdoServerRow> read, write; };
struct SdoClientTables { QList<SdoClientRow> read, write; };
struct PdoTables { QList<PdoRow> receive, transmit; };

// What a reader returns: the status of the file, why it could not be parsed, the rows, and the
// first row that lacked a required attribute (its cells are empty).
template <class Data>
struct CanopenRead {
    TableFile::Status status = TableFile::Status::Missing;
    QString error;
    Data data{};
    int incompleteSection = -1;
    int incompleteRow = -1;            // 0-based row of that section
    QString incompleteAttribute;
    int emptyKeySection = -1;          // the first row whose key cell is empty
    int emptyKeyRow = -1;
    QString emptyKeyAttribute;

    bool ok() const { return status == TableFile::Status::Ok; }
    bool missing() const { return status == TableFile::Status::Missing; }
    bool complete() const { return incompleteRow < 0; }
};

namespace CanopenFiles {

constexpr int SdoServerRows = 500;     // per table
constexpr int SdoClientRows = 256;
constexpr int PdoRows = 30;
constexpr int NodeGuardRows = 32;
constexpr int ReStartNodes = 127;

// The SW_VERSION of these files: "1.001" for type 33, "1.512" for every other type.
QString swVersion(int converterType);

// The registrations of the five files, in the catalogue's order.
const QList<const TableRegistration *> &registrations();
const TableRegistration &sdoServer();
const TableRegistration &sdoClient();
const TableRegistration &pdo();
const TableRegistration &nodeGuard();
const TableRegistration &reStart();

// Their shapes, from the registrations.
const TableFileSpec &sdoServerSpec();
const TableFileSpec &sdoClientSpec();
const TableFileSpec &pdoSpec();
const TableFileSpec &nodeGuardSpec();
const TableFileSpec &reStartSpec();

CanopenRead<SdoServerTables> readSdoServer(const QString &path);
CanopenRead<SdoClientTables> readSdoClient(const QString &path);
CanopenRead<PdoTables> readPdo(const QString &path);
CanopenRead<QList<NodeGuardRow>> readNodeGuard(const QString &path);
// Every row of the file in order (row i is node i + 1); the editor uses the first 127.
CanopenRead<QList<ReStartRow>> readReStart(const QString &path);

// Each writer rebuilds the whole document from the rows given and replaces the file.
bool writeSdoServer(const QString &path, const SdoServerTables &tables, const QString &swVersion,
                    QString *error = nullptr);
bool writeSdoClient(const QString &path, const SdoClientTables &tables, const QString &swVersion,
                    QString *error = nullptr);
bool writePdo(const QString &path, const PdoTables &tables, const QString &swVersion, QString *error = nullptr);
bool writeNodeGuard(const QString &path, const QList<NodeGuardRow> &rows, const QString &swVersion,
                    QString *error = nullptr);
// Writes exactly 127 rows: missing ones as "N" with an empty mnemonic, extra ones dropped.
bool writeReStart(const QString &path, const QList<ReStartRow> &rows, const QString &swVersion,
                  QString *error = nullptr);

} // namespace CanopenFiles
