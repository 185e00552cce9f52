#include "core/mbus/MBusBytesUsed.h"

#include "core/shell/IntegerRule.h"
#include "core/shell/ProjectXml.h"

namespace MBusBytesUsed {

int variableBytes(const Variable &v, bool byPosition)
{
    int size = 2;
    switch (v.dimension) {
    case 0: size = 1; break;
    case 1: size = 2; break;
    case 2: size = 4; break;
    case 3: size = 8; break;
    case 4: size = 3; break;
    case 5: size = 6; break;
    case 6: size = 4; break;
    case 7: size = v.length; break;
    default: size = 2; break;
    }
    if (v.timePointSixBytes && (byPosition || v.typeOfData == 20))
        size = 6;
    else if (v.forceInteger32)
        size = 4;
    else if (v.convFloat)
        size = 4;
    return size + (v.scale ? 1 : 0);
}

static int intAttr(const QDomElement &e, const QString &name)
{
    return IntegerRule::toInt32(e.attribute(name), 0);
}

static bool flag(const QDomElement &e, const QString &name)
{
    return e.attribute(name) == QLatin1String("1");
}

int fromFile(const QString &path)
{
    const ProjectXml::ReadResult r = ProjectXml::read(path);
    int total = 0;
    if (r.ok()) {
        for (QDomElement node = r.root.firstChildElement(); !node.isNull(); node = node.nextSiblingElement()) {
            if (node.attribute(QStringLiteral("Enable_Node")) == QLatin1String("0"))
                continue;
            if (intAttr(node, QStringLiteral("Node_State")) == 1)
                total += 1;
            if (intAttr(node, QStringLiteral("Ident_Num")) == 1)
                total += 4;
            const bool byPosition = intAttr(node, QStringLiteral("Var_List_Type")) != 0;
            for (QDomElement var = node.firstChildElement(); !var.isNull(); var = var.nextSiblingElement()) {
                if (!flag(var, QStringLiteral("Enable")))
                    continue;
                Variable v;
                v.dimension = intAttr(var, QStringLiteral("Dim"));
                v.length = intAttr(var, QStringLiteral("Length"));
                v.typeOfData = intAttr(var, QStringLiteral("Type"));
                v.timePointSixBytes = flag(var, QStringLiteral("TP_Mod_Regs"));
                v.forceInteger32 = flag(var, QStringLiteral("ForceInteger32"));
                v.convFloat = flag(var, QStringLiteral("Conv_Float"));
                v.scale = flag(var, QStringLiteral("Scale"));
                total += variableBytes(v, byPosition);
            }
        }
    }
    return total == 0 ? 1 : total;
}

} // namespace MBusBytesUsed
