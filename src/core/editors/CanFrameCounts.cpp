/*
 * Counts the frame elements in the Receive_Frames or Send_Frames section of a CAN frames file; an
 * unreadable file or an absent section gives 0.
 */
#include "core/editors/CanFrameCounts.h"

#include "core/shell/ProjectXml.h"

namespace {

int countChildren(const QString &path, const QString &section)
{
    const ProjectXml::ReadResult r = ProjectXml::read(path);
    if (!r.ok())
        return 0;
    int n = 0;
    const QDomElement list = r.root.firstChildElement(section);
    // Every child element is counted, whatever its tag name.
    for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        ++n;
    return n;
}

} // namespace

namespace CanFrameCounts {

int receiveFrames(const QString &path)
{
    return countChildren(path, QStringLiteral("Receive_Frames"));
}

int sendFrames(const QString &path)
{
    return countChildren(path, QStringLiteral("Send_Frames"));
}

} // namespace CanFrameCounts
