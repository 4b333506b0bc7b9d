// The evaluation view of the main window: the editor with its rulers, the Edit, Format
// and Insert menus, the evaluation toolbars, the picture menu and spelling.

#include "mainfrm.h"

#include "cuttinglist.h"
#include "editorruler.h"
#include "errorguard.h"
#include "evaluationeditor.h"
#include "filechooser.h"
#include "helprouter.h"
#include "viewerhelp.h"
#include "htmlviewer.h"
#include "prompter.h"
#include "richtextdialogs.h"
#include "richtextpictures.h"
#include "richtexttools.h"
#include "spellcheckdialog.h"
#include "spellhighlighter.h"
#include "textattributecontrols.h"
#include "autocorrect.h"
#include "rtfwriter.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>

namespace {

// Adds a captioned action to the toolbar and names it so it can be found by objectName. The hint
// becomes the status tip, and also the tooltip unless it is empty, in which case the caption is
// used. For example, toolAction(bar, "X", "Cut", "") gives the tooltip "Cut" and an empty status
// tip.
QAction *toolAction(QToolBar *bar, const char *objectName, const QString &caption, const QString &hint,
                    QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    // SP_CustomBase is the default and names no standard pixmap, so here it means "no icon". Any
    // other value fetches that icon from the toolbar's own style.
    QAction *action = icon == QStyle::SP_CustomBase ? bar->addAction(caption)
                                                    : bar->addAction(bar->style()->standardIcon(icon), caption);
    action->setObjectName(QLatin1String(objectName));
    action->setToolTip(hint.isEmpty() ? caption : hint);
    action->setStatusTip(hint);
    return action;
}

// File filter for the picture chooser, in Qt's ";;"-separated form. The first entry offers every
// listed extension at once; the others offer one type each.
const QString PictureFilter = QStringLiteral(
    "All (*.gif *.jpg *.jpeg *.bmp *.emf);;CompuServe GIF Image (*.gif);;JPEG Image File (*.jpg);;"
    "JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;Enhanced Metafiles (*.emf)");

// One entry of the Zoom submenu. Its tag is stored as the action's data and is the number that
// ZoomListClick switches on.
struct ZoomItem {
    const char *objectName;
    const char *caption;
    int tag;
};
// Tags 0 to 3 match the four cases of ZoomListClick, and tag 1 (100%) is the item checked at
// start. A new entry needs its own case there, or clicking it does nothing.
const ZoomItem ZoomItems[] = {
    {"Zoom50", "50%", 0}, {"Zoom100", "100%", 1}, {"ZoomWidth", "Fit to width", 2}, {"ZoomPage", "Fit to page", 3},
};

} // namespace

