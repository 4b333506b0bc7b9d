#pragma once

// The widest of many list texts without laying out each one: a list of 200,000 material
// names measured text by text takes about a second.

#include <QList>
#include <QStringView>

#include <climits>

class QFont;

// A text (held by the caller while it is measured) and its face.
struct ListText
{
    QStringView Text;
    bool Italic = false; // drawn in the italic face of the font
};

// The largest QFontMetrics::horizontalAdvance of the texts, each in the face it is drawn
// in: the same figure as measuring every one. Texts are measured in the order of an upper
// bound of their widths (from the advances of their characters and of each pair of
// neighbours, each measured once), and measuring stops when no text left can be wider
// than the widest found, or once that reaches enough: then the result is at least enough
// (and a true width of one of the texts).
int widestTextWidth(const QList<ListText> &texts, const QFont &font, int enough = INT_MAX);
