/*
 * This file wraps libsodium's password hashing. hashPassword makes a salted string that carries
 * its own parameters, and matches verifies typed text against it. Plain legacy values are told
 * apart by lacking the hash prefix and are compared directly.
 */
#include "passwordhash.h"

#include "exception.h"

#include <sodium.h>

namespace {

void ensureSodium()
{
    // The static runs sodium_init once per process. A failed start is remembered, and every later
    // call throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw Exception(QStringLiteral("The password library could not be initialised."));
}

} // namespace

namespace PasswordHash {

QString normalizeStored(const QString &stored)
{
    if (isHash(stored))
        return stored;
    QString result = stored;
    // Only the letters A to Z are folded, so "PassWord" becomes "password" while any other
    // character stays as stored.
    for (QChar &ch : result) {
        if (ch >= u'A' && ch <= u'Z')
            ch = QChar(ch.unicode() + (u'a' - u'A'));
    }
    return result;
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

QString hashPassword(const QString &password)
{
    ensureSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The interactive limits keep hashing quick enough for a dialog. libsodium returns nonzero
    // when it cannot obtain the memory.
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Exception(QStringLiteral("The password could not be stored: out of memory."));
    return QString::fromLatin1(out);
}

bool matches(const QString &stored, const QString &typed)
{
    if (!isHash(stored))
        return typed == stored;
    ensureSodium();
    // The stored hash string is plain ASCII, so its Latin-1 bytes are exactly what libsodium
    // wrote.
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

} // namespace PasswordHash
