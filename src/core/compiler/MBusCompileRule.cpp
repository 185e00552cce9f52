/*
 * Compiles an M-Bus gateway project. fill reads the ParGen settings, then reads and lays out the
 * network file, then checks the variables, the data area and the image size, and only after that
 * writes anything. It fills two parameter blocks from their reset images and the settings, and
 * builds the network image twice, with file offsets based at 1 and at ParamBlock::Size + 1. For
 * the SNMP agent it adds either the trap table (map type 1) or the value list. Job carries what
 * was read once, so that imageSize, buildImage, buildValueList and fillBlocks agree; imageSize
 * must count exactly the bytes buildImage writes.
 */
#include "core/compiler/MBusCompileRule.h"

#include <QDir>

#include "core/compiler/CompileContext.h"
#include "core/compiler/ImageBytes.h"
#include "core/compiler/SnmpAgentFields.h"
#include "core/compiler/SnmpTrapTable.h"
#include "core/editors/SnmpTrapFile.h"
#include "core/mbus/MBusLayout.h"
#include "core/mbus/MBusNetworkChecks.h"
#include "core/mbus/MBusNetworkFile.h"
#include "core/mbus/MBusTables.h"
#include "core/params/SnmpMapType.h"
#include "core/shell/VariantCatalogue.h"

