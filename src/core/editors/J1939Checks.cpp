#include "core/editors/J1939Checks.h"

#include <QFileInfo>

#include "core/editors/EditorTexts.h"
#include "core/editors/J1939Files.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"

namespace {

// Where a family's receive window keeps its cells (-1: the family has no such cell) and its
// texts in the language table.
struct ReceiveWindow {
    int dp, pgn, sa, tp, fp, start, nByte, onRequest, time;
    qint64 pgnMax;
    int budget;
    // "Error in row ", Data Page, PGN, Source Address, the Transport Protocol pair, the Fast
    // Packet pair, the four single-frame messages, the budget, Time(ms).
    int errorRow, dpText, pgnText, saText, tpStart, tpSum, fpStart, fpSum, singleFrame, budgetText, timeText;
};

struct SendWindow {
    int priority, dp, pgn, sa, nByte, onTimer, sendTimer;
    int nByteMin;
    int budget;
    int errorRow, priorityText, dpText, pgnText, saText, nByteText, budgetText, timerText;
};

namespace R = J1939Files::J1939Rec;
namespace S = J1939Files::J1939Send;
namespace NR = J1939Files::NmeaRec;
namespace NS = J1939Files::NmeaSend;

namespace JR = LangIndex::J1939Receive;
namespace JS = LangIndex::J1939Transmit;
namespace NRT = LangIndex::NmeaReceive;
namespace NST = LangIndex::NmeaTransmit;

// Every send window takes the 17 bits of a PGN with its data page.
constexpr qint64 kSendPgnMax = 0x1FFFF;

constexpr ReceiveWindow kJ1939Rec{R::DP, R::PGN, R::SA, R::TP, -1, R::TP_Start, R::TP_NByte, R::OnRequest,
                                  R::OnReq_Time, 0xFFFF, J1939Files::J1939Budget,
                                  JR::ErrorInRow, JR::MsgDataPage, JR::MsgPgn, JR::MsgSourceAddress, JR::MsgTpStartByte,
                                  JR::MsgTpSum, -1, -1, JR::MsgBothCompiled, JR::MsgTooManyBytes,
                                  LangIndex::J1939Extra::ReceiveMsgTime};
// The single-frame messages of the NMEA window are the second copy of the J1939 texts.
constexpr ReceiveWindow kNmeaRec{-1, NR::PGN, NR::SA, NR::TP, NR::FP, NR::TP_Start, NR::TP_NByte, -1, -1,
                                 0x1FFFF, J1939Files::NmeaBudget,
                                 NRT::ErrorInRow, -1, NRT::MsgPgn, NRT::MsgSourceAddress, NRT::MsgTpStartByte,
                                 NRT::MsgTpSum, NRT::MsgFpStartByte, NRT::MsgFpSum,
                                 LangIndex::NmeaReceiveSingleFrame::MsgBothCompiled, NRT::MsgTooManyBytes, -1};
constexpr SendWindow kJ1939Send{S::Priority, S::DP, S::PGN, S::SA, S::TP_NByte, S::On_Timer, S::SendTimer, 1,
                                J1939Files::J1939Budget, JS::ErrorInRow, JS::MsgPriority, JS::MsgDataPage, JS::MsgPgn,
                                JS::MsgSourceAddress, JS::MsgNumByte, JS::MsgTooManyBytes, JS::MsgSendTimer};
constexpr SendWindow kNmeaSend{NS::Priority, -1, NS::PGN, NS::SA, NS::TP_NByte, NS::On_Timer, NS::SendTimer, 0,
                               J1939Files::NmeaBudget, NST::ErrorInRow, NST::MsgPriority, -1, NST::MsgPgn,
                               NST::MsgSourceAddress, NST::MsgNumByte, NST::MsgTooManyBytes, NST::MsgSendTimer};

// The four single-frame messages follow one another in both copies.
static_assert(JR::MsgStartByte == JR::MsgBothCompiled + 1 && JR::MsgSumMinor9 == JR::MsgBothCompiled + 3);
static_assert(LangIndex::NmeaReceiveSingleFrame::MsgSumMinor9 == LangIndex::NmeaReceiveSingleFrame::MsgBothCompiled + 3);

constexpr int kMultiPacketLimit = 1785;     // start + bytes of a transport-protocol group
constexpr int kFastPacketLimit = 223;       // start + bytes of a fast packet
constexpr qint64 kTimeMin = 2, kTimeMax = 10000000;

QString cell(const TableFile::Row &row, int column)
{
    return column >= 0 && column < row.size() ? row.at(column) : QString();
}

qint64 number(const TableFile::Row &row, int column)
{
    return IntegerRule::toInt64(cell(row, column), -1);
}

bool outside(const TableFile::Row &row, int column, qint64 low, qint64 high)
{
    // A text that does not convert is out of range.
    const auto v = IntegerRule::toInt64(cell(row, column));
    return !v || *v < low || *v > high;
}

bool ticked(const TableFile::Row &row, int column)
{
    return column >= 0 && cell(row, column) == QLatin1String("Y");
}

// The Data Page is picked from "0" and "1"; anything else (a hand-edited file) fails too, so the
// page never reaches the priority bits of the identifier.
bool badDataPage(const TableFile::Row &row, int column)
{
    return outside(row, column, 0, 1);
}

class Checker {
public:
    explicit Checker(int errorRow) : m_errorRow(errorRow) {}

