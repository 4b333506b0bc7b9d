/*
 * Tests IniFile on raw settings bytes. Names are matched without case. Files may be code page
 * 1252, UTF-8 with or without a mark, or UTF-16 in either byte order, with any of the three line
 * breaks and with NUL bytes. A write replaces or adds one line, keeps every other line byte for
 * byte and saves UTF-8. `init` gives each test a path with no file in a shared temporary folder,
 * and `writeBytes` and `fileBytes` set and inspect that file directly. Failures are provoked
 * through FailingDevices, a folder and a fifo in the file's place: each must raise Exception and
 * leave the file as it was. A seeded random test checks that writes change nothing but their key.
 */
#include <QtTest>
#include <QTemporaryDir>

#include "exception.h"
#include "failingdevices.h"
#include "inifile.h"
#include "specialfiles.h"

namespace {

// text as Windows Notepad saves it: "utf-8" and "utf-16le"/"utf-16be" with their
// byte-order marks ("utf-8" holding code page 1252 bytes where text has them).
QByteArray notepad(const char *encoding, const QByteArray &text)
{
    // Each byte becomes the code point of the same value; for the byte used here, 0xA3 becomes
    // U+00A3, the pound sign that code page 1252 gives it.
    const QString unicode = QString::fromLatin1(text);
    // The UTF-8 case keeps the bytes as they are behind the mark, so a 0xA3 stays a single code
    // page 1252 byte.
    if (qstrcmp(encoding, "utf-8") == 0)
        return "\xEF\xBB\xBF" + text;
    const bool le = qstrcmp(encoding, "utf-16le") == 0;
    QStringEncoder encoder(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    // The byte-order mark is put in front by hand, ahead of the encoded text.
    return QByteArray(le ? "\xFF\xFE" : "\xFE\xFF") + QByteArray(encoder(unicode));
}

// How many lines of text (UTF-8) start the section name (without regard to case): "[",
// the name, "]", blanks allowed around each, anything after; a NUL ends a line's text.
int sectionCount(const QByteArray &text, const QByteArray &name)
{
    // "\r\n" is listed before "\r", so a CRLF counts as one break and not as two lines.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    int count = 0;
    for (QString line : QString::fromUtf8(text).split(breaks)) {
        // Without a NUL, indexOf gives -1 and left(-1) keeps the whole line.
        line = line.left(line.indexOf(QChar(0))).trimmed();
        const qsizetype end = line.indexOf(u']');
        // Requiring `end > 0` means a `]` must follow the `[`; "[ A ]x" yields the name "A", which
        // matches "a".
        count += line.startsWith(u'[') && end > 0
                 && line.mid(1, end - 1).trimmed().compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0;
    }
    return count;
}

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT
private:
    // One folder serves every test and is removed with the test object.
    QTemporaryDir m_dir;
    QString m_path;

    void writeBytes(const QByteArray &bytes)
    {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray fileBytes()
    {
        QFile file(m_path);
        // The marker "<missing>" differs from any expected contents, so a vanished file fails the
        // comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private slots:
    // Qt runs `init` before each test function, so no test sees a file left by the one before.
    void init()
    {
        m_path = m_dir.filePath("Tarvo.ini");
        QFile::remove(m_path);
    }

    void readsString_data()
    {
        QTest::addColumn<QByteArray>("file"); // "<none>": no file
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QString def = QStringLiteral("<default>");
        QTest::newRow("no file") << QByteArray("<none>") << "currency" << "money1" << def;
        // Both the section name and the key are matched without regard to case.
        QTest::newRow("names without case") << QByteArray("[DATA]\nPath=/x/\n") << "data" << "PATH" << "/x/";
        QTest::newRow("spaces in section") << QByteArray("[default user directory]\ndir=/home/u\n")
                                           << "default user directory" << "dir" << "/home/u";
        QTest::newRow("blanks around names and value") << QByteArray("[ currency ]\n  money1 =  $  \n")
                                                       << "currency" << "money1" << "$";
        // An empty value is still present: it reads as "" rather than the default, and `hasKey` is
        // true.
        QTest::newRow("present and empty") << QByteArray("[currency]\nmoney1=\n") << "currency" << "money1" << "";
        QTest::newRow("missing key") << QByteArray("[currency]\nmoney2=p\n") << "currency" << "money1" << def;
        QTest::newRow("missing section") << QByteArray("[Data]\npath=x\n") << "currency" << "money1" << def;
        // A key counts only under its own section; here money1 belongs to Data.
        QTest::newRow("key of another section") << QByteArray("[Data]\nmoney1=x\n[currency]\n")
                                                << "currency" << "money1" << def;
        // 0xA3 alone is not valid UTF-8, so the text is read as code page 1252.
        QTest::newRow("code page 1252") << QByteArray("[currency]\nmoney1=\xA3\n") << "currency" << "money1"
                                        << QStringLiteral("\u00A3");
        QTest::newRow("utf-8") << QByteArray("[currency]\nmoney1=\xC2\xA3\n") << "currency" << "money1"
                               << QStringLiteral("\u00A3");
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF[currency]\nmoney1=\xE2\x82\xAC\n")
                                         << "currency" << "money1" << QStringLiteral("\u20AC");
        QTest::newRow("crlf") << QByteArray("[currency]\r\nmoney1=$\r\nmoney2=c\r\n") << "currency" << "money2" << "c";
        // Notepad's files: a mark before code page 1252 text, and UTF-16 in both orders.
        const QByteArray windows("[use password]\r\nUPW=1\r\n[currency]\r\nmoney1=\xA3\r\n");
        for (const char *encoding : {"utf-8", "utf-16le", "utf-16be"}) {
            QTest::addRow("%s mark, first section", encoding) << notepad(encoding, windows) << "use password" << "UPW" << "1";
            QTest::addRow("%s mark, pound sign", encoding) << notepad(encoding, windows) << "currency" << "money1"
                                                           << QStringLiteral("\u00A3");
        }
        // A mark with nothing after it yields no sections, so the default comes back.
        QTest::newRow("utf-16 mark alone") << QByteArray("\xFF\xFE") << "use password" << "UPW" << def;
        // Dropping the last byte splits the final UTF-16 unit, yet the complete lines before it
        // still read.
        QTest::newRow("utf-16 cut in a character")
            << notepad("utf-16le", "[Data]\r\npath=/d/\r\n").chopped(1) << "Data" << "path" << "/d/";
        QTest::newRow("quoted value") << QByteArray("[Data]\npath=\"/a b/\"\n") << "Data" << "path" << "/a b/";
        // When a key appears twice, the first line wins.
        QTest::newRow("first of two lines") << QByteArray("[currency]\nmoney1=A\nmoney1=B\n")
                                            << "currency" << "money1" << "A";
        QTest::newRow("comment line") << QByteArray("[currency]\n;money1=X\n") << "currency" << "money1" << def;
        // Only the first `=` separates key from value.
        QTest::newRow("value holding =") << QByteArray("[Password]\nPW=a=b\n") << "Password" << "PW" << "a=b";
        // A NUL byte ends its own line's value and hides nothing after it.
        const QByteArray withNul("[currency]\nmoney1=$\0junk\nmoney2=p\n[Data]\npath=/d/\n", 50);
        QTest::newRow("key after a NUL") << withNul << "currency" << "money2" << "p";
        QTest::newRow("section after a NUL") << withNul << "Data" << "path" << "/d/";
        QTest::newRow("NUL ends its value") << withNul << "currency" << "money1" << "$";
        QTest::newRow("NUL at the start of a line hides that line only")
            << QByteArray("[currency]\n\0money1=X\nmoney2=p\n", 30) << "currency" << "money1" << def;
        // A line that starts with "[" but has no "]" starts no section and never reaches
        // into the next line.
        QTest::newRow("lone bracket before a section")
            << QByteArray("[Data]\npath=/d/\n[\n[use password]\nUPW=1\n") << "use password" << "UPW" << "1";
        // "[UPW" has no `]`, so it starts no section and the key stays under "use password".
        QTest::newRow("unclosed bracket keeps the section")
            << QByteArray("[use password]\n[UPW\nUPW=1\n") << "use password" << "UPW" << "1";
    }
    void readsString()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        if (file != "<none>")
            writeBytes(file);
        const IniFile ini(m_path);
        // `exists` is true exactly when the row wrote a file.
        QCOMPARE(ini.exists(), file != "<none>");
        QCOMPARE(ini.readString(section, key, QStringLiteral("<default>")), expected);
        // `hasKey` is expected to be true exactly when a value, not the default, was read.
        QCOMPARE(ini.hasKey(section, key), expected != QStringLiteral("<default>"));
    }

    void readsIntegersAndBooleans_data()
    {
        QTest::addColumn<QByteArray>("value"); // "<none>": no such key
        QTest::addColumn<int>("integer");      // read with default 0
        QTest::addColumn<int>("withDefault9");
        QTest::addColumn<bool>("boolean");     // read with default false
        QTest::newRow("one") << QByteArray("1") << 1 << 1 << true;
        QTest::newRow("zero") << QByteArray("0") << 0 << 0 << false;
        // Any nonzero integer reads as true, negatives included.
        QTest::newRow("two is true") << QByteArray("2") << 2 << 2 << true;
        QTest::newRow("negative") << QByteArray("-3") << -3 << -3 << true;
        QTest::newRow("blanks") << QByteArray("  7 ") << 7 << 7 << true;
        QTest::newRow("not a number") << QByteArray("yes") << 0 << 9 << false;
        // The whole trimmed value must be a number; "1x" gives the default.
        QTest::newRow("number then text") << QByteArray("1x") << 0 << 9 << false;
        QTest::newRow("empty") << QByteArray("") << 0 << 9 << false;
        QTest::newRow("missing") << QByteArray("<none>") << 0 << 9 << false;
    }
    void readsIntegersAndBooleans()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, integer);
        QFETCH(int, withDefault9);
        QFETCH(bool, boolean);
        // The section is always written, and a "missing" row simply omits the key line.
        writeBytes(value == "<none>" ? QByteArray("[use password]\n") : "[use password]\nUPW=" + value + "\n");
        const IniFile ini(m_path);
        // The key is asked for in lower case while the file has "UPW".
        QCOMPARE(ini.readInteger("use password", "upw", 0), integer);
        QCOMPARE(ini.readInteger("use password", "upw", 9), withDefault9);
        QCOMPARE(ini.readBool("use password", "upw", false), boolean);
    }

