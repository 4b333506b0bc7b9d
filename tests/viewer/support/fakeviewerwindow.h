#pragma once

#include "viewerwindow.h"

#include <QWidget>

// The window that a part of the main window is tested in: a plain widget that dialogs
// belong to, a count of changes marked and the view last asked for.
class FakeViewerWindow : public ViewerWindow
{
public:
    QWidget *Frame() override { return &frame; }
    void SetModified() override { ++modified; }
    ViewValue CurrentView() const override { return view; }
    void ShowView(int v) override { view = ViewValue(v); }

    QWidget frame;
    int modified = 0;
    ViewValue view = ViewBrowse;
};
