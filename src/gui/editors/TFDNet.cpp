/*
 * Builds the DeviceNet network editor and keeps the network file's rows as they were loaded, so
 * that OK can tell whether slaves moved. The grid holds DeviceNetFiles::NetRows rows: ID, byte in,
 * byte out, two reset check boxes and a mnemonic. check turns the rows in use into DNetNetRow
 * records for DeviceNetChecks::network. prepare() reloads m_loaded, and accept() compares it with
 * the rows to save before handing over to TableEditorBase::accept.
 */
#include "gui/editors/TFDNet.h"

#include "core/editors/DeviceNetChecks.h"
#include "core/editors/EditorTexts.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/ProjectXml.h"
#include "core/shell/Workspace.h"
#include "gui/shell/MessageBox.h"

namespace {

namespace L = LangIndex::DNetNetwork;

// The list has one record per grid row, in grid order, so record i is row i. slavesShifted relies
// on this order.
QList<DNetNetRow> netRows(const GridRows::Rows &rows)
{
    QList<DNetNetRow> list;
    list.reserve(rows.size());
    for (const GridRows::Row &cells : rows)
        list.append(DNetNetRow::fromCells(cells));
    return list;
}

} // namespace

TFDNet::TFDNet(Workspace &workspace, int converterType, QWidget *parent)
    : TableEditorBase(workspace, converterType, parent)
{
    setObjectName(QStringLiteral("TFDNet"));
    // Key column 0 is the ID, so rows in use run up to the first empty ID.
    EditorTable t{QString(), -1, QStringLiteral("ASG"), DeviceNetFiles::NetRows, L::HeaderN, {}, DNetNetRow().cells(), 0};
    t.columns = {GridColumn::text(L::HeaderId, 60),
                 GridColumn::text(L::HeaderByteIn, 90),
                 GridColumn::text(L::HeaderByteOut, 90),
                 GridColumn::checkBox(LangIndex::Extra::DNetHeaderResetDeviceNet, 120),
                 GridColumn::checkBox(LangIndex::Extra::DNetHeaderResetProfinet, 120),
                 GridColumn::text(L::HeaderMnemonic, 220)};
    EditorCaptions c;
    c.title = L::Caption;
    c.description = L::Description;
    c.ok = L::Ok;
    c.cancel = L::Cancel;
    c.deleteRow = L::DeleteRow;
    c.insertRow = L::InsertRow;
    c.deleteConfirm = L::AskDeleteRow;
    // A row is in use while its ID is not empty, blanks included (they fail the check).
    t.trimKey = false;
    build(DeviceNetFiles::netSpec(), {t}, c, 800);
}

void TFDNet::prepare()
{
    // Clearing first means a project without the network file compares against no rows, not
    // against an earlier project's rows. mid keeps at most as many rows as the grid holds.
    m_loaded.clear();
    const QString path = workspace().projectFile(DeviceNetFiles::netFileName());
    if (!path.isEmpty())
        m_loaded = DeviceNetFiles::readNet(path).rows.mid(0, DeviceNetFiles::NetRows);
}

CheckFault TFDNet::check(const QList<GridRows::Rows> &rows) const
{
    return DeviceNetChecks::network(netRows(rows.value(0)));
}

QString TFDNet::swVersion() const
{
    return DeviceNetFiles::swVersion(converterType());
}

void TFDNet::accept()
{
    const QString offsets = workspace().projectFile(DeviceNetFiles::offsetFileName());
    // The note appears only when the project names an offsets file, that file exists on disk, and
    // the rows to save are shifted against the loaded ones. It only informs: accept goes on either
    // way.
    if (!offsets.isEmpty() && !ProjectXml::existingPath(offsets).isEmpty()
        && DeviceNetFiles::slavesShifted(m_loaded, netRows(rowsToSave().value(0))))
        MessageBox::information(this, EditorTexts::deviceNetOffsetsFollowPosition(DeviceNetFiles::offsetFileName()));
    TableEditorBase::accept();
}
