#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

class QIODevice;

// Bounds-checked little-endian reader over bytes held in memory, or over the next bytes
// of a device read piece by piece. The memory reader keeps a reference: the bytes must
// outlive it. Every failed read raises EReadError before anything is allocated for it, and
// leaves the position unchanged.
//
// The slices that readStringSlice and readSlice hand out keep their bytes in storage that
// the reader keeps for them alone: large chunks of memory of their own, which hold the
// slices' bytes one after another. A device is read into that storage itself, right
// behind the slices it keeps (the system asked to supply the memory of each piece before
// it is read), so that the bytes of a slice are read once, into the place where they
// stay; whatever else was read there is read over by the next piece. What a reader has
// not handed out is given back to the system when it moves on to another chunk and when
// it is destroyed.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray &data);
    ByteReader(QByteArray &&) = delete; // would read freed bytes
    // Reads the next size bytes of device (its size from its current position, for a
    // file), at least piece bytes at a time. A device that delivers fewer bytes than that
    // raises EReadError when the missing bytes are needed; a device error raises EReadError
    // with the device's message.
    static constexpr qint64 DefaultPiece = 1024 * 1024;
    ByteReader(QIODevice &device, qint64 size, qint64 piece = DefaultPiece);
    ByteReader(const ByteReader &) = delete;
    ByteReader &operator=(const ByteReader &) = delete;
    ~ByteReader();

    qint32 readInt32();
    // One byte: 0 is false, any other value true.
    bool readBool();
    // An IEEE 754 double, little-endian (8 bytes).
    double readDouble();
    // A Stream string: int32 byte count, then that many code page 1252 bytes.
    QString readString();
    // The same, but a text equal to one of the last few read this way shares their
    // storage instead of being allocated again (for names that repeat from record to record).
    QString readSharedString();
    // The bytes of a Stream string, kept undecoded in the storage of slices (see above):
    // many slices cost no allocation each, and what slices keep alive is their own bytes
    // (with gaps of at most an eighth of a slice's size, or its alignment, before it),
    // never the rest of the file. An empty slice has no storage.
    struct Slice
    {
        std::shared_ptr<const char> bytes; // the first byte, sharing the storage's ownership
        qsizetype size = 0;
    };
    Slice readStringSlice();
    // The next count bytes, kept in the same way, starting on a multiple of alignment (a
    // power of two: 1, 2, 4 or 8).
    Slice readSlice(qint64 count, qint64 alignment = 1);
    QByteArray readBytes(qint64 count);
    // The next count bytes where they lie, without copying them: valid until the next read.
    const char *readView(qint64 count);
    void skip(qint64 count);

    // Reads an int32 count of records that take at least minRecordSize bytes each and
    // checks that it is not negative and that the remaining bytes can hold that many
    // records. `what` names the records for the message ("materials").
    qint32 readCount(qint64 minRecordSize, const char *what);
    // Checks an already read count in the same way.
    void checkCount(qint64 count, qint64 minRecordSize, const char *what) const;

    // Bytes of memory that the storage of slices of all readers takes now: the slices'
    // bytes and their gaps, in whole pages of the system, and the pieces of a device that
    // a reader still has at hand.
    static qint64 sliceStorageBytes();

    qint64 remaining() const { return m_size - m_pos; }
    qint64 pos() const { return m_pos; }
    qint64 size() const { return m_size; }
    bool atEnd() const { return m_pos >= m_size; }

private:
    // Makes sure that count bytes from the position are at hand (reading them from the
    // device when needed), else raises EReadError.
    void need(qint64 count)
    {
        if (count > m_end - m_pos || count < 0)
            fill(count);
    }
    void fill(qint64 count);
    // The byte at the position.
    const char *current() const { return m_data + (m_pos - m_base); }
    // Reads and checks a Stream string's byte count.
    qint32 readLength();

    // Makes room for size bytes behind what the storage of slices keeps, at the next
    // multiple of alignment, after moving the count bytes at from there (from may lie in
    // the storage itself); returns that place.
    char *storeRoom(qint64 size, const char *from, qint64 count, qint64 alignment);
    // Keeps the size bytes at hand at the position as a slice and moves past them.
    Slice keep(qint64 size, qint64 alignment);

    struct Chunk;
    const char *m_data;  // the bytes at hand; m_data[0] is the byte at m_base
    qint64 m_size;       // all bytes, at hand or still on the device
    qint64 m_pos = 0;
    qint64 m_base = 0;
    qint64 m_end;        // one past the last byte at hand
    QIODevice *m_device = nullptr;
    qint64 m_piece = 0;
    // The chunk of the storage of slices being filled; the bytes at hand of a device lie in it.
    std::shared_ptr<Chunk> m_store;
    qint64 m_kept = 0; // its bytes before this offset are kept for slices
    QString m_shared[4]; // the texts that readSharedString hands out again
    int m_nextShared = 0;
};

// The int32 stored little-endian at bytes.
inline qint32 int32At(const char *bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    return qint32(quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24));
}

// Little-endian writer that appends to a byte array.
class ByteWriter
{
public:
    explicit ByteWriter(QByteArray &target) : m_out(target) {}

    void writeInt32(qint32 value);
    void writeDouble(double value);
    // Writes 1 for true and 0 for false.
    void writeBool(bool value);
    // A Stream string in code page 1252. A character that the code page cannot hold
    // raises EWriteError naming the text; nothing is written then.
    void writeString(const QString &text);
    // The message writeString raises for text, or an empty string when the code page can
    // hold every character of it.
    static QString unencodableMessage(const QString &text);
    void writeBytes(const QByteArray &bytes);
    void writeBytes(const char *data, qint64 size);
    void reserve(qint64 extra);

    QByteArray &buffer() { return m_out; }

private:
    QByteArray &m_out;
};
