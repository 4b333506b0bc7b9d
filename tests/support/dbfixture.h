#pragma once

#include "configuration.h"
#include "materiallist.h"

#include "specialfiles.h"

#include <QByteArray>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

namespace DbFixture {

// A stock size; its largest width and length are 0 unless given.
std::unique_ptr<TMatSize> makeSize(qint32 id, qint32 costType, const QString &name = QString(),
                                   qint32 maxWidth = 0, qint32 maxLength = 0);

// Bytes from a hex text; blanks and commas are ignored ("04 00 00 00, 43").
QByteArray hex(const char *text);

// A small picture with a pattern, different for each seed.
QImage picture(int seed, int width = 6, int height = 4);

// A configuration with a three-valued property carrying a picture, a two-valued one,
// sizes of all four cost types, duplicate IDs and names, and cp1252 texts.
std::unique_ptr<TConfiguration> richConfig();

// Materials with optional fields, pages, unsorted arrays, duplicate names and cp1252 texts.
std::unique_ptr<TMaterialList> richMaterials();

// One small database image (a property, a size, a group and two materials).
QByteArray smallDatabase();

// Names that are HTML naming two files of a folder outside the data folder: the picture
// "picture.png" and the named pipe "pipe". A widget that takes such a name for HTML opens
// both (the pipe waits for ever for a writer); one that shows it as text opens neither and
// shows its characters.
class MarkupNames
{
public:
    // Makes the folder with its two files; the record of what is opened in it starts then.
    MarkupNames();

    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    // <img src="FOLDER/picture.png"><img src="FOLDER/pipe"><b>label</b>
    QString name(const QString &label) const;
    // The files opened in the folder since it was made.
    QStringList opened() { return m_opened->names(); }

    // A database whose every text is such a name: property "Hardness" ("Hard", "Soft",
    // "Medium"); sizes "Strip" (per m), "Block" (per cubic m) and "Piece" (each); groups
    // "Timber" (the property and the sizes) and "Metal" (none); materials "Oak" in Timber
    // (optional fields "Origin" "Europe" and "Grade" "Prime", Hardness Hard, every size with
    // a cost, available) and "Ash" in Metal (not available).
    QByteArray database() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<OpenedFiles> m_opened;
};

} // namespace DbFixture
