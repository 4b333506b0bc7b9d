/*
 * Tests the alias list that maps names to database files: its exact byte layout and round trip
 * through a file, its index rules, and how loading handles missing and damaged files. They also
 * check that a failed save leaves the previous file intact and which stored file names resolve
 * inside the data folder. Every failed load must leave the list empty, keeping neither earlier
 * entries nor part of the file. The path tests build a real folder tree with symbolic links, so
 * they rely on the file system supporting them.
 */
#include "alias.h"
#include "exception.h"
#include "paths.h"
#include "dbfixture.h"
#include "dberrors.h"

#include <QTemporaryDir>
#include <QtTest>

using DbFixture::hex;

class TestAlias : public QObject
{
    Q_OBJECT

private slots:
    void goldenBytesAndRoundTrip();
    void emptyListAndEmptyFileName();
    void indexDefaults();
    void fileNamesStayInTheDataFolder_data();
    void fileNamesStayInTheDataFolder();
    void dataFolderPathsElsewherePass();
    void missingFileLeavesListEmpty();
    void damagedFiles_data();
    void damagedFiles();
    void failedSaveKeepsOldFile();
};

// Encoding is checked against fixed bytes that include a non-ASCII alias. Loading into a list that
// already has an entry must replace that entry, and saving what was read must give the same bytes
// again.
void TestAlias::goldenBytesAndRoundTrip()
{
    TAliasManager aliases;
    aliases.Add(QStringLiteral("Master"), QStringLiteral("masterDB.mdx"));
    aliases.Add(QStringLiteral("Café"), QStringLiteral("x.mdx"));
    QCOMPARE(aliases.FileName(0), QStringLiteral("masterDB.mdx"));
    const QByteArray expected = hex("460c0000 02000000"
                                    "06000000 4d6173746572 0c000000 6d61737465724442 2e6d6478"
                                    "04000000 436166e9 05000000 782e6d6478");
    QCOMPARE(aliases.SaveToBytes(), expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DB.dfg"));
    aliases.SaveToFile(path);
    TAliasManager read;
    read.Add(QStringLiteral("old"), QStringLiteral("old.mdx"));
    read.LoadFromFile(path);
    QCOMPARE(read.Count(), 2);
    QCOMPARE(read.AliasName(1), QStringLiteral("Café"));
    QCOMPARE(read.FileName(1), QStringLiteral("x.mdx"));
    QCOMPARE(read.SaveToBytes(), expected);
}

// A count of zero empties a non-empty list, and an empty file name is still a valid entry.
void TestAlias::emptyListAndEmptyFileName()
{
    TAliasManager aliases;
    aliases.Add(QStringLiteral("x"), QStringLiteral("y"));
    aliases.LoadFromBytes(hex("460c0000 00000000"));
    QCOMPARE(aliases.Count(), 0);

    aliases.LoadFromBytes(hex("460c0000 01000000 01000000 41 00000000"));
    QCOMPARE(aliases.Count(), 1);
    QCOMPARE(aliases.AliasName(0), QStringLiteral("A"));
    QVERIFY(aliases.FileName(0).isEmpty());
}

// Indexes at or past the end return empty strings, while negative ones throw EListError with the
// index in its message.
void TestAlias::indexDefaults()
{
    TAliasManager aliases;
    aliases.Add(QStringLiteral("a"), QStringLiteral("b"));
    QVERIFY(aliases.AliasName(aliases.Count()).isEmpty());
    QVERIFY(aliases.FileName(5).isEmpty());
    try {
        aliases.AliasName(-1);
        QFAIL("no error");
    } catch (const EListError &e) {
        QCOMPARE(e.message(), QStringLiteral("List index out of bounds (-1)"));
    }
    QVERIFY_THROWS_EXCEPTION(EListError, aliases.FileName(-3));
    aliases.Clear();
    QCOMPARE(aliases.Count(), 0);
}

// Opening fails, yet the entry added beforehand must still be cleared.
void TestAlias::missingFileLeavesListEmpty()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DB.dfg"));
    TAliasManager aliases;
    aliases.Add(QStringLiteral("a"), QStringLiteral("b"));
    try {
        aliases.LoadFromFile(path);
        QFAIL("no error");
    } catch (const Exception &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)), qPrintable(e.message()));
    }
    QCOMPARE(aliases.Count(), 0);
}

// Each row is a file that must fail to load: too short, with the wrong header or another file
// type's header, with a count that is negative or larger than the bytes hold, or with a string
// running past the end.
void TestAlias::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("wrong magic") << hex("470c0000 00000000");
    QTest::newRow("database file") << hex("04000000 43445432 00000000 00000000");
    QTest::newRow("count missing") << hex("460c0000");
    QTest::newRow("negative count") << hex("460c0000 ffffffff");
    QTest::newRow("huge count") << hex("460c0000 ffffff7f 00000000 00000000");
    QTest::newRow("file name missing") << hex("460c0000 02000000 00000000 00000000 01000000 41");
    QTest::newRow("name length past end") << hex("460c0000 01000000 10000000 41 00000000");
}

// The bytes go into a real file so that the error message can be checked for the path.
void TestAlias::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DB.dfg"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    TAliasManager aliases;
    aliases.Add(QStringLiteral("a"), QStringLiteral("b"));
    try {
        aliases.LoadFromFile(path);
        QFAIL("no error");
    } catch (const EReadError &e) {
        QVERIFY2(e.message().contains(path), qPrintable(e.message())); // names the file
    }
    QCOMPARE(aliases.Count(), 0); // never half a list
}

