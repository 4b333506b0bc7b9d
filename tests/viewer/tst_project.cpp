/*
 * Tests the main window's project commands (New, Open, Save, Save As and the recent-file list)
 * together with the .pjx file that ProjectFile writes and loads, and the evaluation editor's rich
 * text, toolbar and change tracking. For each test, init makes a temporary program folder holding
 * an alias file with no aliases, plus a recording prompter and file chooser. Dialogs are therefore
 * answered from queued answers, and every message is recorded. Snapshot captures what a failed or
 * cancelled command must leave unchanged and compares it as a whole. The tests expect DocState 0
 * for an untitled project without changes, 1 once it is edited, 2 after a save or open, and 3 once
 * a saved project is edited.
 */
#include "alias.h"
#include "bytestream.h"
#include "cutgrid.h"
#include "cutlistview.h"
#include "cuttinglist.h"
#include "evaluationeditor.h"
#include "evaluationview.h"
#include "mainfrm.h"
#include "nextmodal.h"
#include "paths.h"
#include "projectcommands.h"
#include "projectfile.h"
#include "recordingfilechooser.h"
#include "pagesamples.h"
#include "recordingprompter.h"
#include "richtextblock.h"
#include "richtextdialogs.h"
#include "richtextpictures.h"
#include "richtexttools.h"
#include "specialfiles.h"
#include "summaryeditor.h"
#include "textattributecontrols.h"

#include <QPlainTextEdit>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first, so paths such as "elsewhere/broken.pjx" or "pics/drawing.emf"
    // can be written directly.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so comparisons against a missing file
    // see no bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every row has quantity 3; openCellEditIsCommitted depends on that to tell the typed 7 apart from
// the stored value.
std::unique_ptr<TCuttingListItem> row(const QString &name)
{
    auto item = std::make_unique<TCuttingListItem>();
    item->Name = name;
    item->CostType = 4;
    item->UnitCost = 2;
    item->Quantity = 3;
    return item;
}

// Writes the list through its own SaveToStream, so two lists can be compared byte for byte instead
// of field by field.
QByteArray listBytes(const TCuttingList &list)
{
    QByteArray bytes;
    ByteWriter w(bytes);
    list.SaveToStream(w);
    return bytes;
}

// Everything a failed command must leave as it was.
struct Snapshot {
    QByteArray evaluation, summary, list;
    QString title, titleFont, gridFont, fileName, caption, userDir;
    qint32 titleColour = 0, gridColour = 0, view = 0, database = 0;
    int state = 0;
    QStringList mru;

    // Reads each part straight from the window's views and context, including the editor's saved
    // block, so differences in formatting count as well as text.
    static Snapshot of(const TMainFrm &f)
    {
        Snapshot s;
        s.evaluation = f.evaluation()->Editor->saveBlock();
        s.summary = f.evaluation()->SrchEditor->toPlainText().toUtf8();
        s.list = listBytes(*f.Ctx.CuttingList);
        s.title = f.cutList()->grTitle->toPlainText();
        s.titleFont = f.cutList()->grTitle->font().toString();
        s.gridFont = f.cutList()->Grid->font().toString();
        s.titleColour = f.cutList()->TitleFontColor;
        s.gridColour = f.cutList()->GridFontColor;
        s.fileName = f.project()->FileName;
        s.caption = f.windowTitle();
        s.userDir = f.Ctx.UserDir;
        s.view = f.View;
        s.database = f.Ctx.CurrentDatabase;
        s.state = f.project()->DocState;
        s.mru = f.project()->MRUList.items();
        return s;
    }
    // The defaulted comparison checks every member in turn, so a change to any one of them fails
    // the test.
    bool operator==(const Snapshot &) const = default;
};

// Its 40 by 20 size matches the width and height given to the image formats in the tests.
QImage picture(const QColor &colour)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newProjectBytes();
    void richTextOfAProjectOpensNoFiles();
    void roundTripThroughWindow();
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();
    void saveAsNames_data();
    void saveAsNames();
    void existingFileAskedOnce();
    void noQuestionWhenUnchanged_data();
    void noQuestionWhenUnchanged();
    void cancelledSaveAsKeepsWork();
    void noEmptiesEvaluationAndList();
    void failingSaveStopsCommand();
    void openCellEditIsCommitted_data();
    void openCellEditIsCommitted();
    void changesMark_data();
    void changesMark();
    void otherActionsDoNotMark();
    void editMenuFollowsView();
    void pictureWrapMenu();
    void commandLineProject();
    void hostileBlocksRefusedAtOnce_data();
    void hostileBlocksRefusedAtOnce();
    void openUpdatesGridButtons_data();
    void openUpdatesGridButtons();
    void insertPicture();
    void insertTable();
    void olderLayoutKeepsTitleAndFonts();
    void openedProjectFitsRowsToGridFont();
    void projectFontSizes_data();
    void projectFontSizes();
    void savedFontFamily_data();
    void savedFontFamily();
    void projectDialogsStartFolder();
    void sizeBoxWaitsForMouse();
    void toolbarFollowsTheCursor();

private:
    // Every file a test touches lies inside the temporary folder.
    QString path(const QString &name) const { return m_dir->path() + "/" + name; }
    std::unique_ptr<TMainFrm> window();
    std::unique_ptr<TMainFrm> evaluationWindow();

    // Owns the folder for one test; cleanup destroys it after the chooser and prompter that may
    // refer to paths inside it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingPrompter> m_prompter;
    std::unique_ptr<RecordingFileChooser> m_files;
};

void TestProject::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestProject::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    Paths::setProgramFolder(m_dir->path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->path() + "/config");
    // The window reads its databases from data/DB.dfg, so each test starts with an alias file that
    // lists none.
    writeFile(m_dir->path() + "/data/DB.dfg", TAliasManager().SaveToBytes());
    m_prompter = std::make_unique<RecordingPrompter>();
    // File dialogs are answered from this object's queue, and each request (caption, filter,
    // folder, overwrite flag) is recorded.
    m_files = std::make_unique<RecordingFileChooser>();
}

void TestProject::cleanup()
{
    m_files.reset();
    m_prompter.reset();
    m_dir.reset();
}

std::unique_ptr<TMainFrm> TestProject::window()
{
    return std::make_unique<TMainFrm>();
}

// The main window shown in the evaluation view.
std::unique_ptr<TMainFrm> TestProject::evaluationWindow()
{
    // The window is shown before SetView(2), so the evaluation editor has a real size for clicks
    // and cursor rectangles.
    auto frm = window();
    frm->resize(900, 700);
    frm->show();
    frm->SetView(2);
    return frm;
}

void TestProject::newProjectBytes()
{
    auto frm = window();
    // The name has no extension; Save As adds .pjx, as saveAsNames checks.
    m_files->answer(path("new"));
    QVERIFY(frm->project()->SaveAs1Click());
    const QByteArray bytes = readFile(path("new.pjx"));
    // The new project's file must begin and end with the byte runs given here and hold the default
    // title with its font in between.
    QVERIFY(bytes.startsWith(QByteArray::fromHex("42520C000000000000000000")));
    const QByteArray title = QByteArray::fromHex("22000000") + "Enter a title for the cutting list"
                             + QByteArray::fromHex("06000000") + "Tahoma" + QByteArray::fromHex("0A000000080000FF");
    QVERIFY(bytes.contains(title));
    QVERIFY(bytes.endsWith(QByteArray::fromHex("0A000000080000FF00000000")));
    // After saving, the caption shows the full path of the file in brackets.
    QCOMPARE(frm->windowTitle(), "Quarrix [" + path("new.pjx") + "]");
    QCOMPARE(int(frm->project()->DocState), 2);
    QCOMPARE(m_files->last().caption, QStringLiteral("Save your work"));
    QCOMPARE(m_files->last().filter, QStringLiteral("project files (*.pjx)"));
    // The chooser is not asked to confirm overwriting, because the program asks that question
    // itself (see existingFileAskedOnce).
    QVERIFY(!m_files->last().confirmOverwrite);
}

