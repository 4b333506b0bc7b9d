#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <cfloat>

// Money arithmetic of the viewer. Prices are worked out in x87 80-bit extended
// precision (64-bit significand): products are taken left to right in long double,
// every stored value is cast to double, and rounding to whole numbers is to the
// nearest integer with ties to even. The texts round halves away from zero.
static_assert(LDBL_MANT_DIG == 64, "money arithmetic needs the 80-bit extended long double");

// The major and minor currency units of a program's money texts ("£" and "p" until the
// settings file is read).
struct CurrencyUnits
{
    QString CurrencySymbol = QStringLiteral("\u00A3");
    QString SubUnitSymbol = QStringLiteral("p");
};

namespace Money {

// The product of all factors, taken left to right in extended precision:
// extendedProduct(a, b, c) is (a * b) * c with each factor widened to long double.
template <typename... Factors>
constexpr long double extendedProduct(Factors... factors)
{
    static_assert(sizeof...(Factors) > 0);
    return (... * static_cast<long double>(factors));
}

// Nearest integer, ties to even (the current rounding mode of the FPU, which the
// programs never change). Kept as a long double so that no value is out of range.
long double roundHalfEven(long double value);

// The same as a 64-bit integer; values beyond the range saturate and NaN gives 0.
qint64 roundHalfEvenInt(long double value);

// value in fixed notation with the given number of decimals (0 to 18), halves rounded
// away from zero from the exact binary value, no thousands separator, a minus sign for
// negatives (never for a text that rounds to zero) and the given decimal separator.
// Infinities and NaN give "INF", "-INF" and "NAN".
QString fixedText(long double value, int decimals, QStringView separator);

// The same with the decimal separator of the default locale (the user's regional
// settings unless a test has set another default).
QString fixedText(long double value, int decimals);

// An integer in plain decimal (a rounded long double of any size, no exponent).
QString integerText(long double wholeValue);

// The money text of a value in major units: at least 1 gives major followed by the
// value with two decimals; anything smaller gives Round(100 x value) followed by minor.
QString moneyText(double value, const QString &major, const QString &minor);
// The same with a program's currency units.
QString moneyText(double value, const CurrencyUnits &units);

// The money text of a whole number of hundredths: 100 or more gives major followed by
// hundredths x 0.01 with two decimals; less gives the number followed by minor. This is
// the form of stock-size costs and of the cost previews of the entry dialogs.
QString hundredthsText(qint64 hundredths, const QString &major, const QString &minor);
QString hundredthsText(qint64 hundredths, const CurrencyUnits &units);

} // namespace Money
