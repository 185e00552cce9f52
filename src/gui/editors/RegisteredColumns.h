#pragma once
#include <QHash>
#include <QStringList>

#include "core/editors/TableRegistration.h"
#include "gui/editors/GridModel.h"

// How a window shows one registered attribute: its width, the items of a pick list (a column
// with items is a pick list whatever its kind; `editable` lets other values be typed), whether
// the hint says how a number of a hexadecimal nature is typed, and the widest value the
// column's rule admits (the column fits it, and its longest item, from the start).
struct ColumnLook {
    int width = 0;
    QStringList items = {};
    bool editable = false;
    bool integerForm = false;
    QString widest = {};
};

namespace RegisteredColumns {

// The grid columns of a registered table in attribute order: header, hint and cell kind from
// the registration, the look of each attribute from the window; an attribute the window does
// not name takes `other`.
QList<GridColumn> of(const TableSectionRegistration &section, const QHash<QString, ColumnLook> &looks,
                     const ColumnLook &other = {});

} // namespace RegisteredColumns
