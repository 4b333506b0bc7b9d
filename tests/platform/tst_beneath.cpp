/*
 * Tests Beneath::open and Beneath::findEntry against one tree of files and symbolic links, built
 * once in a temporary folder, and checks the text of Beneath::reason. Every row of the open table
 * runs twice, once with the system's resolution and once with the walk. useKernelResolution
 * switches between them, and cleanup switches back to the system's resolution after each test
 * function. Results are compared as plain text: the file's content, "folder", or the symbolic name
 * of errno. That lets one table hold both the opens that succeed and the ones refused. Every path
 * handed over is absolute, the canonical root joined to a relative name.
 */
#include <QtTest>
#include <QTemporaryDir>

#include "beneath.h"
#include "testfiles.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opening names of a folder in one step, with the system's one-step resolution and with
// the walk from folder to folder that stands in where the system has none.
class TestBeneath : public QObject
{
    Q_OBJECT

private:
    // QTemporaryDir removes the whole tree when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_root; // real path, with "/"

    // What opening path within the folders (relative to the root) gives: the file's text,
    // "folder", or the name of the error.
    QString opened(const QStringList &folders, const QString &path)
    {
        // Bounding folders become absolute paths under the root. An empty list passes no bound at
        // all, which the "anywhere" row relies on.
        QStringList within;
        for (const QString &folder : folders)
            within << m_root + folder;
        // O_NONBLOCK keeps an open of a FIFO from waiting for a writer.
        const int fd = Beneath::open(within, m_root + path, O_RDONLY | O_NONBLOCK);
        // errno is read straight after the failed open, before any other call can change it.
        // strerrorname_np gives its symbol, such as "EXDEV", so rows can name errors portably as
        // text.
        if (fd < 0)
            return QString::fromLatin1(strerrorname_np(errno));
        struct stat status{};
        // Anything opened that is not a regular file reports "folder", and so does a descriptor
        // that fstat cannot describe.
        QString result = QStringLiteral("folder");
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
            // The buffer is zero-filled. A failed read returns -1, which fromLatin1 takes as "up
            // to the first zero byte", so the result is then empty. 64 bytes is more than the
            // longest sample text ("ELSEWHERE").
            char text[64] = {};
            result = QString::fromLatin1(text, int(::read(fd, text, sizeof text)));
        }
        ::close(fd);
        // The descriptor is closed on every path that opened one.
        return result;
    }

    // Adds the bool column that opensOnlyWhatStaysInside reads to choose the system's resolution
    // or the walk.
    static void kernelColumn()
    {
        QTest::addColumn<bool>("kernel");
    }

