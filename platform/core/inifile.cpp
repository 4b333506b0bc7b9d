#include "inifile.h"

#include "codepage.h"
#include "exception.h"
#include "filedevices.h"
#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include <SimpleIni.h>

#include <optional>

namespace {

// Names match without regard to ASCII case, as the parser compares them.
bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 'A' && x <= 'Z')
            x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z')
            y += 'a' - 'A';
        if (x != y)
            return false;
    }
    return true;
}

bool isCommentLine(QStringView trimmed)
{
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// What one line of the file is, as the reader and the writer both see it. A NUL ends the
// line's text; a line that starts with "[" is a section header when a "]" follows on it and
// nothing otherwise (never a key, and it never reaches into the next line).
struct LineKind
{
    enum Kind { Other, Section, Key } kind = Other;
    QStringView name;  // the section's or the key's, trimmed
    QStringView value; // the key's, trimmed
};

LineKind classify(QStringView text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    const QStringView trimmed = (nul >= 0 ? text.left(nul) : text).trimmed();
    if (trimmed.isEmpty() || isCommentLine(trimmed))
        return {};
    if (trimmed.startsWith(u'[')) {
        const qsizetype end = trimmed.indexOf(u']');
        if (end < 0)
            return {};
        return {LineKind::Section, trimmed.mid(1, end - 1).trimmed(), {}};
    }
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq <= 0)
        return {};
    return {LineKind::Key, trimmed.left(eq).trimmed(), trimmed.mid(eq + 1).trimmed()};
}

// One line of the file with the break that ends it ("\r\n", "\n", "\r" or none at the end),
// so that a rewrite keeps every line as it stood, also in a file whose breaks are mixed.
struct Line
{
    QString text;
    QString end;
};

QList<Line> splitLines(const QString &text)
{
    QList<Line> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch != u'\n' && ch != u'\r')
            continue;
        const qsizetype breakLength = ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
        lines.append({text.mid(start, i - start), text.mid(i, breakLength)});
        i += breakLength - 1;
        start = i + 1;
    }
    if (start < text.size())
        lines.append({text.mid(start), QString()});
    return lines;
}

// The file's text; *exists tells whether anything but a folder is at the path, *error (empty when it
// could be read) why it could not be read: a pipe, a device or a folder is never opened.
QString readText(const QString &path, bool *exists, QString *error)
{
    const QFileInfo info(path);
    *exists = info.exists() && !info.isDir(); // a folder there: a write reports it cannot create

    if (!*exists) {
        *error = QStringLiteral("missing");
        return QString();
    }
    try {
        const QString text = IniFile::decode(FileIO::readAll(path));
        error->clear();
        return text;
    } catch (const Exception &e) {
        *error = e.message();
        return QString();
    }
}

// The sections and keys of text, one "[name]" or "key=value" line each, in file order: what
// the parser below reads is exactly what classify() sees, so that reading and writing agree.
QString canonical(const QString &text)
{
    QString result;
    for (const Line &line : splitLines(text)) {
        const LineKind kind = classify(line.text);
        if (kind.kind == LineKind::Section) {
            result += u'[';
            result += kind.name;
            result += u"]\n";
        } else if (kind.kind == LineKind::Key) {
            result += kind.name;
            result += u'=';
            result += kind.value;
            result += u'\n';
        }
    }
    return result;
}

