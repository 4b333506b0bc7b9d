#include <QtTest>
#include <QTemporaryDir>
#include "errorguard.h"
#include "exception.h"
#include "failingdevices.h"
#include "savefile.h"
#include "specialfiles.h"
#include "testfiles.h"

#include <cerrno>
#include <functional>
#include <optional>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Puts something else at a regular file's name just before the file is opened, as another
// program could do between a look at the name and the open.
class SwappingDevices : public FileIO::Devices
{
public:
    explicit SwappingDevices(std::function<void(const QString &)> swap)
        : m_swap(std::move(swap)), m_previous(FileIO::Devices::install(this))
    {
    }
    ~SwappingDevices() override { FileIO::Devices::install(m_previous); }

    int openForReading(const QString &path, const QStringList &within) override
    {
        m_swap(path);
        return FileIO::Devices::openForReading(path, within);
    }

private:
    std::function<void(const QString &)> m_swap;
    FileIO::Devices *m_previous;
};

// The message of the Exception that body raises, "" when it raises none.
template <typename Body>
QString raisedMessage(Body body)
{
    try {
        body();
    } catch (const Exception &e) {
        return e.message();
    }
    return {};
}

// The message with which reading path with a bound of 4 bytes is refused ("" when it is
// read); a read that blocks ends the test program.
QString readRefusal(const QString &path)
{
    const HangGuard guard;
    return raisedMessage([&] { FileIO::readAll(path, 4); });
}

} // namespace

