/*
 * Lays a private copy of a text document out in page-sized slices, records each slice as a picture
 * for the preview, and replays the same drawing on a printer. The constructor turns the printer's
 * paper and the centimetre margins into 96ths of an inch and sets the copy's page size to the
 * scaled text area. It then paints every page once into m_pages. paintPage draws one slice of the
 * copy plus an optional footer, and print scales that drawing to the printer's resolution and
 * hands it to runPrintJob.
 */
#include "previewprinter.h"

#include "papercopy.h"
#include "printjob.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

namespace {

constexpr double UnitsPerInch = 96.0;
constexpr double CmPerInch = 2.54;

// Converts centimetres to 96ths of an inch: 2.54 cm gives 96 units, and 1 cm gives about 37.8.
double fromCm(double cm)
{
    return cm / CmPerInch * UnitsPerInch;
}

} // namespace

PreviewPrinter::PreviewPrinter(const QTextDocument &document, const QPrinter &printer,
                               const QMarginsF &marginsCm, double scale, FooterFunction footer)
    : m_footer(std::move(footer)), m_scale(scale > 0 ? scale : 1.0)
{
    // The resolution is held at 1 or more so fullRectPixels gets a positive value; the vertical
    // resolution is taken to be the same as the horizontal.
    m_dpiX = std::max(1, printer.resolution());
    m_dpiY = m_dpiX;
    const QPageLayout layout = printer.pageLayout();
    m_pagePixels = layout.fullRectPixels(m_dpiX).size();
    const QSizeF inches = layout.fullRect(QPageLayout::Inch).size();
    m_paper = QSizeF(inches.width() * UnitsPerInch, inches.height() * UnitsPerInch);
    m_margins = QMarginsF(fromCm(marginsCm.left()), fromCm(marginsCm.top()),
                          fromCm(marginsCm.right()), fromCm(marginsCm.bottom()));
    // The text area is the paper less the margins, at least 1 unit on each axis, divided by the
    // scale. With scale 2, a 700-unit-wide area holds a layout 350 units wide that is drawn twice
    // as large.
    m_body = QSizeF(std::max(1.0, m_paper.width() - m_margins.left() - m_margins.right()) / m_scale,
                    std::max(1.0, m_paper.height() - m_margins.top() - m_margins.bottom()) / m_scale);

    m_document = PaperCopy::of(document);
    // With no document margin, page slice i starts exactly at i times the body height in the
    // layout.
    m_document->setDocumentMargin(0);
    m_document->setPageSize(m_body);
    PaperCopy::settleLayout(*m_document);
    // An empty document still yields one page, so pageCount is never zero.
    const int count = std::max(1, m_document->pageCount());
    m_pages.reserve(count);
    for (int i = 0; i < count; ++i) {
        QPicture picture;
        {
            // The painter is scoped so it ends, and the recording is complete, before the picture
            // is copied into the list.
            QPainter painter(&picture);
            paintPage(painter, i);
        }
        m_pages.append(picture);
    }
}

PreviewPrinter::~PreviewPrinter() = default;

const QPicture &PreviewPrinter::page(int index) const
{
    static const QPicture none;
    return index >= 0 && index < m_pages.size() ? m_pages[index] : none;
}

void PreviewPrinter::paintPage(QPainter &painter, int index) const
{
    painter.save();
    painter.translate(m_margins.left(), m_margins.top());
    painter.scale(m_scale, m_scale);
    // Page index is a band of the continuous layout. For index 2 and a body 900 units tall, layout
    // y 1800 to 2700 is shifted to the top of the text area and clipped there.
    const QRectF clip(0, index * m_body.height(), m_body.width(), m_body.height());
    painter.translate(0, -clip.top());
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, Qt::black);
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();

    if (!m_footer)
        return;
    // A fresh footer document is laid out for every page because its HTML depends on the 1-based
    // page number.
    QTextDocument footer;
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    footer.setDefaultFont(font);
    footer.setDocumentMargin(0);
    footer.setHtml(m_footer(index + 1));
    // The footer wraps to the unscaled width between the side margins, because the page transform
    // was restored before it is drawn.
    const double width = m_paper.width() - m_margins.left() - m_margins.right();
    footer.setTextWidth(width);
    painter.save();
    // The footer sits in the bottom margin, a little below the text area.
    painter.translate(m_margins.left(), m_paper.height() - m_margins.bottom() + UnitsPerInch / 16);
    QAbstractTextDocumentLayout::PaintContext footerContext;
    footerContext.palette.setColor(QPalette::Text, Qt::black);
    footer.documentLayout()->draw(&painter, footerContext);
    painter.restore();
}

void PreviewPrinter::print(QPrinter &printer, int first, int last) const
{
    // Requests out of range are clamped: first to 1..pageCount and last to first..pageCount, so a
    // last below first prints page first alone.
    first = std::clamp(first, 1, pageCount());
    last = std::clamp(last, first, pageCount());
    // The factor from 96ths of an inch to printer pixels is 12.5 at 1200 dpi. runPrintJob uses
    // full-page mode, so the origin is the paper's corner.
    const double toDevice = printer.resolution() / UnitsPerInch;
    runPrintJob(printer, first, last, [&](QPainter &painter, int page) {
        painter.scale(toDevice, toDevice);
        paintPage(painter, page - 1);
    });
}
