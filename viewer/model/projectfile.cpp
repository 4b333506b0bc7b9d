/*
 * Reads and writes project files. read dispatches on the leading int32 to the reader for Magic or
 * OldMagic, which fills a ProjectData in stream order and ends with the cutting list; rich-text
 * blocks that RichTextBlock::beyond flags are then refused. write always emits the Magic layout,
 * so an old-format file is stored in the current layout when it is saved.
 */
#include "projectfile.h"

#include "bytestream.h"
#include "cuttinglist.h"
#include "dberrors.h"
#include "exception.h"
#include "richtextblock.h"
#include "savefile.h"

#include <QFileInfo>

#include <cmath>

namespace {

const QString StreamReadError = QStringLiteral("Stream read error");

// Every read error of a project body carries the one message of the format.
template<typename Read>
auto streamRead(Read &&read)
{
    try {
        // Every EReadError is replaced by one carrying the format's message, so a short read gives
        // the same text wherever it happens.
        return read();
    } catch (const EReadError &) {
        throw EReadError(StreamReadError);
    }
}

qint32 readInt(ByteReader &reader)
{
    return streamRead([&] { return reader.readInt32(); });
}

QString readString(ByteReader &reader)
{
    return streamRead([&] { return reader.readString(); });
}

// A blob: int32 count, then that many bytes; a negative count or one past the end is
// refused before anything is allocated.
QByteArray readBlob(ByteReader &reader)
{
    const qint32 count = readInt(reader);
    if (count < 0 || count > reader.remaining())
        throw EReadError(StreamReadError);
    return reader.readBytes(count);
}

void skipString(ByteReader &reader)
{
    // The three leading strings of the old layout are not kept; only their lengths are checked
    // before they are skipped.
    const qint32 count = readInt(reader);
    if (count < 0 || count > reader.remaining())
        throw EReadError(StreamReadError);
    reader.skip(count);
}

void skip(ByteReader &reader, qint64 count)
{
    if (count > reader.remaining())
        throw EReadError(StreamReadError);
    reader.skip(count);
}

ProjectFont readFont(ByteReader &reader)
{
    ProjectFont font;
    font.Name = readString(reader);
    font.Size = readInt(reader);
    font.Color = readInt(reader);
    return font;
}

void writeBlob(ByteWriter &writer, const QByteArray &blob)
{
    writer.writeInt32(qint32(blob.size()));
    writer.writeBytes(blob);
}

void writeFont(ByteWriter &writer, const ProjectFont &font)
{
    writer.writeString(font.Name);
    writer.writeInt32(font.Size);
    writer.writeInt32(font.Color);
}

} // namespace

ProjectData::ProjectData() : CuttingList(std::make_unique<TCuttingList>()) {}
ProjectData::~ProjectData() = default;
ProjectData::ProjectData(ProjectData &&) noexcept = default;
ProjectData &ProjectData::operator=(ProjectData &&) noexcept = default;

void ReadProject(ByteReader &reader, ProjectData &data)
{
    data.HasTitle = true;
    data.Database = readInt(reader);
    data.View = readInt(reader);
    data.Summary = readBlob(reader);
    data.Evaluation = readBlob(reader);
    // Line breaks are stored as CR LF and turned back into LF here.
    data.Title = ProjectFile::titleFromFile(readString(reader));
    data.TitleFont = readFont(reader);
    data.GridFont = readFont(reader);
    data.CuttingList->LoadFromStream(reader);
}

void ReadOldProject(ByteReader &reader, ProjectData &data)
{
    data.HasTitle = false;
    skipString(reader);
    skipString(reader);
    skipString(reader);
    data.Database = readInt(reader);
    skip(reader, 2);
    const qint32 a = readInt(reader);
    const qint32 b = readInt(reader);
    // The two old flags map to a view: a nonzero first flag gives 2, otherwise a nonzero second
    // gives 1, otherwise 0.
    data.View = a != 0 ? 2 : (b != 0 ? 1 : 0);
    data.Summary = readBlob(reader);
    data.Evaluation = readBlob(reader);
    const qint32 skipped = readInt(reader);
    if (skipped < 0)
        throw EReadError(StreamReadError);
    skip(reader, skipped);
    skip(reader, 60 + 4);
    data.CuttingList->LoadFromStream(reader);
}

namespace ProjectFile {

ProjectData read(const QByteArray &bytes)
{
    // Fewer than 4 bytes cannot hold the leading int32, so the file is refused before any reading.
    if (bytes.size() < 4)
        throw EBadFile();
    ByteReader reader(bytes);
    const qint32 magic = reader.readInt32();
    // data is returned only after the reader and the block checks pass, so an exception leaves the
    // caller no partial project.
    ProjectData data;
    if (magic == Magic)
        ReadProject(reader, data);
    else if (magic == OldMagic)
        ReadOldProject(reader, data);
    else
        throw EBadFile();
    // Refused before anything is shown: Qt would take minutes to read or lay it out.
    const struct {
        const QByteArray &block;
        const char *part;
    } blocks[] = {{data.Summary, "search summary"}, {data.Evaluation, "evaluation"}};
    for (const auto &b : blocks) {
        // beyond gives an empty text for a block it accepts, and otherwise the reason that goes
        // into the message.
        const QString why = RichTextBlock::beyond(b.block);
        if (!why.isEmpty())
            throw Exception(QStringLiteral("The %1 of this project %2 and cannot be opened.").arg(QLatin1String(b.part), why));
    }
    return data;
}

QByteArray write(const ProjectData &data)
{
    QByteArray bytes;
    ByteWriter writer(bytes);
    writer.reserve(64 + data.Summary.size() + data.Evaluation.size());
    writer.writeInt32(Magic);
    writer.writeInt32(data.Database);
    writer.writeInt32(data.View);
    writeBlob(writer, data.Summary);
    writeBlob(writer, data.Evaluation);
    writer.writeString(titleToFile(data.Title));
    writeFont(writer, data.TitleFont);
    writeFont(writer, data.GridFont);
    data.CuttingList->SaveToStream(writer);
    return bytes;
}

ProjectData load(const QString &path)
{
    return read(FileIO::readAll(path));
}

void save(const QString &path, const ProjectData &data)
{
    FileIO::writeAtomically(path, write(data));
}

QString titleToFile(const QString &text)
{
    QString out = text;
    // "a\nb" is written as "a\r\nb"; titleFromFile turns both "\r\n" and a lone "\r" back into
    // "\n".
    out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return out;
}

QString titleFromFile(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

qint32 pointsFromPixels(int pixels)
{
    // Uses 72 points per 96 pixels: 16 pixels gives 12, and 13 pixels gives 9.75, which rounds to
    // 10.
    return qint32(std::nearbyint(pixels * 72.0 / 96.0));
}

QString withProjectExtension(const QString &path)
{
    // The extension starts at the last dot of the file's own name, not of a folder.
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    const int dot = int(path.lastIndexOf(QLatin1Char('.')));
    if (dot > slash) {
        // The comparison ignores letter case, so "plan.PJX" is kept while "plan.txt" becomes
        // "plan.pjx".
        if (path.mid(dot).toUpper() == QLatin1String(".PJX"))
            return path;
        return path.left(dot) + QStringLiteral(".pjx");
    }
    // A path with no dot in the file name, such as "dir.v2/plan", gets ".pjx" appended.
    return path + QStringLiteral(".pjx");
}

} // namespace ProjectFile
