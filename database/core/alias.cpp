#include "alias.h"

#include "bytestream.h"
#include "exception.h"
#include "paths.h"
#include "savefile.h"

#include <QDir>

QString TAliasManager::AliasName(int Index) const
{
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

void TAliasManager::SaveToFile(const QString &Path) const
{
    FileIO::writeAtomically(Path, SaveToBytes());
}

void TAliasManager::LoadFromFile(const QString &Path)
{
    Clear();
    const QByteArray bytes = FileIO::readAll(Path);
    try {
        LoadFromBytes(bytes);
    } catch (const EReadError &e) {
        throw EReadError(QStringLiteral("Cannot read the database list \"%1\". %2")
                             .arg(QDir::toNativeSeparators(Path), e.message()));
    }
}

bool IsAliasFileName(const QString &FileName)
{
    const QString name = Paths::fromStored(FileName);
    if (name.isEmpty())
        return true;
    if (name.startsWith(u'/') || name.contains(u':'))
        return false;
    const QString folder = QStringLiteral("/data/");
    return Paths::isInside(folder, Paths::join(folder, name));
}

QString AliasFilePath(const QString &DataDir, const QString &FileName)
{
    if (!IsAliasFileName(FileName))
        throw Exception(QStringLiteral("The database file name \"%1\" does not name a file in the data folder \"%2\".")
                            .arg(FileName, QDir::toNativeSeparators(DataDir)));
    return Paths::resolveIn(DataDir, FileName);
}
