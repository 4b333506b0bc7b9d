/*
 * Adds picture selection, corner-handle resizing and table column dragging to a QTextEdit by
 * filtering its viewport's events, and also builds font boxes and colour palette menus and merges
 * character or paragraph formats. A press on a picture stores its position in m_picturePos,
 * selects it and shows the Handles frame over it. A press on a handle sets m_dragHandle; moves
 * then track m_dragRect, and the release writes the new size through finishResize. A press on a
 * column boundary sets m_columnIndex and m_columnCell, and the release fixes all column widths in
 * finishColumnDrag. In each of these fields -1 means none, and objectChanged is emitted after the
 * document is edited.
 */
#include "richtexttools.h"

#include "richtextpictures.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QFontComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <QImage>

#include <cmath>
#include <optional>

namespace {

// Side in pixels of each corner square, and also the margin the frame widget extends past the
// picture so that squares centred on its corners are not clipped.
constexpr int HandleSize = 7;
// Pixels on either side of a cell's right edge that still count as a press on that column
// boundary.
constexpr int BoundarySlack = 3;

// rgb carries no alpha: QColor::fromRgb ignores it and gives an opaque colour; name becomes the
// text of the menu item.
struct NamedColour {
    QRgb rgb;
    const char *name;
};

// The palette: eight columns of five rows, darkest first.
const NamedColour PaletteTable[] = {
    {0x000000, "Black"}, {0x993300, "Brown"}, {0x333300, "Olive Green"}, {0x003300, "Dark Green"},
    {0x003366, "Dark Teal"}, {0x000080, "Dark Blue"}, {0x333399, "Indigo"}, {0x333333, "Grey-80%"},
    {0x800000, "Dark Red"}, {0xFF6600, "Orange"}, {0x808000, "Dark Yellow"}, {0x008000, "Green"},
    {0x008080, "Teal"}, {0x0000FF, "Blue"}, {0x666699, "Blue-Grey"}, {0x808080, "Grey-50%"},
    {0xFF0000, "Red"}, {0xFF9900, "Light Orange"}, {0x99CC00, "Lime"}, {0x339966, "Sea Green"},
    {0x33CCCC, "Aqua"}, {0x3366FF, "Light Blue"}, {0x800080, "Violet"}, {0x969696, "Grey-40%"},
    {0xFF00FF, "Pink"}, {0xFFCC00, "Gold"}, {0xFFFF00, "Yellow"}, {0x00FF00, "Bright Green"},
    {0x00FFFF, "Turquoise"}, {0x00CCFF, "Sky Blue"}, {0x993366, "Plum"}, {0xC0C0C0, "Grey-25%"},
    {0xFF99CC, "Rose"}, {0xFFCC99, "Tan"}, {0xFFFF99, "Light Yellow"}, {0xCCFFCC, "Light Green"},
    {0xCCFFFF, "Light Turquoise"}, {0x99CCFF, "Pale Blue"}, {0xCC99FF, "Lavender"}, {0xFFFFFF, "White"},
};

// The picture at pos; none for any other character or a position outside the text. (An
// empty QTextImageFormat cannot say "none": it counts as a valid format.)
std::optional<QTextImageFormat> imageFormatAt(const QTextDocument &doc, int pos)
{
    // characterCount includes the final paragraph separator, so the last real position is count -
    // 2; for the text "ab" the count is 3 and pos 2 is rejected.
    if (pos < 0 || pos >= doc.characterCount() - 1 || doc.characterAt(pos) != QChar::ObjectReplacementCharacter)
        return std::nullopt;
    const QTextCharFormat format = RichTextPictures::formatAt(doc, pos);
    // An object character whose format is not an image, such as another kind of object, also gives
    // none.
    if (!format.isImageFormat())
        return std::nullopt;
    return format.toImageFormat();
}

// Pictures are drawn at the layout's resolution: a zoomed layout scales them.
double pictureScale(const QTextDocument &doc)
{
    // With no paint device the layout is taken as 96 dpi; a device at 144 dpi gives a scale of
    // 1.5.
    const QPaintDevice *device = doc.documentLayout()->paintDevice();
    return device ? device->logicalDpiY() / 96.0 : 1.0;
}

// The size a picture is laid out at, in layout pixels before scaling: the width and height
// it is given, a missing one following the picture's own aspect ratio, or the picture's own
// size when neither is given (a page's <img> without width and height).
QSizeF shownSize(const QTextDocument &doc, const QTextImageFormat &image)
{
    // A zero or negative width or height is treated as not given.
    double w = image.width() > 0 ? image.width() : 0;
    double h = image.height() > 0 ? image.height() : 0;
    if (w > 0 && h > 0)
        return QSizeF(w, h);
    const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(image.name()));
    // The document's image resource may be held either as a QPixmap or as a QImage, so both are
    // read.
    const QImage picture = resource.typeId() == QMetaType::QPixmap ? resource.value<QPixmap>().toImage()
                                                                  : resource.value<QImage>();
    // When there is no usable picture, whatever was given is returned, possibly with a zero side.
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return QSizeF(w, h);
    // A width of 200 for a 400 by 300 picture gives a height of 200 * 300 / 400 = 150.
    if (w > 0)
        h = w * picture.height() / picture.width();
    else if (h > 0)
        w = h * picture.width() / picture.height();
    else
        return QSizeF(picture.size());
    return QSizeF(w, h);
}

