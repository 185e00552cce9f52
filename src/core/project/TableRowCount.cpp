/*
 * Counts a section's rows as the children of its first element of that name; a file whose status
 * is not Ok counts none.
 */
#include "core/project/TableRowCount.h"

namespace TableRowCount {

int rows(const TableXml::File &file, const QString &section)
{
    if (file.status != TableXml::Status::Ok)
        return 0;
    for (const TableXmlElement &e : file.shape.elements) {
        if (e.name == section)
            return int(e.children.size());
    }
    return 0;
}

int rows(const QString &path, const QString &section)
{
    return rows(TableXml::readFile(path), section);
}

} // namespace TableRowCount