// The value of section/key as the file holds it, or nothing.
std::optional<QString> lookup(const QString &path, const QString &section, const QString &key)
{
    bool exists = false;
    QString error;
    const QString text = canonical(readText(path, &exists, &error));
    if (!error.isEmpty())
        return std::nullopt;
    CSimpleIniA ini(false, true, false); // several lines of one key: the first holds
    ini.SetQuotes(true);
    const QByteArray data = text.toUtf8();
    if (ini.LoadData(data.constData(), size_t(data.size())) < 0)
        return std::nullopt;
    const char *value = ini.GetValue(section.trimmed().toUtf8().constData(),
                                     key.trimmed().toUtf8().constData(), nullptr);
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

void checkName(const QString &name, const char *what)
{
    // A name must read back as the same name: a key never starts as a section header or a
    // comment does.
    const QString trimmed = name.trimmed();
    const bool isKey = qstrcmp(what, "key") == 0;
    if (trimmed.isEmpty() || name.contains(u'\n') || name.contains(u'\r') || name.contains(QChar(0))
        || (!isKey && name.contains(u']'))
        || (isKey && (name.contains(u'=') || trimmed.startsWith(u'[') || isCommentLine(trimmed))))
        throw Exception(QStringLiteral("Invalid settings %1 name \"%2\"").arg(QLatin1String(what), name));
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

bool IniFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

QString IniFile::decode(const QByteArray &bytes)
{
    // Windows Notepad starts its "Unicode" files with a UTF-16 mark and its UTF-8 files with
    // a UTF-8 mark, also when what follows was typed in code page 1252.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                             QStringConverter::Flag::Stateless);
        return utf16(QByteArrayView(bytes).sliced(2));
    }
    const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    return Cp1252::isValidUtf8(text) ? QString::fromUtf8(text) : Cp1252::toUnicode(text);
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return lookup(m_path, section, key).has_value();
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return lookup(m_path, section, key).value_or(defaultValue);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QString text = readString(section, key, QString()).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    checkName(section, "section");
    checkName(key, "key");
    if (value.contains(u'\n') || value.contains(u'\r') || value.contains(QChar(0)))
        throw Exception(QStringLiteral("The setting \"%1\" cannot hold a line break").arg(key));

    bool exists = false;
    QString error;
    const QString text = readText(m_path, &exists, &error);
    if (exists && !error.isEmpty()) // never replace what could not be read
        throw Exception(error);

    QList<Line> lines = splitLines(text);
    const QString newline = lines.isEmpty() || lines.first().end.isEmpty() ? QStringLiteral("\n")
                                                                          : lines.first().end;

    // The key's first line under the section's name (a section may appear more than once);
    // else the end of the section's first appearance.
    qsizetype keyLine = -1;
    qsizetype sectionEnd = -1;
    bool inSection = false;
    bool inFirstSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const LineKind line = classify(lines[i].text);
        if (line.kind == LineKind::Section) {
            inSection = sameName(line.name, QStringView(section).trimmed());
            inFirstSection = inSection && sectionEnd < 0;
            if (inFirstSection)
                sectionEnd = i + 1;
            continue;
        }
        if (inFirstSection && !QStringView(lines[i].text).trimmed().isEmpty())
            sectionEnd = i + 1;
        if (inSection && line.kind == LineKind::Key && sameName(line.name, QStringView(key).trimmed())) {
            keyLine = i;
            break;
        }
    }

    // The reader takes one pair of quotes off a value: a value that is quoted itself gets
    // another pair, so that it reads back as written.
    QString stored = value.trimmed();
    if (stored.size() >= 2 && stored.startsWith(u'"') && stored.endsWith(u'"'))
        stored = u'"' + stored + u'"';
    const QString keyText = key.trimmed() + u'=' + stored;
    if (keyLine >= 0) {
        lines[keyLine].text = classify(lines[keyLine].text).name.toString() + u'=' + stored;
    } else if (sectionEnd >= 0) {
        lines.insert(sectionEnd, {keyText, newline});
    } else {
        if (!lines.isEmpty() && !lines.last().text.trimmed().isEmpty())
            lines.append({QString(), newline});
        lines.append({u'[' + section.trimmed() + u']', newline});
        lines.append({keyText, newline});
    }
    QString result;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].end.isEmpty()) // the last line of a file without a final break
            lines[i].end = newline;
        result += lines[i].text + lines[i].end;
    }
    FileIO::writeAtomically(m_path, result.toUtf8());
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