// Added to viewport coordinates to give document coordinates, and subtracted to go back.
QPointF scrollOffset(const QTextEdit *editor)
{
    return QPointF(editor->horizontalScrollBar()->value(), editor->verticalScrollBar()->value());
}

} // namespace

// The frame with four corner handles shown over a selected picture. It lets the mouse
// through to the editor, which decides what a press on a handle does.
class RichTextTools::Handles : public QWidget
{
public:
    // Mouse events pass through to the viewport, where RichTextTools filters them; the frame stays
    // hidden until showAround.
    explicit Handles(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAccessibleName(QStringLiteral("Picture frame"));
        hide();
    }

    // The picture's rectangle in the parent's coordinates.
    void showAround(const QRectF &rect)
    {
        m_rect = rect;
        // The widget is HandleSize larger on every side than the picture, so the handles centred
        // on its corners fit inside.
        setGeometry(rect.toAlignedRect().adjusted(-HandleSize, -HandleSize, HandleSize, HandleSize));
        show();
        raise();
        update();
    }

    // Corners run clockwise from 0 at top-left to 3 at bottom-left; the resize code in eventFilter
    // relies on this order, and the square is in the parent's coordinates.
    QRect handleRect(int corner) const
    {
        const QRect r = m_rect.toAlignedRect();
        const QPoint c = corner == 0 ? r.topLeft() : corner == 1 ? r.topRight()
                       : corner == 2 ? r.bottomRight() : r.bottomLeft();
        // HandleSize / 2 is 3, so a 7-pixel square spans from 3 pixels before the corner to 3
        // after.
        return QRect(c - QPoint(HandleSize / 2, HandleSize / 2), QSize(HandleSize, HandleSize));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QPoint origin = geometry().topLeft();
        // m_rect and the handle squares are in the parent's coordinates, so the painter is shifted
        // by the widget's own position.
        p.translate(-origin);
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(m_rect.toAlignedRect());
        p.setPen(palette().color(QPalette::HighlightedText));
        p.setBrush(palette().color(QPalette::Highlight));
        for (int corner = 0; corner < 4; ++corner)
            p.drawRect(handleRect(corner));
    }

private:
    QRectF m_rect;
};

RichTextTools::RichTextTools(QTextEdit *editor)
    : QObject(editor), m_editor(editor)
{
    // The frame is a child of the viewport, so its coordinates match those of the viewport's mouse
    // events.
    m_handles = new Handles(editor->viewport());
    editor->viewport()->installEventFilter(this);
    // Tracking delivers moves with no button held, which the filter needs to change the mouse
    // cursor shape.
    editor->viewport()->setMouseTracking(true);
    connect(editor, &QTextEdit::cursorPositionChanged, this, [this] {
        // The frame stays only while the picture is what is selected.
        const QTextCursor c = m_editor->textCursor();
        // While a handle is being dragged, cursor changes do not drop the selection.
        if (m_picturePos >= 0 && m_dragHandle < 0
            && !(c.selectionStart() == m_picturePos && c.selectionEnd() == m_picturePos + 1))
            clearPictureSelection();
    });
    // Any edit or scroll can move the picture on screen, so the frame is placed again.
    connect(editor->document(), &QTextDocument::contentsChanged, this, &RichTextTools::updateHandles);
    connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this, &RichTextTools::updateHandles);
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, &RichTextTools::updateHandles);
}

RichTextTools::~RichTextTools() = default;

