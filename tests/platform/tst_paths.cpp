#include <QtTest>
#include <QTemporaryDir>

#include "paths.h"

class TestPaths : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_root; // with trailing "/"

private slots:
    void initTestCase()
    {
        m_root = Paths::asFolder(m_dir.path());
        QVERIFY(QDir().mkpath(m_root + "Data/Images"));
        for (const char *name : {"Data/MasterDB.MDX", "Data/Images/OAK.JPG", "Data/DB.dfg"}) {
            QFile file(m_root + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    void joinsAndConverts_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("joined");
        QTest::newRow("folder with separator") << "/a/" << "b.mdx" << "/a/b.mdx";
        QTest::newRow("folder without separator") << "/a" << "b.mdx" << "/a/b.mdx";
        QTest::newRow("backslashes") << "/a\\data\\" << "images\\oak.jpg" << "/a/data/images/oak.jpg";
        QTest::newRow("name starting with a separator") << "/a/" << "\\b.jpg" << "/a/b.jpg";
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
        QTest::newRow("folder keeps trailing separator") << "DATA\\IMAGES\\" << "Data/Images/";
        QTest::newRow("missing name") << "data/other.mdx" << "";
        QTest::newRow("missing folder") << "nodata/MasterDB.MDX" << "";
    }
    void resolvesWithoutCase()
    {
        QFETCH(QString, relative);
        QFETCH(QString, found);
        const QString expected = found.isEmpty() ? Paths::fromStored(m_root + relative) : m_root + found;
        QCOMPARE(Paths::resolve(m_root + relative), expected);
        QCOMPARE(Paths::resolveIn(m_root, relative), expected);
        QCOMPARE(Paths::fileExists(m_root + relative), !found.isEmpty() && !found.endsWith('/'));
    }

    void folderExistsWithoutCase()
    {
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
        QTest::newRow("climbing out") << "/d/images/../../etc/passwd" << false;
        QTest::newRow("sibling with same prefix") << "/d/images2/x.jpg" << false;
        QTest::newRow("the folder itself") << "/d/images" << false;
        QTest::newRow("backslashes climbing out") << "/d/images\\..\\secret.txt" << false;
    }
    void tellsInsideFromOutside()
    {
        QFETCH(QString, path);
        QFETCH(bool, inside);
        QCOMPARE(Paths::isInside("/d/images/", path), inside);
    }

    void programFolderCanBeReplaced()
    {
        const QString real = Paths::programFolder();
        QVERIFY(real.endsWith('/'));
        QVERIFY(QFileInfo(real).isDir());
        Paths::setProgramFolder(m_root + "Data");
        QCOMPARE(Paths::programFolder(), m_root + "Data/");
        Paths::setProgramFolder(QString());
        QCOMPARE(Paths::programFolder(), real);
    }
};

QTEST_MAIN(TestPaths)
#include "tst_paths.moc"
