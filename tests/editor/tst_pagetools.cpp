/*
 * Tests the information-page editor in the editor window: its toolbar, inserting pictures into the
 * images folder, resizing pictures, the size box and colour following the cursor, lists, spelling,
 * and pages too large to edit. PageEdit builds a sandbox holding a master database whose first
 * material has a given page, starts a TestEditor on it, selects that material, shows the
 * information tab and starts an edit. Each test queues answers on the RecordingFileChooser and the
 * RecordingPrompter before triggering a toolbar action, because the action asks while it runs. It
 * then checks the editor's HTML, the files in the images folder, and the page stored by Update or
 * Save.
 */
#include "databasefile.h"
#include "testeditor.h"
#include "editorfixture.h"
#include "failingdevices.h"
#include "material.h"
#include "newmaterial.h"
#include "pagesamples.h"
#include "pageviews.h"
#include "recordingfilechooser.h"
#include "recordingprompter.h"
#include "specialfiles.h"
#include "richtexttools.h"
#include "spellcheckdialog.h"
#include "spellchecker.h"
#include "spellhighlighter.h"
#include "spelltestsupport.h"
#include "textattributecontrols.h"

#include <QAbstractTextDocumentLayout>
#include <optional>
#include <QAction>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <QToolBar>
#include <QtTest>

#include <functional>

namespace {

// The refusal shown when the window is closed during an edit; its lines are split by "\r", as in
// the other message texts compared below.
const QString EditingText = QStringLiteral("You are currently editing a record.\r"
                                           "Please either update or cancel the edit\r"
                                           "before closing the program");

// An editor window on a small master database, editing the first material's page.
struct PageEdit
{
    // Members are destroyed in reverse order, so w, declared last, is destroyed first, while the
    // recorders and the sandbox still exist.
    EditorSandbox sandbox;
    // Records each message box; answer() queues the button the next box returns, and texts() or
    // last() give what was shown.
    RecordingPrompter prompter;
    // answer() sets the path the next file dialog returns; an empty string acts as a cancelled
    // dialog. count() and last() record each dialog's caption and start folder.
    RecordingFileChooser chooser;
    std::unique_ptr<TestEditor> w;

    // prepare runs after the images folder exists but before the database is written and the
    // editor starts, so it can put pictures there that the page already refers to.
    explicit PageEdit(const QString &page = QStringLiteral("<html><body><p>Oak</p></body></html>"),
                      const std::function<void(EditorSandbox &)> &prepare = {})
    {
        // The first material's InfoPage is replaced by page before serializing, so the editor
        // loads exactly these bytes.
        SampleDatabase db = makeSampleDatabase(1, 2);
        db.materials.Objects(0)->InfoPage = page;
        // An empty alias list, so only the master database is offered.
        sandbox.writeAliases({});
        // The images folder must exist for a picture copy to succeed; the noImages and imagesOut
        // rows remove it again.
        QDir(sandbox.dataFolder()).mkpath(QStringLiteral("images"));
        if (prepare)
            prepare(sandbox);
        sandbox.writeFile(sandbox.dataPath(QStringLiteral("masterDB.mdx")),
                          DatabaseFile::serialize(*db.config, db.materials));
        // Built after the database is on disk, so the editor loads it when it starts.
        w = std::make_unique<TestEditor>();
        // Boxes raised during start-up are dropped; those raised by selecting, switching tab and
        // Edit below stay recorded, and hostilePagesNotEdited reads one of them.
        prompter.clear();
        // Selecting the first material, showing the information tab and pressing Edit leaves
        // RTEditor holding the page, ready for input.
        w->MatListbox->setCurrentRow(0);
        w->MainPC->setCurrentWidget(w->InfoTab);
        w->EditBtn->trigger();
    }

    // Ends in a slash: pictures() compares it with LastPictureDir plus "/" and strips it with
    // chopped(1) to name the folder itself.
    QString images() const { return w->Ctx.ImagesDir; }
    // The material in the editor's context, whose InfoPage shows what Update stored.
    TXMaterial *material() const { return w->Ctx.Materials.Objects(0); }
    // Only files, sorted, so comparisons do not depend on directory order; the sort is by code
    // unit, so "OAK.PNG" comes before "red.png".
    QStringList imageFiles() const
    {
        QStringList names = QDir(images()).entryList(QDir::Files);
        names.sort();
        return names;
    }
    void show()
    {
        // A fixed size gives the same layout on each run, and waiting for exposure makes clicks
        // land on a laid-out viewport.
        w->resize(900, 700);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    // Places the cursor (with anchor, a selection) as a user would.
    void select(int position, int anchor = -1)
    {
        // With no anchor the cursor is only placed; otherwise the anchor is set first and the
        // cursor moved with KeepAnchor, so select(11, 6) selects positions 6 to 10.
        QTextCursor c(w->RTEditor->document());
        c.setPosition(anchor < 0 ? position : anchor);
        if (anchor >= 0)
            c.setPosition(position, QTextCursor::KeepAnchor);
        w->RTEditor->setTextCursor(c);
    }
    double sizeAt(int position) const
    {
        QTextCursor c(w->RTEditor->document());
        // A cursor's charFormat is that of the character before it, so position + 1 reads the
        // character at position; sizeAt(6) reads the 's' of "small".
        c.setPosition(position + 1);
        const double size = c.charFormat().fontPointSize();
        // Zero means the text sets no size of its own, so the document's default font size
        // applies.
        return size > 0 ? size : w->RTEditor->document()->defaultFont().pointSizeF();
    }
    QColor colourAt(int position) const
    {
        QTextCursor c(w->RTEditor->document());
        c.setPosition(position + 1);
        const QTextCharFormat f = c.charFormat();
        // Text with no foreground brush of its own is drawn black, so that counts as black.
        return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(Qt::black);
    }
};

// An in-memory picture of one colour, encoded in format; pictures of different colours give
// different bytes, so readFile comparisons tell which one was written.
QByteArray pictureBytes(int width, int height, Qt::GlobalColor colour, const char *format = "PNG")
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// The view shows the picture of source (not the empty stand-in).
bool shown(QTextEdit *view, const QString &source)
{
    // Asking for the size forces a layout, which makes the document load its picture resources
    // before resource() is read.
    view->document()->documentLayout()->documentSize();
    const QImage image = view->document()->resource(QTextDocument::ImageResource, QUrl(source)).value<QImage>();
    // A null image, or one whose "NoPicture" text key is set, counts as not shown.
    return !image.isNull() && image.text(QStringLiteral("NoPicture")).isEmpty();
}

// Each inline picture is one fragment with an image format, so counting those fragments in every
// block counts the pictures.
int countPictures(const QTextDocument *doc)
{
    int n = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                ++n;
    return n;
}

} // namespace

class TestPageTools : public QObject
{
    Q_OBJECT

private slots:
    // Test mode keeps standard locations away from the user's own; the C locale keeps
    // locale-dependent formatting the same on each machine.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QLocale::setDefault(QLocale::c());
    }

