/*
 * Builds the evaluation page: a horizontal splitter with a search-summary panel on the left,
 * hidden at first, and the paged evaluation editor with its two rulers on the right. The
 * constructor builds only the widgets. BuildEvaluationCommands then fills the frame's menus and
 * toolbars and connects them to the editor. SetupSpelling has to run after that, because it uses
 * EditorTools and Livespellcheck1. Cursor and format changes go through EditorParagraphAttrChange,
 * which keeps the controls in step, and user edits call m_window.SetModified. A clicked picture is
 * held in ClickedObject and ClickedObjectParams for the wrap menu, and saveTo and loadFrom move
 * both documents to and from ProjectData.
 */
#include "evaluationview.h"

#include "actionitems.h"
#include "commandicons.h"

#include "autocorrect.h"
#include "editorruler.h"
#include "errorguard.h"
#include "evaluationeditor.h"
#include "filechooser.h"
#include "fontstandins.h"
#include "helprouter.h"
#include "paths.h"
#include "projectfile.h"
#include "prompter.h"
#include "richtextdialogs.h"
#include "richtextpictures.h"
#include "richtexttools.h"
#include "rtfwriter.h"
#include "searchsummary.h"
#include "spellcheckdialog.h"
#include "spellchecker.h"
#include "spellhighlighter.h"
#include "summaryeditor.h"
#include "systeminfo.h"
#include "textattributecontrols.h"
#include "viewercontext.h"
#include "viewerhelp.h"
#include "viewerwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGridLayout>
#include <QMenu>
#include <QMimeData>
#include <QSpinBox>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStandardPaths>
#include <QStyle>
#include <QTableWidget>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// File-dialog filter for Insertpicture1Click: one entry that lists every accepted extension, then
// one entry per format, each pair separated by ";;".
const QString PictureFilter = QStringLiteral(
    "All (*.gif *.jpg *.jpeg *.bmp *.emf);;CompuServe GIF Image (*.gif);;JPEG Image File (*.jpg);;"
    "JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;Enhanced Metafiles (*.emf)");

// A command of a toolbar: its name, caption and hint, and what it does.
struct ToolItem {
    // Object name of the created action; EditorParagraphAttrChange finds the formatting buttons by
    // this name.
    const char *name;
    // Used as both the visible caption and the hint of the tool button.
    const char *caption;
    // Empty for most items; only items with keys get a shortcut that is registered on the editor.
    QKeySequence keys;
    // Runs when the action triggers; built by the factory lambdas of each toolbar builder.
    std::function<void()> run;
    // True only for toggles whose checked state EditorParagraphAttrChange updates from the
    // character format.
    bool checkable = false;
};

struct ZoomItem {
    const char *objectName;
    const char *caption;
    // Passed unchanged to ZoomListClick: 0 is 50 %, 1 is 100 %, 2 fits the width and 3 fits the
    // whole page.
    int tag;
};
// Order here is the order of the Zoom submenu; the entry with tag 1 starts checked, which matches
// the editor's starting zoom of 1.0.
const ZoomItem ZoomItems[] = {
    {"Zoom50", "50%", 0}, {"Zoom100", "100%", 1}, {"ZoomWidth", "Fit to width", 2}, {"ZoomPage", "Fit to page", 3},
};

} // namespace


EvaluationView::EvaluationView(ViewerContext &ctx, ViewerWindow &window, QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_window(window)
{
    setObjectName(QStringLiteral("EvalTW"));
    // Must come first: BuildEvaluationEditor puts its panel into EVRightPanel's layout, which only
    // exists once the splitter is built.
    BuildEvalSplitter();
    BuildEvaluationEditor();
}

void EvaluationView::BuildEvalSplitter()
{
    auto *evalLayout = new QVBoxLayout(this);
    evalLayout->setContentsMargins(0, 0, 0, 0);
    EvalSplitter = new QSplitter(Qt::Horizontal, this);
    EvalSplitter->setObjectName(QStringLiteral("EvalSplitter"));
    // No panel can be dragged to zero width, so the summary can only be hidden through its menu or
    // Close button.
    EvalSplitter->setChildrenCollapsible(false);
    evalLayout->addWidget(EvalSplitter);

    // The summary panel: its toolbar above the summary editor.
    EVLeftPanel = new QWidget(EvalSplitter);
    EVLeftPanel->setObjectName(QStringLiteral("EVLeftPanel"));
    auto *leftLayout = new QVBoxLayout(EVLeftPanel);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    SrchToolbar = new QToolBar(QStringLiteral("Search summary"), EVLeftPanel);
    SrchToolbar->setObjectName(QStringLiteral("SrchToolbar"));
    SrchToolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Close only hides the panel; the summary text stays and comes back when the panel is shown
    // again.
    CloseSrchBtn = SrchToolbar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                          QStringLiteral("Close"));
    CloseSrchBtn->setObjectName(QStringLiteral("CloseSrchBtn"));
    connect(CloseSrchBtn, &QAction::triggered, this, &EvaluationView::CloseSrchBtnClick);
    // Add copies the summary into the evaluation through AddSrchBtnClick.
    AddSearchBtn = SrchToolbar->addAction(style()->standardIcon(QStyle::SP_ArrowRight),
                                          QStringLiteral("Add"));
    AddSearchBtn->setObjectName(QStringLiteral("AddSearchBtn"));
    connect(AddSearchBtn, &QAction::triggered, this, &EvaluationView::AddSrchBtnClick);
    SrchEditor = new SummaryEditor(EVLeftPanel);
    SrchEditor->setObjectName(QStringLiteral("SrchEditor"));
    SrchEditor->setAccessibleName(QStringLiteral("Search summary"));
    SrchEditor->setAcceptRichText(true);
    SrchEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SrchEditor->document()->setDefaultFont(QFont(QStringLiteral("Arial"), 11));
    // Only the user's own changes belong to the project's changes.
    connect(SrchEditor, &SummaryEditor::userChanged, this, [this] { m_window.SetModified(); });
    leftLayout->addWidget(SrchToolbar);
    leftLayout->addWidget(SrchEditor);

    // The evaluation editor's panel.
    EVRightPanel = new QWidget(EvalSplitter);
    EVRightPanel->setObjectName(QStringLiteral("EVRightPanel"));
    auto *rightLayout = new QVBoxLayout(EVRightPanel);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);

    EvalSplitter->addWidget(EVLeftPanel);
    EvalSplitter->addWidget(EVRightPanel);
    // Only the editor side grows when the view is resized; the summary keeps its width.
    EvalSplitter->setStretchFactor(0, 0);
    EvalSplitter->setStretchFactor(1, 1);
    // Starting split in pixels, about a quarter for the summary; the layout scales these to the
    // real width.
    EvalSplitter->setSizes({260, 740});
    // The hint belongs to the handle: set on the splitter it would show over both panels.
    const QString hint = QStringLiteral("Drag to resize screen area.");
    // Handle 1 is the one between the two panels; handle 0 is never shown by QSplitter.
    EvalSplitter->handle(1)->setToolTip(hint);
    EvalSplitter->handle(1)->setStatusTip(hint);
    // Hidden at start; the splitter's handle hides with the panel.
    EVLeftPanel->hide();
}

