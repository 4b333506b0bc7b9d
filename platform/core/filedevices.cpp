#include "filedevices.h"

#include "beneath.h"

#include <QFile>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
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

// The new file is written under a name of its own beside the entry it replaces, in the
// folder that holds that entry (found, and kept open, when the file is opened); the
// commit renames it over the entry within that folder, and that folder is the one synced.
// A rename replaces whatever entry is there and follows nothing, so a link put at the name
// meanwhile is replaced, never followed.
class SaveFile : public AtomicFile
{
public:
    SaveFile(const QString &path, AtLink atLink, const QStringList &within)
        : m_file(*this), m_path(path), m_atLink(atLink), m_within(within)
    {
    }
    ~SaveFile() override { cancel(); }

    QIODevice &device() override { return m_file; }

    bool flush() override
    {
        if (!m_file.flush())
            return false;
        if (syncDescriptor(m_file.handle()))
            return true;
        m_file.fail(qt_error_string(errno));
        return false;
    }

    bool commit() override
    {
        if (!m_file.isOpen() || m_temporary.isEmpty())
            return false;
        m_file.close();
        if (::renameat(m_entry.folder(), m_temporary.constData(), m_entry.folder(), m_entry.name().constData()) != 0) {
            const int error = errno;
            removeTemporary();
            m_file.fail(qt_error_string(error));
            return false;
        }
        m_temporary.clear();
        return true;
    }

    void cancel() override
    {
        if (m_file.isOpen())
            m_file.close();
        removeTemporary();
    }

    bool syncFolder() override
    {
        if (Devices::current().syncFolder(m_entry.folder()))
            return true;
        m_file.fail(qt_error_string(errno));
        return false;
    }

    // Opening the device: finds the entry that the path names and makes the new file
    // beside it. Every refusal gives the system's reason.
    bool create(QIODevice::OpenMode mode)
    {
        if (!Beneath::findEntry(m_within, m_path, m_atLink == AtLink::Follow, m_entry)) {
            m_file.fail(Beneath::reason(errno, m_within));
            return false;
        }
        const int folder = m_entry.folder();
        const QByteArray &name = m_entry.name();
        struct stat existing{};
        const bool exists = ::fstatat(folder, name.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
        const bool existingFile = exists && S_ISREG(existing.st_mode);
        if (exists && S_ISDIR(existing.st_mode)) {
            m_file.fail(qt_error_string(EISDIR));
            return false;
        }
        // A file that the user may not write to is not replaced, though its folder allows it.
        if (existingFile && ::faccessat(folder, name.constData(), W_OK, AT_EACCESS) != 0) {
            m_file.fail(qt_error_string(errno));
            return false;
        }
        int fd = -1;
        for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
            m_temporary = '.' + name + '.'
                          + QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0')
                          + ".tmp";
            fd = Devices::current().createFile(folder, m_temporary);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0) {
            const int error = errno;
            m_temporary.clear();
            m_file.fail(qt_error_string(error));
            return false;
        }
        if (existingFile)
            ::fchmod(fd, existing.st_mode & 07777); // the new file keeps the old one's permissions
        if (!m_file.openDescriptor(fd, mode)) {
            ::close(fd);
            removeTemporary();
            return false;
        }
        return true;
    }

private:
    class File : public QFile
    {
    public:
        explicit File(SaveFile &owner) : m_owner(owner) {}
        bool open(OpenMode mode) override { return m_owner.create(mode); }
        bool openDescriptor(int fd, OpenMode mode) { return QFile::open(fd, mode, AutoCloseHandle); }
        void fail(const QString &reason) { setErrorString(reason); }

    private:
        SaveFile &m_owner;
    };

    void removeTemporary()
    {
        if (!m_temporary.isEmpty() && m_entry.isValid())
            ::unlinkat(m_entry.folder(), m_temporary.constData(), 0);
        m_temporary.clear();
    }

    File m_file;
    QString m_path;
    AtLink m_atLink;
    QStringList m_within;
    Beneath::Entry m_entry;
    QByteArray m_temporary; // the new file's name while it is not in place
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

int Devices::openForReading(const QString &path, const QStringList &within)
{
    return Beneath::open(within, path, O_RDONLY | O_NONBLOCK);
}

std::unique_ptr<AtomicFile> Devices::atomicWriter(const QString &path, AtLink atLink, const QStringList &within)
{
    return std::make_unique<SaveFile>(path, atLink, within);
}

int Devices::createFile(int folder, const QByteArray &name)
{
    return ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool Devices::syncFolder(int folder)
{
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool synced = syncDescriptor(fd);
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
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
