/*
 * Defines the row types of the CAN receive and send frame tables and the layouts of the four table
 * files, and moves rows between those files and the row types through TableFile. Each row type
 * converts to and from a cell list whose order matches its spec's attribute order, so a change to
 * one must be followed in the other. loadInfo joins a frames file's Cob_Id and Dimension with an
 * info file's B1..B8 positions into CanFrameInfo values, collecting problem texts rather than
 * stopping. writeInfo writes those positions back as eight values per row.
 */
#include "core/editors/CanFrameFiles.h"

#include <QFileInfo>

#include "core/editors/EditorTexts.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/VariantCatalogue.h"

using TableFile::Attribute;
using TableFile::Missing;
using TableFile::Row;
using TableFile::Rows;
using TableFile::Section;

namespace {

// Reading past the end of a short row gives an empty cell rather than an out-of-range access.
QString at(const Row &cells, int i)
{
    return i < cells.size() ? cells.at(i) : QString();
}

// The eight info columns B1..B8, shared by both info specs.
QList<Attribute> positionAttributes()
{
    QList<Attribute> list;
    for (int k = 1; k <= 8; ++k)
        list.append({QStringLiteral("B") + QString::number(k), Missing::Empty});
    return list;
}

// Only the first section holds rows in these files; a result with no section reads as no rows.
Rows firstSection(const TableFile::ReadResult &r)
{
    return r.sections.isEmpty() ? Rows() : r.sections.first();
}

// The row number arrives already 1-based from loadInfo.
QString badDimension(const QString &file, int row, const QString &text)
{
    return QStringLiteral("The file ") + file + QStringLiteral(": row ") + QString::number(row)
           + QStringLiteral(" has the Dimension \"") + text
           + QStringLiteral("\", which is not an integer from 0 to 8. The frame is shown with no byte in use.");
}

// missing chooses between a byte that has no value and one whose value does not convert.
QString badPosition(const QString &file, int row, int byte, const QString &text, bool missing)
{
    const QString attribute = QStringLiteral("B") + QString::number(byte);
    return QStringLiteral("The file ") + file + QStringLiteral(": row ") + QString::number(row)
           + (missing ? QStringLiteral(" has no value \"") + attribute + QStringLiteral("\"")
                      : QStringLiteral(" has \"") + attribute + QStringLiteral("\" = \"") + text
                            + QStringLiteral("\", which is not an integer"))
           + QStringLiteral(". The byte is shown as none.");
}

} // namespace

Row CanRecFrameRow::cells() const
{
    return {cobId, type, dimension, timeOut, mnemonic};
}

// Cells are taken in spec order; a short row leaves the later fields empty.
CanRecFrameRow CanRecFrameRow::fromCells(const Row &c)
{
    return {at(c, 0), at(c, 1), at(c, 2), at(c, 3), at(c, 4)};
}

Row CanSendFrameRow::cells() const
{
    return {cobId, type, dimension, rtr, sendType, timerSend, mnemonic};
}

CanSendFrameRow CanSendFrameRow::fromCells(const Row &c)
{
    CanSendFrameRow r;
    r.cobId = at(c, 0);
    r.type = at(c, 1);
    r.dimension = at(c, 2);
    // Unlike the other cells, an absent RTR cell reads as "N"; a present but empty one stays
    // empty.
    r.rtr = c.size() > 3 ? c.at(3) : QStringLiteral("N");
    r.sendType = at(c, 4);
    r.timerSend = at(c, 5);
    r.mnemonic = at(c, 6);
    return r;
}

