/*
 * Builds the parts of a GSDML file name and checks the free user part. compose joins a first part
 * chosen by whether the type writes GSDML, the user part, and a last part holding the date as
 * eight digits.
 */
#include "core/descriptors/GsdmlFileName.h"

#include "core/descriptors/GsdmlWriter.h"
#include "core/shell/VariantCatalogue.h"

namespace GsdmlFileName {

QString fixedFirstPart(int type)
{
    if (!GsdmlWriter::writesGsdml(type))
        return QStringLiteral("GSDML-V2.25-Tornav-");
    return QStringLiteral("GSDML-V2.31-Tornav-") + VariantCatalogue::record(type).hardwareCode;
}

QString fixedLastPart(const QDate &date)
{
    return QLatin1Char('-') + date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".xml");
}

QString checkUserPart(const QString &userPart)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : userPart) {
        // QChar iterates UTF-16 units, so each half of a surrogate pair is tested on its own. The
        // category test also catches control characters above ASCII, such as U+0085.
        if (forbidden.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F
            || c.category() == QChar::Other_Control) {
            return QStringLiteral("Error! The user part of the file name must not contain "
                                  "\\ / : * ? \" < > | or control characters");
        }
    }
    return {};
}

QString compose(int type, const QString &userPart, const QDate &date)
{
    QString name = fixedFirstPart(type);
    // Only the blank test trims. The part itself goes in untrimmed, so "  x" becomes "_  x" and
    // "_x" stays "_x".
    if (!userPart.trimmed().isEmpty()) {
        if (!userPart.startsWith(QLatin1Char('_')))
            name += QLatin1Char('_');
        name += userPart;
    }
    return name + fixedLastPart(date);
}

} // namespace GsdmlFileName
