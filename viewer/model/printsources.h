#pragma once

#include <QString>

class QFont;
class QTableWidget;
class QTextDocument;
struct GridPrintSettings;
struct RichTextExtras;

// The cutting list as its printout takes it: the grid (with an edit in progress ended),
// how it is laid out on paper, and the title above it.
class CuttingListPrintout
{
public:
    virtual ~CuttingListPrintout() = default;

    virtual const QTableWidget &PrintedGrid() = 0;
    virtual GridPrintSettings &PrintSettings() = 0;
    virtual QString PrintedTitle() const = 0;
    virtual QFont PrintedTitleFont() const = 0;
};

// The evaluation as its printout takes it: the document and what it holds besides its
// text (page, footer, variables), which a printout rewrites.
class EvaluationPrintout
{
public:
    virtual ~EvaluationPrintout() = default;

    virtual const QTextDocument &PrintedDocument() const = 0;
    virtual RichTextExtras PrintedExtras() const = 0;
    virtual void SetPrintedExtras(const RichTextExtras &extras) = 0;
};
