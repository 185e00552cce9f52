/*
 * Builds the PROFIBUS GSD text for the converter types listed in `kIdentities` and writes it to
 * the project's export target. `write` first gets the slave's input and output lengths from the
 * compiled parameter file through `readLengths`; `writeFile` then renders them with `document`.
 * `document` appends blocks of lines to one list in a fixed order and joins them with CR LF. Only
 * the lengths change the layout, setting the module count, the module list and the slot list;
 * everything else comes from the type's identity, its catalogue row and the vendor profile.
 */
#include "core/descriptors/GsdWriter.h"

#include <QDir>
#include <QFileInfo>

#include "core/compiler/CompileParGen.h"
#include "core/compiler/ProfibusSlaveSizes.h"
#include "core/descriptors/VendorProfile.h"
#include "core/project/ExportTarget.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"

namespace {

using GsdWriter::Lengths;

// Language-table texts of the step.
constexpr int TextNoParGen = 335;
// Messages for a slave input or output size outside 0..ProfibusSlaveSizes::Max.
constexpr int TextNbIn = 173;
constexpr int TextNbOut = 174;

// Width of every header line: ";" and the frame of 84 characters.
constexpr int FrameWidth = 85;

// Per-type data used alongside the catalogue row: the title, the framed title line printed as it
// stands, the PROFIBUS ident number, and which of the two slave sizes is the input.
struct Identity {
    int type;
    const char *title;
    const char *titleLine;
    quint16 identNumber;
    bool inputIsNbIn;   // the slave's input length is "PROFIBUS_SLAVE_NB_IN" (else "..._NB_OUT")
};

// Only the types listed here get a GSD. `writesGsd` requires a match, and `document` asserts one.
const Identity kIdentities[] = {
    {3, "PROFINET / PROFIBUS Slave - Converter",
     ";********************* PROFINET / PROFIBUS Slave - Converter ************************", 0x3E96, true},
    {23, "PROFIBUS Slave / SNMP Agent - Converter",
     ";******************** PROFIBUS Slave / SNMP Agent - Converter ***********************", 0x3E91, false},
};

const Identity *identityOf(int type)
{
    for (const Identity &id : kIdentities) {
        if (id.type == type)
            return &id;
    }
    return nullptr;
}

// Two upper-case hex digits of the low byte: 31 gives "1F" and 256 gives "00".
QString hex2(int value)
{
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A header line: `lead` and the text, blanks up to the frame's last column, then "*". A text
// too long for the frame is cut so that the frame stays closed.
QString framed(const QString &lead, const QString &text)
{
    // The text is cut to 84 characters, padded with blanks to 84, then closed with '*'. Every
    // framed line is therefore exactly 85 characters wide, like the literal rule and blank lines.
    return (lead + text).left(FrameWidth - 1).leftJustified(FrameWidth - 1, QLatin1Char(' ')) + QLatin1Char('*');
}

// Number of modules needed for `length` bytes, rounded up. A length of 0 gives 0, exactly
// k*ModuleBytes gives k, and one byte more gives k+1. Negative lengths also give 0.
int moduleCount(qint32 length)
{
    return length > 0 ? (length + GsdWriter::ModuleBytes - 1) / GsdWriter::ModuleBytes : 0;
}

void header(QStringList &l, const Identity &id, const QString &hardwareCode)
{
    const QString blank = QStringLiteral(";*                                                                                  *");
    const QString rule = QStringLiteral(";* ================================================================================ *");
    const QString indent = QStringLiteral(";*           ");
    // The vendor texts come from the profile. QList::value returns an empty string for a missing
    // address line, so three address lines are always written.
    const VendorProfile &vendor = VendorProfile::maker();
    l << QStringLiteral(";") << QLatin1String(id.titleLine) << rule << blank;
    l << framed(QStringLiteral(";* Vendor:   "), vendor.name);
    for (int i = 0; i < 3; ++i)
        l << framed(indent, vendor.address.value(i));
    l << framed(indent, QStringLiteral("Tel. : ") + vendor.telephone);
    l << framed(indent, QStringLiteral("FAX. : ") + vendor.fax);
    l << framed(indent, QStringLiteral("eMail: ") + vendor.email);
    l << blank << rule << blank;
    l << framed(QStringLiteral(";* Function:       "), QLatin1String(id.title));
    l << blank << blank;
    // The order number is the catalogue hardware code with "-A1" appended.
    l << framed(QStringLiteral(";* Order Number : "), hardwareCode + QStringLiteral("-A1"));
    l << blank << blank;
    l << QStringLiteral(";************************************************************************************");
}

// Text lists that the user parameters below refer to by number. List 1 serves the alarm bits, list
// 2 the counter mode and list 3 the timebase, whose values 1 to 5 read as "10" to "50".
void textLists(QStringList &l)
{
    l << QString() << QString() << QStringLiteral("#Profibus_DP") << QString() << QString();
    l << QStringLiteral(";====================================================================================")
      << QStringLiteral(";==== Prm-Text-Def-List =============================================================")
      << QStringLiteral(";====================================================================================") << QString();
    l << QStringLiteral("PrmText=1") << QStringLiteral("Text(0)=\"disable\"") << QStringLiteral("Text(1)=\"enable\"")
      << QStringLiteral("EndPrmText") << QString();
    l << QStringLiteral("PrmText  = 2") << QStringLiteral("Text(0)  = \"clock up\"")
      << QStringLiteral("Text(1)  = \"clock down\"") << QStringLiteral("EndPrmText") << QString();
    l << QStringLiteral("PrmText  = 3");
    for (int v = 1; v <= 5; ++v)
        l << QStringLiteral("Text(%1)  = \"%2\"").arg(v).arg(10 * v);
    l << QStringLiteral("EndPrmText") << QString() << QString();
}

void userParameters(QStringList &l)
{
    l << QStringLiteral(";=====================================================================================")
      << QStringLiteral(";==== Ext-User-Prm-Data-Def-List =====================================================")
      << QStringLiteral(";=====================================================================================") << QString();
    struct Parameter {
        const char *name;
        const char *type;
        int textRef;  // 0: none
    };
    // ExtUserPrmData numbers follow the table order, starting at 1. A non-zero `textRef` must name
    // a PrmText list written by `textLists`.
    static const Parameter parameters[] = {
        {"[SlotNumber]", "Unsigned8 0 0-32", 0},
        {"Diagnostic Alarm", "Bit(0) 0 0-1", 1},
        {"Process Alarm", "Bit(1) 0 0-1", 1},
        {"Counter mode", "Unsigned8 0 0-1", 2},
        {"Counter timebase (ms)", "Unsigned8 1 1-5", 3},
        {"Counter high-limit", "Unsigned16 65535 0-65535", 0},
        {"Counter low-limit", "Unsigned16 0 0-65535", 0},
    };
    int n = 1;
    for (const Parameter &p : parameters) {
        l << QStringLiteral("ExtUserPrmData=%1 ").arg(n++) + quoted(QLatin1String(p.name)) << QLatin1String(p.type);
        if (p.textRef)
            l << QStringLiteral("Prm_Text_Ref=%1").arg(p.textRef);
        l << QStringLiteral("EndExtUserPrmData") << QString();
    }
    l << QString();
}

void generalKeywords(QStringList &l, const Identity &id, const QString &hardwareCode)
{
    l << QStringLiteral(";=====================================================================================")
      << QStringLiteral(";==== General DP Keywords ============================================================")
      << QStringLiteral(";=====================================================================================") << QString();
    l << QStringLiteral("GSD_Revision = 5") << QStringLiteral("Vendor_Name = ") + quoted(VendorProfile::maker().name)
      << QStringLiteral("Model_Name = ") + quoted(hardwareCode) << QStringLiteral("Revision = \"1.00\"")
      << QStringLiteral("Ident_Number = 0x") + QStringLiteral("%1").arg(id.identNumber, 4, 16, QLatin1Char('0')).toUpper()
      << QStringLiteral("Protocol_Ident = 0") << QStringLiteral("Station_Type = 0") << QStringLiteral("FMS_supp = 0")
      << QStringLiteral("Hardware_Release = \"V1.00\"") << QStringLiteral("Software_Release = \"V1.00\"")
      << QStringLiteral("Redundancy = 0") << QStringLiteral("Repeater_Ctrl_Sig = 2") << QStringLiteral("24V_Pins = 0")
      << QString() << QString();
}

void baudRates(QStringList &l)
{
    l << QStringLiteral(";==============================================================================")
      << QStringLiteral(";==== Supported baudrates =====================================================")
      << QStringLiteral(";==============================================================================") << QString();
    struct Rate {
        const char *name;
        int maxTsdr;
    };
    // Both loops walk the same table, so the _supp lines and the MaxTsdr_ lines list the rates in
    // the same order.
    static const Rate rates[] = {{"9.6", 15}, {"19.2", 15}, {"45.45", 15}, {"93.75", 15}, {"187.5", 15},
                                 {"500", 15}, {"1.5M", 20}, {"3M", 35},    {"6M", 50},    {"12M", 95}};
    for (const Rate &r : rates)
        l << QLatin1String(r.name) + QStringLiteral("_supp = 1");
    l << QString();
    for (const Rate &r : rates)
        l << QStringLiteral("MaxTsdr_") + QLatin1String(r.name) + QStringLiteral("=%1").arg(r.maxTsdr);
    l << QString() << QString();
}

void slaveValues(QStringList &l, const Identity &id, const QString &hardwareCode, const Lengths &lengths)
{
    const QString vendor = VendorProfile::maker().name;
    l << QStringLiteral(";==============================================================================")
      << QStringLiteral(";==== Slave specific values ===================================================")
      << QStringLiteral(";==============================================================================") << QString();
    l << QStringLiteral("OrderNumber=") + quoted(hardwareCode)
      << QStringLiteral("Slave_Family = 9@") + vendor + QLatin1Char('@') + hardwareCode
      << QStringLiteral("Implementation_Type = \"VPC3+\"")
      << QStringLiteral("Info_Text=") + quoted(vendor + QStringLiteral(": ") + QLatin1String(id.title))
      << QStringLiteral("Bitmap_Device = \"DPV0_1N\"") << QStringLiteral("Bitmap_SF=\"DPV0_1S\"") << QString();
    l << QStringLiteral("Freeze_Mode_supp=1") << QStringLiteral("Sync_Mode_supp=1") << QStringLiteral("Fail_Safe=1")
      << QStringLiteral("Auto_Baud_supp=1") << QStringLiteral("Set_Slave_Add_supp=0") << QString()
      << QStringLiteral("Min_Slave_Intervall=6") << QString();
    // Max_Module counts the input and output modules together, the same count of Module entries
    // that `modules` writes. Max_Data_Len is the sum of both lengths.
    const int modules = moduleCount(lengths.input) + moduleCount(lengths.output);
    l << QStringLiteral("Modular_Station=1") << QStringLiteral("Max_Module=%1").arg(modules)
      << QStringLiteral("Modul_Offset=1") << QStringLiteral("Max_Input_Len=%1").arg(lengths.input)
      << QStringLiteral("Max_Output_Len=%1").arg(lengths.output)
      << QStringLiteral("Max_Data_Len=%1").arg(lengths.input + lengths.output)
      << QStringLiteral("Max_Diag_Data_Len=15") << QString() << QStringLiteral("WD_Base_1ms_supp = 1")
      << QStringLiteral("Publisher_supp = 1") << QString();
    l << QStringLiteral(";==============================================================================")
      << QStringLiteral(";==== User-Prm-Data ===========================================================")
      << QStringLiteral(";==============================================================================") << QString()
      << QStringLiteral("Max_User_Prm_Data_Len = 12") << QStringLiteral("Ext_User_Prm_Data_Const(0)= 0x00,0x00,0x00")
      << QString();
    l << QStringLiteral(";==============================================================================")
      << QStringLiteral(";==== Modulstatus =============================================================")
      << QStringLiteral(";==============================================================================") << QString();
    // One diagnostic area per slot: slot 1 covers 24 - 25 and slot 2 covers 26 - 27.
    for (int slot = 1; slot <= 2; ++slot) {
        l << QStringLiteral("Unit_Diag_Area = %1 - %2").arg(22 + 2 * slot).arg(23 + 2 * slot)
          << QStringLiteral("Value(1)= \"Slot %1: Module error\"").arg(slot)
          << QStringLiteral("Value(2)= \"Slot %1: Wrong module\"").arg(slot)
          << QStringLiteral("Value(3)= \"Slot %1: No module\"").arg(slot) << QStringLiteral("Unit_Diag_Area_End");
    }
    l << QString() << QString();
}

void modules(QStringList &l, const Lengths &lengths)
{
    l << QStringLiteral(";==============================================================================")
      << QStringLiteral(";==== Module-Definition-List ==================================================")
      << QStringLiteral(";==============================================================================") << QString();
    struct Kind {
        const char *name;
        const char *code;
        qint32 length;
    };
    // Input modules are numbered first, then output modules, with `m` continuing across both
    // kinds.
    const Kind kinds[] = {{"DI", "0x42", lengths.input}, {"DO", "0x82", lengths.output}};
    int m = 1;
    for (const Kind &kind : kinds) {
        const int count = moduleCount(kind.length);
        for (int i = 0; i < count; ++i, ++m) {
            // Every module of a kind except the last holds ModuleBytes, and the last takes the
            // remainder. For example, a length of 2*ModuleBytes + 3 gives two full modules and one
            // of 3 bytes. The size is written in hex as bytes - 1, followed by the module number.
            const int bytes = i + 1 < count ? GsdWriter::ModuleBytes : kind.length - GsdWriter::ModuleBytes * (count - 1);
            l << QStringLiteral("Module=\"%1  (PORT%2)    \" %3,0x%4,0x00,0x%5")
                     .arg(QLatin1String(kind.name))
                     .arg(m)
                     .arg(QLatin1String(kind.code), hex2(bytes - 1), hex2(m))
              << QString::number(m) << QStringLiteral("EndModule");
        }
    }
    l << QString() << QString() << QString() << QStringLiteral("SlotDefinition");
    // After the loop `m` is one past the last module number, so one slot is listed per module.
    // With no modules the slot list is empty.
    for (int s = 1; s < m; ++s)
        l << QStringLiteral("Slot(%1) = \"Slot %1\" %1 %1").arg(s);
    l << QStringLiteral("EndSlotDefinition") << QString() << QString() << QString() << QString();
}

} // namespace

namespace GsdWriter {

// A GSD is written only when the type is valid, its catalogue enables the GSD step and
// `kIdentities` has an entry for it.
bool writesGsd(int type)
{
    return VariantCatalogue::isValidType(type) && VariantCatalogue::hasStep(type, Step::ProfibusGsd)
           && identityOf(type) != nullptr;
}

// Requires `writesGsd(type)`. Fails with a language-table message when the compiled parameter file
// is missing or unreadable, or when a slave size is out of range; otherwise it sets both lengths.
DescriptorResult readLengths(int type, const QString &projectFolder, Lengths *lengths)
{
    Q_ASSERT(writesGsd(type));
    const CompileParGen parGen = CompileParGen::read(projectFolder);
    if (!parGen.exists())
        return DescriptorResult::failure(Lang::text(TextNoParGen));
    if (parGen.unreadable()) {
        return DescriptorResult::failure(Lang::text(TextNoParGen) + QLatin1Char('\n')
                                         + QStringLiteral("%1 cannot be read: %2").arg(CompileParGen::fileName(), parGen.error()));
    }
    // The module list and its numbering hold only for what a slave can exchange.
    const ProfibusSlaveSizes sizes = ProfibusSlaveSizes::read(type, parGen);
    if (sizes.in < 0 || sizes.in > ProfibusSlaveSizes::Max)
        return DescriptorResult::failure(Lang::text(TextNbIn));
    if (sizes.out < 0 || sizes.out > ProfibusSlaveSizes::Max)
        return DescriptorResult::failure(Lang::text(TextNbOut));
    // For type 3 the input length is sizes.in and the output length sizes.out; for type 23 the two
    // are swapped, as `inputIsNbIn` says.
    const bool inputIsNbIn = identityOf(type)->inputIsNbIn;
    lengths->input = inputIsNbIn ? sizes.in : sizes.out;
    lengths->output = inputIsNbIn ? sizes.out : sizes.in;
    return DescriptorResult::success();
}

// A chosen name that already ends in .gsd, in any letter case, is kept; otherwise the extension is
// appended. "Out.GSD" stays as it is, while "out" and "out.txt" become "out.gsd" and
// "out.txt.gsd".
QString targetPath(const QString &chosen)
{
    const QString name = QFileInfo(chosen).fileName().toLower();
    const qsizetype at = name.indexOf(QLatin1String(".gsd"));
    if (at >= 0 && at + 4 == name.size())
        return chosen;
    return chosen + QStringLiteral(".gsd");
}

QByteArray document(int type, const Lengths &lengths)
{
    // Callers must pass a type that `writesGsd` accepts and lengths within 0..Max, which is what
    // `readLengths` ensures.
    const Identity *id = identityOf(type);
    Q_ASSERT(id);
    Q_ASSERT(lengths.input >= 0 && lengths.input <= ProfibusSlaveSizes::Max);
    Q_ASSERT(lengths.output >= 0 && lengths.output <= ProfibusSlaveSizes::Max);
    const QString hardwareCode = VariantCatalogue::record(type).hardwareCode;
    QStringList l;
    header(l, *id, hardwareCode);
    textLists(l);
    userParameters(l);
    generalKeywords(l, *id, hardwareCode);
    baudRates(l);
    slaveValues(l, *id, hardwareCode, lengths);
    modules(l, lengths);
    // Every character is ASCII, which the 8-bit code page holds unchanged.
    return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

// Renders the document and hands the whole of it to the export target. A write error comes back
// with the path in native form.
DescriptorResult writeFile(int type, const Lengths &lengths, const QString &projectFolder, const QString &path)
{
    QString error;
    if (!ExportTarget::write(projectFolder, path, document(type, lengths), &error))
        return DescriptorResult::failure(QStringLiteral("Error! Cannot write %1: %2").arg(QDir::toNativeSeparators(path), error));
    return DescriptorResult::success();
}

// Stops at the first failed step, so nothing is written when the lengths cannot be read.
DescriptorResult write(int type, const QString &projectFolder, const QString &path)
{
    Lengths lengths;
    const DescriptorResult r = readLengths(type, projectFolder, &lengths);
    if (!r.ok)
        return r;
    return writeFile(type, lengths, projectFolder, path);
}

} // namespace GsdWriter