    // A row fault: "Error in row " + row + text.
    bool fail(int row, int column, int text, const QString &tail = QString())
    {
        m_fault.table = 0;
        m_fault.row = row + 1;
        m_fault.column = column;
        m_fault.message = Lang::text(m_errorRow) + QString::number(row + 1) + Lang::text(text) + tail;
        return true;
    }
    // The budget, named without the row.
    bool failBudget(int row, int column, int text, int budget)
    {
        fail(row, column, text);
        m_fault.message = Lang::text(text) + QString::number(budget);
        return true;
    }
    CheckFault fault() const { return m_fault; }

private:
    int m_errorRow;
    CheckFault m_fault;
};

// One receive row's own tests; its bytes for the budget in `bytes`.
bool receiveRowFails(Checker &c, const ReceiveWindow &w, const TableFile::Row &row, int i, qint64 *bytes)
{
    if (w.dp >= 0 && badDataPage(row, w.dp))
        return c.fail(i, w.dp, w.dpText);
    if (outside(row, w.pgn, 0, w.pgnMax))
        return c.fail(i, w.pgn, w.pgnText);
    if (outside(row, w.sa, 0, 255))
        return c.fail(i, w.sa, w.saText);
    const bool tp = ticked(row, w.tp);
    const bool fp = !tp && ticked(row, w.fp);
    if (tp || fp) {
        const int limit = tp ? kMultiPacketLimit : kFastPacketLimit;
        if (outside(row, w.start, 0, limit))
            return c.fail(i, w.start, tp ? w.tpStart : w.fpStart);
        const qint64 n = number(row, w.nByte);
        if (outside(row, w.nByte, 0, limit) || number(row, w.start) + n > limit)
            return c.fail(i, w.nByte, tp ? w.tpSum : w.fpSum);
        *bytes = n;
        return false;
    }
    const bool startEmpty = cell(row, w.start).trimmed().isEmpty();
    const bool nByteEmpty = cell(row, w.nByte).trimmed().isEmpty();
    if (startEmpty && nByteEmpty) {
        *bytes = 8;     // the whole frame
        return false;
    }
    if (startEmpty != nByteEmpty)
        return c.fail(i, startEmpty ? w.start : w.nByte, w.singleFrame);
    if (outside(row, w.start, 1, 8))
        return c.fail(i, w.start, w.singleFrame + 1);
    if (outside(row, w.nByte, 1, 8))
        return c.fail(i, w.nByte, w.singleFrame + 2);
    if (number(row, w.start) + number(row, w.nByte) > 8)
        return c.fail(i, w.nByte, w.singleFrame + 3);
    // The device keeps N° Byte bytes of the frame, and the budget counts what it keeps.
    *bytes = number(row, w.nByte);
    return false;
}

CheckFault receive(const ReceiveWindow &w, const TableFile::Rows &rows)
{
    Checker c(w.errorRow);
    qint64 total = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const TableFile::Row &row = rows.at(i);
        qint64 bytes = 0;
        if (receiveRowFails(c, w, row, i, &bytes))
            break;
        total += bytes;
        if (total > w.budget) {
            c.failBudget(i, w.nByte, w.budgetText, w.budget);
            break;
        }
        if (w.onRequest >= 0 && ticked(row, w.onRequest) && outside(row, w.time, kTimeMin, kTimeMax)) {
            c.fail(i, w.time, w.timeText);
            break;
        }
    }
    return c.fault();
}

