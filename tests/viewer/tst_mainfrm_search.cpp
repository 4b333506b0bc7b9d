/*
 * Qt Test suite for the main window's search workflow: the search form, the results listed in the
 * browse view, the evaluation view's search summary panel, "Restore", "Add", switching database,
 * and how each affects the project's changed state. Before each test, init writes an alias file
 * and two small databases into the data folder, and each test then builds a fresh TMainFrm over
 * them. The search helper answers the form from a zero-delay timer. That timer runs inside the
 * event loop that is active while the form is showing, so the answer finishes before
 * SearchBtn->trigger() returns, and the helper checks this.
 */
#include "alias.h"
#include "browsepanels.h"
#include "configuration.h"
#include "databasefile.h"
#include "evaluationeditor.h"
#include "evaluationview.h"
#include "listrows.h"
#include "mainfrm.h"
#include "material.h"
#include "materiallist.h"
#include "materiallistview.h"
#include "paths.h"
#include "projectcommands.h"
#include "recordingprompter.h"
#include "searchcommands.h"
#include "searchform.h"
#include "skins.h"
#include "summaryeditor.h"
#include "testfiles.h"
#include "viewertestfolder.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// QTextBlock::text() returns soft line breaks as U+2028, so expected summary lines are built with
// this character.
const QString LB = QString(QChar(0x2028));

// One material to write: its name, the group ID it belongs to, and the value stored for property
// 1.
struct MaterialRow
{
    const char *name;
    qint32 group;
    qint32 hardness;
};

// Builds a database in memory with a single property (ID 1, "Hardness"), which every group uses.
// Each row becomes an available material whose info page shows its name and whose property 1 is
// set from hardness. The result is serialized by DatabaseFile.
QByteArray databaseBytes(const QList<QPair<qint32, QString>> &groups, const QList<MaterialRow> &rows)
{
    TConfiguration config;
    config.AddProperty(1, QStringLiteral("Hardness"), QStringLiteral("Hard"), QStringLiteral("Soft"), QString());
    for (const auto &group : groups)
        config.AddGroup(group.first, group.second, {1});
    TMaterialList materials;
    for (const MaterialRow &row : rows) {
        auto m = std::make_unique<TXMaterial>();
        m->Name = QString::fromUtf8(row.name);
        m->GroupID = row.group;
        m->Available = true;
        m->InfoPage = QStringLiteral("<html><body><p>%1</p></body></html>").arg(m->Name);
        m->AddProp(1, 0, row.hardness);
        materials.Add(std::move(m));
    }
    return DatabaseFile::serialize(config, materials);
}

// Lists the document's blocks in order, one string per block, so a whole summary can be compared
// as a list.
QStringList blockTexts(const QTextDocument *document)
{
    QStringList texts;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts;
}

} // namespace

// QtTest runs these slots in declaration order and calls init and cleanup around each one, so
// every test starts from freshly written files.
class TestMainFrmSearch : public QObject, private ViewerTestFolder
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void evaluationLayout();
    void browseResultsAndRestore();
    void evaluationAndSummary();
    void otherResultsDoNothing();
    void summaryPanelTick();
    void addTwice();
    void reopenedResultsKeepTheSearch();
    void databaseSwitchEndsResults();
    void typingInSummaryMarksChanged();

private:
    // Runs "Search" with the form answered by answer (called once it is showing).
    void search(TMainFrm &frm, const std::function<void(TSearchFrm &)> &answer);
    // Types text into the name field, runs the search, then clicks the button picked by the member
    // pointer, such as &TSearchFrm::DoBrowseBtn or &TSearchFrm::DoEvalBtn.
    void searchByName(TMainFrm &frm, const QString &text, QPushButton *TSearchFrm::*button);
};

void TestMainFrmSearch::initTestCase()
{
    // Test mode sends QStandardPaths locations to test folders, so the tests don't touch the
    // user's own settings.
    QStandardPaths::setTestModeEnabled(true);
}

