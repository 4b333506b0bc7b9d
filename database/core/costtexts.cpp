/*
 * Converts between the decimal texts of the editor's cells and scaled integers. readScaled trims
 * the text and rewrites it through canonicalNumber into a plain ASCII number with "." as
 * separator, checked strictly for shape. It then parses it with from_chars as a long double,
 * multiplies by the scale, rounds, and refuses anything outside qint32. The writing side never
 * goes through floating point: twoDecimals pads the digits of a hundredths count and inserts the
 * locale's separator, metresText first rounds millimetres to hundredths of a metre, and the cell
 * variants give an empty text for 0.
 */
#include "costtexts.h"

#include "money.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace CostTexts {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The text in the plain form "[-]digits[.digits][e[+-]digits]" with "." as separator, or
// an empty string when it is no number of that form.
std::string canonicalNumber(QStringView text)
{
    const QString decimalPoint = QLocale().decimalPoint();
    std::string out;
    out.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // "." is accepted in every locale; a locale separator longer than one character is matched
        // here and skipped as a whole.
        if (c == u'.' || text.mid(i).startsWith(decimalPoint)) {
            out += '.';
            if (c != u'.')
                i += decimalPoint.size() - 1;
        } else if (c.unicode() < 0x80 && c != u',') {
            out += char(c.unicode());
        } else {
            return {};
        }
    }

    // Validate the shape strictly: from_chars would stop early at a second point.
    size_t i = 0;
    if (i < out.size() && (out[i] == '+' || out[i] == '-'))
        ++i;
    // Digits on either side of the point count, so ".5" and "5." pass while "." or "-" alone is
    // refused.
    size_t mantissaDigits = 0;
    while (i < out.size() && isDigit(out[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < out.size() && out[i] == '.') {
        ++i;
        while (i < out.size() && isDigit(out[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return {};
    if (i < out.size() && (out[i] == 'e' || out[i] == 'E')) {
        ++i;
        if (i < out.size() && (out[i] == '+' || out[i] == '-'))
            ++i;
        size_t exponentDigits = 0;
        while (i < out.size() && isDigit(out[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return {};
    }
    // Anything left over refuses the text: "12..5" stops at the second point with "5" unread.
    if (i != out.size())
        return {};
    return out;
}

// "12" + separator + "34" from a whole number of hundredths.
QString twoDecimals(qint64 hundredths)
{
    const bool negative = hundredths < 0;
    // Widen before negating: the most negative value has no positive counterpart.
    const quint64 magnitude = negative ? quint64(0) - quint64(hundredths) : quint64(hundredths);
    QString digits = QString::number(magnitude);
    // Pads to at least three digits so one integer digit stays before the separator: 5 gives "005"
    // and then "0.05".
    if (digits.size() < 3)
        digits = QString(3 - digits.size(), u'0') + digits;
    digits.insert(digits.size() - 2, QLocale().decimalPoint());
    return negative ? QLatin1Char('-') + digits : digits;
}

} // namespace

std::optional<qint32> readScaled(QStringView text, int scale)
{
    const QStringView trimmed = text.trimmed();
    // An empty or all-blank cell reads as 0, not as a refusal.
    if (trimmed.isEmpty())
        return 0;
    std::string number = canonicalNumber(trimmed);
    if (number.empty())
        return std::nullopt;
    bool negative = false;
    // The sign is taken off here and put back after parsing, since from_chars does not accept a
    // leading "+".
    if (number.front() == '+' || number.front() == '-') {
        negative = number.front() == '-';
        number.erase(0, 1);
    }
    long double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (end != number.data() + number.size())
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Beyond the range of long double: too small to matter is 0, too large is refused.
        const size_t e = number.find_first_of("eE");
        // Whether the number underflowed or overflowed is judged from the text: a negative
        // exponent or a "0." start means tiny. For example "1e-99999" reads as 0, while "1e99999"
        // is refused.
        const bool tiny = e != std::string::npos ? number.compare(e + 1, 1, "-") == 0
                                                 : number.compare(0, 2, "0.") == 0;
        if (!tiny)
            return std::nullopt;
        value = 0;
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    if (negative)
        value = -value;
    const long double scaled = Money::extendedProduct(value, static_cast<long double>(scale));
    if (!std::isfinite(scaled))
        return std::nullopt;
    const long double rounded = Money::roundHalfEven(scaled);
    // Checked before the cast, because converting an out-of-range floating value to an integer is
    // undefined. For example "-3.5" with scale 1000 gives -3500.
    if (rounded > std::numeric_limits<qint32>::max() || rounded < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return static_cast<qint32>(rounded);
}

QString hundredthsText(qint64 hundredths)
{
    return twoDecimals(hundredths);
}

QString metresText(qint64 millimetres)
{
    // Hundredths of a metre, the last millimetre rounded half away from zero.
    const qint64 tenths = millimetres / 10;
    // Division and remainder truncate toward zero, so the remainder carries the sign: -1005 gives
    // tenths -100 and rest -5, hence -101 and "-1.01".
    const qint64 rest = millimetres % 10;
    qint64 hundredths = tenths;
    if (rest >= 5)
        ++hundredths;
    else if (rest <= -5)
        --hundredths;
    return twoDecimals(hundredths);
}

QString costCellText(qint64 hundredths)
{
    return hundredths == 0 ? QString() : hundredthsText(hundredths);
}

QString metresCellText(qint64 millimetres)
{
    return millimetres == 0 ? QString() : metresText(millimetres);
}

} // namespace CostTexts