    // Lists the toolbar's actions in order, skipping separators; an action without an object name,
    // such as the one holding the size box, is listed by its class name.
    void toolbar()
    {
        PageEdit e;
        TestEditor &w = *e.w;
        QStringList names;
        for (QAction *a : w.EditorTB->actions())
            if (!a->isSeparator())
                names << (a->objectName().isEmpty() ? QString::fromLatin1(a->metaObject()->className())
                                                    : a->objectName());
        QCOMPARE(names, (QStringList{"QWidgetAction", "ColorBtn", "SpTBXItem9", "SpTBXItem8", "SpTBXItem7",
                                     "SpTBXItem6", "SpTBXItem5", "SpTBXItem4", "SpTBXItem3", "SpTBXItem2",
                                     "SpTBXItem1", "SpTBXItem10"}));
        QCOMPARE(w.FontSizeSE->toolTip(), QStringLiteral("Font size"));
        QCOMPARE(w.ColorBtn->toolTip(), QStringLiteral("Text colour"));
        QCOMPARE(w.SpTBXItem9->text(), QStringLiteral("Picture"));
        QCOMPARE(w.SpTBXItem9->toolTip(), QStringLiteral("Add a picture"));
        QCOMPARE(w.SpTBXItem10->toolTip(), QStringLiteral("Spell check"));
        // The size box starts at 12 points, black is the colour, and the palette offers 40
        // actions.
        QCOMPARE(w.FontSizeSE->value(), 12);
        QCOMPARE(w.RTEditorAttributes->colour(), QColor(Qt::black));
        QCOMPARE(w.TBXColorPalette->actions().size(), 40);
    }

