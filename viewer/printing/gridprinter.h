#pragma once

#include "gridprintsettings.h"

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QStringList>

#include <functional>

class QPainter;
class QPrinter;
class QRectF;
class QTableWidget;

// The cutting-list grid on paper: the title lines centred at the top of each page, then
// the column captions and as many rows as fit, the header repeated on every page. Columns
// keep their widths on the screen (96 pixels per inch); "fit to page" scales the grid to
// the width between the margins, otherwise it prints at its own size and shrinks only when
// it is wider than that, so no column is cut.
//
// Page coordinates are tenths of a millimetre from the paper's top-left corner.
class GridPrinter
{
public:
    static constexpr double UnitsPerInch = 254.0;

    // Called after each page is drawn: canvas is in tenths of a millimetre (y down from the
    // top edge), pageNr counts from 1, pageXSize is the paper width and pageYSize minus the
    // paper height (the grid measures y upwards, so a point h above the bottom edge has
    // y = pageYSize + h; it is drawn at -y on the canvas).
    using PageEvent = std::function<void(QPainter &canvas, int pageNr, int pageXSize, int pageYSize)>;

    GridPrinter(const QTableWidget &grid, GridPrintSettings &settings);

    const QTableWidget &grid() const { return m_grid; }
    GridPrintSettings &settings() const { return m_settings; }

    // The title printed above the grid on every page, and its font.
    void setTitle(const QStringList &lines, const QFont &font);
    const QStringList &titleLines() const { return m_titleLines; }
    const QFont &headerFont() const { return m_headerFont; }
    void setPageEvent(PageEvent event) { m_pageEvent = std::move(event); }

    // Paper of pageSize (in portrait) turned to the grid's orientation, in tenths of a mm.
    QSizeF paperFor(QSizeF portraitMillimetres) const;
    int pageCount(QSizeF paper) const;

    // Page 1 on paper, drawn into target (the preview), the page event included.
    void paintPreview(QPainter &painter, const QRectF &target, QSizeF paper) const;

    // Prints every page on printer's paper as the printer is set up, once per copy when
    // the printer does not make the copies itself. Raises Exception when the job cannot
    // start; a job that fails on the way is aborted and reported.
    void print(QPrinter &printer) const;

    // font as it must be set on canvas so that it prints at its own size (times scale)
    // where the canvas's current units are unitsPerInch to the inch.
    static QFont canvasFont(const QFont &font, const QPainter &canvas, double scale = 1.0,
                            double unitsPerInch = UnitsPerInch);

private:
    struct Layout
    {
        double scale = 1.0;
        QList<int> columns;        // the shown columns
        QList<double> widths;      // their printed widths
        double headerHeight = 0;   // the caption row
        QList<double> lineHeights; // of the title lines
        double gridTop = 0;        // where the caption row starts
        double gridLeft = 0;
        QList<QList<int>> pages;   // the rows of each page
        QList<double> rowHeights;  // by row
    };

    Layout layout(QSizeF paper) const;
    void paintPage(QPainter &painter, const Layout &layout, int page, QSizeF paper) const;

    const QTableWidget &m_grid;
    GridPrintSettings &m_settings;
    QStringList m_titleLines;
    QFont m_headerFont;
    PageEvent m_pageEvent;
};
