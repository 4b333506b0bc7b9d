#pragma once

#include "configuration.h"
#include "materiallist.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

class ByteReader;

// A database read from a file: fresh objects that the caller swaps in on success.
struct TLoadedDatabase
{
    std::unique_ptr<TConfiguration> Config;
    std::unique_ptr<TMaterialList> Materials;
};

// Loading and writing ".mdx" database files: the header (int32 4, "CDT2"), the
// configuration block, the material count and the materials in list order.
namespace DatabaseFile {

// Raises EBadFileFormat unless bytes start with the database header.
void checkHeader(const QByteArray &bytes);

// Parses a whole database image. Raises EBadFileFormat for a wrong header and
// EReadError for damaged or truncated data; nothing of the caller's is touched.
// Materials get ListIndex 0, 1, 2, ... in file order.
TLoadedDatabase parse(const QByteArray &bytes);

// Parses the records that follow the header (configuration, count, materials).
TLoadedDatabase parseRecords(ByteReader &reader);

// Reads and parses the file at path ("Cannot open file ..." when it cannot be read),
// opened within the folders (beneath.h: nothing out of them is read).
TLoadedDatabase load(const QString &path, const QStringList &within = {});

// Puts a database read by load or parse in place of a program's loaded configuration and
// materials. It cannot fail, so a program that reads first and installs afterwards either
// replaces the whole database or, when reading raised, keeps what it had.
void install(TLoadedDatabase &&loaded, std::unique_ptr<TConfiguration> &config,
             TMaterialList &materials) noexcept;

// The bytes of a database. EWriteError when a text cannot be held in code page 1252.
QByteArray serialize(const TConfiguration &config, const TMaterialList &materials);
QByteArray serialize(const TConfiguration &config, const QList<const TXMaterial *> &materials);

// Writes the database to path atomically, within the folders (beneath.h: nothing out of
// them is written): on any failure the previous file is left intact and Exception is
// raised ("Cannot create file ..." or the text error).
void save(const QString &path, const TConfiguration &config, const TMaterialList &materials,
          const QStringList &within = {});
void save(const QString &path, const TConfiguration &config, const QList<const TXMaterial *> &materials,
          const QStringList &within = {});

} // namespace DatabaseFile
