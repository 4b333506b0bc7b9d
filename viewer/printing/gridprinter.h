#pragma once

#include "gridprintsettings.h"

#include <QColor>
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
// keep their widths on the screen (96 pixels per inch), widened where the printed font
// needs more room for a cell's text, so every text prints whole inside its column.
// "Fit to page" scales the whole grid to the width between the margins; otherwise it
// prints at its own size, its columns going on to further pages where they are wider
// than the paper (each run of rows is printed across, then the next run); only a single
// column wider than the paper shrinks the grid, to that column's fit.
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

    // The title printed above the grid on every page, its font and colour.
    void setTitle(const QStringList &lines, const QFont &font, const QColor &colour = Qt::black);
    const QStringList &titleLines() const { return m_titleLines; }
    const QFont &headerFont() const { return m_headerFont; }
    // The colour of the grid's captions and cells (a cell's own colour comes first).
    void setGridColour(const QColor &colour) { m_gridColour = colour; }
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
    // Sizes of the grid are at its own size (before scale); the title's and the page's
    // are on paper.
    struct Layout
    {
        struct Page
        {
            QList<int> rows;       // the rows printed
            int firstColumn = 0;   // and the run of shown columns, by index into columns
            int columnCount = 0;
        };
        double scale = 1.0;
        QList<int> columns;        // the shown columns
        QList<double> widths;      // their widths
        double headerHeight = 0;   // the caption row
        QList<double> lineHeights; // of the title lines
        double gridTop = 0;        // where the caption row starts
        double gridLeft = 0;
        QList<Page> pages;
        QList<double> rowHeights;  // by row
    };

    Layout layout(QSizeF paper) const;
    void paintPage(QPainter &painter, const Layout &layout, int page, QSizeF paper) const;

    const QTableWidget &m_grid;
    GridPrintSettings &m_settings;
    QStringList m_titleLines;
    QFont m_headerFont;
    QColor m_titleColour = Qt::black;
    QColor m_gridColour = Qt::black;
    PageEvent m_pageEvent;
};
