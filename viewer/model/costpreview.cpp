/*
 * Builds the cutting-list preview texts from the Money helpers. hundredths multiplies in extended
 * precision and rounds once, and costLabel turns that integer into major units or sub-units.
 */
#include "costpreview.h"

#include "money.h"
#include "sharedsettings.h"

#include <QLocale>

namespace CostPreview {

long double hundredths(double unitCost, std::initializer_list<double> metres, long double quantity)
{
    // Example: unitCost 12.5 with metres {0.6, 2.5} and quantity 1 gives 1250 x 0.6 x 2.5 = 1875.
    long double product = Money::extendedProduct(100.0L, unitCost);
    for (const double m : metres)
        product *= static_cast<long double>(m);
    product *= quantity;
    return Money::roundHalfEven(product);
}

QString costLabel(long double hundredths, const CurrencyUnits &units)
{
    QString digits = Money::integerText(hundredths);
    // The integer is the sub-unit count here, so 99 becomes "cost: 99" followed by SubUnitSymbol.
    if (hundredths < 100)
        return emptyCostLabel() + digits + units.SubUnitSymbol;
    // hundredths x 0.01 with two decimals: the whole number with the point moved.
    digits.insert(digits.size() - 2, QLocale().decimalPoint());
    // 1875 becomes "18.75" once the point goes before the last two digits, giving "cost: " +
    // CurrencySymbol + "18.75".
    return emptyCostLabel() + units.CurrencySymbol + digits;
}

QString emptyCostLabel()
{
    return QStringLiteral("cost: ");
}

QString unitCostLabelFromHundredths(qint32 cost, qint32 costType, const CurrencyUnits &units)
{
    return QStringLiteral("unit cost: ") + Money::hundredthsText(cost, units) + QStringLiteral("  ")
        + CostUnitText(costType);
}

QString unitCostLabelFromCost(double unitCost, qint32 costType, const CurrencyUnits &units)
{
    return QStringLiteral("unit cost: ") + Money::moneyText(unitCost, units) + QStringLiteral("  ")
        + CostUnitText(costType);
}

QString extraCostLabel(double cost)
{
    // From 1 on the cost is written with two decimals; below that, 0.54 gives Round(54.0), which
    // is 54p.
    if (cost >= 1)
        return QStringLiteral("Cost: \u00A3") + Money::fixedText(cost, 2);
    return emptyExtraCostLabel()
        + Money::integerText(Money::roundHalfEven(Money::extendedProduct(100.0L, cost)))
        + QLatin1Char('p');
}

QString emptyExtraCostLabel()
{
    return QStringLiteral("Cost: ");
}

} // namespace CostPreview