    // Inserting a picture: where it comes from and what lies in the images folder.
    void pictures_data()
    {
        // Each row names a situation; the test prepares the files and queued answers for it, then
        // branches on it again when checking.
        QTest::addColumn<QString>("situation");
        QTest::newRow("another folder") << "other";
        QTest::newRow("already in the images folder") << "inImages";
        QTest::newRow("subfolder of the images folder") << "sub";
        QTest::newRow("a different picture of that name, No") << "differentNo";
        QTest::newRow("a different picture of that name, Yes") << "differentYes";
        QTest::newRow("the same picture of that name") << "identical";
        QTest::newRow("no images folder") << "noImages";
        QTest::newRow("images folder that is a link out of the data folder") << "imagesOut";
        QTest::newRow("the disk fills up while copying") << "diskFull";
        QTest::newRow("a link of that name to a file outside, Yes") << "linkOut";
        QTest::newRow("a link of that name that leads nowhere") << "linkNowhere";
        QTest::newRow("a link of that name to a picture inside, Yes") << "linkIn";
        QTest::newRow("dialog cancelled") << "cancel";
        QTest::newRow("not a picture") << "text";
    }
    void pictures()
    {
        QFETCH(QString, situation);
        PageEdit e;
        TestEditor &w = *e.w;
        // The file dialog first opens in the images folder, named without its trailing slash.
        const QString startDir = w.LastPictureDir;
        QCOMPARE(startDir + QLatin1Char('/'), e.images());
        // The same size in two colours: oak is the chosen picture, other is what a file of the
        // copy's name already holds.
        const QByteArray oak = pictureBytes(20, 10, Qt::darkGreen);
        const QByteArray other = pictureBytes(20, 10, Qt::red);
        const QString pics = e.sandbox.programFolder() + QStringLiteral("pics");
        QDir().mkpath(pics);
        // By default the picture lies outside the data folder and must be copied in.
        QString chosen = pics + QStringLiteral("/oak.png");
        e.sandbox.writeFile(chosen, oak);
        // The copy is named in capitals: "oak.png" and "sub/Oak.png" both become "OAK.PNG".
        const QString copy = e.images() + QStringLiteral("OAK.PNG");

        // Already in the images folder: no copy is made, the folder keeps only "oak.png", yet the
        // page's link reads "OAK.PNG".
        if (situation == QLatin1String("inImages")) {
            chosen = e.images() + QStringLiteral("oak.png");
            e.sandbox.writeFile(chosen, oak);
        } else if (situation == QLatin1String("sub")) {
            QDir().mkpath(e.images() + QStringLiteral("sub"));
            chosen = e.images() + QStringLiteral("sub/Oak.png");
            e.sandbox.writeFile(chosen, oak);
        } else if (situation.startsWith(QLatin1String("different"))) {
            e.sandbox.writeFile(copy, other);
            e.prompter.answer(situation.endsWith(QLatin1String("Yes")) ? Prompter::ResultYes : Prompter::ResultNo);
        } else if (situation == QLatin1String("identical")) {
            // A file with the same bytes is already there; no question is asked.
            e.sandbox.writeFile(copy, oak);
        } else if (situation == QLatin1String("noImages")) {
            // Without an images folder the copy fails with the system's reason, and no folder is
            // created.
            QVERIFY(QDir(e.images()).removeRecursively());
        } else if (situation == QLatin1String("imagesOut")) {
            QVERIFY(QDir(e.images()).removeRecursively());
            QVERIFY(QDir().mkpath(e.sandbox.programFolder() + QStringLiteral("outimages")));
            // The images folder becomes a link to a folder outside the data folder; chopped(1)
            // drops the slash, as a link's own path cannot end in one.
            QVERIFY(QFile::link(e.sandbox.programFolder() + QStringLiteral("outimages"), e.images().chopped(1)));
        } else if (situation == QLatin1String("text")) {
            chosen = pics + QStringLiteral("/notes.txt");
            e.sandbox.writeFile(chosen, "not a picture");
        }
        // Links in the images folder: to a file outside it, to nowhere, to a picture inside.
        const QString outside = e.sandbox.programFolder() + QStringLiteral("outside.png");
        // Written in each row, so the check below can show that no situation ever writes through
        // to it.
        e.sandbox.writeFile(outside, other);
        // The copy's name is a link to a file outside; Yes is queued for a replace question, yet
        // the copy is refused without asking one.
        if (situation == QLatin1String("linkOut")) {
            QVERIFY(QFile::link(outside, copy));
            e.prompter.answer(Prompter::ResultYes);
        } else if (situation == QLatin1String("linkNowhere")) {
            // A link that leads to no file; no answer is queued.
            QVERIFY(QFile::link(e.sandbox.programFolder() + QStringLiteral("nowhere.png"), copy));
        } else if (situation == QLatin1String("linkIn")) {
            e.sandbox.writeFile(e.images() + QStringLiteral("red.png"), other);
            // A relative link to a picture inside the images folder; it is treated as an existing
            // file, so the replace question is asked and answered Yes.
            QVERIFY(QFile::link(QStringLiteral("red.png"), copy));
            e.prompter.answer(Prompter::ResultYes);
        }
        // An empty path makes the chooser act as if cancelled.
        e.chooser.answer(situation == QLatin1String("cancel") ? QString() : chosen);
        const QString before = w.RTEditor->toHtml();
        const QStringList filesBefore = e.imageFiles();

        // FailingDevices exists only around the trigger in the diskFull row, and reset() ends it
        // right after, so the later file reads are unaffected.
        std::optional<FailingDevices> devices;
        if (situation == QLatin1String("diskFull")) {
            devices.emplace();
            devices->failFlushingAfter(10);
        }
        // SpTBXItem9 is the toolbar's Picture action.
        w.SpTBXItem9->trigger();
        devices.reset();

        // Exactly one dialog, with this caption, started in the last picture folder.
        QCOMPARE(e.chooser.count(), 1);
        QCOMPARE(e.chooser.last().caption, QStringLiteral("Insert a picture"));
        QCOMPARE(e.chooser.last().folder, startDir);
        // A copy that fails or is refused puts no link to the missing picture into the page.
        const bool nothing = situation == QLatin1String("cancel") || situation == QLatin1String("text")
                             || situation == QLatin1String("differentNo") || situation == QLatin1String("diskFull")
                             || situation == QLatin1String("noImages") || situation == QLatin1String("imagesOut")
                             || situation.startsWith(QLatin1String("linkO"))
                             || situation == QLatin1String("linkNowhere");
        // nothing covers each row that leaves the page and the folder as they were; among the
        // rows, startsWith("linkO") matches only linkOut.
        QCOMPARE(EditorSandbox::readFile(outside), other); // nothing outside is ever written
        if (nothing) {
            QCOMPARE(w.RTEditor->toHtml(), before);
            QCOMPARE(e.imageFiles(), filesBefore);
            if (situation == QLatin1String("differentNo"))
                QCOMPARE(EditorSandbox::readFile(copy), other);
        } else {
            QCOMPARE(countPictures(w.RTEditor->document()), 1);
            QVERIFY(w.RTEditor->toHtml().contains(QStringLiteral("src=\"OAK.PNG\"")));
        }
        // Only a cancel keeps the folder; any chosen file moves it, even one that is not a picture
        // or whose copy failed, such as the pics folder in the text row.
        QCOMPARE(w.LastPictureDir, situation == QLatin1String("cancel") ? startDir : QFileInfo(chosen).absolutePath());

        // Each failure message begins with this line, then gives the path and the system's or the
        // editor's reason.
        const QString unable = QStringLiteral("Unable to copy file to images directory\r");
        // linkIn is asked like a real file of that name; linkOut and linkNowhere are refused in
        // the link branch below.
        if (situation == QLatin1String("differentNo") || situation == QLatin1String("differentYes")
            || situation == QLatin1String("linkIn")) {
            QCOMPARE(e.prompter.texts(), QStringList{"OAK.PNG is already in the images folder.\r"
                                                     "Do you want to replace it?"});
        } else if (situation == QLatin1String("diskFull")) {
            // The path and the system's reason; no cut picture is left in the images folder.
            QCOMPARE(e.prompter.texts(),
                     QStringList{unable + QStringLiteral("Cannot create file \"%1\". No space left on device").arg(copy)});
            // A failed write leaves no partial file under the copy's name.
            QCOMPARE(e.imageFiles(), filesBefore);
            return;
        } else if (situation == QLatin1String("noImages")) {
            QCOMPARE(e.prompter.texts(),
                     QStringList{unable + QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(copy)});
            // The failed copy did not create the images folder.
            QVERIFY(!QFileInfo::exists(e.images()));
            return;
        } else if (situation == QLatin1String("imagesOut")) {
            QCOMPARE(e.prompter.texts(),
                     QStringList{unable + QStringLiteral("The images folder \"%1\" leads through a link out of the "
                                                         "data folder.")
                                              .arg(e.images())});
            // Nothing was written through the link into the outside folder.
            QVERIFY(QDir(e.sandbox.programFolder() + QStringLiteral("outimages")).isEmpty());
            return;
        } else if (situation.startsWith(QLatin1String("link"))) {
            // The link is left in place, not replaced.
            QCOMPARE(e.prompter.texts(),
                     QStringList{unable + QStringLiteral("\"%1\" leads through a link out of the images folder.").arg(copy)});
            QVERIFY(QFileInfo(copy).isSymLink());
            return;
        } else {
            // Each other row shows no box, text and cancel included; on failure the boxes shown
            // are listed, joined by "|".
            QVERIFY2(e.prompter.isEmpty(), qPrintable(e.prompter.texts().join(QLatin1Char('|'))));
        }
        // cancel and text stop here, as nothing was added.
        if (nothing)
            return;

        if (situation == QLatin1String("inImages")) {
            QCOMPARE(e.imageFiles(), QStringList{"oak.png"});
        } else if (situation == QLatin1String("linkIn")) {
            // The link itself is replaced; the picture it led to stays.
            QCOMPARE(e.imageFiles(), (QStringList{"OAK.PNG", "red.png"}));
            QVERIFY(!QFileInfo(copy).isSymLink());
            QCOMPARE(EditorSandbox::readFile(copy), oak);
            QCOMPARE(EditorSandbox::readFile(e.images() + QStringLiteral("red.png")), other);
        } else {
            QCOMPARE(e.imageFiles(), QStringList{"OAK.PNG"});
            QCOMPARE(EditorSandbox::readFile(copy), oak);
        }
        // The editor shows the copy, not an empty picture.
        QVERIFY(shown(w.RTEditor, QStringLiteral("OAK.PNG")));

        // Update stores the link; the page view finds the picture through the images folder.
        w.PostBtn->trigger();
        // After Update the stored page names the picture by its bare file name, and the page view
        // finds it in the images folder.
        QVERIFY(e.material()->InfoPage.text().contains(QStringLiteral("src=\"OAK.PNG\"")));
        QVERIFY(shown(w.viewer, QStringLiteral("OAK.PNG")));
    }

