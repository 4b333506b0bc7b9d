#include "savefile.h"

#include "exception.h"
#include "filedevices.h"

#include <QDir>
#include <QFile>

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

QByteArray readAll(const QString &path)
{
    const std::unique_ptr<QFile> file = Devices::current().reader(path);
    if (!file->open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2")
                            .arg(QDir::toNativeSeparators(path), file->errorString()));
    QByteArray bytes = file->readAll();
    if (file->error() != QFile::NoError)
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2")
                            .arg(QDir::toNativeSeparators(path), file->errorString()));
    return bytes;
}

} // namespace FileIO
