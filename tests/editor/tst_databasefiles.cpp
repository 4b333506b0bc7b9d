/*
 * Tests the database file commands through TestEditor: open, save, Save As, saving a copy,
 * exporting ticked materials, the ".mdx" name rule, menu enabling, how the current alias follows
 * the loaded file, failed reads and writes, refusal of files outside the data folder, and the
 * memory the material list takes. Most tests use Setup, which writes an alias file and a
 * masterDB.mdx of 5 groups and 10 materials before the window is built, so each TestEditor starts
 * with that master as its current file. RecordingPrompter and RecordingFileChooser take the place
 * of message boxes and file dialogs, and their answers are queued before the command that asks.
 * Results are read from the window's state, the recorded prompts and the files on disk.
 */
#include "alias.h"
#include "configuration.h"
#include "databasefile.h"
#include "testeditor.h"
#include "editorfixture.h"
#include "material.h"
#include "mdxfilename.h"
#include "recordingfilechooser.h"
#include "recordingprompter.h"
#include "spellchecker.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStandardPaths>
#include <QtTest>

#include <malloc.h>

class TestDatabaseFiles : public QObject
{
    Q_OBJECT

    // A sandbox with "DB.dfg" and a master database of 5 groups and 10 materials.
    struct Setup
    {
        EditorSandbox sandbox;
        RecordingPrompter prompter;
        RecordingFileChooser chooser;
        QString master;
        // With no aliases given, writeAliases still writes an alias file; it just has no entries.
        Setup(const QList<QPair<QString, QString>> &aliases = {})
        {
            sandbox.writeAliases(aliases);
            master = sandbox.dataPath(QStringLiteral("masterDB.mdx"));
            // Written after the aliases and before any window; the tests then expect
            // w.currentFile() to be this master.
            sandbox.writeFile(master, sampleDatabaseBytes(5, 10));
        }
    };

    // Ticks every row whose text is one of names; names with no row are skipped without error.
    static void tick(TestEditor &w, const QStringList &names)
    {
        for (int i = 0; i < w.MatListbox->count(); ++i) {
            if (names.contains(w.MatListbox->text(i)))
                w.MatListbox->setCheckState(i, Qt::Checked);
        }
    }

    // Bytes of the heap in use.
    static qint64 heapInUse()
    {
        // mallinfo2 belongs to glibc: uordblks counts bytes in allocated heap chunks and hblkhd
        // bytes in blocks mapped with mmap. Adding them counts large allocations that bypass the
        // main heap.
        const struct mallinfo2 info = mallinfo2();
        return qint64(info.uordblks + info.hblkhd);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Listing the materials of a large database costs far less than the materials
    // themselves: the window holds less than 1.15 times what the loaded records take (a
    // list widget's items, two allocations a row, took 1.36 times; items that kept their
    // text, tick and material as variants took more than the materials).
    void largeDatabaseListedInLittleMemory()
    {
        Setup s;
        TConfiguration config;
        // One group, so every material can be put in group 1.
        config.AddGroup(1, QStringLiteral("Group"), {});
        TMaterialList materials;
        for (int i = 0; i < 20000; ++i) {
            auto m = std::make_unique<TXMaterial>();
            m->Name = QStringLiteral("Material %1").arg(i);
            m->GroupID = 1;
            materials.Add(std::move(m));
        }
        const QString path = s.sandbox.dataPath(QStringLiteral("large.mdx"));
        // Saved and then cleared, so these records are freed before the window loads the file.
        DatabaseFile::save(path, config, materials);
        materials.Clear();

        TestEditor w;
        w.show();
        // The dictionary is read in the background; it must not allocate while the heap is
        // measured.
        w.WPAddSpell->waitForDictionary();
        // Once loaded and shown, every part of the window that is made on first use is there.
        w.files->LoadDatabase(path);
        // Loading the large file and then the master, with events processed after each, builds
        // every lazily made part and leaves the small master in place, so the measured load counts
        // only the new list.
        QCoreApplication::processEvents();
        w.files->LoadDatabase(s.master);
        QCoreApplication::processEvents();
        qint64 start = heapInUse();
        qint64 records = 0;
        {
            // Measured while db is still alive, which gives the heap cost of the loaded records
            // alone; they are freed at the end of the block.
            const TLoadedDatabase db = DatabaseFile::load(path);
            records = heapInUse() - start;
        }
        // The baseline is taken again after db has been freed, so the window's load is measured
        // from the same heap state.
        start = heapInUse();
        w.files->LoadDatabase(path);
        QCoreApplication::processEvents();
        QCOMPARE(w.MatListbox->count(), 20000);
        const qint64 window = heapInUse() - start;
        // The window's growth includes its own copy of the records, so the limit allows 15% over
        // the records. In integer arithmetic, records of 4,000,000 bytes give a limit of 4,000,000
        // * 115 / 100 = 4,600,000.
        QVERIFY2(window < records * 115 / 100,
                 qPrintable(QStringLiteral("%1 bytes for records of %2").arg(window).arg(records)));
    }

    void extensionRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        // The last suffix is replaced by ".mdx" and case is ignored in the comparison: ".MdX"
        // stays, ".tar.gz" becomes ".tar.mdx", a dot in a folder name does not count, and a
        // trailing dot is replaced.
        QTest::newRow("other extension") << "/d/copy.txt" << "/d/copy.mdx";
        QTest::newRow("no extension") << "/d/copy" << "/d/copy.mdx";
        QTest::newRow("mixed case kept") << "/d/copy.MdX" << "/d/copy.MdX";
        QTest::newRow("last extension only") << "/d/copy.tar.gz" << "/d/copy.tar.mdx";
        QTest::newRow("dot in folder") << "/d.v2/copy" << "/d.v2/copy.mdx";
        QTest::newRow("trailing dot") << "/d/copy." << "/d/copy.mdx";
    }