// Removing and reinstalling makes this the most recently installed filter, which Qt calls first.
void RichTextTools::takeEventsFirst()
{
    m_editor->viewport()->removeEventFilter(this);
    m_editor->viewport()->installEventFilter(this);
}

QFontComboBox *RichTextTools::createFontNameBox(QWidget *parent, const char *objectName)
{
    auto *box = new QFontComboBox(parent);
    box->setObjectName(QLatin1String(objectName));
    box->setAccessibleName(QStringLiteral("Font name"));
    box->setCurrentFont(m_editor->currentFont());
    return box;
}

QSpinBox *RichTextTools::createFontSizeBox(QWidget *parent, const char *objectName)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(objectName));
    box->setAccessibleName(QStringLiteral("Font size"));
    // The box starts at the editor's current point size, rounded.
    box->setRange(1, 1638);
    box->setValue(qRound(m_editor->currentFont().pointSizeF()));
    return box;
}

const QList<QColor> &RichTextTools::paletteColours()
{
    // Built once, on the first call, in the palette's order.
    static const QList<QColor> colours = [] {
        QList<QColor> list;
        for (const NamedColour &c : PaletteTable)
            list.append(QColor::fromRgb(c.rgb));
        return list;
    }();
    return colours;
}

QMenu *RichTextTools::createPalette(QWidget *parent, const char *objectName,
                                    std::function<void(const QColor &)> chosen, const QString &otherCaption)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QLatin1String(objectName));
    // The callback is shared by every action's lambda, so it lives as long as any of their
    // connections.
    auto shared = std::make_shared<std::function<void(const QColor &)>>(std::move(chosen));
    for (const NamedColour &c : PaletteTable) {
        QPixmap swatch(16, 16);
        swatch.fill(QColor::fromRgb(c.rgb));
        {
            QPainter p(&swatch);
            p.setPen(Qt::gray);
            p.drawRect(0, 0, 15, 15);
        }
        QAction *item = menu->addAction(QIcon(swatch), QLatin1String(c.name));
        const QColor colour = QColor::fromRgb(c.rgb);
        item->setData(colour);
        // The connection context is the menu, so the connection ends when the menu is deleted.
        QObject::connect(item, &QAction::triggered, menu, [shared, colour] { (*shared)(colour); });
    }
    // With an empty caption the menu has no entry for choosing another colour.
    if (!otherCaption.isEmpty()) {
        menu->addSeparator();
        QAction *other = menu->addAction(otherCaption);
        other->setObjectName(QStringLiteral("Other"));
        QObject::connect(other, &QAction::triggered, menu, [shared, parent] {
            // The dialog starts at white; a cancelled dialog gives an invalid colour, which is
            // ignored.
            const QColor colour = QColorDialog::getColor(Qt::white, parent, QString());
            if (colour.isValid())
                (*shared)(colour);
        });
    }
    return menu;
}

void RichTextTools::setTextColour(const QColor &colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    // Merging applies to the selection, or to the format of text typed next when nothing is
    // selected.
    m_editor->mergeCurrentCharFormat(format);
}

void RichTextTools::setFontFamily(const QString &family)
{
    QTextCharFormat format;
    format.setFontFamilies({family});
    m_editor->mergeCurrentCharFormat(format);
}

