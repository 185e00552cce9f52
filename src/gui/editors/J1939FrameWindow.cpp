/*
 * Sets up a table editor over the first section of one J1939 table registration. It maps that
 * section's columns to grid columns with their new-row values, and it passes checking, file
 * reading and the software version to J1939Checks and J1939Files.
 */
#include "gui/editors/J1939FrameWindow.h"

#include "core/editors/J1939Checks.h"
#include "core/editors/J1939Files.h"
#include "core/editors/WidestValue.h"

namespace {

// Only the first section of the registration becomes a grid.
EditorTable table(const TableRegistration &file, int rowNumberHeader)
{
    const TableSectionRegistration &section = file.sections.first();
    EditorTable t{QString(), -1, QStringLiteral("sga"), section.rowLimit, rowNumberHeader, {}, {}, 0};
    for (const TableColumn &c : section.columns) {
        switch (c.kind) {
        case ColumnKind::Choice:   // the Data Page
            // A fixed, non-editable list of "0" and "1"; new rows leave it empty, which
            // acceptedText also takes.
            t.columns << GridColumn::pickList(c.header, {QStringLiteral("0"), QStringLiteral("1")}, false, 75);
            t.blankRow << QString();
            break;
        case ColumnKind::Check:
            t.columns << GridColumn::checkBox(c.header, 80);
            // New rows start unchecked.
            t.blankRow << QStringLiteral("N");
            break;
        case ColumnKind::Integer:
            t.columns << GridColumn::text(c.header, 80);
            if (c.name() == QLatin1String("PGN"))
                t.columns.last().widest = WidestValue::number(J1939Checks::pgnMax(file), false);
            t.blankRow << QString();
            break;
        case ColumnKind::Text:
            t.columns << GridColumn::text(c.header, 200);
            t.blankRow << QString();
            break;
        }
    }
    t.keyColumn = J1939Files::keyColumn(file);
    // Key cells keep their spaces.
    t.trimKey = false;
    return t;
}

} // namespace

J1939FrameWindow::J1939FrameWindow(Workspace &workspace, int converterType, const TableRegistration &file,
                                   int firstText, int deleteConfirm, int width, QWidget *parent)
    : TableEditorBase(workspace, converterType, parent)
    , m_file(file)
{
    // Caption language entries are consecutive from firstText: title, description, OK, Cancel,
    // delete row, insert row, then the row-number header. For example, firstText 100 gives the
    // row-number header 106.
    EditorCaptions c;
    c.title = firstText;
    c.description = firstText + 1;
    c.ok = firstText + 2;
    c.cancel = firstText + 3;
    c.deleteRow = firstText + 4;
    c.insertRow = firstText + 5;
    c.deleteConfirm = deleteConfirm;
    build(file.spec(), {table(file, firstText + 6)}, c, width);
}

CheckFault J1939FrameWindow::check(const QList<GridRows::Rows> &rows) const
{
    // Only the first grid's rows are checked; an empty list gives empty rows.
    return J1939Checks::rows(m_file, rows.value(0));
}

QString J1939FrameWindow::swVersion() const
{
    return J1939Files::swVersion(converterType());
}

TableFile::ReadResult J1939FrameWindow::readFile(const QString &path) const
{
    return J1939Files::read(m_file, path);
}
