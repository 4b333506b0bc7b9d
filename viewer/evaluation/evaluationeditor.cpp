#include "evaluationeditor.h"

#include "richtextpictures.h"
#include "spellchecker.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

constexpr int TwipsPerInch = 1440;
constexpr int DefaultTabTwips = 720;
constexpr int SheetGap = 12; // pixels of grey around the sheets in the fitted zooms

// A device without pixels whose resolution sets the layout's scale: fonts, pictures
// and the page are laid out at its dots per inch and drawn on the screen at that size.
class ZoomDevice : public QPaintDevice
{
public:
    explicit ZoomDevice(int dpi) : m_dpi(dpi) {}
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 100000;
        case PdmWidthMM:
        case PdmHeightMM:
            return int(100000 * 25.4 / m_dpi);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int m_dpi;
};

} // namespace

EvaluationEditor::EvaluationEditor(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QTextEdit::FixedPixelWidth);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Mid));
    pal.setColor(QPalette::Text, Qt::black);
    viewport()->setPalette(pal);
    document()->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    document()->setDocumentMargin(0);
    // Glyph widths independent of the resolution: every zoom and the printer break
    // lines and pages alike.
    document()->setUseDesignMetrics(true);
    // The modified flag goes back to false after each report, so every change reports.
    // Text set by the program (setPlainText, a load) arrives with the undo history
    // switched off: that is not the user's change.
    connect(document(), &QTextDocument::modificationChanged, this, [this](bool modified) {
        if (!modified || m_quiet || !document()->isUndoRedoEnabled())
            return;
        document()->setModified(false);
        emit contentEdited();
    });
    // Undoing an edit that a page-layout change joined takes the margins back.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (m_quiet)
            return;
        const QTextFrameFormat root = document()->rootFrame()->frameFormat();
        const double k96 = 96.0 / TwipsPerInch;
        if (!qFuzzyCompare(root.leftMargin() + 1, std::max(0, m_extras->page.marginLeft) * k96 + 1)
            || !qFuzzyCompare(root.topMargin() + 1, std::max(0, m_extras->page.marginTop) * k96 + 1))
            applyLayout();
    });
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] {
        if (m_quiet)
            return;
        document()->setModified(false);
        emit contentEdited();
    });
    applyLayout();
}

EvaluationEditor::~EvaluationEditor()
{
    // The layout must not outlive the device it measures with.
    document()->documentLayout()->setPaintDevice(nullptr);
}

void EvaluationEditor::useExtras(RichTextExtras *storage)
{
    m_extras = storage ? storage : &m_ownExtras;
    applyLayout();
}

void EvaluationEditor::setExtras(const RichTextExtras &extras)
{
    *m_extras = extras;
    applyLayout();
}

void EvaluationEditor::setPageSettings(const PageSettings &page)
{
    m_extras->page = page;
    applyLayout();
}

QByteArray EvaluationEditor::saveBlock() const
{
    return RichTextBlock::save(*document(), *m_extras);
}

void EvaluationEditor::loadBlock(const QByteArray &block)
{
    const QScopedValueRollback quiet(m_quiet, true);
    RichTextExtras extras;
    RichTextBlock::load(block, *document(), &extras);
    RichTextPictures::decodeAll(*document());
    *m_extras = extras;
    document()->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    applyLayout();
    document()->clearUndoRedoStacks();
    document()->setModified(false);
}

void EvaluationEditor::clearDocument()
{
    const QScopedValueRollback quiet(m_quiet, true);
    document()->clear();
    *m_extras = RichTextExtras();
    applyLayout();
    document()->clearUndoRedoStacks();
    document()->setModified(false);
}

QSizeF EvaluationEditor::sheetTwips() const
{
    const double w = std::max(1, m_extras->page.paperWidth);
    const double h = std::max(1, m_extras->page.paperHeight);
    const bool wide = m_extras->page.landscape || w > h;
    return wide ? QSizeF(std::max(w, h), std::min(w, h)) : QSizeF(std::min(w, h), std::max(w, h));
}

double EvaluationEditor::pixelsPerTwip() const
{
    return double(m_dpi) / TwipsPerInch;
}

int EvaluationEditor::pageCount() const
{
    return document()->pageCount();
}

void EvaluationEditor::setZoom(double factor)
{
    if (!(factor > 0))
        return;
    m_zoomMode = ZoomMode::Fixed;
    m_zoom = std::clamp(factor, 0.1, 5.0);
    applyLayout();
}

void EvaluationEditor::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    applyLayout();
}

double EvaluationEditor::fittedZoom() const
{
    const QSizeF sheet = sheetTwips() * (96.0 / TwipsPerInch);
    const double byWidth = (viewport()->width() - 2 * SheetGap) / sheet.width();
    const double byPage = (viewport()->height() - 2 * SheetGap) / sheet.height();
    double z = m_zoom;
    if (m_zoomMode == ZoomMode::PageWidth)
        z = byWidth;
    else if (m_zoomMode == ZoomMode::WholePage)
        z = std::min(byWidth, byPage);
    return std::clamp(z, 0.1, 5.0);
}

void EvaluationEditor::setShowMarks(bool show)
{
    m_showMarks = show;
    applyLayout();
}