    // A replaced picture shows its new content at once, and in the page view after Update.
    // A pipe chosen as the picture is never opened: the open error, and nothing changes.
    void pipeChosenAsPictureChangesNothing()
    {
        PageEdit e;
        TestEditor &w = *e.w;
        const QString chosen = e.sandbox.programFolder() + QStringLiteral("oak.png");
        // Opening a pipe that has no writer would block, so the hang guard below ends the run if
        // the editor tries.
        makeFifo(chosen);
        e.chooser.answer(chosen);
        const QString before = w.RTEditor->toHtml();
        const QStringList filesBefore = e.imageFiles();
        const HangGuard guard;
        w.SpTBXItem9->trigger();
        // The message names the chosen path and says it is not a regular file; the page and the
        // images folder are unchanged.
        QCOMPARE(e.prompter.last().text, QStringLiteral("Cannot open file \"%1\". It is not a regular file.").arg(chosen));
        QCOMPARE(w.RTEditor->toHtml(), before);
        QCOMPARE(e.imageFiles(), filesBefore);
    }

    void replacedPictureShowsAtOnce()
    {
        // The page already shows a red OAK.PNG from the images folder, placed there before the
        // editor starts.
        PageEdit e(QStringLiteral("<html><body><p><img src=\"OAK.PNG\">Oak</p></body></html>"),
                   [](EditorSandbox &s) { s.writeFile(s.dataPath(QStringLiteral("images/OAK.PNG")), pictureBytes(4, 4, Qt::red)); });
        TestEditor &w = *e.w;
        // Reads the first pixel of the picture the view's document holds for OAK.PNG, after
        // forcing a layout so it is loaded.
        const auto colour = [](QTextEdit *view) {
            view->document()->documentLayout()->documentSize();
            const QImage image = view->document()->resource(QTextDocument::ImageResource, QUrl("OAK.PNG")).value<QImage>();
            return image.isNull() ? QColor() : image.pixelColor(0, 0);
        };
        QCOMPARE(colour(w.RTEditor), QColor(Qt::red));
        const QString chosen = e.sandbox.programFolder() + QStringLiteral("oak.png");
        e.sandbox.writeFile(chosen, pictureBytes(4, 4, Qt::green));
        e.chooser.answer(chosen);
        // Yes answers the replace question for the existing OAK.PNG.
        e.prompter.answer(Prompter::ResultYes);
        w.SpTBXItem9->trigger();
        // The editor shows the green content at once, not the red picture it loaded first.
        QCOMPARE(colour(w.RTEditor), QColor(Qt::green));
        w.PostBtn->trigger();
        // After Update the page view shows the new content too.
        QCOMPARE(colour(w.viewer), QColor(Qt::green));
    }

    // Cancelling the edit drops the link; the copied file stays.
    void cancelKeepsTheCopy()
    {
        PageEdit e;
        TestEditor &w = *e.w;
        const QString chosen = e.sandbox.programFolder() + QStringLiteral("oak.png");
        e.sandbox.writeFile(chosen, pictureBytes(4, 4, Qt::blue));
        e.chooser.answer(chosen);
        w.SpTBXItem9->trigger();
        w.CancelBtn->trigger();
        // Cancel restores the stored page without the link, while the copied file is left in the
        // images folder.
        QVERIFY(!e.material()->InfoPage.text().contains(QStringLiteral("OAK.PNG")));
        QVERIFY(QFileInfo::exists(e.images() + QStringLiteral("OAK.PNG")));
    }

    // A name with blanks, "#" and "&" stays one link through the page's HTML.
    void awkwardName()
    {
        PageEdit e;
        TestEditor &w = *e.w;
        // Blanks, "#" and "&" in a file name.
        const QString chosen = e.sandbox.programFolder() + QStringLiteral("my oak #1&co.png");
        e.sandbox.writeFile(chosen, pictureBytes(4, 4, Qt::blue));
        e.chooser.answer(chosen);
        w.SpTBXItem9->trigger();
        // The copy keeps every character of the name, only in capitals.
        const QString name = QStringLiteral("MY OAK #1&CO.PNG");
        QVERIFY(QFileInfo::exists(e.images() + name));
        w.PostBtn->trigger();
        const QString page = e.material()->InfoPage;
        // In the stored HTML only "&" is written as "&amp;"; the blanks and "#" stay as they are
        // in the src attribute.
        QVERIFY2(page.contains(QStringLiteral("src=\"MY OAK #1&amp;CO.PNG\"")), qPrintable(page));
        QVERIFY(shown(w.viewer, name));
        w.EditBtn->trigger();
        // Editing the page again shows the picture, so the name survives a round trip through
        // Update.
        QVERIFY(shown(w.RTEditor, name));
        QTextEdit again;
        // The editor's HTML is loaded into a fresh editor; position 1 reads the format of the
        // first character, the picture, whose name must come back exactly.
        again.setHtml(w.RTEditor->toHtml());
        QTextCursor c(again.document());
        c.setPosition(1);
        QCOMPARE(c.charFormat().toImageFormat().name(), name);
    }

