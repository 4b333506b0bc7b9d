/*
 * Keeps an ordered list of owned aliases, each pairing an alias name with a database file name,
 * and turns it into bytes and back: a magic number, a count, then each alias's name followed by
 * its file name, read in the same order. Loading clears the list first and replaces it only after
 * every alias has been read, so a read error leaves the list empty. The free functions check a
 * stored file name against the data folder, both as written and after links are resolved, and give
 * the folder list that the file reads and writes are bounded by.
 */
#include "alias.h"

#include "bytestream.h"
#include "exception.h"
#include "paths.h"
#include "savefile.h"

#include <QDir>
#include <QFileInfo>

QString TAliasManager::AliasName(int Index) const
{
    // A negative index throws, while an index at or past Count() gives an empty string instead.
    if (Index < 0)
        throw EListError(Index);
    return Index < Count() ? Items[size_t(Index)]->AliasName : QString();
}

QString TAliasManager::FileName(int Index) const
{
    if (Index < 0)
        throw EListError(Index);
    return Index < Count() ? Items[size_t(Index)]->FileName : QString();
}

void TAliasManager::Add(const QString &AliasName, const QString &FileName)
{
    Items.push_back(std::make_unique<TAlias>(TAlias{FileName, AliasName}));
}

QByteArray TAliasManager::SaveToBytes() const
{
    QByteArray bytes;
    ByteWriter writer(bytes);
    writer.writeInt32(Magic);
    writer.writeInt32(Count());
    for (const auto &alias : Items) {
        writer.writeString(alias->AliasName);
        writer.writeString(alias->FileName);
    }
    return bytes;
}

void TAliasManager::LoadFromBytes(const QByteArray &bytes)
{
    Clear();
    ByteReader reader(bytes);
    const qint32 magic = reader.readInt32();
    if (magic != Magic)
        throw EReadError(QStringLiteral("It is not a database list: it starts with %1 instead of %2.")
                             .arg(magic).arg(Magic));
    const qint32 count = reader.readCount(8, "aliases");
    // Built apart and moved into Items only at the end, so a failing read part-way never leaves a
    // partial list.
    std::vector<std::unique_ptr<TAlias>> items;
    items.reserve(size_t(count));
    for (qint32 i = 0; i < count; ++i) {
        auto alias = std::make_unique<TAlias>();
        alias->AliasName = reader.readString();
        alias->FileName = reader.readString();
        items.push_back(std::move(alias));
    }
    Items = std::move(items);
}

void TAliasManager::SaveToFile(const QString &Path, const QStringList &within) const
{
    FileIO::writeAtomically(Path, SaveToBytes(), FileIO::AtLink::Follow, within);
}

void TAliasManager::LoadFromFile(const QString &Path, const QStringList &within)
{
    Clear();
    // The read is capped at FileIO::MaxReadBytes and bounded by within; only EReadError from
    // parsing is rewrapped with the file's path.
    const QByteArray bytes = FileIO::readAll(Path, FileIO::MaxReadBytes, within);
    try {
        LoadFromBytes(bytes);
    } catch (const EReadError &e) {
        throw EReadError(QStringLiteral("Cannot read the database list \"%1\". %2")
                             .arg(QDir::toNativeSeparators(Path), e.message()));
    }
}

namespace {

// The file name joined to the data folder stays inside it as written ("." and ".." taken
// into account), with no drive or scheme.
bool staysInsideAsWritten(const QString &DataDir, const QString &name)
{
    // A leading '/' or any ':', as in "/db.mdx" or "C:db.mdx", fails before the path is even
    // joined.
    if (name.startsWith(u'/') || name.contains(u':'))
        return false;
    return Paths::isInside(DataDir, Paths::join(DataDir, name));
}

QString shownFolder(const QString &DataDir)
{
    return QDir::toNativeSeparators(DataDir);
}

enum class NameFault { None, LeavesFolder, LeadsThroughLink };

// What keeps the alias file name from naming a file in the data folder; path is the file
// it names.
NameFault aliasNameFault(const QString &DataDir, const QString &FileName, QString &path)
{
    // An empty name skips both checks and gives None, with path set to whatever resolveIn makes of
    // it.
    const QString name = Paths::fromStored(FileName);
    if (!name.isEmpty() && !staysInsideAsWritten(DataDir, name))
        return NameFault::LeavesFolder;
    path = Paths::resolveIn(DataDir, FileName);
    // Passing the written check is not enough: an empty real path means a link carries the file
    // out of the folder.
    if (!name.isEmpty() && Paths::realPathInside(DataDir, path).isEmpty())
        return NameFault::LeadsThroughLink;
    return NameFault::None;
}

} // namespace

bool IsAliasFileName(const QString &DataDir, const QString &FileName)
{
    QString path;
    return aliasNameFault(DataDir, FileName, path) == NameFault::None;
}

QString AliasFilePath(const QString &DataDir, const QString &FileName)
{
    QString path;
    switch (aliasNameFault(DataDir, FileName, path)) {
    case NameFault::LeavesFolder:
        throw Exception(QStringLiteral("The database file name \"%1\" does not name a file in the data folder \"%2\".")
                            .arg(FileName, shownFolder(DataDir)));
    case NameFault::LeadsThroughLink:
        throw Exception(QStringLiteral("The database file name \"%1\" leads through a link out of the data folder \"%2\".")
                            .arg(FileName, shownFolder(DataDir)));
    case NameFault::None:
        break;
    }
    return path;
}

QStringList WithinDataFolder(const QString &DataDir, const QString &Path)
{
    if (DataDir.isEmpty() || Path.isEmpty())
        return {};
    const QString realFolder = QFileInfo(DataDir).canonicalFilePath();
    if (realFolder.isEmpty())
        return {}; // no data folder: no link in it
    const QFileInfo info(Path);
    const QString realParent = QFileInfo(info.absolutePath()).canonicalFilePath();
    // Inside either as written or by its real parent folder; appending '/' keeps a real folder
    // "/x/data2" from counting as inside "/x/data".
    const bool inDataFolder = Paths::isInside(DataDir, Path)
                              || (!realParent.isEmpty()
                                  && (realParent == realFolder || realParent.startsWith(realFolder + u'/')));
    if (!inDataFolder)
        return {};
    // A file in the data folder that leads outside through a link throws, whereas a file outside
    // the folder gives an empty list.
    if (Paths::realPathInside(DataDir, Path).isEmpty())
        throw Exception(QStringLiteral("The file \"%1\" leads through a link out of the data folder \"%2\".")
                            .arg(QDir::toNativeSeparators(Path), shownFolder(DataDir)));
    return {DataDir};
}
