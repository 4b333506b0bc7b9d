#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>

class QFontComboBox;
class QMenu;
class QSpinBox;
class QWidget;

// Editing tools shared by the programs' rich-text editors: the font name and size boxes
// of a formatting toolbar, colour palettes with an "Other.." item, and picture handling
// inside the editor (a click selects a picture and shows its frame with handles; a
// corner handle resizes it with its aspect ratio kept; a selected picture is dragged to
// move it and Delete removes it) and dragging table columns to a new width.
class RichTextTools : public QObject
{
    Q_OBJECT

public:
    explicit RichTextTools(QTextEdit *editor);
    ~RichTextTools() override;

    QTextEdit *editor() const { return m_editor; }

    // The font name box and the size box (whole points from 1 to 1638) for a toolbar.
    QFontComboBox *createFontNameBox(QWidget *parent, const char *objectName);
    QSpinBox *createFontSizeBox(QWidget *parent, const char *objectName);

    // A palette of 40 standard colours, each an item with its colour name, plus
    // (when otherCaption is not empty) an item that opens the full colour dialog.
    // chosen runs with the picked colour.
    static QMenu *createPalette(QWidget *parent, const char *objectName,
                                std::function<void(const QColor &)> chosen,
                                const QString &otherCaption = QString());
    static const QList<QColor> &paletteColours();

    // Formatting of the selection, or of the text typed next without one.
    void setTextColour(const QColor &colour);
    void setFontFamily(const QString &family);
    void setFontPointSize(double points);
    // The background of the paragraphs that the selection touches.
    void setParagraphBackground(const QColor &colour);

    // The picture under the viewport point; a null cursor when there is none. The
    // cursor selects the picture's character.
    QTextCursor pictureAt(const QPoint &viewportPos) const;
    // The picture shown with handles (a null cursor when none).
    QTextCursor selectedPicture() const;
    void clearPictureSelection();
    // Puts this tool's event handling in front of filters installed on the editor's
    // viewport since (the spell checker's menu), so a picture gets its own menu.
    void takeEventsFirst();

    // The picture's rectangle in viewport coordinates.
    QRectF pictureRect(const QTextCursor &picture) const;

signals:
    // A mouse button went down on a picture (cursor selects it; globalPos for a menu).
    void pictureMouseDown(const QTextCursor &picture, Qt::MouseButton button, const QPoint &globalPos);
    // The context menu was asked for over a picture.
    void pictureContextMenu(const QTextCursor &picture, const QPoint &globalPos);
    // A picture was resized or a table column dragged: the document changed.
    void objectChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Handles;
    int handleAt(const QPoint &pos) const;
    int tableBoundaryAt(const QPoint &pos, QTextCursor *cell = nullptr) const;
    void updateHandles();
    void finishResize();
    void finishColumnDrag(const QPoint &pos);

    QPointer<QTextEdit> m_editor;
    Handles *m_handles = nullptr;
    int m_picturePos = -1;     // document position of the selected picture
    int m_dragHandle = -1;     // handle being dragged (0 to 3), -1 none
    QRectF m_dragRect;         // the picture's rectangle while it is resized
    QPoint m_dragStart;
    // Column drag: the table cell left of the boundary and its column.
    QTextCursor m_columnCell;
    int m_columnIndex = -1;
};