void EvaluationEditor::applyLayout()
{
    const QScopedValueRollback quiet(m_quiet, true);
    QTextDocument *doc = document();
    const bool wasModified = doc->isModified();
    m_zoom = fittedZoom();
    const int dpi = std::max(10, int(std::lround(96 * m_zoom)));
    if (dpi != m_dpi || (!m_device && dpi != 96)) {
        auto device = dpi == 96 ? nullptr : std::make_unique<ZoomDevice>(dpi);
        doc->documentLayout()->setPaintDevice(device.get());
        m_device = std::move(device);
        m_dpi = dpi;
    }
    // The sheet is in the layout's own pixels; margins and tab stops are in pixels at
    // 96 per inch, which the layout scales to its resolution itself.
    const double k = pixelsPerTwip();
    const double k96 = 96.0 / TwipsPerInch;
    const PageSettings &p = m_extras->page;
    const QSizeF sheet = sheetTwips() * k;

    QTextOption option = doc->defaultTextOption();
    option.setTabStopDistance(DefaultTabTwips * k96);
    QTextOption::Flags flags = option.flags() & ~(QTextOption::ShowTabsAndSpaces
                                                 | QTextOption::ShowLineAndParagraphSeparators);
    if (m_showMarks)
        flags |= QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators;
    option.setFlags(flags);
    doc->setDefaultTextOption(option);

    // Set only when they differ: each change is a step of the undo history.
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    const QTextFrameFormat before = root;
    root.setLeftMargin(std::max(0, p.marginLeft) * k96);
    root.setRightMargin(std::max(0, p.marginRight) * k96);
    root.setTopMargin(std::max(0, p.marginTop) * k96);
    root.setBottomMargin(std::max(0, p.marginBottom) * k96);
    if (root != before) {
        // Joined to the last edit, so that the page settings add no step of their own to
        // the undo history (and none at all to an empty one).
        const bool history = doc->isUndoAvailable() || doc->isRedoAvailable();
        QTextCursor join(doc);
        join.joinPreviousEditBlock();
        doc->rootFrame()->setFrameFormat(root);
        join.endEditBlock();
        if (!history)
            doc->clearUndoRedoStacks();
    }

    // The editor's own relayout sets an unpaged size; the sheet goes back on after it.
    const int width = int(std::ceil(sheet.width()));
    if (lineWrapColumnOrWidth() != width)
        setLineWrapColumnOrWidth(width);
    if (doc->pageSize() != sheet)
        doc->setPageSize(sheet);
    if (!wasModified)
        doc->setModified(false);
    viewport()->update();
    emit viewChanged();
}

void EvaluationEditor::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    if (m_zoomMode != ZoomMode::Fixed || document()->pageSize() != sheetTwips() * pixelsPerTwip())
        applyLayout();
    else
        emit viewChanged();
}

void EvaluationEditor::paintEvent(QPaintEvent *event)
{
    {
        // The sheets: white pages with an edge, on the grey of the viewport.
        QPainter p(viewport());
        const QSizeF sheet = document()->pageSize();
        const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
        const QRectF visible = QRectF(event->rect()).translated(offset);
        const int first = std::max(0, int(visible.top() / sheet.height()));
        const int last = std::min(pageCount() - 1, int(visible.bottom() / sheet.height()));
        p.setPen(palette().color(QPalette::Dark));
        for (int page = first; page <= last; ++page) {
            const QRectF r(QPointF(0, page * sheet.height()) - offset, sheet);
            p.fillRect(r, Qt::white);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    QTextEdit::paintEvent(event);
}

void EvaluationEditor::scrollContentsBy(int dx, int dy)
{
    QTextEdit::scrollContentsBy(dx, dy);
    emit viewChanged();
}

void EvaluationEditor::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTextEdit::mouseDoubleClickEvent(event);
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return;
    const QTextBlock block = document()->findBlock(cursor.selectionStart());
    const int base = block.position();
    const int from = cursor.selectionStart() - base;
    const int to = cursor.selectionEnd() - base;
    if (to > block.length() - 1)
        return;
    for (const SpellWord &word : SpellChecker::words(block.text())) {
        if (word.start > from)
            break;
        if (to <= word.start + word.length) {
            if (word.start < from || to < word.start + word.length) {
                cursor.setPosition(base + word.start);
                cursor.setPosition(base + word.start + word.length, QTextCursor::KeepAnchor);
                setTextCursor(cursor);
            }
            break;
        }
    }
}

bool EvaluationEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

void EvaluationEditor::insertFromMimeData(const QMimeData *source)
{
    // Text copied within the editor keeps its pictures (they are resources of this
    // document); a picture from elsewhere is embedded as PNG.
    if (source->hasFormat(QStringLiteral("application/vnd.qt.richtext.fragment")) || !source->hasImage()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    const QImage image = qvariant_cast<QImage>(source->imageData());
    const QString name = RichTextPictures::addImage(*document(), image);
    if (name.isEmpty())
        return;
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(image.width());
    format.setHeight(image.height());
    QTextCursor cursor = textCursor();
    cursor.insertImage(format);
    setTextCursor(cursor);
}

QVariant EvaluationEditor::loadResource(int type, const QUrl &name)
{
    return RichTextPictures::resource(type, name);
}
