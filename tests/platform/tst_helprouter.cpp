/*
 * Tests HelpRouter and HelpWindow against a help folder written once into a temporary program
 * folder. That folder is shared by every test through Paths::setProgramFolder and cleared at the
 * end. Context numbers map to page names found regardless of letter case. Failures give one
 * information prompt and no window. F1 shows the context of the nearest widget that has one. The
 * window takes input above a modal dialog, closes on Escape, and does not keep the program
 * running; search lists the pages holding a word. Two tests install RecordingReads to see which
 * files the window actually opens: resources must be regular files inside the help folder.
 */
#include <QtTest>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "helprouter.h"
#include "helpwindow.h"
#include "filedevices.h"
#include "paths.h"
#include "richtextpictures.h"
#include "recordingprompter.h"
#include "specialfiles.h"
#include "testfiles.h"

// A window is blocked by a modal dialog unless it lies inside that dialog.
static bool blockedByModalDialog(QWidget *window)
{
    // Walks from the window up through its parents. A window inside the active modal widget is not
    // blocked; otherwise it is blocked whenever any modal widget is active.
    const QWidget *modal = QApplication::activeModalWidget();
    for (const QWidget *w = window; w; w = w->parentWidget())
        if (w == modal)
            return false;
    return modal != nullptr;
}

namespace {

// Notes the real path of every file that the bounded reader opens.
class RecordingReads : public FileIO::Devices
{
public:
    // install returns the Devices it replaces, and the destructor puts that back. Recorders must
    // therefore be destroyed in the reverse order of their creation.
    RecordingReads() : m_previous(FileIO::Devices::install(this)) {}
    ~RecordingReads() override { FileIO::Devices::install(m_previous); }
    int openForReading(const QString &path, const QStringList &within) override
    {
        // The base class does the real, bounded open. Only opens that succeeded are recorded, by
        // the real path read from /proc/self/fd.
        const int fd = FileIO::Devices::openForReading(path, within);
        if (fd >= 0)
            opened << QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
        return fd;
    }
    QStringList opened;

private:
    FileIO::Devices *m_previous;
};

} // namespace

class TestHelpRouter : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_program;

    void writePage(const QString &path, const QString &title, const QString &body)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<html><head><title>%1</title></head><body>%2</body></html>")
                       .arg(title, body).toUtf8());
    }
    static QString shownFile(const HelpRouter &router)
    {
        // Empty while no window exists. Only the file name is compared, so the letter case of the
        // file on disk shows through.
        return router.window() ? QFileInfo(router.window()->browser()->source().toLocalFile()).fileName() : QString();
    }

