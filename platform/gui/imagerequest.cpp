/*
 * Turns a page's picture reference into a file path confined to the images folder, then reads that
 * file. resolveImagePath first requires the images folder itself to lie, with links followed,
 * inside the folder that holds it. resolveAsWritten then rejects absolute, schemed, ".." and
 * trailing-separator references before it checks that the file exists and lies inside the folder.
 * ViewerImageRequest reads the resolved file with a size limit, passing pictureFolders again so
 * that containment is judged once more at read time.
 */
#include "imagerequest.h"

#include "exception.h"
#include "paths.h"
#include "savefile.h"

#include <QDir>
#include <QTextDocument>
#include <QFileInfo>
#include <QUrl>

namespace {

QString resolveAsWritten(const QString &imagesDir, const QString &source)
{
    QString name = source;
    // "sub\pic.png" becomes "sub/pic.png" before any check.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A scheme ("file:", "http:") or a drive ("C:") never names a file of the folder, and
    // a name with a separator at its end names a folder.
    if (name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char(':')) || name.endsWith(QLatin1Char('/')))
        return {};
    // SkipEmptyParts turns "a//b.png" into "a/b.png".
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")))
        return {};

    const QFileInfo file(Paths::resolveIn(imagesDir, parts.join(QLatin1Char('/'))));
    if (!file.isFile())
        return {};
    // Links may lead elsewhere: the real file must lie inside the real folder.
    if (Paths::realPathInside(imagesDir, file.filePath()).isEmpty())
        return {};
    return file.filePath();
}

} // namespace

QStringList pictureFolders(const QString &imagesDir)
{
    QString folder = Paths::fromStored(imagesDir);
    // Trailing separators are dropped so that QFileInfo::path gives the parent: "/data/images/"
    // gives "/data". The size test keeps a bare "/" intact.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return {Paths::asFolder(QFileInfo(folder).path()), imagesDir};
}

QString resolveImagePath(const QString &imagesDir, const QString &source)
{
    if (imagesDir.isEmpty() || source.isEmpty())
        return {};
    const QStringList folders = pictureFolders(imagesDir);
    // An images folder whose real place lies outside its parent yields nothing for any reference.
    if (Paths::realPathInside(folders.first(), imagesDir).isEmpty())
        return {};
    const QString path = resolveAsWritten(imagesDir, source);
    // Decoding is tried only after the reference as written failed, so a file literally named
    // "my%20oak.png" is found first.
    if (!path.isEmpty() || !source.contains(QLatin1Char('%')))
        return path;
    return resolveAsWritten(imagesDir, QUrl::fromPercentEncoding(source.toUtf8()));
}

bool ViewerImageRequest(const QString &imagesDir, const QString &source, QByteArray &stream)
{
    stream.clear();
    const QString path = resolveImagePath(imagesDir, source);
    if (path.isEmpty())
        return false;
    try {
        stream = FileIO::readAll(path, MaxPageImageBytes, pictureFolders(imagesDir));
    } catch (const Exception &) {
        // A failed read can leave part of the data behind, so the stream is emptied again.
        stream.clear();
        return false;
    }
    return true;
}
