#pragma once

#include <QByteArray>
#include <QString>

// Windows code page 1252 with our own 256-entry table. Every byte value maps to one
// character and back: the five bytes that the code page leaves unassigned (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control characters of the same value.
namespace Cp1252 {

// The character of one byte.
QChar toUnicode(unsigned char byte);
QString toUnicode(const char *data, qsizetype size);
inline QString toUnicode(const QByteArray &bytes) { return toUnicode(bytes.constData(), bytes.size()); }
// True when the size bytes at data read as exactly text.
bool equals(const char *data, qsizetype size, const QString &text);

// The byte of one character, or -1 when code page 1252 cannot hold it.
int fromUnicode(char16_t ch);

// Position of the first character of text that code page 1252 cannot hold (a
// surrogate pair counts as one character at the position of its first half), or -1.
qsizetype firstUnencodable(const QString &text);

// The bytes of text. A character that cannot be held becomes '?', and *ok (when given)
// is set to false; otherwise *ok is set to true. Callers that must not lose text check
// ok (or firstUnencodable) and report the failure.
QByteArray fromUnicode(const QString &text, bool *ok = nullptr);

// True when bytes are valid UTF-8 (used to tell UTF-8 text files from cp1252 ones).
bool isValidUtf8(const QByteArray &bytes);

} // namespace Cp1252