    void writesKeepingOtherLines_data()
    {
        QTest::addColumn<QByteArray>("before"); // "<none>": no file
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("creates file and section") << QByteArray("<none>") << "use password" << "UPW" << "1"
                                                  << QByteArray("[use password]\nUPW=1\n");
        // A new section goes at the end, after one blank line.
        QTest::newRow("adds section after others")
            << QByteArray("[Data]\npath=/d/\n") << "Password" << "PW" << "abc"
            << QByteArray("[Data]\npath=/d/\n\n[Password]\nPW=abc\n");
        // Only the money1 line changes; the key keeps its written case MONEY1, and the section is
        // found as "Currency".
        QTest::newRow("replaces value, keeps every other line")
            << QByteArray("; written by hand\n[currency]\nMONEY1=\xC2\xA3\nmoney2=p\nstray line\n\n[Data]\npath=x\n")
            << "Currency" << "money1" << "$"
            << QByteArray("; written by hand\n[currency]\nMONEY1=$\nmoney2=p\nstray line\n\n[Data]\npath=x\n");
        // A new key is placed after the last key of its section, before the blank line that leads
        // to the next one.
        QTest::newRow("adds key at end of its section")
            << QByteArray("[currency]\nmoney1=$\n\n[Data]\npath=x\n") << "currency" << "money2" << "c"
            << QByteArray("[currency]\nmoney1=$\nmoney2=c\n\n[Data]\npath=x\n");
        QTest::newRow("keeps crlf") << QByteArray("[use password]\r\nUPW=0\r\n") << "use password" << "UPW" << "1"
                                    << QByteArray("[use password]\r\nUPW=1\r\n");
        // A file edited on two systems: each line keeps its own break, and the key is found
        // on a line that ends with "\n" alone.
        QTest::newRow("mixed breaks") << QByteArray("[Data]\r\npath=x\nmoney1=q\n[currency]\r\nmoney2=c\nmoney1=$\r\n")
                                      << "currency" << "money1" << "E"
                                      << QByteArray("[Data]\r\npath=x\nmoney1=q\n[currency]\r\nmoney2=c\nmoney1=E\r\n");
        // With carriage returns alone, the added line ends with "\r" too.
        QTest::newRow("carriage returns alone") << QByteArray("[currency]\rmoney1=$\r") << "currency" << "money2" << "c"
                                                << QByteArray("[currency]\rmoney1=$\rmoney2=c\r");
        // The last line gains a break, and the added line uses the file's own "\r\n".
        QTest::newRow("no break at the end") << QByteArray("[currency]\r\nmoney1=$") << "currency" << "money2" << "c"
                                             << QByteArray("[currency]\r\nmoney1=$\r\nmoney2=c\r\n");
        // Rewriting turns the whole file into UTF-8, so the untouched 0xA3 becomes C2 A3.
        QTest::newRow("code page 1252 file becomes utf-8")
            << QByteArray("[currency]\nmoney1=\xA3\nmoney2=p\n") << "currency" << "money2" << "c"
            << QByteArray("[currency]\nmoney1=\xC2\xA3\nmoney2=c\n");
        // A file from Windows is written back as the programs write settings: UTF-8 without
        // a mark, every line kept, no section twice.
        const QByteArray windows("[use password]\r\nUPW=0\r\n[currency]\r\nmoney1=\xA3\r\n");
        const QByteArray written("[use password]\r\nUPW=1\r\n[currency]\r\nmoney1=\xC2\xA3\r\n");
        // All three encodings are written back as the same UTF-8 bytes, without a mark.
        for (const char *encoding : {"utf-8", "utf-16le", "utf-16be"})
            QTest::addRow("%s mark", encoding) << notepad(encoding, windows) << "use password" << "UPW" << "1" << written;
        QTest::newRow("empty value") << QByteArray("[currency]\nmoney1=$\n") << "currency" << "money1" << ""
                                     << QByteArray("[currency]\nmoney1=\n");
        // A length of 31 keeps the NUL; the money1 line with its NUL is copied unchanged.
        QTest::newRow("NUL in another line is kept")
            << QByteArray("[currency]\nmoney1=$\0x\nmoney2=p\n", 31) << "currency" << "money2" << "c"
            << QByteArray("[currency]\nmoney1=$\0x\nmoney2=c\n", 31);
        // The whole line is replaced, including the NUL and the text after it.
        QTest::newRow("the line of a value holding a NUL is replaced")
            << QByteArray("[currency]\nmoney1=$\0x\nmoney2=p\n", 31) << "currency" << "money1" << "E"
            << QByteArray("[currency]\nmoney1=E\nmoney2=p\n");
        // The `;` line is left alone, and a real key line is added after it.
        QTest::newRow("commented key is not the key")
            << QByteArray("[Password]\n;PW=old\n") << "Password" << "PW" << "new"
            << QByteArray("[Password]\n;PW=old\nPW=new\n");
    }
    void writesKeepingOtherLines()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        if (before != "<none>")
            writeBytes(before);
        IniFile ini(m_path);
        ini.writeString(section, key, value);
        QCOMPARE(fileBytes(), after);
        // The same object must read back the value it has just written.
        QCOMPARE(ini.readString(section, key, QStringLiteral("<default>")), value);
    }

    void writesIntegersAndBooleans()
    {
        IniFile ini(m_path);
        ini.writeBool("use password", "UPW", true);
        ini.writeInteger("prompt for username", "prompt", -4);
        // The second write replaces the first, so the file holds "UPW=0"; booleans are written as
        // 1 or 0.
        ini.writeBool("use password", "UPW", false);
        QCOMPARE(fileBytes(), QByteArray("[use password]\nUPW=0\n\n[prompt for username]\nprompt=-4\n"));
    }

    void refusesLineBreakInValue()
    {
        writeBytes("[currency]\nmoney1=$\n");
        IniFile ini(m_path);
        // A value with a line break could add a section, so the write is refused and the file
        // keeps its bytes.
        QVERIFY_THROWS_EXCEPTION(Exception, ini.writeString("currency", "money1", "x\n[Password]\nPW="));
        QCOMPARE(fileBytes(), QByteArray("[currency]\nmoney1=$\n"));
    }

    // Settings texts made of odd lines (brackets without their pair, blank names, repeated
    // sections and keys, comments, NUL bytes, all three line breaks): a value written reads
    // back as written, and every other key reads as before.
    void writtenValueReadsBackAndNothingElseChanges()
    {
        // Explicit lengths keep the NULs inside pieces; "c" and "[b" appear in `sections` but
        // never as written headers.
        const QList<QByteArray> pieces = {
            "[", "[ ", "[a", "[]", "[ ]", "[a]", "[ A ]x", "[b]", "[use password]", "[k=1",
            QByteArray("[a\0]", 4), "k=1", " K = 2 ", "k=", "=x", " = y", "x=\"q\"", "new", ";k=3", "# c",
            QByteArray("k\0=4", 4), QByteArray("\0k=5", 4), QByteArray("x=6\0z", 5), "]", "[[b]]", "k=[a]",
            "", "  ", "k=\xA3", "[\xA3]"};
        static const char *const breaks[] = {"\n", "\r\n", "\r"};
        static const char *const sections[] = {"a", "b", "use password", "[b", "c"};
        static const char *const keys[] = {"k", "x", "new", "UPW"};
        // `sizeof` counts the closing NUL, so the choice below uses one less.
        static const char valueChars[] = "ab =[];#\"";
        // The fixed seed makes the 400 rounds the same on every run.
        QRandomGenerator random(23);
        for (int round = 0; round < 400; ++round) {
            QByteArray text;
            // Zero to eleven lines are drawn; zero gives an empty file.
            const int lines = random.bounded(12);
            for (int i = 0; i < lines; ++i) {
                text += pieces[random.bounded(int(pieces.size()))];
                text += breaks[random.bounded(3)];
            }
            static const char *const encodings[] = {"utf-8", "utf-16le", "utf-16be"};
            // About one round in three is re-encoded with a Notepad mark.
            if (random.bounded(3) == 0)
                text = notepad(encodings[random.bounded(3)], text);
            writeBytes(text);
            IniFile ini(m_path);
            // Reads 5 sections × 4 keys = 20 values, in the order that indexes them as s * 4 + k.
            const auto all = [&] {
                QStringList values;
                for (const char *section : sections)
                    for (const char *key : keys)
                        values << ini.readString(section, key, QStringLiteral("<none>"));
                return values;
            };
            const QStringList before = all();
            const int s = random.bounded(int(std::size(sections)));
            const int k = random.bounded(int(std::size(keys)));
            QString value;
            for (int i = random.bounded(6); i > 0; --i)
                value += QLatin1Char(valueChars[random.bounded(int(sizeof valueChars) - 1)]);
            // Blanks around a value are dropped on reading, so the expected value is trimmed
            // first.
            value = value.trimmed();
            ini.writeString(sections[s], keys[k], value);
            QStringList expected = before;
            expected[s * int(std::size(keys)) + k] = value;
            // Percent-encoding makes NULs and breaks in a failing text printable.
            QVERIFY2(all() == expected, text.toPercentEncoding().constData());
            const QByteArray section(sections[s]);
            const QByteArray decoded = IniFile::decode(text).toUtf8();
            // The decoded original is compared because the file is rewritten as UTF-8: a write
            // adds a header only when the section was absent, so the count stays as before, or
            // becomes 1.
            QVERIFY2(sectionCount(fileBytes(), section) == std::max(1, sectionCount(decoded, section)),
                     text.toPercentEncoding().constData());
        }
    }

    void failedWriteKeepsFileAndReports()
    {
        writeBytes("[currency]\nmoney1=$\n");
        IniFile ini(m_path);
        bool raised = false;
        {
            // `devices` is destroyed at the end of this block, before the checks below read the
            // file.
            FailingDevices devices;
            devices.failWritingAfter(5);
            try {
                ini.writeString("currency", "money1", "E");
            } catch (const Exception &e) {
                // The message must name both the file and the reason for the failure.
                raised = e.message().contains("Tarvo.ini") && e.message().contains("No space left on device");
            }
        }
        QVERIFY(raised);
        // After the failed write, the in-memory read still gives the old "$", and the file keeps
        // its old bytes.
        QCOMPARE(ini.readString("currency", "money1", ""), QStringLiteral("$"));
        QCOMPARE(fileBytes(), QByteArray("[currency]\nmoney1=$\n"));
    }

    void writeToUnwritablePathReports()
    {
        // A folder stands where the file would go: no write can succeed, even as root.
        QVERIFY(QDir(m_dir.path()).mkpath("Tarvo.ini"));
        IniFile ini(m_path);
        // A folder does not count as an existing settings file.
        QVERIFY(!ini.exists());
        bool raised = false;
        try {
            ini.writeBool("use password", "UPW", true);
        } catch (const Exception &e) {
            raised = e.message().startsWith("Cannot create file") && e.message().contains("Tarvo.ini");
        }
        QVERIFY(raised);
        // The folder is still there after the failed write, and removing it leaves the shared
        // folder empty for later tests.
        QVERIFY(QFileInfo(m_path).isDir());
        QVERIFY(QDir(m_dir.path()).rmdir("Tarvo.ini"));
    }

    // A pipe or a device as the settings file is never opened (opening a pipe waits for
    // ever): reading gives the defaults, writing reports it and leaves it in place.
    void settingsFileThatIsNoFileIsNeverOpened()
    {
        makeFifo(m_path);
        // This guard watches the reads and writes below, since opening a pipe would wait for ever.
        const HangGuard guard;
        IniFile ini(m_path);
        QCOMPARE(ini.readString("use password", "UPW", "d"), QStringLiteral("d"));
        QString message;
        try {
            ini.writeBool("use password", "UPW", true);
        } catch (const Exception &e) {
            message = e.message();
        }
        // The exact message names the path and says that it is not a regular file.
        QCOMPARE(message, QStringLiteral("Cannot open file \"%1\". It is not a regular file.").arg(m_path));
        QVERIFY(!QFileInfo(m_path).isFile());
        QFile::remove(m_path);
    }

    void unreadableFileIsNeverReplaced()
    {
        writeBytes("[currency]\nmoney1=$\n");
        IniFile ini(m_path);
        {
            FailingDevices devices;
            devices.failReading();
            // A file that cannot be read gives the default, and the write then raises rather than
            // replacing the file with one built from nothing.
            QCOMPARE(ini.readString("currency", "money1", "d"), QStringLiteral("d"));
            QVERIFY_THROWS_EXCEPTION(Exception, ini.writeString("Password", "PW", "x"));
        }
        QCOMPARE(fileBytes(), QByteArray("[currency]\nmoney1=$\n"));
    }
};

// No application object is created for these tests.
QTEST_APPLESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