void TestProject::roundTripThroughWindow()
{
    auto frm = window();
    EvaluationEditor *ed = frm->evaluation()->Editor;
    QTextCursor c(ed->document());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Bold words"), bold);
    c.insertBlock();
    QTextImageFormat img;
    // addImage stores the red picture in the document and returns the name the image format refers
    // to.
    img.setName(RichTextPictures::addImage(*ed->document(), picture(Qt::red)));
    img.setWidth(40);
    img.setHeight(20);
    // FloatLeft makes this picture floating. The blue picture pasted from the clipboard below is
    // inline, giving the one-and-one count checked later.
    c.insertImage(img, QTextFrameFormat::FloatLeft);
    c.insertText(QStringLiteral("text beside"));
    c.insertBlock();
    ed->setTextCursor(c);
    auto *mime = new QMimeData;
    mime->setImageData(picture(Qt::blue));
    QApplication::clipboard()->setMimeData(mime);
    ed->paste();
    c = ed->textCursor();
    c.insertBlock();
    c.insertTable(2, 2);
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    QTextBlockFormat shaded;
    shaded.setBackground(QColor(255, 255, 0));
    c.setBlockFormat(shaded);
    c.insertText(QStringLiteral("shaded"));
    PageSettings page;
    page.landscape = true;
    page.paperWidth = 16838;
    page.paperHeight = 11906;
    ed->setPageSettings(page);
    frm->evaluation()->SrchEditor->setPlainText(QStringLiteral("summary"));
    frm->cutList()->SetGridTitle(QStringLiteral("Oak shelf\nBack wall"));
    // The title colour 0x000000FF must come back after the reopen.
    frm->cutList()->SetTitleFont(frm->cutList()->grTitle->font(), 0x000000FF);
    QFont grid = frm->cutList()->Grid->font();
    grid.setPointSize(12);
    frm->cutList()->SetGridFont(grid, frm->cutList()->GridFontColor);
    frm->Ctx.CuttingList->Add(row("Oak"));
    frm->Ctx.CuttingList->Add(row("Ash"));
    frm->SetView(1);
    frm->Ctx.CurrentDatabase = 3;
    frm->SetModified();

    // Save on an untitled project asks for a name, and the answer "work" becomes work.pjx.
    m_files->answer(path("work"));
    QVERIFY(frm->project()->Save1Click());
    const QByteArray saved = readFile(path("work.pjx"));
    // The two-line title is stored with CR LF between its lines.
    QVERIFY(saved.contains("Oak shelf\r\nBack wall"));
    const Snapshot before = Snapshot::of(*frm);

    // The fallback answers No to every question that has no queued answer, so New drops the
    // changes without saving them.
    m_prompter->setFallback(Prompter::ResultNo);
    frm->SetModified();
    frm->project()->New1Click();
    QCOMPARE(frm->evaluation()->Editor->document()->toPlainText(), QString());
    QCOMPARE(frm->Ctx.CuttingList->Count(), 0);
    // Title, grid font, view and database are all changed after the save, so the reopen must
    // restore each of them from the file.
    frm->cutList()->SetGridTitle(QStringLiteral("other"));
    grid.setPointSize(8);
    frm->cutList()->SetGridFont(grid, frm->cutList()->GridFontColor);
    frm->SetView(0);
    frm->Ctx.CurrentDatabase = 0;

    m_files->answer(path("work.pjx"));
    frm->project()->Open1Click();
    Snapshot after = Snapshot::of(*frm);
    // The editor's saved block must match before and after, so formatting, pictures, the table and
    // the page settings all survived.
    QCOMPARE(after.evaluation, before.evaluation);
    QCOMPARE(after.summary, before.summary);
    QCOMPARE(after.title, before.title);
    QCOMPARE(after.titleColour, 0x000000FF);
    QCOMPARE(frm->cutList()->Grid->font().pointSize(), 12);
    // Both rows and the Total row are shown.
    QCOMPARE(frm->cutList()->Grid->rowCount(), 3);
    QCOMPARE(after.list, before.list);
    QCOMPARE(int(frm->View), 1);
    QCOMPARE(frm->Ctx.CurrentDatabase, 3);
    // A freshly opened project counts as saved and unchanged, and it has no undo history.
    QCOMPARE(int(frm->project()->DocState), 2);
    QVERIFY(frm->evaluation()->Editor->pageSettings().landscape);
    QVERIFY(!frm->evaluation()->Editor->document()->isUndoAvailable());

    // Every part came back in the document itself.
    QTextDocument *doc = frm->evaluation()->Editor->document();
    QVERIFY(doc->toPlainText().contains("Bold words"));
    int floating = 0, inline_ = 0;
    // Walks every fragment of every block and counts images as floating or inline.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                (RichTextPictures::isFloating(*doc, it.fragment().charFormat()) ? floating : inline_)++;
    QCOMPARE(floating, 1);
    QCOMPARE(inline_, 1);
    bool table = false, background = false;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QTextCursor at(b);
        // A cursor in a block that belongs to a table reports that table, which marks the document
        // as having one.
        table = table || at.currentTable();
        background = background || (b.text() == "shaded" && b.blockFormat().background().color() == QColor(255, 255, 0));
    }
    QVERIFY(table);
    QVERIFY(background);

    // A second save writes the same bytes.
    QVERIFY(frm->project()->Save1Click());
    // A second save of the reopened project writes the same bytes, so loading and saving lose
    // nothing.
    QCOMPARE(readFile(path("work.pjx")), saved);
    // Though the project was saved twice and opened once, the recent-file list holds its path
    // once.
    QCOMPARE(frm->project()->MRUList.items(), QStringList{path("work.pjx")});
}

void TestProject::badFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QString bad = QStringLiteral("This is not a valid *.pjx project file");
    QTest::newRow("empty") << QByteArray() << bad;
    // Only the first three bytes of the start newProjectBytes expects.
    QTest::newRow("3 bytes") << QByteArray("\x42\x52\x0C", 3) << bad;
    QTest::newRow("ABCD") << QByteArray("ABCD") << bad;
    // Four bytes that differ from the expected start in their first byte.
    QTest::newRow("807491") << QByteArray::fromHex("43520C00") << bad;
    // The expected 12-byte start followed by FFFFFFFF fails while the stream is read, not at the
    // header check.
    QTest::newRow("blob -1") << QByteArray::fromHex("42520C000000000000000000FFFFFFFF") << "Stream read error";
    // A valid empty project with its last two bytes cut off, so reading ends inside the cutting
    // list.
    QByteArray cut = ProjectFile::write(ProjectData());
    cut.chop(2);
    QTest::newRow("list cut short") << cut << "Stream read error";
    // "missing" is a marker: no file is written for it, so Open fails with "Cannot open file".
    QTest::newRow("missing") << QByteArray("missing") << "Cannot open file";
}

