#include "core/editors/CanopenFiles.h"

using TableFile::Attribute;
using TableFile::Missing;
using TableFile::Row;
using TableFile::Rows;
using TableFile::Section;

namespace {

QString at(const Row &cells, int i)
{
    return i < cells.size() ? cells.at(i) : QString();
}

QList<Attribute> required(const QStringList &names)
{
    QList<Attribute> list;
    for (const QString &n : names)
        list.append({n, Missing::Required});
    return list;
}

const QStringList kAddress4 = {"Address_B1", "Address_B2", "Address_B3", "Address_B4"};
const QStringList kAddress8 = {"Address_B1", "Address_B2", "Address_B3", "Address_B4",
                               "Address_B5", "Address_B6", "Address_B7", "Address_B8"};

QList<Attribute> sdoServerAttributes()
{
    return required(QStringList{"Index", "SubIndex", "NByte"} + kAddress4 + QStringList{"Mnemonic"});
}

QList<Attribute> sdoClientAttributes(bool writeTable)
{
    QStringList names{"Device_ID", "Index", "SubIndex", "NByte", "Poll_Time"};
    if (writeTable)
        names << "On_Change";
    return required(names + kAddress4 + QStringList{"Mnemonic"});
}

QList<Attribute> pdoAttributes(bool transmit)
{
    // Older files lack "ADD_ID", "EnableSync" and "NumSync"; every other attribute is required.
    QList<Attribute> list{{"COB-ID", Missing::Required}, {"ADD_ID", Missing::No}, {"Dimension", Missing::Required}};
    list += required(kAddress8);
    if (transmit) {
        list += required({"Send_Time", "On_Change"});
        list += {{"EnableSync", Missing::No}, {"NumSync", Missing::Empty}};
    } else {
        list += required({"TimeOut"});
    }
    list += required({"Mnemonic"});
    return list;
}

template <class Data>
CanopenRead<Data> start(const TableFile::ReadResult &r)
{
    CanopenRead<Data> out;
    out.status = r.status;
    out.error = r.error;
    out.incompleteSection = r.incompleteSection;
    out.incompleteRow = r.incompleteRow;
    out.incompleteAttribute = r.incompleteAttribute;
    out.emptyKeySection = r.emptyKeySection;
    out.emptyKeyRow = r.emptyKeyRow;
    out.emptyKeyAttribute = r.emptyKeyAttribute;
    return out;
}

Rows section(const TableFile::ReadResult &r, int i)
{
    return i < r.sections.size() ? r.sections.at(i) : Rows();
}

bool writeSpec(const QString &path, const TableFileSpec &spec, const QList<Rows> &rows, const QString &swVersion,
               QString *error)
{
    return TableFile::write(path, spec.root, spec.sections, rows, swVersion, error);
}

} // namespace

Row SdoServerRow::cells() const
{
    return Row{index, subIndex, nByte} + Row(address.begin(), address.end()) + Row{mnemonic};
}

SdoServerRow SdoServerRow::fromCells(const Row &c)
{
    SdoServerRow r;
    r.index = at(c, 0);
    r.subIndex = at(c, 1);
    r.nByte = at(c, 2);
    for (int i = 0; i < 4; ++i)
        r.address[i] = at(c, 3 + i);
    r.mnemonic = at(c, 7);
    return r;
}

Row SdoClientRow::cells(bool writeTable) const
{
    Row c{deviceId, index, subIndex, nByte, pollTime};
    if (writeTable)
        c << onChange;
    return c + Row(address.begin(), address.end()) + Row{mnemonic};
}

SdoClientRow SdoClientRow::fromCells(const Row &c, bool writeTable)
{
    SdoClientRow r;
    r.deviceId = at(c, 0);
    r.index = at(c, 1);
    r.subIndex = at(c, 2);
    r.nByte = at(c, 3);
    r.pollTime = at(c, 4);
    int k = 5;
    if (writeTable)
        r.onChange = at(c, k++);
    for (int i = 0; i < 4; ++i)
        r.address[i] = at(c, k++);
    r.mnemonic = at(c, k);
    return r;
}

Row PdoRow::cells(bool transmit) const
{
    Row c{cobId, addId, dimension};
    c += Row(address.begin(), address.end());
    if (transmit)
        c << sendTime << onChange << enableSync << numSync;
    else
        c << timeOut;
    c << mnemonic;
    return c;
}

PdoRow PdoRow::fromCells(const Row &c, bool transmit)
{
    PdoRow r;
    r.cobId = at(c, 0);
    r.addId = at(c, 1);
    r.dimension = at(c, 2);
    for (int i = 0; i < 8; ++i)
        r.address[i] = at(c, 3 + i);
    int k = 11;
    if (transmit) {
        r.sendTime = at(c, k++);
        r.onChange = at(c, k++);
        r.enableSync = at(c, k++);
        r.numSync = at(c, k++);
    } else {
        r.timeOut = at(c, k++);
    }
    r.mnemonic = at(c, k);
    return r;
}

Row NodeGuardRow::cells() const
{
    return {nodeId, guardTime, lifeTimeFactor, mnemonic};
}

NodeGuardRow NodeGuardRow::fromCells(const Row &c)
{
    return {at(c, 0), at(c, 1), at(c, 2), at(c, 3)};
}

Row ReStartRow::cells() const
{
    return {enableReStart, mnemonic};
}

ReStartRow ReStartRow::fromCells(const Row &c)
{
    ReStartRow r;
    r.enableReStart = c.isEmpty() ? QStringLiteral("N") : c.at(0);
    r.mnemonic = at(c, 1);
    return r;
}