namespace {

// What the settings of ParGen.xml give the image and the blocks (only when the file exists).
struct Settings {
    // When false there is no trailer in the image, and the blocks keep their reset values apart
    // from the map type byte.
    bool present = false;
    // These defaults are used for any missing PROFINET_IPn, PROFINET_SMn or PROFINET_GATn key.
    quint8 ip[4] = {192, 168, 0, 5};
    quint8 mask[4] = {255, 255, 255, 0};
    quint8 gateway[4] = {192, 168, 0, 1};
    quint8 enGat = 0;
    // Stored in the trailer and at 120 and 364 of the blocks. readSettings bounds it by a limit
    // that depends on the type.
    quint16 dataArea = 0;
    qint32 meterBaud = 0;
    qint32 meterPar = 0;
    quint32 meterReqDelay = 0;
    quint8 workingMode = 0;
    quint8 nsErrorCode = 0;
};

struct Job {
    bool snmpAgent = false;
    int mapType = 0;
    // The whole network file. The layout refers into it by index, through Node::index and
    // Variable::index.
    QList<TNodo> nodes;
    MBusLayout::Layout layout;
    Settings settings;
};

// Unlike pg.value, which falls back to a default, a missing or non-integer key here is an error
// naming ParGen.xml and the key.
bool requiredKey(const CompileParGen &pg, const char *key, qint32 &value, QString *error)
{
    const std::optional<qint32> v = pg.optValue(QLatin1String(key));
    if (!v) {
        *error = QStringLiteral("%1: the element \"%2\" is missing or not an integer.")
                     .arg(CompileParGen::fileName(), QLatin1String(key));
        return false;
    }
    value = *v;
    return true;
}

bool readSettings(const CompileParGen &pg, bool snmpAgent, Settings &s, QString *error)
{
    // Without ParGen.xml this returns true with every default and no error. Only an existing file
    // must hold the three meter keys.
    s.present = pg.exists();
    if (!s.present)
        return true;
    for (int i = 0; i < 4; ++i) {
        // The quint8 casts keep the low byte only, so a value of 300 is stored as 44.
        s.ip[i] = quint8(pg.value(QStringLiteral("PROFINET_IP%1").arg(i + 1), s.ip[i]));
        s.mask[i] = quint8(pg.value(QStringLiteral("PROFINET_SM%1").arg(i + 1), s.mask[i]));
        s.gateway[i] = quint8(pg.value(QStringLiteral("PROFINET_GAT%1").arg(i + 1), s.gateway[i]));
    }
    s.enGat = quint8(pg.value(QStringLiteral("PROFINET_EN_GAT"), 0));
    // The SNMP agent always uses SnmpDataAreaLimit. Otherwise PROFINET_NB_OUT is clamped to
    // 1..DataAreaLimit: 0 becomes 1, and a missing key gives DataAreaLimit.
    s.dataArea = snmpAgent ? quint16(MBusCompileRule::SnmpDataAreaLimit)
                           : quint16(qBound(1, pg.value(QStringLiteral("PROFINET_NB_OUT"), MBusCompileRule::DataAreaLimit),
                                            MBusCompileRule::DataAreaLimit));
    qint32 delay = 0;
    if (!requiredKey(pg, "Meter_Baud", s.meterBaud, error) || !requiredKey(pg, "Meter_Par", s.meterPar, error)
        || !requiredKey(pg, "Meter_Req_Delay", delay, error))
        return false;
    s.meterReqDelay = quint32(delay);
    // The SNMP agent always has working mode 0, which also feeds the layout mode in fill.
    s.workingMode = snmpAgent ? 0 : quint8(pg.value(QStringLiteral("Working_mode"), 0));
    s.nsErrorCode = quint8(pg.value(QStringLiteral("Meter_NS_Error_Code"), 0));
    return true;
}

quint8 dataFieldCode(int dim)
{
    // A Dimension of 0–7 picks its code from the table; any other value gives 2, the same as
    // Dimension 1.
    static const quint8 codes[] = {1, 2, 4, 7, 3, 6, 5, 13};
    return dim >= 0 && dim < 8 ? codes[dim] : 2;
}

quint8 functionCode(int funField)
{
    // Swaps 1 and 2 and passes other values through, e.g. 1 → 2, 2 → 1, 3 → 3. Values above 255
    // keep their low byte when stored.
    return funField == 1 ? 2 : funField == 2 ? 1 : quint8(funField);
}

bool storesVifText(const TVariabile &v)
{
    return v.Type_Of_Data == MBusTables::TodAscii;
}

int variableRecordSize(const Job &job)
{
    // The SNMP agent's extra byte holds Post_Operation at +26.
    return MBusCompileRule::VariableRecordSize + (job.snmpAgent ? 1 : 0);
}

int imageSize(const Job &job)
{
    // Counts an 8-byte header, 23 bytes per node, one record per variable, the ASCII VIF texts,
    // and the trailer when settings exist. Example: one node with two non-ASCII variables on the
    // PROFINET type, with settings, gives 8 + 23 + 2·26 + 26 = 109.
    int size = 8;
    for (const MBusLayout::Node &n : job.layout.nodes) {
        size += MBusCompileRule::NodeRecordSize + int(n.variables.size()) * variableRecordSize(job);
        for (const MBusLayout::Variable &v : n.variables) {
            const TVariabile &var = job.nodes.at(n.index).Var_List.at(v.index);
            if (storesVifText(var))
                size += int(var.VIF_ASCII.size());
        }
    }
    return size + (job.settings.present ? MBusCompileRule::TrailerSize : 0);
}

quint8 optionBits(const TVariabile &v, const Job &job)
{
    quint8 bits = 0;
    // The four conversion options map to bits 0–3 only without the SNMP agent or with map type 1.
    // Conv_Float adds bit 4 only for the SNMP agent with map type 1. Only the value 1 sets a bit,
    // so an SNMP agent with another map type always gets 0.
    if (!job.snmpAgent || job.mapType == 1) {
        if (v.BCDtoINT == 1)
            bits |= 0x01;
        if (v.SWAP == 1)
            bits |= 0x02;
        if (v.TP_Mod_Regs == 1)
            bits |= 0x04;
        if (v.ForceInteger32 == 1)
            bits |= 0x08;
    }
    if (job.snmpAgent && job.mapType == 1 && v.Conv_Float == 1)
        bits |= 0x10;
    return bits;
}

// The network image whose first byte sits at file offset `start`.
QByteArray buildImage(const Job &job, int start)
{
    // Laid out as a header, node records, variable records, VIF texts, then the trailer. Every
    // stored position adds `start`, making it a file offset; with start 1 the node table word
    // reads 9.
    QByteArray bytes(imageSize(job), '\0');
    const int varSize = variableRecordSize(job);
    int variables = 0;
    for (const MBusLayout::Node &n : job.layout.nodes)
        variables += int(n.variables.size());
    const int nodeBase = 8;
    const int varBase = nodeBase + int(job.layout.nodes.size()) * MBusCompileRule::NodeRecordSize;
    // `text` walks through the VIF texts. Once the loop ends it points at the trailer, which both
    // the header and the trailer writes rely on.
    int text = varBase + variables * varSize;
    int varAt = varBase;
    int nodeAt = nodeBase;
    for (const MBusLayout::Node &n : job.layout.nodes) {
        const TNodo &node = job.nodes.at(n.index);
        const quint32 address = quint32(MBusNetworkFile::nodeAddress(node));
        ImageBytes::put8(bytes, nodeAt + 0, node.Node_ID_Type);
        for (int i = 0; i < 4; ++i)   // most significant byte first
            ImageBytes::put8(bytes, nodeAt + 1 + i, (address >> (24 - 8 * i)) & 0xFF);
        ImageBytes::put16(bytes, nodeAt + 5, quint32(n.variables.size()));
        // The file offset of this node's first variable record. Variables follow in node order, so
        // each node's records are contiguous.
        ImageBytes::put32(bytes, nodeAt + 7, quint32(start + varAt));
        ImageBytes::put8(bytes, nodeAt + 11, node.Send_SNK);
        ImageBytes::put8(bytes, nodeAt + 12, node.Reset_App);
        ImageBytes::put8(bytes, nodeAt + 13, node.Node_State);
        ImageBytes::put16(bytes, nodeAt + 14, quint32(n.statusAddress));
        ImageBytes::put8(bytes, nodeAt + 16, node.Ident_Num);
        ImageBytes::put16(bytes, nodeAt + 17, quint32(n.identAddress));
        ImageBytes::put8(bytes, nodeAt + 19, node.BCDtoINT_IN);
        ImageBytes::put8(bytes, nodeAt + 20, quint32(node.Swap_Ident) & 0xFF);
        ImageBytes::put8(bytes, nodeAt + 21, node.Var_List_Type);
        // Cut_After is stored plus one.
        ImageBytes::put8(bytes, nodeAt + 22, quint32(node.Cut_After) + 1);
        nodeAt += MBusCompileRule::NodeRecordSize;
        for (const MBusLayout::Variable &lv : n.variables) {
            const TVariabile &v = node.Var_List.at(lv.index);
            const bool vif = storesVifText(v);
            ImageBytes::put8(bytes, varAt + 0, quint32(v.Type_Of_Data) & 0xFF);
            ImageBytes::put8(bytes, varAt + 1, functionCode(v.Function_Field));
            ImageBytes::put8(bytes, varAt + 2, dataFieldCode(v.Dimension));
            ImageBytes::put16(bytes, varAt + 3, quint32(lv.address));
            ImageBytes::put8(bytes, varAt + 5, lv.scale ? 1 : 0);
            ImageBytes::put16(bytes, varAt + 6, quint32(lv.end));
            ImageBytes::put8(bytes, varAt + 8, quint32(v.Unita) & 0xFF);
            ImageBytes::put32(bytes, varAt + 9, v.Storage_Number);
            ImageBytes::put32(bytes, varAt + 13, quint32(v.Tariff));
            ImageBytes::put8(bytes, varAt + 17, v.VIFE);
            ImageBytes::put8(bytes, varAt + 18, optionBits(v, job));
            // Length is stored only for Dimension 7, the last table entry, and as its low byte.
            ImageBytes::put8(bytes, varAt + 19, v.Dimension == 7 ? quint32(v.Length) & 0xFF : 0);
            ImageBytes::put8(bytes, varAt + 20, vif ? quint32(v.VIF_ASCII.size()) : 0);
            // Written for every variable. For a non-ASCII variable it points where its text would
            // start and the length byte at +20 is 0.
            ImageBytes::put32(bytes, varAt + 21, quint32(start + text));
            ImageBytes::put8(bytes, varAt + 25, v.Position);
            if (job.snmpAgent)
                ImageBytes::put8(bytes, varAt + 26, v.Post_Operation);
            if (vif) {
                // The text is stored last character first.
                for (qsizetype i = v.VIF_ASCII.size() - 1; i >= 0; --i)
                    ImageBytes::put8(bytes, text++, v.VIF_ASCII.at(i).unicode() & 0xFF);
            }
            varAt += varSize;
        }
    }
    ImageBytes::put32(bytes, 0, quint32(start + nodeBase));
    // The second header word is the trailer's file offset, even when no trailer is written.
    ImageBytes::put32(bytes, 4, quint32(start + text));
    const Settings &s = job.settings;
    // The trailer is written only with settings, matching the TrailerSize that imageSize adds.
    if (s.present) {
        for (int i = 0; i < 4; ++i) {
            ImageBytes::put8(bytes, text + i, s.ip[i]);
            ImageBytes::put8(bytes, text + 4 + i, s.mask[i]);
            ImageBytes::put8(bytes, text + 8 + i, s.gateway[i]);
        }
        ImageBytes::put8(bytes, text + 12, s.enGat);
        ImageBytes::put16(bytes, text + 13, 34964);
        ImageBytes::put16(bytes, text + 15, s.dataArea);
        ImageBytes::put8(bytes, text + 17, quint32(s.meterBaud) & 0xFF);
        ImageBytes::put8(bytes, text + 18, quint32(s.meterPar) & 0xFF);
        ImageBytes::put32(bytes, text + 19, s.meterReqDelay);
        // Only the low byte of the node count is kept, so 256 nodes would store 0.
        ImageBytes::put8(bytes, text + 23, quint32(job.layout.nodes.size()) & 0xFF);
        ImageBytes::put8(bytes, text + 24, s.workingMode);
        ImageBytes::put8(bytes, text + 25, s.nsErrorCode);
    }
    return bytes;
}

void putAddressSet(ParamBlock &block, const Settings &s)
{
    for (int i = 0; i < 4; ++i) {
        block.put8(40 + i, s.ip[i]);
        block.put8(44 + i, s.mask[i]);
        // With the gateway disabled (enGat 0) every gateway byte is 255, whatever PROFINET_GATn
        // holds.
        block.put8(48 + i, s.enGat == 0 ? 255 : s.gateway[i]);
    }
}

void fillBlocks(const Job &job, const CompileParGen &pg, ParamBlock &first, ParamBlock &second)
{
    const Settings &s = job.settings;
    // The map type is written even without ParGen.xml; everything after the return needs settings.
    second.put8(876, quint32(job.mapType));
    if (!s.present)
        return;
    // Example: Meter_Baud 5 and Meter_Par 1 give 9600 and parity code 2, written to both blocks.
    const quint32 rate = MBusCompileRule::bitRate(s.meterBaud);
    const quint32 parity = MBusCompileRule::parityCode(s.meterPar);
    const QString station = pg.text(QStringLiteral("PROFINET_NAME_STA"), QStringLiteral("devicename1"));

    first.put32(12, rate);
    first.put16(18, parity);
    putAddressSet(first, s);
    first.put16(54, 34964);
    first.put16(56, 34964);
    first.put32(60, rate);
    first.put16(66, parity);
    first.putText(80, 16, station);
    first.put32(116, 4);
    first.put32(120, s.dataArea);

    putAddressSet(second, s);
    second.put16(54, 502);
    second.put16(56, 502);
    second.putText(344, 16, station);
    second.put32(360, 4);
    second.put32(364, s.dataArea);
    second.put32(508, rate);
    second.put8(523, parity);

    if (job.snmpAgent) {
        const qint32 aux = pg.value(QStringLiteral("SNMP_AUX_INT_DIM"), 0);
        // SNMP_AUX_INT_DIM 1 gives 4 and 2 gives 8; any other value, or a missing key, gives 2.
        first.put32(324, aux == 1 ? 4 : aux == 2 ? 8 : 2);
        SnmpAgentOffsets at;
        at.flags = 776;
        at.stationName = -1;
        at.user = 780;
        at.authentication = 800;
        at.privacy = 816;
        at.contact = 832;
        at.location = 848;
        SnmpAgentFields::write(pg, second, at);
    }
}

void putValueEntry(QByteArray &bytes, int at, int address, int bits, bool onTimer, quint32 timer, const QString &community,
                   const QString &description, const QString &ip)
{
    // Bytes 2–3 and 6 stay zero. The community and description are cut to 15 characters for their
    // 16-byte fields.
    ImageBytes::put16(bytes, at + 0, quint32(address));
    ImageBytes::put16(bytes, at + 4, quint32(bits));
    ImageBytes::put8(bytes, at + 7, onTimer ? SnmpTrapTable::OnTimer : 0);
    ImageBytes::put32(bytes, at + 8, timer);
    ImageBytes::putText(bytes, at + 12, 16, community.left(15));
    ImageBytes::putText(bytes, at + 28, 16, description.left(15));
    ImageBytes::put32(bytes, at + 44, SnmpTrapTable::ipNumber(ip));
}

// The SNMP value list of the published values (the layout in SNMP slots); the entry count.
int buildValueList(const Job &job, QByteArray &bytes)
{
    int count = 0;
    // Per node this writes the status entry (24 bits) if published, the ident entry (64), then
    // each variable (160). Entries past ValueListEntries are dropped without an error.
    auto room = [&] { return count < MBusCompileRule::ValueListEntries; };
    for (const MBusLayout::Node &n : job.layout.nodes) {
        const TNodo &node = job.nodes.at(n.index);
        if (n.status && room())
            putValueEntry(bytes, MBusCompileRule::ValueListEntrySize * count++, n.statusAddress, 24, node.NS_OnTimer,
                          node.NS_Timer, node.NS_CommName, node.NS_Desc, node.NS_IP_Add);
        if (n.ident && room())
            putValueEntry(bytes, MBusCompileRule::ValueListEntrySize * count++, n.identAddress, 64, node.IN_OnTimer,
                          node.IN_Timer, node.IN_CommName, node.IN_Desc, node.IN_IP_Add);
        for (const MBusLayout::Variable &lv : n.variables) {
            if (!room())
                break;
            const TVariabile &v = node.Var_List.at(lv.index);
            putValueEntry(bytes, MBusCompileRule::ValueListEntrySize * count++, lv.address, 160, v.Var_OnTimer, v.Var_Timer,
                          v.Var_CommName, v.Var_Desc, v.Var_IP_Add);
        }
    }
    return count;
}

// The variables laid out must be ones the device can read (the project check refuses the same
// in every variable of the file).
bool checkVariables(const Job &job, QString *error)
{
    for (const MBusLayout::Node &n : job.layout.nodes) {
        for (const MBusLayout::Variable &lv : n.variables) {
            // The first faulty variable stops the compile with its message.
            const QString fault = MBusNetworkChecks::variableFault(n.index, lv.index, job.nodes.at(n.index).Var_List.at(lv.index));
            if (!fault.isEmpty()) {
                *error = fault;
                return false;
            }
        }
    }
    return true;
}

} // namespace

