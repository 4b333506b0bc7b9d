#pragma once

#include <QString>

class QTextDocument;

// A document from a file (the HTML of a material's page, a project's rich-text block in
// HTML or RTF) is laid out only when Qt's layout takes it in well under a second and can
// count its extent. This is judged on the document Qt built, not guessed from its text: a
// walk through its frames, tables, paragraphs and their formats estimates the height it
// lays out to (its lines times their height, plus the spacing around paragraphs, cells and
// tables) and the time the layout takes (every paragraph, line and character, every table
// cell, floating frame and list item, every line a long run without a blank is broken over,
// each as often as the tables around it make the layout go over it), and checks each
// length against what a screen or a sheet of paper can use. The limits were found by
// measuring Qt's layout on this project's build machine (bench/bench_documentbounds.cpp).
namespace DocumentBounds {

constexpr int MaxTableDepth = 10;             // tables within tables
constexpr double MaxLength = 20000;           // pixels: a margin, padding, border, indent,
                                              // spacing, width, height or line height
constexpr double MaxPercent = 1000;           // a width or line height in percent
constexpr double MaxFontPixels = 2200;        // the largest font
constexpr double MaxExtent = 4'000'000;       // pixels: the estimated height (Qt's layout stalls
                                              // somewhere past 8 million)
constexpr double MaxLayoutTime = 400e6;       // nanoseconds: the estimated time of one layout

// The narrowest width a document is assumed to be laid out in: lines wrap at most this
// often. The views that show such documents are never narrower than NarrowestView (that
// width with a scroll bar and frames), and pages are wider.
constexpr double NarrowestWidth = 200;
constexpr int NarrowestView = 250;

// What the walk found.
struct Estimate {
    double extent = 0;     // pixels
    double layoutTime = 0; // nanoseconds
    int tableDepth = 0;
    qint64 tableCells = 0;
    QString beyond; // why the document is beyond the bounds (see beyond()); empty: within
};

// Walks doc. pictures: a picture without a size of its own counts at the size of the
// picture the document answers for it (doc.resource(), which loads it as the layout
// would); without, it counts at nothing.
Estimate estimate(const QTextDocument &doc, bool pictures = true);

// Why doc is beyond what is laid out, as the end of a sentence that begins with what it is
// ("The evaluation of this project"): "has tables nested more than 10 deep" and the like;
// an empty string when it is within the bounds.
QString beyond(const QTextDocument &doc, bool pictures = true);

// Fills doc with html, as written, when the text (HtmlBounds) and the document Qt builds
// of it are within the bounds; else with its text (setText). The HTML is read first into
// a document of its own, with doc's default font and style sheet and its parent answering
// for resources, so that nothing is laid out before it has been judged. Returns whether
// doc holds the HTML.
bool setHtml(QTextDocument &doc, const QString &html);

// Fills doc with text as plain text: as much of it as lies within the bounds in doc's
// default font, followed by a line with "…" where the rest is left out.
void setText(QTextDocument &doc, const QString &text);

// The text of a document that is beyond the bounds, or of HTML not to be read at all:
// what setHtml() shows instead.
QString textOf(const QTextDocument &doc);
QString textOfHtml(const QString &html);

} // namespace DocumentBounds
