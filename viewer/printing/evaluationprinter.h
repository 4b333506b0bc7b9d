#pragma once

#include "richtextblock.h"

#include <QSizeF>

#include <memory>

class QPainter;
class QPrinter;
class QTextDocument;

// The evaluation on paper: a copy of the document laid out on the sheets of its page
// settings exactly as the evaluation editor lays it out at 100 % (so the page counts
// agree), with the page footer on every page, the last included: its lines at the left
// margin, their bottom footerY twips above the paper's bottom edge. Its pictures are
// answered as the editor answers them (PaperCopy::of): it must not outlive the editor.
class EvaluationPrinter
{
public:
    EvaluationPrinter(const QTextDocument &document, const RichTextExtras &extras);
    ~EvaluationPrinter();

    int pageCount() const;

    // Draws page index (0-based) with painter's origin at the paper's top-left corner;
    // dpi is the painter's device resolution.
    void paintPage(QPainter &painter, int index, double dpi) const;

    // Prints pages first to last (1-based, inclusive) on the paper of the page settings,
    // the whole range once per copy when the printer does not make the copies itself; the
    // printer's own page layout is put back afterwards. Raises Exception when the job
    // cannot start; a job that fails on the way is aborted and reported.
    void print(QPrinter &printer, int first, int last) const;

private:
    std::unique_ptr<QTextDocument> m_document;
    RichTextExtras m_extras;
    QSizeF m_sheet; // in the layout's units, 96 to the inch
};
