#pragma once

#include <QByteArray>
#include <QString>

// Whole-file reading and atomic writing. Both raise Exception with a message for the user.
// Their files come from FileIO::Devices (filedevices.h), where tests put failing ones.
namespace FileIO {

// Writes bytes to path through a temporary file that replaces path only when every byte
// was written; on failure the previous file is untouched and Exception is raised:
// "Cannot create file "<path>". <reason>".
void writeAtomically(const QString &path, const QByteArray &bytes);

// Reads the whole file; raises Exception "Cannot open file "<path>". <reason>" on failure.
QByteArray readAll(const QString &path);

} // namespace FileIO
