#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;

// Whole-file reading and atomic writing. Both raise Exception with a message for the user.
// Their files come from FileIO::Devices (filedevices.h), where tests put failing ones.
namespace FileIO {

// What an atomic write does with a symbolic link at path: follow it (the file it leads to
// is replaced), or replace the link itself by the new file, so that a link planted in a
// folder that others fill cannot lead the write out of it.
enum class AtLink { Follow, Replace };

// Writes bytes to path through a temporary file that replaces path only when every byte
// was written; on failure the previous file is untouched and Exception is raised:
// "Cannot create file "<path>". <reason>".
void writeAtomically(const QString &path, const QByteArray &bytes, AtLink atLink = AtLink::Follow);

// The largest file that is read by a name the programs were given (a project, a database,
// an alias list, the settings, a help page).
constexpr qint64 MaxReadBytes = qint64(1) << 30;

// The file at path, opened for reading, when it is a regular file (links followed) of at
// most maxBytes; a pipe, a device or a folder is never opened, so it can neither block the
// program nor feed it without end. Raises Exception "Cannot open file "<path>". <reason>"
// otherwise ("not a regular file", "larger than ... bytes", or the system's reason).
// unbuffered opens it without Qt's read buffer (for readers that fill their own).
std::unique_ptr<QFile> openForReading(const QString &path, qint64 maxBytes = MaxReadBytes, bool unbuffered = false);

// Reads the whole file as openForReading allows it; raises Exception "Cannot open file
// "<path>". <reason>" on failure.
QByteArray readAll(const QString &path, qint64 maxBytes = MaxReadBytes);

// Raises the read error of path: Exception "Cannot open file "<path>". <reason>".
[[noreturn]] void cannotOpen(const QString &path, const QString &reason);

} // namespace FileIO
