#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Bounds-checked little-endian reader over bytes held in memory. The reader keeps a
// reference: the bytes must outlive it. Every failed read raises EReadError before
// anything is allocated for it, and leaves the position unchanged.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray &data);
    ByteReader(QByteArray &&) = delete; // would read freed bytes

    qint32 readInt32();
    // One byte: 0 is false, any other value true.
    bool readBool();
    // An IEEE 754 double, little-endian (8 bytes).
    double readDouble();
    // A Stream string: int32 byte count, then that many code page 1252 bytes.
    QString readString();
    // The raw bytes of a Stream string (count included in the check, not the result).
    QByteArray readStringBytes();
    QByteArray readBytes(qint64 count);
    void skip(qint64 count);

    // Reads an int32 count of records that take at least minRecordSize bytes each and
    // checks that it is not negative and that the remaining bytes can hold that many
    // records. `what` names the records for the message ("materials").
    qint32 readCount(qint64 minRecordSize, const char *what);
    // Checks an already read count in the same way.
    void checkCount(qint64 count, qint64 minRecordSize, const char *what) const;

    qint64 remaining() const { return m_size - m_pos; }
    qint64 pos() const { return m_pos; }
    qint64 size() const { return m_size; }
    bool atEnd() const { return m_pos >= m_size; }

private:
    void need(qint64 count) const;
    // Reads and checks a Stream string's byte count.
    qint32 readLength();

    const char *m_data;
    qint64 m_size;
    qint64 m_pos = 0;
};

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
