/*
 * Checks the Paths helpers against real files: joining a folder and a name, matching stored paths
 * to files without regard to case, telling whether a path lies inside a folder, following links
 * while refusing any path that leads out, and replacing the program folder. initTestCase builds
 * one tree under a temporary folder, and the case tests resolve against it. The link test builds
 * its own tree for each row. Each "_data" slot supplies rows that QFETCH hands to the slot of the
 * same name, which runs once per row.
 */
#include <QtTest>
#include <QTemporaryDir>

#include "paths.h"

class TestPaths : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object, so the tree made in initTestCase stays for every slot and
    // is removed when the object is destroyed.
    QTemporaryDir m_dir;
    QString m_root; // with trailing "/"

private slots:
    void initTestCase()
    {
        // The mixed case of the names created here is the spelling on disk that the
        // case-insensitive rows must find.
        m_root = Paths::asFolder(m_dir.path());
        QVERIFY(QDir().mkpath(m_root + "Data/Images"));
        for (const char *name : {"Data/MasterDB.MDX", "Data/Images/OAK.JPG", "Data/DB.dfg"}) {
            QFile file(m_root + name);
            // Opening for writing creates an empty file, and it closes when the QFile leaves
            // scope. Only its existence matters.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    void joinsAndConverts_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("joined");
        // A separator already at the end of the folder is not doubled.
        QTest::newRow("folder with separator") << "/a/" << "b.mdx" << "/a/b.mdx";
        QTest::newRow("folder without separator") << "/a" << "b.mdx" << "/a/b.mdx";
        // Backslashes in either part become "/", so "/a\data\" joined with "images\oak.jpg" gives
        // "/a/data/images/oak.jpg".
        QTest::newRow("backslashes") << "/a\\data\\" << "images\\oak.jpg" << "/a/data/images/oak.jpg";
        // A separator at the start of the name is dropped rather than doubled.
        QTest::newRow("name starting with a separator") << "/a/" << "\\b.jpg" << "/a/b.jpg";
        // An empty folder yields the name alone, with no leading "/".
        QTest::newRow("no folder") << "" << "b.mdx" << "b.mdx";
    }
    void joinsAndConverts()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, joined);
        QCOMPARE(Paths::join(folder, name), joined);
    }

    void resolvesWithoutCase_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("found"); // relative to the root; empty: unchanged
        QTest::newRow("as written") << "Data/MasterDB.MDX" << "Data/MasterDB.MDX";
        QTest::newRow("other case") << "data/masterDB.mdx" << "Data/MasterDB.MDX";
        QTest::newRow("stored with backslashes") << "data\\images\\Oak.jpg" << "Data/Images/OAK.JPG";
        // A trailing backslash on a folder comes back as a trailing "/" on the name found on disk.
        QTest::newRow("folder keeps trailing separator") << "DATA\\IMAGES\\" << "Data/Images/";
        QTest::newRow("missing name") << "data/other.mdx" << "";
        QTest::newRow("missing folder") << "nodata/MasterDB.MDX" << "";
    }
    void resolvesWithoutCase()
    {
        QFETCH(QString, relative);
        QFETCH(QString, found);
        // When nothing matches, the expected path keeps its own case and only passes through
        // fromStored. For example, "data/other.mdx" stays lower case under m_root.
        const QString expected = found.isEmpty() ? Paths::fromStored(m_root + relative) : m_root + found;
        QCOMPARE(Paths::resolve(m_root + relative), expected);
        // resolveIn takes the root and the relative part separately and must give the same answer
        // as resolve on the joined path.
        QCOMPARE(Paths::resolveIn(m_root, relative), expected);
        // Only rows that found something that is not a folder count as files. The row ending in
        // "/" resolves but is not a file.
        QCOMPARE(Paths::fileExists(m_root + relative), !found.isEmpty() && !found.endsWith('/'));
    }

    void folderExistsWithoutCase()
    {
        // Folder lookup also ignores case and accepts backslashes, but a file is not a folder.
        QVERIFY(Paths::folderExists(m_root + "data\\images"));
        QVERIFY(!Paths::folderExists(m_root + "data\\MasterDB.MDX"));
        QVERIFY(!Paths::fileExists(QString()));
    }

    void tellsInsideFromOutside_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inside");
        QTest::newRow("plain") << "/d/images/oak.jpg" << true;
        QTest::newRow("sub folder") << "/d/images/a/b.jpg" << true;
        // ".." is collapsed before comparing, so this becomes "/etc/passwd".
        QTest::newRow("climbing out") << "/d/images/../../etc/passwd" << false;
        // A shared text prefix is not enough, because "images2" is a different folder.
        QTest::newRow("sibling with same prefix") << "/d/images2/x.jpg" << false;
        // Only paths strictly below the folder count.
        QTest::newRow("the folder itself") << "/d/images" << false;
        // Backslashes count as separators, so this collapses to "/d/secret.txt".
        QTest::newRow("backslashes climbing out") << "/d/images\\..\\secret.txt" << false;
    }
    void tellsInsideFromOutside()
    {
        QFETCH(QString, path);
        QFETCH(bool, inside);
        QCOMPARE(Paths::isInside("/d/images/", path), inside);
    }

    // A folder with links in it: box/ holds a file, a subfolder and links that stay inside
    // or lead out; boxlink is a link to box.
    void linksMustNotLeadOut_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("real"); // "" when refused
        QTest::newRow("file") << "box/" << "box/in.txt" << "box/in.txt";
        // A separator after a file is refused, but after a folder it is accepted and dropped in
        // the result.
        QTest::newRow("file with a separator after it") << "box/" << "box/in.txt/" << "";
        QTest::newRow("link to a file with a separator after it") << "box/" << "box/inlink/" << "";
        QTest::newRow("folder with a separator after it") << "box/" << "box/sub/" << "box/sub";
        // A path that does not exist yet is accepted when the part that does exist lies inside.
        QTest::newRow("file not there yet") << "box/" << "box/new.txt" << "box/new.txt";
        QTest::newRow("in folders not there yet") << "box/" << "box/sub/new/deeper.txt" << "box/sub/new/deeper.txt";
        // inlink has the relative target "in.txt", which resolves from box/, so the real path is
        // box/in.txt.
        QTest::newRow("link to a file inside") << "box/" << "box/inlink" << "box/in.txt";
        QTest::newRow("link to a file outside") << "box/" << "box/out.txt" << "";
        QTest::newRow("link that leads nowhere") << "box/" << "box/dangling" << "";
        // subout leads to elsewhere/, so even a file that exists there is refused.
        QTest::newRow("file through a folder link") << "box/" << "box/subout/x.txt" << "";
        QTest::newRow("new file through a folder link") << "box/" << "box/subout/new.txt" << "";
        QTest::newRow("climbing out") << "box/" << "box/../outside.txt" << "";
        QTest::newRow("climbing out of a missing folder") << "box/" << "box/none/../../outside.txt" << "";
        // box/sub/.. is box itself, which is not inside it.
        QTest::newRow("the folder itself") << "box/" << "box/sub/.." << "";
        // ".." after a folder link leads to the parent of where the link leads.
        QTest::newRow("new file back out of a folder link") << "box/" << "box/subout/../new.txt" << "";
        // self points at ".", which is box, so self/.. is the temporary root.
        QTest::newRow("new file back out of a link to the folder") << "box/" << "box/self/../new.txt" << "";
        QTest::newRow("new file under a link that leads nowhere") << "box/" << "box/dangling//new.txt" << "";
        // subout/.. is the temporary root, and box/new.txt from there lands back inside, so the
        // row is accepted under its real name.
        QTest::newRow("new file back in through a folder link") << "box/" << "box/subout/../box/new.txt" << "box/new.txt";
        // The folder argument may itself be a link. The result is given under the real name box.
        QTest::newRow("folder reached through a link") << "boxlink/" << "boxlink/in.txt" << "box/in.txt";
        QTest::newRow("its real name") << "boxlink/" << "box/in.txt" << "box/in.txt";
        QTest::newRow("no such folder") << "nofolder/" << "nofolder/x.txt" << "";
    }
    void linksMustNotLeadOut()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QFETCH(QString, real);
        // A fresh tree for each row, because QFile::link fails when the link name already exists.
        QTemporaryDir dir;
        // Canonical so that the expected values, which are real paths, can be compared with what
        // realPathInside returns.
        const QString root = QFileInfo(dir.path()).canonicalFilePath() + '/';
        QVERIFY(QDir().mkpath(root + "box/sub"));
        QVERIFY(QDir().mkpath(root + "elsewhere"));
        for (const char *name : {"box/in.txt", "outside.txt", "elsewhere/x.txt"}) {
            QFile file(root + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(root + "outside.txt", root + "box/out.txt"));
        QVERIFY(QFile::link(root + "missing.txt", root + "box/dangling"));
        // A relative target, resolved from the folder that holds the link.
        QVERIFY(QFile::link("in.txt", root + "box/inlink"));
        QVERIFY(QFile::link(root + "elsewhere", root + "box/subout"));
        QVERIFY(QFile::link(root + "box", root + "boxlink"));
        QVERIFY(QFile::link(".", root + "box/self"));
        // An empty "real" column means a null QString, not the root itself.
        QCOMPARE(Paths::realPathInside(root + folder, root + path), real.isEmpty() ? QString() : root + real);
    }

    void programFolderCanBeReplaced()
    {
        const QString real = Paths::programFolder();
        QVERIFY(real.endsWith('/'));
        QVERIFY(QFileInfo(real).isDir());
        // Given without a trailing separator; the next check shows one is added.
        Paths::setProgramFolder(m_root + "Data");
        QCOMPARE(Paths::programFolder(), m_root + "Data/");
        // An empty folder restores the real program folder.
        Paths::setProgramFolder(QString());
        QCOMPARE(Paths::programFolder(), real);
    }
};

QTEST_MAIN(TestPaths)
#include "tst_paths.moc"
