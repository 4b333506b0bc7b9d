#pragma once

class QString;

// The panes of the editor window's tabs.
enum class EditorPane { Properties, Sizes, Page };

// What the editor's main window offers its features: the document state (a record being
// edited, unsaved changes), the caption, the pane on show, and the controls of every
// feature that follow the selection. A feature never reaches the window's widgets; a test
// hands it a fake.
class EditorShell
{
public:
    virtual ~EditorShell() = default;

    // A record is being edited.
    virtual bool isEditing() const = 0;
    virtual void setEditing(bool on) = 0;
    // The database changed since it was loaded or saved.
    virtual bool isModified() const = 0;
    virtual void setModified(bool on) = 0;
    // The caption names the database file being edited.
    virtual void SetCaption(const QString &FileName) = 0;
    // The buttons and lists of every feature follow the selection and the edit state.
    virtual void UpdateButtons() = 0;
    virtual EditorPane currentPane() const = 0;
    virtual void showPane(EditorPane pane) = 0;
};
