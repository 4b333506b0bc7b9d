#pragma once

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QString>

class QTextDocument;

// Page layout of a rich-text document, in twips (1/1440 inch). QTextDocument has no
// place for these, so they travel beside it. The defaults are those of the
// evaluation editor: letter paper, 1880-twip side margins, portrait.
struct PageSettings {
    int paperWidth = 12240;
    int paperHeight = 15840;
    int marginLeft = 1880;
    int marginRight = 1880;
    int marginTop = 1440;
    int marginBottom = 1440;
    int headerY = 720;
    int footerY = 720;
    bool landscape = false;

    // The page for printing: the paper in its orientation (landscape when flagged or
    // when the paper is wider than high) with the margins; header and footer
    // distances have no place there and stay here.
    QPageLayout pageLayout() const;

    bool operator==(const PageSettings &) const = default;
};

// A named document variable ({\*\docvar {name}{value}} in RTF).
struct DocumentVariable {
    QString name;
    QString value;

    bool operator==(const DocumentVariable &) const = default;
};

// What a rich-text block holds besides the body text: page settings, the page
// footer (plain text, lines separated by '\n', in one font) and document variables.
struct RichTextExtras {
    PageSettings page;
    QString footer;
    QString footerFontFamily = QStringLiteral("Arial");
    double footerPointSize = 8;
    QList<DocumentVariable> variables;

    bool operator==(const RichTextExtras &) const = default;
};

// The rich-text blocks of project files: what one holds is recognised from its first
// bytes, and a document is always saved as RTF.
namespace RichTextBlock {

enum class Format { Rtf, Html, PlainText };

// "{\rtf" (after blanks) is RTF; a block that starts with a tag and looks like HTML is
// HTML (UTF-8 when valid, else code page 1252); anything else is code page 1252 text.
Format sniff(const QByteArray &block);

// Why the block is beyond what is laid out (DocumentBounds), as the end of a sentence that
// begins with what it is ("is HTML nested more than 500 levels deep", "would be more than
// 4000000 pixels long"); an empty string when it is within the bounds.
QString beyond(const QByteArray &block);

// Replaces the content of doc with the block (an empty block gives an empty document).
// extras (when given) is reset to its defaults and then filled from the block. Never
// throws: malformed input gives whatever text could be recovered, and a block beyond the
// bounds its text (DocumentBounds::setText). Returns whether doc holds the block as it is.
bool load(const QByteArray &block, QTextDocument &doc, RichTextExtras *extras = nullptr);

// The document as RTF (see Rtf::write).
QByteArray save(const QTextDocument &doc, const RichTextExtras &extras = RichTextExtras());

} // namespace RichTextBlock
