/*
 * Builds the search summary as a rich-text document and appends a copy of it to the evaluation.
 * write clears the document and rebuilds it paragraph by paragraph through one cursor, with plain,
 * bold and coloured title formats all derived from the given font. Every text that comes from the
 * user or the database first has its line ends turned into U+2028, so that it stays inside its own
 * paragraph. appendTo copies the whole summary as one fragment after the evaluation's end.
 */
#include "searchsummary.h"

#include <QColor>
#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

// A CR LF, a lone CR or a lone LF becomes one line break, so that a text never splits
// its paragraph.
QString withLineBreaks(QString text)
{
    // CR LF is replaced first; otherwise its CR and its LF would each become a break, giving two
    // breaks for one line end.
    text.replace(QStringLiteral("\r\n"), QString(SearchSummary::LineBreak));
    text.replace(QLatin1Char('\r'), SearchSummary::LineBreak);
    text.replace(QLatin1Char('\n'), SearchSummary::LineBreak);
    return text;
}

QTextCharFormat textFormat(const QFont &font, bool bold)
{
    QTextCharFormat format;
    // A font without a family list falls back to its single family name.
    format.setFontFamilies(font.families().isEmpty() ? QStringList{font.family()} : font.families());
    // A pixel-sized font reports a point size of -1; the size is then left unset and the
    // document's default applies.
    if (font.pointSizeF() > 0)
        format.setFontPointSize(font.pointSizeF());
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    // Italic, underline and strike-out are switched off explicitly, so no piece of the summary
    // carries them.
    format.setFontItalic(false);
    format.setFontUnderline(false);
    format.setFontStrikeOut(false);
    return format;
}

} // namespace

namespace SearchSummary {

void write(QTextDocument &document, const QFont &font, const TSearchSummary &summary,
           const QList<TSearchResult> &results)
{
    const QTextCharFormat plain = textFormat(font, false);
    const QTextCharFormat bold = textFormat(font, true);
    QTextCharFormat title = bold;
    title.setForeground(QColor(0x00, 0x00, 0xFF));
    const QString breakText(LineBreak);

    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // Removing the whole selection leaves one empty block; resetting its block and char formats
    // keeps the old first paragraph's formats out of the title.
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(title);

    // The title is the first paragraph.
    cursor.insertText(QStringLiteral("Search results") + breakText, title);

    cursor.insertBlock(QTextBlockFormat(), bold);
    cursor.insertText(QStringLiteral("Category : "), bold);
    // Kind 2 (by property) shows the group text; any other kind, 0 included, shows the name search
    // line.
    if (summary.Kind == 2)
        cursor.insertText(withLineBreaks(summary.GroupText) + breakText, plain);
    else
        cursor.insertText(QStringLiteral("search for  ") + withLineBreaks(summary.NameText) + breakText,
                          plain);

    if (summary.Kind == 2) {
        cursor.insertBlock(QTextBlockFormat(), bold);
        cursor.insertText(QStringLiteral("Properties"), bold);
        for (const TSearchSummary::Property &property : summary.Properties) {
            cursor.insertBlock(QTextBlockFormat(), plain);
            cursor.insertText(withLineBreaks(property.Name + QStringLiteral("  :  ") + property.LevelText),
                              plain);
        }
    }

    cursor.insertBlock(QTextBlockFormat(), bold);
    // The break before the heading leaves an empty line inside the same paragraph, which sets the
    // materials apart from the lines above.
    cursor.insertText(breakText + QStringLiteral("Materials found"), bold);

    for (const TSearchResult &result : results) {
        cursor.insertBlock(QTextBlockFormat(), plain);
        cursor.insertText(withLineBreaks(result.Name), plain);
    }
    cursor.endEditBlock();
}

void appendTo(QTextDocument &evaluation, const QTextDocument &summary)
{
    const QTextDocumentFragment fragment(&summary);
    QTextCursor cursor(&evaluation);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    // The new block keeps the summary from joining the evaluation's last paragraph, and its empty
    // formats stop that paragraph's formats from carrying over.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertFragment(fragment);
    cursor.endEditBlock();
}

} // namespace SearchSummary
