#pragma once

#include <QtGlobal>

// The project's document state; the numbers are those of the window's fields.
enum DocStateValue : quint8 {
    DocNewUnchanged = 0,
    DocNewChanged = 1,
    DocSavedUnchanged = 2,
    DocSavedChanged = 3,
};

// The main window's three views.
enum ViewValue : qint32 {
    ViewBrowse = 0,
    ViewCuttingList = 1,
    ViewEvaluation = 2,
};
