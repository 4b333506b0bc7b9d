/*
 * Builds the rows of the Stock sizes panel, the texts that decide its width and the custom-size
 * lookup, each by resolving a material size entry's SizeID to an index in the configuration. A
 * size is listed only when its cost type is neither 0 nor per cubic metre; a per-cubic-metre entry
 * with a positive cost instead feeds FindCustomSize and so the Custom size button.
 * WidestStockSizeTexts is filled by add once for each material and then read by texts; it holds a
 * reference to the configuration, which must outlive it.
 */
#include "stocksizes.h"

#include "configuration.h"
#include "material.h"
#include "money.h"
#include "sharedsettings.h"

QString sizeCostText(qint32 cost, const CurrencyUnits &units)
{
    return Money::hundredthsText(cost, units);
}

namespace {

QString rowText(const TConfiguration &config, int index, qint32 cost, const CurrencyUnits &units)
{
    return config.SizeName(index) + QLatin1String(" : ") + sizeCostText(cost, units) + QLatin1String("  ")
           + CostUnitText(config.SizeCostType(index));
}

// Per cubic metre: such sizes are priced through "Custom size", not listed.
bool listed(const TConfiguration &config, int index)
{
    const qint32 costType = config.SizeCostType(index);
    return costType != 0 && costType != CostPerCubicMetre;
}

} // namespace

QList<StockSizeRow> stockSizeRows(const TXMaterial &material, const TConfiguration &config,
                                  const CurrencyUnits &units)
{
    QList<StockSizeRow> rows;
    rows.reserve(material.Sizes.size());
    for (const TSizeCost &entry : material.Sizes) {
        // An entry whose SizeID the configuration does not know is skipped rather than listed.
        const int index = config.IndexOfSize(entry.SizeID);
        if (index < 0)
            continue;
        if (listed(config, index))
            rows.append({rowText(config, index, entry.Cost, units), entry.SizeID});
    }
    return rows;
}

WidestStockSizeTexts::WidestStockSizeTexts(const TConfiguration &config)
    : m_config(config), m_ranges(config.SizeCount())
{
    // The first size of an ID as the configuration finds it.
    m_indexes.reserve(config.SizeCount());
    // When several indexes share an ID, only the lowest is kept.
    for (int index = 0; index < config.SizeCount(); ++index) {
        if (!m_indexes.contains(config.SizeID(index)))
            m_indexes.insert(config.SizeID(index), index);
    }
}

void WidestStockSizeTexts::add(const TXMaterial &material)
{
    for (const TSizeCost &entry : material.Sizes) {
        const int index = m_indexes.value(entry.SizeID, -1);
        if (index < 0)
            continue;
        Range &range = m_ranges[index];
        // The first cost seen for a size sets both ends, and later costs widen the range: costs
        // 250, 99 and 1200 give lowest 99 and highest 1200.
        range.lowest = range.seen ? qMin(range.lowest, entry.Cost) : entry.Cost;
        range.highest = range.seen ? qMax(range.highest, entry.Cost) : entry.Cost;
        range.seen = true;
    }
}

QList<QString> WidestStockSizeTexts::texts(const CurrencyUnits &units) const
{
    // The text of a cost grows with its magnitude: the largest and the smallest cost of a
    // size give its longest rows.
    QList<QString> texts;
    for (int index = 0; index < m_ranges.size(); ++index) {
        // Whether a size is listed is checked here, not in add, so the ranges cover every size and
        // only the texts are filtered.
        if (!m_ranges[index].seen || !listed(m_config, index))
            continue;
        texts << rowText(m_config, index, m_ranges[index].highest, units);
        // Equal ends give one text instead of two identical ones.
        if (m_ranges[index].lowest != m_ranges[index].highest)
            texts << rowText(m_config, index, m_ranges[index].lowest, units);
    }
    return texts;
}

int FindCustomSize(const TXMaterial &material, const TConfiguration &config, TSizeInfo &info)
{
    for (int i = 0; i < material.Sizes.size(); ++i) {
        const TSizeCost &entry = material.Sizes[i];
        const int index = config.IndexOfSize(entry.SizeID);
        // A zero cost does not count, so a per-cubic-metre entry priced at 0 leaves Custom size
        // disabled.
        if (index >= 0 && config.SizeCostType(index) == CostPerCubicMetre && entry.Cost > 0) {
            config.GetSizeInfo(index, info);
            return i;
        }
    }
    return -1;
}

bool HasCustomSize(const TXMaterial &material, const TConfiguration &config)
{
    TSizeInfo info;
    return FindCustomSize(material, config, info) >= 0;
}

SizeButtonsState sizeButtonsFor(const TXMaterial *selected, bool sizeRowSelected,
                                const TConfiguration &config)
{
    // A null or unavailable material gets the default state, both buttons disabled.
    if (!selected || !selected->Available)
        return {};
    return {sizeRowSelected, HasCustomSize(*selected, config)};
}