void TestProject::badFilesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    auto frm = window();
    frm->evaluation()->Editor->setPlainText(QStringLiteral("kept"));
    frm->Ctx.CuttingList->Add(row("Oak"));
    frm->evaluation()->SrchEditor->setPlainText(QStringLiteral("summary"));
    m_files->answer(path("good"));
    QVERIFY(frm->project()->SaveAs1Click());
    // A saved, then changed, project makes Open ask whether to save first; the queued No lets the
    // open go ahead and fail.
    frm->SetModified();
    const Snapshot before = Snapshot::of(*frm);

    const QString file = path("bad.pjx");
    if (bytes != "missing")
        writeFile(file, bytes);
    m_prompter->answer(Prompter::ResultNo); // the question about the changed project
    m_files->answer(file);
    frm->project()->Open1Click();
    // A failed open must leave every captured part as it was.
    QVERIFY(Snapshot::of(*frm) == before);
    QVERIFY(m_prompter->last().text.startsWith(message));
    QCOMPARE(m_prompter->last().caption, QStringLiteral("Quarrix"));

    // Reopening the bad file from the recent list fails in the same way and changes nothing.
    m_prompter->answer(Prompter::ResultNo);
    frm->project()->MRUListClick(file);
    QVERIFY(Snapshot::of(*frm) == before);
    QVERIFY(m_prompter->last().text.startsWith(message));
    // Save still goes to good.pjx, so the failed open did not take over the file name.
    QVERIFY(frm->project()->Save1Click());
    QVERIFY(readFile(path("good.pjx")).size() > 0);
    // The bad file is left byte for byte as it was written.
    if (bytes != "missing")
        QCOMPARE(readFile(file), bytes);
}

void TestProject::saveAsNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // An extension is added when there is none, so "report" is saved as report.pjx.
    QTest::newRow("report") << "report" << "report.pjx";
    // Any other extension is replaced.
    QTest::newRow("report.txt") << "report.txt" << "report.pjx";
    // .pjx in capitals is kept as it stands.
    QTest::newRow("report.PJX") << "report.PJX" << "report.PJX";
    // A dot in a folder name is not taken for an extension.
    QTest::newRow("dotted folder") << "a.b/report" << "a.b/report.pjx";
}

void TestProject::saveAsNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QDir(m_dir->path()).mkpath("a.b");
    auto frm = window();
    m_files->answer(path(chosen));
    QVERIFY(frm->project()->SaveAs1Click());
    QVERIFY(QFile::exists(path(written)));
    QCOMPARE(frm->project()->FileName, path(written));
    // The folder of the saved file becomes the user folder that later dialogs start in.
    QCOMPARE(frm->Ctx.UserDir, QFileInfo(path(written)).absolutePath());
    QVERIFY(m_prompter->isEmpty());
}

void TestProject::existingFileAskedOnce()
{
    writeFile(path("report.pjx"), "old bytes");
    auto frm = window();
    frm->Ctx.UserDir = m_dir->path();
    m_files->answer(path("report"));
    // No to the overwrite question makes Save As return false, leaves the old bytes and keeps the
    // project untitled.
    m_prompter->answer(Prompter::ResultNo);
    QVERIFY(!frm->project()->SaveAs1Click());
    QCOMPARE(m_prompter->count(), 1);
    // The question names the full path with .pjx added and uses \r as its line break.
    QCOMPARE(m_prompter->last().text, path("report.pjx") + " already exists.\rDo you want to replace it?");
    QCOMPARE(readFile(path("report.pjx")), QByteArray("old bytes"));
    QCOMPARE(frm->project()->FileName, QStringLiteral("untitled"));
    // The file dialog started in the user folder set above.
    QCOMPARE(m_files->last().folder, m_dir->path());

    m_files->answer(path("report"));
    m_prompter->answer(Prompter::ResultYes);
    QVERIFY(frm->project()->SaveAs1Click());
    // Two questions in two attempts, so each Save As asked exactly once.
    QCOMPARE(m_prompter->count(), 2);
    QVERIFY(readFile(path("report.pjx")).startsWith(QByteArray::fromHex("42520C00")));
}

void TestProject::noQuestionWhenUnchanged_data()
{
    QTest::addColumn<int>("state");
    // 0 and 2 are the unchanged states; in neither may New, Open or a recent file ask to save.
    QTest::newRow("0") << 0;
    QTest::newRow("2") << 2;
}

void TestProject::noQuestionWhenUnchanged()
{
    QFETCH(int, state);
    auto frm = window();
    writeFile(path("p.pjx"), ProjectFile::write(ProjectData()));
    // Each command resets the state, so it is set again before each of them.
    frm->project()->DocState = DocStateValue(state);
    frm->project()->New1Click();
    frm->project()->DocState = DocStateValue(state);
    m_files->answer(path("p.pjx"));
    frm->project()->Open1Click();
    frm->project()->DocState = DocStateValue(state);
    frm->project()->MRUListClick(path("p.pjx"));
    QVERIFY(m_prompter->isEmpty());
    // The recent-file open ends, as any open does, in state 2.
    QCOMPARE(int(frm->project()->DocState), 2);
}

void TestProject::cancelledSaveAsKeepsWork()
{
    auto frm = window();
    frm->evaluation()->Editor->setPlainText(QStringLiteral("my evaluation"));
    frm->Ctx.CuttingList->Add(row("Oak"));
    // Text set by code leaves the state at 0; only the typed "!" makes it 1.
    QCOMPARE(int(frm->project()->DocState), 0); // text set by the program is no change of the user's
    frm->evaluation()->Editor->textCursor().insertText(QStringLiteral("!"));
    QCOMPARE(int(frm->project()->DocState), 1);
    const Snapshot before = Snapshot::of(*frm);
    // Each pass answers Yes to saving and then cancels Save As. New, Open and the recent file must
    // all stop there with nothing changed.
    for (int command = 0; command < 3; ++command) {
        m_prompter->answer(Prompter::ResultYes);
        m_files->answer(QString()); // the Save As dialog is cancelled
        if (command == 0)
            frm->project()->New1Click();
        else if (command == 1)
            frm->project()->Open1Click();
        else
            frm->project()->MRUListClick(path("any.pjx"));
        QVERIFY(Snapshot::of(*frm) == before);
        QCOMPARE(m_prompter->last().text,
                 QStringLiteral("untitled has changed.\rDo you want to save the changes?"));
        QCOMPARE(m_prompter->last().kind, Prompter::Kind::Information);
    }
    // Three chooser requests for three commands: Open never reached its own file dialog.
    QCOMPARE(m_files->count(), 3); // only the Save As dialogs: no command went on
}

void TestProject::noEmptiesEvaluationAndList()
{
    auto frm = window();
    frm->evaluation()->Editor->setPlainText(QStringLiteral("my evaluation"));
    frm->Ctx.CuttingList->Add(row("Oak"));
    frm->evaluation()->SrchEditor->setPlainText(QStringLiteral("summary"));
    frm->cutList()->SetGridTitle(QStringLiteral("Oak shelf"));
    m_prompter->answer(Prompter::ResultNo);
    frm->project()->New1Click();
    QCOMPARE(frm->evaluation()->Editor->toPlainText(), QString());
    QCOMPARE(frm->Ctx.CuttingList->Count(), 0);
    QCOMPARE(frm->evaluation()->SrchEditor->toPlainText(), QStringLiteral("summary"));
    QCOMPARE(frm->cutList()->grTitle->toPlainText(), QStringLiteral("Oak shelf"));
    QCOMPARE(frm->windowTitle(), QStringLiteral("Quarrix [untitled]"));
    QCOMPARE(int(frm->project()->DocState), 0);
    // With nothing to save or clear, New and Save are disabled.
    QVERIFY(!frm->project()->NewBtn->isEnabled());
    QVERIFY(!frm->project()->SaveFileBtn->isEnabled());
    QVERIFY(!frm->evaluation()->Editor->document()->isUndoAvailable());
}

