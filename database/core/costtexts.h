#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// Reading and writing the numbers of the editor's grids and dialogs: costs in hundredths
// of the major unit and stock-size maxima in millimetres, typed and shown as decimals.
//
// Reading: blanks around the text are ignored; an empty text is 0. Otherwise the text is
// a decimal number with an optional sign, digits, "." or the locale's decimal separator
// and an optional exponent; it is scaled in extended precision and rounded to the nearest
// integer, halves to the even neighbour ("2.125" gives 212 hundredths, "1.015" gives 102).
// Anything else ("12..5", letters, grouping) and a result beyond the 32-bit range are
// refused (nothing).
//
// Writing: the texts are built from the integers themselves, never through a binary
// fraction: 1234 hundredths give "12.34", 1005 mm give "1.01" (halves away from zero).
namespace CostTexts {

// A number read from text and multiplied by scale (100 for costs, 1000 for metres).
std::optional<qint32> readScaled(QStringView text, int scale);

// A cost cell: hundredths of the major unit.
inline std::optional<qint32> readCost(QStringView text) { return readScaled(text, 100); }

// A maximum typed in metres: millimetres.
inline std::optional<qint32> readMetres(QStringView text) { return readScaled(text, 1000); }

// hundredths / 100 with two decimals and the locale's decimal separator ("12.34", "0.05",
// "-1.20").
QString hundredthsText(qint64 hundredths);

// millimetres / 1000 with two decimals, the third decimal rounded half away from zero.
QString metresText(qint64 millimetres);

// The cells of the size grids: the same texts, and an empty text for 0.
QString costCellText(qint64 hundredths);
QString metresCellText(qint64 millimetres);

} // namespace CostTexts