    // References that leave the images folder show nothing in either view.
    void foreignReferences_data()
    {
        // ABSOLUTE and FILEURL are replaced below by the path or file URL of a picture in another
        // sandbox.
        QTest::addColumn<QString>("source");
        QTest::newRow("parent folder") << "../x.png";
        QTest::newRow("absolute path") << "ABSOLUTE";
        QTest::newRow("file URL") << "FILEURL";
    }
    void foreignReferences()
    {
        QFETCH(QString, source);
        EditorSandbox outside;
        const QString x = outside.programFolder() + QStringLiteral("x.png");
        outside.writeFile(x, pictureBytes(4, 4, Qt::red));
        if (source == QLatin1String("ABSOLUTE"))
            source = x;
        else if (source == QLatin1String("FILEURL"))
            source = QUrl::fromLocalFile(x).toString();
        // The source is HTML-escaped so it sits in the src attribute as written.
        PageEdit e(QStringLiteral("<html><body><img src=\"%1\"></body></html>").arg(source.toHtmlEscaped()));
        // A picture is also placed in the data folder, where "../x.png" from the images folder
        // would lead, so a resolved reference would find a file.
        e.sandbox.writeFile(e.sandbox.dataPath(QStringLiteral("x.png")), pictureBytes(4, 4, Qt::red));
        QVERIFY(!shown(e.w->RTEditor, source));
        // Cancel ends the edit, so the page view then shows the stored page.
        e.w->CancelBtn->trigger();
        QVERIFY(!shown(e.w->viewer, source));
    }

    // A page nested 30,000 deep opens at once, as its text in the page editor and the
    // viewer; an edit that leaves it as it is keeps it byte for byte.
    void deepPage()
    {
        // 30,000 nested <div>s, none closed.
        const QString page = QStringLiteral("<html><body>") + QStringLiteral("<div>").repeated(30000)
                             + QStringLiteral("Deep oak</body></html>");
        const HangGuard guard;
        PageEdit e(page);
        QVERIFY(e.w->RTEditor->toPlainText().contains(QStringLiteral("Deep oak")));
        e.w->PostBtn->trigger();
        // Update with no change stores the page unchanged, not re-serialized.
        QCOMPARE(e.material()->InfoPage.text(), page);
        QVERIFY(e.w->viewer->toPlainText().contains(QStringLiteral("Deep oak")));
    }

    // A long everyday page (thousands of elements, pictures and tables with widths,
    // character references, z-index) is edited as it was written: Edit, Update with no
    // change and Save keep its bytes; a change stores the page with its own widths.
    void everydayPageEditedAsWritten()
    {
        const QString page = QString::fromUtf8(PageSamples::everydayPages().at(0).bytes);
        // The guard ends the run if loading or saving the page hangs.
        const HangGuard guard(60);
        PageEdit e(page);
        TestEditor &w = *e.w;
        e.show();
        QVERIFY(e.prompter.isEmpty());
        // This page is editable: no message is shown and the editor is not read-only.
        QVERIFY(!w.RTEditor->isReadOnly());
        w.PostBtn->trigger();
        QCOMPARE(e.material()->InfoPage.text(), page);
        // Save asks before overwriting the master database, so Yes is queued first.
        e.prompter.answer(Prompter::ResultYes); // overwrite the master database
        w.Save1Click();
        // Reloads the master database from disk, so the check reads what Save wrote.
        const auto saved = [&e] {
            return DatabaseFile::load(e.sandbox.dataPath(QStringLiteral("masterDB.mdx"))).Materials->Objects(0)->InfoPage.text();
        };
        QCOMPARE(saved(), page);

        w.EditBtn->trigger();
        QVERIFY(w.RTEditor->toPlainText().contains(QStringLiteral("Café")));
        // Typing " Birch" at the end changes the page, so Update must serialize it again.
        QTextCursor end(w.RTEditor->document());
        end.movePosition(QTextCursor::End);
        w.RTEditor->setTextCursor(end);
        QTest::keyClicks(w.RTEditor, QStringLiteral(" Birch"));
        w.PostBtn->trigger();
        const QString changed = e.material()->InfoPage.text();
        QVERIFY(changed.contains(QStringLiteral("Birch")));
        // The changed page still carries each picture's own width and height, the table widths,
        // its accented text and every <img>.
        QVERIFY2(changed.contains(QStringLiteral("width=\"640\" height=\"480\"")), qPrintable(changed.left(2000)));
        QVERIFY(changed.contains(QStringLiteral("width=\"220\"")));
        QVERIFY(changed.contains(QStringLiteral("Café")));
        QCOMPARE(changed.count(QStringLiteral("<img ")), 200);
    }

    // Rows come from the shared hostile page samples, giving the page and a piece of its text.
    void hostilePagesNotEdited_data() { PageSamples::addRows(PageSamples::hostilePages()); }

