/*
 * Tests the alias dialog TAliasFrm and the dialog it opens for a new or edited alias, TNewDBFrm.
 * Most tests build a sandbox with a.mdx, b.mdx, an unrelated notes.txt and an alias file, create a
 * RecordingPrompter to take the message boxes, and only then make the TestEditor, since the window
 * reads the aliases when it is built. Some tests make the dialog directly on the window's context;
 * others go through Databasealiases1Click, which runs it modally, and drive it through
 * onNextModal, registered before the click that opens it and nested for the TNewDBFrm opened from
 * inside. Results are checked in the dialog's lists, in the alias file read back from disk, and in
 * the rebuilt Databases menu.
 */
#include "alias.h"
#include "aliasfrm.h"
#include "testeditor.h"
#include "editorfixture.h"
#include "listrows.h"
#include "newdb.h"
#include "recordingprompter.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

class TestAliasFrm : public QObject
{
    Q_OBJECT

    static QStringList menuTexts(const QMenu *menu)
    {
        // Keeps menu order, so a comparison checks both which aliases are listed and the order in
        // which they appear.
        QStringList texts;
        for (const QAction *a : menu->actions())
            texts << a->text();
        return texts;
    }

    // A data folder with a.mdx and b.mdx, aliases "Alpha" (a.mdx) and "Beta" (b.mdx).
    struct Setup
    {
        // Members are built before the constructor body runs, so the files below go into a sandbox
        // that exists, and all of them are written before the test makes its window.
        EditorSandbox sandbox;
        RecordingPrompter prompter;
        Setup()
        {
            sandbox.writeFile(sandbox.dataPath(QStringLiteral("a.mdx")), sampleDatabaseBytes(1, 1));
            sandbox.writeFile(sandbox.dataPath(QStringLiteral("b.mdx")), sampleDatabaseBytes(1, 1));
            // No alias names notes.txt; it sits in the folder so the listing of database files in
            // TNewDBFrm can be seen leaving it out.
            sandbox.writeFile(sandbox.dataPath(QStringLiteral("notes.txt")), "x");
            sandbox.writeAliases({{QStringLiteral("Alpha"), QStringLiteral("a.mdx")},
                                  {QStringLiteral("Beta"), QStringLiteral("b.mdx")}});
        }
        // The alias file that writeAliases wrote, which the tests compare before and after or read
        // back.
        QString dfg() const { return sandbox.dataPath(QStringLiteral("DB.dfg")); }
    };

private slots:
    // Test mode points QStandardPaths at test locations, so nothing these tests write reaches the
    // user's real settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void opensWithAliases()
    {
        Setup s;
        TestEditor w;
        TAliasFrm dialog(w.Ctx, &w);
        // dataFolder ends in "/"; chopped(1) removes it because the label shows the folder without
        // the trailing separator.
        QCOMPARE(dialog.DataDirLabel->text(), QStringLiteral("Data directory: ") + s.sandbox.dataFolder().chopped(1));
        // The two lists run row for row: row i of Filelist is the file of the alias at row i of
        // AliasList.
        QCOMPARE(listRows(dialog.Filelist), (QStringList{QStringLiteral("a.mdx"), QStringLiteral("b.mdx")}));
        QCOMPARE(listRows(dialog.AliasList), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
        QCOMPARE(dialog.Filelist->currentRow(), 0);
        QCOMPARE(dialog.AliasList->currentRow(), 0);
        QVERIFY(dialog.DeleteBtn->isEnabled());
        // Save stays off until the lists have been changed.
        QVERIFY(!dialog.SaveBtn->isEnabled());
    }

    void deleteAsksWithAliasInCapitals()
    {
        Setup s;
        TestEditor w;
        TAliasFrm dialog(w.Ctx, &w);
        // Row 1 is b.mdx, so the question names its alias "Beta".
        dialog.Filelist->setCurrentRow(1);
        // The answer is queued before the click because the question is asked during the click.
        s.prompter.answer(Prompter::ResultCancel);
        dialog.DeleteBtn->click();
        // The alias is put in capitals and set on its own line after "\r"; with Cancel the row
        // stays and Save stays off.
        QCOMPARE(s.prompter.last().text, QStringLiteral("Delete alias\r\"BETA\""));
        QCOMPARE(s.prompter.last().buttons, Prompter::Buttons(Prompter::Yes | Prompter::Cancel));
        QCOMPARE(dialog.Filelist->count(), 2);
        QVERIFY(!dialog.SaveBtn->isEnabled());

        s.prompter.answer(Prompter::ResultYes);
        dialog.DeleteBtn->click();
        QCOMPARE(listRows(dialog.Filelist), QStringList{QStringLiteral("a.mdx")});
        QCOMPARE(listRows(dialog.AliasList), QStringList{QStringLiteral("Alpha")});
        QCOMPARE(dialog.Filelist->currentRow(), 0);
        QVERIFY(!dialog.DeleteBtn->isEnabled()); // the last alias stays
        QVERIFY(dialog.SaveBtn->isEnabled());
        // Save accepts the dialog and copies the remaining pair into the window's alias manager.
        dialog.SaveBtn->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(w.Ctx.AliasManager->Count(), 1);
        QCOMPARE(w.Ctx.AliasManager->AliasName(0), QStringLiteral("Alpha"));
    }

    void cancelLeavesEverything()
    {
        Setup s;
        TestEditor w;
        const QByteArray before = EditorSandbox::readFile(s.dfg());
        // Registered before Databasealiases1Click, because that call only returns once the dialog
        // has been closed.
        onNextModal("TAliasFrm", [](QDialog *d) {
            auto *dialog = static_cast<TAliasFrm *>(d);
            dialog->Filelist->setCurrentRow(0);
            dialog->DeleteBtn->click();
            dialog->CancelBtn->click();
        });
        // Answers the question raised by the delete inside the dialog; Cancel then drops that
        // deletion.
        s.prompter.answer(Prompter::ResultYes);
        w.Databasealiases1Click();
        // The delete question is the only message, and the alias file, the manager and the menu
        // are unchanged.
        QCOMPARE(s.prompter.count(), 1);
        QCOMPARE(EditorSandbox::readFile(s.dfg()), before);
        QCOMPARE(w.Ctx.AliasManager->Count(), 2);
        QCOMPARE(menuTexts(w.Databases1), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    }

    // New and edited aliases are written to "DB.dfg"; the rebuilt menu lists only
    // aliases whose file exists.
    void applyWritesAliases()
    {
        Setup s;
        // Written before the window is made; its upper-case extension must still put it in the
        // list of database files.
        s.sandbox.writeFile(s.sandbox.dataPath(QStringLiteral("C.MDX")), sampleDatabaseBytes(1, 1));
        TestEditor w;
        onNextModal("TAliasFrm", [](QDialog *d) {
            auto *dialog = static_cast<TAliasFrm *>(d);
            // Registered inside the alias dialog's action because TNewDBFrm opens only when
            // NewFileBtn is clicked there.
            onNextModal("TNewDBFrm", [](QDialog *n) {
                auto *newDB = static_cast<TNewDBFrm *>(n);
                QCOMPARE(newDB->windowTitle(), QStringLiteral("Add new database file and alias"));
                QCOMPARE(listRows(newDB->DBFilesBox),
                         (QStringList{QStringLiteral("a.mdx"), QStringLiteral("b.mdx"), QStringLiteral("C.MDX")}));
                // Apply stays off while no alias name has been typed.
                QVERIFY(!newDB->ApplyBtn->isEnabled());
                // Row 2 is C.MDX in the listing checked just above.
                newDB->DBFilesBox->setCurrentRow(2);
                QTest::keyClicks(newDB->AliasEdit, QStringLiteral("Gamma"));
                newDB->ApplyBtn->click();
            });
            dialog->NewFileBtn->click();
            // The new pair is appended after the two existing rows and becomes the current row.
            QCOMPARE(dialog->Filelist->currentRow(), 2);

            // A new alias without a file gets an empty file name.
            onNextModal("TNewDBFrm", [](QDialog *n) {
                // No file row is chosen here, so the alias is stored with no file name.
                auto *newDB = static_cast<TNewDBFrm *>(n);
                QTest::keyClicks(newDB->AliasEdit, QStringLiteral("Nothing"));
                newDB->ApplyBtn->click();
            });
            // The "Nothing" alias goes to row 3.
            dialog->NewFileBtn->click();

            // Edit the alias of a.mdx: its file is selected and cannot be changed.
            dialog->Filelist->setCurrentRow(0);
            // Filelist row 0 is a.mdx, so NewAliasBtn opens TNewDBFrm to edit that alias rather
            // than to add one.
            onNextModal("TNewDBFrm", [](QDialog *n) {
                auto *newDB = static_cast<TNewDBFrm *>(n);
                QCOMPARE(newDB->windowTitle(), QStringLiteral("New alias for a.mdx"));
                QVERIFY(!newDB->DBFilesBox->isEnabled());
                // The file list is disabled and shows a.mdx selected, so only the alias name can
                // change.
                QCOMPARE(newDB->selectedFileName(), QStringLiteral("a.mdx"));
                QCOMPARE(newDB->AliasEdit->text(), QStringLiteral("Alpha"));
                newDB->AliasEdit->setText(QStringLiteral("First"));
                newDB->ApplyBtn->click();
            });
            dialog->NewAliasBtn->click();
            // One Save applies all three changes: two added aliases and one renamed.
            dialog->SaveBtn->click();
        });
        w.Databasealiases1Click();
        // On failure, the unexpected messages are printed joined by "|".
        QVERIFY2(s.prompter.isEmpty(), qPrintable(s.prompter.texts().join(u'|')));

        // A fresh manager loads from disk, so what is checked is the written file and not the
        // window's memory.
        TAliasManager stored;
        stored.LoadFromFile(s.dfg());
        // Four entries: First (renamed Alpha), Beta, Gamma and Nothing, in that order.
        QCOMPARE(stored.Count(), 4);
        QCOMPARE(stored.AliasName(0), QStringLiteral("First"));
        QCOMPARE(stored.AliasName(2), QStringLiteral("Gamma"));
        QCOMPARE(stored.FileName(2), QStringLiteral("C.MDX"));
        QCOMPARE(stored.AliasName(3), QStringLiteral("Nothing"));
        QCOMPARE(stored.FileName(3), QString());
        // Nothing has no file, so the menu lists three aliases, not the four stored.
        QCOMPARE(menuTexts(w.Databases1),
                 (QStringList{QStringLiteral("First"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));
        // An action's data holds the alias index in the manager: Gamma is index 2, and it is also
        // the third item here only because the file-less alias comes last.
        QCOMPARE(w.Databases1->actions().at(2)->data().toInt(), 2);
    }

    // Applying the dialog renumbers the aliases: the current alias follows the loaded file.
    void applyKeepsCurrentAliasOnLoadedFile()
    {
        Setup s;
        TestEditor w;
        // Action 1 is Beta, so b.mdx becomes the loaded file and alias 1 the current one.
        w.LoadNewDatabase(w.Databases1->actions().at(1)); // b.mdx
        QCOMPARE(w.currentAlias(), 1);
        onNextModal("TAliasFrm", [](QDialog *d) {
            auto *dialog = static_cast<TAliasFrm *>(d);
            dialog->Filelist->setCurrentRow(0);
            // After Alpha is deleted the indices shift down, so Beta at index 1 becomes index 0.
            dialog->DeleteBtn->click(); // "Alpha" goes: "Beta" becomes alias 0
            dialog->SaveBtn->click();
        });
        // Answers the delete question asked inside the dialog.
        s.prompter.answer(Prompter::ResultYes);
        w.Databasealiases1Click();
        // The current alias is found again from the loaded file, so it moves from 1 to 0 instead
        // of keeping a stale index.
        QCOMPARE(w.currentAlias(), 0);
        // Emitting aboutToShow directly runs the code that rebuilds and checks the Databases
        // items, without opening the menu.
        w.File1->aboutToShow();
        QCOMPARE(menuTexts(w.Databases1), QStringList{QStringLiteral("Beta")});
        QVERIFY(w.Databases1->actions().at(0)->isChecked());
        w.LoadNewDatabase(w.Databases1->actions().at(0));
        // Choosing the current alias again only reports the path, followed by "\r is the current
        // file", and loads nothing.
        QCOMPARE(s.prompter.last().text, s.sandbox.dataPath(QStringLiteral("b.mdx")) + QStringLiteral("\r is the current file"));
    }

    void withoutAliasFile()
    {
        // No writeAliases call, so the data folder has no alias file.
        EditorSandbox sandbox;
        sandbox.writeFile(sandbox.dataPath(QStringLiteral("a.mdx")), sampleDatabaseBytes(1, 1));
        RecordingPrompter prompter;
        TestEditor w;
        // The window reports the missing alias file while it starts; clearing the record keeps
        // that message out of the checks below.
        prompter.clear(); // the missing alias file at start-up
        TAliasFrm dialog(w.Ctx, &w);
        // With no alias file, both lists start empty and Delete is disabled.
        QCOMPARE(dialog.Filelist->count(), 0);
        QCOMPARE(dialog.AliasList->count(), 0);
        QVERIFY(!dialog.DeleteBtn->isEnabled());
        dialog.NewAliasBtn->click(); // nothing selected: nothing happens
        // Delete is disabled, so this click asks nothing, as the empty prompter shows.
        dialog.DeleteBtn->click();
        QVERIFY(prompter.isEmpty());

        onNextModal("TAliasFrm", [](QDialog *d) {
            auto *dialog = static_cast<TAliasFrm *>(d);
            onNextModal("TNewDBFrm", [](QDialog *n) {
                auto *newDB = static_cast<TNewDBFrm *>(n);
                // Row 0 is a.mdx, the only database file in the folder.
                newDB->DBFilesBox->setCurrentRow(0);
                QTest::keyClicks(newDB->AliasEdit, QStringLiteral("Alpha"));
                newDB->ApplyBtn->click();
            });
            dialog->NewFileBtn->click();
            dialog->SaveBtn->click();
        });
        w.Databasealiases1Click();
        // Applying the dialog creates the alias file and the menu shows the new alias at once.
        QCOMPARE(menuTexts(w.Databases1), QStringList{QStringLiteral("Alpha")});
        TAliasManager stored;
        // The alias file did not exist before; the dialog's Save wrote it with the one new entry.
        stored.LoadFromFile(sandbox.dataPath(QStringLiteral("DB.dfg")));
        QCOMPARE(stored.Count(), 1);
    }

    void newAliasNeedsName_data()
    {
        // The flag selects the mode of TNewDBFrm: an enabled file list means a new database file,
        // a disabled one means editing the alias of a given file.
        QTest::addColumn<bool>("fileListEnabled");
        QTest::addColumn<QString>("message");
        QTest::newRow("new") << true << "Please supply an alias name\r\nfor the new database file.";
        QTest::newRow("edit") << false << "Please supply an alias name\r\nfor the database file.";
    }

    void newAliasNeedsName()
    {
        QFETCH(bool, fileListEnabled);
        QFETCH(QString, message);
        RecordingPrompter prompter;
        // Built standalone with no window, so only the prompter is needed to record the message.
        TNewDBFrm dialog;
        dialog.DBFilesBox->setEnabled(fileListEnabled);
        // Called directly because Apply is disabled with an empty name, and clicking a disabled
        // button does nothing.
        dialog.ApplyBtnClick();
        QCOMPARE(prompter.texts(), QStringList{message});
        // After the warning the dialog is not accepted; its result is still Rejected.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        dialog.AliasEdit->setText(QStringLiteral("x"));
        // Apply follows the alias text: on with a name, off again once it is cleared.
        QVERIFY(dialog.ApplyBtn->isEnabled());
        dialog.AliasEdit->clear();
        QVERIFY(!dialog.ApplyBtn->isEnabled());
    }

    // An alias whose file name leads out of the data folder, by its name or through a
    // link, is refused wherever it is used: nothing outside the folder is opened, and the
    // alias dialog does not edit it. It does not hold up the other aliases: applying the
    // dialog writes it back to "DB.dfg" byte for byte (deleting it is how it goes).
    void aliasesLeavingTheDataFolderAreRefused_data()
    {
        QTest::addColumn<QString>("fileName");
        // For the absolute path row the name is filled in by the test, since it depends on the
        // sandbox folder.
        QTest::addColumn<bool>("link"); // fileName is a link in the data folder to the outside file
        QTest::newRow("parent folder") << "../outside.mdx" << false;
        QTest::newRow("down and out") << "sub/../../outside.mdx" << false;
        QTest::newRow("absolute path") << "" << false;
        // Backslash separators and accented characters, as a name stored in code page 1252 might
        // carry them.
        QTest::newRow("stored parent, code page 1252") << "..\\café £.mdx" << false;
        // The link sits inside the data folder but points at outside.mdx in the program folder.
        QTest::newRow("link to a file outside") << "link.mdx" << true;
    }
    void aliasesLeavingTheDataFolderAreRefused()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, link);
        Setup s;
        // The program folder is the parent of the data folder, so this file lies just outside it.
        const QString outside = s.sandbox.programFolder() + QStringLiteral("outside.mdx");
        s.sandbox.writeFile(outside, sampleDatabaseBytes(3, 1));
        const QByteArray outsideBytes = EditorSandbox::readFile(outside);
        if (fileName.isEmpty())
            fileName = outside;
        if (link)
            QVERIFY(QFile::link(outside, s.sandbox.dataPath(fileName)));
        // Replaces the alias file from Setup: Alpha stays index 0 and the refused entry is index
        // 1.
        s.sandbox.writeAliases({{QStringLiteral("Alpha"), QStringLiteral("a.mdx")},
                                {QStringLiteral("Out"), fileName}});
        const QByteArray before = EditorSandbox::readFile(s.dfg());
        TestEditor w;
        // Only the wording differs between a link and a plain name, and both messages carry the
        // name exactly as stored.
        const QString message
            = (link ? QStringLiteral("The database file name \"%1\" leads through a link out of the data folder \"%2\".")
                    : QStringLiteral("The database file name \"%1\" does not name a file in the data folder \"%2\"."))
                  .arg(fileName, s.sandbox.dataFolder());
        // Loading Alpha first gives a known state: one material, current file a.mdx.
        w.LoadNewDatabase(w.Databases1->actions().at(0));
        QCOMPARE(w.Ctx.Materials.Count(), 1);
        w.LoadNewDatabase(w.Databases1->actions().at(1));
        // The refused alias gives exactly one message and leaves a.mdx loaded, with no file opened
        // outside the data folder.
        QCOMPARE(s.prompter.texts(), QStringList{message});
        QCOMPARE(w.currentFile(), s.sandbox.dataPath(QStringLiteral("a.mdx")));
        QCOMPARE(w.Ctx.Materials.Count(), 1);

        s.prompter.clear();
        // Captures by reference, unlike the other actions, because it uses the prompter and the
        // message of this test.
        onNextModal("TAliasFrm", [&](QDialog *d) {
            auto *dialog = static_cast<TAliasFrm *>(d);
            dialog->Filelist->setCurrentRow(1);
            // Called directly on the refused row: it gives the same message and opens no edit
            // dialog.
            dialog->NewAliasBtnClick();
            QCOMPARE(s.prompter.texts(), QStringList{message});
            s.prompter.clear();
            // The rename is done on the list item directly, and Save is enabled by hand, since no
            // dialog path made the change.
            dialog->AliasList->item(0)->setText(QStringLiteral("First"));
            dialog->SaveBtn->setEnabled(true);
            dialog->SaveBtn->click();
            // Saving does not stop on the refused entry that is still in the lists.
            QVERIFY(s.prompter.isEmpty());
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
        });
        w.Databasealiases1Click();
        QVERIFY(s.prompter.isEmpty());
        QCOMPARE(w.Ctx.AliasManager->AliasName(0), QStringLiteral("First"));
        // The refused file name goes back into the manager exactly as it was read.
        QCOMPARE(w.Ctx.AliasManager->FileName(1), fileName);
        // "Alpha" and "First" are of one length: the outside entry is the same bytes at the
        // same place.
        const QByteArray after = EditorSandbox::readFile(s.dfg());
        // The size is unchanged, so no entry was added, dropped or re-encoded.
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.mid(26), before.mid(26));
        QCOMPARE(after.mid(12, 5), QByteArray("First"));
        // The refused entry stays in the alias file but is not offered in the menu.
        QCOMPARE(menuTexts(w.Databases1), QStringList{QStringLiteral("First")});
        // Nothing was written to the outside file through the alias or through the link.
        QCOMPARE(EditorSandbox::readFile(outside), outsideBytes);
    }

    void unevenListsAreRefused()
    {
        Setup s;
        TestEditor w;
        TAliasFrm dialog(w.Ctx, &w);
        // An alias row with no matching file row makes the two lists uneven.
        dialog.AliasList->addItem(QStringLiteral("Extra"));
        // Called directly so the check does not depend on whether Save is enabled.
        dialog.SaveBtnClick();
        QCOMPARE(s.prompter.texts(), QStringList{QStringLiteral("Missing filename or alias")});
        QCOMPARE(s.prompter.last().kind, Prompter::Kind::Error);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The refusal leaves the window's manager with its two aliases and the dialog with its
        // extra row.
        QCOMPARE(w.Ctx.AliasManager->Count(), 2);
        QCOMPARE(dialog.AliasList->count(), 3);
    }
};

// Creates the application object and runs every private slot as a test; the moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestAliasFrm)
#include "tst_aliasfrm.moc"
