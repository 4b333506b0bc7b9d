#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QVariant>

class QImage;
class QUrl;
class QTextFormat;
class QTextCharFormat;
class QTextDocument;
class QTextCursor;

// What a page shows for a picture it cannot have: an empty, transparent picture (marked
// with the text key "NoPicture"). A text view given nothing for a picture would load the
// reference from the disk itself, or show a stand-in icon.
const QImage &noPictureImage();
bool isNoPicture(const QImage &image);

// What a text view answers for a resource it refuses, of any type: noPictureImage(), which
// shows no picture and holds no style sheet text. Never an invalid value or an empty
// text: a text document given that reads the reference from the disk itself.
QVariant refusedResource(int type);

// Pictures embedded in a rich-text document. Each picture is a document resource
// named "rtfpic:<hash>" whose image the text layout shows; the bytes it came from
// are kept beside it (as a QTextDocument::UserResource "rtfpicdata:<hash>") so that a
// PNG or JPEG is saved back exactly as it was read, and a metafile, which Qt cannot
// draw, is shown as a grey box of its size and saved back unchanged.
namespace RichTextPictures {

struct Stored {
    QString kind;        // "png", "jpeg" or a raw RTF picture type ("emfblip", "wmetafile")
    int kindParam = 0;   // the type's parameter (the mapping mode of \wmetafileN)
    QByteArray data;     // the picture bytes as read
    QSize pictureSize;   // pixels for PNG and JPEG; \picw, \pich as read for raw kinds
    QSize goalSize;      // \picwgoal, \pichgoal in twips (raw kinds only)
    bool isValid() const { return !data.isEmpty(); }
};

// Upper bound for one picture's bytes; larger pictures are dropped on reading.
constexpr qsizetype MaxPictureBytes = 64 * 1024 * 1024;

// What a view of rich text answers for a resource that its document does not hold: the
// picture of a "data:" URL, else nothing (refusedResource). A rich-text block takes its
// pictures only from itself; nothing is read from a file or fetched from anywhere.
QVariant resource(int type, const QUrl &name);

// Registers PNG or JPEG bytes with doc and returns the resource name to use in a
// QTextImageFormat, or an empty string when the bytes are neither. naturalSize
// (when given) receives the picture's size in pixels, read from its header.
QString addEncoded(QTextDocument &doc, const QByteArray &bytes, QSize *naturalSize = nullptr);

// Registers a picture that Qt cannot draw, shown as a placeholder of displaySize
// pixels; the bytes are written back unchanged.
QString addRaw(QTextDocument &doc, const Stored &picture, QSize displaySize);

// Registers an image (stored as PNG when saved).
QString addImage(QTextDocument &doc, const QImage &image);

// Inserts the picture file at path at the cursor at its natural size. PNG and JPEG
// files are embedded as they are; other formats that Qt reads (GIF, BMP) are embedded
// as PNG. Returns false (and inserts nothing) when the file is not a picture; a file that
// cannot be opened (also a pipe, a device or a file over MaxPictureBytes) raises Exception
// "Cannot open file "<path>". <reason>".
bool insertFile(QTextCursor &cursor, const QString &path);

// The format of the character at pos as the document holds it (QTextCursor::charFormat
// leaves out the object index that a picture's wrap mode lives in).
QTextCharFormat formatAt(const QTextDocument &doc, int pos);

// True when text flows beside the picture of format (its object is a floating frame
// format) rather than the picture standing in the line.
bool isFloating(const QTextDocument &doc, const QTextFormat &format);

// Sets the wrap mode of the picture right after cursor's position (or selected by it):
// floating lets text flow beside it, otherwise it stands in the line. Returns false
// when there is no picture there. One undo step.
bool setFloating(QTextCursor cursor, bool floating);

// Replaces the encoded bytes that the layout would decode at every drawing by the
// decoded pixmaps, for every picture of doc (what is saved stays the bytes as read).
// Needs the GUI application (pixmaps).
void decodeAll(QTextDocument &doc);

// What is stored for a picture resource name; invalid when it is not ours.
Stored stored(const QTextDocument &doc, const QString &name);

} // namespace RichTextPictures
