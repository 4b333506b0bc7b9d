/*
 * Builds the shared body of the two preview dialogs: a dark scroll box holding a canvas, on it a
 * framed white panel, and inside that the paint box the page is drawn on. The dialog places and
 * sizes the panel itself. An event filter owned by the dialog forwards the paint box's paint
 * events to the dialog's paint callback and the viewport's resizes to its resize callback.
 * previewToolButton adds the text-only buttons of the tool bar.
 */
#include "previewpage.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Hands the paint box's paint events and the scroll box's resizes to the preview.
class PreviewPageEvents : public QObject
{
public:
    PreviewPageEvents(QObject *parent, QWidget *paintBox, QWidget *viewport,
                      std::function<void()> paint, std::function<void()> resized)
        : QObject(parent), m_paintBox(paintBox), m_viewport(viewport), m_paint(std::move(paint)),
          m_resized(std::move(resized))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The event is consumed, so the paint box's own paintEvent never runs.
        if (watched == m_paintBox && event->type() == QEvent::Paint) {
            m_paint();
            return true;
        }
        // The resize is not consumed, so the scroll area still handles it itself.
        if (watched == m_viewport && event->type() == QEvent::Resize)
            m_resized();
        return false;
    }

private:
    QWidget *m_paintBox;
    QWidget *m_viewport;
    std::function<void()> m_paint;
    std::function<void()> m_resized;
};

} // namespace

PreviewPage buildPreviewPage(QDialog *dialog, QToolBar *toolBar, const char *scrollName,
                             const char *panelName, const char *paintName,
                             const QString &paintAccessibleName, std::function<void()> paint,
                             std::function<void()> resized)
{
    PreviewPage page;
    page.scrollBox = new QScrollArea(dialog);
    page.scrollBox->setObjectName(QLatin1String(scrollName));
    page.scrollBox->setBackgroundRole(QPalette::Dark);
    // The canvas keeps the size the resize callback gives it, so the scroll bars follow the panel
    // rather than the viewport.
    page.scrollBox->setWidgetResizable(false);
    auto *canvas = new QWidget;
    canvas->setBackgroundRole(QPalette::Dark);
    page.panel = new QFrame(canvas);
    page.panel->setObjectName(QLatin1String(panelName));
    page.panel->setFrameShape(QFrame::Box);
    page.panel->setLineWidth(1);
    page.paintBox = new QWidget(page.panel);
    page.paintBox->setObjectName(QLatin1String(paintName));
    // The page is paper: white, and what is drawn on it starts in black, as on a printer
    // (a child widget would take the scroll box's dark roles and the skin's colours).
    QPalette paper = page.panel->palette();
    // All three colour groups are set, so the page stays white when the dialog loses focus or is
    // disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        paper.setColor(group, QPalette::Window, Qt::white);
        paper.setColor(group, QPalette::Base, Qt::white);
        paper.setColor(group, QPalette::WindowText, Qt::black);
        paper.setColor(group, QPalette::Text, Qt::black);
    }
    for (QWidget *sheet : {static_cast<QWidget *>(page.panel), page.paintBox}) {
        sheet->setPalette(paper);
        sheet->setBackgroundRole(QPalette::Window);
        sheet->setForegroundRole(QPalette::WindowText);
        // Without the fill, the white palette would not be painted behind the panel and the paint
        // box.
        sheet->setAutoFillBackground(true);
    }
    page.paintBox->setAccessibleName(paintAccessibleName);
    page.scrollBox->setWidget(canvas);
    // Parented to the dialog, the filter and its callbacks live as long as the dialog does.
    auto *events = new PreviewPageEvents(dialog, page.paintBox, page.scrollBox->viewport(),
                                         std::move(paint), std::move(resized));
    page.paintBox->installEventFilter(events);
    page.scrollBox->viewport()->installEventFilter(events);

    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    // Stretch 1 gives the scroll box all the height the tool bar leaves.
    layout->addWidget(page.scrollBox, 1);
    return page;
}

QToolButton *previewToolButton(QToolBar *bar, const char *name, const QString &caption)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}