void RichTextTools::setFontPointSize(double points)
{
    // Zero or negative sizes are ignored and the format is left unchanged.
    if (points <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    m_editor->mergeCurrentCharFormat(format);
}

void RichTextTools::setParagraphBackground(const QColor &colour)
{
    QTextBlockFormat format;
    format.setBackground(colour);
    // Applies to every paragraph the editor's selection touches.
    m_editor->textCursor().mergeBlockFormat(format);
}

// The result is in viewport coordinates; it is empty when the cursor is null or no picture starts
// its selection.
QRectF RichTextTools::pictureRect(const QTextCursor &picture) const
{
    QTextDocument *doc = m_editor->document();
    if (picture.isNull())
        return QRectF();
    const int pos = picture.selectionStart();
    const std::optional<QTextImageFormat> found = imageFormatAt(*doc, pos);
    if (!found)
        return QRectF();
    const QTextImageFormat &image = *found;
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    QRectF rect;
    // A floating picture is laid out in its own frame, whose bounding rectangle is its place.
    if (RichTextPictures::isFloating(*doc, image)) {
        if (auto *frame = qobject_cast<QTextFrame *>(doc->object(image.objectIndex())))
            rect = layout->frameBoundingRect(frame);
    } else {
        const QTextBlock block = doc->findBlock(pos);
        const QTextLayout *text = block.layout();
        if (!text)
            return QRectF();
        const int rel = pos - block.position();
        const QTextLine line = text->lineForTextPosition(rel);
        if (!line.isValid())
            return QRectF();
        // Maps the text layout's coordinates to document coordinates by the block's position less
        // the layout's own offset.
        const QPointF origin = layout->blockBoundingRect(block).topLeft() - text->boundingRect().topLeft();
        const double scale = pictureScale(*doc);
        const QSizeF size = shownSize(*doc, image);
        const double w = size.width() * scale;
        // The picture stands on the baseline: with a line at y 40, ascent 12 and a height of 30,
        // its top is at 40 + 12 - 30 = 22; with no height the ascent is used.
        const double h = size.height() > 0 ? size.height() * scale : line.ascent();
        rect = QRectF(origin + QPointF(line.cursorToX(rel), line.y() + line.ascent() - h), QSizeF(w, h));
    }
    return rect.translated(-scrollOffset(m_editor));
}

// Returns a cursor selecting the picture character under a viewport point, or a null cursor.
QTextCursor RichTextTools::pictureAt(const QPoint &viewportPos) const
{
    QTextDocument *doc = m_editor->document();
    const QPointF docPos = QPointF(viewportPos) + scrollOffset(m_editor);
    const int hit = doc->documentLayout()->hitTest(docPos, Qt::FuzzyHit);
    // A fuzzy hit can land just after the character pressed, so the position before it is tried
    // too.
    QList<int> candidates = {hit, hit - 1};
    // A picture that text flows beside is not where the hit test looks: check each.
    for (QTextBlock b = doc->findBlock(hit); b.isValid() && candidates.size() < 64; b = b.next()) {
        const QString text = b.text();
        for (int i = 0; i < text.size(); ++i)
            if (text[i] == QChar::ObjectReplacementCharacter)
                candidates.append(b.position() + i);
        if (doc->documentLayout()->blockBoundingRect(b).top() > docPos.y())
            break;
    }
    // Scans backward up to 2000 pixels above the point, or until 96 candidates are gathered in
    // all.
    for (QTextBlock b = doc->findBlock(hit).previous(); b.isValid() && candidates.size() < 96; b = b.previous()) {
        const QString text = b.text();
        for (int i = 0; i < text.size(); ++i)
            if (text[i] == QChar::ObjectReplacementCharacter)
                candidates.append(b.position() + i);
        if (doc->documentLayout()->blockBoundingRect(b).bottom() < docPos.y() - 2000)
            break;
    }
    // Candidates are tried in the order gathered; the first whose rectangle holds the point wins.
    for (int pos : candidates) {
        if (!imageFormatAt(*doc, pos))
            continue;
        QTextCursor c(doc);
        c.setPosition(pos);
        c.setPosition(pos + 1, QTextCursor::KeepAnchor);
        if (pictureRect(c).contains(viewportPos))
            return c;
    }
    return QTextCursor();
}

// m_picturePos is checked against the document each time, as edits can move the text; a position
// no longer holding a picture gives a null cursor.
QTextCursor RichTextTools::selectedPicture() const
{
    if (m_picturePos < 0)
        return QTextCursor();
    QTextCursor c(m_editor->document());
    if (!imageFormatAt(*m_editor->document(), m_picturePos))
        return QTextCursor();
    c.setPosition(m_picturePos);
    c.setPosition(m_picturePos + 1, QTextCursor::KeepAnchor);
    return c;
}

void RichTextTools::clearPictureSelection()
{
    m_picturePos = -1;
    m_dragHandle = -1;
    m_handles->hide();
}

void RichTextTools::updateHandles()
{
    // During a resize the frame follows m_dragRect, so layout changes must not move it back.
    if (m_dragHandle >= 0)
        return;
    const QTextCursor picture = selectedPicture();
    if (picture.isNull()) {
        m_handles->hide();
        return;
    }
    m_handles->showAround(pictureRect(picture));
}

int RichTextTools::handleAt(const QPoint &pos) const
{
    // pos is in viewport coordinates, like the handles; each square is given 2 extra pixels on
    // every side.
    if (m_picturePos < 0 || !m_handles->isVisible())
        return -1;
    const QPoint local = pos;
    for (int corner = 0; corner < 4; ++corner)
        if (m_handles->handleRect(corner).adjusted(-2, -2, 2, 2).contains(local))
            return corner;
    return -1;
}

// Only the row under the point is checked; the result is the last column the matching cell spans,
// and cellCursor receives the cell's first position.
int RichTextTools::tableBoundaryAt(const QPoint &pos, QTextCursor *cellCursor) const
{
    const QTextCursor at = m_editor->cursorForPosition(pos);
    QTextTable *table = at.currentTable();
    if (!table)
        return -1;
    const QTextTableCell cell = table->cellAt(at);
    if (!cell.isValid())
        return -1;
    QAbstractTextDocumentLayout *layout = m_editor->document()->documentLayout();
    const double padding = table->format().cellPadding();
    const double x = pos.x() + scrollOffset(m_editor).x();
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell c = table->cellAt(cell.row(), column);
        // A position covered by a spanning cell returns that cell, whose column differs, so it is
        // not measured twice.
        if (!c.isValid() || c.column() != column)
            continue;
        const QRectF r = layout->blockBoundingRect(c.firstCursorPosition().block());
        // A cell's right edge is its text block's right edge plus the cell padding.
        const double right = r.right() + padding;
        if (std::abs(x - right) <= BoundarySlack) {
            if (cellCursor)
                *cellCursor = c.firstCursorPosition();
            // A cell at column 1 spanning 2 columns reports the boundary of column 2.
            return column + c.columnSpan() - 1;
        }
    }
    return -1;
}

