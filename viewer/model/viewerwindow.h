#pragma once

#include "projectstate.h"

class QWidget;

// What a part of the viewer's main window may ask of the window itself: the window that
// its dialogs and messages belong to, the project's changed state and the views.
class ViewerWindow
{
public:
    virtual ~ViewerWindow() = default;

    // The window that dialogs and message boxes are shown over.
    virtual QWidget *frame() = 0;
    // Marks the project changed (and enables "New" and "Save").
    virtual void SetModified() = 0;
    // The view on show, and showing one with its button pressed.
    virtual ViewValue currentView() const = 0;
    virtual void showView(int v) = 0;
};
