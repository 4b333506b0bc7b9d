#pragma once

// The widest of many list texts without laying out each one: a list of 200,000 material
// names measured text by text takes about a second.

#include <QFont>
#include <QStringView>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

// The largest QFontMetrics::horizontalAdvance of many texts, each in the face it is drawn
// in: the same figure as measuring every one. The texts are given one by one (the first
// given is text 0), and each gets an upper bound of its width (from the advances of its
// characters and of each pair of neighbours, each measured once), kept in 4 bytes; then
// the texts are measured in the order of their bounds, and measuring stops when no text
// left can be wider than the widest found, or once that reaches enough: then the result
// is at least enough (and a true width of one of the texts).
class WidestText
{
public:
    explicit WidestText(const QFont &font);
    ~WidestText();

    void reserve(qsizetype count);
    // A text drawn in the font, or in its italic face.
    void add(QStringView text, bool italic = false);
    // textAt(i) gives text i again, as it was given; only the few that may be the widest
    // are asked for.
    int widest(const std::function<QStringView(qsizetype)> &textAt, int enough = INT_MAX) const;

private:
    class Bound;
    QFont m_font;
    std::unique_ptr<Bound> m_plain, m_italic; // the italic one made for the first italic text
    std::vector<float> m_bounds;              // rounded up; negative for an empty text
    std::vector<bool> m_drawnItalic;
};
