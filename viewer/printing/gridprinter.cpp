/*
 * Prints a QTableWidget over as many pages as it needs, working throughout in print units of
 * UnitsPerInch to the inch. layout measures every shown column and row with the fonts as they will
 * print, picks a scale, splits the columns into runs that fit across the printable width and the
 * rows into runs that fit down it, and makes one page for each pair of a row run and a column run.
 * paintPage draws the title, then that page's caption row and rows scaled as a whole, and then
 * calls the page event when one is set. paintPreview and print each recompute the layout for their
 * paper and both draw through paintPage.
 */
#include "gridprinter.h"

#include "printjob.h"

#include <QFontMetricsF>
#include <QHash>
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
// Pixel converts screen pixels into print units at 96 pixels to the inch; CellPadding is two such
// pixels.
constexpr double Pixel = GridPrinter::UnitsPerInch / ScreenDpi; // one screen pixel
constexpr double CellPadding = 2 * Pixel;
const QColor GridLineColour(160, 160, 160);
const QColor HeaderColour(230, 230, 230);

// A device of 254 dots per inch: fonts measured on it give tenths of a millimetre.
const QPaintDevice &unitDevice()
{
    // Built once, on first use, and shared by every later measurement.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 10000 dots per metre is 254 per inch, one dot per tenth of a millimetre.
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
    // A pixel size is converted at 96 dpi, so 12 px gives 9 pt; a font with neither size set is
    // measured as 10 pt.
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / ScreenDpi : 10.0;
}

// font measured as it prints (a size in pixels is taken at the screen's 96 dpi), in
// tenths of a millimetre: canvasFont gives the same size on any canvas, so a text is as
// wide on paper as it is measured here.
QFontMetricsF printedMetrics(const QFont &font)
{
    QFont f = font;
    f.setPointSizeF(pointSize(font));
    return QFontMetricsF(f, &unitDevice());
}

// The metrics of the fonts of a grid's cells, each font measured once.
class CellMetrics
{
public:
    // Caches metrics by font, so each distinct cell font is measured once however many cells use
    // it; a cell without a font role shares the grid font's metrics.
    explicit CellMetrics(const QFont &gridFont) : m_grid(printedMetrics(gridFont)) {}

    const QFontMetricsF &of(const QTableWidgetItem &item)
    {
        const QVariant font = item.data(Qt::FontRole);
        if (!font.isValid())
            return m_grid;
        const QFont f = qvariant_cast<QFont>(font);
        auto found = m_own.find(f);
        if (found == m_own.end())
            found = m_own.insert(f, printedMetrics(f));
        return *found;
    }

private:
    QFontMetricsF m_grid;
    QHash<QFont, QFontMetricsF> m_own;
};

} // namespace

GridPrinter::GridPrinter(const QTableWidget &grid, GridPrintSettings &settings)
    : m_grid(grid), m_settings(settings), m_headerFont(grid.font())
{
}

void GridPrinter::setTitle(const QStringList &lines, const QFont &font, const QColor &colour)
{
    m_titleLines = lines;
    m_headerFont = font;
    m_titleColour = colour;
}

QFont GridPrinter::canvasFont(const QFont &font, const QPainter &canvas, double scale,
                              double unitsPerInch)
{
    // The painter resolves points at its device's resolution and then applies its own
    // scale; canvas units are not device pixels, so the size is corrected for both.
    const int dpi = canvas.device() ? canvas.device()->logicalDpiY() : int(ScreenDpi);
    QFont f = font;
    // Example with scale 1 and 254 units per inch: a 10 pt font on a 600-dpi device becomes 10 x
    // 254 / 600, about 4.2 pt, which the painter's scaling of 254 units onto 600 pixels enlarges
    // back to 10 pt. The 0.01 floor keeps the size positive.
    f.setPointSizeF(std::max(0.01, pointSize(font) * scale * unitsPerInch / std::max(1, dpi)));
    return f;
}

QSizeF GridPrinter::paperFor(QSizeF portraitMillimetres) const
{
    // The short side becomes the width in portrait and the long side in landscape, however the
    // size is given; times 10 turns millimetres into the print units.
    const double w = std::min(portraitMillimetres.width(), portraitMillimetres.height()) * 10;
    const double h = std::max(portraitMillimetres.width(), portraitMillimetres.height()) * 10;
    return m_settings.Portrait ? QSizeF(w, h) : QSizeF(h, w);
}