// Puts the editor and its two rulers in a borderless, gapless grid. The horizontal ruler sits at
// row 0, column 1, the vertical ruler at row 1, column 0, and the editor at row 1, column 1. The
// top-left cell stays empty, so each ruler lines up with the editor's edge.
void TMainFrm::BuildEvaluationEditor(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("EditorPanel"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    Editor = new EvaluationEditor(panel);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setAccessibleName(QStringLiteral("Evaluation"));
    // The editor keeps its page settings, footer and variables in EditorExtras. That is a member
    // of this window, so the pointer stays valid as long as the window does.
    Editor->useExtras(&EditorExtras);
    WPRuler1 = new EditorRuler(Qt::Horizontal, Editor, panel);
    WPRuler1->setObjectName(QStringLiteral("WPRuler1"));
    WPVertRuler1 = new EditorRuler(Qt::Vertical, Editor, panel);
    WPVertRuler1->setObjectName(QStringLiteral("WPVertRuler1"));
    grid->addWidget(WPRuler1, 0, 1);
    grid->addWidget(WPVertRuler1, 1, 0);
    grid->addWidget(Editor, 1, 1);
    // The panel joins the parent's layout only if the parent already has one; otherwise placing it
    // is left to the caller.
    if (parent->layout())
        parent->layout()->addWidget(panel);
}

void TMainFrm::BuildEvaluationCommands()
{
    // Uses Editor throughout, so it must run after BuildEvaluationEditor has created the editor.
    EditorTools = new RichTextTools(Editor);
    EditorTools->setObjectName(QStringLiteral("EditorTools"));

    // Every change of the evaluation by the user marks the project.
    connect(Editor, &EvaluationEditor::contentEdited, this, &TMainFrm::SetModified);
    connect(EditorTools, &RichTextTools::objectChanged, this, &TMainFrm::SetModified);
    // A mouse press on a picture records that picture as ClickedObject; the press position is not
    // used.
    connect(EditorTools, &RichTextTools::pictureMouseDown, this,
            [this](const QTextCursor &picture, Qt::MouseButton button, const QPoint &) {
                EditorTextObjectMouseDown(picture, button);
            });
    // A right-click first records the picture, so that GraphicPopup's wrap items act on that
    // picture, and only then opens the menu at the click's screen position.
    connect(EditorTools, &RichTextTools::pictureContextMenu, this,
            [this](const QTextCursor &picture, const QPoint &globalPos) {
                EditorTextObjectMouseDown(picture, Qt::RightButton);
                GraphicPopup->popup(globalPos);
            });
    // After every content change, EditorTextObjectDestroying checks that ClickedObject still
    // covers a picture, so a picture deleted from the text is forgotten.
    connect(Editor->document(), &QTextDocument::contentsChanged, this, &TMainFrm::EditorTextObjectDestroying);
    // Both a change of character format and a move of the cursor refresh the formatting controls,
    // so they always show the text at the cursor.
    connect(Editor, &QTextEdit::currentCharFormatChanged, this, &TMainFrm::EditorParagraphAttrChange);
    connect(Editor, &QTextEdit::cursorPositionChanged, this, &TMainFrm::EditorParagraphAttrChange);
    // copyAvailable fires when a selection appears or disappears. The Edit menu is refreshed only
    // while the evaluation view is current, because in the other views its items follow the
    // browser or the cutting list.
    connect(Editor, &QTextEdit::copyAvailable, this, [this] {
        if (View == ViewEvaluation)
            UpdateEditItems();
    });

    // The Edit menu.
    connect(Edit1, &QMenu::aboutToShow, this, &TMainFrm::Edit1Click);
    // The Edit menu's actions serve every view: Cut, Copy, Paste and Select all go through
    // handlers that check View. Undo goes straight to the editor, so it acts on the evaluation
    // whatever view is shown.
    Undo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(Undo1, &QAction::triggered, Editor, &QTextEdit::undo);
    Cut1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(Cut1, &QAction::triggered, this, &TMainFrm::Cut1Click);
    Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(Copy1, &QAction::triggered, this, &TMainFrm::Copy1Click);
    Paste1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(Paste1, &QAction::triggered, this, &TMainFrm::Paste1Click);
    Selectall1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(Selectall1, &QAction::triggered, this, &TMainFrm::Selectall1Click);

    // The Format menu.
    connect(Text1, &QAction::triggered, this, &TMainFrm::Text1Click);
    connect(Paragraph1, &QAction::triggered, this, &TMainFrm::Paragraph1Click);
    connect(Pagelayout1, &QAction::triggered, this, &TMainFrm::Pagelayout1Click);
    // BackgroundColour1, the Format menu's background-colour submenu, also serves as
    // TBXColorPalette2.
    TBXColorPalette2 = BackgroundColour1;
    // A palette menu is built, and its colour actions are then added to BackgroundColour1 ahead of
    // ParColorOther. The submenu thus reads: the colours, a separator, then the item for any other
    // colour.
    QMenu *background = RichTextTools::createPalette(this, "TBXColorPalette2Items",
                                                     [this](const QColor &c) { TBXColorPalette2Change(c); });
    const QList<QAction *> colours = background->actions();
    for (QAction *colour : colours)
        BackgroundColour1->insertAction(ParColorOther, colour);
    BackgroundColour1->insertSeparator(ParColorOther);
    connect(ParColorOther, &QAction::triggered, this, &TMainFrm::ParColorOtherClick);

    // The Insert menu.
    connect(Insertpicture1, &QAction::triggered, this, &TMainFrm::Insertpicture1Click);
    connect(Table1, &QAction::triggered, this, &TMainFrm::Table1Click);

    // The evaluation view's Options menu.
    TAR1->setChecked(false);
    connect(TAR1, &QAction::triggered, this, &TMainFrm::TAR1Click);
    Livespellcheck1->setChecked(false);
    connect(Livespellcheck1, &QAction::triggered, this, &TMainFrm::Livespellcheck1Click);
    ZoomList = View2->addMenu(QStringLiteral("Zoom"));
    ZoomList->setObjectName(QStringLiteral("ZoomList"));
    // An exclusive group, so exactly one zoom item shows as checked at a time.
    ZoomItems = new QActionGroup(this);
    ZoomItems->setExclusive(true);
    for (const ZoomItem &z : ::ZoomItems) {
        QAction *item = ZoomList->addAction(QLatin1String(z.caption));
        item->setObjectName(QLatin1String(z.objectName));
        item->setCheckable(true);
        item->setChecked(z.tag == 1);
        item->setData(z.tag);
        ZoomItems->addAction(item);
        // The tag is captured by value, so each item calls ZoomListClick with its own number.
        const int tag = z.tag;
        connect(item, &QAction::triggered, this, [this, tag] { ZoomListClick(tag); });
    }

    // FileTB: editing, picture, table, spelling and hints.
    UndoBtn = toolAction(FileTB, "UndoBtn", QStringLiteral("Undo"), QStringLiteral("Undo"), QStyle::SP_ArrowBack);
    connect(UndoBtn, &QAction::triggered, Editor, &QTextEdit::undo);
    RedoBtn = toolAction(FileTB, "RedoBtn", QStringLiteral("Redo"), QStringLiteral("Redo (Ctrl+R)"),
                         QStyle::SP_ArrowForward);
    // Only Redo gets a shortcut of its own here; Ctrl+Z is carried by Undo1 in the Edit menu.
    RedoBtn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(RedoBtn, &QAction::triggered, Editor, &QTextEdit::redo);
    CutBtn = toolAction(FileTB, "CutBtn", QStringLiteral("Cut"), QStringLiteral("Cut"));
    connect(CutBtn, &QAction::triggered, Editor, &QTextEdit::cut);
    CopyBtn = toolAction(FileTB, "CopyBtn", QStringLiteral("Copy"), QStringLiteral("Copy"));
    connect(CopyBtn, &QAction::triggered, Editor, &QTextEdit::copy);
    PasteBtn = toolAction(FileTB, "PasteBtn", QStringLiteral("Paste"), QStringLiteral("Paste"));
    connect(PasteBtn, &QAction::triggered, Editor, &QTextEdit::paste);
    SelectAllBtn = toolAction(FileTB, "SelectAllBtn", QStringLiteral("Select all"), QStringLiteral("Select all"));
    connect(SelectAllBtn, &QAction::triggered, Editor, &QTextEdit::selectAll);
    // The button states follow the editor's availability signals. For example, Cut and Copy turn
    // on when a selection appears and off when it goes.
    connect(Editor, &QTextEdit::undoAvailable, UndoBtn, &QAction::setEnabled);
    connect(Editor, &QTextEdit::redoAvailable, RedoBtn, &QAction::setEnabled);
    connect(Editor, &QTextEdit::copyAvailable, CutBtn, &QAction::setEnabled);
    connect(Editor, &QTextEdit::copyAvailable, CopyBtn, &QAction::setEnabled);
    // The four start disabled, because the editor's signals fire only when availability changes,
    // never for the initial state.
    UndoBtn->setEnabled(false);
    RedoBtn->setEnabled(false);
    CutBtn->setEnabled(false);
    CopyBtn->setEnabled(false);
    FileTB->addSeparator();
    PictureBtn = toolAction(FileTB, "PictureBtn", QStringLiteral("Picture"), QStringLiteral("Insert a picture"));
    connect(PictureBtn, &QAction::triggered, this, &TMainFrm::Insertpicture1Click);
    TableBtn = toolAction(FileTB, "TableBtn", QStringLiteral("Insert a table"), QStringLiteral("Insert a table"));
    connect(TableBtn, &QAction::triggered, this, &TMainFrm::Table1Click);
    SpellBtn = toolAction(FileTB, "SpellBtn", QStringLiteral("Spell"), QStringLiteral("Spell check"));
    connect(SpellBtn, &QAction::triggered, this, &TMainFrm::SpellBtnClick);
    TBXItem16 = toolAction(FileTB, "TBXItem16", QStringLiteral("hints"), QStringLiteral("Hints on writing an evaluation"));
    connect(TBXItem16, &QAction::triggered, this, &TMainFrm::TBXItem16Click);

    // TextFormatTB: font name and size, text colour, then the standard formatting.
    TBXFontCB = EditorTools->createFontNameBox(TextFormatTB, "TBXFontCB");
    TextFormatTB->addWidget(TBXFontCB);
    connect(TBXFontCB, &QFontComboBox::activated, this, &TMainFrm::TBXFontCBClick);
    // TextAttributeControls puts the size box, the colour button and the colour palette on the
    // toolbar. The member pointers are then taken from it, so both sides refer to the same
    // widgets.
    EditorAttributes = new TextAttributeControls(EditorTools, TextFormatTB, "FontSizeSE", "ColorBtn",
                                                 "TBXColorPalette");
    FontSizeSE = EditorAttributes->sizeBox();
    ColorBtn = EditorAttributes->colourButton();
    TBXColorPalette = EditorAttributes->palette();
    connect(EditorAttributes, &TextAttributeControls::sizeChosen, this, &TMainFrm::FontSizeSEValueChanged);
    connect(EditorAttributes, &TextAttributeControls::colourChosen, this, &TMainFrm::TBXColorPaletteChange);
    // The controls' mouse-held state drives EditorMouseHeld. FontSizeSEValueChanged reads that
    // flag and applies no size while it is set.
    connect(EditorAttributes, &TextAttributeControls::mouseHeldChanged, this,
            [this](bool held) { held ? EditorMouseDown() : EditorMouseUp(); });

    // One toolbar command: object name, caption, optional shortcut and the function run when
    // triggered. The formatting and table toolbars share it.
    struct FormatItem {
        const char *name;
        const char *caption;
        QKeySequence keys;
        std::function<void()> run;
    };
    // Wraps apply(f, now) as a toolbar command. apply sets only the toggled property in an empty
    // format f, judged from the current format now. Merging then leaves every other property
    // alone. For example, Bold on text of weight 700 merges just weight 400.
    auto charFormat = [this](auto apply) {
        return [this, apply] {
            QTextCharFormat f;
            apply(f, Editor->currentCharFormat());
            Editor->mergeCurrentCharFormat(f);
        };
    };
    // Sets the alignment of the paragraphs that the cursor's selection touches.
    auto align = [this](Qt::Alignment a) { return [this, a] { Editor->setAlignment(a); }; };
    // Toggles a list of this style. On a paragraph already in a list of the same style, the
    // paragraph is taken out of the list; otherwise a new list of this style is made.
    auto list = [this](QTextListFormat::Style style) {
        return [this, style] {
            QTextCursor c = Editor->textCursor();
            if (QTextList *current = c.currentList(); current && current->format().style() == style) {
                // The same kind again ends the list for these paragraphs.
                c.beginEditBlock();
                QTextBlockFormat bf = c.blockFormat();
                // An object index of -1 detaches the block from its list, and indent 0 drops the
                // indent the list gave it. Both changes sit in one edit block, so a single undo
                // restores them.
                bf.setObjectIndex(-1);
                bf.setIndent(0);
                c.setBlockFormat(bf);
                c.endEditBlock();
                return;
            }
            c.createList(style);
        };
    };
    // Changes the nesting level by step. In a list, the indent of the whole list changes and never
    // falls below 1. Outside a list, the block's own indent changes and never falls below 0. For
    // example, indent 0 with step -1 stays 0.
    auto level = [this](int step) {
        return [this, step] {
            QTextCursor c = Editor->textCursor();
            if (QTextList *current = c.currentList()) {
                QTextListFormat lf = current->format();
                lf.setIndent(std::max(1, lf.indent() + step));
                current->setFormat(lf);
            } else {
                QTextBlockFormat bf;
                bf.setIndent(std::max(0, c.blockFormat().indent() + step));
                c.mergeBlockFormat(bf);
            }
        };
    };
    // The array's order is the toolbar's order. Left and right alignment carry AlignAbsolute, so
    // they are not mirrored in right-to-left text.
    const FormatItem formatItems[] = {
        {"BoldBtn", "Bold", QKeySequence::Bold,
         charFormat([](QTextCharFormat &f, const QTextCharFormat &now) {
             // Any weight above Normal, such as 600 or 700, counts as bold and returns to Normal
             // (400); anything else becomes Bold.
             f.setFontWeight(now.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
         })},
        {"ItalicBtn", "Italic", QKeySequence::Italic,
         charFormat([](QTextCharFormat &f, const QTextCharFormat &now) { f.setFontItalic(!now.fontItalic()); })},
        {"UnderlineBtn", "Underline", QKeySequence::Underline,
         charFormat([](QTextCharFormat &f, const QTextCharFormat &now) { f.setFontUnderline(!now.fontUnderline()); })},
        {"BulletsBtn", "Bullets", {}, list(QTextListFormat::ListDisc)},
        {"NumberingBtn", "Numbering", {}, list(QTextListFormat::ListDecimal)},
        {"LeftBtn", "Align left", {}, align(Qt::AlignLeft | Qt::AlignAbsolute)},
        {"JustifyBtn", "Justify", {}, align(Qt::AlignJustify)},
        {"RightBtn", "Align right", {}, align(Qt::AlignRight | Qt::AlignAbsolute)},
        {"CentreBtn", "Centre", {}, align(Qt::AlignHCenter)},
        {"SubscriptBtn", "Subscript", {},
         charFormat([](QTextCharFormat &f, const QTextCharFormat &now) {
             // Subscript toggles back to normal; from superscript it switches straight to
             // subscript. Superscript works the same way.
             f.setVerticalAlignment(now.verticalAlignment() == QTextCharFormat::AlignSubScript
                                        ? QTextCharFormat::AlignNormal : QTextCharFormat::AlignSubScript);
         })},
        {"SuperscriptBtn", "Superscript", {},
         charFormat([](QTextCharFormat &f, const QTextCharFormat &now) {
             f.setVerticalAlignment(now.verticalAlignment() == QTextCharFormat::AlignSuperScript
                                        ? QTextCharFormat::AlignNormal : QTextCharFormat::AlignSuperScript);
         })},
        {"NextLevelBtn", "Next level", {}, level(1)},
        {"PriorLevelBtn", "Prior level", {}, level(-1)},
    };
    TextFormatTB->addSeparator();
    for (const FormatItem &item : formatItems) {
        QAction *action = toolAction(TextFormatTB, item.name, QLatin1String(item.caption), QLatin1String(item.caption));
        // Only Bold, Italic and Underline have keys. Their actions are added to the editor with a
        // widget-with-children context, so the shortcuts work only while focus is in the editor.
        if (!item.keys.isEmpty()) {
            action->setShortcut(item.keys);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            Editor->addAction(action);
        }
        const QString name = QLatin1String(item.name);
        // These five are checkable because EditorParagraphAttrChange checks them by the same
        // object names; renaming one breaks its check mark.
        if (name == QLatin1String("BoldBtn") || name == QLatin1String("ItalicBtn")
            || name == QLatin1String("UnderlineBtn") || name == QLatin1String("SubscriptBtn")
            || name == QLatin1String("SuperscriptBtn"))
            action->setCheckable(true);
        // The function is copied into the connection because formatItems is a local array that is
        // gone when this method returns.
        auto run = item.run;
        connect(action, &QAction::triggered, this, [run] { run(); });
        FormatActions.append(action);
    }

    // TableToolbar: its actions work on the table at the cursor.
    auto withTable = [this](auto apply) {
        return [this, apply] {
            QTextCursor c = Editor->textCursor();
            if (QTextTable *table = c.currentTable())
                apply(c, table);
        };
    };
    // Borders are only ever added here, never removed. The range is the selected rectangle of
    // cells when there is a complex selection, otherwise the single cell at the cursor.
    auto cellBorders = [this](bool top, bool bottom, bool left, bool right, int mode) {
        // mode 0: the sides named; 1: inner lines of the selection; 2: its outline.
        return [this, top, bottom, left, right, mode] {
            QTextCursor c = Editor->textCursor();
            QTextTable *table = c.currentTable();
            if (!table)
                return;
            int row = 0, rows = 1, column = 0, columns = 1;
            if (c.hasComplexSelection())
                c.selectedTableCells(&row, &rows, &column, &columns);
            else {
                const QTextTableCell cell = table->cellAt(c);
                row = cell.row();
                column = cell.column();
            }
            c.beginEditBlock();
            for (int r = row; r < row + rows; ++r) {
                for (int k = column; k < column + columns; ++k) {
                    QTextTableCell cell = table->cellAt(r, k);
                    // Positions that give no valid cell are skipped.
                    if (!cell.isValid())
                        continue;
                    QTextTableCellFormat f = cell.format().toTableCellFormat();
                    const bool firstRow = r == row, lastRow = r == row + rows - 1;
                    const bool firstColumn = k == column, lastColumn = k == column + columns - 1;
                    if (mode == 0) {
                        if (top) f.setTopBorder(1);
                        if (bottom) f.setBottomBorder(1);
                        if (left) f.setLeftBorder(1);
                        if (right) f.setRightBorder(1);
                    } else if (mode == 1) {
                        // Example: on a 2x2 selection in mode 1, cell (0,0) gets only a bottom and
                        // a right border, and cell (1,1) only a top and a left one.
                        if (!firstRow) f.setTopBorder(1);
                        if (!lastRow) f.setBottomBorder(1);
                        if (!firstColumn) f.setLeftBorder(1);
                        if (!lastColumn) f.setRightBorder(1);
                    } else {
                        if (firstRow) f.setTopBorder(1);
                        if (lastRow) f.setBottomBorder(1);
                        if (firstColumn) f.setLeftBorder(1);
                        if (lastColumn) f.setRightBorder(1);
                    }
                    cell.setFormat(f);
                }
            }
            c.endEditBlock();
        };
    };
    // A width above 0 gives a solid border; 0 turns the border style off as well.
    auto tableBorder = [withTable](double width) {
        return withTable([width](QTextCursor &, QTextTable *table) {
            QTextTableFormat f = table->format();
            f.setBorder(width);
            f.setBorderStyle(width > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
            table->setFormat(f);
        });
    };
    // Rows and columns are inserted after the cursor's cell and deleted at it; the cell is looked
    // up from the cursor each time.
    const FormatItem tableItems[] = {
        {"InsRowBtn", "Insert row", {}, withTable([](QTextCursor &c, QTextTable *t) {
             t->insertRows(t->cellAt(c).row() + 1, 1);
         })},
        {"DelRowBtn", "Delete row", {}, withTable([](QTextCursor &c, QTextTable *t) {
             t->removeRows(t->cellAt(c).row(), 1);
         })},
        {"InsColBtn", "Insert column", {}, withTable([](QTextCursor &c, QTextTable *t) {
             t->insertColumns(t->cellAt(c).column() + 1, 1);
         })},
        {"DelColBtn", "Delete column", {}, withTable([](QTextCursor &c, QTextTable *t) {
             t->removeColumns(t->cellAt(c).column(), 1);
         })},
        {"CombineBtn", "Combine cells", {}, withTable([](QTextCursor &c, QTextTable *t) { t->mergeCells(c); })},
        {"SplitBtn", "Split cell", {}, withTable([](QTextCursor &c, QTextTable *t) {
             // Splitting to 1x1 undoes a merge that covers the cursor's cell.
             const QTextTableCell cell = t->cellAt(c);
             t->splitCell(cell.row(), cell.column(), 1, 1);
         })},
        {"BordersOnBtn", "Borders on", {}, tableBorder(1)},
        {"BordersOffBtn", "Borders off", {}, tableBorder(0)},
        {"BottomBorderBtn", "Bottom border", {}, cellBorders(false, true, false, false, 0)},
        {"TopBorderBtn", "Top border", {}, cellBorders(true, false, false, false, 0)},
        {"LeftBorderBtn", "Left border", {}, cellBorders(false, false, true, false, 0)},
        {"RightBorderBtn", "Right border", {}, cellBorders(false, false, false, true, 0)},
        {"InnerBordersBtn", "Inner borders", {}, cellBorders(false, false, false, false, 1)},
        {"OuterBordersBtn", "Outer borders", {}, cellBorders(false, false, false, false, 2)},
    };
    // The table actions start disabled; EditorParagraphAttrChange enables them whenever the cursor
    // is inside a table.
    for (const FormatItem &item : tableItems) {
        QAction *action = toolAction(TableToolbar, item.name, QLatin1String(item.caption), QLatin1String(item.caption));
        auto run = item.run;
        connect(action, &QAction::triggered, this, [run] { run(); });
        action->setEnabled(false);
        TableActions.append(action);
    }

    // The table toolbar on a row of its own, so that the formatting keeps its room.
    insertToolBarBreak(TableToolbar);

    // The picture menu.
    GraphicPopup = new QMenu(this);
    GraphicPopup->setObjectName(QStringLiteral("GraphicPopup"));
    // Mode 0 means no wrap and 1 means automatic wrap, the same values NoWrap1Click stores in
    // ClickedObjectParams.
    NoWrap1 = GraphicPopup->addAction(QStringLiteral("No text wrap"));
    NoWrap1->setObjectName(QStringLiteral("NoWrap1"));
    connect(NoWrap1, &QAction::triggered, this, [this] { NoWrap1Click(0); });
    AutoWrap1 = GraphicPopup->addAction(QStringLiteral("Auto text wrap"));
    AutoWrap1->setObjectName(QStringLiteral("AutoWrap1"));
    connect(AutoWrap1, &QAction::triggered, this, [this] { NoWrap1Click(1); });

    // Brings every control into line with the editor's starting cursor.
    EditorParagraphAttrChange();
}

// ---------------------------------------------------------------------------------------
// The Edit menu

void TMainFrm::UpdateEditItems()
{
    // Cut, Paste and Undo are shown only in the evaluation view. Enabling then depends on the
    // view: in the browser, Copy needs a selection; in the cutting list, Copy needs at least one
    // entry and Select all is off.
    const bool evaluation = View == ViewEvaluation;
    Cut1->setVisible(evaluation);
    Paste1->setVisible(evaluation);
    Undo1->setVisible(evaluation);
    if (View == ViewBrowse) {
        Copy1->setEnabled(Viewer->textCursor().hasSelection());
        Selectall1->setEnabled(true);
    } else if (View == ViewCuttingList) {
        Copy1->setEnabled(Ctx.CuttingList->Count() > 0);
        Selectall1->setEnabled(false);
    } else if (evaluation) {
        const QTextCursor c = Editor->textCursor();
        const bool selected = c.hasSelection();
        Cut1->setEnabled(selected);
        Copy1->setEnabled(selected);
        const QMimeData *clip = QApplication::clipboard()->mimeData();
        // Paste is enabled when the clipboard holds data in any format at all.
        Paste1->setEnabled(clip && !clip->formats().isEmpty());
        Undo1->setEnabled(true);
        Selectall1->setEnabled(true);
    }
}

// Refreshes the items each time the Edit menu is about to open.
void TMainFrm::Edit1Click()
{
    UpdateEditItems();
}

void TMainFrm::Cut1Click()
{
    if (View == ViewEvaluation)
        Editor->cut();
}

void TMainFrm::Copy1Click()
{
    if (View == ViewBrowse) {
        Viewer->copy();
    } else if (View == ViewCuttingList) {
        // The grid as text: a line per row, its cells separated by tabs.
        QApplication::clipboard()->setText(GridText());
    } else if (View == ViewEvaluation) {
        Editor->copy();
    }
}

void TMainFrm::Paste1Click()
{
    if (View == ViewEvaluation)
        Editor->paste();
}

void TMainFrm::Selectall1Click()
{
    if (View == ViewBrowse)
        Viewer->selectAll();
    else if (View == ViewEvaluation)
        Editor->selectAll();
}

// ---------------------------------------------------------------------------------------
// Format and Insert

void TMainFrm::Text1Click()
{
    // The dialog starts from the font at the cursor. On Cancel nothing changes; otherwise the font
    // is merged into the selection or the typing format.
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, Editor->currentFont(), this, QStringLiteral("Font"));
    if (!ok)
        return;
    QTextCharFormat f;
    f.setFont(font);
    Editor->mergeCurrentCharFormat(f);
    SetModified();
}

void TMainFrm::Paragraph1Click()
{
    // The dialog starts from the format of the cursor's paragraph. Its result is merged into every
    // paragraph the selection touches.
    ParagraphDialog dialog(Editor->textCursor().blockFormat(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Editor->textCursor().mergeBlockFormat(dialog.format());
    SetModified();
}

void TMainFrm::Pagelayout1Click()
{
    // The page settings belong to the editor and change only when the dialog is accepted.
    PageLayoutDialog dialog(Editor->pageSettings(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Editor->setPageSettings(dialog.settings());
    SetModified();
}

void TMainFrm::TBXColorPalette2Change(const QColor &colour)
{
    EditorTools->setParagraphBackground(colour);
}

void TMainFrm::ParColorOtherClick()
{
    // The dialog starts at white. Cancel returns an invalid colour, which is ignored.
    const QColor colour = QColorDialog::getColor(Qt::white, this, QString());
    if (colour.isValid())
        TBXColorPalette2Change(colour);
}

void TMainFrm::TBXColorPaletteChange(const QColor &colour)
{
    EditorAttributes->applyColour(colour);
}

void TMainFrm::ColorBtnDrawItem()
{
    EditorAttributes->drawColourButton();
}

void TMainFrm::TBXFontCBClick()
{
    EditorTools->setFontFamily(TBXFontCB->currentFont().family());
}

void TMainFrm::FontSizeSEValueChanged()
{
    // Skipped while the mouse is held.
    if (!EditorMouseHeld)
        EditorAttributes->applySize(FontSizeSE->value());
}

void TMainFrm::EditorParagraphAttrChange()
{
    // Runs at every cursor move: each control changes only when its value does, and
    // showing a value never applies it.
    EditorAttributes->followCursor();
    const QTextCharFormat f = Editor->currentCharFormat();
    const QString family = Rtf::fontFamily(f, Editor->document()->defaultFont());
    // The font box is touched only if the family differs and the box lists it. The blocker keeps
    // this programmatic change from reaching the box's listeners.
    if (family != TBXFontCB->currentFont().family() && TBXFontCB->findText(family) >= 0) {
        const QSignalBlocker block(TBXFontCB);
        TBXFontCB->setCurrentFont(QFont(family));
    }
    // The formatting buttons show the attributes; the table actions need a table.
    for (QAction *a : std::as_const(FormatActions)) {
        const QString n = a->objectName();
        if (n == QLatin1String("BoldBtn"))
            a->setChecked(f.fontWeight() > QFont::Normal);
        else if (n == QLatin1String("ItalicBtn"))
            a->setChecked(f.fontItalic());
        else if (n == QLatin1String("UnderlineBtn"))
            a->setChecked(f.fontUnderline());
        else if (n == QLatin1String("SubscriptBtn"))
            a->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSubScript);
        else if (n == QLatin1String("SuperscriptBtn"))
            a->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    }
    // The table actions are enabled exactly when the cursor is inside a table.
    const bool inTable = Editor->textCursor().currentTable() != nullptr;
    for (QAction *a : std::as_const(TableActions))
        a->setEnabled(inTable);
}

void TMainFrm::Insertpicture1Click()
{
    // The chooser opens in UserDir; an empty path means it was cancelled.
    const QString path = FileChooser::openPicture(this, QString(), UserDir, PictureFilter);
    if (path.isEmpty())
        return;
    QTextCursor cursor = Editor->textCursor();
    bool inserted = false;
    // If guarded reports a failure, the method stops before UserDir or the modified flag change.
    if (!guarded(this, [&] { inserted = RichTextPictures::insertFile(cursor, path); }))
        return;
    if (!inserted)
        Prompter::error(this, QStringLiteral("The picture \"%1\" cannot be read.").arg(QDir::toNativeSeparators(path)));
    else
        Editor->setTextCursor(cursor);
    RichTextPictures::decodeAll(*Editor->document());
    // Remembers the picture's folder as the starting folder for the next choice.
    UserDir = QFileInfo(path).absolutePath();
    SetModified();
}

void TMainFrm::Table1Click()
{
    TableDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextTableFormat format;
    format.setBorder(dialog.Borders->isChecked() ? 1 : 0);
    format.setBorderStyle(dialog.Borders->isChecked() ? QTextFrameFormat::BorderStyle_Solid
                                                     : QTextFrameFormat::BorderStyle_None);
    format.setBorderCollapse(true);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    const int columns = dialog.Columns->value();
    QList<QTextLength> widths;
    for (int i = 0; i < columns; ++i) {
        // With no fixed width, the columns share the width equally; for example, 4 columns get 25%
        // each. A width above 0 is taken in centimetres and converted to a fixed pixel length for
        // every column.
        widths << (dialog.ColumnWidth->value() > 0
                       ? QTextLength(QTextLength::FixedLength, RichTextDialogs::pixelsFromCm(dialog.ColumnWidth->value()))
                       : QTextLength(QTextLength::PercentageLength, 100.0 / columns));
    }
    format.setColumnWidthConstraints(widths);
    Editor->textCursor().insertTable(dialog.Rows->value(), columns, format);
}

// ---------------------------------------------------------------------------------------
// Options, spelling, hints

void TMainFrm::ZoomListClick(int tag)
{
    // Tags 0 and 1 set a fixed zoom, while 2 and 3 switch to a zoom mode. Any other tag is
    // ignored.
    switch (tag) {
    case 0: Editor->setZoom(0.5); break;
    case 1: Editor->setZoom(1.0); break;
    case 2: Editor->setZoomMode(EvaluationEditor::ZoomMode::PageWidth); break;
    case 3: Editor->setZoomMode(EvaluationEditor::ZoomMode::WholePage); break;
    default: return;
    }
}

void TMainFrm::TAR1Click()
{
    // The marks follow the option's check state.
    Editor->setShowMarks(TAR1->isChecked());
}

void TMainFrm::Livespellcheck1Click()
{
    // Live correction follows the option's check state.
    LiveCorrector->setEnabled(Livespellcheck1->isChecked());
}

void TMainFrm::TBXItem16Click()
{
    HelpRouter1->showContext(ViewerHelp::Evaluation, this);
}

void TMainFrm::SpellBtnClick()
{
    // The dialog runs inside guarded, so its failures are handled there.
    guarded(this, [this] {
        SpellCheckDialog dialog(Editor, Spelling, this);
        dialog.exec();
    });
}

// ---------------------------------------------------------------------------------------
// The mouse and pictures

void TMainFrm::EditorMouseDown()
{
    EditorMouseHeld = true;
}

void TMainFrm::EditorMouseUp()
{
    EditorMouseHeld = false;
}

void TMainFrm::EditorTextObjectMouseDown(const QTextCursor &object, Qt::MouseButton)
{
    // The button is not used. ClickedObjectParams becomes 1 for a floating picture and 0 for an
    // inline one, judged by the format at the start of the selection.
    ClickedObject = object;
    const QTextDocument &doc = *Editor->document();
    ClickedObjectParams = RichTextPictures::isFloating(doc, RichTextPictures::formatAt(doc, object.selectionStart())) ? 1 : 0;
}

void TMainFrm::EditorTextObjectDestroying()
{
    // Keeps the record only while the character at the recorded start is still the object
    // replacement character that stands for a picture. For example, once the user deletes the
    // picture, a text character or nothing sits there, and ClickedObject and ClickedObjectParams
    // are reset.
    if (ClickedObject.isNull())
        return;
    QTextCursor c = ClickedObject;
    const int at = c.selectionStart();
    c.setPosition(at);
    c.setPosition(at + 1, QTextCursor::KeepAnchor);
    if (c.selectedText() != QString(QChar::ObjectReplacementCharacter)) {
        ClickedObject = QTextCursor();
        ClickedObjectParams = -1;
    }
}

void TMainFrm::NoWrap1Click(int mode)
{
    // Needs a recorded picture: -1 or a null cursor means none, and then nothing happens.
    if (ClickedObjectParams < 0 || ClickedObject.isNull())
        return;
    const int at = ClickedObject.selectionStart();
    // Once the wrap mode is set, the record is rebuilt as a fresh one-character selection at the
    // picture's start. ClickedObject then covers exactly the picture again, and the new mode is
    // stored.
    if (!RichTextPictures::setFloating(ClickedObject, mode == 1))
        return;
    QTextCursor picture(Editor->document());
    picture.setPosition(at);
    picture.setPosition(at + 1, QTextCursor::KeepAnchor);
    ClickedObject = picture;
    ClickedObjectParams = mode;
    // Repaints the editor's viewport so the new wrap layout shows at once.
    Editor->viewport()->update();
    SetModified();
}
