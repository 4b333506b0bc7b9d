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

// Upper bounds of the widths of texts in one font. A laid-out text is as wide as the
// advances of its glyphs plus the adjustments between neighbours (kerning, pairs drawn as
// one glyph); both are measured once for each character and each pair of neighbours,
// and a pair that comes out narrower than its two characters counts as their sum. Only
// printable Latin-1 characters are bounded this way: a text with any other (controls,
// characters that another font may draw, marks, surrogates) is measured as it is.
class WidthBound
{
public:
    explicit WidthBound(const QFont &font)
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

} // namespace

int widestTextWidth(const QList<ListText> &texts, const QFont &font, int enough)
{
    QFont italicFont = font;
    italicFont.setItalic(true);
    const QFontMetrics plainMetrics(font);
    const QFontMetrics italicMetrics(italicFont);
    WidthBound plainBound(font);
    std::unique_ptr<WidthBound> italicBound; // made for the first italic text

    std::vector<std::pair<double, qsizetype>> byBound;
    byBound.reserve(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const ListText &entry = texts[i];
        if (entry.Text.isEmpty())
            continue;
        WidthBound *bound = &plainBound;
        if (entry.Italic) {
            if (!italicBound)
                italicBound = std::make_unique<WidthBound>(italicFont);
            bound = italicBound.get();
        }
        byBound.emplace_back(bound->of(entry.Text), i);
    }

    // The text with the largest bound first; a text is measured only while it may still
    // be the widest.
    std::make_heap(byBound.begin(), byBound.end());
    int widest = 0;
    while (!byBound.empty() && widest < enough) {
        std::pop_heap(byBound.begin(), byBound.end());
        const auto [bound, index] = byBound.back();
        byBound.pop_back();
        // The measured width is the laid-out width rounded: at most the bound rounded up.
        if (std::ceil(bound) <= widest)
            break;
        const ListText &entry = texts[index];
        const QFontMetrics &metrics = entry.Italic ? italicMetrics : plainMetrics;
        widest = std::max(widest, metrics.horizontalAdvance(entry.Text.toString()));
    }
    return widest;
}
