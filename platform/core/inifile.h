#pragma once

#include <QString>

// A Windows-style initialization file ("key=value" lines under "[section]" headers) read
// and written with the private-profile rules the programs' settings rely on:
// - section and key names are compared without regard to case; section names may hold
//   spaces; blanks around names and values are ignored;
// - a missing file, section or key gives the caller's default; a key that is present with
//   an empty value gives the empty text;
// - integers are decimal; a value that is not a number gives the caller's default;
//   Booleans are integers where any value but 0 is true, written "1" or "0";
// - the file is read as UTF-8, or as code page 1252 when it is not valid UTF-8 (older files
//   hold the pound sign as the byte 0xA3), after a UTF-8 byte-order mark; a file that starts
//   with a UTF-16 byte-order mark (either byte order) is UTF-16. It is written as UTF-8
//   without a mark, atomically;
// - writing a key changes only that key's line (or adds one) and keeps every other line
//   as it stands; the file and the section are created when missing.
//
// Each read and write goes to the file on disk, so two programs sharing the file see each
// other's changes. Write errors raise Exception with a message for the user; a file that
// cannot be read counts as missing.
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }
    bool exists() const;

    bool hasKey(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    // The text of a settings file as the reader sees it: UTF-16 after a UTF-16 byte-order
    // mark; else, after a UTF-8 byte-order mark (dropped), UTF-8 when the bytes are valid
    // UTF-8 and code page 1252 when they are not.
    static QString decode(const QByteArray &bytes);

private:
    QString m_path;
};
