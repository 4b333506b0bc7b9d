#pragma once

// The search summary: what a search asked for, kept when the search runs, and how it is
// written as a rich-text document and appended to the evaluation.

#include "viewercontext.h"

#include <QList>
#include <QString>

class QFont;
class QTextDocument;

struct TSearchSummary
{
    struct Property
    {
        QString Name;
        QString LevelText;
        bool operator==(const Property &) const = default;
    };

    // 1 by name, 2 by property, 0 before the first search.
    qint32 Kind = 0;
    // The name as typed (search by name).
    QString NameText;
    // The group's entry text and the marked rows in list order (search by property).
    QString GroupText;
    QList<Property> Properties;

    bool operator==(const TSearchSummary &) const = default;
};

namespace SearchSummary {

// The line break inside a paragraph that stands for a CR LF or a lone CR (U+2028).
inline constexpr QChar LineBreak = QChar(0x2028);

// Replaces the document's content by the summary: the title "Search results" (bold,
// #0000FF), the category line, for a property search "Properties" with one paragraph per
// marked property, "Materials found" and one paragraph per result. Every piece is in
// font's family and size, bold or plain; the title alone has a colour. One edit block.
void write(QTextDocument &document, const QFont &font, const TSearchSummary &summary,
           const QList<TSearchResult> &results);

// Appends the summary's paragraphs, with their formats, in a new paragraph after the
// evaluation's last one. One edit block.
void appendTo(QTextDocument &evaluation, const QTextDocument &summary);

} // namespace SearchSummary
