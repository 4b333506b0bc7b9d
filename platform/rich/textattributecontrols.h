#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QSpinBox;
class QTextCharFormat;
class QTextEdit;
class QToolBar;
class RichTextTools;

// The text size box and the text colour button of a rich-text editor's toolbar, shared by
// the programs' editors. The colour button drops down the standard palette and shows the
// current colour as a bar of 20 x 4 pixels, 6 right of and 22 below its corner.
// followCursor() makes both show the attributes of the text at the cursor without
// applying anything: only the user's own choice (sizeChosen, colourChosen), passed on
// to applySize() and applyColour(), is meant to change the text. The controls also
// report when a mouse button is held in the editor, during which a size shown by the
// box only follows the click and is not to be applied.
class TextAttributeControls : public QObject
{
    Q_OBJECT
public:
    // Adds the size box and the colour button (with objectNames sizeName, colourName and
    // paletteName for its palette) to toolBar.
    TextAttributeControls(RichTextTools *tools, QToolBar *toolBar, const char *sizeName,
                          const char *colourName, const char *paletteName);

    QSpinBox *sizeBox() const { return m_sizeBox; }
    QAction *colourButton() const { return m_colourButton; }
    QMenu *palette() const { return m_palette; }

    // The colour the button shows.
    QColor colour() const { return m_colour; }
    bool mouseHeld() const { return m_mouseHeld; }

    // The user's choice for the selection, or for the text typed next without one: a
    // size in whole points (none below 1), a colour (an invalid one is refused). The
    // button then shows the colour.
    void applySize(int points);
    void applyColour(const QColor &colour);

    // Both controls show the text at the cursor: an unset colour shows black, the size
    // that the text is laid out in, in whole points. Nothing is applied to the text.
    void followCursor();
    // The size in points of text of format (a format of the editor's document) as the
    // document lays it out.
    double pointSizeOf(const QTextCharFormat &format) const;
    // Shows colour on the button (nothing is applied).
    void showColour(const QColor &colour);
    // Paints the button's icon: a letter over the bar in the current colour.
    void drawColourButton();

signals:
    // The user changed the size box.
    void sizeChosen(int points);
    // The user chose a colour in the palette, or clicked the button for its colour.
    void colourChosen(const QColor &colour);
    // A mouse button went down (true) or up (false) in the editor.
    void mouseHeldChanged(bool held);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<RichTextTools> m_tools;
    QPointer<QTextEdit> m_editor;
    QSpinBox *m_sizeBox = nullptr;
    QAction *m_colourButton = nullptr;
    QMenu *m_palette = nullptr;
    QColor m_colour = Qt::black;
    bool m_mouseHeld = false;
};
