#include "savefile.h"

#include "exception.h"
#include "filedevices.h"

#include <QDir>
#include <QFile>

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
