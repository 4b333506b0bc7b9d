#pragma once

#include "viewerwindow.h"

#include <QWidget>

// The window that a part of the main window is tested in: a plain widget that dialogs
// belong to, a count of changes marked and the view last asked for.
class FakeViewerWindow : public ViewerWindow
{
public:
    QWidget *frame() override { return &widget; }
    void SetModified() override { ++modified; }
    ViewValue currentView() const override { return view; }
    void showView(int v) override { view = ViewValue(v); }

    QWidget widget;
    int modified = 0;
    ViewValue view = ViewBrowse;
};
