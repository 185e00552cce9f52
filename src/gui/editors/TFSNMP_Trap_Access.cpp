/*
 * Sets up the SNMP trap editor with a read table and a write table whose columns, headers and
 * hints are defined here. The N column of each grid is recalculated after every data change
 * outside column 0 and after every model reset. Column and tab visibility come from the type's
 * traits and from the map type in ParGen.xml, and are recomputed in prepare. check, save and
 * afterLoad all convert the grid rows through tables(). When the type has no write list, tables()
 * leaves out the write rows.
 */
#include "gui/editors/TFSNMP_Trap_Access.h"

#include <QPushButton>
#include <QTabWidget>

#include "core/editors/SnmpTrapChecks.h"
#include "core/editors/WidestValue.h"
#include "core/params/SnmpMapType.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/Workspace.h"
#include "gui/shell/MessageBox.h"

namespace {

// Language entries of the window.
namespace Txt {
constexpr int Title = 1000, Description = 1001, Ok = 1002, Cancel = 1003, DeleteRow = 1004, InsertRow = 1005,
              CopyRow = 1006, PasteRow = 1007, TabRead = 1008, TabWrite = 1009, FirstButtonHint = 1010;
constexpr int ReadN = 1016, WriteN = 1030, ReadHints = 1039, WriteHints = 1052, DeleteConfirm = 1082;
constexpr int ReadConversion = 1083, WriteConversion = 1084, ReadConversionHint = 1085, WriteConversionHint = 1086;
} // namespace Txt

// Returns the strings "0" up to count-1, so numbers(3) gives "0","1","2" and a count of 0 gives an
// empty list.
QStringList numbers(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QString::number(i);
    return list;
}

// Always overwrites maxLength, so a column built without the argument ends up with 0 whatever it
// had before.
GridColumn withHint(GridColumn c, int hint, int maxLength = 0)
{
    c.hintText = hint;
    c.maxLength = maxLength;
    return c;
}

// The trap's IP address.
GridColumn ipColumn(int header)
{
    // The widest IPv4 value is used for sizing, alongside the 110 base width.
    GridColumn c = GridColumn::text(header, 110);
    c.widest = WidestValue::ipv4();
    return c;
}

// The cells of a read row in attribute order: headers from `ReadN + 1`, hints from `ReadHints`.
QList<GridColumn> readColumns()
{
    // For example, cell 0 gets header 1017 and hint 1039. The Conversion column uses its own
    // entries and takes no offset, so the cell after it continues at offset 12.
    const int h = Txt::ReadN + 1, k = Txt::ReadHints;
    using SnmpTrapFile::MaxText;
    // Hide_Columns finds columns by ReadCell index plus one, so this list must stay in ReadCell
    // order.
    return {withHint(GridColumn::checkBox(h + 0, 50), k + 0),
            withHint(GridColumn::pickList(h + 1, SnmpTrapFile::communityNames(), true, 124), k + 1, MaxText),
            withHint(GridColumn::pickList(h + 2, SnmpTrapFile::typeItems(), false, 64), k + 2),
            withHint(GridColumn::checkBox(h + 3, 70), k + 3),
            withHint(GridColumn::checkBox(h + 4, 60), k + 4),
            withHint(GridColumn::checkBox(h + 5, 64), k + 5),
            withHint(GridColumn::text(h + 6, 80), k + 6),
            withHint(GridColumn::pickList(h + 7, numbers(SnmpTrapChecks::Positions), false, 64), k + 7),
            withHint(GridColumn::pickList(h + 8, numbers(SnmpTrapChecks::Bits), false, 60), k + 8),
            withHint(GridColumn::text(h + 9, 104), k + 9),
            withHint(GridColumn::text(h + 10, 120), k + 10, MaxText),
            withHint(ipColumn(h + 11), k + 11),
            withHint(GridColumn::pickList(Txt::ReadConversion, SnmpTrapFile::conversionItems(), false, 100),
                     Txt::ReadConversionHint),
            withHint(GridColumn::text(h + 12, 160), k + 12)};
}

QList<GridColumn> writeColumns()
{
    // The write list has nine cells against the read list's fourteen. Its offsets run 0..7, with
    // Conversion again outside the offset sequence.
    const int h = Txt::WriteN + 1, k = Txt::WriteHints;
    using SnmpTrapFile::MaxText;
    return {withHint(GridColumn::checkBox(h + 0, 50), k + 0),
            withHint(GridColumn::pickList(h + 1, SnmpTrapFile::communityNames(), true, 124), k + 1, MaxText),
            withHint(GridColumn::pickList(h + 2, SnmpTrapFile::typeItems(), false, 64), k + 2),
            withHint(GridColumn::pickList(h + 3, numbers(SnmpTrapChecks::Positions), false, 64), k + 3),
            withHint(GridColumn::pickList(h + 4, numbers(SnmpTrapChecks::Bits), false, 60), k + 4),
            withHint(GridColumn::text(h + 5, 104), k + 5),
            withHint(GridColumn::text(h + 6, 120), k + 6, MaxText),
            withHint(GridColumn::pickList(Txt::WriteConversion, SnmpTrapFile::conversionItems(), false, 100),
                     Txt::WriteConversionHint),
            withHint(GridColumn::text(h + 7, 160), k + 7)};
}

// Both tables get SnmpTrapFile::Rows rows and the same key cell, ReadCell::CommunityName.
EditorTable table(const char *tab, int tabText, const char *grid, int nHeader, const QList<GridColumn> &columns)
{
    EditorTable t;
    t.tabObjectName = QString::fromLatin1(tab);
    t.tabText = tabText;
    t.gridObjectName = QString::fromLatin1(grid);
    t.rows = SnmpTrapFile::Rows;
    t.rowNumberHeaderText = nHeader;
    t.columns = columns;
    t.keyColumn = SnmpTrapFile::ReadCell::CommunityName;
    return t;
}

} // namespace

