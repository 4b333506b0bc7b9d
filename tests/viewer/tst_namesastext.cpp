/*
 * Checks that names read from a database are shown as literal text wherever the main window shows
 * them, and that no file such a name points to is ever opened. Each data row picks one Surface.
 * The test writes a settings file with currency names and an alias file leading to a database
 * built by DbFixture::MarkupNames, then builds TMainFrm. It drives the chosen surface and hands
 * the final comparison to ShownAsText::check. A second test checks that alias names reach the
 * database menu unchanged.
 */
#include "alias.h"
#include "browsepanels.h"
#include "dbfixture.h"
#include "evaluationview.h"
#include "htmlviewer.h"
#include "mainfrm.h"
#include "nextmodal.h"
#include "printcommands.h"
#include "searchcommands.h"
#include "searchform.h"
#include "shownastext.h"
#include "specialfiles.h"
#include "summaryeditor.h"
#include "testfiles.h"
#include "viewertestfolder.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <memory>

// Names from a database are shown as text by Tarvo: a name that is HTML naming a picture
// and a named pipe outside the data folder shows as written, on the information page as
// well, and neither file is ever opened (a label that took it for HTML would read the
// picture and wait for ever on the pipe; the hang guard ends such a run).
class TestNamesAsText : public QObject, private ViewerTestFolder
{
    Q_OBJECT

    // Where a name is shown.
    enum Surface {
        // Each value picks one branch of the switch in namesShowAsWritten; the rows store it as an
        // int because that is the column's type.
        StatusBar,
        InformationPage,
        CuttingListEntry,
        SearchSummary,
        InformationPrintout,
    };

private slots:
    // Test mode points QStandardPaths at test locations, so no run reads or writes the user's real
    // folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { openProgramFolder(); }
    void cleanup() { closeProgramFolder(); }

    void namesShowAsWritten_data()
    {
        // prefix and name give the text the check expects. Rows with an empty name pass an empty
        // expected text instead of prefix plus a marked-up name.
        QTest::addColumn<int>("surface");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("name");
        QTest::newRow("status bar") << int(StatusBar) << QString() << QStringLiteral("Oak");
        QTest::newRow("information page") << int(InformationPage) << QString() << QString();
        // For the cutting-list entry the expected text is "size: " followed by the marked-up form
        // of "Strip".
        QTest::newRow("cutting-list entry") << int(CuttingListEntry) << QStringLiteral("size: ")
                                            << QStringLiteral("Strip");
        QTest::newRow("search summary") << int(SearchSummary) << QString() << QString();
        QTest::newRow("information printout") << int(InformationPrintout) << QString() << QString();
    }

