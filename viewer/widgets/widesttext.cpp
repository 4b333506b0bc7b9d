#include "widesttext.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr double Unbounded = std::numeric_limits<double>::infinity();

} // namespace

// Upper bounds of the widths of texts in one font. A laid-out text is as wide as the
// advances of its glyphs plus the adjustments between neighbours (kerning, pairs drawn as
// one glyph); both are measured once for each character and each pair of neighbours,
// and a pair that comes out narrower than its two characters counts as their sum. Only
// printable Latin-1 characters are bounded this way: a text with any other (controls,
// characters that another font may draw, marks, surrogates) is measured as it is.
class WidestText::Bound
{
public:
    explicit Bound(const QFont &font)
        : m_metrics(font)
    {
        m_advances.fill(Unknown);
        m_pairGains.assign(256 * 256, float(Unknown));
    }

    double of(QStringView text)
    {
        double bound = 0;
        char16_t previous = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (!bounded(c))
                return Unbounded;
            bound += advance(c);
            if (i > 0)
                bound += pairGain(previous, c);
            previous = c;
        }
        return bound;
    }

private:
    static constexpr double Unknown = -1;

    static bool bounded(char16_t c)
    {
        // Soft hyphens are drawn only at a line break.
        return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF && c != 0xAD);
    }

    double advance(char16_t c)
    {
        double &known = m_advances[c];
        if (known == Unknown)
            known = m_metrics.horizontalAdvance(QString(QChar(c)));
        return known;
    }

    double pairGain(char16_t a, char16_t b)
    {
        float &known = m_pairGains[a * 256 + b];
        if (known == float(Unknown)) {
            const QChar pair[2] = {QChar(a), QChar(b)};
            // Advances are whole 64ths of a pixel: float holds them exactly.
            known = float(std::max(0.0, m_metrics.horizontalAdvance(QString(pair, 2)) - advance(a) - advance(b)));
        }
        return known;
    }

    QFontMetricsF m_metrics;
    std::array<double, 256> m_advances;
    std::vector<float> m_pairGains;
};

WidestText::WidestText(const QFont &font)
    : m_font(font), m_plain(std::make_unique<Bound>(font))
{
}

WidestText::~WidestText() = default;

void WidestText::reserve(qsizetype count)
{
    m_bounds.reserve(size_t(count));
    m_drawnItalic.reserve(size_t(count));
}

void WidestText::add(QStringView text, bool italic)
{
    m_drawnItalic.push_back(italic);
    if (text.isEmpty()) {
        m_bounds.push_back(-1);
        return;
    }
    Bound *bound = m_plain.get();
    if (italic) {
        if (!m_italic) {
            QFont italicFont = m_font;
            italicFont.setItalic(true);
            m_italic = std::make_unique<Bound>(italicFont);
        }
        bound = m_italic.get();
    }
    // Kept as the next float up where the float is short of the bound.
    const double exact = bound->of(text);
    float kept = float(exact);
    if (double(kept) < exact)
        kept = std::nextafter(kept, std::numeric_limits<float>::infinity());
    m_bounds.push_back(kept);
}

int WidestText::widest(const std::function<QStringView(qsizetype)> &textAt, int enough) const
{
    QFont italicFont = m_font;
    italicFont.setItalic(true);
    const QFontMetrics plainMetrics(m_font);
    const QFontMetrics italicMetrics(italicFont);
    const auto measure = [&](size_t i) {
        return (m_drawnItalic[i] ? italicMetrics : plainMetrics).horizontalAdvance(textAt(qsizetype(i)).toString());
    };
    // The measured width is the laid-out width rounded to the nearest pixel, halves up
    // (QFontMetrics), so at most the bound rounded the same way: a text whose bound comes
    // to no more than the widest found cannot be wider. Texts of one bound (names that
    // differ only in their digits) are not all laid out.
    const auto mayBeWider = [](float bound, int widest) { return bound >= 0 && std::floor(double(bound) + 0.5) > widest; };

    // The text of the largest bound first; then only those that may still be wider.
    const auto first = std::max_element(m_bounds.begin(), m_bounds.end());
    if (first == m_bounds.end() || *first < 0)
        return 0;
    const size_t firstIndex = size_t(first - m_bounds.begin());
    int widest = measure(firstIndex);
    std::vector<std::pair<float, size_t>> candidates;
    for (size_t i = 0; i < m_bounds.size() && widest < enough; ++i) {
        if (i != firstIndex && mayBeWider(m_bounds[i], widest))
            candidates.emplace_back(m_bounds[i], i);
    }
    std::make_heap(candidates.begin(), candidates.end());
    while (!candidates.empty() && widest < enough) {
        std::pop_heap(candidates.begin(), candidates.end());
        const auto [bound, index] = candidates.back();
        candidates.pop_back();
        if (!mayBeWider(bound, widest))
            break;
        widest = std::max(widest, measure(index));
    }
    return widest;
}