void TestProject::failingSaveStopsCommand()
{
    auto frm = window();
    QDir(m_dir->path()).mkpath("folder");
    m_files->answer(path("folder/p"));
    QVERIFY(frm->project()->SaveAs1Click());
    frm->evaluation()->Editor->textCursor().insertText(QStringLiteral("changed"));
    QCOMPARE(int(frm->project()->DocState), 3);
    // The folder becomes a file: the project cannot be written there any more.
    QDir(path("folder")).removeRecursively();
    // A file named "folder" now stands where the project's folder was, so folder/p.pjx cannot be
    // created and saving must fail.
    writeFile(path("folder"), "x");
    const Snapshot before = Snapshot::of(*frm);
    m_prompter->answer(Prompter::ResultYes);
    frm->project()->New1Click();
    QVERIFY(Snapshot::of(*frm) == before);
    // Two messages: the save question, then the error that stops New.
    QCOMPARE(m_prompter->count(), 2);
    QVERIFY(m_prompter->last().text.startsWith("Cannot create file"));
    QCOMPARE(m_prompter->last().kind, Prompter::Kind::Error);
}

void TestProject::openCellEditIsCommitted_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Save") << "save";
    QTest::newRow("Re-open another project") << "reopen";
    QTest::newRow("Exit") << "exit";
}

// A quantity typed into the grid whose cell editor is still open counts as entered: Save
// writes it, the question before the work is dropped sees it, and a project loaded next
// never receives it.
void TestProject::openCellEditIsCommitted()
{
    QFETCH(QString, command);
    ProjectData other;
    other.CuttingList->Add(row("Beech"));
    writeFile(path("other.pjx"), ProjectFile::write(other));
    auto frm = window();
    frm->show();
    frm->Ctx.CuttingList->Add(row("Oak"));
    m_files->answer(path("p"));
    QVERIFY(frm->project()->SaveAs1Click());
    // The grid is filled before editing, so cell (0, 3) is the first row's quantity.
    frm->cutList()->FillCuttingGrid();
    frm->cutList()->Grid->editItem(frm->cutList()->Grid->item(0, 3));
    auto *editor = qobject_cast<QLineEdit *>(frm->cutList()->Grid->findChild<QLineEdit *>("GridQuantityEdit"));
    QVERIFY(editor);
    editor->setText(QStringLiteral("7"));
    // The state is still 2 while the editor is open: the typed 7 is not committed until a command
    // asks for it.
    QCOMPARE(int(frm->project()->DocState), 2);

    if (command == QLatin1String("save")) {
        QVERIFY(frm->project()->Save1Click());
        QVERIFY(m_prompter->isEmpty());
    } else if (command == QLatin1String("reopen")) {
        m_prompter->answer(Prompter::ResultYes);
        frm->project()->MRUListClick(path("other.pjx"));
        // Exactly one question, naming p.pjx, so the open edit was seen as a change.
        QCOMPARE(m_prompter->texts(), QStringList{path("p.pjx") + " has changed.\rDo you want to save the changes?"});
        QCOMPARE(frm->Ctx.CuttingList->Count(), 1);
        QCOMPARE(frm->Ctx.CuttingList->MaterialName(0), QStringLiteral("Beech"));
        // The loaded project keeps its own quantity of 3; the 7 did not leak into it, nor into its
        // file.
        QCOMPARE(frm->Ctx.CuttingList->Quantity(0), 3);
        QCOMPARE(ProjectFile::load(path("other.pjx")).CuttingList->Quantity(0), 3);
    } else {
        m_prompter->answer(Prompter::ResultYes);
        frm->Exit1Click();
        QCOMPARE(m_prompter->texts(),
                 QStringList{path("p.pjx") + " has changed.\rDo you want to save the changes before closing?"});
        QVERIFY(!frm->isVisible());
    }
    // In every branch p.pjx ends up holding the typed quantity.
    QCOMPARE(ProjectFile::load(path("p.pjx")).CuttingList->Quantity(0), 7);
}

void TestProject::changesMark_data()
{
    QTest::addColumn<QString>("action");
    // Each name selects one branch of changesMark.
    for (const char *a : {"type", "delete", "cut", "paste", "bold", "table row", "undo", "insert table",
                          "paragraph background", "text colour"})
        QTest::newRow(a) << QString::fromLatin1(a);
}

void TestProject::changesMark()
{
    QFETCH(QString, action);
    auto frm = window();
    frm->show();
    frm->SetView(2);
    EvaluationEditor *ed = frm->evaluation()->Editor;
    QTextCursor c(ed->document());
    c.insertText("abc def");
    c.insertBlock();
    c.insertTable(2, 2);
    // Clearing the undo stacks means Undo can only undo the test's own typing.
    ed->document()->clearUndoRedoStacks();
    QTextCursor start(ed->document());
    ed->setTextCursor(start);
    // Each action starts from a saved, unchanged project and must leave it at 3.
    frm->project()->DocState = DocStateValue(2);
    if (action == "type") {
        QTest::keyClicks(ed, "x");
    } else if (action == "delete") {
        QTest::keyClick(ed, Qt::Key_Delete);
    } else if (action == "cut") {
        start.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        ed->setTextCursor(start);
        frm->Cut1Click();
    } else if (action == "paste") {
        QApplication::clipboard()->setText("pasted");
        frm->Paste1Click();
    } else if (action == "bold") {
        start.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        ed->setTextCursor(start);
        frm->evaluation()->FormatActions.first()->trigger();
    } else if (action == "table row") {
        QTextTable *table = nullptr;
        // Takes the first table among the root frame's child frames.
        for (QTextFrame *f : ed->document()->rootFrame()->childFrames())
            table = table ? table : qobject_cast<QTextTable *>(f);
        QVERIFY(table);
        ed->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
        QVERIFY(frm->evaluation()->TableActions.first()->isEnabled());
        frm->evaluation()->TableActions.first()->trigger();
    } else if (action == "undo") {
        QTest::keyClicks(ed, "x");
        // The typing is marked first, so the state is reset and only Undo can mark it again.
        frm->project()->DocState = DocStateValue(2);
        frm->Undo1->trigger();
    } else if (action == "insert table") {
        ed->textCursor().insertTable(1, 1);
    } else if (action == "paragraph background") {
        frm->evaluation()->TBXColorPalette2Change(Qt::yellow);
    } else if (action == "text colour") {
        start.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        ed->setTextCursor(start);
        frm->evaluation()->TBXColorPaletteChange(Qt::red);
    }
    QCOMPARE(int(frm->project()->DocState), 3);
}

void TestProject::otherActionsDoNotMark()
{
    auto frm = window();
    frm->show();
    EvaluationEditor *ed = frm->evaluation()->Editor;
    // The file's evaluation holds misspelt words, so the spelling marks arrive while the project
    // is open.
    writeFile(path("p.pjx"), [] {
        ProjectData d;
        QTextDocument doc;
        doc.setPlainText("Teh quick brwn fox");
        d.Evaluation = RichTextBlock::save(doc);
        return ProjectFile::write(d);
    }());
    m_files->answer(path("p.pjx"));
    frm->project()->Open1Click();
    QCOMPARE(int(frm->project()->DocState), 2);
    frm->SetView(2);
    frm->SetView(1);
    frm->SetView(2);
    // Zoom changes, view switches and the TAR1 toggle are display only and must not mark the
    // project.
    frm->evaluation()->ZoomListClick(0);
    frm->evaluation()->ZoomListClick(2);
    frm->evaluation()->ZoomListClick(3);
    frm->evaluation()->ZoomListClick(1);
    frm->evaluation()->TAR1->trigger();
    frm->evaluation()->TAR1->trigger();
    // the dictionary arrives and marks the misspelt words
    QTRY_VERIFY(!ed->document()->firstBlock().layout()->formats().isEmpty());
    // The summary, the footer extras and the spelling marks do not count as the user's changes
    // either.
    frm->evaluation()->SrchEditor->setPlainText(QStringLiteral("new summary"));
    RichTextExtras extras = ed->extras();
    extras.footer = QStringLiteral("printed by me");
    ed->setExtras(extras);
    QCOMPARE(int(frm->project()->DocState), 2);
    QVERIFY(!ed->document()->isUndoAvailable());
}

