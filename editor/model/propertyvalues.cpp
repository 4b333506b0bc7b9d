/*
 * Checks the value texts of a two- or three-valued property.
 */
#include "propertyvalues.h"

namespace PropertyValues {

bool valuesValid(int type, const QString &high, const QString &low, const QString &intermediate)
{
    switch (type) {
    case TwoValued:
        // E.g. high "Yes" and low "yes" pass, since the comparison is case-sensitive, while "Yes"
        // and "Yes" fail.
        return !high.isEmpty() && !low.isEmpty() && high != low;
    case ThreeValued:
        return !high.isEmpty() && !low.isEmpty() && !intermediate.isEmpty() && high != low
               && high != intermediate && low != intermediate;
    default:
        return false;
    }
}

} // namespace PropertyValues