void EvaluationView::BuildEvaluationEditor()
{
    auto *panel = new QWidget(EVRightPanel);
    panel->setObjectName(QStringLiteral("EditorPanel"));
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    Editor = new EvaluationEditor(panel);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setAccessibleName(QStringLiteral("Evaluation"));
    // The page settings, footer and variables then live in EditorExtras, so AddSrchBtnClick can
    // change them directly and call extrasChanged.
    Editor->useExtras(&EditorExtras);
    // Each ruler is given the editor so that it can read its zoom and sheet size; it repaints on
    // viewChanged.
    WPRuler1 = new EditorRuler(Qt::Horizontal, Editor, panel);
    WPRuler1->setObjectName(QStringLiteral("WPRuler1"));
    WPVertRuler1 = new EditorRuler(Qt::Vertical, Editor, panel);
    WPVertRuler1->setObjectName(QStringLiteral("WPVertRuler1"));
    // The grid leaves cell (0,0) empty, so the horizontal ruler lines up above the editor and the
    // vertical ruler to its left.
    grid->addWidget(WPRuler1, 0, 1);
    grid->addWidget(WPVertRuler1, 1, 0);
    grid->addWidget(Editor, 1, 1);
    EVRightPanel->layout()->addWidget(panel);
}

// Needs EditorTools and Livespellcheck1, so it is called only after BuildEvaluationCommands.
void EvaluationView::SetupSpelling()
{
    SpellSettings settings;
    // The system's dictionaries, then the program's own "spell" folder.
    settings.dictionaryFolders = SpellChecker::systemDictionaryFolders();
    // Appended after the system folders, so a system dictionary with the same name is found first.
    settings.dictionaryFolders << Paths::programFolder() + QStringLiteral("spell");
    settings.dictionaryNames = {QStringLiteral("en_GB")};

    // The user's word lists live in the user's data folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Orvane/Quizmill");
    // mkpath also makes missing parent folders and does nothing if the folder exists, so the word
    // lists can always be written.
    QDir().mkpath(folder);
    QString user = SystemInfo::logonName();
    // A slash in the logon name would make a subfolder; for example "ad/jo" becomes the files
    // "ad_jo.adu" and "ad_jo_sp.adl".
    user.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (user.isEmpty())
        user = QStringLiteral("user");
    const QString base = folder + QLatin1Char('/') + user;
    settings.customListPath = base + QStringLiteral(".adu");
    settings.ignoreListPath = base + QStringLiteral("_sp.adl");

    Spelling = new SpellChecker(this);
    Spelling->setObjectName(QStringLiteral("Spelling"));
    // The dictionary is read in the background: the window does not wait for it.
    Spelling->configureInBackground(settings);
    LiveSpelling = new SpellHighlighter(Editor->document(), Spelling);
    LiveSpelling->setObjectName(QStringLiteral("LiveSpelling"));
    LiveSpelling->installContextMenu(Editor);
    // Misspellings are marked all the time; the "Live spell check" check controls only the
    // automatic correction below.
    LiveSpelling->setLiveSpelling(true);
    // Live correction follows "Live spell check"; both start off.
    LiveCorrector = new LiveCorrection(Editor, Spelling);
    LiveCorrector->setEnabled(false);
    Livespellcheck1->setChecked(false);
    // Over a picture the editor's own menu opens, not the spelling menu.
    EditorTools->takeEventsFirst();
}

// ---------------------------------------------------------------------------------------
// The commands, step by step

void EvaluationView::BuildEvaluationCommands(const Frame &frame)
{
    // Created first: connectEditor and the text-format toolbar both use EditorTools.
    EditorTools = new RichTextTools(Editor);
    EditorTools->setObjectName(QStringLiteral("EditorTools"));
    // The rest of the order matters too. buildTextFormatToolbar creates EditorAttributes and
    // TBXFontCB, which the final EditorParagraphAttrChange reads, and buildOptionsMenu creates
    // Livespellcheck1 for SetupSpelling.
    connectEditor();
    buildFormatMenu(frame.Format1);
    buildInsertMenu(frame.Insert1);
    buildOptionsMenu(frame.View2);
    buildFileToolbar(frame.FileTB);
    buildTextFormatToolbar(frame.TextFormatTB);
    buildTableToolbar(frame.TableToolbar);
    buildPictureMenu();
    // Brings every control in line with the formatting at the starting cursor before the first
    // move.
    EditorParagraphAttrChange();
}