private slots:
    // box/ holds files, a subfolder and links that stay inside or lead out; boxlink is a
    // link to box.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // canonicalFilePath resolves any link in the temporary path itself. The root then matches
        // the real paths that /proc/self/fd reports in findsTheEntryToReplace.
        m_root = QFileInfo(m_dir.path()).canonicalFilePath() + '/';
        QVERIFY(QDir().mkpath(m_root + "box/sub"));
        QVERIFY(QDir().mkpath(m_root + "elsewhere"));
        writeFile(m_root + "box/in.txt", "in");
        writeFile(m_root + "box/sub/s.txt", "sub");
        writeFile(m_root + "outside.txt", "OUTSIDE");
        writeFile(m_root + "elsewhere/x.txt", "ELSEWHERE");
        // QFile::link takes the target first and the link's name second. This is an absolute link
        // from box to a file outside it.
        QVERIFY(QFile::link(m_root + "outside.txt", m_root + "box/out.txt"));
        // The target is both missing and outside box. The table expects EXDEV, not ENOENT, so
        // leaving the folder is reported before absence.
        QVERIFY(QFile::link(m_root + "missing.txt", m_root + "box/dangling"));
        // A relative target, resolved against box/ where the link lies.
        QVERIFY(QFile::link("in.txt", m_root + "box/inlink"));
        QVERIFY(QFile::link(m_root + "box/in.txt", m_root + "box/absin"));
        QVERIFY(QFile::link("sub/s.txt", m_root + "box/deep"));
        // Climbs from box/sub back into box. That stays inside while box is the bound, but leaves
        // box/sub when box/sub is a bound too.
        QVERIFY(QFile::link("../in.txt", m_root + "box/sub/up"));
        QVERIFY(QFile::link("../outside.txt", m_root + "box/upout"));
        // An absolute link to a folder outside box. Paths through it must be refused even when the
        // final name is not followed.
        QVERIFY(QFile::link(m_root + "elsewhere", m_root + "box/subout"));
        QVERIFY(QFile::link("sub", m_root + "box/sublink"));
        QVERIFY(QFile::link(m_root + "box", m_root + "boxlink"));
        // "." makes box/self the same folder as box, so box/self/../outside.txt climbs above box.
        QVERIFY(QFile::link(".", m_root + "box/self"));
        // loop1 and loop2 name each other, so resolving either never ends and gives ELOOP.
        QVERIFY(QFile::link("loop2", m_root + "box/loop1"));
        QVERIFY(QFile::link("loop1", m_root + "box/loop2"));
        // Points into the proc file system, whose links the system resolves by its own rules
        // rather than by their text.
        QVERIFY(QFile::link("/proc/self/cwd", m_root + "box/magic"));
    }
    // Puts the system's resolution back after each test function, so a walk row does not carry
    // over into findsTheEntryToReplace, which never sets it.
    void cleanup() { Beneath::useKernelResolution(true); }

    void opensOnlyWhatStaysInside_data()
    {
        kernelColumn();
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("result");
        // Folders are relative to the root. A result is what opened returns: file text, "folder"
        // or an errno name.
        const struct Row
        {
            const char *name;
            QStringList folders;
            const char *path;
            const char *result;
        } rows[] = {
            {"file", {"box"}, "box/in.txt", "in"},
            {"file in a subfolder", {"box"}, "box/sub/s.txt", "sub"},
            {"link to a file inside", {"box"}, "box/inlink", "in"},
            {"absolute link to a file inside", {"box"}, "box/absin", "in"},
            {"link into a subfolder", {"box"}, "box/deep", "sub"},
            {"link back up, still inside", {"box"}, "box/sub/up", "in"},
            {"through a link to a subfolder", {"box"}, "box/sublink/s.txt", "sub"},
            {"through a link to the folder itself", {"box"}, "box/self/in.txt", "in"},
            {"the folder itself", {"box"}, "box/sub/..", "folder"},
            {"link to a file outside", {"box"}, "box/out.txt", "EXDEV"},
            {"relative link climbing out", {"box"}, "box/upout", "EXDEV"},
            {"link that leads nowhere outside", {"box"}, "box/dangling", "EXDEV"},
            {"through a link to a folder outside", {"box"}, "box/subout/x.txt", "EXDEV"},
            {"out and back in", {"box"}, "box/subout/../box/in.txt", "EXDEV"},
            {"climbing out", {"box"}, "box/../outside.txt", "EXDEV"},
            {"climbing out through a link to the folder", {"box"}, "box/self/../outside.txt", "EXDEV"},
            {"a file elsewhere", {"box"}, "elsewhere/x.txt", "EXDEV"},
            {"a link of the system's own", {"box"}, "box/magic/in.txt", "EXDEV"},
            {"file with a separator after it", {"box"}, "box/in.txt/", "ENOTDIR"},
            {"link with a separator after it", {"box"}, "box/inlink/", "ENOTDIR"},
            {"folder with a separator after it", {"box"}, "box/sub/", "folder"},
            {"missing file", {"box"}, "box/none.txt", "ENOENT"},
            {"links in a loop", {"box"}, "box/loop1", "ELOOP"},
            {"folder reached through a link", {"boxlink"}, "boxlink/in.txt", "in"},
            {"by the real folder it lies in", {"boxlink"}, "box/in.txt", "in"},
            {"subfolder within the folder", {"box", "box/sub"}, "box/sub/s.txt", "sub"},
            {"subfolder through a link that stays inside", {"box", "box/sublink"}, "box/sublink/s.txt", "sub"},
            {"link out of the subfolder, inside the folder", {"box", "box/sub"}, "box/sub/up", "EXDEV"},
            {"subfolder that is a link out", {"box", "box/subout"}, "box/subout/x.txt", "EXDEV"},
            {"subfolder that is not in the folder", {"box", "elsewhere"}, "elsewhere/x.txt", "EXDEV"},
            {"no such folder", {"nobox"}, "nobox/x.txt", "ENOENT"},
        };
        // Each row is added twice, its name prefixed "system" or "walk". The "anywhere" row is
        // added once, with the system's resolution only.
        for (const bool kernel : {true, false})
            for (const Row &row : rows)
                QTest::addRow("%s, %s", kernel ? "system" : "walk", row.name)
                    << kernel << row.folders << QString(row.path) << QString(row.result);
        // Without folders a name leads where the system leads it.
        QTest::newRow("anywhere") << true << QStringList() << "box/out.txt" << "OUTSIDE";
    }
    void opensOnlyWhatStaysInside()
    {
        QFETCH(bool, kernel);
        QFETCH(QStringList, folders);
        QFETCH(QString, path);
        QFETCH(QString, result);
        // Selected for this row before opening, since rows of both kinds share one test function.
        Beneath::useKernelResolution(kernel);
        QCOMPARE(opened(folders, path), result);
    }

    // The entry that a save replaces: the folder that holds it and its name there.
    void findsTheEntryToReplace_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("followLink");
        QTest::addColumn<QString>("entry"); // folder/name relative to the root, or the error
        QTest::newRow("file") << QStringList{"box"} << "box/in.txt" << true << "box/in.txt";
        // A name that does not exist still yields its folder and name, because a save creates it.
        QTest::newRow("new file") << QStringList{"box"} << "box/new.txt" << true << "box/new.txt";
        QTest::newRow("link followed") << QStringList{"box"} << "box/deep" << true << "box/sub/s.txt";
        // With followLink false, the link itself is the entry that gets replaced, not the file it
        // leads to.
        QTest::newRow("link replaced") << QStringList{"box"} << "box/deep" << false << "box/deep";
        // Not followed, the link out lies inside box and is accepted. Followed, the same path
        // gives EXDEV.
        QTest::newRow("link out replaced") << QStringList{"box"} << "box/out.txt" << false << "box/out.txt";
        QTest::newRow("link out followed") << QStringList{"box"} << "box/out.txt" << true << "EXDEV";
        // A folder link out in the middle of the path is refused even when the last name is not
        // followed.
        QTest::newRow("through a folder link out") << QStringList{"box"} << "box/subout/new.txt" << false << "EXDEV";
        QTest::newRow("separator after it") << QStringList{"box"} << "box/in.txt/" << true << "ENOTDIR";
        // "box/sub/." names a folder, which cannot be replaced as a file: EISDIR.
        QTest::newRow("a folder") << QStringList{"box"} << "box/sub/." << true << "EISDIR";
        QTest::newRow("in a subfolder within") << QStringList{"box", "box/sublink"} << "box/sublink/s.txt" << true
                                               << "box/sub/s.txt";
        // With no folders, links are followed wherever they lead, so the entry is outside.txt at
        // the root.
        QTest::newRow("anywhere, link followed") << QStringList() << "box/out.txt" << true << "outside.txt";
        QTest::newRow("anywhere, through links") << QStringList() << "boxlink/self/deep" << true << "box/sub/s.txt";
        QTest::newRow("anywhere, out and back in") << QStringList() << "box/subout/../box/in.txt" << true
                                                   << "box/in.txt";
    }
    void findsTheEntryToReplace()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, path);
        QFETCH(bool, followLink);
        QFETCH(QString, entry);
        QStringList within;
        for (const QString &folder : folders)
            within << m_root + folder;
        Beneath::Entry found;
        // On failure the errno symbol is compared with the expected entry text. On success the
        // entry's folder is a descriptor and its name is bytes.
        if (!Beneath::findEntry(within, m_root + path, followLink, found)) {
            QCOMPARE(QString::fromLatin1(strerrorname_np(errno)), entry);
            return;
        }
        // Reading /proc/self/fd/N gives the folder's real path without a trailing separator, hence
        // the '/' added before the name.
        const QString folder = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(found.folder()));
        QCOMPARE(folder + '/' + QString::fromUtf8(found.name()), m_root + entry);
    }

    void reasonNamesTheFolder()
    {
        // Given these two folders, the EXDEV message names the second, /d/data/images, without its
        // trailing separator.
        QCOMPARE(Beneath::reason(EXDEV, {"/d/data/", "/d/data/images/"}),
                 QStringLiteral("It leads through a link out of the folder \"/d/data/images\"."));
        // Other errors give the system's text for the error number.
        QCOMPARE(Beneath::reason(ENOENT, {"/d/data/"}), QStringLiteral("No such file or directory"));
    }
};

// No QApplication is created, since nothing here needs one.
QTEST_APPLESS_MAIN(TestBeneath)
#include "tst_beneath.moc"