TFSNMP_Trap_Access::TFSNMP_Trap_Access(Workspace &workspace, int converterType, QWidget *parent)
    : TableEditorBase(workspace, converterType, parent)
    , m_traits(SnmpTrapFile::traits(converterType))
{
    setObjectName(QStringLiteral("TFSNMP_Trap_Access"));
    EditorCaptions c;
    c.title = Txt::Title;
    c.description = Txt::Description;
    c.ok = Txt::Ok;
    c.cancel = Txt::Cancel;
    c.deleteRow = Txt::DeleteRow;
    c.insertRow = Txt::InsertRow;
    c.copyRow = Txt::CopyRow;
    c.pasteRow = Txt::PasteRow;
    c.deleteConfirm = Txt::DeleteConfirm;
    // A row inserted or emptied is blank, Enable included; on opening every row is enabled.
    setOpenRow({QStringLiteral("Y")});
    build(SnmpTrapFile::spec(),
          {table("TS_SNMP_Read", Txt::TabRead, "ACG_SNMP_Read", Txt::ReadN, readColumns()),
           table("TS_SNMP_Write", Txt::TabWrite, "ACG_SNMP_Write", Txt::WriteN, writeColumns())},
          c, 1240);
    // Each table gets its own connections, and the lambdas capture the table index `t`.
    for (int t = 0; t < tableCount(); ++t) {
        GridModel *model = grid(t)->gridModel();
        // Only the top-left index of the change is looked at. A change that starts in column 0
        // does not trigger renumbering.
        connect(model, &QAbstractItemModel::dataChanged, this, [this, t](const QModelIndex &from) {
            if (from.column() > 0)
                renumber(t);
        });
        connect(model, &QAbstractItemModel::modelReset, this, [this, t] { renumber(t); });
        // Numbers the rows that are present right after build.
        renumber(t);
    }
    Hide_Columns();
}

