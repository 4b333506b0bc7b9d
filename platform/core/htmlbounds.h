#pragma once

#include <QString>
#include <QStringView>

// HTML from a file (a material's page, a project's rich-text block) is handed to Qt's HTML
// reader only when reading it takes little time and memory. This is the cheap bound on the
// text, before the reader runs; what the reader builds is judged afterwards, on the
// document itself (DocumentBounds).
//
// The survey follows the reader as it builds its tree of elements: the elements it closes
// of its own accord, the table and row it supplies for a cell that has none, the rows and
// columns that the cells of each table make, and the style rules every element is matched
// against together with all the elements around it. Its time is an estimate of the
// reader's, in nanoseconds on the machine the bounds were measured on.
namespace HtmlBounds {

constexpr qsizetype MaxChars = 2'000'000; // characters of HTML
constexpr int MaxDepth = 500;             // elements nested in one another
constexpr qint64 MaxTableCells = 20'000;  // rows times columns, all tables together
constexpr double MaxReadTime = 150e6;     // the reader's estimated time, in nanoseconds

// What the reader does with a text, counted: its characters, the line breaks in its text
// (each may start a paragraph), the nodes of its tree (text and elements), the elements;
// for every element its ancestors, those times the style sheets it is matched against, the
// style rules tried on it and on its ancestors, the steps up the tree those rules take and
// the declarations of those that match; the steps up the tree that tags take to find their
// place, the list items (each costs as many as its list has so far), the pictures (each
// costs as many as its paragraph has nodes so far) and the table cells.
struct ReadCounts {
    double chars = 0;
    double styleChars = 0; // in style attributes
    double lines = 0;
    double nodes = 0;
    double elements = 0;
    double ancestors = 0;
    double sheetAncestors = 0;
    double ruleTries = 0;
    double ruleWalks = 0;
    double declarations = 0;
    double steps = 0;
    double listItems = 0;
    double pictures = 0;
    double cells = 0;
};

// The reader's estimated time for such counts, in nanoseconds.
double readTime(const ReadCounts &counts);

// What the reader would build of a text, counted until a bound is passed (the survey stops
// there).
struct Survey {
    qsizetype chars = 0;
    int depth = 0;
    qint64 tableCells = 0;
    ReadCounts counts;
    double readTime = 0;
};

// defaultStyleSheet: the style sheet of the document the HTML goes into, which the reader
// matches every element against as well.
Survey survey(QStringView html, QStringView defaultStyleSheet = {});

// Why html is not handed to Qt's reader, as the end of a sentence that begins with what it
// is ("The evaluation of this project"): "is HTML nested more than 500 levels deep" and the
// like; an empty string when it may be read.
QString beyond(QStringView html, QStringView defaultStyleSheet = {});

// How deeply the reader would nest the elements of html, counted up to limit + 1 (the
// count stops there).
int depth(QStringView html, int limit = MaxDepth);

// The text of html as plain text, read without Qt's reader: white space as one blank, the
// common character references as the characters they stand for (others as written), a
// line break where a paragraph, list item, table row or cell, or heading begins or ends;
// comments and the content of style, script, title and head elements dropped.
QString flattened(QStringView html);

} // namespace HtmlBounds
