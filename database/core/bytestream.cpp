#include "bytestream.h"

#include "codepage.h"
#include "dberrors.h"

#include <QIODevice>
#include <QtEndian>

#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <sys/mman.h>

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

// The storage of slices comes in chunks of this size, or of what is left to read when
// that is less, or of a larger piece when one is needed at once.
constexpr qint64 kStoreChunk = 32 * 1024 * 1024;
constexpr qint64 kSystemPage = 4096;
// The alignment that any run of records needs.
constexpr qint64 kRecordAlignment = 8;

qint64 roundUp(qint64 value, qint64 unit)
{
    return (value + unit - 1) / unit * unit;
}

// Bytes that chunks take now, over all readers and the slices they handed out.
std::atomic<qint64> storeBytes{0};

// Has the system supply the memory of the count bytes at from (in a chunk) before a read
// fills them: all their small pages in one call, instead of one fault per page while the
// read copies into them, which takes longer than the copy. Only a hint: where the system
// does not know it (Linux before 5.14) it is not asked again, and the read faults the
// pages in itself.
void prefault(char *from, qint64 count)
{
#ifdef MADV_POPULATE_WRITE
    static std::atomic<bool> known{true};
    if (count <= 0 || !known.load(std::memory_order_relaxed))
        return;
    // The call takes whole pages from a page's start (a chunk starts on one).
    const quintptr start = reinterpret_cast<quintptr>(from) & ~quintptr(kSystemPage - 1);
    const size_t length = size_t(reinterpret_cast<quintptr>(from) + quintptr(count) - start);
    if (madvise(reinterpret_cast<void *>(start), length, MADV_POPULATE_WRITE) != 0 && (errno == EINVAL || errno == ENOSYS))
        known.store(false, std::memory_order_relaxed);
#else
    Q_UNUSED(from);
    Q_UNUSED(count);
#endif
}

QString damaged(const QString &detail)
{
    return QStringLiteral("The file is damaged or incomplete: %1.").arg(detail);
}

} // namespace

// A chunk of the storage of slices: memory mapped for it alone, so that what is not kept
// can be given back to the system at once. It is backed by small pages: large pages
// (advised with MADV_HUGEPAGE) fill faster once the system has them at hand, but a virtual
// machine that hands freed memory back to its host makes the first process to take them
// after a pause wait for the host, several times as long as the whole load takes otherwise.
struct ByteReader::Chunk
{
    char *base = nullptr;
    qint64 mapped = 0; // bytes from base

    explicit Chunk(qint64 size) : mapped(roundUp(size, kSystemPage))
    {
        void *at = mmap(nullptr, size_t(mapped), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED)
            throw std::bad_alloc();
        base = static_cast<char *>(at);
        storeBytes += mapped;
    }
    Chunk(const Chunk &) = delete;
    Chunk &operator=(const Chunk &) = delete;
    ~Chunk()
    {
        if (mapped > 0)
            munmap(base, size_t(mapped));
        storeBytes -= mapped;
    }

    // Gives back to the system the whole small pages from offset keep on.
    void trim(qint64 keep)
    {
        const qint64 kept = roundUp(keep, kSystemPage);
        if (kept >= mapped)
            return;
        munmap(base + kept, size_t(mapped - kept));
        storeBytes -= mapped - kept;
        mapped = kept;
    }
};

ByteReader::ByteReader(const QByteArray &data)
    : m_data(data.constData()), m_size(data.size()), m_end(data.size())
{
}

ByteReader::ByteReader(QIODevice &device, qint64 size, qint64 piece)
    : m_data(nullptr), m_size(qMax<qint64>(0, size)), m_end(0), m_device(&device), m_piece(qMax<qint64>(1, piece))
{
}

ByteReader::~ByteReader()
{
    // The slices handed out keep what they hold; the rest goes back.
    if (m_store)
        m_store->trim(m_kept);
}

