#include "filedevices.h"

#include <QFile>
#include <QSaveFile>

#include <atomic>

#include <fcntl.h>

namespace FileIO {

namespace {

class SaveFile : public AtomicFile
{
public:
    explicit SaveFile(const QString &path) : m_file(path) {}
    QIODevice &device() override { return m_file; }
    bool flush() override { return m_file.flush(); }
    bool commit() override { return m_file.commit(); }
    void cancel() override { m_file.cancelWriting(); }

private:
    QSaveFile m_file;
};

Devices &diskFiles()
{
    static Devices devices;
    return devices;
}

std::atomic<Devices *> installed{nullptr};

} // namespace

AtomicFile::~AtomicFile() = default;

Devices::~Devices() = default;

int Devices::openForReading(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

std::unique_ptr<AtomicFile> Devices::atomicWriter(const QString &path)
{
    return std::make_unique<SaveFile>(path);
}

Devices &Devices::current()
{
    Devices *devices = installed.load();
    return devices ? *devices : diskFiles();
}

Devices *Devices::install(Devices *devices)
{
    return installed.exchange(devices);
}

} // namespace FileIO
