#include "savefile.h"

#include "exception.h"
#include "filedevices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace FileIO {

namespace {

[[noreturn]] void cannotCreate(const QString &path, const QString &reason)
{
    throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
}


} // namespace

void writeAtomically(const QString &path, const QByteArray &bytes)
{
    const std::unique_ptr<AtomicFile> file = Devices::current().atomicWriter(path);
    QIODevice &device = file->device();
    // Unbuffered, so that every write reaches the file at once and a full disk shows in
    // its result, with the system's reason, instead of in a later flush.
    if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        cannotCreate(path, device.errorString());
    const auto fail = [&](const QString &reason) {
        file->cancel();
        cannotCreate(path, reason);
    };
    // A short write (the disk filled up part way) is retried for the rest, so that the
    // system reports why it cannot take more.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 step = device.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0)
            fail(device.errorString());
        written += step;
    }
    // Whatever a device still holds must be on disk before the file replaces the old one:
    // the commit alone would put a cut file in place when the last flush fails.
    if (!file->flush())
        fail(device.errorString());
    if (!file->commit())
        cannotCreate(path, device.errorString());
}

std::unique_ptr<QFile> openForReading(const QString &path, qint64 maxBytes, bool unbuffered)
{
    // Decided before opening: opening a pipe waits for a writer.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        cannotOpen(path, QStringLiteral("It is not a regular file."));
    std::unique_ptr<QFile> file = Devices::current().reader(path);
    if (!file->open(unbuffered ? QIODevice::ReadOnly | QIODevice::Unbuffered : QIODevice::ReadOnly))
        cannotOpen(path, file->errorString());
    if (!info.exists() && file->isSequential()) // appeared since, as something else
        cannotOpen(path, QStringLiteral("It is not a regular file."));
    if (file->size() > maxBytes)
        cannotOpen(path, QStringLiteral("It is larger than %1 bytes.").arg(maxBytes));
    return file;
}

QByteArray readAll(const QString &path, qint64 maxBytes)
{
    const std::unique_ptr<QFile> file = openForReading(path, maxBytes);
    // The size it had when it was opened, never more: a file that grows while it is read,
    // or one that the system reports as empty but that never ends, cannot feed it on.
    QByteArray bytes = file->read(std::min(file->size(), maxBytes));
    if (file->error() != QFile::NoError)
        cannotOpen(path, file->errorString());
    return bytes;
}

void cannotOpen(const QString &path, const QString &reason)
{
    throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
}

} // namespace FileIO
