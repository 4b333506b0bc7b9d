/*
 * Does the cost arithmetic for sizes: it turns a cubic-metre price into a per-metre cost, reads a
 * typed conversion factor and multiplies every size cost by it. convertCosts works in two passes.
 * It first computes every new cost into one vector in list order, with extra last. Only when all
 * of them fit does it write them back in the same order, so a factor that overflows anywhere
 * leaves every cost as it was.
 */
#include "sizecosts.h"

#include "materiallist.h"
#include "money.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <vector>

namespace SizeCosts {

namespace {
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;
} // namespace

std::optional<qint32> costPerMetre(qint32 width, qint32 thickness, qint32 perCubicMetre)
{
    // |w x t x c| < 2^93: exact in 128 bits.
    const Int128 product = Int128(width) * Int128(thickness) * Int128(perCubicMetre);
    const bool negative = product < 0;
    const UInt128 magnitude = negative ? UInt128(-product) : UInt128(product);
    // Rounding the magnitude and then restoring the sign rounds halves away from zero. E.g. 10 ×
    // 15 × 10000 = 1,500,000 gives 1 with remainder 500,000, so 2; the negative product gives -2.
    UInt128 quotient = magnitude / 1000000u;
    if (magnitude % 1000000u >= 500000u)
        ++quotient;
    // Only the upper bound is checked, because the lowest possible result, -MaxCost, still fits.
    if (quotient > UInt128(MaxCost))
        return std::nullopt;
    const qint32 value = qint32(quotient);
    return negative ? -value : value;
}

std::optional<float> readFactor(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Grouping separators are not part of a typed number.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    // The C locale is tried first, so "." is always accepted; the system locale then allows e.g.
    // "1,5" where "," is its decimal separator.
    double value = c.toDouble(trimmed, &ok);
    if (!ok) {
        QLocale locale;
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        value = locale.toDouble(trimmed, &ok);
    }
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // The float range is checked before narrowing, so a value such as 1e39 is rejected instead of
    // being converted out of range.
    if (std::fabs(value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    const float factor = float(value);
    if (!std::isfinite(factor))
        return std::nullopt;
    return factor;
}

std::optional<qint32> convertedCost(qint32 cost, float factor)
{
    if (cost <= 0)
        return cost;
    const qint64 result = Money::roundHalfEvenInt(Money::extendedProduct(cost, factor));
    if (result > MaxCost || result < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return qint32(result);
}

namespace {

// Appends the new costs of m's sizes to out; false when one does not fit.
bool workOut(const TXMaterial &m, float factor, std::vector<qint32> &out)
{
    for (const TSizeCost &size : m.Sizes) {
        const std::optional<qint32> cost = convertedCost(size.Cost, factor);
        if (!cost)
            return false;
        out.push_back(*cost);
    }
    return true;
}

void store(TXMaterial &m, const std::vector<qint32> &costs, size_t &next)
{
    TSizeCost *sizes = m.Sizes.data();
    for (qsizetype i = 0; i < m.Sizes.size(); ++i)
        sizes[i].Cost = costs[next++];
}

} // namespace

bool convertCosts(TMaterialList &materials, TXMaterial *extra, float factor)
{
    std::vector<qint32> costs;
    // The total count lets the vector reserve its space once.
    size_t total = extra ? size_t(extra->Sizes.size()) : 0;
    for (const auto &entry : materials)
        if (entry.Object)
            total += size_t(entry.Object->Sizes.size());
    costs.reserve(total);
    for (const auto &entry : materials)
        if (entry.Object && !workOut(*entry.Object, factor, costs))
            return false;
    if (extra && !workOut(*extra, factor, costs))
        return false;
    // next runs through costs in the order workOut filled it, list entries first and extra last,
    // so store must visit the materials in that same order.
    size_t next = 0;
    for (const auto &entry : materials)
        if (entry.Object)
            store(*entry.Object, costs, next);
    if (extra)
        store(*extra, costs, next);
    return true;
}

QString conversionOverflowMessage()
{
    return QStringLiteral("Converting by this factor would give a cost above 21474836.47; no cost was changed.");
}

} // namespace SizeCosts
