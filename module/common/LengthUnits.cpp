/*
 * Converts between metres and yards with one fixed factor, units compared trimmed and in upper
 * case; 10 M gives 10.936 Y.
 */
#include "module/common/LengthUnits.h"

std::optional<double> ConvertLength(double qty, const QString& from, const QString& to)
{
    const QString f = from.trimmed().toUpper(), t = to.trimmed().toUpper();
    if (f.isEmpty() || f == t)
        return qty;
    if (f == u"Y" && t == u"M")
        return qty / kYardsPerMetre;
    if (f == u"M" && t == u"Y")
        return qty * kYardsPerMetre;
    return std::nullopt;
}
