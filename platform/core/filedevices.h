#pragma once

#include <QString>

#include <memory>

class QIODevice;

namespace FileIO {

// The file an atomic write goes through: bytes are written to its device (opened by
// the writer), flushed to the disk, then it is committed (it replaces the file at its
// path) or cancelled (the file at the path stays as it was); after a commit the folder
// is synced, so that the replacement itself is on the disk. On failure the device's
// errorString() tells why.
class AtomicFile
{
public:
    virtual ~AtomicFile();
    virtual QIODevice &device() = 0;
    // Every byte written is on the disk: a file system that takes writes into memory may
    // report only here that it cannot store them (a full disk, a quota, a failing disk).
    virtual bool flush() = 0;
    virtual bool commit() = 0;
    virtual void cancel() = 0;
    // After a commit: the folder's entry for the new file is on the disk, so that a power
    // cut cannot bring the old file back.
    virtual bool syncFolder() = 0;
};

// Where whole-file reads and atomic writes get their files: the files on disk (a
// descriptor from open(2), a QSaveFile). Tests install others that fail on purpose, so
// that the error paths run for any user, root included.
class Devices
{
public:
    virtual ~Devices();

    // Opens path for reading without waiting (O_RDONLY | O_NONBLOCK | O_CLOEXEC: a pipe
    // without a writer opens at once instead of waiting for one). Returns the descriptor,
    // or -1 with errno set.
    virtual int openForReading(const QString &path);
    // An unopened atomic file for writing path.
    virtual std::unique_ptr<AtomicFile> atomicWriter(const QString &path);

    // The devices in use: the installed ones, else the files on disk.
    static Devices &current();
    // Installs devices (nullptr restores the files on disk); returns the ones before.
    static Devices *install(Devices *devices);
};

} // namespace FileIO
