#pragma once

#include <QString>

// What the page tools offer the record panes: the page editor's text while a record is
// edited, and the editor on show or hidden.
class PageEditing
{
public:
    virtual ~PageEditing() = default;

    // The page editor shows Html as unchanged text.
    virtual void setPage(const QString &Html) = 0;
    // False when the page set is beyond what the editor reads and lays out in good time:
    // it then shows the page's text and takes no changes, and the page is kept as it is.
    virtual bool pageEditable() const = 0;
    // The page editor's text as HTML.
    virtual QString page() const = 0;
    // The page editor is shown (while editing) or hidden.
    virtual void showEditor(bool on) = 0;
    virtual void focusEditor() = 0;
};
