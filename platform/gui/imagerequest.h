#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariant>

// Pictures of information pages. A page refers to a picture by a name inside the images
// folder; nothing outside that folder is ever read for a page.

// The file that a picture reference of a page names inside imagesDir, or an empty string
// when there is none: the reference must be a relative name ("\" counts as "/"), without
// a scheme, drive or ".." component, and the file it names, after links are followed,
// must lie inside the images folder. A reference that names no file as written is tried
// once more with its %XX escapes decoded ("my%20oak.png").
QString ResolveImagePath(const QString &imagesDir, const QString &source);

// The largest picture file a page may show.
constexpr qint64 MaxPageImageBytes = qint64(64) * 1024 * 1024;

// Loads the picture that source names into stream, which is reused for every request.
// Returns false, leaving stream empty, when the reference resolves to no regular file,
// the file is larger than MaxPageImageBytes or it cannot be read; no message is shown.
bool ViewerImageRequest(const QString &imagesDir, const QString &source, QByteArray &stream);

// What a page shows for a picture it cannot have: an empty, transparent picture (marked
// with the text key "NoPicture"). A text view given nothing for a picture would load the
// reference from the disk itself, or show a stand-in icon.
const QImage &NoPicture();
bool IsNoPicture(const QImage &image);

// What a text view answers for a resource it refuses, of any type: NoPicture(), which
// shows no picture and holds no style sheet text. Never an invalid value or an empty
// text: a text document given that reads the reference from the disk itself.
QVariant RefusedResource(int type);
