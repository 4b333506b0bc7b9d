#pragma once

#include "printsources.h"
#include "projectpart.h"
#include "richtextblock.h"
#include "searchsummaryview.h"

#include <QTextCursor>
#include <QWidget>

class EditorRuler;
class EvaluationEditor;
class LiveCorrection;
class QAction;
class QActionGroup;
class QFontComboBox;
class QMenu;
class QSpinBox;
class QSplitter;
class QToolBar;
class RichTextTools;
class SpellChecker;
class SpellHighlighter;
class SummaryEditor;
class TextAttributeControls;
class ViewerContext;
class ViewerWindow;

// The evaluation view: the search-summary panel (hidden at start) beside the evaluation
// editor with its rulers, and the commands of the evaluation: its toolbars, its Format,
// Insert and Options menus, the picture menu and spelling.
class EvaluationView : public QWidget,
                       public ProjectPart,
                       public EvaluationPrintout,
                       public SearchSummaryView
{
    Q_OBJECT

public:
    EvaluationView(ViewerContext &ctx, ViewerWindow &window, QWidget *parent = nullptr);

    // The window's bars and menus that the evaluation's commands fill.
    struct Frame
    {
        QToolBar *FileTB, *TextFormatTB, *TableToolbar;
        QMenu *View2, *Format1, *Insert1;
    };
    void BuildEvaluationCommands(const Frame &frame);
    // The spell checker (its dictionary is read in the background) and live spelling.
    void SetupSpelling();

    // Components (objectName = member name).
    QSplitter *EvalSplitter;
    QWidget *EVLeftPanel, *EVRightPanel;
    QToolBar *SrchToolbar;
    QAction *CloseSrchBtn, *AddSearchBtn;
    SummaryEditor *SrchEditor;
    EvaluationEditor *Editor;
    EditorRuler *WPRuler1, *WPVertRuler1;
    // What the two rich-text documents hold besides their text (page settings, footer,
    // document variables); both start with the evaluation's default page.
    RichTextExtras EditorExtras;
    RichTextExtras SrchEditorExtras;
    // Font boxes, palettes, pictures and table columns of the evaluation editor.
    RichTextTools *EditorTools = nullptr;
    // The size box and the "Text colour" button over EditorTools.
    TextAttributeControls *EditorAttributes = nullptr;

    // The Format, Insert and Options menus' items.
    QMenu *BackgroundColour1 = nullptr;
    QAction *Text1, *Paragraph1, *Pagelayout1, *ParColorOther, *Insertpicture1, *Table1;
    QAction *ShowSummary1, *TAR1, *Livespellcheck1;
    // The toolbars' items, menus and the picture menu.
    QAction *EvalPrintBtn;
    QAction *UndoBtn, *RedoBtn, *CutBtn, *CopyBtn, *PasteBtn, *SelectAllBtn, *PictureBtn,
        *TableBtn, *SpellBtn, *TBXItem16, *ColorBtn;
    // The formatting and table toolbars' actions, by name.
    QList<QAction *> FormatActions, TableActions;
    QFontComboBox *TBXFontCB;
    QSpinBox *FontSizeSE;
    QMenu *TBXColorPalette, *TBXColorPalette2, *ZoomList, *GraphicPopup;
    QAction *NoWrap1, *AutoWrap1;
    QActionGroup *ZoomItems;
    bool EditorMouseHeld = false;
    // The picture under the last mouse-down on a picture (a null cursor when none) and
    // its text-wrap mode (0 no wrap, 1 automatic wrap; -1 when none).
    QTextCursor ClickedObject;
    qint32 ClickedObjectParams = -1;

    SpellChecker *Spelling = nullptr;
    SpellHighlighter *LiveSpelling = nullptr;
    LiveCorrection *LiveCorrector = nullptr;

    // The summary of the last search, written in the summary panel's font.
    void WriteSearchSummary(const TSearchSummary &summary, const QList<TSearchResult> &results);

    // ProjectPart: the summary and the evaluation.
    void saveTo(ProjectData &data) const override;
    void loadFrom(ProjectData &data) override;
    void clear() override;

    // EvaluationPrintout.
    const QTextDocument &printedDocument() const override;
    RichTextExtras printedExtras() const override;
    void setPrintedExtras(const RichTextExtras &extras) override;

    // SearchSummaryView: writes the summary and shows its panel.
    void showSearchSummary(const TSearchSummary &summary, const QList<TSearchResult> &results) override;

signals:
    // "Print" of the evaluation's toolbar.
    void printRequested();
    // The editor's selection changed (the Edit menu follows it).
    void selectionChanged();

public slots:
    void Insertpicture1Click();
    void Table1Click();
    void Text1Click();
    void Paragraph1Click();
    void Pagelayout1Click();
    void TBXColorPalette2Change(const QColor &colour);
    void ParColorOtherClick();
    void TBXColorPaletteChange(const QColor &colour);
    void ColorBtnDrawItem();
    void TBXFontCBClick();
    void FontSizeSEValueChanged();
    void EditorParagraphAttrChange();
    void ZoomListClick(int tag);
    void TAR1Click();
    void Livespellcheck1Click();
    void TBXItem16Click();
    void SpellBtnClick();
    void EditorMouseDown();
    void EditorMouseUp();
    void EditorTextObjectMouseDown(const QTextCursor &object, Qt::MouseButton button);
    void EditorTextObjectDestroying();
    void NoWrap1Click(int mode);
    void View2Click();
    void ShowSummary1Click();
    void CloseSrchBtnClick();
    void AddSrchBtnClick();

private:
    void BuildEvalSplitter();
    void BuildEvaluationEditor();
    // The steps of BuildEvaluationCommands.
    void connectEditor();
    void buildFormatMenu(QMenu *format);
    void buildInsertMenu(QMenu *insert);
    void buildOptionsMenu(QMenu *options);
    void buildFileToolbar(QToolBar *bar);
    void buildTextFormatToolbar(QToolBar *bar);
    void buildTableToolbar(QToolBar *bar);
    void buildPictureMenu();

    ViewerContext &m_ctx;
    ViewerWindow &m_window;
};