    // Pages that froze Matwright on its "Pictures and information" tab show at once as
    // their text, in the page view and in the page editor; the editor takes no change to
    // such a page and says so, and Update and Save keep the page's bytes.
    void hostilePagesNotEdited()
    {
        QFETCH(QString, page);
        QFETCH(QString, text);
        const HangGuard guard(60);
        PageEdit e(page);
        TestEditor &w = *e.w;
        // Showing the window and grabbing it make it paint the page, which must finish before the
        // guard ends the run.
        e.show();
        w.grab();
        // The message comes from starting the edit in PageEdit, so it is the last one recorded.
        QCOMPARE(e.prompter.last().text,
                 QStringLiteral("This material's information page is too large or too intricate to be edited here: "
                                "it is shown as its text and kept as it is."));
        QVERIFY(w.RTEditor->toPlainText().contains(text));
        // The page shows as its text, read-only, with the toolbar disabled; typed text is refused.
        QVERIFY(w.RTEditor->isReadOnly());
        QVERIFY(!w.EditorTB->isEnabled());
        w.RTEditor->setFocus();
        QTest::keyClicks(w.RTEditor, QStringLiteral("Birch"));
        QVERIFY(!w.RTEditor->toPlainText().contains(QStringLiteral("Birch")));
        w.PostBtn->trigger();
        // Update keeps the page's bytes, as Save does below after its overwrite question is
        // answered Yes.
        QCOMPARE(e.material()->InfoPage.text(), page);
        QVERIFY(w.viewer->toPlainText().contains(text));
        w.grab();
        e.prompter.answer(Prompter::ResultYes);
        w.Save1Click();
        QCOMPARE(DatabaseFile::load(e.sandbox.dataPath(QStringLiteral("masterDB.mdx"))).Materials->Objects(0)->InfoPage.text(),
                 page);
    }

