#pragma once

#include "filedevices.h"

#include <QStringList>

#include <cerrno>

// File devices for tests that fail on purpose, as a full disk, a failed rename or an
// unreadable file would: the error paths of reading and atomic writing run for any user,
// root included. Installs itself while it lives; what is not set to fail uses the files
// on disk.
class FailingDevices : public FileIO::Devices
{
public:
    FailingDevices();
    ~FailingDevices() override;
    FailingDevices(const FailingDevices &) = delete;
    FailingDevices &operator=(const FailingDevices &) = delete;

    // Reading: files cannot be opened ("Permission denied").
    void failReading() { m_failReading = true; }
    // Writing: the new file cannot be created; the system gives error as its reason
    // (EACCES "Permission denied", EROFS "Read-only file system", ...).
    void failCreating(int error = EACCES) { m_createError = error; }
    // Writing: the device takes bytes bytes, then reports "No space left on device".
    void failWritingAfter(qint64 bytes) { m_writeLimit = bytes; }
    // Writing: every write is taken and held, as a file system does that keeps writes in
    // memory; flushing (syncing) passes bytes bytes to the file, then reports "No space
    // left on device". A commit without a flush puts the cut file in place and reports
    // success, as QSaveFile does, which pays no heed to a failed sync.
    void failFlushingAfter(qint64 bytes)
    {
        m_holdWrites = true;
        m_writeLimit = bytes;
    }
    // Writing: every byte is written, but putting the file in place fails.
    void failCommitting() { m_failCommitting = true; }
    // Writing: the new file replaces the old one, but syncing the folder then fails
    // ("Input/output error").
    void failSyncingFolder() { m_failSyncingFolder = true; }
    // The real paths of the folders synced after a commit, in order.
    const QStringList &syncedFolders() const { return m_syncedFolders; }

    int openForReading(const QString &path, const QStringList &within) override;
    std::unique_ptr<FileIO::AtomicFile> atomicWriter(const QString &path, FileIO::AtLink atLink,
                                                     const QStringList &within) override;
    int createFile(int folder, const QByteArray &name) override;
    bool syncFolder(int folder) override;

private:
    FileIO::Devices *m_previous = nullptr;
    bool m_failReading = false;
    int m_createError = 0; // 0: created
    qint64 m_writeLimit = -1; // -1: no limit
    bool m_failCommitting = false;
    bool m_holdWrites = false;
    bool m_failSyncingFolder = false;
    QStringList m_syncedFolders;
};
