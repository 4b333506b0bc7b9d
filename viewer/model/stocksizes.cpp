#include "stocksizes.h"

#include "configuration.h"
#include "material.h"
#include "money.h"
#include "sharedsettings.h"

QString SizeCostText(qint32 cost, const CurrencyUnits &units)
{
    return Money::hundredthsText(cost, units);
}

QList<StockSizeRow> StockSizeRows(const TXMaterial &material, const TConfiguration &config,
                                  const CurrencyUnits &units)
{
    QList<StockSizeRow> rows;
    rows.reserve(material.Sizes.size());
    for (const TSizeCost &entry : material.Sizes) {
        const int index = config.IndexOfSize(entry.SizeID);
        if (index < 0)
            continue;
        const qint32 costType = config.SizeCostType(index);
        // Per cubic metre: such sizes are priced through "Custom size", not listed.
        if (costType == 0 || costType == CostPerCubicMetre)
            continue;
        rows.append({config.SizeName(index) + QLatin1String(" : ") + SizeCostText(entry.Cost, units)
                         + QLatin1String("  ") + CostUnitText(costType),
                     entry.SizeID});
    }
    return rows;
}

int FindCustomSize(const TXMaterial &material, const TConfiguration &config, TSizeInfo &info)
{
    for (int i = 0; i < material.Sizes.size(); ++i) {
        const TSizeCost &entry = material.Sizes[i];
        const int index = config.IndexOfSize(entry.SizeID);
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

SizeButtonsState SizeButtonsFor(const TXMaterial *selected, bool sizeRowSelected,
                                const TConfiguration &config)
{
    if (!selected || !selected->Available)
        return {};
    return {sizeRowSelected, HasCustomSize(*selected, config)};
}
