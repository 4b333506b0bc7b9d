#include "bytestream.h"

#include "codepage.h"
#include "dberrors.h"

#include <QIODevice>
#include <QtEndian>

#include <bit>
#include <cstring>
#include <iterator>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

// Texts are narrowed in blocks of this many characters.
constexpr int kBlock = 8;

// Narrows eight characters into dst when all of them are ASCII; false otherwise (dst
// may then hold anything).
inline bool narrowAscii8(const char16_t *src, char *dst)
{
#ifdef __SSE2__
    const __m128i wide = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src));
    // The pack saturates as signed: 0x80 to 0x7FFF leave a byte with its top bit set,
    // and 0x8000 and above show in the top bit of the wide value itself.
    const __m128i narrow = _mm_packus_epi16(wide, wide);
    if ((_mm_movemask_epi8(narrow) | _mm_movemask_epi8(wide)) != 0)
        return false;
    _mm_storel_epi64(reinterpret_cast<__m128i *>(dst), narrow);
    return true;
#else
    char16_t any = 0;
    for (int k = 0; k < kBlock; ++k)
        any |= src[k];
    if (any >= 0x80)
        return false;
    for (int k = 0; k < kBlock; ++k)
        dst[k] = char(src[k]);
    return true;
#endif
}

// Asks the system to back the memory of a large buffer that is about to be filled with
// large pages: filling it then costs one page fault per 2 MB instead of one per 4 KB,
// which would take longer than copying the bytes. Only a hint; nothing else changes.
void preferLargePages(char *data, qint64 size)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    // The whole pages that the buffer touches (a large buffer has a mapping of its own).
    const qintptr page = 4096;
    const qintptr start = qintptr(data) & ~(page - 1);
    const qintptr end = (qintptr(data) + qintptr(size) + page - 1) & ~(page - 1);
    if (size >= 2 * 1024 * 1024)
        madvise(reinterpret_cast<void *>(start), size_t(end - start), MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

// The size of the chunks that the slices of short texts are copied into.
constexpr qsizetype kStoreChunk = 1024 * 1024;

QString damaged(const QString &detail)
{
    return QStringLiteral("The file is damaged or incomplete: %1.").arg(detail);
}

} // namespace

ByteReader::ByteReader(const QByteArray &data)
    : m_data(data.constData()), m_size(data.size()), m_end(data.size())
{
}

ByteReader::ByteReader(QIODevice &device, qint64 size, qint64 piece)
    : m_data(nullptr), m_size(qMax<qint64>(0, size)), m_end(0), m_device(&device), m_piece(qMax<qint64>(1, piece))
{
}

void ByteReader::fill(qint64 count)
{
    if (count > remaining())
        throw EReadError(damaged(QStringLiteral("%1 bytes were expected at offset %2, but only %3 remain")
                                     .arg(count).arg(m_pos).arg(remaining())));
    if (count < 0 || !m_device)
        return;
    // Keep the bytes at hand that are still unread, then read the next piece behind them:
    // at least what is needed. Nothing outside the reader shares the buffer, so it is
    // reused as long as it is large enough.
    const qint64 kept = m_end - m_pos;
    const qint64 wanted = qMin(remaining(), qMax(count, m_piece));
    if (m_buffer.size() < wanted) {
        QByteArray fresh(wanted, Qt::Uninitialized);
        preferLargePages(fresh.data(), wanted);
        if (kept > 0)
            std::memcpy(fresh.data(), current(), size_t(kept));
        m_buffer.swap(fresh);
    } else if (kept > 0) {
        std::memmove(m_buffer.data(), current(), size_t(kept));
    }
    m_data = m_buffer.constData();
    m_base = m_pos;
    qint64 held = kept;
    while (held < wanted) {
        const qint64 got = m_device->read(m_buffer.data() + held, wanted - held);
        if (got < 0)
            throw EReadError(QStringLiteral("The file could not be read: %1.").arg(m_device->errorString()));
        if (got == 0) {
            // The device ended early (a file cut short while it was read).
            m_end = m_pos + held;
            m_size = m_end;
            throw EReadError(damaged(QStringLiteral("%1 bytes were expected at offset %2, but only %3 remain")
                                         .arg(count).arg(m_pos).arg(held)));
        }
        held += got;
    }
    m_end = m_pos + held;
}

qint32 ByteReader::readInt32()
{
    need(4);
    const qint32 value = int32At(current());
    m_pos += 4;
    return value;
}

bool ByteReader::readBool()
{
    need(1);
    const bool value = *current() != 0;
    ++m_pos;
    return value;
}

qint32 ByteReader::readLength()
{
    const qint64 start = m_pos;
    const qint32 length = readInt32();
    if (length < 0 || length > remaining()) {
        m_pos = start;
        throw EReadError(damaged(QStringLiteral("a text at offset %1 claims %2 bytes, but only %3 remain")
                                     .arg(start).arg(length).arg(remaining() - 4)));
    }
    try {
        need(length);
    } catch (...) {
        m_pos = start;
        throw;
    }
    return length;
}

ByteReader::Slice ByteReader::readStringSlice()
{
    const qint32 length = readLength();
    Slice slice;
    if (length > 0) {
        if (length > kStoreChunk / 8) {
            // A long text has storage of its own, as large as the text.
            std::shared_ptr<char[]> own(new char[size_t(length)]);
            std::memcpy(own.get(), current(), size_t(length));
            const char *data = own.get();
            slice = Slice{std::move(own), data, length};
        } else {
            if (m_storeFree < length) {
                // A new chunk, no larger than the rest of the bytes, which hold every text
                // still to come (the free end of the last chunk is never written to).
                const qsizetype chunk = qsizetype(qMin<qint64>(kStoreChunk, m_size - m_pos));
                m_store.reset(new char[size_t(chunk)]);
                m_storeFree = chunk;
                m_storeUsed = 0;
            }
            char *at = m_store.get() + m_storeUsed;
            std::memcpy(at, current(), size_t(length));
            m_storeUsed += length;
            m_storeFree -= length;
            slice = Slice{m_store, at, length};
        }
    }
    m_pos += length;
    return slice;
}

