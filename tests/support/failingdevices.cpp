/*
 * Wraps the real file devices so tests can make reading, creating, writing, committing and folder
 * syncing fail on demand. FailingDevices passes each call to the FileIO::Devices base unless its
 * flag for that step is set; atomicWriter wraps every real writer in a FailingAtomicFile, whose
 * device is a LimitedDevice over the real writer's device. LimitedDevice either passes writes
 * straight on, cutting them at the byte limit, or holds them until a flush or a commit pushes them
 * through that same limit.
 */
#include "failingdevices.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cerrno>

namespace {

// Passes writes on to the real device until its limit, then fails as a full disk does.
class LimitedDevice : public QIODevice
{
public:
    LimitedDevice(QIODevice &target, qint64 limit, bool hold)
        : m_target(target), m_limit(limit), m_hold(hold)
    {
    }

    // Passes the held bytes on; false when the limit stops them.
    bool flushHeld()
    {
        // With a limit of 10 and 25 bytes held, the first pass writes 10 and removes them; the
        // next finds no room and fails with 15 bytes still held.
        while (!m_held.isEmpty()) {
            const qint64 written = pass(m_held.constData(), m_held.size());
            if (written <= 0)
                return false;
            m_held.remove(0, written);
        }
        return true;
    }

    bool open(OpenMode mode) override
    {
        if (!m_target.open(mode)) {
            setErrorString(m_target.errorString());
            return false;
        }
        // Unbuffered sends every write straight to writeData instead of letting QIODevice keep it
        // in its buffer.
        return QIODevice::open(mode | Unbuffered);
    }

    void fail(const QString &reason) { setErrorString(reason); }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_hold) {
            m_held.append(data, size);
            // Held bytes are reported as written, so the caller sees success until a flush.
            return size;
        }
        return pass(data, size);
    }

private:
    qint64 pass(const char *data, qint64 size)
    {
        qint64 take = size;
        if (m_limit >= 0)
            take = std::min(size, m_limit - m_written);
        // A write of zero bytes still reaches the target even when no room is left.
        if (take <= 0 && size > 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 written = m_target.write(data, take);
        if (written < 0) {
            setErrorString(m_target.errorString());
            return -1;
        }
        m_written += written;
        // A short write returns its count and also sets the full-disk error.
        if (written < size)
            setErrorString(QStringLiteral("No space left on device"));
        return written;
    }

    QIODevice &m_target;
    qint64 m_limit;
    bool m_hold;
    QByteArray m_held;
    qint64 m_written = 0;
};

class FailingAtomicFile : public FileIO::AtomicFile
{
public:
    FailingAtomicFile(std::unique_ptr<FileIO::AtomicFile> target, qint64 limit, bool hold, bool failCommit)
        : m_target(std::move(target))
        , m_device(m_target->device(), limit, hold)
        , m_failCommit(failCommit)
    {
    }

    QIODevice &device() override { return m_device; }

    // Held bytes go first; if they fail, the target is not flushed.
    bool flush() override { return m_device.flushHeld() && m_target->flush(); }

    bool commit() override
    {
        if (m_failCommit) {
            // The real writer is cancelled, so the old file stays in place.
            m_target->cancel();
            m_device.fail(QStringLiteral("Cannot rename the temporary file"));
            return false;
        }
        m_device.flushHeld(); // its failure goes unseen here, as in a buffered QSaveFile
        if (m_target->commit())
            return true;
        // The target's error is copied onto the wrapping device, where callers read it.
        m_device.fail(m_target->device().errorString());
        return false;
    }

    void cancel() override { m_target->cancel(); }

    bool syncFolder() override
    {
        if (m_target->syncFolder())
            return true;
        m_device.fail(m_target->device().errorString());
        return false;
    }

private:
    std::unique_ptr<FileIO::AtomicFile> m_target;
    LimitedDevice m_device;
    bool m_failCommit;
};

} // namespace

// install hands back the devices it replaces; the destructor installs them again.
FailingDevices::FailingDevices()
    : m_previous(FileIO::Devices::install(this))
{
}

FailingDevices::~FailingDevices()
{
    FileIO::Devices::install(m_previous);
}

int FailingDevices::openForReading(const QString &path, const QStringList &within)
{
    if (m_failReading) {
        // errno is set as a failed open sets it.
        errno = EACCES;
        return -1;
    }
    return FileIO::Devices::openForReading(path, within);
}

std::unique_ptr<FileIO::AtomicFile> FailingDevices::atomicWriter(const QString &path, FileIO::AtLink atLink,
                                                                 const QStringList &within)
{
    return std::make_unique<FailingAtomicFile>(FileIO::Devices::atomicWriter(path, atLink, within), m_writeLimit,
                                               m_holdWrites, m_failCommitting);
}

int FailingDevices::createFile(int folder, const QByteArray &name)
{
    if (m_createError != 0) {
        errno = m_createError;
        return -1;
    }
    return FileIO::Devices::createFile(folder, name);
}

bool FailingDevices::syncFolder(int folder)
{
    // The folder's path is read through its /proc link and recorded before any failure, so failed
    // syncs are listed too.
    m_syncedFolders.append(QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(folder)));
    if (m_failSyncingFolder) {
        errno = EIO;
        return false;
    }
    return FileIO::Devices::syncFolder(folder);
}