GridPrinter::Layout GridPrinter::layout(QSizeF paper) const
{
    Layout l;
    const QHeaderView *header = m_grid.horizontalHeader();
    const QFontMetricsF captions = printedMetrics(header->font());
    CellMetrics cells(m_grid.font());

    // Each column as wide as on the screen, or as its widest text needs on paper.
    for (int c = 0; c < m_grid.columnCount(); ++c) {
        if (m_grid.isColumnHidden(c))
            continue;
        double text = captions.horizontalAdvance(m_grid.model()->headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < m_grid.rowCount(); ++r) {
            const QTableWidgetItem *item = m_grid.item(r, c);
            if (item && !m_grid.isRowHidden(r) && !item->text().isEmpty())
                text = std::max(text, cells.of(*item).horizontalAdvance(item->text()));
        }
        l.columns.append(c);
        // A column is never narrower than on screen, and is widened to its widest caption or shown
        // text plus padding on both sides, rounded up.
        l.widths.append(std::max(m_grid.columnWidth(c) * Pixel, std::ceil(text + 2 * CellPadding)));
    }
    // At least one pixel, so margins wider than the paper cannot give a zero or negative scale.
    const double printable = std::max(Pixel, paper.width() - m_settings.LeftSize - m_settings.RightSize);
    const double natural = std::accumulate(l.widths.begin(), l.widths.end(), 0.0);
    const double widest = l.widths.isEmpty() ? 0.0 : *std::max_element(l.widths.begin(), l.widths.end());
    // FitToPage maps the whole width onto the printable width, shrinking or enlarging; otherwise
    // the grid is shrunk only when a single column is wider than the page, just enough for that
    // column to fit, as when printable 1800 and widest 2400 give a scale of 0.75.
    if (m_settings.FitToPage && natural > 0)
        l.scale = printable / natural;
    else if (widest > printable)
        l.scale = printable / widest;
    l.gridLeft = m_settings.LeftSize;

    // A hidden or unsized header still gets a caption row, its height estimated from the default
    // section size.
    const int headerPixels = header->isHidden() || header->height() <= 0
                                 ? header->defaultSectionSize() / 4 + 16
                                 : header->height();
    // The caption row is never shorter than its font needs.
    l.headerHeight = std::max(headerPixels * Pixel, captions.height());

    double y = m_settings.HeaderSize;
    // Title lines are stacked down from HeaderSize, one line spacing of the title font each;
    // TitleSpacing is added only when there is a title.
    if (!m_titleLines.isEmpty()) {
        const QFontMetricsF metrics = printedMetrics(m_headerFont);
        for (int i = 0; i < m_titleLines.size(); ++i) {
            l.lineHeights.append(metrics.lineSpacing());
            y += metrics.lineSpacing();
        }
        y += m_settings.TitleSpacing;
    }
    l.gridTop = y;

    // Runs of columns that fit across the paper (one run when fitted).
    QList<std::pair<int, int>> runs;
    double across = 0;
    int first = 0;
    for (int i = 0; i < l.widths.size(); ++i) {
        const double width = l.widths[i] * l.scale;
        // A run always takes at least one column, even one wider than the page, and the tolerance
        // stops a width that fits exactly from breaking on rounding: printable 1000 with widths
        // 400, 400 and 300 gives runs (0, 2) and (2, 1).
        if (i > first && across + width > printable * (1 + 1e-9)) {
            runs.append({first, i - first});
            first = i;
            across = 0;
        }
        across += width;
    }
    runs.append({first, int(l.widths.size()) - first});

    // Runs of rows that fit down the paper.
    const double bottom = paper.height() - m_settings.FooterSize;
    // The rows of every page start below the caption row, which repeats on each page.
    const double top = l.gridTop + l.headerHeight * l.scale;
    l.rowHeights.resize(m_grid.rowCount());
    QList<QList<int>> rowRuns;
    QList<int> rows;
    double used = top;
    for (int r = 0; r < m_grid.rowCount(); ++r) {
        if (m_grid.isRowHidden(r))
            continue;
        // A row is as tall as on screen, or as the tallest font among its printed cells.
        double height = m_grid.rowHeight(r) * Pixel;
        for (int c : std::as_const(l.columns)) {
            if (const QTableWidgetItem *item = m_grid.item(r, c))
                height = std::max(height, cells.of(*item).height());
        }
        // Heights are stored by grid row, so hidden rows keep 0 and paintPage can look heights up
        // by row number.
        l.rowHeights[r] = height;
        // The non-empty check puts a row too tall for any page on a page of its own, never leaving
        // an empty run behind.
        if (!rows.isEmpty() && used + height * l.scale > bottom) {
            rowRuns.append(rows);
            rows.clear();
            used = top;
        }
        rows.append(r);
        used += height * l.scale;
    }
    // A grid without shown rows still gets one page, showing only its captions.
    rowRuns.append(rows); // the last run, or the one run of a grid without rows

    // Column runs are the inner loop: 2 row runs and 3 column runs give 6 pages, the three slices
    // of the first rows and then the three of the next.
    for (const QList<int> &down : std::as_const(rowRuns)) {
        for (const auto &[firstColumn, count] : std::as_const(runs))
            l.pages.append({down, firstColumn, count});
    }
    return l;
}