namespace CanFrameFiles {

QString swVersion(int converterType)
{
    // The files carry the firmware version of the converter type.
    return VariantCatalogue::record(converterType).firmwareVersion;
}

// File name, root element and one Receive_Frames section, whose attribute order must match
// CanRecFrameRow::cells().
const TableFileSpec &recFramesSpec()
{
    static const TableFileSpec spec{QStringLiteral("CAN_Rec_Frames.xml"), QStringLiteral("PROFINET_to_Receive_CAN"),
                                    {Section{QStringLiteral("Receive_Frames"),
                                             {{"Cob_Id", Missing::Required},
                                              {"Type", Missing::Required},
                                              {"Dimension", Missing::Required},
                                              {"TimeOut", Missing::Required},
                                              {"Mnemonic", Missing::Required}}}}};
    return spec;
}

const TableFileSpec &sendFramesSpec()
{
    static const TableFileSpec spec{QStringLiteral("CAN_Send_Frames.xml"), QStringLiteral("PROFINET_to_Send_CAN"),
                                    {Section{QStringLiteral("Send_Frames"),
                                             {{"Cob_Id", Missing::Required},
                                              {"Type", Missing::Required},
                                              {"Dimension", Missing::Required},
                                              {"RTR", Missing::No},
                                              {"Send_Type", Missing::Required},
                                              {"Timer_Send", Missing::Required},
                                              {"Mnemonic", Missing::Required}}}}};
    return spec;
}

// The info sections carry no element name, unlike the frames sections; their attributes are
// B1..B8.
const TableFileSpec &recInfoSpec()
{
    static const TableFileSpec spec{QStringLiteral("CAN_Rec_Info.xml"), QStringLiteral("Receive_Frames_Info"),
                                    {Section{QString(), positionAttributes()}}};
    return spec;
}

const TableFileSpec &sendInfoSpec()
{
    static const TableFileSpec spec{QStringLiteral("CAN_Send_Info.xml"), QStringLiteral("Send_Frames_Info"),
                                    {Section{QString(), positionAttributes()}}};
    return spec;
}

const TableFileSpec &framesSpec(bool receive)
{
    return receive ? recFramesSpec() : sendFramesSpec();
}

const TableFileSpec &infoSpec(bool receive)
{
    return receive ? recInfoSpec() : sendInfoSpec();
}

QString type11Bits()
{
    return QStringLiteral("2.0A (11 bits)");
}

QString type29Bits()
{
    return QStringLiteral("2.0B (29 bits)");
}

QString onDataChange()
{
    return QStringLiteral("On Data Change");
}

QString onTimer()
{
    return QStringLiteral("On Timer");
}

// The text is trimmed and upper-cased before comparing, so " 2.0a (11 bits) " gives 11; any other
// text gives 0, which rowFault reports as a type fault.
int idBits(const QString &typeCell)
{
    const QString t = typeCell.trimmed().toUpper();
    if (t == QLatin1String("2.0A (11 BITS)"))
        return 11;
    if (t == QLatin1String("2.0B (29 BITS)"))
        return 29;
    return 0;
}

// "8" gives 8, while "9" or "x" gives -1, which callers treat as invalid.
int dimension(const QString &text)
{
    const auto v = IntegerRule::toInt32(text);
    return v && *v >= 0 && *v <= 8 ? *v : -1;
}

RecFrames readRecFrames(const QString &path)
{
    RecFrames out;
    // Rows are converted from whatever first section the read returned; the status stays in
    // out.file for the caller to test.
    out.file = TableFile::read(path, recFramesSpec().sections);
    for (const Row &c : firstSection(out.file))
        out.rows.append(CanRecFrameRow::fromCells(c));
    return out;
}

SendFrames readSendFrames(const QString &path)
{
    SendFrames out;
    out.file = TableFile::read(path, sendFramesSpec().sections);
    for (const Row &c : firstSection(out.file))
        out.rows.append(CanSendFrameRow::fromCells(c));
    return out;
}

bool writeRecFrames(const QString &path, const QList<CanRecFrameRow> &rows, const QString &swVersion, QString *error)
{
    Rows a;
    a.reserve(rows.size());
    for (const auto &r : rows)
        a.append(r.cells());
    const TableFileSpec &s = recFramesSpec();
    // Written as a single section; swVersion and error pass straight to TableFile::write.
    return TableFile::write(path, s.root, s.sections, {a}, swVersion, error);
}

bool writeSendFrames(const QString &path, const QList<CanSendFrameRow> &rows, const QString &swVersion,
                     QString *error)
{
    Rows a;
    a.reserve(rows.size());
    for (const auto &r : rows)
        a.append(r.cells());
    const TableFileSpec &s = sendFramesSpec();
    return TableFile::write(path, s.root, s.sections, {a}, swVersion, error);
}

CanInfoLoad loadInfo(const QString &framesPath, const QString &infoPath, bool receive)
{
    CanInfoLoad out;
    const TableFileSpec &frameSpec = framesSpec(receive);
    // Only Cob_Id and Dimension matter here; the frame window reports rows that lack the others.
    const QList<Section> frameColumns{
        Section{frameSpec.sections.first().element, {{"Cob_Id", Missing::Empty}, {"Dimension", Missing::Empty}}}};
    // With only these two columns, cell 0 is the Cob-ID and cell 1 the Dimension, and either may
    // be missing without failing the read.
    const TableFile::ReadResult frames = TableFile::read(framesPath, frameColumns);
    const QString framesName = QFileInfo(framesPath).fileName();
    // An unreadable frames file ends the load with no frames, and the info file is not read.
    if (frames.status == TableFile::Status::Unreadable) {
        out.problems.append(EditorTexts::unreadableFile(framesName, frames.error));
        return out;
    }
    const Rows frameRows = firstSection(frames);
    out.frames.reserve(frameRows.size());
    for (int i = 0; i < frameRows.size(); ++i) {
        CanFrameInfo f;
        f.cobId = at(frameRows.at(i), 0);
        const QString dimensionText = at(frameRows.at(i), 1);
        const int d = dimension(dimensionText);
        if (d < 0)
            out.problems.append(badDimension(framesName, i + 1, dimensionText));
        // A bad dimension is reported and clamped to 0, so no byte of that frame is read or
        // checked.
        f.dimension = qMax(d, 0);
        out.frames.append(f);
    }

    const TableFile::ReadResult info = TableFile::read(infoPath, infoSpec(receive).sections);
    const QString infoName = QFileInfo(infoPath).fileName();
    // An unreadable info file still returns the frames, with their positions as initialised.
    if (info.status == TableFile::Status::Unreadable) {
        out.problems.append(EditorTexts::unreadableFile(infoName, info.error));
        return out;
    }
    // Positions stay none when the info file has no row for the frame.
    const Rows infoRows = firstSection(info);
    // Info rows past the last frame are ignored.
    const qsizetype n = qMin(infoRows.size(), out.frames.size());
    for (qsizetype i = 0; i < n; ++i) {
        CanFrameInfo &f = out.frames[i];
        const Row &row = infoRows.at(i);
        // Only bytes B1..B(dimension) are read; values are stored without a range check, which
        // CanFrameChecks applies later.
        for (int k = 0; k < f.dimension; ++k) {
            const QString text = at(row, k);
            const auto v = IntegerRule::toInt32(text);
            if (v) {
                f.position[k] = *v;
                continue;
            }
            // A row written by the info window carries all eight values.
            out.problems.append(badPosition(infoName, int(i) + 1, k + 1, text, text.isEmpty()));
        }
    }
    return out;
}

bool writeInfo(const QString &path, bool receive, const QList<CanFrameInfo> &frames, const QString &swVersion,
               QString *error)
{
    Rows rows;
    rows.reserve(frames.size());
    // Every row gets eight values, with bytes past the dimension written as none: dimension 3 with
    // positions 10, 11 and 12 writes 10, 11, 12 and then 65535 five times.
    for (const CanFrameInfo &f : frames) {
        Row r;
        r.reserve(8);
        for (int k = 0; k < 8; ++k)
            r.append(QString::number(k < f.dimension ? f.position[k] : CanFrameInfo::None));
        rows.append(r);
    }
    const TableFileSpec &s = infoSpec(receive);
    return TableFile::write(path, s.root, s.sections, {rows}, swVersion, error);
}

} // namespace CanFrameFiles
