/*
 * Parses numbers typed in the cutting-list dialogs. read filters the text character by character
 * into plain ASCII with "." as its only separator, then hands it to std::from_chars in fixed
 * format. The dimension and quantity readers round and range-check that value, and the unit
 * switches scale it with Money's extended-precision product and half-even rounding.
 */
#include "numberentry.h"

#include "exception.h"
#include "money.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace NumberEntry {

namespace {

constexpr long double Int32Max = std::numeric_limits<qint32>::max();

} // namespace

bool isSeparator(QChar ch)
{
    if (ch == QLatin1Char('.'))
        return true;
    // The regional separator counts only when it is a single character.
    const QString regional = QLocale().decimalPoint();
    return regional.size() == 1 && ch == regional.front();
}

std::optional<long double> read(const QString &text)
{
    std::string plain;
    plain.reserve(size_t(text.size()));
    bool separator = false;
    bool digit = false;
    for (const QChar ch : text) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            plain += char(ch.unicode());
            digit = true;
        } else if (isSeparator(ch) && !separator) {
            plain += '.';
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    // An empty text, or one of separators alone such as ".", has no digit and is refused before
    // parsing.
    if (!digit)
        return std::nullopt;
    long double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value,
                                              std::chars_format::fixed);
    if (error != std::errc() || end != plain.data() + plain.size())
        return std::nullopt;
    if (!std::isfinite(double(value)))
        return std::nullopt;
    return value;
}

long double readOrThrow(const QString &text)
{
    const std::optional<long double> value = read(text);
    if (!value)
        throw Exception(QLatin1Char('\'') + text + QStringLiteral("' is not a valid number"));
    return *value;
}

std::optional<Dimension> readDimension(const QString &text, bool millimetres)
{
    const std::optional<long double> value = read(text);
    if (!value)
        return std::nullopt;
    if (millimetres && *value > Int32Max)
        return std::nullopt;
    Dimension d;
    d.metres = millimetres ? double(Money::extendedProduct(*value, 0.001L)) : double(*value);
    // The millimetres are derived from the stored double metres: "600" gives metres 0.6, and 1000
    // x 0.6 rounds back to 600.
    const long double whole = Money::roundHalfEven(Money::extendedProduct(1000.0L, d.metres));
    if (whole > Int32Max)
        return std::nullopt;
    d.millimetres = qint32(whole);
    return d;
}

QString metresToMillimetreText(const QString &metreText)
{
    const long double value = readOrThrow(metreText);
    return Money::integerText(Money::roundHalfEven(Money::extendedProduct(value, 1000.0L)));
}

QString millimetresToMetreText(const QString &millimetreText)
{
    const long double value = readOrThrow(millimetreText);
    return Money::fixedText(Money::extendedProduct(value, 0.001L), 3);
}

std::optional<qint32> readQuantity(const QString &text)
{
    // This is checked before read, which would refuse both texts.
    if (text.isEmpty() || text == QLatin1String("-"))
        return 0;
    const std::optional<long double> value = read(text);
    if (!value)
        return std::nullopt;
    // Ties go to even: "2.5" gives 2 and "3.5" gives 4.
    const long double whole = Money::roundHalfEven(*value);
    if (whole > Int32Max)
        return std::nullopt;
    return qint32(whole);
}

} // namespace NumberEntry