QString ByteReader::readString()
{
    const qint32 length = readLength();
    QString text = Cp1252::toUnicode(current(), length);
    m_pos += length;
    return text;
}

QString ByteReader::readSharedString()
{
    const qint32 length = readLength();
    const char *bytes = current();
    m_pos += length;
    for (const QString &text : m_shared) {
        if (text.size() == length && Cp1252::equals(bytes, length, text))
            return text;
    }
    QString text = Cp1252::toUnicode(bytes, length);
    if (length > 0) {
        m_shared[m_nextShared] = text;
        m_nextShared = (m_nextShared + 1) % int(std::size(m_shared));
    }
    return text;
}

QByteArray ByteReader::readBytes(qint64 count)
{
    return QByteArray(readView(count), count);
}

const char *ByteReader::readView(qint64 count)
{
    skip(count);
    return current() - count;
}

void ByteReader::skip(qint64 count)
{
    if (count < 0)
        throw EReadError(damaged(QStringLiteral("a negative length (%1) at offset %2").arg(count).arg(m_pos)));
    need(count);
    m_pos += count;
}

void ByteReader::checkCount(qint64 count, qint64 minRecordSize, const char *what) const
{
    // Called right after the count was read: it starts four bytes back.
    const qint64 at = qMax<qint64>(0, m_pos - 4);
    if (count < 0)
        throw EReadError(damaged(QStringLiteral("the number of %1 at offset %2 is negative (%3)")
                                     .arg(QLatin1StringView(what)).arg(at).arg(count)));
    if (minRecordSize > 0 && count > remaining() / minRecordSize)
        throw EReadError(damaged(QStringLiteral("the number of %1 at offset %2 is %3, more than the %4 bytes left can hold")
                                     .arg(QLatin1StringView(what)).arg(at).arg(count).arg(remaining())));
}

qint32 ByteReader::readCount(qint64 minRecordSize, const char *what)
{
    const qint64 start = m_pos;
    const qint32 count = readInt32();
    try {
        checkCount(count, minRecordSize, what);
    } catch (...) {
        m_pos = start;
        throw;
    }
    return count;
}

void ByteWriter::writeInt32(qint32 value)
{
    const quint32 v = quint32(value);
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    m_out.append(bytes, 4);
}

void ByteWriter::writeBool(bool value)
{
    m_out.append(value ? '\1' : '\0');
}

namespace {

QString unencodable(const QString &text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    const char32_t code = pair ? QChar::surrogateToUcs4(c, text.at(i + 1).unicode()) : char32_t(c);
    const QString shown = text.size() > 80 ? text.left(77) + QStringLiteral("...") : text;
    return QStringLiteral("The text \"%1\" holds the character \"%2\" (U+%3), which cannot be stored in code page 1252.")
        .arg(shown, text.mid(i, pair ? 2 : 1), QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper());
}

} // namespace

QString ByteWriter::unencodableMessage(const QString &text)
{
    const qsizetype i = Cp1252::firstUnencodable(text);
    return i < 0 ? QString() : unencodable(text, i);
}

void ByteWriter::writeString(const QString &text)
{
    const qsizetype n = text.size();
    if (n > std::numeric_limits<qint32>::max())
        throw EWriteError(QStringLiteral("A text of %1 characters is too long to be stored.").arg(n));
    const qsizetype start = m_out.size();
    m_out.resize(start + 4 + n);
    char *dst = m_out.data() + start + 4;
    const char16_t *src = reinterpret_cast<const char16_t *>(text.utf16());
    // Narrow whole blocks of ASCII characters at once; look up the others one by one.
    for (qsizetype i = 0; i < n;) {
        const qsizetype end = qMin(n, i + kBlock);
        if (end - i == kBlock && narrowAscii8(src + i, dst + i)) {
            i = end;
            continue;
        }
        for (; i < end; ++i) {
            const char16_t c = src[i];
            const int b = (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) ? int(c) : Cp1252::fromUnicode(c);
            if (b < 0) {
                m_out.truncate(start);
                throw EWriteError(unencodable(text, i));
            }
            dst[i] = char(b);
        }
    }
    const quint32 v = quint32(n);
    char *len = m_out.data() + start;
    len[0] = char(v & 0xFF);
    len[1] = char((v >> 8) & 0xFF);
    len[2] = char((v >> 16) & 0xFF);
    len[3] = char((v >> 24) & 0xFF);
}

void ByteWriter::writeBytes(const QByteArray &bytes)
{
    m_out.append(bytes);
}

void ByteWriter::writeBytes(const char *data, qint64 size)
{
    m_out.append(data, size);
}

void ByteWriter::reserve(qint64 extra)
{
    m_out.reserve(m_out.size() + extra);
}

double ByteReader::readDouble()
{
    const quint64 bits = qFromLittleEndian<quint64>(readView(8));
    return std::bit_cast<double>(bits);
}

void ByteWriter::writeDouble(double value)
{
    char bytes[sizeof(quint64)];
    qToLittleEndian(std::bit_cast<quint64>(value), bytes);
    writeBytes(bytes, sizeof bytes);
}
