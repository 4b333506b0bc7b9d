#pragma once

struct ProjectData;

// A part of the main window whose content belongs to the project file: the project
// commands gather every part's content to save it and hand each part its content of a
// read project.
class ProjectPart
{
public:
    virtual ~ProjectPart() = default;

    // Takes an edit still in progress into the part's content (before the project is
    // saved, read or dropped).
    virtual void commitEdits() {}
    // Puts the part's content into data.
    virtual void saveTo(ProjectData &data) const = 0;
    // Shows the content of a read project; data's cutting list is already in the context.
    virtual void loadFrom(ProjectData &data) = 0;
    // Empties the part for a new project.
    virtual void clear() = 0;
};
