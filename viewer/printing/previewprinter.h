#pragma once

#include <QList>
#include <QMarginsF>
#include <QPicture>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QTextDocument;

// A document laid out on printer pages: the page count is fixed when it is created, and
// every page is recorded as a picture for the preview. Coordinates of a page are 96ths of
// an inch from the paper's top-left corner; printing maps them onto the printer.
class PreviewPrinter
{
public:
    // A page's footer: the HTML drawn in the bottom margin of page pageNumber (1-based).
    using FooterFunction = std::function<QString(int pageNumber)>;

    // Lays a copy of document out on the paper of printer with margins in centimetres and
    // the given scale. The copy's pictures are answered as the shown page's are, by the
    // view that shows document (PaperCopy::of), which must outlive the preview printer.
    PreviewPrinter(const QTextDocument &document, const QPrinter &printer, const QMarginsF &marginsCm,
                   double scale, FooterFunction footer);
    ~PreviewPrinter();

    int pageCount() const { return m_pages.size(); }
    // The recorded page index (0-based); an empty picture outside the pages.
    const QPicture &page(int index) const;

    // Paper size in printer pixels and the printer's resolution, as they were at creation.
    QSizeF pagePixels() const { return m_pagePixels; }
    int dpiX() const { return m_dpiX; }
    int dpiY() const { return m_dpiY; }
    // Paper size in 96ths of an inch.
    QSizeF pageSize() const { return m_paper; }

    // Draws page index at 96 units per inch from the painter's origin.
    void paintPage(QPainter &painter, int index) const;

    // Prints pages first to last (1-based, inclusive) on printer, the whole range once per
    // copy when the printer does not make the copies itself. Raises Exception when the
    // print job cannot be started; a job that fails on the way is aborted and reported.
    void print(QPrinter &printer, int first, int last) const;

private:
    std::unique_ptr<QTextDocument> m_document;
    FooterFunction m_footer;
    QList<QPicture> m_pages;
    QSizeF m_pagePixels;
    int m_dpiX = 96;
    int m_dpiY = 96;
    QSizeF m_paper;
    QMarginsF m_margins; // in 96ths of an inch
    QSizeF m_body;       // the text area of a page, in document units
    double m_scale = 1.0;
};
