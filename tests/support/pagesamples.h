#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Pages and rich-text blocks to show: hostile ones, small files that Qt alone takes minutes
// or for ever to read or lay out, and long everyday ones, which must be shown exactly as
// written.
namespace PageSamples {

struct Sample {
    QString name;
    QByteArray bytes; // HTML (UTF-8) or RTF
    QString text;     // a word the page shows, as text or as written
};

// Nested tables (16 to 22 levels), cells without tables ("<td></tr></td>" 8,000 times),
// 300 rows of colspan="200000", a pre of 80,000 lines at 100 px, 80,000 "x<br>" at 100 px.
QList<Sample> hostilePages();

// 1,000 paragraphs spaced \sb126720\sa126720 apart.
QByteArray spacedRtf();

// An article of some 170 KB and 3,000 elements with widths, margins, pictures, character
// references and z-index; a price list of 1,200 rows of five cells whose table is 600 px
// wide; 3,000 long paragraphs under @page margins with a 640 x 480 picture; 1.44 million
// characters of text in short words with a 400 x 300 picture.
QList<Sample> everydayPages();

// A test's data: the columns "page" (the HTML) and "text" (the word it shows), a row per
// sample.
void addRows(const QList<Sample> &samples);

} // namespace PageSamples
