/*
 * Lists consecutive area byte indices, as span(4, 3) gives 4, 5, 6; a count of zero or less gives
 * none.
 */
#include "core/editors/TablePlacement.h"

namespace TablePlacementRules {

QList<int> span(int first, int count)
{
    QList<int> bytes;
    bytes.reserve(qMax(count, 0));
    for (int i = 0; i < count; ++i)
        bytes.append(first + i);
    return bytes;
}

} // namespace TablePlacementRules
