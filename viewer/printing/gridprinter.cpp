#include "gridprinter.h"

#include "printjob.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double ScreenDpi = 96.0;
constexpr double Pixel = GridPrinter::UnitsPerInch / ScreenDpi; // one screen pixel
constexpr double CellPadding = 2 * Pixel;
const QColor GridLineColour(160, 160, 160);
const QColor HeaderColour(230, 230, 230);

// A device of 254 dots per inch: fonts measured on it give tenths of a millimetre.
const QPaintDevice &unitDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        return image;
    }();
    return device;
}

double pointSize(const QFont &font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / ScreenDpi : 10.0;
}

} // namespace

GridPrinter::GridPrinter(const QTableWidget &grid, GridPrintSettings &settings)
    : m_grid(grid), m_settings(settings), m_headerFont(grid.font())
{
}

void GridPrinter::setTitle(const QStringList &lines, const QFont &font)
{
    m_titleLines = lines;
    m_headerFont = font;
}

QFont GridPrinter::canvasFont(const QFont &font, const QPainter &canvas, double scale,
                              double unitsPerInch)
{
    // The painter resolves points at its device's resolution and then applies its own
    // scale; canvas units are not device pixels, so the size is corrected for both.
    const int dpi = canvas.device() ? canvas.device()->logicalDpiY() : int(ScreenDpi);
    QFont f = font;
    f.setPointSizeF(std::max(0.01, pointSize(font) * scale * unitsPerInch / std::max(1, dpi)));
    return f;
}

QSizeF GridPrinter::paperFor(QSizeF portraitMillimetres) const
{
    const double w = std::min(portraitMillimetres.width(), portraitMillimetres.height()) * 10;
    const double h = std::max(portraitMillimetres.width(), portraitMillimetres.height()) * 10;
    return m_settings.Portrait ? QSizeF(w, h) : QSizeF(h, w);
}

GridPrinter::Layout GridPrinter::layout(QSizeF paper) const
{
    Layout l;
    double natural = 0;
    for (int c = 0; c < m_grid.columnCount(); ++c) {
        if (m_grid.isColumnHidden(c))
            continue;
        l.columns.append(c);
        const double width = m_grid.columnWidth(c) * Pixel;
        l.widths.append(width);
        natural += width;
    }
    const double printable = std::max(Pixel, paper.width() - m_settings.LeftSize - m_settings.RightSize);
    if (natural > 0)
        l.scale = m_settings.FitToPage ? printable / natural : std::min(1.0, printable / natural);
    for (double &width : l.widths)
        width *= l.scale;
    l.gridLeft = m_settings.LeftSize;

    const QHeaderView *header = m_grid.horizontalHeader();
    const int headerPixels = header->isHidden() || header->height() <= 0
                                 ? header->defaultSectionSize() / 4 + 16
                                 : header->height();
    l.headerHeight = headerPixels * Pixel * l.scale;

    double y = m_settings.HeaderSize;
    if (!m_titleLines.isEmpty()) {
        const QFontMetricsF metrics(m_headerFont, &unitDevice());
        for (int i = 0; i < m_titleLines.size(); ++i) {
            l.lineHeights.append(metrics.lineSpacing());
            y += metrics.lineSpacing();
        }
        y += m_settings.TitleSpacing;
    }
    l.gridTop = y;

    const double bottom = paper.height() - m_settings.FooterSize;
    const double top = l.gridTop + l.headerHeight;
    l.rowHeights.resize(m_grid.rowCount());
    QList<int> page;
    double used = top;
    for (int r = 0; r < m_grid.rowCount(); ++r) {
        if (m_grid.isRowHidden(r))
            continue;
        const double height = m_grid.rowHeight(r) * Pixel * l.scale;
        l.rowHeights[r] = height;
        if (!page.isEmpty() && used + height > bottom) {
            l.pages.append(page);
            page.clear();
            used = top;
        }
        page.append(r);
        used += height;
    }
    l.pages.append(page); // the last page, or the one page of a grid without rows
    return l;
}

int GridPrinter::pageCount(QSizeF paper) const
{
    return int(layout(paper).pages.size());
}

