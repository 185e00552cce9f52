#include "gui/editors/TFSetAccess.h"

#include <QFileInfo>
#include <QPushButton>
#include <QHBoxLayout>

#include "core/editors/EditorTexts.h"
#include "core/editors/ModbusMasterChecks.h"
#include "core/params/ParGenFile.h"
#include "core/params/ParGenKeys.h"
#include "core/params/SnmpMapType.h"
#include "core/project/ProjectAreaSizes.h"
#include "core/shell/InputFile.h"
#include "core/shell/Workspace.h"
#include "gui/shell/FileDialogs.h"
#include "gui/shell/MessageBox.h"

namespace {

using namespace ModbusMasterFiles;

namespace Txt {
constexpr int Title = 247, Description = 248, Ok = 249, Cancel = 250, DeleteRow = 251, InsertRow = 252;
constexpr int ReadN = 255, WriteN = 265, DeleteConfirm = 295, CopyRow = 1825, PasteRow = 1826;
} // namespace Txt

QStringList numbers(int count)
{
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list << QString::number(i);
    return list;
}

// The grid columns of a table from its registration: the header of each, the editor its
// cells take and a width.
QList<GridColumn> columns(int table)
{
    const QList<TableColumn> &cells = registration().sections.at(table).columns;
    const bool write = table == 1;
    QList<GridColumn> out;
    for (int c = 0; c < cells.size(); ++c) {
        const TableColumn &col = cells.at(c);
        const QLatin1StringView name = col.name();
        GridColumn g;
        if (col.kind == ColumnKind::Check)
            g = GridColumn::checkBox(col.header, 64);
        else if (name == QLatin1String("Type"))
            g = GridColumn::pickList(col.header, write ? writeTypes() : readTypes(), false, 120);
        else if (name == QLatin1String("Position"))
            g = GridColumn::pickList(col.header, numbers(DefaultArea), false, 70);
        else if (name == QLatin1String("Bit"))
            g = GridColumn::pickList(col.header, numbers(8), false, 60);
        else if (name == QLatin1String("Format_SNMP"))
            g = GridColumn::pickList(col.header, formatItems(), false, 130);
        else
            g = GridColumn::text(col.header, name == QLatin1String("Mnemonic") ? 160 : 76);
        out << g;
    }
    return out;
}

EditorTable table(int t)
{
    EditorTable e;
    e.tabObjectName = QString::fromLatin1(t == 0 ? "TS_Modbus_Read" : "TS_Modbus_Write");
    e.tabText = registration().sections.at(t).header;
    e.gridObjectName = QString::fromLatin1(t == 0 ? "ACG_Modbus_Read" : "ACG_Modbus_Write");
    e.rows = Rows;
    e.rowNumberHeaderText = t == 0 ? Txt::ReadN : Txt::WriteN;
    e.columns = columns(t);
    e.blankRow = blankRow(t == 1);
    e.keyColumn = ReadCell::SlaveId;
    return e;
}

Tables tables(const QList<GridRows::Rows> &rows)
{
    return {rows.value(0), rows.value(1)};
}

} // namespace

TFSetAccess::TFSetAccess(Workspace &workspace, int converterType, QWidget *parent)
    : TableEditorBase(workspace, converterType, parent)
{
    setObjectName(QStringLiteral("TFSetAccess"));
    EditorCaptions c;
    c.title = Txt::Title;
    c.description = Txt::Description;
    c.ok = Txt::Ok;
    c.cancel = Txt::Cancel;
    c.deleteRow = Txt::DeleteRow;
    c.insertRow = Txt::InsertRow;
    c.deleteConfirm = Txt::DeleteConfirm;
    c.copyRow = Txt::CopyRow;
    c.pasteRow = Txt::PasteRow;
    c.csvExport = true;
    build(spec(), {table(0), table(1)}, c, 1180);
    // The import sits beside the export; its caption is fixed like the export's.
    m_import = new QPushButton(QStringLiteral("Import CSV"), this);
    m_import->setObjectName(QStringLiteral("Btn_Import_CSV"));
    m_import->setAutoDefault(false);
    const int exportAt = buttonRow()->indexOf(findChild<QPushButton *>(QStringLiteral("Btn_Export_CSV")));
    buttonRow()->insertWidget(exportAt + 1, m_import);
    connect(m_import, &QPushButton::clicked, this, &TFSetAccess::Btn_Import_CSVClick);
    Hide_Columns();
}

void TFSetAccess::Hide_Columns()
{
    const QString parGen = workspace().projectFile(QStringLiteral("ParGen.xml"));
    const int mapType = hasFormatSnmp(converterType()) ? SnmpMapType::of(converterType(), parGen) : 1;
    m_formatShown = ModbusMasterChecks::formatShown(converterType(), mapType);
    // Grid column 0 is the N column: a cell's column is its index plus one.
    grid(0)->setColumnHidden(ReadCell::FormatSnmp + 1, !m_formatShown);
    grid(1)->setColumnHidden(WriteCell::FormatSnmp + 1, !m_formatShown);
}

void TFSetAccess::prepare()
{
    const QString folder = workspace().projectFolder();
    m_areas = folder.isEmpty() ? ProjectAreaSizes::modbusMaster(converterType(), ParGenKeys())
                               : ProjectAreaSizes::modbusMaster(converterType(), folder);
    grid(0)->gridModel()->setColumnItems(ReadCell::Position, numbers(m_areas.in));
    grid(1)->gridModel()->setColumnItems(WriteCell::Position, numbers(m_areas.out));
    Hide_Columns();
}

CheckFault TFSetAccess::check(const QList<GridRows::Rows> &rows) const
{
    return ModbusMasterChecks::check(tables(rows), m_areas, m_formatShown);
}

QString TFSetAccess::swVersion() const
{
    return ModbusMasterFiles::swVersion(converterType());
}

bool TFSetAccess::save(const QString &path, const QList<GridRows::Rows> &rows, QString *error)
{
    return ModbusMasterFiles::write(path, tables(rows), converterType(), error);
}

bool TFSetAccess::importCsv(const QString &path)
{
    const int t = activeTable();
    GridModel *model = grid(t)->gridModel();
    const InputFile::Result file = InputFile::read(path, InputFile::MaxXmlBytes);
    QString error;
    GridRows::Rows imported;
    if (!file.ok())
        error = EditorTexts::importFailed(QFileInfo(path).fileName(), file.error);
    else {
        QStringList headers;
        QList<bool> visible;
        for (int c = 0; c < model->dataColumns(); ++c) {
            headers << model->headerText(c);
            visible << !grid(t)->isColumnHidden(c + 1);
        }
        GridRows::fromCsv(file.bytes, headers, visible, model->blankRow(), Rows, &imported, &error);
    }
    if (!error.isEmpty()) {
        MessageBox::error(this, error);
        return false;
    }
    GridRows::Rows all = GridRows::emptyRows(Rows, model->dataColumns(), model->blankRow());
    for (int i = 0; i < imported.size(); ++i) {
        GridRows::Row cells;
        for (const QString &text : imported.at(i))
            cells << TableFile::cleanCell(text);
        all[i] = cells;
    }
    model->changeRows(all, tr("Import CSV"));
    return true;
}

void TFSetAccess::Btn_Import_CSVClick()
{
    const QString path = FileDialogs::openFileName(this, workspace().projectFolder(), QStringLiteral("CSV File (*.csv)"));
    if (!path.isEmpty())
        importCsv(path);
}
