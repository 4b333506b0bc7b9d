#include "filedevices.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace FileIO {

namespace {

// fsync that is tried again when a signal cuts it short. A file system that cannot sync
// (EINVAL) has nothing to wait for, which counts as done.
bool syncDescriptor(int fd)
{
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0 || errno == EINVAL;
}

class SaveFile : public AtomicFile
{
public:
    explicit SaveFile(const QString &path) : m_file(path), m_folder(QFileInfo(path).absolutePath()) {}
    QIODevice &device() override { return m_file; }

    // QSaveFile syncs the file when it commits, but pays no heed to a failure there.
    bool flush() override
    {
        if (!m_file.flush())
            return false;
        if (syncDescriptor(m_file.handle()))
            return true;
        m_file.fail(qt_error_string(errno));
        return false;
    }
    bool commit() override { return m_file.commit(); }
    void cancel() override { m_file.cancelWriting(); }

    // A folder that cannot be opened for reading (one the user may only write to) cannot be
    // synced: the system then stores its entry in its own time, as it would without this step.
    bool syncFolder() override
    {
        const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return true;
        const bool synced = syncDescriptor(fd);
        const int error = errno;
        ::close(fd);
        if (!synced)
            m_file.fail(qt_error_string(error));
        return synced;
    }

private:
    class File : public QSaveFile
    {
    public:
        using QSaveFile::QSaveFile;
        void fail(const QString &reason) { setErrorString(reason); }
    };
    File m_file;
    QString m_folder;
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