namespace MBusCompileRule {

ParamBlock firstBlockReset(bool snmpAgent)
{
    ParamBlock b;
    // The mode value goes to byte 58 as 16 bits in the first block and to byte 96 as one byte; the
    // second block has it at byte 59.
    const quint32 mode = snmpAgent ? 224 : 192;
    b.put32(0, 125000);
    b.put32(12, 9600);
    b.put16(16, 8);
    const quint8 ip[] = {192, 168, 2, 205};
    for (int i = 0; i < 4; ++i) {
        b.put8(40 + i, ip[i]);
        b.put8(44 + i, i < 3 ? 255 : 0);
        b.put8(48 + i, 255);
    }
    b.put16(52, 10000);
    b.put16(54, 10001);
    b.put16(56, 10001);
    b.put16(58, mode);
    b.put32(60, 2400);
    b.put16(64, 8);
    b.put16(66, 2);
    b.put8(96, mode);
    return b;
}

ParamBlock secondBlockReset(bool snmpAgent)
{
    ParamBlock b;
    b.put32(0, 250000);
    b.put32(4, 250000);
    b.put32(8, 9600);
    const quint8 ip[] = {192, 168, 0, 5};
    const quint8 peer[] = {192, 168, 0, 10};
    for (int i = 0; i < 4; ++i) {
        b.put8(40 + i, ip[i]);
        b.put8(44 + i, i < 3 ? 255 : 0);
        b.put8(48 + i, 255);
        b.put8(72 + i, peer[i]);
    }
    b.put16(52, 10000);
    b.put8(59, snmpAgent ? 224 : 192);
    b.put32(60, 9600);
    const quint8 serial[] = {1, 0, 0, 1, 0, 0, 8, 0, 0, 8};
    for (int i = 0; i < 10; ++i)
        b.put8(526 + i, serial[i]);
    b.put8(570, 191);
    b.put8(590, 1);
    b.put32(596, 0x68800);
    b.put32(600, 120000);
    return b;
}

quint32 bitRate(qint32 index)
{
    // Example: index 5 gives 9600, and -1 or 8 give 2400.
    static const quint32 rates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
    return index >= 0 && index < 8 ? rates[index] : 2400;
}

quint32 parityCode(qint32 meterPar)
{
    // Example: 1 → 2 and 2 → 3. A value of -1 gives 0 through unsigned wraparound.
    return meterPar == 0 ? 0 : quint32(meterPar) + 1u;
}

bool fill(CompileContext &context, QString *error)
{
    Job job;
    job.snmpAgent = VariantCatalogue::record(context.type()).snmpAgent;
    const CompileParGen &pg = context.parGen();
    // Only the SNMP agent has a map type; it comes from which keys ParGen.xml holds.
    job.mapType = job.snmpAgent ? SnmpMapType::ofMBusKeys(pg.keys()) : 0;
    // Settings must be read before the layout, which uses the working mode.
    if (!readSettings(pg, job.snmpAgent, job.settings, error))
        return false;

    const MBusNetworkFile::ReadResult network =
        MBusNetworkFile::read(QDir(context.projectFolder()).filePath(MBusNetworkFile::fileName()), job.snmpAgent);
    // Only a network file that exists but cannot be read stops the compile; a missing one goes on
    // with the nodes the result holds.
    if (!network.ok() && !network.missing()) {
        *error = network.error;
        return false;
    }
    job.nodes = network.nodes;
    job.layout = MBusLayout::compute(job.nodes, MBusLayout::Mode::compiled(job.snmpAgent, job.mapType, job.settings.workingMode));
    if (!checkVariables(job, error))
        return false;
    const QString placed = MBusLayout::dataAreaFault(job.layout, MBusLayout::dataAreaLimit(job.snmpAgent, job.mapType));
    if (!placed.isEmpty()) {
        *error = placed;
        return false;
    }
    // The size check comes before any block is built, so a failure leaves the context unchanged.
    const int size = imageSize(job);
    if (size > ImageLimit) {
        *error = QStringLiteral("The M-Bus network image needs %1 bytes; its area holds %2.").arg(size).arg(ImageLimit);
        return false;
    }

    ParamBlock first = firstBlockReset(job.snmpAgent);
    ParamBlock second = secondBlockReset(job.snmpAgent);
    fillBlocks(job, pg, first, second);

    QByteArray snmpSection;
    if (job.snmpAgent) {
        if (job.mapType == 1) {
            SnmpTrapTable::Image traps;
            if (!SnmpTrapTable::read(context.projectFolder(), SnmpTrapFile::traits(context.type()), traps, error))
                return false;
            // With the trap table, 760 and 764 hold its read and write counts. With the value
            // list, 760 holds the entry count and 764 is 0.
            second.put32(760, quint32(traps.readCount));
            second.put32(764, quint32(traps.writeCount));
            snmpSection = traps.bytes;
        } else {
            QByteArray list(ValueListEntries * ValueListEntrySize, '\0');
            const int count = buildValueList(job, list);
            second.put32(760, quint32(count));
            second.put32(764, 0);
            // The section keeps only the written entries, e.g. 3 entries give 144 bytes.
            snmpSection = list.left(count * ValueListEntrySize);
        }
    }

    context.setBlock(BlockId::MBusFirst, first);
    context.setBlock(BlockId::MBusSecond, second);
    context.setSection(BankSection::MBusNetworkImageAt1, buildImage(job, 1));
    // The second copy's offsets assume it sits right after the first block, as in bank.bin.
    context.setSection(BankSection::MBusNetworkImageAt2049, buildImage(job, ParamBlock::Size + 1));
    context.setSection(BankSection::MBusSnmpSection, snmpSection);
    return true;
}

} // namespace MBusCompileRule