void EvaluationView::connectEditor()
{
    // Every change of the evaluation by the user marks the project.
    connect(Editor, &EvaluationEditor::contentEdited, this, [this] { m_window.SetModified(); });
    // Changes to pictures and tables made through the tools also count as project changes.
    connect(EditorTools, &RichTextTools::objectChanged, this, [this] { m_window.SetModified(); });
    connect(EditorTools, &RichTextTools::pictureMouseDown, this,
            [this](const QTextCursor &picture, Qt::MouseButton button, const QPoint &) {
                EditorTextObjectMouseDown(picture, button);
            });
    connect(EditorTools, &RichTextTools::pictureContextMenu, this,
            [this](const QTextCursor &picture, const QPoint &globalPos) {
                EditorTextObjectMouseDown(picture, Qt::RightButton);
                // The picture is recorded before the menu opens, so NoWrap1Click acts on the
                // picture under the mouse.
                GraphicPopup->popup(globalPos);
            });
    // Runs on every change of the document and forgets the clicked picture once it is no longer
    // there.
    connect(Editor->document(), &QTextDocument::contentsChanged, this, &EvaluationView::EditorTextObjectDestroying);
    connect(Editor, &QTextEdit::currentCharFormatChanged, this, &EvaluationView::EditorParagraphAttrChange);
    connect(Editor, &QTextEdit::cursorPositionChanged, this, &EvaluationView::EditorParagraphAttrChange);
    // copyAvailable reports whether there is a selection; selectionChanged reacts to it.
    connect(Editor, &QTextEdit::copyAvailable, this, &EvaluationView::selectionChanged);
}

void EvaluationView::buildFormatMenu(QMenu *format)
{
    Text1 = addMenuItem(format, "Text1", QStringLiteral("Font"));
    connect(Text1, &QAction::triggered, this, &EvaluationView::Text1Click);
    Paragraph1 = addMenuItem(format, "Paragraph1", QStringLiteral("Paragraph"));
    connect(Paragraph1, &QAction::triggered, this, &EvaluationView::Paragraph1Click);
    Pagelayout1 = addMenuItem(format, "Pagelayout1", QStringLiteral("Page layout"));
    connect(Pagelayout1, &QAction::triggered, this, &EvaluationView::Pagelayout1Click);
    BackgroundColour1 = format->addMenu(QStringLiteral("Background colour"));
    BackgroundColour1->setObjectName(QStringLiteral("BackgroundColour1"));
    // The same menu under two names: TBXColorPalette2 is used by code that expects the palette.
    TBXColorPalette2 = BackgroundColour1;
    QMenu *background = RichTextTools::createPalette(this, "TBXColorPalette2Items",
                                                     [this](const QColor &c) { TBXColorPalette2Change(c); });
    // The palette's colour actions are moved into the Background colour submenu, and the "Other.."
    // entry follows after a separator.
    for (QAction *colour : background->actions())
        BackgroundColour1->addAction(colour);
    BackgroundColour1->addSeparator();
    ParColorOther = addMenuItem(BackgroundColour1, "ParColorOther", QStringLiteral("Other.."));
    connect(ParColorOther, &QAction::triggered, this, &EvaluationView::ParColorOtherClick);
}

void EvaluationView::buildInsertMenu(QMenu *insert)
{
    Insertpicture1 = addMenuItem(insert, "Insertpicture1", QStringLiteral("Picture"));
    connect(Insertpicture1, &QAction::triggered, this, &EvaluationView::Insertpicture1Click);
    Table1 = addMenuItem(insert, "Table1", QStringLiteral("Table"));
    connect(Table1, &QAction::triggered, this, &EvaluationView::Table1Click);
}

void EvaluationView::buildOptionsMenu(QMenu *options)
{
    // The Show search summary check is refreshed each time the menu opens, because the panel is
    // also shown by showSearchSummary and hidden by the Close button without touching the check.
    connect(options, &QMenu::aboutToShow, this, &EvaluationView::View2Click);
    ShowSummary1 = addMenuItem(options, "ShowSummary1", QStringLiteral("Show search summary"));
    ShowSummary1->setCheckable(true);
    connect(ShowSummary1, &QAction::triggered, this, &EvaluationView::ShowSummary1Click);
    TAR1 = addMenuItem(options, "TAR1", QStringLiteral("Show tabs and returns"));
    TAR1->setCheckable(true);
    TAR1->setChecked(false);
    connect(TAR1, &QAction::triggered, this, &EvaluationView::TAR1Click);
    Livespellcheck1 = addMenuItem(options, "Livespellcheck1", QStringLiteral("Live spell check"));
    Livespellcheck1->setCheckable(true);
    Livespellcheck1->setChecked(false);
    connect(Livespellcheck1, &QAction::triggered, this, &EvaluationView::Livespellcheck1Click);
    ZoomList = options->addMenu(QStringLiteral("Zoom"));
    ZoomList->setObjectName(QStringLiteral("ZoomList"));
    ZoomItems = new QActionGroup(this);
    // Exclusive, so choosing one zoom clears the check on the others.
    ZoomItems->setExclusive(true);
    for (const ZoomItem &z : ::ZoomItems) {
        QAction *item = ZoomList->addAction(QLatin1String(z.caption));
        item->setObjectName(QLatin1String(z.objectName));
        item->setCheckable(true);
        item->setChecked(z.tag == 1);
        item->setData(z.tag);
        ZoomItems->addAction(item);
        // Copied into a local so that the lambda captures the value and not the loop's array
        // element.
        const int tag = z.tag;
        connect(item, &QAction::triggered, this, [this, tag] { ZoomListClick(tag); });
    }
}

