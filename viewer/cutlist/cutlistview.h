#pragma once

#include "fontcolourdialog.h"
#include "gridprintsettings.h"
#include "printsources.h"
#include "projectpart.h"

#include <QFont>
#include <QWidget>

class CutGrid;
class MaterialSelection;
class QAction;
class QPlainTextEdit;
class QSplitter;
class QToolBar;
class ViewerContext;
class ViewerWindow;

// The cutting-list view: the grid of the list with its toolbar and title, the in-place
// edits of descriptions and quantities, and the commands that add, edit, delete, clear,
// move and copy rows and set the two fonts.
class CutListView : public QWidget, public ProjectPart, public CuttingListPrintout
{
    Q_OBJECT

public:
    // selection: the material and stock size that "Stock size" and "Custom size" add.
    CutListView(ViewerContext &ctx, ViewerWindow &window, const MaterialSelection &selection,
                QWidget *parent = nullptr);

    // Windows colour values of the grid's and the title's text, kept beside their fonts
    // as the project file stores them: $FF000008 (the system's window-text colour) until
    // the user chooses a colour.
    static constexpr quint32 DefaultFontColor = 0xFF000008u;
    quint32 GridFontColor = DefaultFontColor;
    quint32 TitleFontColor = DefaultFontColor;
    // How the grid is printed; set by InitGrid.
    GridPrintSettings GridPrint;

    // Components (objectName = member name).
    QToolBar *gridToolbar;
    QAction *grCopy, *grPrint, *grDelete, *grClear, *grEdit, *grMoveUp, *grMoveDown, *grFont,
        *grGridFont, *grTitleFont, *SpTBXItem5;
    // "Add non-stock item to cutting list" of the Add menu.
    QAction *CLAdduser;
    QPlainTextEdit *grTitle;
    QSplitter *grSplitter;
    CutGrid *Grid;

    // Start-up set-up of the grid: header, one empty row, 10-point fonts, columns sized
    // to their captions, print settings and the default title. Marks nothing changed.
    void InitGrid();
    // Refills every cell from the cutting list; a column too narrow for its texts widens.
    void FillCuttingGrid();
    // Takes what is typed into a cell still being edited into the cutting list, as leaving
    // the cell does: every command that reads or replaces the list calls it first.
    void CommitGridEdit();
    // Enables the grid's commands for the list and the selected row.
    void UpdateGridButtons();
    // Sizes every column to its widest text (header included) plus 5 pixels.
    void AutoSizeGridColumns();
    // Columns sized to their texts and every row as high as the grid font needs.
    void FitGridToFont();
    // The width that shows every column of the grid.
    int gridWidthNeeded() const;
    // Fonts and colours of the grid (the header too) and of the title, as a project
    // brings them; neither sizes the columns nor marks the project changed.
    void SetGridFont(const QFont &font, quint32 colour);
    void SetTitleFont(const QFont &font, quint32 colour);
    // Sets the title text without marking the project changed.
    void SetGridTitle(const QString &text);
    // The grid's whole content as text: header, rows and Total, cells separated by tabs,
    // each row on its own line.
    QString GridText() const;
    // The font dialog of "Grid font" and "Title font" (tests answer it).
    void setFontColourChooser(FontColourChooser chooser) { m_fontColourChooser = std::move(chooser); }

    // ProjectPart: the title, the two fonts and the grid of the list.
    void commitEdits() override;
    void saveTo(ProjectData &data) const override;
    void loadFrom(ProjectData &data) override;
    void clear() override;

    // CuttingListPrintout.
    const QTableWidget &printedGrid() override;
    GridPrintSettings &printSettings() override { return GridPrint; }
    QString printedTitle() const override;
    QFont printedTitleFont() const override;
    QColor printedTitleColour() const override;
    QColor printedGridColour() const override;

signals:
    // "Print" of the grid's toolbar.
    void printRequested();
    // The grid's columns were filled or sized anew (the window may make room for them).
    void gridWidthChanged();

public slots:
    void AddStockBtnClick();
    void AddDefBtnClick();
    void CLAdduserClick();
    void cgEditBtnClick();
    void cgDeleteBtnClick();
    void cgClearBtnClick();
    // "Move up" (down false) and "Move down" (down true).
    void grMoveUpClick(bool down);
    void Copygrid1Click();
    // "Grid font" (title false) and "Title font" (title true).
    void grGridFontClick(bool title);
    // Grid events: table rows count from the first item row.
    void GridSpinClick(int column, int row, int value);
    void GridCellEditDone(int column, int row, const QString &text);
    void GridEditChange(int column, int row, const QString &text);
    void GridMouseDown();

private:
    void grTitleChange();
    // The "Set font" button loses the hover frame that its menu or dialog left on it.
    void dropFontButtonHover();
    void WidenGridColumn(int column, const QString &text, const QWidget *editor);
    // The top row of the grid's selection, counted as table rows (0: first item row).
    int GridSelectedRow() const;
    void SelectGridRow(int row);
    void SetGridCell(int row, int column, const QString &text, bool editable = false);
    // Sizes the columns to their texts: exactly (fit), or only widening those too narrow.
    void SizeGridColumns(bool fit);
    void UpdateGridCosts(int row);

    ViewerContext &m_ctx;
    ViewerWindow &m_window;
    const MaterialSelection &m_selection;
    FontColourChooser m_fontColourChooser;
    bool m_settingTitle = false;
};
