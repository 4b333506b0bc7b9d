#pragma once

#include "exception.h"

#include <QString>

// A file that does not start with the database header "CDT2".
class EBadFileFormat : public Exception
{
public:
    EBadFileFormat() : Exception(QStringLiteral("This is not a valid *.mdx data file")) {}
};

// An index outside a list: "List index out of bounds (<index>)".
class EListError : public Exception
{
public:
    explicit EListError(qint64 index)
        : Exception(QStringLiteral("List index out of bounds (%1)").arg(index)) {}
};

// Damaged or truncated data: a read past the end, or a count or length that the
// remaining bytes cannot hold.
class EReadError : public Exception
{
public:
    explicit EReadError(QString message) : Exception(std::move(message)) {}
};

// A text that cannot be written in code page 1252.
class EWriteError : public Exception
{
public:
    explicit EWriteError(QString message) : Exception(std::move(message)) {}
};
