#include "rtfreaderstate.h"

#include <QTextDocument>
#include <QTextTable>

// Tables: row and cell definitions, the cells' paragraphs, and the table they make.
// Rows are gathered until the table ends; then every cell boundary of every row makes
// one column grid, and cells spanning several columns (or merged rows) are merged cells.

namespace Rtf::Reading {

namespace {

// Inserts x into the sorted grid unless it is there.
void addBoundary(QList<int> &grid, int x)
{
    auto it = std::lower_bound(grid.begin(), grid.end(), x);
    if (it == grid.end() || *it != x)
        grid.insert(it, x);
}

void addBoundaries(QList<int> &grid, const RowDef &def)
{
    addBoundary(grid, def.left);
    for (const CellDef &cell : def.cells)
        addBoundary(grid, cell.right);
}

// Cells without a definition get one of an inch each, and boundaries grow from left
// to right.
void completeDefinition(Row &row)
{
    int right = row.def.cells.isEmpty() ? row.def.left : row.def.cells.last().right;
    while (row.def.cells.size() < row.cells.size()) {
        CellDef def;
        right += 1440;
        def.right = right;
        row.def.cells.append(def);
    }
    int left = row.def.left;
    for (CellDef &def : row.def.cells) {
        def.right = std::max(def.right, left + MinCellTwips);
        left = def.right;
    }
}

// A cell of the table on the grid: (row, first column, column span, row span, source cell).
struct Placed {
    int row, col, colSpan, rowSpan;
    const Cell *cell;
    const CellDef *def;
};

// Where each cell of rows goes on grid, merges applied; borderCounts receives the number
// of cell sides of each border width in twips.
QList<Placed> placeCells(const QList<Row> &rows, const QList<int> &grid, QMap<int, int> &borderCounts)
{
    const int columns = int(grid.size()) - 1;
    auto column = [&grid](int x) { return int(std::lower_bound(grid.begin(), grid.end(), x) - grid.begin()); };
    QList<Placed> placed;
    QList<int> owner(rows.size() * columns, -1); // index into placed of the cell that covers a grid square
    for (int r = 0; r < rows.size(); ++r) {
        const Row &row = rows[r];
        int left = row.def.left;
        for (int i = 0; i < row.def.cells.size(); ++i) {
            const CellDef &def = row.def.cells[i];
            const int c0 = column(left);
            const int c1 = column(def.right);
            left = def.right;
            if (c1 <= c0 || c0 >= columns)
                continue;
            for (const Border &b : def.borders)
                ++borderCounts[b.on ? b.width : 0];
            const Cell *cell = i < row.cells.size() ? &row.cells[i] : nullptr;
            if (def.hMerge && !placed.isEmpty() && placed.last().row == r
                && placed.last().col + placed.last().colSpan == c0) {
                // old-style horizontal merge: widen the cell to the left
                placed.last().colSpan += c1 - c0;
                for (int c = c0; c < c1; ++c)
                    owner[r * columns + c] = int(placed.size()) - 1;
                continue;
            }
            if (def.vMerge && r > 0) {
                const int above = owner[(r - 1) * columns + c0];
                if (above >= 0 && placed[above].col == c0 && placed[above].row + placed[above].rowSpan == r
                    && placed[above].colSpan == c1 - c0) {
                    placed[above].rowSpan += 1;
                    for (int c = c0; c < c1; ++c)
                        owner[r * columns + c] = above;
                    continue;
                }
            }
            placed.append(Placed{r, c0, c1 - c0, 1, cell, &def});
            for (int c = c0; c < c1; ++c)
                owner[r * columns + c] = int(placed.size()) - 1;
        }
    }
    return placed;
}

// The table's border is the most common one; cells with others carry their own.
int commonBorder(const QMap<int, int> &borderCounts)
{
    int common = 0;
    for (auto it = borderCounts.cbegin(); it != borderCounts.cend(); ++it)
        if (it.value() >= borderCounts.value(common))
            common = it.key();
    return common;
}

QTextTableFormat tableFormat(const QList<int> &grid, const RowDef &firstRow, double borderWidth)
{
    QTextTableFormat format;
    QList<QTextLength> widths;
    for (int c = 0; c + 1 < grid.size(); ++c)
        widths.append(QTextLength(QTextLength::FixedLength, px(grid[c + 1] - grid[c])));
    format.setColumnWidthConstraints(widths);
    format.setCellSpacing(0);
    format.setCellPadding(px(firstRow.gap >= 0 ? firstRow.gap : std::max(0, firstRow.cellPadding)));
    format.setBorder(borderWidth);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::black);
    format.setBorderCollapse(true);
    static const Qt::Alignment tableAligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    format.setAlignment(tableAligns[firstRow.align]);
    if (grid.first() > 0)
        format.setLeftMargin(px(grid.first()));
    return format;
}

// The cell's shading, vertical alignment and (when they differ from the table's) borders.
void applyCellFormat(QTextTableCell &cell, const CellDef &def, const ColorTable &colors, double borderWidth)
{
    QTextTableCellFormat cf = cell.format().toTableCellFormat();
    if (def.shading > 0 && def.shading < colors.colors.size() && colors.colors[def.shading].isValid())
        cf.setBackground(colors.colors[def.shading]);
    if (def.valign == 1)
        cf.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    else if (def.valign == 2)
        cf.setVerticalAlignment(QTextCharFormat::AlignBottom);
    const double sides[4] = {def.borders[0].on ? px(def.borders[0].width) : 0,
                             def.borders[1].on ? px(def.borders[1].width) : 0,
                             def.borders[2].on ? px(def.borders[2].width) : 0,
                             def.borders[3].on ? px(def.borders[3].width) : 0};
    if (sides[0] != borderWidth || sides[1] != borderWidth || sides[2] != borderWidth
        || sides[3] != borderWidth) {
        cf.setTopBorder(sides[0]);
        cf.setLeftBorder(sides[1]);
        cf.setBottomBorder(sides[2]);
        cf.setRightBorder(sides[3]);
    }
    cell.setFormat(cf);
}

} // namespace

