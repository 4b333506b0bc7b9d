#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextListFormat>

class EditorContext;
class EditorShell;
class LiveCorrection;
class QAction;
class QColor;
class QMenu;
class QSpinBox;
class QTextEdit;
class QToolBar;
class QWidget;
class RichTextTools;
class SpellCheckDialog;
class SpellChecker;
class SpellHighlighter;
class TextAttributeControls;

// The information page editor's tools: the toolbar EditorTB (text size and colour,
// styles, lists, clipboard), inserting linked pictures that are copied into the images
// folder, and spelling (live marking and correction, the spell check dialog). They work
// on the page editor that the window hands them.
class PageTools : public QObject
{
    Q_OBJECT
public:
    PageTools(EditorContext &context, EditorShell &shell, QTextEdit *editor, QWidget *owner);

    // The toolbar, which the window places above the page and shows while editing.
    QToolBar *toolBar() const { return EditorTB; }
    // The picture dialog opens in the images folder of the settings just read.
    void prepare();
    // Live spelling and correction on the page editor with checker.
    void setupSpelling(SpellChecker *checker);
    // The folder the picture dialog opens in.
    QString LastPictureDir;
    bool EditorMouseDown = false;

    void AddPicBtnClick();
    void RTEditorMouseDown();
    void RTEditorMouseUp();
    void RTEditorParagraphAttrChange();
    void FontSizeSEValueChanged();
    void TBXColorPaletteChange(const QColor &Color);
    void ColorBtnDrawItem();
    void SpellBtnClick();
    // The spell check dialog while it runs; null otherwise.
    SpellCheckDialog *runningSpellCheck() const;
    // Closes a spell check that is running (the window is about to close).
    void CloseSpellCheck();

private:
    // Bullets or numbers on the current paragraphs, or off when they have that style.
    void toggleList(QTextListFormat::Style Style);

    EditorContext &Ctx;
    EditorShell &m_shell;
    QTextEdit *RTEditor;
    QWidget *m_owner;
    SpellChecker *WPAddSpell = nullptr;

    QToolBar *EditorTB = nullptr;
    RichTextTools *RTEditorTools = nullptr;              // picture selection, moving and resizing
    TextAttributeControls *RTEditorAttributes = nullptr; // size box and colour button
    QSpinBox *FontSizeSE = nullptr;                      // "Font size"
    QAction *ColorBtn = nullptr;                         // "Text colour", drops down TBXColorPalette
    QMenu *TBXColorPalette = nullptr;
    QAction *SpTBXItem9 = nullptr;                       // "Picture"
    QAction *SpTBXItem8 = nullptr;                       // "Bold"
    QAction *SpTBXItem7 = nullptr;                       // "Underlined"
    QAction *SpTBXItem6 = nullptr;                       // "Italic"
    QAction *SpTBXItem5 = nullptr;                       // "Bullets"
    QAction *SpTBXItem4 = nullptr;                       // "Numbers"
    QAction *SpTBXItem3 = nullptr;                       // "Cut"
    QAction *SpTBXItem2 = nullptr;                       // "Copy"
    QAction *SpTBXItem1 = nullptr;                       // "Paste"
    QAction *SpTBXItem10 = nullptr;                      // "Spell"
    SpellHighlighter *LiveSpelling = nullptr;            // live marking of misspelt words
    LiveCorrection *LiveCorrector = nullptr;             // live correction of common typing errors
    QPointer<SpellCheckDialog> SpellCheck;               // the spell check while it runs
};
