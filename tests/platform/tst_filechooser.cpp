#include <QtTest>
#include <QFileDialog>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

#include <functional>

#include "filechooser.h"
#include "recordingfilechooser.h"
#include "systeminfo.h"

namespace {

// Runs action on the file dialog as soon as it is open.
void whenDialogOpens(std::function<void(QFileDialog *)> action)
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (dialog && dialog->isVisible()) {
                timer->deleteLater();
                timer->stop();
                action(dialog);
                return;
            }
        }
    });
    timer->start(10);
}

} // namespace

class TestFileChooser : public QObject
{
    Q_OBJECT
private slots:
    // The file dialog keeps its history in the home folder's settings: a test run has a
    // home folder of its own.
    void runsOutsideTheUsersHome()
    {
        const passwd *user = getpwuid(getuid());
        QVERIFY(user);
        QVERIFY(QDir::cleanPath(QDir::homePath()) != QDir::cleanPath(QString::fromLocal8Bit(user->pw_dir)));
    }

    void recordsAndAnswers()
    {
        RecordingFileChooser chooser;
        chooser.answer("/d/a.mdx");
        QCOMPARE(FileChooser::openFile(nullptr, "Open", "/d/", "Materials database (*.mdx)"), QStringLiteral("/d/a.mdx"));
        QCOMPARE(FileChooser::saveFile(nullptr, "Save As", "/d/", "Project (*.pjx)", "x", "pjx"), QString());
        QCOMPARE(chooser.count(), 2);
        QCOMPARE(chooser.requests().first().kind, FileChooser::Kind::OpenFile);
        QCOMPARE(chooser.last().kind, FileChooser::Kind::SaveFile);
        QCOMPARE(chooser.last().defaultSuffix, QStringLiteral("pjx"));
        QCOMPARE(chooser.last().fileName, QStringLiteral("x"));
    }

    void dialogMatchesNamesWithoutCase()
    {
        QTemporaryDir dir;
        for (const char *name : {"MASTERDB.MDX", "notes.txt"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QStringList filters;
        whenDialogOpens([&](QFileDialog *dialog) {
            filters = dialog->nameFilters();
            dialog->selectFile("MASTERDB.MDX");
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const QString filter = QStringLiteral("Materials database (*.mdx);;All files (*)");
        FileChooser::Request request;
        request.folder = dir.path();
        request.filter = filter;
        const FileChooser::Choice choice = FileChooser::current().choose(request);
        QCOMPARE(filters.first(), QStringLiteral("Materials database (*.[mM][dD][xX])"));
        QCOMPARE(choice.path, dir.filePath("MASTERDB.MDX"));
        QCOMPARE(choice.selectedFilter, QStringLiteral("Materials database (*.mdx)"));
    }

    void cancelledDialogGivesNothing()
    {
        whenDialogOpens([](QFileDialog *dialog) { dialog->reject(); });
        QCOMPARE(FileChooser::folder(nullptr, "Folder", QDir::tempPath()), QString());
    }

    void webAddressesOnly_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("no scheme") << "/usr/bin/xterm";
        QTest::newRow("script") << "javascript:alert(1)";
        QTest::newRow("empty") << "";
    }
    void webAddressesOnly()
    {
        QFETCH(QString, address);
        QVERIFY(!SystemInfo::openWebAddress(address));
    }
};

QTEST_MAIN(TestFileChooser)
#include "tst_filechooser.moc"
