#include "imagerequest.h"

#include "paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

QString resolveAsWritten(const QString &imagesDir, const QString &source)
{
    QString name = source;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A scheme ("file:", "http:") or a drive ("C:") never names a file of the folder.
    if (name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char(':')))
        return {};
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")))
        return {};

    const QDir folder(imagesDir);
    const QFileInfo file(Paths::resolveIn(imagesDir, parts.join(QLatin1Char('/'))));
    if (!file.isFile())
        return {};
    // Links may lead elsewhere: the real file must lie inside the real folder.
    const QString realFolder = folder.canonicalPath();
    const QString realFile = file.canonicalFilePath();
    if (realFolder.isEmpty() || !realFile.startsWith(realFolder + QLatin1Char('/')))
        return {};
    return file.filePath();
}

} // namespace

QString resolveImagePath(const QString &imagesDir, const QString &source)
{
    if (imagesDir.isEmpty() || source.isEmpty())
        return {};
    const QString path = resolveAsWritten(imagesDir, source);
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    stream = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        stream.clear();
        return false;
    }
    return true;
}

const QImage &noPictureImage()
{
    static const QImage none = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        image.setText(QStringLiteral("NoPicture"), QStringLiteral("1"));
        return image;
    }();
    return none;
}
