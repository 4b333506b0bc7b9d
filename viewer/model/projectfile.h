#pragma once

#include "exception.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

class ByteReader;
class TCuttingList;

// A file that is not a project file: wrong magic, or fewer than 4 bytes.
class EBadFile : public Exception
{
public:
    EBadFile() : Exception(QStringLiteral("This is not a valid *.pjx project file")) {}
};

// A font as a project file keeps it: name, size in points and the raw colour value
// ($00BBGGRR, or a system colour with the top byte $FF). The colour is written back
// exactly as it was read.
struct ProjectFont {
    // The sizes the font dialogs accept, in points. A stored size outside them (0 when
    // none was set, or one no dialog can choose) leaves the shown font's size as it is:
    // glyphs tens of thousands of points high take seconds and gigabytes to draw.
    static constexpr qint32 MinSize = 1;
    static constexpr qint32 MaxSize = 512;

    QString Name;
    qint32 Size = 0;
    qint32 Color = qint32(0xFF000008u); // the window-text colour

    bool sizeUsable() const { return Size >= MinSize && Size <= MaxSize; }

    bool operator==(const ProjectFont &) const = default;
};

// Everything a project file holds, read completely before any of it is shown.
struct ProjectData {
    ProjectData();
    ~ProjectData();
    ProjectData(ProjectData &&) noexcept;
    ProjectData &operator=(ProjectData &&) noexcept;

    qint32 Database = 0;
    qint32 View = 0;
    QByteArray Summary;    // rich-text block of the search summary
    QByteArray Evaluation; // rich-text block of the evaluation
    // False for the older layout, which holds no title and no fonts.
    bool HasTitle = true;
    // The title memo's text, lines separated by '\n'.
    QString Title;
    ProjectFont TitleFont;
    ProjectFont GridFont;
    std::unique_ptr<TCuttingList> CuttingList;
};

namespace ProjectFile {

constexpr qint32 Magic = 807490;    // $000C5242, the layout written
constexpr qint32 OldMagic = 807489; // $000C5241, read only

// The whole file in either layout. Raises EBadFile for another magic or a file under
// 4 bytes, EReadError "Stream read error" for a count or length the bytes cannot hold,
// Exception for a rich-text block of HTML nested too deeply to be shown
// (RichTextBlock::tooDeep).
ProjectData read(const QByteArray &bytes);
// The current layout.
QByteArray write(const ProjectData &data);

// Reads path completely (Exception "Cannot open file ..." when it cannot be read).
ProjectData load(const QString &path);
// Writes path atomically: on failure the previous file is untouched.
void save(const QString &path, const ProjectData &data);

// The title as the file holds it: lines joined with CR LF.
QString titleToFile(const QString &text);
// The title as the memo holds it: CR LF, CR and LF each end a line.
QString titleFromFile(const QString &text);

// A size in pixels as points: Round(px * 72 / 96), so 13 px gives 10.
qint32 pointsFromPixels(int pixels);

// The extension rule of Save As: a name whose extension (from its last dot, in
// upper case) is not ".PJX" gets ".pjx" in place of it; a name without one gets it added.
QString withProjectExtension(const QString &path);

} // namespace ProjectFile

// The bodies after the magic.
void ReadProject(ByteReader &reader, ProjectData &data);
void ReadOldProject(ByteReader &reader, ProjectData &data);
