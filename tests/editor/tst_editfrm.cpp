/*
 * Qt Test cases for the editor window (TestEditor), each started in a fresh EditorSandbox:
 * defaults when no settings exist, loading currency settings, aliases and the master database,
 * help menu routing, rejection of a bad master file, the password option and prompt, and the
 * questions asked at close. Every test builds the sandbox files first, then a RecordingPrompter,
 * then the window, so prompts raised while the window is constructed are recorded and queued
 * answers are already in place. The prompter's recorded texts and kinds are what most checks
 * compare against.
 */
#include "alias.h"
#include "testeditor.h"
#include "editorhelp.h"
#include "editorfixture.h"
#include "helprouter.h"
#include "helpwindow.h"
#include "password.h"
#include "passwordhash.h"
#include "recordingprompter.h"
#include "sharedsettings.h"
#include "spellchecker.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTextBrowser>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

class TestEditFrm : public QObject
{
    Q_OBJECT

private slots:
    // Test mode makes QStandardPaths return test locations, so the spelling folder the editor
    // creates does not land in the user's real data folder.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void startWithoutSettings()
    {
        EditorSandbox sandbox;
        RecordingPrompter prompter;
        TestEditor w;
        // Without "Tarvo.ini" the units keep their defaults.
        QCOMPARE(w.Ctx.Currency.CurrencySymbol, QStringLiteral("\u00A3"));
        QCOMPARE(w.Ctx.Currency.SubUnitSymbol, QStringLiteral("p"));
        QCOMPARE(w.Ctx.DataDir, sandbox.dataFolder());
        QCOMPARE(w.Ctx.ImagesDir, sandbox.dataFolder() + QStringLiteral("images/"));
        // LastPictureDir is the same folder as ImagesDir but without the trailing slash.
        QCOMPARE(w.LastPictureDir, sandbox.dataFolder() + QStringLiteral("images"));
        QVERIFY(w.currentFile().isEmpty());
        // With no file loaded the brackets in the title stay empty.
        QCOMPARE(w.windowTitle(), QStringLiteral("Quarrix - database editor []"));
        QVERIFY(w.Unlocked);
        QVERIFY(!w.passwordRequired());
        QVERIFY(!w.Modified);
        QVERIFY(w.Ctx.Config == nullptr);
        // The missing alias file is reported; the window opens all the same.
        QCOMPARE(prompter.count(), 1);
        QCOMPARE(prompter.last().kind, Prompter::Kind::Error);
        QVERIFY(prompter.last().text.startsWith(QStringLiteral("Cannot open file")));
        // The signal is emitted by hand, as opening the Password menu would, so the check mark is
        // refreshed before it is read.
        w.Password1->aboutToShow();
        QVERIFY(!w.Usepassword1->isChecked());
        // No help folder beside the program: the two items that need it are disabled.
        QVERIFY(!w.Contents1->isEnabled());
        QVERIFY(!w.SearchforHelpOn1->isEnabled());
        QVERIFY(w.Tutorial1->isEnabled());
        // Spelling: the program's "Spell" folder first, the user's word list in the
        // user's data folder, which is created.
        const QString spellFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                    + QStringLiteral("/Orvane/Spell/");
        QVERIFY(QFileInfo(spellFolder).isDir());
        // The dictionary folder is the program folder plus "Spell" with no trailing slash, unlike
        // the user folder above.
        QCOMPARE(w.WPAddSpell->settings().dictionaryFolders.value(0), sandbox.programFolder() + QStringLiteral("Spell"));
        QVERIFY(w.WPAddSpell->settings().customListPath.startsWith(spellFolder));
        QVERIFY(w.WPAddSpell->settings().customListPath.endsWith(QStringLiteral("_sp.adl")));
        // Hints of menu items show in the status bar.
        w.Open1->showStatusText(w.MenuTB); // as a hovered menu item does
        QCOMPARE(w.HintLabel->text(), QStringLiteral("Open a database file"));
    }

