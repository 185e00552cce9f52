/*
 * Walks the file line by line as a small state machine. The block enum records which block is
 * open, the switch checks the lines inside a block, and the remaining lines are matched as module
 * headers, diagnostic areas, slot definitions or plain keywords. Keywords, finished modules and
 * slot references are collected during the walk and cross-checked only after the last line. number
 * and isValue judge values, configuration derives a module's input and output lengths from its
 * bytes, and check returns the first fault as text.
 */
#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// A reader of GSD files by the keyword grammar of the format, strict enough to catch what a
// master's engineering tool would refuse: every line is a comment, an empty line,
// "#Profibus_DP", "Keyword = value" (decimal or hexadecimal numbers, quoted strings, lists of
// numbers, the slave family) or a line of a block (PrmText, ExtUserPrmData, Module,
// Unit_Diag_Area, SlotDefinition). It checks that blocks close, that each module's
// configuration bytes agree with the length their identifier declares, that Max_Module and the
// Max_*_Len keywords match the modules, and that every slot names an existing module.

namespace GsdSyntax {
namespace detail {

// Accepts a trimmed decimal number or one prefixed with "0x", without a sign: " 12 " gives 12 and
// "0x1F" gives 31, while "+5", "-5", "0x" and empty text give nothing.
inline std::optional<qint64> number(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    const qint64 v = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toLongLong(&ok, 16)
                                                                              : t.toLongLong(&ok, 10);
    if (!ok || t.isEmpty() || t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-')))
        return std::nullopt;
    return v;
}

// A value: a number, a quoted string without quotes inside, a comma-separated list of numbers,
// or a slave family ("9@Maker@Code").
inline bool isValue(const QString &text)
{
    static const QRegularExpression string(QStringLiteral("^\"[^\"]*\"$"));
    // A plain decimal number also matches the family pattern, as a family with no maker parts.
    static const QRegularExpression family(QStringLiteral("^\\d+(@[^@\\s\"]+)*$"));
    const QString t = text.trimmed();
    if (string.match(t).hasMatch() || family.match(t).hasMatch())
        return true;
    // Anything else must be a comma list of numbers; an empty value or an empty item, as in
    // "1,,2", fails because number refuses empty text.
    const QStringList parts = t.split(QLatin1Char(','));
    for (const QString &p : parts) {
        if (!number(p))
            return false;
    }
    return true;
}

// reference stays -1 until the line after the Module header supplies it; input and output are byte
// lengths set by configuration and summed for the Max_*_Len checks.
struct Module {
    int reference = -1;
    qint64 input = 0;
    qint64 output = 0;
};

// The configuration bytes of a module in the special identifier format: the identifier
// (bits 7..6 direction, bits 3..0 the count of maker-specific bytes), one length byte per
// direction (bits 5..0 the length minus one, bit 6 words instead of bytes), then the
// maker-specific bytes. An empty string when the bytes agree with what the identifier declares.
inline QString configuration(const QString &bytesText, Module *module)
{
    // Each byte must be written in hexadecimal with its 0x prefix and be at most 0xFF; a decimal
    // byte such as "12" is refused even though number would read it.
    QList<qint64> bytes;
    for (const QString &p : bytesText.split(QLatin1Char(','))) {
        const auto v = number(p);
        if (!v || *v > 0xFF || !p.trimmed().startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            return QStringLiteral("configuration byte \"%1\" is not a hexadecimal byte").arg(p.trimmed());
        bytes.append(*v);
    }
    const qint64 id = bytes.value(0, -1);
    // A special identifier must have bits 5..4 clear.
    if (id < 0 || (id & 0x30) != 0)
        return QStringLiteral("the configuration does not start with a special identifier");
    const int direction = int(id >> 6);
    // Both directions carry two length bytes, output first; a single direction carries one;
    // direction 0 carries none and leaves both lengths at 0.
    const int lengthBytes = direction == 3 ? 2 : direction == 0 ? 0 : 1;
    const int makerBytes = int(id & 0x0F);
    // Example "0xC1,0x41,0x03,0x07": direction 3 needs two length bytes and the low four bits ask
    // for one maker byte, so four bytes are expected and four are present.
    if (bytes.size() != 1 + lengthBytes + makerBytes)
        return QStringLiteral("the identifier declares %1 bytes but the module has %2")
            .arg(1 + lengthBytes + makerBytes)
            .arg(bytes.size());
    // Continuing the example: 0x41 has length bits 1 and the word bit set, so output is (1+1)*2 =
    // 4 bytes; 0x03 gives input (3+1)*1 = 4 bytes.
    auto length = [](qint64 b) { return ((b & 0x3F) + 1) * ((b & 0x40) ? 2 : 1); };
    if (direction == 3) {
        module->output = length(bytes.at(1));
        module->input = length(bytes.at(2));
    } else if (direction == 1) {
        module->input = length(bytes.at(1));
    } else if (direction == 2) {
        module->output = length(bytes.at(1));
    }
    return {};
}

} // namespace detail

// Empty when the file is accepted; else the first fault, with its line number.

inline QString check(const QByteArray &file)
{
    using namespace detail;
    // Checked on the raw bytes before splitting, so a file without a final CR LF is refused at
    // once.
    if (!file.endsWith("\r\n"))
        return QStringLiteral("the file does not end with CR LF");
    // Latin-1 maps each byte to one character, so no byte is lost; the split leaves an empty piece
    // after the final CR LF, which removeLast drops.
    QStringList lines = QString::fromLatin1(file).split(QStringLiteral("\r\n"));
    lines.removeLast();

    static const QRegularExpression keyword(QStringLiteral("^([A-Za-z0-9_.]+(\\(\\d+\\))?)\\s*=\\s*(.*)$"));
    static const QRegularExpression moduleLine(QStringLiteral("^Module\\s*=\\s*(\"[^\"]*\")\\s+(.+)$"));
    static const QRegularExpression dataType(
        QStringLiteral("^(Unsigned8|Unsigned16|Unsigned32|Signed8|Signed16|Signed32|Bit\\(\\d+\\)|BitArea\\(\\d+-\\d+\\))\\s+(\\d+)\\s+(\\d+)-(\\d+)$"));
    static const QRegularExpression slot(QStringLiteral("^Slot\\((\\d+)\\)\\s*=\\s*\"[^\"]*\"\\s+(\\d+)\\s+(\\d+)(-(\\d+))?$"));
    static const QRegularExpression diagArea(QStringLiteral("^Unit_Diag_Area\\s*=\\s*(\\d+)\\s*-\\s*(\\d+)$"));
    static const QRegularExpression textLine(QStringLiteral("^(Text|Value)\\((\\d+)\\)\\s*=\\s*\"[^\"]*\"$"));

    enum class Block { None, PrmText, ExtUserPrmData, Module, ModuleBody, DiagArea, Slots };
    Block block = Block::None;
    int blockLine = 0;
    bool dpSeen = false;
    QHash<QString, QString> keywords;
    QList<Module> modules;
    Module current;
    QList<QPair<int, int>> slotRefs;  // slot line, module reference

    for (int i = 0; i < lines.size(); ++i) {
        const QString &raw = lines.at(i);
        const int n = i + 1;
        // A CR or LF still inside a piece was not part of a CR LF pair.
        if (raw.contains(QLatin1Char('\r')) || raw.contains(QLatin1Char('\n')))
            return QStringLiteral("line %1: a line end other than CR LF").arg(n);
        // Leading and trailing blanks are ignored, so indented lines are accepted; comment lines
        // start with ';'.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // Opens a block and remembers its line for the unclosed-block message.
        auto open = [&](Block b) {
            if (block != Block::None)
                return false;
            block = b;
            blockLine = n;
            return true;
        };
        auto fault = [n, &raw](const QString &why) { return QStringLiteral("line %1 (%2): %3").arg(n).arg(raw, why); };

        if (line == QLatin1String("#Profibus_DP")) {
            // The marker may follow only comments and empty lines, and may appear only once.
            if (dpSeen || !keywords.isEmpty() || block != Block::None)
                return fault(QStringLiteral("#Profibus_DP is not the start of the keywords"));
            dpSeen = true;
            continue;
        }
        if (!dpSeen)
            return fault(QStringLiteral("before #Profibus_DP"));

        // While a block is open its lines are handled here and never reach the keyword matching
        // below; only Block::None falls through.
        switch (block) {
        case Block::PrmText:
            if (line == QLatin1String("EndPrmText"))
                block = Block::None;
            else if (!textLine.match(line).hasMatch() || !line.startsWith(QLatin1String("Text(")))
                return fault(QStringLiteral("not a text of a PrmText list"));
            continue;
        case Block::ExtUserPrmData:
            if (line == QLatin1String("EndExtUserPrmData")) {
                block = Block::None;
            } else if (const auto m = dataType.match(line); m.hasMatch()) {
                // A data type line is "Type default lo-hi": "Unsigned8 3 0-7" passes, while
                // "Unsigned8 9 0-7" and "Unsigned8 0 7-0" fail.
                const qint64 def = m.captured(2).toLongLong(), lo = m.captured(3).toLongLong(), hi = m.captured(4).toLongLong();
                if (lo > hi || def < lo || def > hi)
                    return fault(QStringLiteral("default outside its range"));
            } else if (!QRegularExpression(QStringLiteral("^Prm_Text_Ref\\s*=\\s*\\d+$")).match(line).hasMatch()) {
                return fault(QStringLiteral("not a line of an ExtUserPrmData block"));
            }
            continue;
        // The line right after a Module header must be the bare reference number, and it must
        // differ from those of the modules finished so far.
        case Block::Module: {
            const auto ref = number(line);
            if (!ref)
                return fault(QStringLiteral("a module's reference number is missing"));
            current.reference = int(*ref);
            for (const Module &m : modules) {
                if (m.reference == current.reference)
                    return fault(QStringLiteral("module reference used twice"));
            }
            block = Block::ModuleBody;
            continue;
        }
        // A module body holds nothing but EndModule; only then is the module kept for the totals.
        case Block::ModuleBody:
            if (line != QLatin1String("EndModule"))
                return fault(QStringLiteral("EndModule expected"));
            modules.append(current);
            block = Block::None;
            continue;
        case Block::DiagArea:
            if (line == QLatin1String("Unit_Diag_Area_End"))
                block = Block::None;
            else if (!textLine.match(line).hasMatch() || !line.startsWith(QLatin1String("Value(")))
                return fault(QStringLiteral("not a value of a Unit_Diag_Area"));
            continue;
        case Block::Slots:
            if (line == QLatin1String("EndSlotDefinition")) {
                block = Block::None;
            } else if (const auto m = slot.match(line); m.hasMatch()) {
                slotRefs.append({n, m.captured(2).toInt()});
                slotRefs.append({n, m.captured(3).toInt()});
                if (m.hasCaptured(5))
                    slotRefs.append({n, m.captured(5).toInt()});
            } else {
                return fault(QStringLiteral("not a slot"));
            }
            continue;
        case Block::None:
            break;
        }

        // The module header is matched before the generic keyword, whose value check would refuse
        // a name followed by bytes; current is reset so lengths from the previous module do not
        // carry over.
        if (const auto m = moduleLine.match(line); m.hasMatch()) {
            current = Module();
            const QString why = configuration(m.captured(2), &current);
            if (!why.isEmpty())
                return fault(why);
            open(Block::Module);
            continue;
        }
        // Two numbers joined by a hyphen, and the first may not exceed the second.
        if (const auto m = diagArea.match(line); m.hasMatch()) {
            if (m.captured(1).toInt() > m.captured(2).toInt())
                return fault(QStringLiteral("diagnostic area ends before it starts"));
            open(Block::DiagArea);
            continue;
        }
        if (line == QLatin1String("SlotDefinition")) {
            open(Block::Slots);
            continue;
        }
        // A key is a name with an optional decimal index in parentheses, as in "Name(3)";
        // different indexes count as different keys.
        const auto m = keyword.match(line);
        if (!m.hasMatch())
            return fault(QStringLiteral("not a line of the GSD grammar"));
        const QString key = m.captured(1);
        const QString value = m.captured(3);
        if (key == QLatin1String("PrmText")) {
            if (!number(value))
                return fault(QStringLiteral("PrmText without its number"));
            open(Block::PrmText);
            continue;
        }
        if (key == QLatin1String("ExtUserPrmData")) {
            if (!QRegularExpression(QStringLiteral("^\\d+\\s+\"[^\"]*\"$")).match(value).hasMatch())
                return fault(QStringLiteral("ExtUserPrmData without its number and name"));
            open(Block::ExtUserPrmData);
            continue;
        }
        // These keys are allowed only inside the PrmText, Unit_Diag_Area and ExtUserPrmData
        // blocks.
        if (key.startsWith(QLatin1String("Text(")) || key.startsWith(QLatin1String("Value(")) || key == QLatin1String("Prm_Text_Ref"))
            return fault(QStringLiteral("outside its block"));
        if (!isValue(value))
            return fault(QStringLiteral("not a value"));
        if (keywords.contains(key))
            return fault(QStringLiteral("keyword given twice"));
        // Values are stored trimmed; the totals check later reads them with number.
        keywords.insert(key, value.trimmed());
    }
    // The message names the line where the still-open block started.
    if (block != Block::None)
        return QStringLiteral("line %1: block not closed at the end of the file").arg(blockLine);
    if (!dpSeen)
        return QStringLiteral("no #Profibus_DP");

    // A missing keyword reads as an empty value, which number refuses, so it fails the totals
    // check below.
    auto keywordNumber = [&](const char *key) { return number(keywords.value(QLatin1String(key))); };
    qint64 input = 0, output = 0;
    QSet<int> references;
    for (const Module &m : modules) {
        input += m.input;
        output += m.output;
        references.insert(m.reference);
    }
    // Example: modules "0xC1,0x41,0x03,0x07" and "0x40,0x01" give input 4+2 = 6 and output 4, so
    // the file must state Max_Module = 2, Max_Input_Len = 6, Max_Output_Len = 4 and Max_Data_Len =
    // 10.
    const struct {
        const char *key;
        qint64 expected;
    } totals[] = {{"Max_Module", modules.size()},
                  {"Max_Input_Len", input},
                  {"Max_Output_Len", output},
                  {"Max_Data_Len", input + output}};
    for (const auto &t : totals) {
        const auto v = keywordNumber(t.key);
        if (!v || *v != t.expected)
            return QStringLiteral("%1 is %2 but the modules give %3")
                .arg(QLatin1String(t.key), keywords.value(QLatin1String(t.key), QStringLiteral("missing")))
                .arg(t.expected);
    }
    // Checked only now, once all modules are known, so a SlotDefinition may come before the
    // modules it names.
    for (const auto &s : slotRefs) {
        if (!references.contains(s.second))
            return QStringLiteral("line %1: the slot names module %2, which does not exist").arg(s.first).arg(s.second);
    }
    return {};
}

} // namespace GsdSyntax
