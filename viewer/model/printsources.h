#pragma once

#include <QString>

class QColor;
class QFont;
class QTableWidget;
class QTextDocument;
struct GridPrintSettings;
struct RichTextExtras;

// The cutting list as its printout takes it: the grid (with an edit in progress ended),
// how it is laid out on paper, and the title above it; the title and the grid print in
// their fonts' colours.
class CuttingListPrintout
{
public:
    virtual ~CuttingListPrintout() = default;

    virtual const QTableWidget &printedGrid() = 0;
    virtual GridPrintSettings &printSettings() = 0;
    virtual QString printedTitle() const = 0;
    virtual QFont printedTitleFont() const = 0;
    virtual QColor printedTitleColour() const = 0;
    virtual QColor printedGridColour() const = 0;
};

// The evaluation as its printout takes it: the document and what it holds besides its
// text (page, footer, variables), which a printout rewrites.
class EvaluationPrintout
{
public:
    virtual ~EvaluationPrintout() = default;

    virtual const QTextDocument &printedDocument() const = 0;
    virtual RichTextExtras printedExtras() const = 0;
    virtual void setPrintedExtras(const RichTextExtras &extras) = 0;
};