bool Reader::tableKeyword(Kw kw, int param)
{
    Group &g = top();
    TableState &t = m_table;
    switch (kw) {
    case K_Trowd:
        t.rowDef = RowDef();
        t.cellDef = CellDef();
        t.borderTarget = nullptr;
        break;
    case K_TrGaph: t.rowDef.gap = std::clamp(param, 0, 1440); break;
    case K_TrLeft: t.rowDef.left = clampTwips(param); break;
    case K_TrQl: t.rowDef.align = 0; break;
    case K_TrQc: t.rowDef.align = 1; break;
    case K_TrQr: t.rowDef.align = 2; break;
    case K_Cellx:
        if (t.rowDef.cells.size() < 256) {
            t.cellDef.right = clampTwips(param);
            t.rowDef.cells.append(t.cellDef);
        }
        t.cellDef = CellDef();
        t.borderTarget = nullptr;
        break;
    case K_ClMgf: t.cellDef.hMergeFirst = true; break;
    case K_ClMrg: t.cellDef.hMerge = true; break;
    case K_ClVmgf: t.cellDef.vMergeFirst = true; break;
    case K_ClVmrg: t.cellDef.vMerge = true; break;
    case K_ClBrdrT: t.borderTarget = &t.cellDef.borders[0]; break;
    case K_ClBrdrL: t.borderTarget = &t.cellDef.borders[1]; break;
    case K_ClBrdrB: t.borderTarget = &t.cellDef.borders[2]; break;
    case K_ClBrdrR: t.borderTarget = &t.cellDef.borders[3]; break;
    case K_ParaBorder: t.borderTarget = &t.scratchBorder; break;
    case K_BrdrOn:
        if (t.borderTarget) {
            t.borderTarget->on = true;
            if (t.borderTarget->width == 0)
                t.borderTarget->width = 15;
        }
        break;
    case K_BrdrNone: if (t.borderTarget) *t.borderTarget = Border(); break;
    case K_BrdrW: if (t.borderTarget) t.borderTarget->width = std::clamp(param, 0, 1440); break;
    case K_ClPadL:
        if (t.rowDef.cellPadding < 0)
            t.rowDef.cellPadding = std::clamp(param, 0, 1440);
        break;
    case K_ClCbPat: t.cellDef.shading = std::max(0, param); break;
    case K_ClVertAlT: t.cellDef.valign = 0; break;
    case K_ClVertAlC: t.cellDef.valign = 1; break;
    case K_ClVertAlB: t.cellDef.valign = 2; break;
    case K_InTbl: g.para.inTable = true; break;
    case K_Cell: if (g.dest == Dest::Text) endCell(); break;
    case K_Row: if (g.dest == Dest::Text) endRow(); break;
    case K_NestCell:
    case K_NestRow: if (g.dest == Dest::Text) endParagraph(true); break;
    default: return false;
    }
    return true;
}

