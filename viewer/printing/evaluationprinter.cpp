/*
 * Lays out a private copy of the evaluation document on sheets whose size comes from the page
 * settings in twips, converted to 96-per-inch layout units, and paints it one page at a time. The
 * constructor does all the layout once; paintPage draws one sheet-high slice of the copy, scaled
 * to the device's resolution, and then the footer. print clamps the page range, puts the settings'
 * page layout on the printer for the job, and restores the printer's own layout both on success
 * and when an exception passes through.
 */
#include "evaluationprinter.h"

#include "papercopy.h"
#include "printjob.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>

#include <algorithm>

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double LayoutDpi = 96.0;

} // namespace

EvaluationPrinter::EvaluationPrinter(const QTextDocument &document, const RichTextExtras &extras)
    : m_extras(extras)
{
    const PageSettings &p = extras.page;
    // Paper sizes of zero or less are raised to 1 twip, so the layout never gets an empty page
    // size.
    const double w = std::max(1, p.paperWidth);
    const double h = std::max(1, p.paperHeight);
    // Landscape, or a sheet that is wider than it is tall, puts the longer side across; otherwise
    // the shorter side goes across whichever order the settings give the sides in.
    const bool wide = p.landscape || w > h;
    const QSizeF twips = wide ? QSizeF(std::max(w, h), std::min(w, h)) : QSizeF(std::min(w, h), std::max(w, h));
    // 1440 twips per inch against 96 layout units is 15 twips per unit, so a 12000 x 8000 twip
    // sheet becomes 800 x 533.3 units.
    const double k = LayoutDpi / TwipsPerInch;
    m_sheet = twips * k;

    // A copy: the shown document keeps its spelling marks and selection off the paper.
    m_document = PaperCopy::of(document);
    // Design metrics measure text without screen hinting, so line breaks do not depend on the
    // output device.
    m_document->setUseDesignMetrics(true);
    // Formatting marks are for the screen.
    QTextOption option = m_document->defaultTextOption();
    option.setFlags(option.flags() & ~(QTextOption::ShowTabsAndSpaces
                                       | QTextOption::ShowLineAndParagraphSeparators));
    m_document->setDefaultTextOption(option);
    QTextFrameFormat root = m_document->rootFrame()->frameFormat();
    root.setLeftMargin(std::max(0, p.marginLeft) * k);
    root.setRightMargin(std::max(0, p.marginRight) * k);
    root.setTopMargin(std::max(0, p.marginTop) * k);
    root.setBottomMargin(std::max(0, p.marginBottom) * k);
    m_document->rootFrame()->setFrameFormat(root);
    // The page size is set after the margins and options, so the settled layout paginates with all
    // of them in place.
    m_document->setPageSize(m_sheet);
    PaperCopy::settleLayout(*m_document);
}

EvaluationPrinter::~EvaluationPrinter() = default;

int EvaluationPrinter::pageCount() const
{
    // An empty document still counts, and prints, as one page.
    return std::max(1, m_document->pageCount());
}

void EvaluationPrinter::paintPage(QPainter &painter, int index, double dpi) const
{
    painter.save();
    const double s = dpi / LayoutDpi;
    painter.scale(s, s);
    // Page index is the band of the continuous layout that starts at index times the sheet height;
    // translating by its top brings that band to the origin, and the clip hides the neighbouring
    // pages.
    const QRectF clip(0, index * m_sheet.height(), m_sheet.width(), m_sheet.height());
    painter.translate(0, -clip.top());
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    // Text without a colour of its own prints black, whatever the palette would give.
    context.palette.setColor(QPalette::Text, Qt::black);
    m_document->documentLayout()->draw(&painter, context);
    painter.restore();

    if (m_extras.footer.isEmpty())
        return;
    painter.save();
    QFont font(m_extras.footerFontFamily);
    // A footer size of zero or less falls back to 8 points.
    font.setPointSizeF(m_extras.footerPointSize > 0 ? m_extras.footerPointSize : 8);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The metrics are taken on the painter's device, so line spacing is in device pixels, like the
    // twip-based positions computed below.
    const QFontMetricsF metrics(font, painter.device());
    const QStringList lines = m_extras.footer.split(QLatin1Char('\n'));
    const double twip = dpi / TwipsPerInch;
    const double left = std::max(0, m_extras.page.marginLeft) * twip;
    // The footer's bottom sits footerY twips above the sheet's bottom edge; the first line starts
    // as many line spacings above that as there are lines, so a longer footer grows upward.
    const double bottom = m_sheet.height() * s - std::max(0, m_extras.page.footerY) * twip;
    double y = bottom - lines.size() * metrics.lineSpacing();
    for (const QString &line : lines) {
        painter.drawText(QPointF(left, y + metrics.ascent()), line);
        y += metrics.lineSpacing();
    }
    painter.restore();
}

void EvaluationPrinter::print(QPrinter &printer, int first, int last) const
{
    const int pages = pageCount();
    // last is clamped to at least first, so a range of 0 to 99 on a 3-page document prints pages 1
    // to 3, and 5 to 2 prints page 3 alone.
    first = std::clamp(first, 1, pages);
    last = std::clamp(last, first, pages);
    const QPageLayout before = printer.pageLayout();
    printer.setPageLayout(m_extras.page.pageLayout());
    try {
        const double dpi = printer.resolution();
        runPrintJob(printer, first, last,
                    [&](QPainter &painter, int page) { paintPage(painter, page - 1, dpi); });
    } catch (...) {
        // The printer's layout is put back before the exception goes on.
        printer.setPageLayout(before);
        throw;
    }
    printer.setPageLayout(before);
}