void TestMainFrmSearch::init()
{
    openProgramFolder();

    // Alias order matters: Databases1's second action (index 1) selects "Craft", which
    // databaseSwitchEndsResults relies on.
    TAliasManager aliases;
    aliases.Add(QStringLiteral("Master"), QStringLiteral("masterDB.mdx"));
    aliases.Add(QStringLiteral("Craft"), QStringLiteral("craft.mdx"));
    writeFile(dataDir() + "DB.dfg", aliases.SaveToBytes());
    // Master has 4 materials in Hardwoods (5) and 2 in Softwoods (8). Searching "oak" matches Oak,
    // OAK veneer and Cork oak regardless of case, and searching "pine" matches the two softwoods.
    writeFile(dataDir() + "masterDB.mdx",
              databaseBytes({{5, "Hardwoods"}, {8, "Softwoods"}},
                            {{"Oak", 5, 1}, {"Scots pine", 8, 2}, {"OAK veneer", 5, 1},
                             {"Parana pine", 8, 2}, {"Cork oak", 5, 2}, {"Ash", 5, 1}}));
    writeFile(dataDir() + "craft.mdx", databaseBytes({{1, "Glues"}, {2, "Paints"}}, {{"PVA", 1, 1}}));
}

void TestMainFrmSearch::cleanup()
{
    closeProgramFolder();
}

void TestMainFrmSearch::search(TMainFrm &frm, const std::function<void(TSearchFrm &)> &answer)
{
    bool answered = false;
    // The lambda captures by reference, which works because the timer fires before this function
    // returns. If the form never shows, answered stays false and the check after the trigger
    // fails.
    QTimer::singleShot(0, &frm, [&] {
        QVERIFY(frm.search()->SearchFrm->isVisible());
        answered = true;
        answer(*frm.search()->SearchFrm);
        // A form that the answer left open is cancelled.
        if (frm.search()->SearchFrm->isVisible())
            frm.search()->SearchFrm->reject();
    });
    // The form is answered while this call is running; by the time it returns, the form must be
    // closed.
    frm.search()->SearchBtn->trigger();
    QVERIFY(answered);
    QVERIFY(!frm.search()->SearchFrm->isVisible());
}

void TestMainFrmSearch::searchByName(TMainFrm &frm, const QString &text, QPushButton *TSearchFrm::*button)
{
    search(frm, [&](TSearchFrm &f) {
        QTest::keyClicks(f.NameEdit, text);
        QTest::mouseClick(f.DoSearchBtn, Qt::LeftButton);
        QTest::mouseClick(f.*button, Qt::LeftButton);
    });
}

