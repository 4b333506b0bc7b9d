#include "money.h"

#include "sharedsettings.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace Money {

long double roundHalfEven(long double value)
{
    return std::nearbyint(value);
}

qint64 roundHalfEvenInt(long double value)
{
    if (std::isnan(value))
        return 0;
    const long double r = std::nearbyint(value);
    // 2^63 is exact in long double; everything below it fits.
    constexpr long double limit = 9223372036854775808.0L;
    if (r >= limit)
        return std::numeric_limits<qint64>::max();
    if (r < -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(r);
}

namespace {

std::string printLongDouble(long double value, int precision)
{
    const int size = std::snprintf(nullptr, 0, "%.*Lf", precision, value);
    std::string text(size_t(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*Lf", precision, value);
    text.resize(size_t(size));
    return text;
}

} // namespace

QString fixedText(long double value, int decimals, QStringView separator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (decimals < 0)
        decimals = 0;
    if (decimals > 18)
        decimals = 18;

    // The digits of |value| up to the wanted decimals, and whether to round up. A long
    // double is m * 2^(e - 64) with a 64-bit m, so 64 - e fractional digits write it
    // exactly; printf then does no rounding of its own and a half is seen as a half.
    std::string digits;
    bool roundUp = false;
    const long double magnitude = std::fabs(value);
    int exponent = 0;
    std::frexp(magnitude, &exponent);
    if (magnitude == 0 || exponent < -(4 * decimals + 8)) {
        // Below 2^-(4d+8), which is less than half of 10^-d: rounds to zero.
        digits.assign(size_t(decimals) + 1, '0');
    } else {
        const int precision = std::max(decimals + 1, 64 - exponent);
        const std::string exact = printLongDouble(magnitude, precision);
        const size_t point = exact.find('.');
        digits = exact.substr(0, point) + exact.substr(point + 1, size_t(decimals));
        roundUp = exact[point + 1 + size_t(decimals)] >= '5';
    }
    if (roundUp) {
        size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
            if (i == 0)
                digits.insert(digits.begin(), '1');
        }
    }

    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    QString text;
    text.reserve(qsizetype(digits.size()) + 2);
    if (value < 0 && !zero)
        text += QLatin1Char('-');
    const size_t whole = digits.size() - size_t(decimals);
    text += QLatin1String(digits.data(), qsizetype(whole));
    if (decimals > 0) {
        text += separator;
        text += QLatin1String(digits.data() + whole, decimals);
    }
    return text;
}

QString fixedText(long double value, int decimals)
{
    return fixedText(value, decimals, QLocale().decimalPoint());
}

QString integerText(long double wholeValue)
{
    if (std::isnan(wholeValue))
        return QStringLiteral("NAN");
    if (std::isinf(wholeValue))
        return wholeValue < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    std::string text = printLongDouble(roundHalfEven(wholeValue), 0);
    if (text == "-0")
        text = "0";
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString moneyText(double value, const QString &major, const QString &minor)
{
    if (value >= 1)
        return major + fixedText(value, 2);
    return integerText(roundHalfEven(extendedProduct(100.0L, value))) + minor;
}

QString moneyText(double value, const CurrencyUnits &units)
{
    return moneyText(value, units.CurrencySymbol, units.SubUnitSymbol);
}

QString hundredthsText(qint64 hundredths, const QString &major, const QString &minor)
{
    if (hundredths < 100)
        return QString::number(hundredths) + minor;
    // hundredths x 0.01 with two decimals is the number itself with the point moved.
    QString text = QString::number(hundredths);
    text.insert(text.size() - 2, QLocale().decimalPoint());
    return major + text;
}

QString hundredthsText(qint64 hundredths, const CurrencyUnits &units)
{
    return hundredthsText(hundredths, units.CurrencySymbol, units.SubUnitSymbol);
}

} // namespace Money
