#include "savefile.h"

#include "exception.h"
#include "filedevices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace FileIO {

namespace {

[[noreturn]] void cannotCreate(const QString &path, const QString &reason)
{
    throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
}

// A name beside path that nothing has yet: the atomic writer follows a link at the name it
// is given, and no link can be waiting at this one.
QString unusedNameBeside(const QString &path)
{
    const QFileInfo info(path);
    for (;;) {
        const QString name = info.absolutePath() + QStringLiteral("/.") + info.fileName()
                             + QStringLiteral(".%1.tmp").arg(QRandomGenerator::system()->generate64(), 16, 16,
                                                             QLatin1Char('0'));
        const QFileInfo candidate(name);
        if (!candidate.exists() && !candidate.isSymLink())
            return name;
    }
}

} // namespace

void writeAtomically(const QString &path, const QByteArray &bytes, AtLink atLink)
{
    // To replace a link rather than follow it, the file is written under a name of its own
    // and then renamed over path: rename replaces whatever entry path is and follows nothing.
    const QString target = atLink == AtLink::Follow ? path : unusedNameBeside(path);
    const std::unique_ptr<AtomicFile> file = Devices::current().atomicWriter(target);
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
    if (target != path && ::rename(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(target);
        cannotCreate(path, reason);
    }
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
