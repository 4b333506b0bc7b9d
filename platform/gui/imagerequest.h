#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Pictures of information pages. A page refers to a picture by a name inside the images
// folder; nothing outside that folder is ever read for a page.

// The folders that a picture of imagesDir is opened within (beneath.h): the folder that
// holds the images folder (the data folder), then the images folder, which is judged as a
// name of it like any other: an images folder that is a link out of the data folder
// shows nothing from where it leads.
QStringList pictureFolders(const QString &imagesDir);

// The file that a picture reference of a page names inside imagesDir, or an empty string
// when there is none: the reference must be a relative name ("\" counts as "/"), without
// a scheme, drive or ".." component and without a separator at its end, and the file it
// names, after links are followed, must lie inside the images folder, itself inside the
// folder that holds it. A reference that names no file as written is tried once more
// with its %XX escapes decoded ("my%20oak.png").
QString resolveImagePath(const QString &imagesDir, const QString &source);

// The largest picture file a page may show.
constexpr qint64 MaxPageImageBytes = qint64(64) * 1024 * 1024;

// Loads the picture that source names into stream, which is reused for every request.
// Returns false, leaving stream empty, when the reference resolves to no regular file,
// the file is larger than MaxPageImageBytes or it cannot be read; no message is shown.
// The file is judged again as it is opened, within pictureFolders(imagesDir).
bool ViewerImageRequest(const QString &imagesDir, const QString &source, QByteArray &stream);