void EvaluationView::buildFileToolbar(QToolBar *bar)
{
    EvalPrintBtn = addToolButton(bar, "EvalPrintBtn", QStringLiteral("Print"), QStringLiteral("Print"),
                                 CommandIcons::print());
    connect(EvalPrintBtn, &QAction::triggered, this, &EvaluationView::printRequested);

    // Editing, picture, table, spelling and hints.
    struct Item {
        // Pointer to the member that receives the created action; a null member marks a separator.
        QAction *EvaluationView::*member;
        const char *name;
        const char *caption;
        const char *hint;
        QStyle::StandardPixmap icon;
        std::function<void()> run;
    };
    const Item items[] = {
        {&EvaluationView::UndoBtn, "UndoBtn", "Undo", "Undo", QStyle::SP_ArrowBack, [this] { Editor->undo(); }},
        {&EvaluationView::RedoBtn, "RedoBtn", "Redo", "Redo (Ctrl+R)", QStyle::SP_ArrowForward,
         [this] { Editor->redo(); }},
        {&EvaluationView::CutBtn, "CutBtn", "Cut", "Cut", QStyle::SP_CustomBase, [this] { Editor->cut(); }},
        {&EvaluationView::CopyBtn, "CopyBtn", "Copy", "Copy", QStyle::SP_CustomBase, [this] { Editor->copy(); }},
        {&EvaluationView::PasteBtn, "PasteBtn", "Paste", "Paste", QStyle::SP_CustomBase, [this] { Editor->paste(); }},
        {&EvaluationView::SelectAllBtn, "SelectAllBtn", "Select all", "Select all", QStyle::SP_CustomBase,
         [this] { Editor->selectAll(); }},
        {nullptr, nullptr, nullptr, nullptr, QStyle::SP_CustomBase, {}}, // a separator
        {&EvaluationView::PictureBtn, "PictureBtn", "Picture", "Insert a picture", QStyle::SP_CustomBase,
         [this] { Insertpicture1Click(); }},
        {&EvaluationView::TableBtn, "TableBtn", "Insert a table", "Insert a table", QStyle::SP_CustomBase,
         [this] { Table1Click(); }},
        {&EvaluationView::SpellBtn, "SpellBtn", "Spell", "Spell check", QStyle::SP_CustomBase,
         [this] { SpellBtnClick(); }},
        {&EvaluationView::TBXItem16, "TBXItem16", "hints", "Hints on writing an evaluation", QStyle::SP_CustomBase,
         [this] { TBXItem16Click(); }},
    };
    for (const Item &item : items) {
        if (!item.member) {
            bar->addSeparator();
            continue;
        }
        QAction *action =
            addToolButton(bar, item.name, QLatin1String(item.caption), QLatin1String(item.hint), item.icon);
        connect(action, &QAction::triggered, this, item.run);
        // Stores the action in its named member, for example UndoBtn, so the connections below can
        // use it.
        this->*item.member = action;
    }
    // Ctrl+R is set after the loop because the item table only carries hints and has no key
    // sequence.
    RedoBtn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // The editing buttons follow what the editor can do.
    connect(Editor, &QTextEdit::undoAvailable, UndoBtn, &QAction::setEnabled);
    connect(Editor, &QTextEdit::redoAvailable, RedoBtn, &QAction::setEnabled);
    connect(Editor, &QTextEdit::copyAvailable, CutBtn, &QAction::setEnabled);
    connect(Editor, &QTextEdit::copyAvailable, CopyBtn, &QAction::setEnabled);
    // Disabled at start, since the editor only signals availability when it changes.
    for (QAction *action : {UndoBtn, RedoBtn, CutBtn, CopyBtn})
        action->setEnabled(false);
}

