#pragma once

#include <QString>
#include <QStringView>

// HTML from a file (a material's page, a project's rich-text block) nested so deeply
// that Qt's HTML reader would take minutes over it (its style matching grows with the
// square of the depth), or with lengths that Qt's layout cannot count, is never handed to
// Qt as it is.
namespace HtmlBounds {

// Depth beyond which HTML is not read as it is: a few hundredths of a second for Qt.
constexpr int MaxDepth = 500;

// How deeply the elements of html nest as Qt's HTML reader builds them, counted up to
// limit + 1 (the scan stops there). Where Qt's reader closes an element of its own
// accord only by rules that styles can change, the element is counted as still open:
// the count may come out above Qt's depth, never below it.
int depth(QStringView html, int limit = MaxDepth);

inline bool tooDeep(QStringView html)
{
    return depth(html) > MaxDepth;
}

// The text of html without its elements: character references as written, a line break
// (<br>) where a paragraph, list item, table row or heading begins or ends; comments and
// the content of style, script, title and head elements dropped. It nests nothing.
QString flattened(QStringView html);

// Lengths (in style attributes, style sheets, and the width, height, border, cellpadding
// and cellspacing attributes) above what a screen or a sheet of paper could use, or adding
// up to more than Qt's layout can count (it runs for ever past some 30 million pixels),
// are never handed to Qt as they are.
constexpr double MaxLength = 10000;   // pixels: the most any one length keeps
constexpr double MinLength = 100;     // pixels: a length this size or smaller is always kept
constexpr double MaxExtent = 8000000; // pixels: the most all lengths together may add up to

// html with every length above the largest one the page can afford (MaxLength, less on a
// page whose lengths would add up to more than MaxExtent, never less than MinLength) cut
// down to that size, in its own unit; html itself when nothing is cut.
QString saneLengths(const QString &html);

// html with sane lengths when it is not too deep, else flattened(html): what a page view
// shows.
QString bounded(const QString &html);

} // namespace HtmlBounds