void RichTextTools::finishResize()
{
    const QTextCursor picture = selectedPicture();
    const int handle = m_dragHandle;
    // Cleared first so that updateHandles at the end is not skipped.
    m_dragHandle = -1;
    if (picture.isNull() || handle < 0)
        return;
    const std::optional<QTextImageFormat> found = imageFormatAt(*m_editor->document(), m_picturePos);
    if (!found)
        return;
    QTextImageFormat image = *found;
    const double scale = pictureScale(*m_editor->document());
    // m_dragRect is in scaled layout pixels; dividing by the scale gives format units, at least 4
    // each way.
    const double w = std::max(4.0, m_dragRect.width() / scale);
    const double h = std::max(4.0, m_dragRect.height() / scale);
    // An unchanged size only places the frame again and emits nothing.
    if (qFuzzyCompare(w, image.width()) && qFuzzyCompare(h, image.height())) {
        updateHandles();
        return;
    }
    image.setWidth(w);
    image.setHeight(h);
    QTextCursor c = picture;
    // Setting the format on the one-character selection replaces the picture's format with the new
    // size.
    c.setCharFormat(image);
    m_editor->setTextCursor(picture);
    updateHandles();
    emit objectChanged();
}

void RichTextTools::finishColumnDrag(const QPoint &pos)
{
    const int column = m_columnIndex;
    m_columnIndex = -1;
    QTextTable *table = m_columnCell.currentTable();
    if (!table || column < 0)
        return;
    QAbstractTextDocumentLayout *layout = m_editor->document()->documentLayout();
    const QTextTableFormat format = table->format();
    const double padding = format.cellPadding();
    // The widths the columns show now, from the first row that has all of them.
    QList<double> widths(table->columns(), 0);
    for (int row = 0; row < table->rows(); ++row) {
        bool complete = true;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(row, c);
            if (!cell.isValid() || cell.columnSpan() != 1 || cell.column() != c) {
                complete = false;
                continue;
            }
            // The block's width plus the padding on both sides gives the column's width.
            widths[c] = layout->blockBoundingRect(cell.firstCursorPosition().block()).width() + 2 * padding;
        }
        if (complete)
            break;
    }
    const QTextTableCell cell = table->cellAt(m_columnCell);
    // The dragged column's left edge in the pressed cell's row is its block's left less the
    // padding.
    const double left = layout->blockBoundingRect(table->cellAt(cell.row(), column).firstCursorPosition().block()).left()
                        - padding;
    const double x = pos.x() + scrollOffset(m_editor).x();
    // A left edge at 100 and a release at 250 give a width of 150; it is never less than 12.
    const double width = std::max(12.0, x - left);
    if (qFuzzyCompare(width, widths[column]))
        return;
    widths[column] = width;
    QList<QTextLength> constraints;
    for (double w : widths)
        constraints.append(QTextLength(QTextLength::FixedLength, std::max(12.0, w)));
    QTextTableFormat changed = format;
    changed.setColumnWidthConstraints(constraints);
    table->setFormat(changed);
    emit objectChanged();
}

