#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Numbers typed into the cutting-list dialogs and the grid's quantity cells.
//
// A typed number is digits with at most one decimal separator, which may be "." or the
// separator of the user's regional settings; at least one digit is needed. No sign,
// exponent, blank, "inf" or "nan" is taken, and neither is a value that a double cannot
// hold. Texts written back use the regional separator.
namespace NumberEntry {

// The typed number in extended precision, or nothing when the text is not a number.
std::optional<long double> read(const QString &text);

// The same, raising Exception "'<text>' is not a valid number" when it is not one.
long double readOrThrow(const QString &text);

// A dimension field: the length in metres as a double (a millimetre number times 0.001,
// taken in extended precision) and the whole millimetres Round(1000 x metres), ties to
// even. Nothing when the text is not a number or the millimetres exceed int32.
struct Dimension
{
    double metres = 0;
    qint32 millimetres = 0;
};
std::optional<Dimension> readDimension(const QString &text, bool millimetres);

// Unit switches of a dimension field: a metre number as whole millimetres in plain
// decimal (1.5 gives "1500"), and a millimetre number as metres with three decimals
// (600 gives "0.600"). Each raises Exception when the text is not a number.
QString metresToMillimetreText(const QString &metreText);
QString millimetresToMetreText(const QString &millimetreText);

// A quantity typed into the grid: the number rounded to the nearest integer (ties to
// even); an empty text or a lone "-" reads as 0. Nothing for any other text that is not
// a number, or whose rounded value lies beyond int32.
std::optional<qint32> readQuantity(const QString &text);

// The separators a typed number may carry: "." and the regional one.
bool isSeparator(QChar ch);

} // namespace NumberEntry