    void extensionRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QCOMPARE(withMdxExtension(typed), written);
    }

    void fileMenuEnabling()
    {
        EditorSandbox sandbox;
        // The alias names a.mdx, which does not exist yet, and there is no master, so nothing is
        // loaded at start.
        sandbox.writeAliases({{QStringLiteral("A"), QStringLiteral("a.mdx")}});
        RecordingPrompter prompter;
        TestEditor w;
        w.File1->aboutToShow();
        QVERIFY(w.Open1->isEnabled());
        QVERIFY(!w.Save1->isEnabled());
        QVERIFY(!w.SaveAs1->isEnabled());
        QVERIFY(!w.Savecopyas1->isEnabled()); // nothing loaded, nothing to copy
        QVERIFY(!w.Exportselected1->isEnabled());
        QVERIFY(w.Databases1->isEnabled());

        // Written after the window is made; the Databases item reads the file only when it is
        // chosen.
        sandbox.writeFile(sandbox.dataPath(QStringLiteral("a.mdx")), sampleDatabaseBytes(2, 4));
        w.LoadNewDatabase(w.Databases1->actions().at(0));
        w.File1->aboutToShow();
        QVERIFY(w.Save1->isEnabled());
        QVERIFY(w.Savecopyas1->isEnabled());
        QVERIFY(!w.Exportselected1->isEnabled());
        // The item of the loaded alias is checked.
        QVERIFY(w.Databases1->actions().at(0)->isChecked());
        // Export selected needs at least one ticked material.
        tick(w, {QStringLiteral("M2")});
        w.File1->aboutToShow();
        QVERIFY(w.Exportselected1->isEnabled());

        // Setting Editing directly puts the window in editing mode, which disables every file
        // command, the Databases submenu and the alias dialog.
        w.Editing = true;
        w.File1->aboutToShow();
        for (QAction *a : {w.Open1, w.Save1, w.SaveAs1, w.Savecopyas1, w.Exportselected1})
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
        QVERIFY(!w.Databases1->isEnabled());
        w.Alias1->aboutToShow();
        QVERIFY(!w.Databasealiases1->isEnabled());
    }

    void masterWarningOnSaveOnly_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("asks");
        // Only the whole name masterDB.mdx, in any case, is treated as the master; a longer name
        // that starts with it is not.
        QTest::newRow("masterDB.mdx") << "masterDB.mdx" << true;
        QTest::newRow("MASTERDB.MDX") << "MASTERDB.MDX" << true;
        QTest::newRow("masterdb.mdx.bak") << "masterdb.mdx.bak" << false;
        QTest::newRow("other.mdx") << "other.mdx" << false;
    }

    void masterWarningOnSaveOnly()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, asks);
        Setup s;
        TestEditor w;
        const QString path = s.sandbox.dataPath(fileName);
        // The file named by path may not exist yet; an unasked Save creates it.
        w.setCurrentFile(path);
        w.Modified = true;
        // Cancel is queued only where the master warning is expected.
        if (asks)
            s.prompter.answer(Prompter::ResultCancel);
        w.Save1Click();
        if (asks) {
            QCOMPARE(s.prompter.count(), 1);
            QCOMPARE(s.prompter.last().kind, Prompter::Kind::Warning);
            QCOMPARE(s.prompter.last().text, QStringLiteral("This will overwrite the master database file.\r"
                                                            "Are you sure you want to do this?"));
            QCOMPARE(s.prompter.last().buttons, Prompter::Buttons(Prompter::Yes | Prompter::Cancel));
            // Cancel leaves the change unsaved.
            QVERIFY(w.Modified);
        } else {
            QVERIFY(s.prompter.isEmpty());
            QVERIFY(!w.Modified);
            // Without the warning, Save writes the file and clears Modified.
            QVERIFY(QFileInfo::exists(path));
        }

        // Save As and Save copy as give no master warning: only the question about
        // replacing an existing file.
        s.prompter.clear();
        // The "x" prefix gives a name that does not exist, so the copy raises no question at all.
        const QString other = s.sandbox.dataPath(QStringLiteral("x") + fileName);
        s.chooser.answer(other);
        w.Savecopyas1Click();
        QVERIFY(s.prompter.isEmpty());
        // Saving over the master by Save As raises only the replace question, not the master
        // warning.
        s.chooser.answer(s.master);
        s.prompter.answer(Prompter::ResultYes);
        w.SaveAs1Click();
        QCOMPARE(s.prompter.count(), 1);
        QVERIFY(s.prompter.last().text.endsWith(QStringLiteral(" already exists.\rDo you want to replace it?")));
        QCOMPARE(w.currentFile(), s.master);
    }

    // Save As applies the ".mdx" rule first and then asks about the name it will write.
    void saveAsAsksAboutFinalName()
    {
        Setup s;
        TestEditor w;
        const QString copy = s.sandbox.dataPath(QStringLiteral("copy.mdx"));
        s.sandbox.writeFile(copy, "old");
        w.Modified = true;

        // copy.txt is turned into copy.mdx, which exists already, so the question names copy.mdx;
        // No leaves everything.
        s.chooser.answer(s.sandbox.dataPath(QStringLiteral("copy.txt")));
        s.prompter.answer(Prompter::ResultNo);
        w.SaveAs1Click();
        QCOMPARE(s.chooser.last().caption, QStringLiteral("Save database as"));
        // The file dialog opens in the data folder, named without the trailing "/".
        QCOMPARE(s.chooser.last().folder, s.sandbox.dataFolder().chopped(1));
        QCOMPARE(s.chooser.last().filter, QStringLiteral("New database files (*.mdx)"));
        // The dialog leaves the question to the window, which asks about the final name.
        QVERIFY(!s.chooser.last().confirmOverwrite);
        QCOMPARE(s.prompter.count(), 1);
        QVERIFY(s.prompter.last().text.startsWith(copy + QStringLiteral(" already exists.")));
        QCOMPARE(EditorSandbox::readFile(copy), QByteArray("old"));
        QCOMPARE(w.currentFile(), s.master);
        QVERIFY(w.Modified);
        // The typed name is never written under its own extension.
        QVERIFY(!QFileInfo::exists(s.sandbox.dataPath(QStringLiteral("copy.txt"))));

        s.chooser.answer(s.sandbox.dataPath(QStringLiteral("copy.txt")));
        s.prompter.answer(Prompter::ResultYes);
        w.SaveAs1Click();
        // Nothing in the records changed, so the new file holds the same bytes as the master.
        QCOMPARE(EditorSandbox::readFile(copy), EditorSandbox::readFile(s.master));
        QCOMPARE(w.currentFile(), copy);
        QVERIFY(!w.Modified);
        // Save As makes copy.mdx the current file and shows its name in the title.
        QCOMPARE(w.windowTitle(), QStringLiteral("Quarrix - database editor [copy.mdx]"));
    }

    void saveCopyLeavesStateAlone()
    {
        // The master has an alias, so alias 0 is current from start-up.
        Setup s({{QStringLiteral("Master"), QStringLiteral("masterDB.mdx")}});
        TestEditor w;
        w.Modified = true;
        // A name with no extension is written as backup.mdx.
        s.chooser.answer(s.sandbox.dataPath(QStringLiteral("backup")));
        w.Savecopyas1Click();
        QCOMPARE(s.chooser.last().caption, QStringLiteral("Save backup copy as"));
        QCOMPARE(EditorSandbox::readFile(s.sandbox.dataPath(QStringLiteral("backup.mdx"))),
                 EditorSandbox::readFile(s.master));
        QCOMPARE(w.currentFile(), s.master);
        QCOMPARE(w.currentAlias(), 0);
        // A copy changes neither the current file, the alias, the Modified flag nor the title.
        QVERIFY(w.Modified);
        QCOMPARE(w.windowTitle(), QStringLiteral("Quarrix - database editor [masterDB.mdx]"));
    }

    // The sample databases beside the programs come back byte for byte.
    void sampleDataRoundTrip()
    {
        // APP_OUTPUT_DIR is set by the build; the test fails if no sample ".mdx" file is found
        // there.
        const QDir data(QStringLiteral(APP_OUTPUT_DIR "/data"));
        const QStringList files = data.entryList({QStringLiteral("*.mdx")}, QDir::Files);
        QVERIFY2(!files.isEmpty(), "the sample data folder is not built");
        Setup s;
        TestEditor w;
        for (const QString &file : files) {
            s.chooser.answer(data.filePath(file));
            // Nothing is modified, so Open asks no question before loading the next sample.
            w.Open1Click();
            const QString copy = s.sandbox.dataPath(QStringLiteral("copy-") + file);
            s.chooser.answer(copy);
            w.Savecopyas1Click();
            QVERIFY2(s.prompter.isEmpty(), qPrintable(s.prompter.texts().join(u'|')));
            // Each sample must come back unchanged after a read and a write.
            QCOMPARE(EditorSandbox::readFile(copy), EditorSandbox::readFile(data.filePath(file)));
        }
    }

    void failedSaveKeepsOldFile()
    {
        Setup s;
        TestEditor w;
        // A folder that has the name of the target file makes the write fail.
        QDir(s.sandbox.dataFolder()).mkdir(QStringLiteral("blocked.mdx"));
        w.setCurrentFile(s.sandbox.dataPath(QStringLiteral("blocked.mdx")));
        w.Modified = true;
        w.Save1Click();
        QCOMPARE(s.prompter.count(), 1);
        QCOMPARE(s.prompter.last().kind, Prompter::Kind::Error);
        QVERIFY(w.Modified);
        // The failed save leaves the folder where it was and keeps the change marked unsaved.
        QVERIFY(QFileInfo(w.currentFile()).isDir());
    }

    // A write that fails (here: a name that code page 1252 cannot hold) leaves the file
    // that was there byte for byte, reports the error and changes none of the editor's state.
    void failedWritesKeepFileAndState_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Save") << "Save";
        QTest::newRow("Save As") << "SaveAs";
        QTest::newRow("Save copy as") << "SaveCopy";
        QTest::newRow("Export selected") << "Export";
    }

    void failedWritesKeepFileAndState()
    {
        QFETCH(QString, command);
        Setup s;
        TestEditor w;
        const QString target = s.sandbox.dataPath(QStringLiteral("target.mdx"));
        // The target exists with known bytes, so any partial write would show in the comparison.
        const QByteArray old = sampleDatabaseBytes(1, 1);
        s.sandbox.writeFile(target, old);
        // M1 is ticked so Export has a selection to write.
        tick(w, {QStringLiteral("M1")});
        w.Ctx.Materials.Objects(0)->Name = QStringLiteral("M1 \u03A9"); // omega: not in cp1252
        w.Modified = true;
        if (command == QLatin1String("Save")) {
            w.setCurrentFile(target);
            w.Save1Click();
        } else {
            s.chooser.answer(target);
            // Yes answers the replace question, so those three commands record two messages in
            // all; Save asks nothing before its error.
            s.prompter.answer(Prompter::ResultYes); // replace the existing target
            if (command == QLatin1String("SaveAs"))
                w.SaveAs1Click();
            else if (command == QLatin1String("SaveCopy"))
                w.Savecopyas1Click();
            else
                w.Exportselected1Click();
        }
        QCOMPARE(s.prompter.count(), command == QLatin1String("Save") ? 1 : 2);
        QCOMPARE(s.prompter.last().kind, Prompter::Kind::Error);
        QVERIFY2(s.prompter.last().text.contains(u'\u03A9'), qPrintable(s.prompter.last().text));
        QCOMPARE(EditorSandbox::readFile(target), old);
        QVERIFY(w.Modified);
        // Save keeps target, set by setCurrentFile above; the others leave the master current.
        QCOMPARE(w.currentFile(), command == QLatin1String("Save") ? target : s.master);
        // For Save too the title still names masterDB.mdx, since neither setCurrentFile nor the
        // failed write changed it.
        QCOMPARE(w.windowTitle(), QStringLiteral("Quarrix - database editor [masterDB.mdx]"));
        // No temporary file is left beside it.
        QCOMPARE(QDir(s.sandbox.dataFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{QStringLiteral("DB.dfg"), QStringLiteral("masterDB.mdx"), QStringLiteral("target.mdx")}));
    }

    void exportSelected()
    {
        Setup s;
        TestEditor w;
        // Materials Mi sit in group (i % 5) + 1: M2 and M7 in group 3, M4 in group 5.
        tick(w, {QStringLiteral("M7"), QStringLiteral("M4"), QStringLiteral("M2")});
        // Set so the test can show that an export leaves the Modified flag alone.
        w.Modified = true;
        // export.txt is written as export.mdx by the extension rule.
        s.chooser.answer(s.sandbox.dataPath(QStringLiteral("export.txt")));
        w.Exportselected1Click();
        QVERIFY2(s.prompter.isEmpty(), qPrintable(s.prompter.texts().join(u'|')));
        QCOMPARE(s.chooser.last().caption, QStringLiteral("Export selected materials to a new database file"));
        QCOMPARE(s.chooser.last().filter, QStringLiteral("Material database files (*.mdx)"));

        const TLoadedDatabase out = DatabaseFile::load(s.sandbox.dataPath(QStringLiteral("export.mdx")));
        // Only the groups that hold ticked materials are written, in ascending order; properties
        // and sizes are copied whole.
        QCOMPARE(out.Config->GroupCount(), 2);
        QCOMPARE(out.Config->GroupID(0), 3);
        QCOMPARE(out.Config->GroupID(1), 5);
        QCOMPARE(out.Config->PropertyCount(), w.Ctx.Config->PropertyCount());
        QCOMPARE(out.Config->SizeCount(), w.Ctx.Config->SizeCount());
        QStringList names;
        for (const auto &entry : *out.Materials)
            names << entry.Text;
        // The exported names come in the order M2, M4, M7 whatever order the materials were ticked
        // in.
        QCOMPARE(names, (QStringList{QStringLiteral("M2"), QStringLiteral("M4"), QStringLiteral("M7")}));
        QCOMPARE(w.currentFile(), s.master);
        QVERIFY(w.Modified);
        QCOMPARE(w.Ctx.Config->GroupCount(), 5);

        // The filter set by Export stays for the other save dialogs.
        s.chooser.answer(QString());
        w.Savecopyas1Click();
        QCOMPARE(s.chooser.last().filter, QStringLiteral("Material database files (*.mdx)"));
    }

    void openErrorsKeepDatabase_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // A valid file of 2 groups and 4 materials, from which each broken variant is made.
        const QByteArray good = sampleDatabaseBytes(2, 4);
        QTest::newRow("lower-case header") << QByteArray("\x04\0\0\0cdt2", 8) + good.mid(8)
                                           << "This is not a valid *.mdx data file";
        QTest::newRow("empty") << QByteArray() << "This is not a valid *.mdx data file";
        // An empty message means that any error text is accepted for that row.
        QTest::newRow("truncated") << good.left(good.size() - 7) << "";
        QTest::newRow("cut in the configuration") << good.left(30) << "";
    }

    void openErrorsKeepDatabase()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        Setup s;
        TestEditor w;
        w.Modified = true;
        // The configuration object's address is kept, to prove that a failed open does not replace
        // it.
        const TConfiguration *config = w.Ctx.Config.get();
        const QString bad = s.sandbox.dataPath(QStringLiteral("bad.mdx"));
        s.sandbox.writeFile(bad, bytes);
        s.chooser.answer(bad);
        // No answers the unsaved-changes question, so the open goes ahead without saving.
        s.prompter.answer(Prompter::ResultNo); // do not save the changes first
        w.Open1Click();
        QCOMPARE(s.chooser.last().caption, QStringLiteral("Open a materials database file"));
        // Two messages: the unsaved-changes question and then the error.
        QCOMPARE(s.prompter.count(), 2);
        QCOMPARE(s.prompter.last().kind, Prompter::Kind::Error);
        if (!message.isEmpty())
            QCOMPARE(s.prompter.last().text, message);
        QCOMPARE(w.Ctx.Config.get(), config);
        QCOMPARE(w.Ctx.Config->GroupCount(), 5);
        QCOMPARE(w.Ctx.Materials.Count(), 10);
        QCOMPARE(w.MatListbox->count(), 10);
        // The group list has one row more than there are groups: 6 for 5 here, as 3 for 2 in
        // openEmptyDatabase.
        QCOMPARE(w.MatGroupListbox->count(), 6);
        QCOMPARE(w.currentFile(), s.master);
        QVERIFY(w.Modified);
        QCOMPARE(w.windowTitle(), QStringLiteral("Quarrix - database editor [masterDB.mdx]"));
    }

    void openEmptyDatabase()
    {
        Setup s;
        TestEditor w;
        const QString empty = s.sandbox.dataPath(QStringLiteral("empty.mdx"));
        // A valid file of 2 groups and no materials.
        s.sandbox.writeFile(empty, sampleDatabaseBytes(2, 0));
        s.chooser.answer(empty);
        w.Modified = true;
        s.prompter.answer(Prompter::ResultNo);
        w.Open1Click();
        QCOMPARE(s.prompter.count(), 1); // only the question about the changes
        QCOMPARE(w.MatListbox->count(), 0);
        QCOMPARE(w.MatGroupListbox->count(), 3);
        // The info label is cleared, so nothing from the previous database is still shown.
        QVERIFY(w.InfoLabel->text().isEmpty()); // no material of the old file is named
        QVERIFY(!w.Modified);
        QCOMPARE(w.currentFile(), empty);
        w.File1->aboutToShow();
        QVERIFY(!w.Save1->isEnabled()); // nothing to save
        QVERIFY(w.Savecopyas1->isEnabled());
    }

    // The toolbar's Save follows each load: off without a database or materials.
    void toolbarFollowsLoads()
    {
        EditorSandbox sandbox;
        // An empty alias list and no master: the window starts with nothing loaded.
        sandbox.writeAliases({});
        RecordingPrompter prompter;
        RecordingFileChooser chooser;
        TestEditor w;
        QVERIFY(w.OpenFileBtn->isEnabled());
        QVERIFY(!w.SaveFileBtn->isEnabled());
        const QString full = sandbox.dataPath(QStringLiteral("full.mdx"));
        const QString empty = sandbox.dataPath(QStringLiteral("empty.mdx"));
        sandbox.writeFile(full, sampleDatabaseBytes(2, 3));
        sandbox.writeFile(empty, sampleDatabaseBytes(2, 0));
        chooser.answer(full);
        w.Open1Click();
        QVERIFY(w.SaveFileBtn->isEnabled());
        chooser.answer(empty);
        w.Open1Click();
        // A database with no materials turns the toolbar's Save off again.
        QVERIFY(!w.SaveFileBtn->isEnabled());
        QVERIFY(prompter.isEmpty());
    }

    // The current alias follows the loaded file: Open, Save As and the Databases menu.
    void currentAlias()
    {
        // Master is index 1, and missing.mdx is never written.
        Setup s({{QStringLiteral("Other"), QStringLiteral("other.mdx")},
                 {QStringLiteral("Master"), QStringLiteral("masterDB.mdx")},
                 {QStringLiteral("Missing"), QStringLiteral("missing.mdx")}});
        const QString other = s.sandbox.dataPath(QStringLiteral("other.mdx"));
        s.sandbox.writeFile(other, sampleDatabaseBytes(1, 2));
        TestEditor w;
        // The master loaded at start matches the Master alias, so alias 1 is current.
        QCOMPARE(w.currentAlias(), 1);
        // Every alias is listed at start, even one whose file is missing.
        QCOMPARE(w.Databases1->actions().size(), 3);

        s.chooser.answer(other);
        w.Open1Click();
        // Open finds the alias whose file is the opened file: Other, index 0.
        QCOMPARE(w.currentAlias(), 0);
        s.chooser.answer(s.sandbox.dataPath(QStringLiteral("loose.mdx")));
        w.SaveAs1Click();
        // A file that no alias names leaves no current alias, so the index is -1.
        QCOMPARE(w.currentAlias(), -1);

        // The Databases item of the current file only says so.
        w.LoadNewDatabase(w.Databases1->actions().at(1));
        // Modified is false after Save As, so the master reloads without a question.
        QCOMPARE(w.currentAlias(), 1);
        QCOMPARE(w.currentFile(), s.master);
        QVERIFY(s.prompter.isEmpty());
        w.Modified = true;
        // For the current file, only the path is reported; there is no save question and Modified
        // stays set.
        w.LoadNewDatabase(w.Databases1->actions().at(1));
        QCOMPARE(s.prompter.texts(), QStringList{s.master + QStringLiteral("\r is the current file")});
        QVERIFY(w.Modified);

        // A Databases item whose file is missing reports the error and changes nothing.
        s.prompter.clear();
        // No answers the unsaved-changes question; the missing file then gives the second message,
        // and nothing changes.
        s.prompter.answer(Prompter::ResultNo);
        w.LoadNewDatabase(w.Databases1->actions().at(2));
        QCOMPARE(s.prompter.count(), 2);
        QVERIFY(s.prompter.last().text.startsWith(QStringLiteral("Cannot open file")));
        QCOMPARE(w.currentAlias(), 1);
        QCOMPARE(w.currentFile(), s.master);
        QVERIFY(w.Modified);
    }

    // With "[Data] path" naming a folder of another name, "../data/..." leads into a sibling
    // folder named "data": refused. A database file of the data folder that is a link to a
    // file elsewhere is neither opened nor saved over; the file elsewhere stays as it was.
    void databasesStayInTheRealDataFolder()
    {
        Setup s;
        const QString materials = s.sandbox.programFolder() + QStringLiteral("materials/");
        QVERIFY(QDir().mkpath(materials));
        // The ini file names materials/ as the data folder, which makes the sandbox's own data/
        // folder a sibling of it.
        s.sandbox.writeIni("[Data]\npath=" + materials.toUtf8() + "\n");
        s.sandbox.writeFile(materials + QStringLiteral("masterDB.mdx"), sampleDatabaseBytes(5, 10));
        s.sandbox.writeFile(materials + QStringLiteral("a.mdx"), sampleDatabaseBytes(1, 1));
        // secret.mdx sits in that sibling folder, reachable only by "../data/secret.mdx".
        const QString secret = s.sandbox.dataPath(QStringLiteral("secret.mdx"));
        s.sandbox.writeFile(secret, sampleDatabaseBytes(1, 2));
        const QString outside = s.sandbox.programFolder() + QStringLiteral("outside.mdx");
        s.sandbox.writeFile(outside, sampleDatabaseBytes(2, 3));
        QVERIFY(QFile::link(outside, materials + QStringLiteral("link.mdx")));
        TAliasManager aliases;
        aliases.Add(QStringLiteral("Secret"), QStringLiteral("../data/secret.mdx"));
        aliases.Add(QStringLiteral("Link"), QStringLiteral("link.mdx"));
        aliases.Add(QStringLiteral("A"), QStringLiteral("a.mdx"));
        // The alias file in materials/ lists Secret, Link and A at indices 0, 1 and 2.
        aliases.SaveToFile(materials + QStringLiteral("DB.dfg"));
        const QByteArray secretBytes = EditorSandbox::readFile(secret);
        const QByteArray outsideBytes = EditorSandbox::readFile(outside);

        TestEditor w;
        // DataDir is taken from the ini file and keeps its trailing "/".
        QCOMPARE(w.Ctx.DataDir, materials);
        QCOMPARE(w.currentFile(), materials + QStringLiteral("masterDB.mdx"));
        // Drops whatever the window reported at start-up.
        s.prompter.clear();
        w.LoadNewDatabase(w.Databases1->actions().at(0));
        QCOMPARE(s.prompter.texts(),
                 QStringList{QStringLiteral("The database file name \"../data/secret.mdx\" does not name a file in "
                                            "the data folder \"%1\".").arg(materials)});
        w.LoadNewDatabase(w.Databases1->actions().at(1));
        QCOMPARE(s.prompter.last().text,
                 QStringLiteral("The database file name \"link.mdx\" leads through a link out of the data folder \"%1\".")
                     .arg(materials));
        // Both refusals leave the master's 10 materials loaded.
        QCOMPARE(w.Ctx.Materials.Count(), 10);
        QCOMPARE(w.currentFile(), materials + QStringLiteral("masterDB.mdx"));

        // Opened by its name in the data folder: refused all the same.
        s.prompter.clear();
        // Chosen in the file dialog by its path, the link gets the wording for a file rather than
        // for an alias's file name.
        s.chooser.answer(materials + QStringLiteral("link.mdx"));
        w.Open1Click();
        const QString linkRefused = QStringLiteral("The file \"%1\" leads through a link out of the data folder \"%2\".")
                                        .arg(materials + QStringLiteral("link.mdx"), materials);
        QCOMPARE(s.prompter.texts(), QStringList{linkRefused});
        QCOMPARE(w.Ctx.Materials.Count(), 10);

        // A file loaded through its alias that has become such a link since is not saved over.
        w.LoadNewDatabase(w.Databases1->actions().at(2));
        // a.mdx is a plain file when it is loaded.
        QCOMPARE(w.Ctx.Materials.Count(), 1);
        const QString a = materials + QStringLiteral("a.mdx");
        // The file is swapped for a link only after loading, so the check must happen at save
        // time.
        QVERIFY(QFile::remove(a));
        QVERIFY(QFile::link(outside, a));
        s.prompter.clear();
        w.Modified = true;
        w.Save1Click();
        QCOMPARE(s.prompter.texts(),
                 QStringList{QStringLiteral("The file \"%1\" leads through a link out of the data folder \"%2\".")
                                 .arg(a, materials)});
        QVERIFY(w.Modified);
        // The link is not replaced by a written file, and both files behind it keep their bytes.
        QVERIFY(QFileInfo(a).isSymLink());
        QCOMPARE(EditorSandbox::readFile(secret), secretBytes);
        QCOMPARE(EditorSandbox::readFile(outside), outsideBytes);
    }

    // Opening another database with unsaved changes asks first: Cancel keeps everything
    // (no file dialog), Yes saves the changes before the other database is loaded.
    void openAsksAboutUnsavedChanges()
    {
        Setup s;
        TestEditor w;
        const QByteArray before = EditorSandbox::readFile(s.master);
        // Changes the material in memory only, so the file on disk still holds the old name.
        w.Ctx.Materials.Objects(0)->Name = QStringLiteral("Renamed");
        w.Modified = true;

        s.prompter.answer(Prompter::ResultCancel);
        w.Open1Click();
        QCOMPARE(s.prompter.count(), 1);
        // The question is a confirmation that names the file and offers to save before opening.
        QCOMPARE(s.prompter.last().kind, Prompter::Kind::Confirmation);
        QCOMPARE(s.prompter.last().text, QStringLiteral("masterDB.mdx has changed.\r"
                                                        "Do you want to save the changes\r"
                                                        "before opening another database?"));
        // Cancel ends the command before any file dialog is shown.
        QVERIFY(s.chooser.requests().isEmpty());
        QVERIFY(w.Modified);
        QCOMPARE(EditorSandbox::readFile(s.master), before);

        const QString other = s.sandbox.dataPath(QStringLiteral("other.mdx"));
        s.sandbox.writeFile(other, sampleDatabaseBytes(1, 2));
        // Yes saves the changes to the master before the chooser's answer is loaded.
        s.prompter.answer(Prompter::ResultYes);
        s.chooser.answer(other);
        w.Open1Click();
        QCOMPARE(w.currentFile(), other);
        QVERIFY(!w.Modified);
        // The master on disk now differs from before and holds the new name.
        QVERIFY(EditorSandbox::readFile(s.master) != before); // the changes were saved
        QVERIFY(EditorSandbox::readFile(s.master).contains("Renamed"));
    }
};

// Creates the application object and runs every private slot as a test; the moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestDatabaseFiles)
#include "tst_databasefiles.moc"
