#include "databasefile.h"

#include "bytestream.h"
#include "savefile.h"

#include "exception.h"

#include <QFile>

#include <cstring>

namespace {

constexpr char kHeader[] = "CDT2";
constexpr qint64 kHeaderSize = 8;

template <typename Materials>
QByteArray serializeAll(const TConfiguration &config, const Materials &materials, qint32 count)
{
    QByteArray bytes;
    ByteWriter writer(bytes);
    qint64 expected = 4096; // header and configuration, grown as needed
    for (const auto &material : materials)
        expected += material->RecordSize();
    writer.reserve(expected);
    writer.writeInt32(4);
    writer.writeBytes(kHeader, 4);
    config.SaveToStream(writer);
    writer.writeInt32(count);
    for (const auto &material : materials)
        material->SaveToStream(writer);
    return bytes;
}

// Adapts the material list's entries to the pointer form of the loop above.
struct ListObjects
{
    const TMaterialList &list;
    struct Iterator
    {
        decltype(list.begin()) it;
        const TXMaterial *operator*() const { return it->Object.get(); }
        Iterator &operator++() { ++it; return *this; }
        bool operator!=(const Iterator &o) const { return it != o.it; }
    };
    Iterator begin() const { return {list.begin()}; }
    Iterator end() const { return {list.end()}; }
};

} // namespace

namespace DatabaseFile {

void checkHeader(const QByteArray &bytes)
{
    // A length field other than 4 can never match, nor can a file shorter than the header.
    static const char expected[kHeaderSize] = {4, 0, 0, 0, 'C', 'D', 'T', '2'};
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.constData(), expected, kHeaderSize) != 0)
        throw EBadFileFormat();
}

TLoadedDatabase parse(const QByteArray &bytes)
{
    checkHeader(bytes);
    ByteReader reader(bytes);
    reader.skip(kHeaderSize);
    return parseRecords(reader);
}

TLoadedDatabase parseRecords(ByteReader &reader)
{
    TLoadedDatabase db;
    db.Config = std::make_unique<TConfiguration>();
    db.Config->LoadFromStream(reader);

    const qint32 count = reader.readCount(TXMaterial::MinRecordSize, "materials");
    db.Materials = std::make_unique<TMaterialList>();
    db.Materials->Reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        auto material = std::make_unique<TXMaterial>();
        material->LoadFromStream(reader);
        material->ListIndex = i;
        const QString name = material->Name;
        db.Materials->Add(name, std::move(material));
    }
    return db;
}

TLoadedDatabase load(const QString &path, const QStringList &within)
{
    // The file is read piece by piece as the records are parsed, straight into the
    // reader's buffer, rather than read whole before the parsing starts.
    const std::unique_ptr<QFile> opened = FileIO::openForReading(path, FileIO::MaxReadBytes, true, within);
    QFile &file = *opened;
    const QByteArray header = file.read(kHeaderSize);
    if (file.error() != QFile::NoError)
        FileIO::cannotOpen(path, file.errorString());
    checkHeader(header);
    // Offsets in messages count from the start of the file, as for a parse of its bytes.
    if (!file.seek(0))
        FileIO::cannotOpen(path, file.errorString());
    ByteReader reader(file, file.size());
    reader.skip(kHeaderSize);
    return parseRecords(reader);
}

void install(TLoadedDatabase &&loaded, std::unique_ptr<TConfiguration> &config,
             TMaterialList &materials) noexcept
{
    config = std::move(loaded.Config);
    materials = std::move(*loaded.Materials);
}

QByteArray serialize(const TConfiguration &config, const TMaterialList &materials)
{
    return serializeAll(config, ListObjects{materials}, materials.Count());
}

QByteArray serialize(const TConfiguration &config, const QList<const TXMaterial *> &materials)
{
    return serializeAll(config, materials, qint32(materials.size()));
}

void save(const QString &path, const TConfiguration &config, const TMaterialList &materials,
          const QStringList &within)
{
    FileIO::writeAtomically(path, serialize(config, materials), FileIO::AtLink::Follow, within);
}

void save(const QString &path, const TConfiguration &config, const QList<const TXMaterial *> &materials,
          const QStringList &within)
{
    FileIO::writeAtomically(path, serialize(config, materials), FileIO::AtLink::Follow, within);
}

} // namespace DatabaseFile