// Checks the widget tree, the summary editor's font and scroll bar, the default page settings,
// that the search form is parented to the window, and that its group list comes from the loaded
// database. "Restore" must be disabled before any search.
void TestMainFrmSearch::evaluationLayout()
{
    TMainFrm frm;
    QVERIFY(frm.findChild<QAction *>("ShowSummary1"));
    QVERIFY(!frm.findChild<QAction *>("ShowSearchSummary1"));
    QCOMPARE(frm.evaluation()->ShowSummary1->text(), QStringLiteral("Show search summary"));
    QVERIFY(frm.evaluation()->EvalSplitter->isAncestorOf(frm.evaluation()->EVLeftPanel));
    QVERIFY(frm.evaluation()->EVRightPanel->isAncestorOf(frm.evaluation()->Editor));
    QVERIFY(frm.evaluation()->EVLeftPanel->isAncestorOf(frm.evaluation()->SrchEditor));
    QVERIFY(frm.evaluation()->isAncestorOf(frm.evaluation()->EvalSplitter));
    QVERIFY(frm.evaluation()->EVLeftPanel->isHidden());
    // Handle 1 is the splitter handle between the first and second widget.
    QCOMPARE(frm.evaluation()->EvalSplitter->handle(1)->toolTip(), QStringLiteral("Drag to resize screen area."));
    QCOMPARE(frm.evaluation()->CloseSrchBtn->text(), QStringLiteral("Close"));
    QCOMPARE(frm.evaluation()->AddSearchBtn->text(), QStringLiteral("Add"));
    QCOMPARE(frm.evaluation()->SrchEditor->document()->defaultFont().family(), QStringLiteral("Arial"));
    QCOMPARE(frm.evaluation()->SrchEditor->document()->defaultFont().pointSize(), 11);
    QCOMPARE(frm.evaluation()->SrchEditor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(frm.evaluation()->SrchEditorExtras.page, PageSettings());
    QCOMPARE(frm.evaluation()->EditorExtras.page, PageSettings());
    QVERIFY(frm.search()->SearchFrm);
    QCOMPARE(frm.search()->SearchFrm->parentWidget(), &frm);
    // "All materials" comes first, then the groups in configuration order.
    QCOMPARE(listRows(frm.search()->SearchFrm->GroupListbox), QStringList({"All materials", "Hardwoods", "Softwoods"}));
    QVERIFY(!frm.search()->RestoreBtn->isEnabled());
}

void TestMainFrmSearch::browseResultsAndRestore()
{
    TMainFrm frm;
    // Row 1 is Hardwoods, which lists four materials before the search.
    frm.browse()->GroupListbox->setCurrentRow(1);
    frm.browse()->GroupListboxClick();
    QCOMPARE(frm.browse()->MatListbox->count(), 4);

    searchByName(frm, QStringLiteral("oak"), &TSearchFrm::DoBrowseBtn);
    // The prompter recorded no message during the search.
    QVERIFY(m_prompter->isEmpty());
    QCOMPARE(frm.View, ViewBrowse);
    QVERIFY(frm.BrowseBtn->isChecked());
    QVERIFY(frm.browse()->GroupDP->isHidden());
    // Results keep database order, and the first one becomes current and names the label.
    QCOMPARE(listRows(frm.browse()->MatListbox), QStringList({"Oak", "OAK veneer", "Cork oak"}));
    QCOMPARE(frm.browse()->MatListbox->currentRow(), 0);
    QCOMPARE(frm.MatLabel->text(), QStringLiteral("Oak"));
    QVERIFY(frm.search()->RestoreBtn->isEnabled());
    QVERIFY(frm.browse()->ShowingSearchResults);
    // The summary is written and its panel shown for the evaluation view.
    QVERIFY(!frm.evaluation()->EVLeftPanel->isHidden());
    // Block 1 is the category line; the two spaces before the search text are expected.
    QCOMPARE(blockTexts(frm.evaluation()->SrchEditor->document()).value(1), "Category : search for  oak" + LB);

    // Another view keeps "Groups" hidden while the results are listed.
    frm.SetView(ViewCuttingList);
    QVERIFY(frm.browse()->GroupDP->isHidden());
    frm.SetView(ViewBrowse);

    // "Restore" brings back group row 1 and all four of its materials. Row 0 stays current, so the
    // label still reads "Oak".
    frm.search()->RestoreBtn->trigger();
    QVERIFY(!frm.browse()->GroupDP->isHidden());
    QVERIFY(!frm.search()->RestoreBtn->isEnabled());
    QVERIFY(!frm.browse()->ShowingSearchResults);
    QCOMPARE(frm.browse()->GroupListbox->currentRow(), 1);
    QCOMPARE(listRows(frm.browse()->MatListbox), QStringList({"Oak", "OAK veneer", "Cork oak", "Ash"}));
    QCOMPARE(frm.MatLabel->text(), QStringLiteral("Oak"));
}

void TestMainFrmSearch::evaluationAndSummary()
{
    TMainFrm frm;
    // "Show in evaluation" switches to the evaluation view but still fills the browse list with
    // the results.
    searchByName(frm, QStringLiteral("pine"), &TSearchFrm::DoEvalBtn);
    QCOMPARE(frm.View, ViewEvaluation);
    QVERIFY(frm.EvalBtn->isChecked());
    QVERIFY(!frm.BrowseBtn->isChecked());
    QVERIFY(!frm.evaluation()->isHidden());
    QVERIFY(!frm.evaluation()->EVLeftPanel->isHidden());
    QCOMPARE(listRows(frm.browse()->MatListbox), QStringList({"Scots pine", "Parana pine"}));
    // The expected summary has five blocks: a title, the category line, a line separator followed
    // by the heading, and then one block per material found.
    QCOMPARE(blockTexts(frm.evaluation()->SrchEditor->document()),
             QStringList({"Search results" + LB, "Category : search for  pine" + LB, LB + "Materials found",
                          "Scots pine", "Parana pine"}));
    // A new summary is not a change of the project.
    QCOMPARE(frm.project()->DocState, DocNewUnchanged);
    // The title in blue, bold, in the editor's font.
    const QTextCharFormat title = frm.evaluation()->SrchEditor->document()->begin().begin().fragment().charFormat();
    QCOMPARE(title.foreground().color(), QColor(0, 0, 255));
    QCOMPARE(title.fontWeight(), int(QFont::Bold));
    QCOMPARE(title.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    QCOMPARE(title.fontPointSize(), 11.0);

    // Back in the browse view, the results are still listed and "Groups" hidden.
    frm.BrowseBtn->trigger();
    QCOMPARE(frm.View, ViewBrowse);
    QVERIFY(frm.browse()->GroupDP->isHidden());
    // "Restore" in the evaluation view leaves "Groups" to the view switch.
    frm.EvalBtn->trigger();
    frm.search()->RestoreBtn->trigger();
    QVERIFY(frm.browse()->GroupDP->isHidden());
    frm.BrowseBtn->trigger();
    QVERIFY(!frm.browse()->GroupDP->isHidden());
}

// Closing the form with Escape after a search leaves the window untouched: no results are listed,
// "Restore" stays disabled, and the summary panel stays hidden and empty.
void TestMainFrmSearch::otherResultsDoNothing()
{
    TMainFrm frm;
    search(frm, [](TSearchFrm &f) {
        QTest::keyClicks(f.NameEdit, QStringLiteral("pine"));
        QTest::mouseClick(f.DoSearchBtn, Qt::LeftButton);
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    QCOMPARE(frm.search()->SearchFrm->result(), 2);
    // Six is the whole master database, which is still listed because no results were applied.
    QCOMPARE(frm.browse()->MatListbox->count(), 6);
    QVERIFY(!frm.search()->RestoreBtn->isEnabled());
    QVERIFY(frm.evaluation()->EVLeftPanel->isHidden());
    QVERIFY(frm.evaluation()->SrchEditor->document()->isEmpty());
}

// View2Click is called before each read of the tick. The tick follows whether the summary panel is
// shown, so it clears once "Close" hides the panel.
void TestMainFrmSearch::summaryPanelTick()
{
    TMainFrm frm;
    frm.SetView(ViewEvaluation);
    frm.evaluation()->View2Click();
    QVERIFY(!frm.evaluation()->ShowSummary1->isChecked());
    frm.evaluation()->ShowSummary1->trigger();
    QVERIFY(frm.evaluation()->ShowSummary1->isChecked());
    QVERIFY(!frm.evaluation()->EVLeftPanel->isHidden());
    QVERIFY(!frm.evaluation()->EvalSplitter->handle(1)->isHidden());
    frm.evaluation()->View2Click();
    QVERIFY(frm.evaluation()->ShowSummary1->isChecked());

    frm.evaluation()->CloseSrchBtn->trigger();
    QVERIFY(frm.evaluation()->EVLeftPanel->isHidden());
    frm.evaluation()->View2Click();
    QVERIFY(!frm.evaluation()->ShowSummary1->isChecked());

    // Two triggers in a row toggle the panel back to hidden.
    frm.evaluation()->ShowSummary1->trigger();
    frm.evaluation()->ShowSummary1->trigger();
    QVERIFY(frm.evaluation()->EVLeftPanel->isHidden());
}

// Each "Add" appends the full summary after the evaluation's existing text. It also gives the
// evaluation page landscape orientation and the summary's left margin, while the summary's own
// page stays portrait. Unlike a new summary, this marks the project changed.
void TestMainFrmSearch::addTwice()
{
    TMainFrm frm;
    searchByName(frm, QStringLiteral("pine"), &TSearchFrm::DoEvalBtn);
    frm.evaluation()->Editor->setPlainText(QStringLiteral("My evaluation"));
    // Sets a margin of 1000 on the summary page so it can be recognized once copied to the
    // evaluation page.
    frm.evaluation()->SrchEditorExtras.page.marginLeft = 1000;
    QCOMPARE(frm.project()->DocState, DocNewUnchanged);

    frm.evaluation()->AddSearchBtn->trigger();
    frm.evaluation()->AddSearchBtn->trigger();
    const QStringList once = blockTexts(frm.evaluation()->SrchEditor->document());
    QCOMPARE(blockTexts(frm.evaluation()->Editor->document()), QStringList{"My evaluation"} + once + once);
    QVERIFY(frm.evaluation()->EditorExtras.page.landscape);
    QCOMPARE(frm.evaluation()->EditorExtras.page.marginLeft, 1000);
    QVERIFY(!frm.evaluation()->SrchEditorExtras.page.landscape);
    QCOMPARE(frm.project()->DocState, DocNewChanged);
    QVERIFY(frm.project()->SaveFileBtn->isEnabled());
}

// Cancelling on the results page keeps the search. Reopening the form shows that page with the
// name field cleared, and "Show in evaluation" still writes a summary for "pine".
void TestMainFrmSearch::reopenedResultsKeepTheSearch()
{
    TMainFrm frm;
    // Searched, then closed on "Results".
    search(frm, [](TSearchFrm &f) {
        QTest::keyClicks(f.NameEdit, QStringLiteral("pine"));
        QTest::mouseClick(f.DoSearchBtn, Qt::LeftButton);
        QTest::mouseClick(f.CancelBtn, Qt::LeftButton);
    });
    // Reopened on "Results", with an empty name field.
    search(frm, [](TSearchFrm &f) {
        QCOMPARE(f.PC->currentIndex(), int(TSearchFrm::ResultsPage));
        QVERIFY(f.NameEdit->text().isEmpty());
        QTest::mouseClick(f.DoEvalBtn, Qt::LeftButton);
    });
    QCOMPARE(blockTexts(frm.evaluation()->SrchEditor->document()).value(1), "Category : search for  pine" + LB);
}

// Switching to the second alias (Craft) ends the listed results and shows "Groups" again. It also
// resets the search form to Craft's groups, with the results tab hidden and the name page current,
// but the old summary text stays in the summary editor.
void TestMainFrmSearch::databaseSwitchEndsResults()
{
    TMainFrm frm;
    searchByName(frm, QStringLiteral("oak"), &TSearchFrm::DoBrowseBtn);
    QVERIFY(frm.browse()->ShowingSearchResults);

    frm.browse()->Databases1->actions().at(1)->trigger();
    // On failure, prints the recorded prompts joined by '|'.
    QVERIFY2(m_prompter->isEmpty(), qPrintable(m_prompter->texts().join('|')));
    QCOMPARE(frm.Ctx.LoadedDatabase, 1);
    QVERIFY(!frm.browse()->ShowingSearchResults);
    QVERIFY(!frm.search()->RestoreBtn->isEnabled());
    QVERIFY(!frm.browse()->GroupDP->isHidden());
    QCOMPARE(listRows(frm.browse()->MatListbox), QStringList({"PVA"}));
    QVERIFY(frm.Ctx.SearchResults.isEmpty());

    TSearchFrm &f = *frm.search()->SearchFrm;
    QCOMPARE(listRows(f.GroupListbox), QStringList({"All materials", "Glues", "Paints"}));
    QCOMPARE(f.GroupListbox->currentRow(), 0);
    QCOMPARE(f.FoundListbox->count(), 0);
    QVERIFY(!f.DoBrowseBtn->isEnabled());
    QVERIFY(!f.DoEvalBtn->isEnabled());
    QVERIFY(!f.PC->isTabVisible(TSearchFrm::ResultsPage));
    QCOMPARE(f.PC->currentIndex(), int(TSearchFrm::NamePage));

    // The summary of before stays until the next search.
    QCOMPARE(blockTexts(frm.evaluation()->SrchEditor->document()).value(1), "Category : search for  oak" + LB);
}

// The window is shown so that focus and key events reach the summary editor. Text set by code
// leaves the state unchanged, keys that edit the text mark it changed, and cursor movement does
// not.
void TestMainFrmSearch::typingInSummaryMarksChanged()
{
    TMainFrm frm;
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    searchByName(frm, QStringLiteral("pine"), &TSearchFrm::DoEvalBtn);
    QCOMPARE(frm.project()->DocState, DocNewUnchanged);
    // Text put in by code (a project being read) is no change either.
    frm.evaluation()->SrchEditor->setPlainText(QStringLiteral("read from a project"));
    QCOMPARE(frm.project()->DocState, DocNewUnchanged);

    frm.evaluation()->SrchEditor->setFocus();
    QTest::keyClicks(frm.evaluation()->SrchEditor, QStringLiteral("x"));
    QCOMPARE(frm.project()->DocState, DocNewChanged);
    QVERIFY(frm.project()->SaveFileBtn->isEnabled());

    // A saved project: a new summary leaves it unchanged, the user's deletion does not.
    frm.project()->DocState = DocSavedUnchanged;
    searchByName(frm, QStringLiteral("oak"), &TSearchFrm::DoEvalBtn);
    QCOMPARE(frm.project()->DocState, DocSavedUnchanged);
    QTest::keyClick(frm.evaluation()->SrchEditor, Qt::Key_Backspace);
    QCOMPARE(frm.project()->DocState, DocSavedChanged);
    // Moving the cursor changes nothing.
    frm.project()->DocState = DocSavedUnchanged;
    QTest::keyClick(frm.evaluation()->SrchEditor, Qt::Key_Left);
    QCOMPARE(frm.project()->DocState, DocSavedUnchanged);
}

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because this
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMainFrmSearch)
#include "tst_mainfrm_search.moc"