CheckFault send(const SendWindow &w, const TableFile::Rows &rows)
{
    Checker c(w.errorRow);
    qint64 total = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const TableFile::Row &row = rows.at(i);
        if (outside(row, w.priority, 0, 7)) {
            c.fail(i, w.priority, w.priorityText);
            break;
        }
        if (w.dp >= 0 && badDataPage(row, w.dp)) {
            c.fail(i, w.dp, w.dpText);
            break;
        }
        if (outside(row, w.pgn, 0, kSendPgnMax)) {
            c.fail(i, w.pgn, w.pgnText);
            break;
        }
        if (outside(row, w.sa, 0, 255)) {
            c.fail(i, w.sa, w.saText);
            break;
        }
        if (outside(row, w.nByte, w.nByteMin, w.budget)) {
            c.fail(i, w.nByte, w.nByteText, QString::number(w.budget));
            break;
        }
        total += number(row, w.nByte);
        if (total > w.budget) {
            c.failBudget(i, w.nByte, w.budgetText, w.budget);
            break;
        }
        if (ticked(row, w.onTimer) && outside(row, w.sendTimer, 1, 65535)) {
            c.fail(i, w.sendTimer, w.timerText);
            break;
        }
    }
    return c.fault();
}

} // namespace

namespace J1939Checks {

CheckFault j1939Rec(const TableFile::Rows &rows) { return receive(kJ1939Rec, rows); }
CheckFault j1939Send(const TableFile::Rows &rows) { return send(kJ1939Send, rows); }
CheckFault nmeaRec(const TableFile::Rows &rows) { return receive(kNmeaRec, rows); }
CheckFault nmeaSend(const TableFile::Rows &rows) { return send(kNmeaSend, rows); }

CheckFault rows(const TableRegistration &file, const TableFile::Rows &rows)
{
    if (&file == &J1939Files::j1939Rec())
        return j1939Rec(rows);
    if (&file == &J1939Files::j1939Send())
        return j1939Send(rows);
    if (&file == &J1939Files::nmeaRec())
        return nmeaRec(rows);
    return nmeaSend(rows);
}

qint64 pgnMax(const TableRegistration &file)
{
    if (&file == &J1939Files::j1939Rec())
        return kJ1939Rec.pgnMax;
    if (&file == &J1939Files::nmeaRec())
        return kNmeaRec.pgnMax;
    return kSendPgnMax;
}

QString checkFile(const TableRegistration &file, const QString &path)
{
    const TableFile::ReadResult r = J1939Files::read(file, path);
    const QString name = QFileInfo(path).fileName();
    if (r.status == TableFile::Status::Unreadable)
        return EditorTexts::unreadableFile(name, r.error);
    if (!r.ok())
        return {};
    const TableFile::Rows rows = r.sections.value(0);
    // The windows never save a row without a PGN: such a row was written by hand.
    const int key = J1939Files::keyColumn(file);
    for (int i = 0; i < rows.size(); ++i) {
        if (cell(rows.at(i), key).isEmpty())
            return EditorTexts::emptyKeyCell(name, QString(), i + 1, QStringLiteral("PGN"));
    }
    return J1939Checks::rows(file, rows).message;
}

} // namespace J1939Checks
