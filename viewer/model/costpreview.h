#pragma once

#include "money.h"

#include <QString>
#include <QtGlobal>

#include <initializer_list>

// The cost texts that the cutting-list dialogs show while the user types. A preview
// rounds once, after the quantity, so it can differ by a few hundredths from the row
// cost that the list itself works out (which rounds one piece first).
namespace CostPreview {

// Round(100 x unitCost x each dimension in metres x quantity): products taken left to
// right in extended precision, rounded to the nearest integer with ties to even, and
// kept in extended precision so that no size of entry wraps.
long double hundredths(double unitCost, std::initializer_list<double> metres, long double quantity);

// "cost: " followed by CurrencySymbol and the hundredths with two decimals from 100 on,
// else by the hundredths and SubUnitSymbol ("cost: £18.75", "cost: 99p").
QString costLabel(long double hundredths, const CurrencyUnits &units);
// The caption of a preview that cannot be worked out.
QString emptyCostLabel();

// "unit cost: " + money + two blanks + the cost-unit text. The money text comes from a
// stock size's cost in hundredths, or from an item's unit cost in major units.
QString unitCostLabelFromHundredths(qint32 cost, qint32 costType, const CurrencyUnits &units);
QString unitCostLabelFromCost(double unitCost, qint32 costType, const CurrencyUnits &units);

// The user-defined item wizard's preview, always in pounds and pence: "Cost: £2.40"
// from 1 pound on, else "Cost: 54p" with Round(100 x cost).
QString extraCostLabel(double cost);
QString emptyExtraCostLabel();

} // namespace CostPreview
