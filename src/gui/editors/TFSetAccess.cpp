/*
 * Sets up the serial Modbus master access editor on ModbusAccessWindow, with read and write tables
 * keyed on SlaveId. CSV export is switched on through the captions. An Import CSV button is placed
 * right after the export button. The import reads a file, parses it against the active table's
 * headers and column visibility, and cleans each cell. It then replaces the whole table with the
 * result as one change.
 */
#include "gui/editors/TFSetAccess.h"

#include <QFileInfo>
#include <QPushButton>
#include <QHBoxLayout>

#include "core/editors/EditorTexts.h"
#include "core/editors/ModbusMasterChecks.h"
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

} // namespace

TFSetAccess::TFSetAccess(Workspace &workspace, int converterType, QWidget *parent)
    : ModbusAccessWindow(workspace, converterType,
                         {ReadCell::Position, WriteCell::Position, ReadCell::FormatSnmp, WriteCell::FormatSnmp}, parent)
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
    build(spec(),
          {table(registration(), 0, Rows, Txt::ReadN, blankRow(false), ReadCell::SlaveId),
           table(registration(), 1, Rows, Txt::WriteN, blankRow(true), WriteCell::SlaveId)},
          c, 1180);
    // The import sits beside the export; its caption is fixed like the export's.
    m_import = new QPushButton(QStringLiteral("Import CSV"), this);
    m_import->setObjectName(QStringLiteral("Btn_Import_CSV"));
    m_import->setAutoDefault(false);
    // If the export button is not found, indexOf returns -1 and the import button goes to position
    // 0.
    const int exportAt = buttonRow()->indexOf(findChild<QPushButton *>(QStringLiteral("Btn_Export_CSV")));
    buttonRow()->insertWidget(exportAt + 1, m_import);
    connect(m_import, &QPushButton::clicked, this, &TFSetAccess::Btn_Import_CSVClick);
    Hide_Columns();
}

CheckFault TFSetAccess::check(const QList<GridRows::Rows> &rows) const
{
    return ModbusMasterChecks::check(tables(rows), areas(), formatShown());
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
    // Reading is capped at InputFile::MaxXmlBytes.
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
            // Grid column 0 is the N column, so data column c is grid column c + 1.
            visible << !grid(t)->isColumnHidden(c + 1);
        }
        // At most Rows rows are accepted. On a refusal, `error` is filled.
        GridRows::fromCsv(file.bytes, headers, visible, model->blankRow(), Rows, &imported, &error);
    }
    if (!error.isEmpty()) {
        MessageBox::error(this, error);
        return false;
    }
    // Starts from Rows blank rows, so any row past the end of the CSV becomes blank and the old
    // content is replaced.
    GridRows::Rows all = GridRows::emptyRows(Rows, model->dataColumns(), model->blankRow());
    for (int i = 0; i < imported.size(); ++i) {
        GridRows::Row cells;
        for (const QString &text : imported.at(i))
            cells << TableFile::cleanCell(text);
        all[i] = cells;
    }
    // A single change, named "Import CSV".
    model->changeRows(all, tr("Import CSV"));
    return true;
}

void TFSetAccess::Btn_Import_CSVClick()
{
    const QString path = FileDialogs::openFileName(this, workspace().projectFolder(), QStringLiteral("CSV File (*.csv)"));
    // A cancelled dialog returns an empty path, and nothing happens.
    if (!path.isEmpty())
        importCsv(path);
}
