/*
 * Paints a ruler in centimetres that follows the evaluation editor. Each repaint reads the
 * editor's scale, sheet size, margins, viewport position and scroll offset, so the constructor
 * only connects viewChanged to update. Each sheet is drawn as a paper band with both margins
 * shaded, with ticks every half centimetre. The horizontal ruler shows one sheet. The vertical
 * ruler repeats for each page, starting from the first page that reaches the visible part.
 */
#include "editorruler.h"

#include "evaluationeditor.h"

#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace {
// 1440 twips per inch divided by 2.54 centimetres per inch gives about 567 twips per centimetre.
constexpr double TwipsPerCm = 1440 / 2.54;
}

EditorRuler::EditorRuler(Qt::Orientation orientation, EvaluationEditor *editor, QWidget *parent)
    : QWidget(parent), m_orientation(orientation), m_editor(editor)
{
    const bool horizontal = orientation == Qt::Horizontal;
    setAccessibleName(horizontal ? QStringLiteral("Horizontal ruler") : QStringLiteral("Vertical ruler"));
    setAccessibleDescription(QStringLiteral("Centimetres; the page margins are shaded"));
    setSizePolicy(horizontal ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  horizontal ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    connect(editor, &EvaluationEditor::viewChanged, this, qOverload<>(&QWidget::update));
}

QSize EditorRuler::sizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(100, Thickness) : QSize(Thickness, 100);
}

void EditorRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool horizontal = m_orientation == Qt::Horizontal;
    p.fillRect(rect(), palette().color(QPalette::Window));

    const double k = m_editor->pixelsPerTwip();
    const QSizeF sheet = m_editor->sheetTwips() * k;
    const PageSettings &page = m_editor->pageSettings();
    // Where the editor's viewport starts inside this ruler, and how far it scrolled.
    const QPoint viewportOrigin = m_editor->viewport()->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
    const double origin = horizontal ? viewportOrigin.x() - m_editor->horizontalScrollBar()->value()
                                     : viewportOrigin.y() - m_editor->verticalScrollBar()->value();
    const double length = horizontal ? sheet.width() : sheet.height();
    const int extent = horizontal ? width() : height();
    const QColor paper = palette().color(QPalette::Base);
    const QColor margin = palette().color(QPalette::Mid);

    auto band = [&](double from, double to, const QColor &colour) {
        const QRectF r = horizontal ? QRectF(origin + from, 2, to - from, Thickness - 4)
                                    : QRectF(2, origin + from, Thickness - 4, to - from);
        p.fillRect(r, colour);
    };

    // The vertical ruler repeats for every sheet; the horizontal one shows one.
    const int pages = horizontal ? 1 : std::max(1, m_editor->pageCount());
    // The first page that can be visible is skipped to directly. With an origin of -1500 and
    // sheets 1100 pixels long, int(1500 / 1100) is 1, and page 1 starts at -400, which is partly
    // visible.
    const int firstPage = horizontal ? 0 : std::max(0, int(-origin / length));
    p.setPen(palette().color(QPalette::WindowText));
    QFont small = font();
    small.setPixelSize(9);
    p.setFont(small);
    for (int i = firstPage; i < pages; ++i) {
        const double start = i * length;
        if (origin + start > extent)
            break;
        const double lead = (horizontal ? page.marginLeft : page.marginTop) * k;
        const double trail = (horizontal ? page.marginRight : page.marginBottom) * k;
        band(start, start + length, paper);
        band(start, start + lead, margin);
        band(start + length - trail, start + length, margin);
        // Ticks: every half centimetre, numbered every centimetre from the sheet's edge.
        const double step = TwipsPerCm * k / 2;
        for (int n = 1; n * step < length; ++n) {
            const double at = origin + start + n * step;
            // Ticks before the ruler's start are skipped, and the first tick past its end stops
            // this sheet's loop.
            if (at < 0)
                continue;
            if (at > extent)
                break;
            const bool whole = n % 2 == 0;
            const int tick = whole ? 6 : 3;
            // A whole centimetre gets its number in place of a tick, but only when half
            // centimetres are more than 6 pixels apart. At denser zooms it gets a 6-pixel tick
            // instead of a 3-pixel one.
            if (whole && step > 6) {
                const QString label = QString::number(n / 2);
                if (horizontal)
                    p.drawText(QRectF(at - 10, 0, 20, Thickness - tick), Qt::AlignCenter, label);
                else
                    p.drawText(QRectF(0, at - 6, Thickness - tick, 12), Qt::AlignCenter, label);
            } else if (horizontal) {
                p.drawLine(QPointF(at, Thickness - 2 - tick), QPointF(at, Thickness - 2));
            } else {
                p.drawLine(QPointF(Thickness - 2 - tick, at), QPointF(Thickness - 2, at));
            }
        }
    }
}