    // A selected picture's corner keeps the aspect ratio: one just inserted, and one of a
    // page whose <img> gives no size.
    void resizing_data()
    {
        // true: the picture is inserted at position 0 with the toolbar; false: the page already
        // holds it with no size of its own.
        QTest::addColumn<bool>("inserted");
        QTest::newRow("inserted") << true;
        QTest::newRow("from the page") << false;
    }
    void resizing()
    {
        QFETCH(bool, inserted);
        // A picture twice as wide as it is high, written to the images folder in both rows.
        const QByteArray wide = pictureBytes(200, 100, Qt::blue);
        PageEdit e(inserted ? QStringLiteral("<html><body><p>Oak</p></body></html>")
                            : QStringLiteral("<html><body><p><img src=\"WIDE.PNG\">Oak</p></body></html>"),
                   [&](EditorSandbox &s) { s.writeFile(s.dataPath(QStringLiteral("images/WIDE.PNG")), wide); });
        TestEditor &w = *e.w;
        if (inserted) {
            const QString chosen = e.sandbox.programFolder() + QStringLiteral("wide.png");
            e.sandbox.writeFile(chosen, wide);
            // The cursor at 0 puts the inserted picture first, so in both rows the picture is the
            // character at position 0.
            e.select(0);
            e.chooser.answer(chosen);
            w.SpTBXItem9->trigger();
        }
        e.show();
        QWidget *viewport = w.RTEditor->viewport();
        QTextCursor picture(w.RTEditor->document());
        picture.setPosition(0);
        picture.setPosition(1, QTextCursor::KeepAnchor);
        // The area the picture takes in the viewport; clicking its centre selects it.
        const QRectF rect = w.RTEditorTools->pictureRect(picture);
        QVERIFY(rect.width() > 0);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, rect.center().toPoint());
        QVERIFY(!w.RTEditorTools->selectedPicture().isNull());
        const QPoint corner = rect.toAlignedRect().bottomRight();
        QTest::mousePress(viewport, Qt::LeftButton, {}, corner);
        // The bottom-right corner is dragged left by half the picture's width, and the height
        // follows the ratio: 200 by 100 becomes 100 by 50.
        QTest::mouseMove(viewport, corner - QPoint(qRound(rect.width() / 2), 0));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, corner - QPoint(qRound(rect.width() / 2), 0));
        QTextCursor c(w.RTEditor->document());
        c.setPosition(1);
        const QTextImageFormat image = c.charFormat().toImageFormat();
        // Reading at position 1 gives the picture's format, now 100 by 50.
        QCOMPARE(qRound(image.width()), 100);
        QCOMPARE(qRound(image.height()), 50);
        w.PostBtn->trigger();
        // Update stores the new size as width and height attributes of the <img>.
        QVERIFY(e.material()->InfoPage.text().contains(QStringLiteral("width=\"100\"")));
        QVERIFY(e.material()->InfoPage.text().contains(QStringLiteral("height=\"50\"")));
    }

    // The size box and the colour follow the cursor without changing the text.
    void followingTheCursor()
    {
        // "plain " 0-5, "small" 6-10 at 10 pt, " " 11, "large" 12-16 at 18 pt.
        PageEdit e(QStringLiteral("<html><body><p>plain <span style=\"font-size:10pt\">small</span> "
                                  "<span style=\"font-size:18pt; color:#ff0000\">large</span></p></body></html>"));
        TestEditor &w = *e.w;
        e.show();
        e.select(2);
        QCOMPARE(w.FontSizeSE->value(), 12);
        const QString before = w.RTEditor->toHtml();

        // A click into 18 pt text.
        const QRect at = w.RTEditor->cursorRect([&] {
            QTextCursor c(w.RTEditor->document());
            // Position 14 lies inside "large", which is red and 18 pt.
            c.setPosition(14);
            return c;
        }());
        QTest::mouseClick(w.RTEditor->viewport(), Qt::LeftButton, {}, at.center());
        // The click moves the cursor there; the size box and the colour follow it.
        QCOMPARE(w.RTEditor->textCursor().position(), 14);
        QCOMPARE(w.FontSizeSE->value(), 18);
        QCOMPARE(w.RTEditorAttributes->colour(), QColor(Qt::red));
        // The flag for a held mouse button is cleared once the click is released.
        QVERIFY(!w.EditorMouseDown);
        // Following the cursor changes no text.
        QCOMPARE(w.RTEditor->toHtml(), before);

        // A keyboard selection across 10 and 18 pt.
        e.select(7);
        w.RTEditor->setFocus();
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(w.RTEditor, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(w.RTEditor->textCursor().selectedText(), QStringLiteral("mall lar"));
        QCOMPARE(w.RTEditor->toHtml(), before);
        // Neither part of the selection took a size from the box.
        QCOMPARE(e.sizeAt(8), 10.0);
        QCOMPARE(e.sizeAt(13), 18.0);
    }

    // The size box shows the size that the text at the cursor is laid out in, also where
    // the page sizes it relative to the editor's 12 points (headings, <big>, <small>,
    // <font size>), and a click there changes no text.
    void sizeBoxShowsTheLaidOutSize_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("word");
        // 0 stands for 32 pixels, converted to points at the editor's resolution.
        QTest::addColumn<int>("points"); // 0: 32 pixels at the editor's resolution
        QTest::newRow("plain") << "<p>plain</p>" << "plain" << 12;
        QTest::newRow("h1") << "<h1>Oak</h1><p>x</p>" << "Oak" << 24;
        QTest::newRow("h2, as on every sample page") << "<h2>Oak</h2><p>x</p>" << "Oak" << 18;
        QTest::newRow("h3") << "<h3>Oak</h3><p>x</p>" << "Oak" << 14;
        // A new material's own page is taken as it stands, not wrapped in <html><body>.
        QTest::newRow("a new material's page") << DefaultInfoPage(QStringLiteral("Oak")) << "Oak" << 14;
        QTest::newRow("big") << "<p><big>big</big> x</p>" << "big" << 14;
        QTest::newRow("small") << "<p><small>small</small> x</p>" << "small" << 10;
        QTest::newRow("font size 5") << "<p><font size=\"5\">five</font> x</p>" << "five" << 18;
        QTest::newRow("font size 1") << "<p><font size=\"1\">one</font> x</p>" << "one" << 8;
        QTest::newRow("font size +1") << "<p><font size=\"+1\">plus</font> x</p>" << "plus" << 14;
        QTest::newRow("points") << "<p><span style=\"font-size:10pt\">ten</span> x</p>" << "ten" << 10;
        // A size in points inside <h2> is laid out at the heading's size, 18.
        QTest::newRow("points in a heading, drawn at its size")
            << "<h2><span style=\"font-size:10pt\">ten</span></h2><p>x</p>" << "ten" << 18;
        QTest::newRow("pixels") << "<p><span style=\"font-size:32px\">px</span> x</p>" << "px" << 0;
    }

    void sizeBoxShowsTheLaidOutSize()
    {
        QFETCH(QString, body);
        QFETCH(QString, word);
        QFETCH(int, points);
        // Each page ends in text of 30 points, where the cursor comes from.
        const QString end = QStringLiteral("<p><span style=\"font-size:30pt\">end</span></p>");
        // A body alone is wrapped as a page; the 30 pt paragraph goes just before </body>, so it
        // is the page's last text.
        QString page = body.startsWith(QLatin1String("<html")) ? body : "<html><body>" + body + "</body></html>";
        page.insert(page.lastIndexOf(QLatin1String("</body>")), end);
        PageEdit e(page);
        TestEditor &w = *e.w;
        e.show();
        if (points == 0)
            points = qRound(32 * 72.0 / w.RTEditor->logicalDpiY());
        const QTextCursor found = w.RTEditor->document()->find(word);
        QVERIFY(!found.isNull());
        // characterCount() counts the final paragraph separator, so this position lies between "n"
        // and "d" of "end", where the character before the cursor is 30 pt.
        const int inEnd = w.RTEditor->document()->characterCount() - 2;
        const QString before = w.RTEditor->toHtml();

        // A click into the word.
        e.select(inEnd);
        QCOMPARE(w.FontSizeSE->value(), 30);
        QTextCursor inside(w.RTEditor->document());
        // One past the word's start, so the character before the cursor is the word's first
        // letter.
        inside.setPosition(found.selectionStart() + 1);
        QTest::mouseClick(w.RTEditor->viewport(), Qt::LeftButton, {}, w.RTEditor->cursorRect(inside).center());
        QCOMPARE(w.RTEditor->textCursor().position(), found.selectionStart() + 1);
        QCOMPARE(w.FontSizeSE->value(), points);
        // The cursor put there from the keyboard.
        e.select(inEnd);
        QCOMPARE(w.FontSizeSE->value(), 30);
        // The cursor placed from the keyboard gives the same size as the click.
        e.select(found.selectionStart() + 2);
        QCOMPARE(w.FontSizeSE->value(), points);
        // Neither the click nor the placing changed any text.
        QCOMPARE(w.RTEditor->toHtml(), before);
    }

    void sizeAndColour()
    {
        // "plain " takes positions 0 to 5 and "small" 6 to 10.
        PageEdit e(QStringLiteral("<html><body><p>plain <span style=\"font-size:10pt\">small</span></p></body></html>"));
        TestEditor &w = *e.w;
        // With a selection: the selected text.
        e.select(11, 6);
        // With a selection, the box sets the size of each selected character and of nothing else.
        w.FontSizeSE->setValue(14);
        QCOMPARE(e.sizeAt(6), 14.0);
        QCOMPARE(e.sizeAt(10), 14.0);
        QCOMPARE(e.sizeAt(2), 12.0);

        // Without one: only the text typed next, never the word at the cursor.
        e.select(2);
        const QString before = w.RTEditor->toHtml();
        w.FontSizeSE->setValue(16);
        QCOMPARE(w.RTEditor->toHtml(), before);
        QAction *red = nullptr;
        // The palette's action whose text is "Red".
        for (QAction *a : w.TBXColorPalette->actions())
            if (a->text() == QLatin1String("Red"))
                red = a;
        QVERIFY(red);
        red->trigger();
        QCOMPARE(w.RTEditor->toHtml(), before);
        QCOMPARE(w.RTEditorAttributes->colour(), QColor(Qt::red));
        // "x" typed at position 2 gives "plxain small" and takes 16 pt and red; its neighbours
        // stay black.
        QTest::keyClicks(w.RTEditor, QStringLiteral("x"));
        QCOMPARE(w.RTEditor->toPlainText(), QStringLiteral("plxain small"));
        QCOMPARE(e.sizeAt(2), 16.0);
        QCOMPARE(e.colourAt(2), QColor(Qt::red));
        QCOMPARE(e.colourAt(1), QColor(Qt::black));
        QCOMPARE(e.colourAt(3), QColor(Qt::black));

        // While the mouse is held in the editor the box only follows.
        e.select(9, 7);
        // While the button is held the box only shows the size; the value set then is not applied,
        // so the selected text stays 14 pt after release.
        w.RTEditorMouseDown();
        w.FontSizeSE->setValue(30);
        w.RTEditorMouseUp();
        QCOMPARE(e.sizeAt(7), 14.0);
    }

    void stylesAndLists()
    {
        PageEdit e(QStringLiteral("<html><body><p>one</p><p>two</p></body></html>"));
        TestEditor &w = *e.w;
        // Positions 0 to 2 select "one"; SpTBXItem8 is checkable and its check follows the cursor:
        // on at 1, inside "one", off at 5, inside "two".
        e.select(2, 0);
        w.SpTBXItem8->trigger();
        QVERIFY(w.SpTBXItem8->isChecked());
        e.select(1);
        QVERIFY(w.SpTBXItem8->isChecked()); // follows the cursor
        e.select(5);
        QVERIFY(!w.SpTBXItem8->isChecked());

        // Positions 1 to 5 span both paragraphs, "one" at 0 to 2 and "two" from 4, so the list
        // takes both.
        e.select(5, 1);
        w.SpTBXItem5->trigger();
        QVERIFY(w.RTEditor->document()->begin().textList());
        QCOMPARE(w.RTEditor->document()->begin().textList()->format().style(), QTextListFormat::ListDisc);
        QCOMPARE(w.RTEditor->document()->begin().textList()->count(), 2);
        // SpTBXItem4 turns the bulleted list into a numbered one; pressed again, it takes both
        // paragraphs out of the list.
        w.SpTBXItem4->trigger();
        QCOMPARE(w.RTEditor->document()->begin().textList()->format().style(), QTextListFormat::ListDecimal);
        w.SpTBXItem4->trigger();
        QVERIFY(!w.RTEditor->document()->begin().textList());
        QVERIFY(!w.RTEditor->document()->begin().next().textList());
    }

    void liveSpelling()
    {
        PageEdit e(QStringLiteral("<html><body><p>A mispeled word.</p></body></html>"));
        TestEditor &w = *e.w;
        // Waits up to ten seconds for the dictionary to load; without it the test fails with the
        // given message.
        QTRY_VERIFY2_WITH_TIMEOUT(w.WPAddSpell->hasDictionary(), MissingBritishDictionary, 10000);
        // Position 4 lies inside "mispeled", which is marked; position 0, the "A", is not.
        QVERIFY(!w.LiveSpelling->misspeltWordAt(4).isNull());
        QVERIFY(w.LiveSpelling->misspeltWordAt(0).isNull());
        // The last cursor position, after the final word.
        e.select(w.RTEditor->document()->characterCount() - 1);
        // " teh " typed at the end comes out as " the ".
        QTest::keyClicks(w.RTEditor, QStringLiteral(" teh "));
        QCOMPARE(w.RTEditor->toPlainText(), QStringLiteral("A mispeled word. the "));
    }

    void spellCheck_data()
    {
        QTest::addColumn<bool>("update");
        QTest::newRow("Update stores it") << true;
        QTest::newRow("Cancel drops it") << false;
    }
    void spellCheck()
    {
        QFETCH(bool, update);
        PageEdit e(QStringLiteral("<html><body><p>A mispeled word.</p></body></html>"));
        TestEditor &w = *e.w;
        QTRY_VERIFY2_WITH_TIMEOUT(w.WPAddSpell->hasDictionary(), MissingBritishDictionary, 10000);
        bool checked = false;
        // Runs while the dialog is open: it checks the word found, changes it, then closes the
        // dialog.
        onNextModal("SpellCheckDialog", [&](QDialog *d) {
            QCOMPARE(d->findChild<QLineEdit *>("NotFoundEdit")->text(), QStringLiteral("mispeled"));
            d->findChild<QLineEdit *>("ChangeToEdit")->setText(QStringLiteral("misspelled"));
            d->findChild<QPushButton *>("ChangeBtn")->click();
            checked = true;
            d->reject();
        });
        w.SpTBXItem10->trigger();
        QVERIFY(checked);
        // Once closed, the dialog is gone from the window.
        QVERIFY(!w.spellCheck());
        QCOMPARE(w.RTEditor->toPlainText(), QStringLiteral("A misspelled word."));
        (update ? w.PostBtn : w.CancelBtn)->trigger();
        QCOMPARE(e.material()->InfoPage.text().contains(QStringLiteral("misspelled")), update);
        QVERIFY(e.material()->InfoPage.text().contains(QStringLiteral("mispeled")) != update);
    }

    // Closing the window during a check ends the check, then refuses as for any edit.
    void closingDuringACheck()
    {
        PageEdit e(QStringLiteral("<html><body><p>A mispeled word.</p></body></html>"));
        TestEditor &w = *e.w;
        QTRY_VERIFY2_WITH_TIMEOUT(w.WPAddSpell->hasDictionary(), MissingBritishDictionary, 10000);
        bool mayClose = true;
        bool closedFirst = false;
        // Notes whether the check dialog was already closed or hidden when the first message box
        // appeared.
        e.prompter.onShow = [&](const RecordingPrompter::Box &) { closedFirst = !w.spellCheck() || !w.spellCheck()->isVisible(); };
        // Asks the window whether it may close while the check dialog is open.
        onNextModal("SpellCheckDialog", [&](QDialog *) { mayClose = w.FormCloseQuery(); });
        w.SpTBXItem10->trigger();
        // Closing is refused with the editing message, after the check has ended; the edit goes
        // on.
        QVERIFY(!mayClose);
        QVERIFY(closedFirst);
        QCOMPARE(e.prompter.texts(), QStringList{EditingText});
        QVERIFY(!w.spellCheck());
        QVERIFY(w.Editing);
    }
};

// Runs each private slot as a test; the .moc include is needed because a Q_OBJECT class is
// declared in this file.
QTEST_MAIN(TestPageTools)
#include "tst_pagetools.moc"
