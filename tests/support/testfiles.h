#pragma once

#include <QByteArray>
#include <QString>

// Writes bytes to path, making its folder when missing; a failure fails the test.
void writeFile(const QString &path, const QByteArray &bytes);

// The whole file at path, or nothing when it cannot be read.
QByteArray readFile(const QString &path);