class TestSaveFile : public QObject
{
    Q_OBJECT
private slots:
    void writesAndReplaces()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.bin");
        FileIO::writeAtomically(path, "first");
        FileIO::writeAtomically(path, "second");
        QCOMPARE(FileIO::readAll(path), QByteArray("second"));
    }

    // A link at the destination is followed by default: the file it leads to is replaced.
    // Told to replace it, the write replaces the link itself and leaves the file it leads
    // to (or the place a broken link names) alone, also when the write fails part way.
    void linkAtTheDestination()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("target.bin");
        const QString link = dir.filePath("link.bin");
        const QString broken = dir.filePath("broken.bin");
        const QString nowhere = dir.filePath("nowhere.bin");
        FileIO::writeAtomically(target, "target");
        QVERIFY(QFile::link(target, link));
        QVERIFY(QFile::link(nowhere, broken));
        FileIO::writeAtomically(link, "followed");
        QCOMPARE(FileIO::readAll(target), QByteArray("followed"));
        const QStringList entries{"broken.bin", "link.bin", "target.bin"};

        QString message;
        {
            FailingDevices devices;
            devices.failWritingAfter(3);
            message = raisedMessage([&] { FileIO::writeAtomically(link, "0123456789", FileIO::AtLink::Replace); });
        }
        QCOMPARE(message, QStringLiteral("Cannot create file \"%1\". No space left on device").arg(link));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(FileIO::readAll(target), QByteArray("followed"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), entries);

        FileIO::writeAtomically(link, "replaced", FileIO::AtLink::Replace);
        FileIO::writeAtomically(broken, "replaced too", FileIO::AtLink::Replace);
        QVERIFY(!QFileInfo(link).isSymLink());
        QVERIFY(!QFileInfo(broken).isSymLink());
        QCOMPARE(FileIO::readAll(link), QByteArray("replaced"));
        QCOMPARE(FileIO::readAll(broken), QByteArray("replaced too"));
        QCOMPARE(FileIO::readAll(target), QByteArray("followed"));
        QVERIFY(!QFileInfo::exists(nowhere));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), entries);
    }

    // A write that fails at any step leaves the old file as it was, leaves no temporary
    // file behind and reports the file and the reason.
    void failedWriteKeepsOldFileAndReports_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cannot create") << "create" << qint64(-1) << "Permission denied";
        QTest::newRow("read-only file system") << "read-only" << qint64(-1) << "Read-only file system";
        QTest::newRow("disk full at once") << "write" << qint64(0) << "No space left on device";
        QTest::newRow("disk full after 3 bytes") << "write" << qint64(3) << "No space left on device";
        QTest::newRow("disk full one byte short") << "write" << qint64(9) << "No space left on device";
        QTest::newRow("disk full when synced") << "flush" << qint64(3) << "No space left on device";
        QTest::newRow("disk full when synced, nothing taken") << "flush" << qint64(0) << "No space left on device";
        QTest::newRow("cannot put in place") << "commit" << qint64(-1) << "Cannot rename the temporary file";
    }
    void failedWriteKeepsOldFileAndReports()
    {
        QFETCH(QString, failure);
        QFETCH(qint64, limit);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.bin");
        FileIO::writeAtomically(path, "keep");
        QString message;
        {
            FailingDevices devices;
            if (failure == QLatin1String("create"))
                devices.failCreating();
            else if (failure == QLatin1String("read-only"))
                devices.failCreating(EROFS);
            else if (failure == QLatin1String("write"))
                devices.failWritingAfter(limit);
            else if (failure == QLatin1String("flush"))
                devices.failFlushingAfter(limit);
            else
                devices.failCommitting();
            message = raisedMessage([&] { FileIO::writeAtomically(path, "0123456789"); });
        }
        QCOMPARE(message, QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
        QCOMPARE(FileIO::readAll(path), QByteArray("keep"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.bin"});
    }
    // The new file is in place when the folder that records it cannot be synced: the save
    // says so, and what it says is not that the file could not be created.
    void unsyncedFolderIsReported()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.bin");
        FileIO::writeAtomically(path, "old");
        FailingDevices devices;
        devices.failSyncingFolder();
        const QString message = raisedMessage([&] { FileIO::writeAtomically(path, "new"); });
        QCOMPARE(message, QStringLiteral("The file \"%1\" was written, but the system could not confirm that it is "
                                         "stored on the disk. Input/output error")
                              .arg(QDir::toNativeSeparators(path)));
        QCOMPARE(FileIO::readAll(path), QByteArray("new"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.bin"});
    }
    // A save through a link replaces the file where the link leads, in its folder, and
    // that folder is the one synced; a save that replaces the link works, and syncs, in
    // the link's folder.
    void syncsTheFolderItWroteIn_data()
    {
        QTest::addColumn<bool>("follow");
        QTest::addColumn<QString>("folder");
        QTest::newRow("link followed") << true << "target";
        QTest::newRow("link replaced") << false << "links";
    }
    void syncsTheFolderItWroteIn()
    {
        QFETCH(bool, follow);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const QString root = QFileInfo(dir.path()).canonicalFilePath() + '/';
        writeFile(root + "target/a.bin", "old");
        QVERIFY(QDir().mkpath(root + "links"));
        QVERIFY(QFile::link("../target/a.bin", root + "links/a.bin"));
        FailingDevices devices; // fails nothing: notes the folders synced
        FileIO::writeAtomically(root + "links/a.bin", "new", follow ? FileIO::AtLink::Follow : FileIO::AtLink::Replace);
        QCOMPARE(devices.syncedFolders(), QStringList{root + folder});
        QCOMPARE(QFileInfo(root + "links/a.bin").isSymLink(), follow);
        QCOMPARE(readFile(root + "target/a.bin"), QByteArray(follow ? "new" : "old"));
        QCOMPARE(readFile(root + "links/a.bin"), QByteArray("new"));
        QCOMPARE(QDir(root + "target").entryList(QDir::Files | QDir::Hidden), QStringList{"a.bin"});
        QCOMPARE(QDir(root + "links").entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"a.bin"});
    }

    // Within a folder, a name is judged as it is opened: links that stay inside are
    // followed, one that leads out is refused with a message, and nothing outside is read
    // or written.
    void readsAndWritesWithinTheFolder()
    {
        QTemporaryDir dir;
        const QString root = QFileInfo(dir.path()).canonicalFilePath() + '/';
        const QString data = root + "data/";
        writeFile(data + "sub/in.bin", "in");
        writeFile(root + "outside.bin", "outside");
        QVERIFY(QFile::link("sub/in.bin", data + "inlink.bin"));
        QVERIFY(QFile::link(root + "outside.bin", data + "outlink.bin"));
        const QStringList within{data};

        QCOMPARE(FileIO::readAll(data + "inlink.bin", FileIO::MaxReadBytes, within), QByteArray("in"));
        FileIO::writeAtomically(data + "inlink.bin", "new in", FileIO::AtLink::Follow, within);
        QCOMPARE(readFile(data + "sub/in.bin"), QByteArray("new in"));
        QVERIFY(QFileInfo(data + "inlink.bin").isSymLink());

        const QString refused = QStringLiteral("It leads through a link out of the folder \"%1\".").arg(root + "data");
        QCOMPARE(raisedMessage([&] { FileIO::readAll(data + "outlink.bin", FileIO::MaxReadBytes, within); }),
                 QStringLiteral("Cannot open file \"%1\". %2").arg(data + "outlink.bin", refused));
        QCOMPARE(raisedMessage([&] { FileIO::writeAtomically(data + "outlink.bin", "new", FileIO::AtLink::Follow, within); }),
                 QStringLiteral("Cannot create file \"%1\". %2").arg(data + "outlink.bin", refused));
        QCOMPARE(readFile(root + "outside.bin"), QByteArray("outside"));
        QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
                 (QStringList{"inlink.bin", "outlink.bin"}));
        QCOMPARE(QDir(root).entryList(QDir::Files | QDir::Hidden), QStringList{"outside.bin"});
    }

    // Another program swaps a link to a file outside the folder in at the name, and a file
    // back, again and again, while saves within the folder run: a save replaces the entry
    // or is refused, and never writes the file outside.
    void writeNeverFollowsALinkSwappedIn()
    {
        QTemporaryDir dir;
        const QString root = QFileInfo(dir.path()).canonicalFilePath() + '/';
        const QString data = root + "data/";
        writeFile(data + "inside.bin", "inside");
        writeFile(root + "outside.bin", "outside");
        const QString path = data + "x.bin";
        const HangGuard guard(60);
        int saved = 0;
        {
            const LinkSwapper swapper(path, root + "outside.bin", data + "inside.bin");
            for (int i = 0; i < 2000; ++i) {
                try {
                    FileIO::writeAtomically(path, "saved", FileIO::AtLink::Follow, {data});
                    ++saved;
                } catch (const Exception &) {
                }
            }
        }
        QCOMPARE(readFile(root + "outside.bin"), QByteArray("outside"));
        QVERIFY(saved > 0);
    }

    void writeOfExactlyTheLimitSucceeds()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.bin");
        FailingDevices devices;
        devices.failWritingAfter(10);
        FileIO::writeAtomically(path, "0123456789");
        QCOMPARE(FileIO::readAll(path), QByteArray("0123456789"));
    }
    // A real file system that takes no more than a few kilobytes: a child process with a
    // low file-size limit, set up as both programs set themselves up at start (SIGXFSZ
    // would otherwise kill it), saves more than the limit; the save must raise with the
    // system's reason, the old file stay as it was and the process live on.
    void saveBeyondFileSizeLimitKeepsOldFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("smaller than a write buffer") << 5 * 1024;
        QTest::newRow("larger than a write buffer") << 64 * 1024;
    }
    void saveBeyondFileSizeLimitKeepsOldFile()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.bin");
        const QByteArray old(1024, 'o');
        FileIO::writeAtomically(path, old);
        const QString reportPath = dir.filePath("report.txt");

        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_DFL); // as a program starts
            ErrorGuard::prepareProcess();
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            QByteArray report = "no error";
            try {
                FileIO::writeAtomically(path, QByteArray(size, 'n'));
            } catch (const Exception &e) {
                report = e.message().toUtf8();
            }
            // The report is short enough for the limit.
            const int fd = ::open(QFile::encodeName(reportPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const bool ok = fd >= 0 && ::write(fd, report.constData(), report.size()) == report.size();
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status), qPrintable(QStringLiteral("ended by signal %1").arg(WTERMSIG(status))));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(FileIO::readAll(reportPath),
                 QStringLiteral("Cannot create file \"%1\". %2")
                     .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(strerror(EFBIG)))
                     .toUtf8());
        QCOMPARE(FileIO::readAll(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.bin", "report.txt"}));
    }
    void unwritablePlaceReports()
    {
        QTemporaryDir dir;
        FileIO::writeAtomically(dir.filePath("plain"), "x");
        QVERIFY_THROWS_EXCEPTION(Exception, FileIO::writeAtomically(dir.filePath("plain/a.bin"), "y"));
    }
    void missingFileReports()
    {
        QVERIFY_THROWS_EXCEPTION(Exception, FileIO::readAll("/nonexistent/none.bin"));
    }
    // Only a regular file of at most the bound is read: a pipe (which would wait for ever),
    // a device (which never ends), a folder and a larger file get the open error at once,
    // whether they are at the name when it is looked at or put there just before the open:
    // what is checked is what was opened.
    void readsOnlyRegularFilesOfBoundedSize_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("swapped");
        QTest::addColumn<QString>("reason"); // "": read
        for (const bool swapped : {false, true}) {
            const char *when = swapped ? "put there at the open" : "there";
            QTest::addRow("named pipe %s", when) << "fifo" << swapped << "It is not a regular file.";
            QTest::addRow("device %s", when) << "device" << swapped << "It is not a regular file.";
            QTest::addRow("folder %s", when) << "folder" << swapped << "It is not a regular file.";
            QTest::addRow("over the bound %s", when) << "large" << swapped << "It is larger than 4 bytes.";
            QTest::addRow("the bound %s", when) << "bound" << swapped << "";
        }
    }
    void readsOnlyRegularFilesOfBoundedSize()
    {
        QFETCH(QString, kind);
        QFETCH(bool, swapped);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.bin");
        const auto place = [&](const QString &name) {
            if (kind == "fifo")
                makeFifo(name);
            else if (kind == "device")
                QVERIFY(QFile::link("/dev/zero", name));
            else if (kind == "folder")
                QVERIFY(QDir().mkdir(name));
            else
                writeFile(name, kind == "large" ? "12345" : "1234");
        };
        std::optional<SwappingDevices> devices;
        if (swapped) {
            writeFile(path, "1234");
            devices.emplace([&](const QString &name) {
                QVERIFY(QFile::remove(name));
                place(name);
            });
        } else {
            place(path);
        }
        QCOMPARE(readRefusal(path),
                 reason.isEmpty() ? QString()
                                  : QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
    }
    void unreadableFileReports()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.bin");
        FileIO::writeAtomically(path, "kept");
        FailingDevices devices;
        devices.failReading();
        const QString message = raisedMessage([&] { FileIO::readAll(path); });
        QCOMPARE(message, QStringLiteral("Cannot open file \"%1\". Permission denied").arg(QDir::toNativeSeparators(path)));
    }
};

QTEST_APPLESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