    void startWithSettings()
    {
        EditorSandbox sandbox;
        // money1 and money2 become CurrencySymbol and SubUnitSymbol, as the checks below show.
        sandbox.writeIni("[currency]\nmoney1=EUR\nmoney2=c\n");
        // The alias spells the master file "masterdb.MDX" while the file on disk is
        // "MasterDB.mdx", so the lookup must ignore case and keep the spelling found on disk.
        sandbox.writeAliases({{QStringLiteral("Other"), QStringLiteral("other.mdx")},
                              {QStringLiteral("Master"), QStringLiteral("masterdb.MDX")}});
        // The master database as a Windows data folder may spell it.
        sandbox.writeFile(sandbox.dataPath(QStringLiteral("MasterDB.mdx")), sampleDatabaseBytes(3, 5));
        QDir(sandbox.programFolder()).mkpath(QStringLiteral("help/editor"));
        sandbox.writeFile(sandbox.programFolder() + QStringLiteral("help/editor/index.html"), "<html></html>");
        RecordingPrompter prompter;
        TestEditor w;
        QVERIFY2(prompter.isEmpty(), qPrintable(prompter.texts().join(u'|')));
        QCOMPARE(w.Ctx.Currency.CurrencySymbol, QStringLiteral("EUR"));
        QCOMPARE(w.Ctx.Currency.SubUnitSymbol, QStringLiteral("c"));
        // CurrentFile is the file actually loaded.
        QCOMPARE(w.currentFile(), sandbox.dataPath(QStringLiteral("MasterDB.mdx")));
        QCOMPARE(w.windowTitle(), QStringLiteral("Quarrix - database editor [MasterDB.mdx]"));
        // Master is the second alias, index 1.
        QCOMPARE(w.currentAlias(), 1);
        QCOMPARE(w.Databases1->actions().size(), 2);
        QCOMPARE(w.MatListbox->count(), 5);
        // Three groups give four entries because entry 0 is "All materials" with id 0 and each
        // group keeps its own number as UserRole data.
        QCOMPARE(w.MatGroupListbox->count(), 4);
        QCOMPARE(w.MatGroupListbox->item(0)->text(), QStringLiteral("All materials"));
        QCOMPARE(w.MatGroupListbox->item(0)->data(Qt::UserRole).toInt(), 0);
        QCOMPARE(w.MatGroupListbox->item(3)->text(), QStringLiteral("Group 3"));
        QCOMPARE(w.MatGroupListbox->item(3)->data(Qt::UserRole).toInt(), 3);
        QCOMPARE(w.StatusLabel->text(), QStringLiteral("Browsing records"));
        // The first of the five records is shown after loading.
        QCOMPARE(w.InfoLabel->text(), QStringLiteral("1 of 5"));
        QVERIFY(w.Contents1->isEnabled());
        QVERIFY(w.SearchforHelpOn1->isEnabled());

        // Saving writes the file that was loaded, byte for byte, and creates no other.
        const QByteArray before = EditorSandbox::readFile(w.currentFile());
        w.Modified = true;
        // The answer is queued before saving because writing the master file asks for
        // confirmation, which is the only prompt counted below.
        prompter.answer(Prompter::ResultYes); // the master-file warning
        w.Save1Click();
        QCOMPARE(prompter.count(), 1);
        QVERIFY(!w.Modified);
        QCOMPARE(EditorSandbox::readFile(w.currentFile()), before);
        // The case-insensitive listing would also catch a second file such as "masterdb.MDX"
        // differing only in case.
        QCOMPARE(QDir(sandbox.dataFolder()).entryList({QStringLiteral("*.mdx")}, QDir::Files, QDir::IgnoreCase),
                 QStringList{QStringLiteral("MasterDB.mdx")});
    }

    // Every help context of the editor has its page in our help folder, and the index
    // links to each page.
    void helpPagesExist()
    {
        // The source folder: TEST_DATA_DIR is tests/editor/data, which need not exist.
        const QString folder = QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../../../help/editor")) + u'/';
        const QByteArray index = EditorSandbox::readFile(folder + QStringLiteral("index.html"));
        QVERIFY(!index.isEmpty());
        // Each page must exist on disk and be linked from the index as href="file" with exact
        // quotes.
        for (const EditorHelp::Page &page : EditorHelp::pages()) {
            QVERIFY2(QFileInfo(folder + QString::fromLatin1(page.file)).isFile(), page.file);
            QVERIFY2(index.contains(QByteArray("href=\"") + page.file + '"'), page.file);
        }
    }

