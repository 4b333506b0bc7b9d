#pragma once

#include "pageediting.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextListFormat>

class EditorContext;
class EditorShell;
class LiveCorrection;
class PageEditor;
class QAction;
class QColor;
class QMenu;
class QSpinBox;
class QToolBar;
class QWidget;
class RichTextTools;
class SpellCheckDialog;
class SpellChecker;
class SpellHighlighter;
class TextAttributeControls;

// The information page editor (RTEditor) and its tools: the toolbar EditorTB (text size
// and colour, styles, lists, clipboard), inserting linked pictures that are copied into
// the images folder, and spelling (live marking and correction, the spell check dialog).
class PageTools : public QObject, public PageEditing
{
    Q_OBJECT
public:
    PageTools(EditorContext &context, EditorShell &shell, QWidget *owner);

    // The toolbar and the editor, which the window places on the page tab; the toolbar
    // shows while editing.
    QToolBar *toolBar() const { return EditorTB; }
    PageEditor *pageEditor() const { return RTEditor; }
    // The editor hidden; its pictures and the picture dialog in the images folder of the
    // settings just read.
    void prepare();

    // PageEditing
    void setPage(const QString &Html) override;
    bool pageEditable() const override { return m_editable; }
    QString page() const override;
    void showEditor(bool on) override;
    void focusEditor() override;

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
    PageEditor *RTEditor = nullptr; // the page while editing
    QWidget *m_owner;
    bool m_editable = true;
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