void TestProject::editMenuFollowsView()
{
    auto frm = window();
    frm->show();
    frm->SetView(0);
    // In the start view the editor's commands are hidden, while Select all stays enabled.
    QVERIFY(!frm->Cut1->isVisible());
    QVERIFY(!frm->Paste1->isVisible());
    QVERIFY(!frm->Undo1->isVisible());
    QVERIFY(frm->Selectall1->isEnabled());
    frm->SetView(1);
    QVERIFY(!frm->Cut1->isVisible());
    // In the cutting-list view Copy needs rows; once one is added and Edit1Click refreshes the
    // menu, it is enabled.
    QVERIFY(!frm->Copy1->isEnabled()); // no rows
    QVERIFY(!frm->Selectall1->isEnabled());
    frm->Ctx.CuttingList->Add(row("Oak"));
    frm->Edit1Click();
    QVERIFY(frm->Copy1->isEnabled());
    // The hidden editor's shortcuts do nothing in the other views.
    frm->evaluation()->Editor->setPlainText("text");
    // The whole text is selected and the state reset, so any change made by Cut or Paste would
    // show.
    frm->evaluation()->Editor->selectAll();
    frm->project()->DocState = DocStateValue(0);
    frm->Cut1->trigger();
    frm->Paste1->trigger();
    QCOMPARE(frm->evaluation()->Editor->toPlainText(), QStringLiteral("text"));
    frm->SetView(2);
    // Only in the evaluation view are the editor's commands visible and enabled.
    QVERIFY(frm->Cut1->isVisible());
    QVERIFY(frm->Undo1->isVisible());
    QVERIFY(frm->Cut1->isEnabled());
    QVERIFY(frm->Selectall1->isEnabled());
}

void TestProject::pictureWrapMenu()
{
    auto frm = evaluationWindow();
    QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
    EvaluationEditor *ed = frm->evaluation()->Editor;
    QTextCursor c(ed->document());
    c.insertText("Before ");
    QTextImageFormat img;
    img.setName(RichTextPictures::addImage(*ed->document(), picture(Qt::green)));
    img.setWidth(40);
    img.setHeight(20);
    c.insertImage(img);
    c.insertText(" after");
    frm->project()->DocState = DocStateValue(0);
    QCoreApplication::processEvents();
    QTextCursor at(ed->document());
    // "Before " is 7 characters, so the picture occupies positions 7 to 8.
    at.setPosition(7);
    at.setPosition(8, QTextCursor::KeepAnchor);
    const QRectF rect = frm->evaluation()->EditorTools->pictureRect(at);
    QVERIFY(rect.isValid());
    // A click on the picture's centre selects it as the clicked object, starting at 7.
    QTest::mouseClick(ed->viewport(), Qt::LeftButton, {}, rect.center().toPoint());
    // ClickedObjectParams is 0 for the inline picture, 1 once it floats, and -1 after it is
    // deleted.
    QCOMPARE(frm->evaluation()->ClickedObjectParams, 0);
    QCOMPARE(frm->evaluation()->ClickedObject.selectionStart(), 7);
    frm->evaluation()->NoWrap1Click(1);
    QCOMPARE(frm->evaluation()->ClickedObjectParams, 1);
    QCOMPARE(int(frm->project()->DocState), 1);
    QTextCursor probe(ed->document());
    probe.setPosition(8);
    // The picture's format is read at position 8 - 1 = 7.
    QVERIFY(RichTextPictures::isFloating(*ed->document(), RichTextPictures::formatAt(*ed->document(), probe.position() - 1)));
    frm->evaluation()->NoWrap1Click(0);
    probe.setPosition(8);
    QVERIFY(!RichTextPictures::isFloating(*ed->document(), RichTextPictures::formatAt(*ed->document(), probe.position() - 1)));
    // Deleting the picture forgets it.
    QTextCursor del(ed->document());
    // Deleting the character at 7 removes the picture.
    del.setPosition(7);
    del.deleteChar();
    QCOMPARE(frm->evaluation()->ClickedObjectParams, -1);
    // With no clicked picture, this call has nothing to change.
    frm->evaluation()->NoWrap1Click(1); // nothing to change
}

void TestProject::commandLineProject()
{
    ProjectData data;
    data.Title = QStringLiteral("Oak shelf");
    // Each font is given as name, point size and colour.
    data.TitleFont = {QStringLiteral("Tahoma"), 14, qint32(0xFF000008u)};
    data.GridFont = {QStringLiteral("Tahoma"), 12, qint32(0xFF000008u)};
    data.CuttingList->Add(row("Oak"));
    data.CuttingList->Add(row("Ash"));
    data.View = 1;
    writeFile(path("cmd.pjx"), ProjectFile::write(data));
    // Passing the path to the constructor opens the project as a command-line argument would.
    TMainFrm frm(path("cmd.pjx"));
    QVERIFY(m_prompter->isEmpty());
    // The grid's start-up set-up ran first: the project's title, fonts and rows stay.
    QCOMPARE(frm.cutList()->grTitle->toPlainText(), QStringLiteral("Oak shelf"));
    // The title keeps 14 pt and the grid 12 pt from the file, not the window's defaults.
    QCOMPARE(frm.cutList()->grTitle->font().pointSize(), 14);
    QCOMPARE(frm.cutList()->Grid->font().pointSize(), 12);
    // Three rows: Oak, Ash, and the Total row, whose label is in column 8.
    QCOMPARE(frm.cutList()->Grid->rowCount(), 3);
    QCOMPARE(frm.cutList()->Grid->item(0, 2)->text(), QStringLiteral("Oak"));
    QCOMPARE(frm.cutList()->Grid->item(1, 2)->text(), QStringLiteral("Ash"));
    QCOMPARE(frm.cutList()->Grid->item(2, 8)->text(), QStringLiteral("Total"));
    QCOMPARE(int(frm.project()->DocState), 2);
    QCOMPARE(int(frm.View), 1);
    QCOMPARE(frm.windowTitle(), "Quarrix [" + path("cmd.pjx") + "]");
}

void TestProject::hostileBlocksRefusedAtOnce_data()
{
    QTest::addColumn<bool>("summary");
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("reason");
    for (bool summary : {false, true}) {
        const char *part = summary ? "summary" : "evaluation";
        // Each of the five hostile blocks is tried once as the evaluation and once as the search
        // summary, with the reason the message must give.
        QTest::addRow("%s of 1000 paragraphs spaced 88 inches apart", part)
            << summary << PageSamples::spacedRtf() << "would be more than 4000000 pixels long";
        QTest::addRow("%s of tables nested 20 deep", part)
            << summary << PageSamples::hostilePages().at(2).bytes << "has tables nested more than 10 deep";
        QTest::addRow("%s of 8000 cells without a table", part)
            << summary << PageSamples::hostilePages().at(4).bytes << "is HTML nested more than 500 levels deep";
        QTest::addRow("%s of 300 rows of colspan 200000", part)
            << summary << PageSamples::hostilePages().at(5).bytes << "is HTML whose tables have more than 20000 cells";
        QTest::addRow("%s with a cell padding Qt cannot count", part)
            << summary << QByteArray("<html><body><table><tr><td style=\"padding:30000000px\">b</td></tr></table></body></html>")
            << "has a cell padding of more than 20000 pixels";
    }
}

