/*
 * Holds the single maker profile, built once on first call as a function-local static and returned
 * by reference to every caller.
 */
#include "core/descriptors/VendorProfile.h"

const VendorProfile &VendorProfile::maker()
{
    static const VendorProfile profile{
        QStringLiteral("Tornav"),
        {QStringLiteral("1 Gateway Street"), QStringLiteral("00000 Example Town"), QStringLiteral("Example Country")},
        QStringLiteral("+00 000 0000000"),
        QStringLiteral("+00 000 0000001"),
        QStringLiteral("info@tornav.example"),
    };
    return profile;
}