qint64 ByteReader::sliceStorageBytes()
{
    return storeBytes;
}

char *ByteReader::storeRoom(qint64 size, const char *from, qint64 count, qint64 alignment)
{
    const qint64 start = roundUp(m_kept, alignment);
    if (m_store && start + size <= m_store->mapped) {
        char *at = m_store->base + start;
        if (count > 0 && at != from)
            std::memmove(at, from, size_t(count));
        return at;
    }
    // A new chunk, large enough for everything still to come when that is less than a
    // chunk (the bytes left, from the position on, hold every slice still to come).
    auto fresh = std::make_shared<Chunk>(qMax(size, qMin(kStoreChunk, remaining())));
    // A device is read into the chunk piece by piece, each piece's memory supplied before
    // it is read (see fill); the bytes in memory are copied into it slice by slice, too
    // many to ask for each: all its memory is supplied at once.
    if (!m_device)
        prefault(fresh->base, fresh->mapped);
    if (count > 0)
        std::memcpy(fresh->base, from, size_t(count));
    if (m_store)
        m_store->trim(m_kept);
    m_store = std::move(fresh);
    m_kept = 0;
    return m_store->base;
}

void ByteReader::fill(qint64 count)
{
    if (count > remaining())
        throw EReadError(damaged(QStringLiteral("%1 bytes were expected at offset %2, but only %3 remain")
                                     .arg(count).arg(m_pos).arg(remaining())));
    if (count < 0 || !m_device)
        return;
    // The bytes at hand that are still unread go right behind what the storage of slices
    // keeps (aligned for any record, so that a run of records read next can stay where
    // it is), and the next piece behind them: at least what is needed.
    const qint64 unread = m_end - m_pos;
    const qint64 wanted = qMin(remaining(), qMax(count, m_piece));
    char *at = storeRoom(wanted, unread > 0 ? current() : nullptr, unread, kRecordAlignment);
    m_data = at;
    m_base = m_pos;
    qint64 held = unread;
    prefault(at + held, wanted - held);
    while (held < wanted) {
        const qint64 got = m_device->read(at + held, wanted - held);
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
    return keep(length, 1);
}

ByteReader::Slice ByteReader::readSlice(qint64 count, qint64 alignment)
{
    if (count < 0)
        throw EReadError(damaged(QStringLiteral("a negative length (%1) at offset %2").arg(count).arg(m_pos)));
    need(count);
    return keep(count, alignment);
}

ByteReader::Slice ByteReader::keep(qint64 size, qint64 alignment)
{
    Slice slice;
    if (size == 0)
        return slice;
    const char *from = current();
    char *kept = nullptr;
    if (m_device) {
        // The bytes lie in the storage already, behind what it keeps and the rest of their
        // record: they stay where they are unless that would keep a gap of more than an
        // eighth of their size (or they are not aligned); else they move down to close it.
        char *start = m_store->base + m_kept;
        kept = m_store->base + roundUp(m_kept, alignment);
        const bool aligned = (reinterpret_cast<quintptr>(from) & quintptr(alignment - 1)) == 0;
        if (aligned && from - start <= size / 8)
            kept = const_cast<char *>(from);
        else if (kept <= from)
            std::memmove(kept, from, size_t(size));
        else
            kept = nullptr; // no aligned place in front of the bytes
    } else {
        kept = storeRoom(size, nullptr, 0, alignment);
        std::memcpy(kept, from, size_t(size));
    }
    if (kept) {
        m_kept = (kept - m_store->base) + size;
        slice = Slice{std::shared_ptr<const char>(m_store, kept), size};
    } else {
        // Storage of their own, as large as the bytes (new storage is aligned for any record).
        std::shared_ptr<char[]> own(new char[size_t(size)]);
        std::memcpy(own.get(), from, size_t(size));
        char *bytes = own.get();
        slice = Slice{std::shared_ptr<const char>(std::move(own), bytes), size};
    }
    m_pos += size;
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
