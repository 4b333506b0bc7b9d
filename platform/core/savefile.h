#pragma once

#include "filedevices.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;

// Whole-file reading and atomic writing. Both raise Exception with a message for the user.
// Their files come from FileIO::Devices (filedevices.h), where tests put failing ones.
namespace FileIO {

// Writes bytes to path through a temporary file that replaces path only when every byte
// is on the disk; on failure the previous file is untouched and Exception is raised:
// "Cannot create file "<path>". <reason>" with the system's reason. Once it has replaced
// path, the folder it was put in is synced too; when that fails the new file stays in
// place and Exception is raised: "The file "<path>" was written, but the system could not
// confirm that it is stored on the disk. <reason>".
// Within folders (beneath.h), path is judged and its folder opened in one step, and the
// new file is put in place in that very folder: nothing is written out of them.
void writeAtomically(const QString &path, const QByteArray &bytes, AtLink atLink = AtLink::Follow,
                     const QStringList &within = {});

// The largest file that is read by a name the programs were given (a project, a database,
// an alias list, the settings, a help page).
constexpr qint64 MaxReadBytes = qint64(1) << 30;

// The file at path, opened for reading, when it is a regular file (links followed) of at
// most maxBytes. What the open found is checked, not the name: a pipe, a device or a
// folder, even one put there a moment before, is refused without a read, so it can
// neither block the program nor feed it without end. Raises Exception "Cannot open file
// "<path>". <reason>" otherwise ("It is not a regular file.", "It is larger than N
// bytes." or the system's reason).
// unbuffered opens it without Qt's read buffer (for readers that fill their own).
// Within folders (beneath.h), path is judged and opened in one step: a name that leads
// out of them is refused ("It leads through a link out of the folder "<folder>".").
std::unique_ptr<QFile> openForReading(const QString &path, qint64 maxBytes = MaxReadBytes, bool unbuffered = false,
                                      const QStringList &within = {});

// Reads the whole file as openForReading allows it; raises Exception "Cannot open file
// "<path>". <reason>" on failure.
QByteArray readAll(const QString &path, qint64 maxBytes = MaxReadBytes, const QStringList &within = {});

// Raises the read error of path: Exception "Cannot open file "<path>". <reason>".
[[noreturn]] void cannotOpen(const QString &path, const QString &reason);

} // namespace FileIO