void Reader::endCell()
{
    // The paragraph that \cell ends belongs to the cell even when \intbl is missing.
    if (!m_stack.empty() && top().dest == Dest::Text) {
        m_para.props = top().para;
        m_para.mark = top().chr;
        m_para.props.inTable = true;
        m_table.cell.paras.append(std::move(m_para));
        m_para = Para();
    }
    if (m_table.rowCells.size() < 256)
        m_table.rowCells.append(std::move(m_table.cell));
    m_table.cell = Cell();
}

void Reader::endRow()
{
    flushBytes();
    if (!m_para.runs.isEmpty() || !m_table.cell.paras.isEmpty())
        endCell();
    if (m_table.rowCells.isEmpty())
        return;
    Row row;
    row.def = m_table.rowDef;
    row.cells = std::move(m_table.rowCells);
    m_table.rowCells.clear();
    completeDefinition(row);

    // The column grid of the table: every cell boundary of every row.
    QList<int> grid = m_table.grid;
    addBoundaries(grid, row.def);
    const qsizetype rows = m_table.rows.size() + 1;
    if (!m_table.rows.isEmpty() && (grid.size() - 1 > MaxTableColumns || rows * (grid.size() - 1) > MaxTableCells)) {
        flushTable();
        grid.clear();
        addBoundaries(grid, row.def);
    }
    if (grid.size() - 1 > MaxTableColumns) {
        // A single row wider than any table may be: keep its first columns.
        grid.resize(MaxTableColumns + 1);
        while (!row.def.cells.isEmpty() && row.def.cells.last().right > grid.last())
            row.def.cells.removeLast();
        row.cells.resize(std::min(row.cells.size(), row.def.cells.size()));
    }
    m_table.grid = grid;
    m_table.rows.append(std::move(row));
}

void Reader::flushTable()
{
    if (m_table.rows.isEmpty())
        return;
    const QList<int> grid = m_table.grid;
    const int columns = int(grid.size()) - 1;
    const int rows = int(m_table.rows.size());
    if (columns < 1) {
        m_table.rows.clear();
        m_table.grid.clear();
        return;
    }
    QMap<int, int> borderCounts;
    const QList<Placed> placed = placeCells(m_table.rows, grid, borderCounts);
    const double borderWidth = px(commonBorder(borderCounts));
    const QTextTableFormat format = tableFormat(grid, m_table.rows.first().def, borderWidth);

    // The table follows the cursor's block, which stays an empty paragraph.
    m_freshBlock = false;
    m_cursor.movePosition(QTextCursor::End);
    QTextTable *table = m_cursor.insertTable(rows, columns, format);
    for (const Placed &p : placed)
        if (p.rowSpan > 1 || p.colSpan > 1)
            table->mergeCells(p.row, p.col, p.rowSpan, p.colSpan);
    for (const Placed &p : placed) {
        QTextTableCell cell = table->cellAt(p.row, p.col);
        applyCellFormat(cell, *p.def, m_colorTable, borderWidth);
        if (!p.cell)
            continue;
        QTextCursor cc = cell.firstCursorPosition();
        bool fresh = true;
        for (const Para &para : p.cell->paras) {
            emitPara(cc, para, fresh);
            fresh = false;
        }
    }
    m_cursor.movePosition(QTextCursor::End);
    m_freshBlock = true;
    m_table.rows.clear();
    m_table.grid.clear();
}

} // namespace Rtf::Reading