void GridPrinter::paintPage(QPainter &painter, const Layout &l, int page, QSizeF paper) const
{
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);

    // The title, each line centred between the margins.
    const double left = m_settings.LeftSize;
    const double width = std::max(Pixel, paper.width() - m_settings.LeftSize - m_settings.RightSize);
    double y = m_settings.HeaderSize;
    painter.setFont(canvasFont(m_headerFont, painter));
    painter.setPen(Qt::black);
    for (int i = 0; i < m_titleLines.size(); ++i) {
        painter.drawText(QRectF(left, y, width, l.lineHeights[i]),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                         m_titleLines[i]);
        y += l.lineHeights[i];
    }

    const QFont gridFont = canvasFont(m_grid.font(), painter, l.scale);
    const QFont captionFont = canvasFont(m_grid.horizontalHeader()->font(), painter, l.scale);
    const double padding = CellPadding * l.scale;
    QPen linePen(GridLineColour);
    linePen.setWidthF(Pixel * 0.5);

    auto drawCell = [&](const QRectF &cell, const QString &text, int alignment) {
        painter.drawText(cell.adjusted(padding, 0, -padding, 0), alignment | Qt::TextSingleLine, text);
    };

    // The caption row.
    double x = l.gridLeft;
    y = l.gridTop;
    const double gridWidth = std::accumulate(l.widths.begin(), l.widths.end(), 0.0);
    painter.fillRect(QRectF(x, y, gridWidth, l.headerHeight), HeaderColour);
    painter.setFont(captionFont);
    for (int i = 0; i < l.columns.size(); ++i) {
        const QRectF cell(x, y, l.widths[i], l.headerHeight);
        const QVariant caption = m_grid.model()->headerData(l.columns[i], Qt::Horizontal);
        painter.setPen(Qt::black);
        drawCell(cell, caption.toString(), Qt::AlignCenter);
        painter.setPen(linePen);
        painter.drawRect(cell);
        x += l.widths[i];
    }
    y += l.headerHeight;

    // The rows of this page.
    for (int row : l.pages.value(page)) {
        const double height = l.rowHeights[row];
        x = l.gridLeft;
        for (int i = 0; i < l.columns.size(); ++i) {
            const QRectF cell(x, y, l.widths[i], height);
            x += l.widths[i];
            const QTableWidgetItem *item = m_grid.item(row, l.columns[i]);
            if (item) {
                const QVariant background = item->data(Qt::BackgroundRole);
                if (background.isValid())
                    painter.fillRect(cell, qvariant_cast<QBrush>(background));
                const QVariant font = item->data(Qt::FontRole);
                painter.setFont(font.isValid() ? canvasFont(qvariant_cast<QFont>(font), painter, l.scale)
                                               : gridFont);
                const QVariant foreground = item->data(Qt::ForegroundRole);
                painter.setPen(foreground.isValid() ? qvariant_cast<QBrush>(foreground).color()
                                                    : QColor(Qt::black));
                const QVariant align = item->data(Qt::TextAlignmentRole);
                const int alignment = align.isValid() ? align.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
                drawCell(cell, item->text(), alignment);
            }
            painter.setPen(linePen);
            painter.drawRect(cell);
        }
        y += height;
    }
    painter.restore();

    if (m_pageEvent) {
        painter.save();
        m_pageEvent(painter, page + 1, int(std::lround(paper.width())), -int(std::lround(paper.height())));
        painter.restore();
    }
}

void GridPrinter::paintPreview(QPainter &painter, const QRectF &target, QSizeF paper) const
{
    if (paper.isEmpty() || target.isEmpty())
        return;
    const Layout l = layout(paper);
    painter.save();
    painter.setClipRect(target);
    painter.translate(target.topLeft());
    painter.scale(target.width() / paper.width(), target.height() / paper.height());
    paintPage(painter, l, 0, paper);
    painter.restore();
}

void GridPrinter::print(QPrinter &printer) const
{
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter).size() * 10;
    const Layout l = layout(paper);
    const double toDevice = printer.resolution() / UnitsPerInch;
    runPrintJob(printer, 1, int(l.pages.size()), [&](QPainter &painter, int page) {
        painter.scale(toDevice, toDevice);
        paintPage(painter, l, page - 1, paper);
    });
}
