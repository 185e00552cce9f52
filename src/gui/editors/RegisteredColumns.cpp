/*
 * Turns a registered table section into grid columns, pairing each attribute, in registration
 * order, with the window's look for it.
 */
#include "gui/editors/RegisteredColumns.h"

namespace RegisteredColumns {

QList<GridColumn> of(const TableSectionRegistration &section, const QHash<QString, ColumnLook> &looks,
                     const ColumnLook &other)
{
    QList<GridColumn> out;
    out.reserve(section.columns.size());
    for (const TableColumn &c : section.columns) {
        // The attribute name is the lookup key. A name that is absent from `looks` uses `other`.
        const auto it = looks.constFind(QString(c.name()));
        const ColumnLook &look = it == looks.constEnd() ? other : *it;
        GridColumn g;
        if (!look.items.isEmpty())
            g = GridColumn::pickList(c.header, look.items, look.editable, look.width);
        else if (c.kind == ColumnKind::Check)
            g = GridColumn::checkBox(c.header, look.width);
        else
            g = GridColumn::text(c.header, look.width);
        // These are set after the factory call, so they apply the same way to pick lists, check
        // boxes and text columns.
        g.integerForm = look.integerForm;
        g.widest = look.widest;
        g.hintText = c.hint;
        out << g;
    }
    return out;
}

} // namespace RegisteredColumns
