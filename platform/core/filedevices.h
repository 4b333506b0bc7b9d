#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;

namespace FileIO {

// What an atomic write does with a symbolic link at path: follow it (the file it leads to
// is replaced), or replace the link itself by the new file, so that a link planted in a
// folder that others fill cannot lead the write out of it.
enum class AtLink { Follow, Replace };

// The file an atomic write goes through: bytes are written to its device (opened by
// the writer: a new file beside the one it replaces, in the folder where that one is),
// flushed to the disk, then it is committed (it replaces the file at its path) or
// cancelled (the file at the path stays as it was); after a commit the folder is synced,
// so that the replacement itself is on the disk. On failure the device's errorString()
// tells why.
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
    // After a commit: the entry for the new file in the folder where the commit put it is
    // on the disk, so that a power cut cannot bring the old file back.
    virtual bool syncFolder() = 0;
};

// Where whole-file reads and atomic writes get their files: the files on disk. Tests
// install others that fail on purpose, so that the error paths run for any user, root
// included.
class Devices
{
public:
    virtual ~Devices();

    // Opens path for reading without waiting (O_RDONLY | O_NONBLOCK | O_CLOEXEC: a pipe
    // without a writer opens at once instead of waiting for one), within the folders
    // (beneath.h: judged and opened in one step). Returns the descriptor, or -1 with errno
    // set.
    virtual int openForReading(const QString &path, const QStringList &within);
    // An unopened atomic file for writing path within the folders.
    virtual std::unique_ptr<AtomicFile> atomicWriter(const QString &path, AtLink atLink, const QStringList &within);

    // The system calls of an atomic write that a file system may refuse. createFile makes
    // the new file name in folder (a descriptor) for writing, with O_CREAT | O_EXCL;
    // returns the descriptor, or -1 with errno set (a read-only file system, no room for
    // a file, no permission).
    virtual int createFile(int folder, const QByteArray &name);
    // Syncs folder (a descriptor of the folder the new file was put in). A folder that
    // cannot be opened for reading (one the user may only write to) cannot be synced: the
    // system then stores its entry in its own time, which counts as done. False with
    // errno set.
    virtual bool syncFolder(int folder);

    // The devices in use: the installed ones, else the files on disk.
    static Devices &current();
    // Installs devices (nullptr restores the files on disk); returns the ones before.
    static Devices *install(Devices *devices);
};

} // namespace FileIO
