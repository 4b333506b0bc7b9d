#include <QtTest>
#include <QTemporaryDir>
#include <unistd.h>
#include "exception.h"
#include "savefile.h"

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
    void failedWriteKeepsOldFileAndReports()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.bin");
        FileIO::writeAtomically(path, "keep");
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        bool raised = false;
        try {
            FileIO::writeAtomically(path, "lost");
        } catch (const Exception &e) {
            raised = e.message().startsWith("Cannot create file \"");
        }
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!raised && ::geteuid() == 0)
            QSKIP("root ignores folder permissions");
        QVERIFY(raised);
        QCOMPARE(FileIO::readAll(path), QByteArray("keep"));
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
};

QTEST_APPLESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
