/*
 * Tests FileChooser in two ways. RecordingFileChooser records each request and gives back set
 * answers. The real QFileDialog is driven by whenDialogOpens, which polls for the visible dialog
 * and acts on it from inside the dialog's own event loop. It also checks that filters match names
 * in any letter case, that a cancelled folder dialog gives an empty path, and that
 * SystemInfo::openWebAddress refuses anything that is not a web address. A first check makes sure
 * the run has a home folder other than the user's real one.
 */
#include <QtTest>
#include <QComboBox>
#include <QFileDialog>
#include <QListView>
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
    // Parented to qApp so it outlives this call. It polls every 10 ms because the dialog is shown
    // by a call that does not return until the dialog closes, and the timer fires within that
    // call's event loop.
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QFileDialog *>(widget);
            if (dialog && dialog->isVisible()) {
                // The timer goes only after the action, which may wait for events.
                timer->stop();
                action(dialog);
                // deleteLater, since the timer is still inside its own timeout handler here.
                timer->deleteLater();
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
        // getpwuid reads the user's home from the password database, apart from the HOME variable
        // that QDir::homePath follows. The check passes only when the run points HOME elsewhere.
        const passwd *user = getpwuid(getuid());
        QVERIFY(user);
        QVERIFY(QDir::cleanPath(QDir::homePath()) != QDir::cleanPath(QString::fromLocal8Bit(user->pw_dir)));
    }

    void recordsAndAnswers()
    {
        RecordingFileChooser chooser;
        // Only the open request gets this path. The save request after it returns an empty path.
        chooser.answer("/d/a.mdx");
        QCOMPARE(FileChooser::openFile(nullptr, "Open", "/d/", "Materials database (*.mdx)"), QStringLiteral("/d/a.mdx"));
        QCOMPARE(FileChooser::saveFile(nullptr, "Save As", "/d/", "Project (*.pjx)", "x", "pjx"), QString());
        QCOMPARE(chooser.count(), 2);
        QCOMPARE(chooser.requests().first().kind, FileChooser::Kind::OpenFile);
        QCOMPARE(chooser.last().kind, FileChooser::Kind::SaveFile);
        QCOMPARE(chooser.last().defaultSuffix, QStringLiteral("pjx"));
        QCOMPARE(chooser.last().fileName, QStringLiteral("x"));
    }

    // The dialog shows each filter as written and lists the names that it matches in any
    // letter case, and only those.
    void dialogMatchesNamesWithoutCase_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("project") << "project files (*.pjx)"
                                 << QStringList{"a.pjx", "B.PJX", "c.Pjx", "d.pjx.txt", "notes.txt"}
                                 << QStringList{"B.PJX", "a.pjx", "c.Pjx"};
        QTest::newRow("database") << "Materials database (*.mdx);;All files (*)"
                                  << QStringList{"MASTERDB.MDX", "craftDB.mdx", "DB.dfg"}
                                  << QStringList{"MASTERDB.MDX", "craftDB.mdx"};
        QTest::newRow("pictures") << "All (*.gif *.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg)"
                                  << QStringList{"OAK.JPG", "ash.Jpeg", "tin.GIF", "splash.png"}
                                  << QStringList{"OAK.JPG", "ash.Jpeg", "tin.GIF"};
    }
    void dialogMatchesNamesWithoutCase()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, files);
        QFETCH(QStringList, listed);
        QTemporaryDir dir;
        for (const QString &name : files) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QStringList shownFilters;
        QString shownFilter;
        QStringList names;
        whenDialogOpens([&](QFileDialog *dialog) {
            shownFilters = dialog->nameFilters();
            // "fileTypeCombo" and "listView" are widgets of Qt's own dialog. If they are not
            // found, shownFilter stays empty and the view is null, and listedNow then returns no
            // names.
            if (auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
                shownFilter = types->currentText();
            auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
            // The folder is read in the background: wait until every name is in.
            const auto listedNow = [view] {
                QStringList shown;
                for (int row = 0; view && row < view->model()->rowCount(view->rootIndex()); ++row)
                    shown += view->model()->index(row, 0, view->rootIndex()).data().toString();
                return shown;
            };
            // qWaitFor gives up after its default timeout. Once enough names are in, a further 100
            // ms gives any name that should not match time to appear.
            if (QTest::qWaitFor([&] { return listedNow().size() >= listed.size(); }))
                QTest::qWait(100); // a name that should not be listed would be in by now
            names = listedNow();
            // The user picks the first listed name in the list.
            if (const int row = int(names.indexOf(listed.first())); row >= 0)
                view->setCurrentIndex(view->model()->index(row, 0, view->rootIndex()));
            // Accepting with the first expected name selected makes choose return that file's
            // path.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        FileChooser::Request request;
        request.folder = dir.path();
        request.filter = filter;
        // Blocks until the dialog closes, while the timer's action runs inside it.
        const FileChooser::Choice choice = FileChooser::current().choose(request);
        // The filters must be shown exactly as split at ";;", with the first one preselected.
        QCOMPARE(shownFilters, filter.split(QStringLiteral(";;")));
        QCOMPARE(shownFilter, shownFilters.first());
        // The view's order is not relied on, so the names are sorted before comparing.
        names.sort(Qt::CaseSensitive);
        QCOMPARE(names, listed);
        QCOMPARE(choice.path, dir.filePath(listed.first()));
        QCOMPARE(choice.selectedFilter, shownFilters.first());
    }

    void cancelledDialogGivesNothing()
    {
        whenDialogOpens([](QFileDialog *dialog) { dialog->reject(); });
        // Rejected, the folder dialog yields an empty string.
        QCOMPARE(FileChooser::folder(nullptr, "Folder", QDir::tempPath()), QString());
    }

    void webAddressesOnly_data()
    {
        QTest::addColumn<QString>("address");
        // A local file, a bare path, a script and an empty text are all refused.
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
