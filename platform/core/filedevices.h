#pragma once

#include <QString>

#include <memory>

class QIODevice;

namespace FileIO {

// The file an atomic write goes through: bytes are written to its device (opened by
// the writer), flushed, then it is committed (it replaces the file at its path) or
// cancelled (the file at the path stays as it was).
class AtomicFile
{
public:
    virtual ~AtomicFile();
    virtual QIODevice &device() = 0;
    virtual bool flush() = 0;  // every byte written reaches the file; on failure the device's errorString() tells why
    virtual bool commit() = 0; // on failure the device's errorString() tells why
    virtual void cancel() = 0;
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
