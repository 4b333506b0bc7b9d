#include "previewpage.h"

#include <QDialog>
#include <QFrame>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

PreviewPage BuildPreviewPage(QDialog *dialog, QToolBar *toolBar, const char *scrollName,
                             const char *panelName, const char *paintName,
                             const QString &paintAccessibleName)
{
    PreviewPage page;
    page.scrollBox = new QScrollArea(dialog);
    page.scrollBox->setObjectName(QLatin1String(scrollName));
    page.scrollBox->setBackgroundRole(QPalette::Dark);
    page.scrollBox->setWidgetResizable(false);
    auto *canvas = new QWidget;
    canvas->setBackgroundRole(QPalette::Dark);
    page.panel = new QFrame(canvas);
    page.panel->setObjectName(QLatin1String(panelName));
    page.panel->setFrameShape(QFrame::Box);
    page.panel->setLineWidth(1);
    page.panel->setAutoFillBackground(true);
    QPalette white = page.panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    page.panel->setPalette(white);
    page.paintBox = new QWidget(page.panel);
    page.paintBox->setObjectName(QLatin1String(paintName));
    page.paintBox->setAccessibleName(paintAccessibleName);
    page.paintBox->installEventFilter(dialog);
    page.scrollBox->setWidget(canvas);
    page.scrollBox->viewport()->installEventFilter(dialog);

    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(page.scrollBox, 1);
    return page;
}