// Saving "Ω" is expected to throw. The file must then still hold the first list's exact bytes, so
// a failing save may neither replace nor truncate it.
void TestAlias::failedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("DB.dfg"));
    TAliasManager good;
    good.Add(QStringLiteral("Master"), QStringLiteral("masterDB.mdx"));
    good.SaveToFile(path);
    TAliasManager bad;
    bad.Add(QStringLiteral("Ω"), QStringLiteral("omega.mdx"));
    QVERIFY_THROWS_EXCEPTION(Exception, bad.SaveToFile(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), good.SaveToBytes());
}

// inside tells whether the stored name may be used. Backslashes count as separators. Names that
// leave the folder through "..", are absolute, carry a drive or scheme, or reach outside through a
// link are refused, and so is a link whose target does not exist.
void TestAlias::fileNamesStayInTheDataFolder_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("inside");
    QTest::newRow("plain") << "a.mdx" << true;
    QTest::newRow("subfolder") << "sub/a.mdx" << true;
    QTest::newRow("stored subfolder") << "sub\\a.mdx" << true;
    QTest::newRow("no file") << "" << true;
    QTest::newRow("parent") << "../a.mdx" << false;
    QTest::newRow("stored parent") << "..\\a.mdx" << false;
    QTest::newRow("down and out") << "sub/../../a.mdx" << false;
    QTest::newRow("the folder itself") << "sub/.." << false;
    QTest::newRow("absolute") << "/etc/a.mdx" << false;
    QTest::newRow("drive") << "C:\\data\\a.mdx" << false;
    QTest::newRow("scheme") << "file:a.mdx" << false;
    // The data folder is "materials": a sibling folder named "data" is outside it.
    QTest::newRow("sibling folder named data") << "../data/secret.mdx" << false;
    QTest::newRow("stored sibling folder named data") << "..\\data\\secret.mdx" << false;
    QTest::newRow("link to a file inside") << "inlink.mdx" << true;
    QTest::newRow("link to a file outside") << "link.mdx" << false;
    QTest::newRow("link that leads nowhere") << "dangling.mdx" << false;
    QTest::newRow("through a folder link") << "outfolder/secret.mdx" << false;
    QTest::newRow("new file back out of a folder link") << "outfolder/../new.mdx" << false;
}

void TestAlias::fileNamesStayInTheDataFolder()
{
    QFETCH(QString, fileName);
    QFETCH(bool, inside);
    QTemporaryDir dir;
    // The canonical path keeps a link in the temporary folder's own path from making every name
    // look outside once links are resolved.
    const QString root = Paths::asFolder(QFileInfo(dir.path()).canonicalFilePath());
    const QString data = root + "materials/";
    QVERIFY(QDir().mkpath(data + "sub"));
    QVERIFY(QDir().mkpath(root + "data"));
    for (const QString &name : {data + "in.mdx", root + "data/secret.mdx"}) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The relative target resolves against the link's own folder, so inlink.mdx points to the
    // in.mdx beside it.
    QVERIFY(QFile::link("in.mdx", data + "inlink.mdx"));
    QVERIFY(QFile::link(root + "data/secret.mdx", data + "link.mdx"));
    QVERIFY(QFile::link(root + "data/missing.mdx", data + "dangling.mdx"));
    QVERIFY(QFile::link(root + "data", data + "outfolder"));

    QCOMPARE(IsAliasFileName(data, fileName), inside);
    if (inside)
        QCOMPARE(AliasFilePath(data, fileName), Paths::join(data, fileName));
    else
        QVERIFY_THROWS_EXCEPTION(Exception, AliasFilePath(data, fileName));
    // A path in the data folder is checked again where it is opened or written.
    const QString path = Paths::join(data, fileName);
    // Only names that lie under the data folder by their text reach WithinDataFolder. For those,
    // its link-resolving check must agree with the row.
    if (!fileName.isEmpty() && !fileName.contains(':') && !fileName.startsWith('/') && Paths::isInside(data, path)) {
        if (inside)
            QCOMPARE(WithinDataFolder(data, path), QStringList{data});
        else
            QVERIFY_THROWS_EXCEPTION(Exception, WithinDataFolder(data, path));
    }
}

// Paths that are not in the data folder get an empty list rather than an error. The last check
// shows that a data folder named through a link is resolved, so a link inside it that leads out is
// still caught.
void TestAlias::dataFolderPathsElsewherePass()
{
    QTemporaryDir dir;
    const QString root = Paths::asFolder(QFileInfo(dir.path()).canonicalFilePath());
    QVERIFY(QDir().mkpath(root + "data"));
    QVERIFY(QDir().mkpath(root + "mine"));
    QFile file(root + "mine/own.mdx");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A file the user keeps elsewhere, even through a link of his own, is no name of the
    // data folder; a data folder that does not exist holds no links.
    QVERIFY(QFile::link(root + "mine/own.mdx", root + "mine/link.mdx"));
    QCOMPARE(WithinDataFolder(root + "data/", root + "mine/link.mdx"), QStringList());
    QCOMPARE(WithinDataFolder(root + "nodata/", root + "nodata/x.mdx"), QStringList());
    // The data folder reached by its real name through a link of its own.
    QVERIFY(QFile::link(root + "data", root + "datalink"));
    QVERIFY(QFile::link(root + "mine/own.mdx", root + "data/link.mdx"));
    QVERIFY_THROWS_EXCEPTION(Exception, WithinDataFolder(root + "datalink/", root + "data/link.mdx"));
}

QTEST_APPLESS_MAIN(TestAlias)
#include "tst_alias.moc"
