#pragma once

#include <QString>

// The rule for a property's value texts, shared by the property wizard and the property
// editing dialog.
namespace PropertyValues {

// The choice of the "number of values" radio group (its item index).
enum Type : int { NoType = -1, TwoValued = 0, ThreeValued = 1 };

// True when the texts can name the levels of a property of that type: two valued, high
// and low both set and different; three valued, all three set and pairwise different.
// Texts are compared exactly (case-sensitive, no trimming); no type gives false.
bool valuesValid(int type, const QString &high, const QString &low, const QString &intermediate);

} // namespace PropertyValues