// A project whose evaluation or search summary Qt would take minutes to lay out (or could
// not lay out at all) is refused at start with the reason, as deep nesting is; nothing of it
// is shown, and the file stays as it is.
void TestProject::hostileBlocksRefusedAtOnce()
{
    QFETCH(bool, summary);
    QFETCH(QByteArray, block);
    QFETCH(QString, reason);
    ProjectData data;
    (summary ? data.Summary : data.Evaluation) = block;
    const QByteArray bytes = ProjectFile::write(data);
    writeFile(path("hostile.pjx"), bytes);
    // The guard is longer here, so a layout that takes too long ends the run instead of blocking
    // it.
    const HangGuard guard(60);
    TMainFrm frm(path("hostile.pjx"));
    frm.show();
    frm.SetView(2);
    // Showing the summary and grabbing the window would force both editors to lay out; they must
    // be empty instead.
    frm.evaluation()->ShowSummary1->trigger();
    frm.grab();
    // The message names which part was refused and why.
    QCOMPARE(m_prompter->last().text, QStringLiteral("The %1 of this project %2 and cannot be opened.")
                                          .arg(summary ? "search summary" : "evaluation", reason));
    QVERIFY(frm.evaluation()->Editor->toPlainText().isEmpty());
    QVERIFY(frm.evaluation()->SrchEditor->toPlainText().isEmpty());
    // The refused file is left byte for byte as it was written.
    QCOMPARE(readFile(path("hostile.pjx")), bytes);
}

void TestProject::openUpdatesGridButtons_data()
{
    QTest::addColumn<bool>("reopen");
    QTest::newRow("Open") << false;
    QTest::newRow("Re-open") << true;
}

// Open and Re-open bring the grid's commands up to date, as the command line does: with
// rows they are there at once, without any they go again.
void TestProject::openUpdatesGridButtons()
{
    QFETCH(bool, reopen);
    ProjectData data;
    data.CuttingList->Add(row("Oak"));
    data.CuttingList->Add(row("Ash"));
    data.View = 1;
    writeFile(path("rows.pjx"), ProjectFile::write(data));
    writeFile(path("empty.pjx"), ProjectFile::write(ProjectData()));
    auto frm = window();
    frm->show();
    CutListView *view = frm->cutList();
    // List commands need rows; row commands need a current row. The move commands are checked
    // separately.
    const QList<QAction *> listCommands{view->grCopy, view->grPrint, view->grClear};
    const QList<QAction *> rowCommands{view->grEdit, view->grDelete};
    auto open = [&](const QString &name) {
        if (reopen) {
            frm->project()->MRUListClick(path(name));
        } else {
            m_files->answer(path(name));
            frm->project()->Open1Click();
        }
    };
    // At start, with no rows, all of these are off.
    for (const QAction *command : listCommands + rowCommands)
        QVERIFY(!command->isEnabled());

    open(QStringLiteral("rows.pjx"));
    QCOMPARE(frm->Ctx.CuttingList->Count(), 2);
    for (const QAction *command : listCommands + rowCommands)
        QVERIFY2(command->isEnabled(), qPrintable(command->objectName()));
    // With two rows loaded, Move up stays off while Move down comes on.
    QVERIFY(!view->grMoveUp->isEnabled());
    QVERIFY(view->grMoveDown->isEnabled());

    open(QStringLiteral("empty.pjx"));
    QCOMPARE(frm->Ctx.CuttingList->Count(), 0);
    // Opening a project with no rows turns every grid command off again.
    for (const QAction *command : listCommands + rowCommands + QList<QAction *>{view->grMoveUp, view->grMoveDown})
        QVERIFY2(!command->isEnabled(), qPrintable(command->objectName()));
    QVERIFY(m_prompter->isEmpty());
}

// The evaluation and the search summary show rich text from a project: its style sheets
// and picture references (a pipe, a device, a picture elsewhere on the disk) are never
// opened, nothing of them is shown or saved; its inline pictures are.
void TestProject::richTextOfAProjectOpensNoFiles()
{
    auto frm = window();
    frm->show();
    const QString pipe = path("pipe");
    // Reading a named pipe with no writer blocks; the guard below ends the run if anything opens
    // it.
    makeFifo(pipe);
    const QString outside = path("outside.png");
    QVERIFY(picture(Qt::gray).save(outside));
    QByteArray inlinePng;
    {
        QBuffer buffer(&inlinePng);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture(Qt::blue).save(&buffer, "PNG"));
    }
    // The HTML links a style sheet to the pipe and refers to pictures by the pipe, /dev/zero, the
    // outside file by path and by file URL, and one inline data PNG.
    const QByteArray html = "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"" + pipe.toUtf8() + "\"></head><body><p>a"
                            "<img src=\"" + pipe.toUtf8() + "\"><img src=\"/dev/zero\"><img src=\"" + outside.toUtf8()
                            + "\"><img src=\"" + QUrl::fromLocalFile(outside).toEncoded() + "\">"
                            "<img src=\"data:image/png;base64," + inlinePng.toBase64() + "\">b</p></body></html>";
    const HangGuard guard;
    for (QTextEdit *editor : {static_cast<QTextEdit *>(frm->evaluation()->Editor), static_cast<QTextEdit *>(frm->evaluation()->SrchEditor)}) {
        RichTextBlock::load(html, *editor->document());
        editor->grab();
        // Exactly one picture is saved in the RTF: the inline PNG.
        QCOMPARE(RichTextBlock::save(*editor->document()).count("\\pict"), 1);
        // A style sheet resource is already set for the pipe's URL. QTextDocument returns an added
        // resource instead of loading it.
        const QVariant sheet = editor->document()->resource(QTextDocument::StyleSheetResource, QUrl::fromLocalFile(pipe));
        QVERIFY(sheet.isValid());
    }
}

void TestProject::insertPicture()
{
    auto frm = window();
    // The picture dialog starts in this folder, and after the insert the user folder moves to the
    // picture's folder.
    frm->Ctx.UserDir = m_dir->path();
    const QString png = path("pics/wood.png");
    QDir().mkpath(path("pics"));
    QVERIFY(picture(Qt::gray).save(png));
    // 64 bytes of 0x01 are no picture, so inserting this file must fail with an error that names
    // it.
    writeFile(path("pics/drawing.emf"), QByteArray(64, '\x01'));
    m_files->answer(png);
    frm->evaluation()->Insertpicture1Click();
    QCOMPARE(m_files->last().folder, m_dir->path());
    QVERIFY(m_files->last().filter.startsWith(QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp *.emf)")));
    // The inserted picture is one object replacement character.
    QCOMPARE(frm->evaluation()->Editor->toPlainText(), QString(QChar::ObjectReplacementCharacter));
    QCOMPARE(frm->Ctx.UserDir, path("pics"));
    QCOMPARE(int(frm->project()->DocState), 1);
    QVERIFY(m_prompter->isEmpty());

    m_files->answer(path("pics/drawing.emf"));
    frm->evaluation()->Insertpicture1Click();
    QCOMPARE(m_prompter->count(), 1);
    QCOMPARE(m_prompter->last().kind, Prompter::Kind::Error);
    QVERIFY(m_prompter->last().text.contains(path("pics/drawing.emf")));
    // The failed insert added nothing to the text.
    QCOMPARE(frm->evaluation()->Editor->toPlainText().size(), 1);
}

void TestProject::insertTable()
{
    // The table dialog's choices make the table.
    auto frm = window();
    onNextModal([](QWidget *dialog) {
        // The dialog's controls are found by object name and set before accept().
        dialog->findChild<QSpinBox *>(QStringLiteral("Rows"))->setValue(3);
        dialog->findChild<QSpinBox *>(QStringLiteral("Columns"))->setValue(4);
        dialog->findChild<QDoubleSpinBox *>(QStringLiteral("ColumnWidth"))->setValue(2.0);
        dialog->findChild<QCheckBox *>(QStringLiteral("Borders"))->setChecked(false);
        static_cast<QDialog *>(dialog)->accept();
    });
    frm->evaluation()->Table1Click();
    const QList<QTextFrame *> frames = frm->evaluation()->Editor->document()->rootFrame()->childFrames();
    QCOMPARE(frames.size(), 1);
    const auto *table = qobject_cast<QTextTable *>(frames.first());
    QVERIFY(table);
    QCOMPARE(table->rows(), 3);
    QCOMPARE(table->columns(), 4);
    // Unchecking Borders gives a border width of 0.
    QCOMPARE(table->format().border(), 0.0);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 4);
    // Each column gets a fixed width, converted from 2 cm by pixelsFromCm.
    QCOMPARE(widths.first(), QTextLength(QTextLength::FixedLength, RichTextDialogs::pixelsFromCm(2.0)));
    // The cursor waits in the first cell: what is typed next goes into the table.
    QTextCursor cursor = frm->evaluation()->Editor->textCursor();
    // After the insert the cursor sits in cell (0, 0).
    QCOMPARE(cursor.currentTable(), table);
    QCOMPARE(table->cellAt(cursor).row(), 0);
    QCOMPARE(table->cellAt(cursor).column(), 0);
    // With the cursor inside the table, every table command is enabled.
    for (const QAction *command : std::as_const(frm->evaluation()->TableActions))
        QVERIFY2(command->isEnabled(), qPrintable(command->objectName()));
    QTest::keyClicks(frm->evaluation()->Editor, QStringLiteral("Oak"));
    QCOMPARE(table->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("Oak"));
}