namespace CanopenFiles {

QString swVersion(int converterType)
{
    return converterType == 33 ? QStringLiteral("1.001") : QStringLiteral("1.512");
}

const TableFileSpec &sdoServerSpec()
{
    static const TableFileSpec spec{QStringLiteral("SDO_Server_CANopen.xml"),
                                    QStringLiteral("EtherNetIP_to_SDO_CANopen"),
                                    {Section{"SDO_Read", sdoServerAttributes()},
                                     Section{"SDO_Write", sdoServerAttributes()}}};
    return spec;
}

const TableFileSpec &sdoClientSpec()
{
    static const TableFileSpec spec{QStringLiteral("SDO_Client_CANopen.xml"),
                                    QStringLiteral("EtherNetIP_to_SDO_CANopen"),
                                    {Section{"SDO_Read", sdoClientAttributes(false)},
                                     Section{"SDO_Write", sdoClientAttributes(true)}}};
    return spec;
}

const TableFileSpec &pdoSpec()
{
    static const TableFileSpec spec{QStringLiteral("PDO_CANopen.xml"), QStringLiteral("EtherNetIP_to_SDO_CANopen"),
                                    {Section{"Receive_PDO", pdoAttributes(false)},
                                     Section{"Transmit_PDO", pdoAttributes(true)}}};
    return spec;
}

const TableFileSpec &nodeGuardSpec()
{
    // Every attribute of a node-guarding row is optional.
    static const TableFileSpec spec{QStringLiteral("NodeGuard.xml"), QStringLiteral("Node_Guarding"),
                                    {Section{QString(),
                                             {{"NodeID", Missing::Empty},
                                              {"GuardTime", Missing::Empty},
                                              {"LifeTimeFactor", Missing::Empty},
                                              {"Mnemonic", Missing::Empty}}}}};
    return spec;
}

const TableFileSpec &reStartSpec()
{
    static const TableFileSpec spec{QStringLiteral("ReStart_CANopen.xml"), QStringLiteral("Enable_ReStart_CANopen"),
                                    {Section{QString(),
                                             {{"Enable_ReStart", Missing::No}, {"Mnemonic", Missing::Empty}}}}};
    return spec;
}

CanopenRead<SdoServerTables> readSdoServer(const QString &path)
{
    const auto r = TableFile::read(path, sdoServerSpec().sections);
    auto out = start<SdoServerTables>(r);
    for (const Row &c : section(r, 0))
        out.data.read.append(SdoServerRow::fromCells(c));
    for (const Row &c : section(r, 1))
        out.data.write.append(SdoServerRow::fromCells(c));
    return out;
}

CanopenRead<SdoClientTables> readSdoClient(const QString &path)
{
    const auto r = TableFile::read(path, sdoClientSpec().sections);
    auto out = start<SdoClientTables>(r);
    for (const Row &c : section(r, 0))
        out.data.read.append(SdoClientRow::fromCells(c, false));
    for (const Row &c : section(r, 1))
        out.data.write.append(SdoClientRow::fromCells(c, true));
    return out;
}

CanopenRead<PdoTables> readPdo(const QString &path)
{
    const auto r = TableFile::read(path, pdoSpec().sections);
    auto out = start<PdoTables>(r);
    for (const Row &c : section(r, 0))
        out.data.receive.append(PdoRow::fromCells(c, false));
    for (const Row &c : section(r, 1))
        out.data.transmit.append(PdoRow::fromCells(c, true));
    return out;
}

CanopenRead<QList<NodeGuardRow>> readNodeGuard(const QString &path)
{
    const auto r = TableFile::read(path, nodeGuardSpec().sections);
    auto out = start<QList<NodeGuardRow>>(r);
    for (const Row &c : section(r, 0))
        out.data.append(NodeGuardRow::fromCells(c));
    return out;
}

CanopenRead<QList<ReStartRow>> readReStart(const QString &path)
{
    const auto r = TableFile::read(path, reStartSpec().sections);
    auto out = start<QList<ReStartRow>>(r);
    for (const Row &c : section(r, 0))
        out.data.append(ReStartRow::fromCells(c));
    return out;
}

bool writeSdoServer(const QString &path, const SdoServerTables &t, const QString &swVersion, QString *error)
{
    Rows a, b;
    for (const auto &r : t.read)
        a.append(r.cells());
    for (const auto &r : t.write)
        b.append(r.cells());
    return writeSpec(path, sdoServerSpec(), {a, b}, swVersion, error);
}

bool writeSdoClient(const QString &path, const SdoClientTables &t, const QString &swVersion, QString *error)
{
    Rows a, b;
    for (const auto &r : t.read)
        a.append(r.cells(false));
    for (const auto &r : t.write)
        b.append(r.cells(true));
    return writeSpec(path, sdoClientSpec(), {a, b}, swVersion, error);
}

bool writePdo(const QString &path, const PdoTables &t, const QString &swVersion, QString *error)
{
    Rows a, b;
    for (const auto &r : t.receive)
        a.append(r.cells(false));
    for (const auto &r : t.transmit)
        b.append(r.cells(true));
    return writeSpec(path, pdoSpec(), {a, b}, swVersion, error);
}

bool writeNodeGuard(const QString &path, const QList<NodeGuardRow> &rows, const QString &swVersion, QString *error)
{
    Rows a;
    for (const auto &r : rows)
        a.append(r.cells());
    return writeSpec(path, nodeGuardSpec(), {a}, swVersion, error);
}

bool writeReStart(const QString &path, const QList<ReStartRow> &rows, const QString &swVersion, QString *error)
{
    Rows a;
    for (int i = 0; i < ReStartNodes; ++i)
        a.append(i < rows.size() ? rows.at(i).cells() : ReStartRow().cells());
    return writeSpec(path, reStartSpec(), {a}, swVersion, error);
}

} // namespace CanopenFiles
