#include "savefile.h"

#include "exception.h"
#include "filedevices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace FileIO {

void writeAtomically(const QString &path, const QByteArray &bytes)
{
    const QString shown = QDir::toNativeSeparators(path);
    const std::unique_ptr<AtomicFile> file = Devices::current().atomicWriter(path);
    QIODevice &device = file->device();
    if (!device.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(shown, device.errorString()));
    if (device.write(bytes) != bytes.size()) {
        const QString reason = device.errorString();
        file->cancel();
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(shown, reason));
    }
    if (!file->commit())
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(shown, device.errorString()));
}

std::unique_ptr<QFile> openForReading(const QString &path, qint64 maxBytes, bool unbuffered)
{
    const auto refuse = [&](const QString &reason) {
        return Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
    };
    // Decided before opening: opening a pipe waits for a writer.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw refuse(QStringLiteral("It is not a regular file."));
    std::unique_ptr<QFile> file = Devices::current().reader(path);
    if (!file->open(unbuffered ? QIODevice::ReadOnly | QIODevice::Unbuffered : QIODevice::ReadOnly))
        throw refuse(file->errorString());
    if (!info.exists() && file->isSequential()) // appeared since, as something else
        throw refuse(QStringLiteral("It is not a regular file."));
    if (file->size() > maxBytes)
        throw refuse(QStringLiteral("It is larger than %1 bytes.").arg(maxBytes));
    return file;
}

QByteArray readAll(const QString &path, qint64 maxBytes)
{
    const std::unique_ptr<QFile> file = openForReading(path, maxBytes);
    // The size it had when it was opened, never more: a file that grows while it is read,
    // or one that the system reports as empty but that never ends, cannot feed it on.
    QByteArray bytes = file->read(std::min(file->size(), maxBytes));
    if (file->error() != QFile::NoError)
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2")
                            .arg(QDir::toNativeSeparators(path), file->errorString()));
    return bytes;
}

} // namespace FileIO