    // The Help menu's commands open their pages of the editor's help folder.
    void helpMenuPages_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        // The row strings are object names looked up with findChild, so renaming an action breaks
        // its row; the search command also opens index.html.
        QTest::newRow("contents") << "Contents1" << "index.html";
        QTest::newRow("tutorial") << "Tutorial1" << "tutorial.html";
        QTest::newRow("contact") << "Contactus1" << "contact.html";
        QTest::newRow("search") << "SearchforHelpOn1" << "index.html";
    }

    void helpMenuPages()
    {
        QFETCH(QString, item);
        QFETCH(QString, page);
        EditorSandbox sandbox;
        // An empty alias file avoids the "Cannot open file" error, so the prompter can be expected
        // to stay empty.
        sandbox.writeAliases({});
        const QString source = QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../../../help/editor"));
        QDir(sandbox.programFolder()).mkpath(QStringLiteral("help/editor"));
        // The real help pages are copied next to the sandboxed program, because the help items are
        // disabled when that folder is missing.
        for (const QString &file : QDir(source).entryList(QDir::Files))
            QFile::copy(source + u'/' + file, sandbox.programFolder() + QStringLiteral("help/editor/") + file);
        RecordingPrompter prompter;
        TestEditor w;
        auto *action = w.findChild<QAction *>(item);
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        action->trigger();
        QVERIFY2(prompter.isEmpty(), qPrintable(prompter.texts().join(u'|')));
        QVERIFY(w.HelpRouter1->window());
        // Only the file name of the browser's source is compared, since the folder lies in the
        // sandbox.
        QCOMPARE(QFileInfo(w.HelpRouter1->window()->browser()->source().toLocalFile()).fileName(), page);
        // F1 in the window shows the editor window's page.
        QCOMPARE(HelpRouter::helpContext(&w), int(EditorHelp::EditorWindow));
    }

    void badMasterIsReported()
    {
        EditorSandbox sandbox;
        sandbox.writeAliases({});
        // Even with no aliases the window opens masterDB.mdx in the data folder; here it is an
        // 8-byte file the loader rejects.
        sandbox.writeFile(sandbox.dataPath(QStringLiteral("masterDB.mdx")), QByteArray("\x04\0\0\0cdt2", 8));
        RecordingPrompter prompter;
        TestEditor w;
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("This is not a valid *.mdx data file")});
        QVERIFY(w.currentFile().isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("Quarrix - database editor []"));
        // A rejected file leaves no configuration loaded and no current file.
        QVERIFY(w.Ctx.Config == nullptr);
    }

    void usePasswordTwice()
    {
        EditorSandbox sandbox;
        sandbox.writeAliases({});
        RecordingPrompter prompter;
        TestEditor w;
        w.Password1->aboutToShow();
        // Each trigger toggles the option and writes UPW to the ini file at once.
        w.Usepassword1->trigger();
        QVERIFY(w.passwordRequired());
        QVERIFY(w.Usepassword1->isChecked());
        QVERIFY(w.Unlocked); // takes effect at the next start only
        QVERIFY(sandbox.readIni().contains("UPW=1"));
        w.Password1->aboutToShow();
        w.Usepassword1->trigger();
        QVERIFY(!w.passwordRequired());
        QVERIFY(!w.Usepassword1->isChecked());
        QVERIFY(sandbox.readIni().contains("UPW=0"));
        QVERIFY(prompter.isEmpty());
    }

    void passwordAtFirstShow_data()
    {
        QTest::addColumn<QString>("typed"); // empty: the dialog is cancelled
        QTest::addColumn<bool>("unlocked");
        // "Secret" is accepted although the stored hash was made from "secret".
        QTest::newRow("right") << "Secret" << true;
        QTest::newRow("cancelled") << "" << false;
    }

    void passwordAtFirstShow()
    {
        QFETCH(QString, typed);
        QFETCH(bool, unlocked);
        EditorSandbox sandbox;
        sandbox.writeAliases({});
        sandbox.writeIni("[use password]\nUPW=1\n");
        // The hash goes to the shared settings, while the ini only switches the prompt on.
        SharedSettings::writePassword(PasswordHash::hashPassword(QStringLiteral("secret")));
        RecordingPrompter prompter;
        TestEditor w;
        QVERIFY(w.passwordRequired());
        QVERIFY(!w.Unlocked);
        w.show();
        // The handler is registered before FormShow, which opens the password dialog modally, so
        // it is in place when the dialog appears.
        onNextModal("TPWFrm", [typed](QDialog *dialog) {
            auto *pw = static_cast<TPWFrm *>(dialog);
            if (typed.isEmpty()) {
                pw->Button2->click();
                return;
            }
            // The wrong attempt produces the "Incorrect password" message expected later for the
            // accepting row.
            QTest::keyClicks(pw->PWEdit, QStringLiteral("wrong"));
            pw->OKBtn->click(); // refused, the dialog stays
            pw->PWEdit->clear();
            QTest::keyClicks(pw->PWEdit, typed);
            pw->OKBtn->click();
        });
        w.FormShow();
        QCOMPARE(w.Unlocked, unlocked);
        // A cancelled prompt leaves the window hidden as well as locked.
        QCOMPARE(w.isVisible(), unlocked);
        // A refused password closes the window without any question.
        QCOMPARE(prompter.texts(), unlocked ? QStringList{QStringLiteral("Incorrect password")} : QStringList{});
    }

    void closeQuestions_data()
    {
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("saved");
        const QString changed = QStringLiteral(
            "masterDB.mdx has changed.\rDo you want to save the changes\rbefore closing the program?");
        const QString editing = QStringLiteral("You are currently editing a record.\r"
                                               "Please either update or cancel the edit\rbefore closing the program");
        // A locked window closes at once without asking anything or saving.
        QTest::newRow("locked") << false << true << true << 0 << true << QString() << false;
        // Editing a record blocks closing before the modified flag is considered.
        QTest::newRow("editing") << true << true << true << 0 << false << editing << false;
        QTest::newRow("modified, yes") << true << false << true << int(Prompter::ResultYes) << true << changed << true;
        QTest::newRow("modified, no") << true << false << true << int(Prompter::ResultNo) << true << changed << false;
        QTest::newRow("modified, cancel") << true << false << true << int(Prompter::ResultCancel) << false << changed << false;
        // Without changes only "Exit program?" is asked and nothing is written, even when the
        // answer is yes.
        QTest::newRow("unchanged, yes") << true << false << false << int(Prompter::ResultYes) << true
                                        << QStringLiteral("Exit program?") << false;
        QTest::newRow("unchanged, cancel") << true << false << false << int(Prompter::ResultCancel) << false
                                           << QStringLiteral("Exit program?") << false;
    }

    void closeQuestions()
    {
        QFETCH(bool, unlocked);
        QFETCH(bool, editing);
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(QString, box);
        QFETCH(bool, saved);
        EditorSandbox sandbox;
        sandbox.writeAliases({});
        const QString master = sandbox.dataPath(QStringLiteral("masterDB.mdx"));
        sandbox.writeFile(master, sampleDatabaseBytes(2, 3));
        RecordingPrompter prompter;
        TestEditor w;
        // The flags are set directly, so each row reaches FormCloseQuery in its exact state.
        w.Unlocked = unlocked;
        w.Editing = editing;
        w.Modified = modified;
        // The rename changes only the loaded data; the file contains "Renamed" only if the close
        // saved it.
        w.Ctx.Config->SetGroupName(0, QStringLiteral("Renamed")); // visible only when saved
        // Rows with answer 0 queue nothing, since they either ask nothing or only show
        // information.
        if (answer)
            prompter.answer(Prompter::Result(answer));
        QCOMPARE(w.FormCloseQuery(), closes);
        // One box at most: saving at close gives no master-file warning.
        QCOMPARE(prompter.texts(), box.isEmpty() ? QStringList{} : QStringList{box});
        QCOMPARE(EditorSandbox::readFile(master).contains("Renamed"), saved);
    }

    void failedSaveAtCloseKeepsWindow()
    {
        EditorSandbox sandbox;
        sandbox.writeAliases({});
        sandbox.writeFile(sandbox.dataPath(QStringLiteral("masterDB.mdx")), sampleDatabaseBytes(2, 3));
        RecordingPrompter prompter;
        TestEditor w;
        // A folder named folder.mdx makes the save fail because a directory cannot be written as a
        // file.
        QDir(sandbox.dataFolder()).mkdir(QStringLiteral("folder.mdx"));
        w.setCurrentFile(sandbox.dataPath(QStringLiteral("folder.mdx"))); // cannot be written
        w.Modified = true;
        prompter.answer(Prompter::ResultYes);
        QVERIFY(!w.FormCloseQuery());
        // Two prompts: the save question, then the error from the failed write.
        QCOMPARE(prompter.count(), 2);
        QCOMPARE(prompter.last().kind, Prompter::Kind::Error);
        // The changes stay marked as unsaved, so a later save or close asks again.
        QVERIFY(w.Modified);
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestEditFrm)
#include "tst_editfrm.moc"
