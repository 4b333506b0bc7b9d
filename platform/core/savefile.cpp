#include "savefile.h"

#include "beneath.h"
#include "exception.h"
#include "filedevices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileIO {

namespace {

[[noreturn]] void cannotCreate(const QString &path, const QString &reason)
{
    throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

void writeAtomically(const QString &path, const QByteArray &bytes, AtLink atLink, const QStringList &within)
{
    const std::unique_ptr<AtomicFile> file = Devices::current().atomicWriter(path, atLink, within);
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
    // Every byte must be on the disk before the file replaces the old one: a file system
    // may take the writes and report only when the file is synced that it cannot store
    // them, and the commit alone would put a cut file in place.
    if (!file->flush())
        fail(device.errorString());
    if (!file->commit())
        cannotCreate(path, device.errorString());
    // The new file has replaced the old one; the save is reported only once the folder,
    // which records that replacement, is on the disk too, so that a power cut cannot bring
    // the old file back. When that fails the new file is in place all the same: the save
    // is reported as not safe, so that the work stays marked unsaved and can be saved again.
    if (!file->syncFolder())
        throw Exception(QStringLiteral("The file \"%1\" was written, but the system could not confirm that it is "
                                       "stored on the disk. %2")
                            .arg(QDir::toNativeSeparators(path), device.errorString()));
}

std::unique_ptr<QFile> openForReading(const QString &path, qint64 maxBytes, bool unbuffered, const QStringList &within)
{
    // Opened without waiting (a pipe would wait for a writer), then judged by what was
    // opened, never by the name: whatever the name leads to by then is what gets checked.
    const int fd = Devices::current().openForReading(path, within);
    if (fd < 0)
        cannotOpen(path, Beneath::reason(errno, within));
    const auto refuse = [fd, &path](const QString &reason) {
        ::close(fd);
        cannotOpen(path, reason);
    };
    struct stat status{};
    if (::fstat(fd, &status) != 0)
        refuse(qt_error_string(errno));
    if (!S_ISREG(status.st_mode))
        refuse(QStringLiteral("It is not a regular file."));
    if (status.st_size > maxBytes)
        refuse(QStringLiteral("It is larger than %1 bytes.").arg(maxBytes));
    // A regular file: reads from here on may wait for the disk as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        refuse(qt_error_string(errno));
    auto file = std::make_unique<QFile>(path);
    const QIODevice::OpenMode mode = unbuffered ? QIODevice::ReadOnly | QIODevice::Unbuffered : QIODevice::ReadOnly;
    if (!file->open(fd, mode, QFileDevice::AutoCloseHandle))
        refuse(file->errorString());
    return file;
}

QByteArray readAll(const QString &path, qint64 maxBytes, const QStringList &within)
{
    const std::unique_ptr<QFile> file = openForReading(path, maxBytes, false, within);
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
