#pragma once
#include <QString>

#include "core/editors/TableXml.h"

// The rows of one section of a table file, read through TableXml: the child elements of the
// first element of that name under the root. A missing or unreadable file holds none.
namespace TableRowCount {

int rows(const TableXml::File &file, const QString &section);
int rows(const QString &path, const QString &section);

} // namespace TableRowCount