private slots:
    void initTestCase()
    {
        m_program = Paths::asFolder(m_dir.path());
        QVERIFY(QDir().mkpath(m_program + "help/Viewer"));
        // The link and the mappings below use "cuttinglist.html" in lower case, while the file is
        // CuttingList.html.
        writePage(m_program + "help/Viewer/index.html", "Contents", "<a href=\"cuttinglist.html\">Cutting list</a>");
        // The only page holding "oak", which searchListsPagesHoldingWord relies on.
        writePage(m_program + "help/Viewer/CuttingList.html", "The cutting list", "Prices of oak boards");
        writePage(m_program + "help/Viewer/browse.html", "Browsing", "Groups and materials");
        // Lies in the program folder but outside help/Viewer. Context 6000 reaches it by climbing
        // up twice.
        writePage(m_program + "secret.html", "Secret", "outside");
        Paths::setProgramFolder(m_program);
    }
    void cleanupTestCase() { Paths::setProgramFolder(QString()); }

    void showsContextPages()
    {
        RecordingPrompter prompter;
        HelpRouter router("viewer"); // found without regard to case
        QVERIFY(router.isAvailable());
        router.mapContext(1090, "cuttinglist.html");
        router.mapContext(210, "browse.html#top");
        QVERIFY(router.showContext(1090));
        QCOMPARE(shownFile(router), QStringLiteral("CuttingList.html"));
        QVERIFY(router.window()->isVisible());
        QVERIFY(router.showContext(210));
        QCOMPARE(shownFile(router), QStringLiteral("browse.html"));
        QCOMPARE(router.window()->browser()->source().fragment(), QStringLiteral("top"));
        QVERIFY(router.showContents());
        QCOMPARE(shownFile(router), QStringLiteral("index.html"));
        QVERIFY(prompter.isEmpty());
    }

    // A help page's style sheets and pictures are read only from regular files: one that
    // names a pipe or a device shows without it.
    void helpPageOpensNoPipeOrDevice()
    {
        const QString pipe = m_program + "help/Viewer/pipe";
        makeFifo(pipe);
        const QString page = m_program + "help/Viewer/odd.html";
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The pipe serves as both style sheet and picture, and /dev/zero as a second picture, a
        // device whose reads never end.
        file.write(QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\"></head><body>"
                                  "<img src=\"%1\"><img src=\"/dev/zero\">words</body></html>")
                       .arg(pipe).toUtf8());
        file.close();
        const HangGuard guard;
        HelpWindow window;
        window.setFolder(m_program + "help/Viewer/", "index.html");
        window.showFile(page);
        // grab lays out and paints the page, so its style sheet and pictures are requested now.
        window.browser()->grab();
        QVERIFY(window.browser()->toPlainText().contains("words"));
        window.search("words");
        // Removed so the later empty search still finds three pages.
        QFile::remove(page);
        QFile::remove(pipe);
    }

    // A help page shows style sheets, imported style sheets and pictures of the help folder
    // only: one outside it, named as it is or reached through a link inside the folder, is
    // answered with no picture and no style, and its file is never opened.
    void takesNothingFromOutsideTheFolder()
    {
        QTemporaryDir dir;
        const QString top = Paths::asFolder(dir.path());
        const QString folder = top + "help/";
        QVERIFY(QDir().mkpath(folder));
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(folder + "inside.png"));
        QVERIFY(picture.save(top + "outside.png"));
        writeFile(top + "outside.css", "p { color: red }");
        // Links inside the help folder that lead to files outside it.
        QVERIFY(QFile::link(top + "outside.png", folder + "link.png"));
        QVERIFY(QFile::link(top + "outside.css", folder + "link.css"));
        const QString page = folder + "page.html";
        // Outside files are named in every way a page can: by climbing up, by absolute path,
        // through a link, and by @import.
        writeFile(page, QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"../outside.css\">"
                                       "<link rel=\"stylesheet\" href=\"link.css\">"
                                       "<style>@import url(\"%1outside.css\");</style></head><body>"
                                       "<p>words</p><img src=\"../outside.png\"><img src=\"%1outside.png\">"
                                       "<img src=\"link.png\"><img src=\"inside.png\"></body></html>")
                                .arg(top)
                                .toUtf8());
        // Canonical paths, comparable with the real paths that RecordingReads notes.
        const QStringList outside{QFileInfo(top + "outside.png").canonicalFilePath(),
                                  QFileInfo(top + "outside.css").canonicalFilePath()};

        // Installed before the window is made, so every open made while showing the page is
        // recorded.
        RecordingReads reads;
        HelpWindow window;
        window.setFolder(folder, "page.html");
        window.showFile(page);
        window.browser()->grab();
        QVERIFY(window.browser()->toPlainText().contains("words"));
        // Shows that reads are recorded at all, so the check at the end cannot pass vacuously.
        QVERIFY(reads.opened.contains(QFileInfo(folder + "inside.png").canonicalFilePath()));

        const QUrl base = QUrl::fromLocalFile(page);
        const auto refused = [&](int type, const QString &name) {
            const QVariant answer = window.browser()->loadResource(type, base.resolved(QUrl(name)));
            // A refusal comes back as a QImage that isNoPicture recognises, even for a style
            // sheet.
            return answer.userType() == QMetaType::QImage && isNoPicture(answer.value<QImage>());
        };
        for (const QString &name : {QStringLiteral("../outside.css"), QStringLiteral("link.css"), top + "outside.css"})
            QVERIFY2(refused(QTextDocument::StyleSheetResource, name), qPrintable(name));
        for (const QString &name : {QStringLiteral("../outside.png"), QStringLiteral("link.png"), top + "outside.png"})
            QVERIFY2(refused(QTextDocument::ImageResource, name), qPrintable(name));
        QVERIFY(!refused(QTextDocument::ImageResource, "inside.png"));
        // The refusals alone are not enough: no outside file may even have been opened.
        for (const QString &path : std::as_const(reads.opened))
            QVERIFY2(!outside.contains(path), qPrintable(path));
    }

    void saysWhatIsMissing_data()
    {
        QTest::addColumn<QString>("folder"); // under the program folder
        QTest::addColumn<int>("context");    // 0: the contents
        QTest::addColumn<QString>("said");
        // help/editor is never written, so the folder is missing.
        QTest::newRow("no help folder") << "help/editor" << 0 << "The help folder \"";
        QTest::newRow("unknown context") << "help/viewer" << 77 << "There is no help topic for context 77.";
        // contact.html is mapped but never written.
        QTest::newRow("missing page") << "help/viewer" << 5900 << "The help page \"";
        // secret.html exists, yet a page outside the help folder is reported like a missing one.
        QTest::newRow("page outside the folder") << "help/viewer" << 6000 << "The help page \"";
    }
    void saysWhatIsMissing()
    {
        QFETCH(QString, folder);
        QFETCH(int, context);
        QFETCH(QString, said);
        RecordingPrompter prompter;
        HelpRouter router("viewer");
        router.setFolder(m_program + folder);
        router.mapContext(5900, "contact.html");
        router.mapContext(6000, "../../secret.html");
        // Context 0 stands for the contents.
        QVERIFY(!(context ? router.showContext(context) : router.showContents()));
        QCOMPARE(prompter.count(), 1);
        QCOMPARE(prompter.last().kind, Prompter::Kind::Information);
        QVERIFY2(prompter.last().text.startsWith(said), qPrintable(prompter.last().text));
        QVERIFY(!router.window());
    }

    void f1ShowsNearestContext()
    {
        RecordingPrompter prompter;
        HelpRouter router("viewer");
        router.mapContext(1090, "CuttingList.html");
        // Makes this router the one that F1 uses. It is removed at the end so later tests use
        // none.
        HelpRouter::install(&router);
        QWidget window;
        auto *panel = new QWidget(&window);
        auto *field = new QLineEdit(panel);
        auto *plain = new QLineEdit(&window);
        // The context is set on the panel only. F1 in the field finds it through the field's
        // parents.
        HelpRouter::setHelpContext(panel, 1090);
        QTest::keyClick(field, Qt::Key_F1);
        QCOMPARE(shownFile(router), QStringLiteral("CuttingList.html"));
        QTest::keyClick(plain, Qt::Key_F1); // no context anywhere: the contents
        QCOMPARE(shownFile(router), QStringLiteral("index.html"));
        // Other keys still reach the field, so only F1 is taken.
        QTest::keyClick(field, Qt::Key_A);
        QCOMPARE(field->text(), QStringLiteral("a"));
        HelpRouter::install(nullptr);
        QVERIFY(prompter.isEmpty());
    }

    void helpUnderModalDialogTakesInput()
    {
        HelpRouter router("viewer");
        QDialog dialog;
        bool blocked = true;
        // A zero-delay timer runs inside dialog.exec's event loop, while the dialog is modal.
        QTimer::singleShot(0, &dialog, [&] {
            router.showContents();
            blocked = blockedByModalDialog(router.window());
            dialog.accept();
        });
        dialog.exec();
        QVERIFY(!blocked);
    }

    // Escape closes the help window, also from its search field.
    void escapeCloses()
    {
        HelpRouter router("viewer");
        QVERIFY(router.showContents());
        QTest::keyClick(router.window()->browser(), Qt::Key_Escape);
        QVERIFY(!router.window()->isVisible());
        QVERIFY(router.showSearch("oak"));
        QVERIFY(router.window()->isVisible());
        QTest::keyClick(router.window()->searchEdit(), Qt::Key_Escape);
        QVERIFY(!router.window()->isVisible());
    }

    // Help open beside the program's main window does not keep the program running when
    // that window closes; closeWindow closes it.
    void helpDoesNotKeepProgramRunning()
    {
        QWidget mainWindow;
        HelpRouter router("viewer", &mainWindow);
        mainWindow.show();
        QVERIFY(router.showContents(&mainWindow));
        QPointer<HelpWindow> help = router.window();
        QVERIFY(help->isVisible());
        // The main window is closed from within exec. When the last window closes, exec returns 0;
        // if the help window kept it running, the five-second timer would end it with 1.
        QTimer::singleShot(0, &mainWindow, [&] { mainWindow.close(); });
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        stillRunning.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
        // The QPointer shows the window still exists, merely hidden.
        router.closeWindow();
        QVERIFY(help && !help->isVisible());
    }

    void searchListsPagesHoldingWord()
    {
        HelpRouter router("viewer");
        // Upper case "OAK" must still find "oak", which appears on one page only.
        QVERIFY(router.showSearch("OAK"));
        QListWidget *list = router.window()->resultList();
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("The cutting list"));
        // An empty search lists all three pages of the folder.
        router.window()->search(QString());
        QCOMPARE(list->count(), 3);
    }
};

// Creates a QApplication, which the widgets and dialogs need.
QTEST_MAIN(TestHelpRouter)
#include "tst_helprouter.moc"