    void namesShowAsWritten()
    {
        QFETCH(int, surface);
        QFETCH(QString, prefix);
        QFETCH(QString, name);
        // The guard lives until the function returns, so it also covers the modal dialogs and the
        // search run below.
        const HangGuard guard;
        DbFixture::MarkupNames names;
        // The two currency names are marked-up names too, so any place that shows money also shows
        // fixture markup.
        writeFile(m_dir->path() + QStringLiteral("/Tarvo.ini"),
                  QStringLiteral("[currency]\nmoney1=%1\nmoney2=%2\n")
                      .arg(names.name(QStringLiteral("pound")), names.name(QStringLiteral("penny")))
                      .toUtf8());
        // One alias, written to the data folder as DB.dfg, leads the window to the fixture
        // database when it is built.
        TAliasManager aliases;
        aliases.Add(QStringLiteral("Master"), QStringLiteral("masterDB.mdx"));
        writeFile(dataDir() + QStringLiteral("DB.dfg"), aliases.SaveToBytes());
        QVERIFY(QDir().mkpath(dataDir() + QStringLiteral("images")));
        writeFile(dataDir() + QStringLiteral("masterDB.mdx"), names.database());

        // Building the window already loads the database. No prompt may appear, and the material
        // label must show Oak's marked-up name as written.
        TMainFrm frm;
        QVERIFY(m_prompter->isEmpty());
        QCOMPARE(frm.MatLabel->text(), names.name(QStringLiteral("Oak")));
        // Example: the cutting-list row gives "size: " + names.name("Strip"); the status bar row
        // gives only names.name("Oak").
        const QString expected = name.isEmpty() ? QString() : prefix + names.name(name);
        bool checked = false;
        // checked is set only when the check really runs. If a modal dialog never opens, the
        // QVERIFY(checked) at the end fails instead of the test passing unchecked.
        const auto check = [&] {
            checked = true;
            ShownAsText::check(names.folder(), expected, [&] { return names.opened(); });
        };

        switch (Surface(surface)) {
        case StatusBar:
            check();
            break;
        case InformationPage: {
            // The page's "Properties" table: every name, field and value text as written.
            const QString page = frm.browse()->Viewer->toPlainText();
            // Each field name and value of the fixture must appear in the page's plain text in its
            // marked-up form. QVERIFY2 reports the word that is missing.
            for (const char *text : {"Oak", "Origin", "Europe", "Grade", "Prime", "Hardness", "Hard"})
                QVERIFY2(page.contains(names.name(QLatin1String(text))), text);
            check();
            break;
        }
        case CuttingListEntry:
            // Selecting the first size row and calling the click handler enables Add stock.
            // trigger() then opens a modal dialog, which onNextModal checks and closes so that
            // trigger() can return.
            frm.browse()->SizeListbox->setCurrentRow(0);
            frm.browse()->SizeListboxClick();
            QVERIFY(frm.browse()->AddStockBtn->isEnabled());
            onNextModal([&](QWidget *dialog) {
                check();
                dialog->close();
            });
            frm.browse()->AddStockBtn->trigger();
            break;
        case SearchSummary: {
            const QString typed = names.name(QStringLiteral("Oak"));
            // The form filling is queued with a zero timer so it runs inside the event loop that
            // SearchBtn's trigger starts. It types the name, searches, then evaluates.
            QTimer::singleShot(0, &frm, [&] {
                TSearchFrm &form = *frm.search()->SearchFrm;
                form.NameEdit->setText(typed);
                form.DoSearchBtn->click();
                form.DoEvalBtn->click();
            });
            frm.search()->SearchBtn->trigger();
            const QString summary = frm.evaluation()->SrchEditor->toPlainText();
            // The summary must echo the typed name after "search for" and two spaces, and it must
            // end with the found material's name as written.
            QVERIFY2(summary.contains(QStringLiteral("search for  ") + typed), qPrintable(summary));
            QVERIFY2(summary.endsWith(QStringLiteral("Materials found\n") + typed), qPrintable(summary));
            check();
            break;
        }
        case InformationPrintout:
            // A marked-up user name is set before the printout is asked for, so it appears in what
            // the preview shows.
            frm.printing()->UserName = names.name(QStringLiteral("user"));
            onNextModal([&](QWidget *preview) {
                check();
                preview->close();
            });
            frm.printing()->Printinformation1Click();
            break;
        }
        // Every branch must have reached check().
        QVERIFY(checked);
    }

    // Alias names are shown by the "Database..." menu as written.
    void aliasNamesShowAsWritten()
    {
        TAliasManager aliases;
        // The alias name holds an ampersand and tags. iconText must return exactly this string, so
        // the menu neither renders nor alters it.
        aliases.Add(QStringLiteral("Tom & <b>Jerry</b>"), QStringLiteral("masterDB.mdx"));
        writeFile(dataDir() + QStringLiteral("DB.dfg"), aliases.SaveToBytes());
        TMainFrm frm;
        // One alias gives exactly one action in the database menu.
        QCOMPARE(frm.browse()->Databases1->actions().size(), 1);
        QCOMPARE(frm.browse()->Databases1->actions().at(0)->iconText(), QStringLiteral("Tom & <b>Jerry</b>"));
    }
};

QTEST_MAIN(TestNamesAsText)
#include "tst_namesastext.moc"