void EvaluationView::buildTextFormatToolbar(QToolBar *bar)
{
    // Font name and size, text colour, then the standard formatting.
    TBXFontCB = EditorTools->createFontNameBox(bar, "TBXFontCB");
    bar->addWidget(TBXFontCB);
    connect(TBXFontCB, &QFontComboBox::activated, this, &EvaluationView::TBXFontCBClick);
    // The size box, colour button and palette come from this one object, which keeps them in step
    // with the cursor.
    EditorAttributes = new TextAttributeControls(EditorTools, bar, "FontSizeSE", "ColorBtn", "TBXColorPalette");
    FontSizeSE = EditorAttributes->sizeBox();
    ColorBtn = EditorAttributes->colourButton();
    TBXColorPalette = EditorAttributes->palette();
    connect(EditorAttributes, &TextAttributeControls::sizeChosen, this, &EvaluationView::FontSizeSEValueChanged);
    connect(EditorAttributes, &TextAttributeControls::colourChosen, this, &EvaluationView::TBXColorPaletteChange);
    // Holding the mouse on the size control sets EditorMouseHeld, and FontSizeSEValueChanged skips
    // applying sizes while it is set.
    connect(EditorAttributes, &TextAttributeControls::mouseHeldChanged, this,
            [this](bool held) { held ? EditorMouseDown() : EditorMouseUp(); });

    // Wraps a toggle into an action: the new format holds only the property being toggled, chosen
    // from the current one, and merging it leaves all other attributes as they are.
    auto charFormat = [this](auto apply) {
        return [this, apply] {
            QTextCharFormat f;
            apply(f, Editor->currentCharFormat());
            Editor->mergeCurrentCharFormat(f);
        };
    };
    auto verticalAlignment = [charFormat](QTextCharFormat::VerticalAlignment alignment) {
        return charFormat([alignment](QTextCharFormat &f, const QTextCharFormat &now) {
            // A second press turns the text back to normal; on superscript text, Subscript
            // switches it straight to subscript.
            f.setVerticalAlignment(now.verticalAlignment() == alignment ? QTextCharFormat::AlignNormal : alignment);
        });
    };
    // AlignAbsolute keeps left and right fixed on the page even in a right-to-left paragraph.
    auto align = [this](Qt::Alignment a) { return [this, a] { Editor->setAlignment(a); }; };
    auto list = [this](QTextListFormat::Style style) {
        return [this, style] {
            QTextCursor c = Editor->textCursor();
            if (QTextList *current = c.currentList(); current && current->format().style() == style) {
                // The same kind again ends the list for these paragraphs.
                c.beginEditBlock();
                QTextBlockFormat bf = c.blockFormat();
                // Object index -1 takes the paragraph out of its list, and indent 0 removes the
                // list's inset.
                bf.setObjectIndex(-1);
                bf.setIndent(0);
                c.setBlockFormat(bf);
                c.endEditBlock();
                return;
            }
            // A different list style, or no list at all, starts a new list of that style for the
            // selected paragraphs.
            c.createList(style);
        };
    };
    auto level = [this](int step) {
        return [this, step] {
            QTextCursor c = Editor->textCursor();
            if (QTextList *current = c.currentList()) {
                QTextListFormat lf = current->format();
                // Inside a list the whole list moves, never below level 1; for example Prior level
                // at indent 1 keeps indent 1.
                lf.setIndent(std::max(1, lf.indent() + step));
                current->setFormat(lf);
            } else {
                QTextBlockFormat bf;
                // Outside a list only the paragraph's own indent changes, down to 0 at the least.
                bf.setIndent(std::max(0, c.blockFormat().indent() + step));
                c.mergeBlockFormat(bf);
            }
        };
    };
    const ToolItem items[] = {
        {"BoldBtn", "Bold", QKeySequence::Bold,
         charFormat([](QTextCharFormat &f, const QTextCharFormat &now) {
             // Any weight above Normal counts as bold, so semi-bold text becomes Normal and plain
             // text becomes Bold.
             f.setFontWeight(now.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
         }), true},
        {"ItalicBtn", "Italic", QKeySequence::Italic,
         charFormat([](QTextCharFormat &f, const QTextCharFormat &now) { f.setFontItalic(!now.fontItalic()); }),
         true},
        {"UnderlineBtn", "Underline", QKeySequence::Underline,
         charFormat([](QTextCharFormat &f, const QTextCharFormat &now) { f.setFontUnderline(!now.fontUnderline()); }),
         true},
        {"BulletsBtn", "Bullets", {}, list(QTextListFormat::ListDisc)},
        {"NumberingBtn", "Numbering", {}, list(QTextListFormat::ListDecimal)},
        {"LeftBtn", "Align left", {}, align(Qt::AlignLeft | Qt::AlignAbsolute)},
        {"JustifyBtn", "Justify", {}, align(Qt::AlignJustify)},
        {"RightBtn", "Align right", {}, align(Qt::AlignRight | Qt::AlignAbsolute)},
        {"CentreBtn", "Centre", {}, align(Qt::AlignHCenter)},
        {"SubscriptBtn", "Subscript", {}, verticalAlignment(QTextCharFormat::AlignSubScript), true},
        {"SuperscriptBtn", "Superscript", {}, verticalAlignment(QTextCharFormat::AlignSuperScript), true},
        {"NextLevelBtn", "Next level", {}, level(1)},
        {"PriorLevelBtn", "Prior level", {}, level(-1)},
    };
    bar->addSeparator();
    for (const ToolItem &item : items) {
        QAction *action = addToolButton(bar, item.name, QLatin1String(item.caption), QLatin1String(item.caption));
        if (!item.keys.isEmpty()) {
            action->setShortcut(item.keys);
            // With WidgetWithChildrenShortcut and the action added to the editor, Ctrl+B and the
            // other keys work only while the editor has focus.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            Editor->addAction(action);
        }
        action->setCheckable(item.checkable);
        connect(action, &QAction::triggered, this, item.run);
        // Kept in a list so EditorParagraphAttrChange can set their checked states by object name.
        FormatActions.append(action);
    }
}

namespace {

// Lines of the cells of a table selection: the sides named, the inner lines or the outline.
enum class BorderMode { Sides, Inner, Outline };

// The cursor is taken by value, so reading the selection does not move the editor's cursor.
// Borders are only ever set to width 1; sides that are not chosen keep what they had.
void setCellBorders(QTextCursor c, bool top, bool bottom, bool left, bool right, BorderMode mode)
{
    QTextTable *table = c.currentTable();
    if (!table)
        return;
    int row = 0, rows = 1, column = 0, columns = 1;
    // Without a complex selection the range is the one cell at the cursor, so rows and columns
    // stay 1.
    if (c.hasComplexSelection()) {
        c.selectedTableCells(&row, &rows, &column, &columns);
    } else {
        const QTextTableCell cell = table->cellAt(c);
        row = cell.row();
        column = cell.column();
    }
    c.beginEditBlock();
    for (int r = row; r < row + rows; ++r) {
        for (int k = column; k < column + columns; ++k) {
            QTextTableCell cell = table->cellAt(r, k);
            // Positions inside a merged cell can return an invalid cell and are skipped.
            if (!cell.isValid())
                continue;
            QTextTableCellFormat f = cell.format().toTableCellFormat();
            const bool firstRow = r == row, lastRow = r == row + rows - 1;
            const bool firstColumn = k == column, lastColumn = k == column + columns - 1;
            bool setTop = top, setBottom = bottom, setLeft = left, setRight = right;
            // Inner marks every side that is not on the edge of the selection. In a 2×2 selection,
            // cell (0,0) gets its bottom and right lines.
            if (mode == BorderMode::Inner) {
                setTop = !firstRow;
                setBottom = !lastRow;
                setLeft = !firstColumn;
                setRight = !lastColumn;
            } else if (mode == BorderMode::Outline) {
                setTop = firstRow;
                setBottom = lastRow;
                setLeft = firstColumn;
                setRight = lastColumn;
            }
            if (setTop) f.setTopBorder(1);
            if (setBottom) f.setBottomBorder(1);
            if (setLeft) f.setLeftBorder(1);
            if (setRight) f.setRightBorder(1);
            cell.setFormat(f);
        }
    }
    // The whole change is one edit block, so one undo removes all the borders.
    c.endEditBlock();
}

void setTableBorder(QTextTable *table, double width)
{
    QTextTableFormat f = table->format();
    f.setBorder(width);
    // Width 0 also turns the border style off, so no line is drawn at all.
    f.setBorderStyle(width > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
    table->setFormat(f);
}

} // namespace

void EvaluationView::buildTableToolbar(QToolBar *bar)
{
    // Its actions work on the table at the cursor.
    auto withTable = [this](auto apply) {
        // Actions built this way do nothing when the cursor is outside a table.
        return [this, apply] {
            QTextCursor c = Editor->textCursor();
            if (QTextTable *table = c.currentTable())
                apply(c, table);
        };
    };
    auto cellBorders = [this](bool top, bool bottom, bool left, bool right, BorderMode mode) {
        return [this, top, bottom, left, right, mode] {
            // Cell borders skip withTable, because setCellBorders checks for a table itself and
            // reads its own selection.
            setCellBorders(Editor->textCursor(), top, bottom, left, right, mode);
        };
    };
    auto tableBorder = [withTable](double width) {
        return withTable([width](QTextCursor &, QTextTable *table) { setTableBorder(table, width); });
    };
    const ToolItem items[] = {
        {"InsRowBtn", "Insert row", {}, withTable([](QTextCursor &c, QTextTable *t) {
             // The new row goes below the cursor's row; new columns likewise go to the right of
             // its column.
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
             const QTextTableCell cell = t->cellAt(c);
             // Splitting to a span of 1×1 breaks a combined cell back into single cells.
             t->splitCell(cell.row(), cell.column(), 1, 1);
         })},
        {"BordersOnBtn", "Borders on", {}, tableBorder(1)},
        {"BordersOffBtn", "Borders off", {}, tableBorder(0)},
        {"BottomBorderBtn", "Bottom border", {}, cellBorders(false, true, false, false, BorderMode::Sides)},
        {"TopBorderBtn", "Top border", {}, cellBorders(true, false, false, false, BorderMode::Sides)},
        {"LeftBorderBtn", "Left border", {}, cellBorders(false, false, true, false, BorderMode::Sides)},
        {"RightBorderBtn", "Right border", {}, cellBorders(false, false, false, true, BorderMode::Sides)},
        {"InnerBordersBtn", "Inner borders", {}, cellBorders(false, false, false, false, BorderMode::Inner)},
        {"OuterBordersBtn", "Outer borders", {}, cellBorders(false, false, false, false, BorderMode::Outline)},
    };
    for (const ToolItem &item : items) {
        QAction *action = addToolButton(bar, item.name, QLatin1String(item.caption), QLatin1String(item.caption));
        connect(action, &QAction::triggered, this, item.run);
        // Disabled until EditorParagraphAttrChange finds the cursor in a table.
        action->setEnabled(false);
        TableActions.append(action);
    }
}

void EvaluationView::buildPictureMenu()
{
    GraphicPopup = new QMenu(this);
    GraphicPopup->setObjectName(QStringLiteral("GraphicPopup"));
    NoWrap1 = GraphicPopup->addAction(QStringLiteral("No text wrap"));
    NoWrap1->setObjectName(QStringLiteral("NoWrap1"));
    // Mode 0 makes the picture inline and mode 1 makes it float with the text wrapping around it;
    // NoWrap1Click passes mode == 1 to setFloating.
    connect(NoWrap1, &QAction::triggered, this, [this] { NoWrap1Click(0); });
    AutoWrap1 = GraphicPopup->addAction(QStringLiteral("Auto text wrap"));
    AutoWrap1->setObjectName(QStringLiteral("AutoWrap1"));
    connect(AutoWrap1, &QAction::triggered, this, [this] { NoWrap1Click(1); });
}

// ---------------------------------------------------------------------------------------
// Format and Insert

void EvaluationView::Text1Click()
{
    // A font this machine lacks shows as its stand-in and keeps its name when left so.
    const std::optional<QFont> font =
        FontStandIns::askFont(m_window.frame(), Editor->currentFont(), QStringLiteral("Font"));
    // An empty result means the font dialog was cancelled; nothing changes.
    if (!font)
        return;
    QTextCharFormat f;
    f.setFont(*font);
    Editor->mergeCurrentCharFormat(f);
    m_window.SetModified();
}

void EvaluationView::Paragraph1Click()
{
    ParagraphDialog dialog(Editor->textCursor().blockFormat(), m_window.frame());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A copy of the editor's cursor still points into the same document, so merging through it
    // changes the selected paragraphs.
    Editor->textCursor().mergeBlockFormat(dialog.format());
    m_window.SetModified();
}

void EvaluationView::Pagelayout1Click()
{
    PageLayoutDialog dialog(Editor->pageSettings(), m_window.frame());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // setPageSettings lays the sheets out again, so the page count and rulers follow.
    Editor->setPageSettings(dialog.settings());
    m_window.SetModified();
}

void EvaluationView::TBXColorPalette2Change(const QColor &colour)
{
    EditorTools->setParagraphBackground(colour);
}

void EvaluationView::ParColorOtherClick()
{
    // Starts from white; a cancelled dialog returns an invalid colour and nothing is applied.
    const QColor colour = QColorDialog::getColor(Qt::white, m_window.frame(), QString());
    if (colour.isValid())
        TBXColorPalette2Change(colour);
}

void EvaluationView::TBXColorPaletteChange(const QColor &colour)
{
    EditorAttributes->applyColour(colour);
}

void EvaluationView::ColorBtnDrawItem()
{
    EditorAttributes->drawColourButton();
}

void EvaluationView::TBXFontCBClick()
{
    EditorTools->setFontFamily(TBXFontCB->currentFont().family());
}

void EvaluationView::FontSizeSEValueChanged()
{
    // Sizes are not applied while the mouse is held on the size control.
    if (!EditorMouseHeld)
        EditorAttributes->applySize(FontSizeSE->value());
}

void EvaluationView::EditorParagraphAttrChange()
{
    // Runs at every cursor move: each control changes only when its value does, and
    // showing a value never applies it.
    EditorAttributes->followCursor();
    const QTextCharFormat f = Editor->currentCharFormat();
    // A format with no family of its own is resolved against the document's default font.
    const QString family = Rtf::fontFamily(f, Editor->document()->defaultFont());
    // A family missing from the box leaves the box unchanged rather than showing a name that
    // cannot be picked.
    if (family != TBXFontCB->currentFont().family() && TBXFontCB->findText(family) >= 0) {
        // Blocking signals keeps TBXFontCBClick from reapplying the shown family to the text.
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
    // The table actions turn on only while the cursor is inside a table.
    const bool inTable = Editor->textCursor().currentTable() != nullptr;
    for (QAction *a : std::as_const(TableActions))
        a->setEnabled(inTable);
}

void EvaluationView::Insertpicture1Click()
{
    // The dialog opens in the folder last used, and that folder is remembered again below.
    const QString path = FileChooser::openPicture(m_window.frame(), QString(), m_ctx.UserDir, PictureFilter);
    if (path.isEmpty())
        return;
    QTextCursor cursor = Editor->textCursor();
    bool inserted = false;
    // If inserting throws, guarded reports it and returns false; the method then stops before
    // changing anything else.
    if (!guarded(m_window.frame(), [&] { inserted = RichTextPictures::insertFile(cursor, path); }))
        return;
    if (!inserted)
        Prompter::error(m_window.frame(),
                        QStringLiteral("The picture \"%1\" cannot be read.").arg(QDir::toNativeSeparators(path)));
    else
        Editor->setTextCursor(cursor);
    // Every picture in the document is prepared for display, whether this insert worked or not.
    RichTextPictures::decodeAll(*Editor->document());
    m_ctx.UserDir = QFileInfo(path).absolutePath();
    m_window.SetModified();
}

void EvaluationView::Table1Click()
{
    TableDialog dialog(m_window.frame());
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextTableFormat format;
    format.setBorder(dialog.borders() ? 1 : 0);
    format.setBorderStyle(dialog.borders() ? QTextFrameFormat::BorderStyle_Solid
                                                     : QTextFrameFormat::BorderStyle_None);
    format.setBorderCollapse(true);
    // Cell padding 3 and spacing 0 with collapsed borders give single lines between cells.
    format.setCellPadding(3);
    format.setCellSpacing(0);
    const int columns = dialog.columns();
    QList<QTextLength> widths;
    for (int i = 0; i < columns; ++i) {
        // A width in cm gives every column that fixed width in pixels; otherwise the columns share
        // the width, 25 % each for 4 columns.
        widths << (dialog.columnWidthCm() > 0
                       ? QTextLength(QTextLength::FixedLength, RichTextDialogs::pixelsFromCm(dialog.columnWidthCm()))
                       : QTextLength(QTextLength::PercentageLength, 100.0 / columns));
    }
    format.setColumnWidthConstraints(widths);
    // The cursor goes into the first cell, so that typing fills the table.
    QTextCursor cursor = Editor->textCursor();
    cursor.insertTable(dialog.rows(), columns, format);
    // insertTable leaves the cursor in the first cell, and the editor takes that cursor.
    Editor->setTextCursor(cursor);
}

// ---------------------------------------------------------------------------------------
// Options, spelling, hints

void EvaluationView::ZoomListClick(int tag)
{
    // Tags 0 and 1 set a fixed zoom, while 2 and 3 switch to a fitted mode that follows the
    // widget's size.
    switch (tag) {
    case 0: Editor->setZoom(0.5); break;
    case 1: Editor->setZoom(1.0); break;
    case 2: Editor->setZoomMode(EvaluationEditor::ZoomMode::PageWidth); break;
    case 3: Editor->setZoomMode(EvaluationEditor::ZoomMode::WholePage); break;
    default: return;
    }
}

void EvaluationView::TAR1Click()
{
    Editor->setShowMarks(TAR1->isChecked());
}

void EvaluationView::Livespellcheck1Click()
{
    // Only the automatic correction follows the check; marking misspellings stays on.
    LiveCorrector->setEnabled(Livespellcheck1->isChecked());
}

void EvaluationView::TBXItem16Click()
{
    // Without an installed help router the hints button does nothing.
    if (HelpRouter *help = HelpRouter::installed())
        help->showContext(ViewerHelp::Evaluation, m_window.frame());
}

void EvaluationView::SpellBtnClick()
{
    // Errors raised by the spelling dialog are reported through guarded instead of leaving the
    // handler.
    guarded(m_window.frame(), [this] {
        SpellCheckDialog dialog(Editor, Spelling, m_window.frame());
        dialog.exec();
    });
}

// ---------------------------------------------------------------------------------------
// The mouse and pictures

void EvaluationView::EditorMouseDown()
{
    EditorMouseHeld = true;
}

void EvaluationView::EditorMouseUp()
{
    EditorMouseHeld = false;
}

void EvaluationView::EditorTextObjectMouseDown(const QTextCursor &object, Qt::MouseButton)
{
    ClickedObject = object;
    const QTextDocument &doc = *Editor->document();
    // 1 means floating and 0 inline; -1 is set elsewhere when no picture is remembered.
    ClickedObjectParams = RichTextPictures::isFloating(doc, RichTextPictures::formatAt(doc, object.selectionStart())) ? 1 : 0;
}

void EvaluationView::EditorTextObjectDestroying()
{
    // Nothing is remembered, so there is nothing to check.
    if (ClickedObject.isNull())
        return;
    QTextCursor c = ClickedObject;
    const int at = c.selectionStart();
    // The cursor is set again to cover only the first character where the picture was, wherever
    // edits have moved that position.
    c.setPosition(at);
    c.setPosition(at + 1, QTextCursor::KeepAnchor);
    // If that character is no longer an object placeholder the picture has gone, and both the
    // cursor and the mode are cleared so the wrap menu does nothing.
    if (c.selectedText() != QString(QChar::ObjectReplacementCharacter)) {
        ClickedObject = QTextCursor();
        ClickedObjectParams = -1;
    }
}

void EvaluationView::NoWrap1Click(int mode)
{
    // No picture remembered, or it was removed since it was clicked.
    if (ClickedObjectParams < 0 || ClickedObject.isNull())
        return;
    // The position is read before setFloating so the picture can be found again afterwards.
    const int at = ClickedObject.selectionStart();
    // If the mode cannot be set, the remembered picture and mode stay as they were.
    if (!RichTextPictures::setFloating(ClickedObject, mode == 1))
        return;
    // Selects again the one character at the same position, so ClickedObject covers the picture
    // after the change.
    QTextCursor picture(Editor->document());
    picture.setPosition(at);
    picture.setPosition(at + 1, QTextCursor::KeepAnchor);
    ClickedObject = picture;
    ClickedObjectParams = mode;
    // A repaint is requested so the new wrap shows at once.
    Editor->viewport()->update();
    m_window.SetModified();
}

// ---------------------------------------------------------------------------------------
// The search summary

void EvaluationView::WriteSearchSummary(const TSearchSummary &summary, const QList<TSearchResult> &results)
{
    // The editor's current font, bold or plain; the summary is not a change of the
    // project.
    const QFont font = SrchEditor->currentCharFormat().font().resolve(SrchEditor->document()->defaultFont());
    SearchSummary::write(*SrchEditor->document(), font, summary, results);
}

void EvaluationView::showSearchSummary(const TSearchSummary &summary, const QList<TSearchResult> &results)
{
    WriteSearchSummary(summary, results);
    // The text is written before the panel is shown, so the panel never appears with old contents.
    EVLeftPanel->setVisible(true);
}

void EvaluationView::View2Click()
{
    // Reads isHidden and not isVisible, so the check is right even while the whole view is off
    // screen.
    ShowSummary1->setChecked(!EVLeftPanel->isHidden());
}

void EvaluationView::ShowSummary1Click()
{
    EVLeftPanel->setVisible(ShowSummary1->isChecked());
}

void EvaluationView::CloseSrchBtnClick()
{
    EVLeftPanel->setVisible(false);
}

void EvaluationView::AddSrchBtnClick()
{
    // The summary is added to the evaluation document; the summary panel keeps its own copy.
    SearchSummary::appendTo(*Editor->document(), *SrchEditor->document());
    // The evaluation takes the summary's page and is printed across.
    EditorExtras.page = SrchEditorExtras.page;
    // Landscape is forced after copying, whatever the summary's own orientation.
    EditorExtras.page.landscape = true;
    // EditorExtras is the editor's storage, so this call is needed for the changed page to be laid
    // out.
    Editor->extrasChanged();
    m_window.SetModified();
}

// ---------------------------------------------------------------------------------------
// The project's part and the printout's

void EvaluationView::saveTo(ProjectData &data) const
{
    // The summary is saved with its own extras, and the evaluation's page settings go with
    // saveBlock.
    data.Summary = RichTextBlock::save(*SrchEditor->document(), SrchEditorExtras);
    data.Evaluation = Editor->saveBlock();
}

void EvaluationView::loadFrom(ProjectData &data)
{
    RichTextBlock::load(data.Summary, *SrchEditor->document(), &SrchEditorExtras);
    // Loaded text cannot be undone in the summary; the evaluation editor clears its own history in
    // loadBlock.
    SrchEditor->document()->clearUndoRedoStacks();
    Editor->loadBlock(data.Evaluation);
}

void EvaluationView::clear()
{
    // Only the evaluation is cleared; the summary panel keeps its text.
    Editor->clearDocument();
}

const QTextDocument &EvaluationView::printedDocument() const
{
    return *Editor->document();
}

RichTextExtras EvaluationView::printedExtras() const
{
    // Returns a copy, so a printout can change it without changing the editor's layout.
    return Editor->extras();
}

void EvaluationView::setPrintedExtras(const RichTextExtras &extras)
{
    // The printout's extras return to the editor, which holds them in EditorExtras.
    Editor->setExtras(extras);
}
