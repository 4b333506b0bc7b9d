#pragma once

#include <QString>

// The editor's password lock keeps only an Argon2id hash of the password in the settings
// file. Passwords are compared in lower case: the entry field lower-cases what is typed.
namespace PasswordHash {

// The stored value in the form in which typed text is compared with it: a hash as it is,
// a plain value left by an older settings file with the letters A to Z in lower case.
QString normalizeStored(const QString &stored);

// True when stored is a hash written by hashPassword (not a plain legacy value).
bool isHash(const QString &stored);

// A new hash of password (salted, so two calls give different texts). Raises Exception
// when the hash cannot be made (out of memory).
QString hashPassword(const QString &password);

// True when typed is the password that stored (normalized) stands for: the hash verifies,
// or the plain value equals typed exactly. An empty stored value lets only an empty entry pass.
bool matches(const QString &stored, const QString &typed);

} // namespace PasswordHash