int GridPrinter::pageCount(QSizeF paper) const
{
    // Each call builds the whole layout afresh.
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
    // The title font is resolved before the grid's scale is applied, so the title does not shrink
    // or grow with the grid.
    painter.setFont(canvasFont(m_headerFont, painter));
    painter.setPen(m_titleColour);
    for (int i = 0; i < m_titleLines.size(); ++i) {
        painter.drawText(QRectF(left, y, width, l.lineHeights[i]),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                         m_titleLines[i]);
        y += l.lineHeights[i];
    }

    // The grid, drawn at its own size and scaled as a whole, so its texts keep the widths
    // that its columns were measured for.
    const Layout::Page shown = l.pages.value(page);
    painter.translate(l.gridLeft, l.gridTop);
    painter.scale(l.scale, l.scale);
    const QFont gridFont = canvasFont(m_grid.font(), painter);
    const QFont captionFont = canvasFont(m_grid.horizontalHeader()->font(), painter);
    QPen linePen(GridLineColour);
    // The pen width is divided by the scale, so grid lines print half a pixel thick whatever the
    // scale.
    linePen.setWidthF(Pixel * 0.5 / l.scale);

    auto drawCell = [&](const QRectF &cell, const QString &text, int alignment) {
        // Padding is applied only sideways; TextDontClip keeps text that runs past its cell
        // visible.
        painter.drawText(cell.adjusted(CellPadding, 0, -CellPadding, 0),
                         alignment | Qt::TextSingleLine | Qt::TextDontClip, text);
    };
    const int end = shown.firstColumn + shown.columnCount;

    // The caption row.
    double x = 0;
    y = 0;
    const double gridWidth = std::accumulate(l.widths.begin() + shown.firstColumn, l.widths.begin() + end, 0.0);
    painter.fillRect(QRectF(x, y, gridWidth, l.headerHeight), HeaderColour);
    painter.setFont(captionFont);
    for (int i = shown.firstColumn; i < end; ++i) {
        const QRectF cell(x, y, l.widths[i], l.headerHeight);
        const QVariant caption = m_grid.model()->headerData(l.columns[i], Qt::Horizontal);
        // Caption text takes the grid colour and the borders take linePen, so the pen is switched
        // for every cell.
        painter.setPen(m_gridColour);
        drawCell(cell, caption.toString(), Qt::AlignCenter);
        painter.setPen(linePen);
        painter.drawRect(cell);
        x += l.widths[i];
    }
    y += l.headerHeight;

    // The rows of this page.
    for (int row : shown.rows) {
        const double height = l.rowHeights[row];
        x = 0;
        for (int i = shown.firstColumn; i < end; ++i) {
            const QRectF cell(x, y, l.widths[i], height);
            x += l.widths[i];
            const QTableWidgetItem *item = m_grid.item(row, l.columns[i]);
            if (item) {
                // A cell's background, font, colour and alignment come from the item's roles,
                // falling back to the grid font, the grid colour and left, vertically centred.
                const QVariant background = item->data(Qt::BackgroundRole);
                if (background.isValid())
                    painter.fillRect(cell, qvariant_cast<QBrush>(background));
                const QVariant font = item->data(Qt::FontRole);
                painter.setFont(font.isValid() ? canvasFont(qvariant_cast<QFont>(font), painter) : gridFont);
                const QVariant foreground = item->data(Qt::ForegroundRole);
                painter.setPen(foreground.isValid() ? qvariant_cast<QBrush>(foreground).color() : m_gridColour);
                const QVariant align = item->data(Qt::TextAlignmentRole);
                const int alignment = align.isValid() ? align.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
                drawCell(cell, item->text(), alignment);
            }
            // Borders are drawn for empty cells too, so every page shows a complete grid.
            painter.setPen(linePen);
            painter.drawRect(cell);
        }
        y += height;
    }
    painter.restore();

    if (m_pageEvent) {
        painter.save();
        // The event gets the page number counted from 1 and the paper size in print units, with
        // the height negated.
        m_pageEvent(painter, page + 1, int(std::lround(paper.width())), -int(std::lround(paper.height())));
        painter.restore();
    }
}

void GridPrinter::paintPreview(QPainter &painter, const QRectF &target, QSizeF paper) const
{
    // An empty paper or target would divide by zero in the scale below.
    if (paper.isEmpty() || target.isEmpty())
        return;
    const Layout l = layout(paper);
    painter.save();
    painter.setClipRect(target);
    painter.translate(target.topLeft());
    // The whole paper is mapped onto the target, stretched if the aspect ratios differ; only the
    // first page is previewed.
    painter.scale(target.width() / paper.width(), target.height() / paper.height());
    paintPage(painter, l, 0, paper);
    painter.restore();
}

void GridPrinter::print(QPrinter &printer) const
{
    // The full page rectangle, printer margins included, times ten; the settings' own margins
    // decide where the grid is placed.
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter).size() * 10;
    const Layout l = layout(paper);
    // Print units to device pixels, applied in each page callback before paintPage draws.
    const double toDevice = printer.resolution() / UnitsPerInch;
    runPrintJob(printer, 1, int(l.pages.size()), [&](QPainter &painter, int page) {
        painter.scale(toDevice, toDevice);
        paintPage(painter, l, page - 1, paper);
    });
}
