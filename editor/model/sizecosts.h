#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class TMaterialList;
class TXMaterial;

// Cost arithmetic of the editor's Currency and Cost commands. Costs are int32 hundredths
// of the major unit.
namespace SizeCosts {

// The largest cost a size can hold, in hundredths.
inline constexpr qint32 MaxCost = 2147483647;

// The cost per metre of a strip width x thickness millimetres cut from stock that costs
// perCubicMetre hundredths per cubic metre: width x thickness x perCubicMetre / 1,000,000
// hundredths, halves rounded away from zero, in exact integers. Empty when the result
// does not fit a cost.
std::optional<qint32> costPerMetre(qint32 width, qint32 thickness, qint32 perCubicMetre);

// A conversion factor as typed: "." always, the locale's decimal separator too; the
// value held as a float. Empty for text that is not a number or whose float is not
// finite.
std::optional<float> readFactor(const QString &text);

// A size cost multiplied by factor: (extended) cost x factor, halves to the even
// neighbour. Costs of 0 and below stay as they are. Empty when the result does not fit
// a cost.
std::optional<qint32> convertedCost(qint32 cost, float factor);

// Multiplies every positive size cost of every material (and of extra, the copy of the
// record being edited, when given) by factor. Every new cost is worked out first: when
// one does not fit, nothing is changed and false is returned.
bool convertCosts(TMaterialList &materials, TXMaterial *extra, float factor);

// The message when a conversion would overflow.
QString conversionOverflowMessage();

} // namespace SizeCosts