void TestProject::olderLayoutKeepsTitleAndFonts()
{
    // Writes a 32-bit value in little-endian order, as the file stores its numbers.
    auto le = [](qint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    // A string as the file stores it: its length as a 32-bit value, then its bytes.
    auto str = [&](const QByteArray &t) { return le(qint32(t.size())) + t; };
    TCuttingList rows;
    rows.Add(row("Pine"));
    // An older-layout file, starting with OldMagic, that holds an RTF evaluation and one
    // cutting-list row but no title or fonts.
    const QByteArray bytes = le(ProjectFile::OldMagic) + str("a") + str("b") + str("c") + le(1) + QByteArray(2, '\0')
                             + le(0) + le(5) + str("") + str("{\\rtf1 old}") + str("") + QByteArray(64, '\0')
                             + listBytes(rows);
    writeFile(path("old.pjx"), bytes);
    auto frm = window();
    // The title and fonts set here must survive, since the older layout has no place for them.
    frm->cutList()->SetGridTitle(QStringLiteral("Mine"));
    const QString titleFont = frm->cutList()->grTitle->font().toString();
    const QString gridFont = frm->cutList()->Grid->font().toString();
    m_files->answer(path("old.pjx"));
    frm->project()->Open1Click();
    QVERIFY(m_prompter->isEmpty());
    // The file sets view 1, so the cutting-list button is checked.
    QCOMPARE(int(frm->View), 1);
    QVERIFY(frm->CutListBtn->isChecked());
    QCOMPARE(frm->evaluation()->Editor->toPlainText(), QStringLiteral("old"));
    QCOMPARE(frm->cutList()->grTitle->toPlainText(), QStringLiteral("Mine"));
    QCOMPARE(frm->cutList()->grTitle->font().toString(), titleFont);
    QCOMPARE(frm->cutList()->Grid->font().toString(), gridFont);
    QCOMPARE(frm->Ctx.CuttingList->Count(), 1);
    // The database number read from the file replaces the window's own.
    QCOMPARE(frm->Ctx.CurrentDatabase, 1);
}

void TestProject::sizeBoxWaitsForMouse()
{
    auto frm = window();
    frm->evaluation()->Editor->setPlainText(QStringLiteral("word"));
    frm->evaluation()->Editor->selectAll();
    // While the mouse is held in the editor, a size change does not reach the text; a point size
    // of 0.0 means none is set.
    frm->evaluation()->EditorMouseHeld = true;
    frm->evaluation()->FontSizeSE->setValue(20);
    QCOMPARE(RichTextPictures::formatAt(*frm->evaluation()->Editor->document(), 1).fontPointSize(), 0.0);
    frm->evaluation()->EditorMouseHeld = false;
    // Once the button is released, the same box sets 18 pt on the selection and marks the change.
    frm->evaluation()->FontSizeSE->setValue(18);
    QCOMPARE(RichTextPictures::formatAt(*frm->evaluation()->Editor->document(), 1).fontPointSize(), 18.0);
    QCOMPARE(int(frm->project()->DocState), 1);
}

// The size box and the colour button show the text at the cursor and never change it;
// a button held in the editor is known while it is down.
void TestProject::toolbarFollowsTheCursor()
{
    auto frm = evaluationWindow();
    QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
    EvaluationEditor *ed = frm->evaluation()->Editor;
    // "plain " 0-5, "small" 6-10 at 8 pt, " " 11, "large" 12-16 at 18 pt in red.
    ed->setHtml(QStringLiteral("<p>plain <span style=\"font-size:8pt\">small</span> "
                               "<span style=\"font-size:18pt; color:#ff0000\">large</span></p>"));
    frm->project()->DocState = DocStateValue(1);
    const QString before = ed->toHtml();
    auto sizeAt = [ed](int pos) { return RichTextPictures::formatAt(*ed->document(), pos).fontPointSize(); };

    QTextCursor large(ed->document());
    // Position 14 lies inside "large".
    large.setPosition(14);
    const QPoint at = ed->cursorRect(large).center();
    QTest::mousePress(ed->viewport(), Qt::LeftButton, {}, at);
    // Pressing the mouse in the editor sets EditorMouseHeld, and releasing it clears it.
    QVERIFY(frm->evaluation()->EditorMouseHeld);
    QTest::mouseRelease(ed->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(!frm->evaluation()->EditorMouseHeld);
    QCOMPARE(ed->textCursor().position(), 14);
    // The size box and colour button take on the 18 pt red of the text at the cursor.
    QCOMPARE(frm->evaluation()->FontSizeSE->value(), 18);
    QCOMPARE(frm->evaluation()->EditorAttributes->colour(), QColor(Qt::red));
    // The bar of 20 x 4 pixels at 6, 22 shows the colour.
    const QImage icon = frm->evaluation()->ColorBtn->icon().pixmap(QSize(32, 28)).toImage();
    QCOMPARE(icon.pixelColor(6, 22), QColor(Qt::red));
    // The bar spans x 6 to 25 and y 22 to 25, so (25, 25) is its last pixel.
    QCOMPARE(icon.pixelColor(25, 25), QColor(Qt::red));

    // A selection across 8 and 18 pt keeps both sizes; unset colour shows black.
    QTextCursor across(ed->document());
    // At position 2, in "plain", no colour is set and the button shows black.
    across.setPosition(2);
    ed->setTextCursor(across);
    QCOMPARE(frm->evaluation()->EditorAttributes->colour(), QColor(Qt::black));
    // Selecting from 7 to 15 spans "small" and "large"; showing the selection changes neither the
    // HTML nor the state.
    across.setPosition(7);
    across.setPosition(15, QTextCursor::KeepAnchor);
    ed->setTextCursor(across);
    QCOMPARE(ed->toHtml(), before);
    QCOMPARE(sizeAt(8), 8.0);
    QCOMPARE(sizeAt(13), 18.0);
    QCOMPARE(int(frm->project()->DocState), 1);

    // The user's choice applies to the selection.
    frm->evaluation()->FontSizeSE->setValue(14);
    // The size the user picks applies to both parts of the selection, while "plain" at 2 keeps no
    // size of its own.
    QCOMPARE(sizeAt(8), 14.0);
    QCOMPARE(sizeAt(13), 14.0);
    QCOMPARE(sizeAt(2), 0.0);
}

void TestProject::openedProjectFitsRowsToGridFont()
{
    ProjectData data;
    data.Title = QStringLiteral("Large print");
    data.TitleFont = {QStringLiteral("Tahoma"), 10, qint32(0xFF000008u)};
    data.GridFont = {QStringLiteral("Tahoma"), 24, qint32(0xFF000008u)};
    data.CuttingList->Add(row("Oak"));
    data.CuttingList->Add(row("Ash"));
    writeFile(path("large.pjx"), ProjectFile::write(data));
    auto frm = window();
    m_files->answer(path("large.pjx"));
    frm->project()->Open1Click();
    QVERIFY(m_prompter->isEmpty());
    // The grid takes the file's 24 pt.
    QCOMPARE(frm->cutList()->Grid->font().pointSize(), 24);
    const QFontMetrics metrics(frm->cutList()->Grid->font());
    for (int r = 0; r < frm->cutList()->Grid->rowCount(); ++r)
        QVERIFY2(frm->cutList()->Grid->rowHeight(r) > metrics.height(), qPrintable(QString::number(r)));
    for (int column = 0; column < frm->cutList()->Grid->columnCount(); ++column)
        QVERIFY(frm->cutList()->Grid->columnWidth(column)
                > metrics.horizontalAdvance(frm->cutList()->Grid->horizontalHeaderItem(column)->text()));
    // A row added later is as high as the others.
    frm->Ctx.CuttingList->Add(row("Elm"));
    // A row added later and refilled gets the same height as the first row.
    frm->cutList()->FillCuttingGrid();
    QCOMPARE(frm->cutList()->Grid->rowHeight(frm->cutList()->Grid->rowCount() - 1), frm->cutList()->Grid->rowHeight(0));
}

void TestProject::projectFontSizes_data()
{
    QTest::addColumn<qint32>("size");
    QTest::addColumn<bool>("applied");
    // Sizes 1 to 512 are applied; 0, negative sizes and anything from 513 up leave the window's
    // sizes as they were.
    QTest::newRow("smallest") << qint32(1) << true;
    QTest::newRow("usual") << qint32(24) << true;
    QTest::newRow("largest") << qint32(512) << true;
    QTest::newRow("none") << qint32(0) << false;
    QTest::newRow("negative") << qint32(-12) << false;
    QTest::newRow("one above") << qint32(513) << false;
    QTest::newRow("huge") << qint32(100000) << false;
    QTest::newRow("largest int") << std::numeric_limits<qint32>::max() << false;
}

// A project's title and grid fonts take the sizes the font dialog offers; any other
// size leaves the shown size as it was, rows and printout sized by it.
void TestProject::projectFontSizes()
{
    QFETCH(qint32, size);
    QFETCH(bool, applied);
    ProjectData data;
    data.Title = QStringLiteral("Sizes");
    data.TitleFont = {QStringLiteral("Tahoma"), size, qint32(0x000000FF)};
    data.GridFont = {QStringLiteral("Tahoma"), size, qint32(0x00FF0000)};
    data.CuttingList->Add(row("Oak"));
    writeFile(path("sizes.pjx"), ProjectFile::write(data));
    auto frm = window();
    const QFont titleBefore = frm->cutList()->grTitle->font();
    const QFont gridBefore = frm->cutList()->Grid->font();
    m_files->answer(path("before"));
    QVERIFY(frm->project()->SaveAs1Click());
    const ProjectData before = ProjectFile::load(path("before.pjx"));
    m_files->answer(path("sizes.pjx"));
    frm->project()->Open1Click();
    QVERIFY(m_prompter->isEmpty());
    // Compares point and pixel size together. Qt reports a pixel size of -1 for a font sized in
    // points.
    const auto sizeOf = [](const QFont &font) { return std::pair(font.pointSize(), font.pixelSize()); };
    const auto expected = [&](const QFont &old) { return applied ? std::pair(int(size), -1) : sizeOf(old); };
    QCOMPARE(sizeOf(frm->cutList()->grTitle->font()), expected(titleBefore));
    QCOMPARE(sizeOf(frm->cutList()->Grid->font()), expected(gridBefore));
    QCOMPARE(sizeOf(frm->cutList()->Grid->horizontalHeader()->font()), expected(gridBefore));
    // The rest of the fonts is the project's.
    QCOMPARE(frm->cutList()->TitleFontColor, 0x000000FFu);
    QCOMPARE(frm->cutList()->GridFontColor, 0x00FF0000u);
    const QFontMetrics metrics(frm->cutList()->Grid->font());
    QVERIFY(metrics.height() > 0);
    // Row 1 is the Total row under the single Oak row.
    QVERIFY(frm->cutList()->Grid->rowHeight(1) > metrics.height());
    // Saving keeps the size shown.
    m_files->answer(path("saved"));
    // The saved file stores the size shown, so a refused size is saved as the window's own size
    // from before the open.
    QVERIFY(frm->project()->SaveAs1Click());
    const ProjectData saved = ProjectFile::load(path("saved.pjx"));
    QCOMPARE(saved.TitleFont.Size, applied ? size : before.TitleFont.Size);
    QCOMPARE(saved.GridFont.Size, applied ? size : before.GridFont.Size);
}

void TestProject::savedFontFamily_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Windows name") << QStringLiteral("Arial") << QStringLiteral("Arial");
    // The foundry suffix in brackets is dropped, leaving only the family name in the file.
    QTest::newRow("foundry") << QStringLiteral("Nimbus Sans [urw]") << QStringLiteral("Nimbus Sans");
}

void TestProject::savedFontFamily()
{
    QFETCH(QString, family);
    auto frm = window();
    QFont font(family);
    font.setPointSize(11);
    frm->cutList()->SetGridFont(font, frm->cutList()->GridFontColor);
    frm->cutList()->SetTitleFont(font, frm->cutList()->TitleFontColor);
    m_files->answer(path("fonts"));
    QVERIFY(frm->project()->SaveAs1Click());
    const ProjectData saved = ProjectFile::load(path("fonts.pjx"));
    QTEST(saved.GridFont.Name, "stored");
    QTEST(saved.TitleFont.Name, "stored");
    QCOMPARE(saved.GridFont.Size, 11);
}

void TestProject::projectDialogsStartFolder()
{
    auto frm = window();
    QVERIFY(frm->Ctx.UserDir.isEmpty());
    // At first the user's documents folder, not the folder the program was started from.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when no documents folder exists.
    const QString first = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    m_files->answer(QString());
    frm->project()->Open1Click();
    QCOMPARE(m_files->last().folder, first);
    m_files->answer(QString());
    // Save As with a cancelled dialog returns false.
    QVERIFY(!frm->project()->SaveAs1Click());
    QCOMPARE(m_files->last().folder, first);
    // Then the folder used last, also when its file did not open.
    writeFile(path("elsewhere/broken.pjx"), QByteArray("not a project"));
    // This open fails with one message. The user folder stays empty, yet the next dialog starts in
    // the folder of the file that failed.
    m_files->answer(path("elsewhere/broken.pjx"));
    frm->project()->Open1Click();
    QCOMPARE(m_prompter->count(), 1);
    QVERIFY(frm->Ctx.UserDir.isEmpty());
    m_files->answer(QString());
    QVERIFY(!frm->project()->SaveAs1Click());
    QCOMPARE(m_files->last().folder, path("elsewhere"));
    // A user folder comes first.
    frm->Ctx.UserDir = path("mine");
    // A set user folder is used ahead of the folder used last.
    m_files->answer(QString());
    frm->project()->Open1Click();
    QCOMPARE(m_files->last().folder, path("mine"));
}

QTEST_MAIN(TestProject)
#include "tst_project.moc"