void TFSNMP_Trap_Access::renumber(int t)
{
    QList<int> n;
    // Enable values "Y", "N", "y" give the numbers 1, 0, 2. The toUpper call makes the lower-case
    // "y" count, and a row without the cell gets 0.
    int next = 1;
    for (const GridRows::Row &row : grid(t)->gridModel()->rows())
        n.append(row.value(SnmpTrapFile::ReadCell::Enable).toUpper() == QLatin1String("Y") ? next++ : 0);
    grid(t)->gridModel()->setRowNumbers(n);
}

void TFSNMP_Trap_Access::Hide_Columns()
{
    const QString parGen = workspace().projectFile(QStringLiteral("ParGen.xml"));
    // The Conversion columns show only when the traits allow them and the project's map type for
    // this converter is exactly 1.
    m_conversionShown = m_traits.conversionColumns && SnmpMapType::of(converterType(), parGen) == 1;
    using namespace SnmpTrapFile;
    EditorGrid *read = grid(0);
    // Grid column 0 is the N column: a cell's column is its index plus one.
    read->setColumnHidden(ReadCell::OnCommand + 1, !m_traits.onCommandColumn);
    read->setColumnHidden(ReadCell::Conversion + 1, !m_conversionShown);
    grid(1)->setColumnHidden(WriteCell::Conversion + 1, !m_conversionShown);
    // If there is no "PC_Tables" tab widget, the write tab keeps its visibility.
    if (auto *tabs = findChild<QTabWidget *>(QStringLiteral("PC_Tables")))
        tabs->setTabVisible(1, m_traits.writeList);
}

void TFSNMP_Trap_Access::prepare()
{
    // Runs again on each preparation, so a map type changed in ParGen.xml since construction takes
    // effect.
    Hide_Columns();
}

SnmpTrapTables TFSNMP_Trap_Access::tables(const QList<GridRows::Rows> &rows) const
{
    SnmpTrapTables t;
    // Read rows are always taken. Write rows are taken only for types with a write list, so a
    // hidden write tab is neither checked nor saved.
    for (const GridRows::Row &cells : rows.value(0))
        t.read.append(SnmpTrapRow::fromCells(cells, false));
    if (m_traits.writeList) {
        for (const GridRows::Row &cells : rows.value(1))
            t.write.append(SnmpTrapRow::fromCells(cells, true));
    }
    return t;
}

CheckFault TFSNMP_Trap_Access::check(const QList<GridRows::Rows> &rows) const
{
    // Uses the conversion visibility from the last Hide_Columns run.
    return SnmpTrapChecks::check(tables(rows), m_conversionShown);
}

QString TFSNMP_Trap_Access::swVersion() const
{
    return SnmpTrapFile::swVersion(converterType());
}

bool TFSNMP_Trap_Access::save(const QString &path, const QList<GridRows::Rows> &rows, QString *error)
{
    return SnmpTrapFile::write(path, tables(rows), converterType(), error);
}

void TFSNMP_Trap_Access::afterLoad()
{
    // Builds the tables from the rows to save. A non-empty longText note is shown as an
    // information message after loading.
    const QString note = SnmpTrapFile::longText(tables(rowsToSave()));
    if (!note.isEmpty())
        MessageBox::information(this, note);
}

void TFSNMP_Trap_Access::applyOwnLanguage()
{
    // Button i gets the hint at FirstButtonHint + i, so Btn_PasteRow gets 1015. Buttons that are
    // not found are skipped.
    const char *buttons[] = {"Btn_OK", "Btn_Cancel", "Btn_DelRow", "Btn_InsRow", "Btn_CopyRow", "Btn_PasteRow"};
    for (int i = 0; i < 6; ++i) {
        if (auto *b = findChild<QPushButton *>(QString::fromLatin1(buttons[i])))
            b->setToolTip(Lang::text(Txt::FirstButtonHint + i));
    }
}
