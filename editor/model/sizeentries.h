#pragma once

#include "configuration.h"

#include <QString>

#include <optional>

class TMatSize;

// The maximum-size entries of the size wizard and of the size editing dialog: reading
// metres into millimetres, showing stored millimetres as metres, the cost-type choices and
// the summary lines that describe a size.
namespace SizeEntries {

// Items of the size wizard's cost radio group (its item indexes). The order is not that of
// the cost types.
enum CostItem : int { NoItem = -1, ByVolume = 0, PerMetre = 1, PerSquareMetre = 2, Each = 3 };

// The stored cost type of a cost item: by volume 3, per metre 1, per square metre 2,
// each (and no item) 4.
qint32 costTypeOfItem(int item);

// Which maximum-size entries a cost item shows: by volume and per square metre both,
// per metre the length only, each neither. No item changes nothing (nullopt).
struct Visibility
{
    bool width = false;
    bool length = false;
};
std::optional<Visibility> visibilityOfItem(int item);
// The same for a stored cost type in the editing dialog: 1 the length only, 4 neither,
// any other both (a type written elsewhere is shown as per square metre).
Visibility visibilityOfCostType(qint32 costType);

// A maximum-size entry read as metres: an empty entry gives 0; else the text (with "." or
// the locale's decimal separator) times 1000, rounded to the nearest millimetre with
// halves to the even neighbour. Text that is not a number, a negative number or one
// beyond 2147483.647 m gives nullopt.
std::optional<qint32> readMillimetres(const QString &text);
// True when the entry is empty or reads as a number of metres.
inline bool isReadable(const QString &text)
{
    return readMillimetres(text).has_value();
}

// A stored maximum as an entry text: empty for 0 or less, else metres with two decimals
// worked out exactly from the millimetres (2400 gives "2.40", 1005 gives "1.01").
QString maximumText(qint32 millimetres);

// Cost type and maxima of a new size from the wizard's cost item and entries; an entry
// that does not read as a number gives 0.
TSizeInfo wizardSizeInfo(int item, const QString &width, const QString &length);

// Cost type and maxima of a size edited in the editing dialog. The cost type stays;
// per metre keeps no width and each no maximum; any other type reads both entries. An
// entry whose text is still shownWidth (shownLength) keeps the millimetres of shown, so
// a maximum that is not a whole number of centimetres survives. nullopt when an entry
// that counts does not read as a number.
std::optional<TSizeInfo> editedSizeInfo(qint32 costType, const QString &width,
                                        const QString &length, const TSizeInfo &shown,
                                        const QString &shownWidth, const QString &shownLength);

// The cost and maximum-size lines of a size summary.
struct Summary
{
    QString costText;
    QString maxSizeText;
    bool maxSizeShown = false;
};
// From the wizard's entries as typed (width first); nullopt with no cost item.
std::optional<Summary> entrySummary(int item, const QString &width, const QString &length);
// From a stored size (length first); nullopt for a cost type other than 1 to 4.
std::optional<Summary> sizeSummary(const TMatSize &size);

// The cost-type line of the editing dialog.
QString costTypeText(qint32 costType);

} // namespace SizeEntries
