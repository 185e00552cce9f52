/*
 * Counts the request rows of a Modbus access file: the element children of its "Modbus_Read" and
 * "Modbus_Write" sections. A file ProjectXml cannot read returns the counts as
 * default-constructed.
 */
#include "core/editors/ModbusAccessCounts.h"

#include "core/shell/ProjectXml.h"

namespace ModbusAccessCounts {

// Each element child counts, whatever its tag; a null parent (an absent section) gives 0.
static int children(const QDomElement &parent)
{
    int n = 0;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        ++n;
    return n;
}

Counts read(const QString &path)
{
    Counts c;
    const ProjectXml::ReadResult r = ProjectXml::read(path);
    if (!r.ok())
        return c;
    c.read = children(r.root.firstChildElement(QStringLiteral("Modbus_Read")));
    c.write = children(r.root.firstChildElement(QStringLiteral("Modbus_Write")));
    return c;
}

} // namespace ModbusAccessCounts