bool RichTextTools::eventFilter(QObject *watched, QEvent *event)
{
    // Only the editor's viewport is handled; other objects get the default behaviour.
    if (!m_editor || watched != m_editor->viewport())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint pos = me->position().toPoint();
        // A read-only editor can still select pictures but cannot start a resize or a column drag.
        if (me->button() == Qt::LeftButton && !m_editor->isReadOnly()) {
            if (const int handle = handleAt(pos); handle >= 0) {
                m_dragHandle = handle;
                m_dragRect = pictureRect(selectedPicture());
                m_dragStart = pos;
                // Consumed so the editor does not also move its cursor or start a selection.
                return true;
            }
            QTextCursor cell;
            if (const int column = tableBoundaryAt(pos, &cell); column >= 0) {
                m_columnIndex = column;
                m_columnCell = cell;
                return true;
            }
        }
        const QTextCursor picture = pictureAt(pos);
        if (picture.isNull()) {
            // A press elsewhere drops the picture selection and goes on to the editor.
            if (m_picturePos >= 0)
                clearPictureSelection();
            return false;
        }
        // Read before setTextCursor below changes the selection.
        const bool wasSelected = m_picturePos == picture.selectionStart()
                                 && m_editor->textCursor().selectionStart() == m_picturePos
                                 && m_editor->textCursor().selectionEnd() == m_picturePos + 1;
        m_picturePos = picture.selectionStart();
        m_editor->setTextCursor(picture);
        updateHandles();
        // Emitted for every button, including presses that go on to the editor.
        emit pictureMouseDown(picture, me->button(), me->globalPosition().toPoint());
        // A press on the picture already selected goes on to the editor, which then
        // drags it to a new place.
        return !(wasSelected && me->button() == Qt::LeftButton);
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(event);
        const QPoint pos = me->position().toPoint();
        if (m_dragHandle >= 0) {
            // The corner opposite the handle stays; the aspect ratio is kept.
            const QRectF start = pictureRect(selectedPicture());
            if (start.width() <= 0 || start.height() <= 0)
                return true;
            // Right-hand handles 1 and 2 grow with rightward motion, left-hand 0 and 3 with
            // leftward; a 100 by 50 picture dragged 20 right by handle 2 becomes 120 by 60.
            const double dx = (m_dragHandle == 1 || m_dragHandle == 2) ? pos.x() - m_dragStart.x()
                                                                      : m_dragStart.x() - pos.x();
            const double w = std::max(4.0, start.width() + dx);
            const double h = w * start.height() / start.width();
            QRectF r(start.topLeft(), QSizeF(w, h));
            // Left handles keep the right edge in place and top handles keep the bottom edge.
            if (m_dragHandle == 0 || m_dragHandle == 3)
                r.moveRight(start.right());
            if (m_dragHandle == 0 || m_dragHandle == 1)
                r.moveBottom(start.bottom());
            m_dragRect = r;
            m_handles->showAround(r);
            return true;
        }
        // A column drag shows nothing until release, and its moves are kept from the editor.
        if (m_columnIndex >= 0)
            return true;
        // The shape is chosen only with no button held, in order: handle, column boundary,
        // picture, text.
        if (me->buttons() == Qt::NoButton) {
            if (handleAt(pos) >= 0)
                m_editor->viewport()->setCursor(Qt::SizeFDiagCursor);
            else if (tableBoundaryAt(pos) >= 0)
                m_editor->viewport()->setCursor(Qt::SplitHCursor);
            else if (!pictureAt(pos).isNull())
                m_editor->viewport()->setCursor(Qt::ArrowCursor);
            else
                m_editor->viewport()->setCursor(Qt::IBeamCursor);
        }
        // Other moves go on to the editor so text selection keeps working.
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (m_dragHandle >= 0) {
            finishResize();
            return true;
        }
        if (m_columnIndex >= 0) {
            // The release position sets the new width of the column.
            finishColumnDrag(me->position().toPoint());
            return true;
        }
        return false;
    }
    case QEvent::ContextMenu: {
        auto *ce = static_cast<QContextMenuEvent *>(event);
        // Context menus from the keyboard are left to the editor.
        if (ce->reason() != QContextMenuEvent::Mouse)
            return false;
        const QTextCursor picture = pictureAt(ce->pos());
        if (picture.isNull())
            return false;
        emit pictureContextMenu(picture, ce->globalPos());
        return true;
    }
    // A resized viewport reflows the text, so the frame is placed again.
    case QEvent::Resize:
        updateHandles();
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}
