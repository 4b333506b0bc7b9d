#pragma once

class QDialog;
class QFrame;
class QScrollArea;
class QString;
class QToolBar;
class QWidget;

// The page area of a print preview: a scroll box in the dark shadow colour holding a white
// page panel with a single border, filled by a paint box. The dialog's layout gets the
// toolbar above the scroll box; the dialog filters the paint box's paint events and the
// scroll box's resize events.
struct PreviewPage
{
    QScrollArea *scrollBox = nullptr;
    QFrame *panel = nullptr;
    QWidget *paintBox = nullptr;
};

PreviewPage BuildPreviewPage(QDialog *dialog, QToolBar *toolBar, const char *scrollName,
                             const char *panelName, const char *paintName,
                             const QString &paintAccessibleName);
