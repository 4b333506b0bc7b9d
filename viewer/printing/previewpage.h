#pragma once

#include <functional>

class QDialog;
class QFrame;
class QScrollArea;
class QString;
class QToolBar;
class QToolButton;
class QWidget;

// The page area of a print preview: a scroll box in the dark shadow colour holding a white
// page panel with a single border, filled by a paint box. The dialog's layout gets the
// toolbar above the scroll box. paint runs for every paint event of the paint box (with
// the box as the painter's device) and resized whenever the scroll box's client area
// changes size.
struct PreviewPage
{
    QScrollArea *scrollBox = nullptr;
    QFrame *panel = nullptr;
    QWidget *paintBox = nullptr;
};

PreviewPage buildPreviewPage(QDialog *dialog, QToolBar *toolBar, const char *scrollName,
                             const char *panelName, const char *paintName,
                             const QString &paintAccessibleName, std::function<void()> paint,
                             std::function<void()> resized);

// A text-only button of a preview's toolbar.
QToolButton *previewToolButton(QToolBar *bar, const char *name, const QString &caption);
