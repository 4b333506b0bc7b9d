// The information page editor's tools: EditorTB (text size and colour, styles, lists,
// clipboard), inserting linked pictures that are copied into the images folder, and
// spelling (live marking and correction, the spell check dialog).

#include "pagetools.h"

#include "autocorrect.h"
#include "editorhelp.h"
#include "editorcontext.h"
#include "editorshell.h"
#include "exception.h"
#include "errorguard.h"
#include "filechooser.h"
#include "helprouter.h"
#include "documentbounds.h"
#include "imagerequest.h"
#include "mdxfilename.h"
#include "pageeditor.h"
#include "paths.h"
#include "prompter.h"
#include "richtexttools.h"
#include "savefile.h"
#include "spellcheckdialog.h"
#include "spellchecker.h"
#include "spellhighlighter.h"
#include "textattributecontrols.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <QToolBar>
#include <QUrl>

namespace {

// The first entry offers every listed kind at once and the rest one kind each. The choice is
// checked again by isPictureName, since a user can type any name into the dialog.
const QString PictureFilter = QStringLiteral(
    "All (*.gif *.jpg *.jpeg *.bmp);;CompuServe GIF Image (*.gif);;JPEG Image File (*.jpg);;"
    "JPEG Image File (*.jpeg);;Bitmaps (*.bmp)");

// The object name lets the action be found by name later. An empty hint makes the caption serve as
// both the tooltip and the status-bar tip.
QAction *addTool(QToolBar *bar, const char *name, const QString &caption, const QString &hint)
{
    QAction *action = bar->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint.isEmpty() ? caption : hint);
    action->setStatusTip(hint.isEmpty() ? caption : hint);
    return action;
}

// The picture file is one Qt can read, judged by its extension as the picture's kind is.
bool isPictureName(const QString &path)
{
    // Only the suffix is checked, lower-cased first, so "LOGO.GIF" matches the "gif" format Qt
    // lists. A name with no suffix is never taken as a picture.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return !suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix);
}

bool sameFile(const QString &a, const QString &b)
{
    // Resolved paths are compared, so two names that reach one file through links or ".." match. A
    // path that does not exist resolves to empty and never matches.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

// The editor is built first, then the toolbar in group order: attribute controls, Picture, the
// three style toggles, the two list buttons, the clipboard actions and Spell. FontSizeSE, ColorBtn
// and TBXColorPalette are widgets made by TextAttributeControls and are only looked up here.
PageTools::PageTools(EditorContext &context, EditorShell &shell, QWidget *owner)
    : QObject(owner), Ctx(context), m_shell(shell), m_owner(owner)
{
    setObjectName(QStringLiteral("PageTools"));
    RTEditor = new PageEditor(owner);
    RTEditor->setObjectName(QStringLiteral("RTEditor"));
    RTEditor->setAccessibleName(QStringLiteral("Information page editor"));
    RTEditor->setLineWrapMode(QTextEdit::WidgetWidth);
    RTEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RTEditor->setTabChangesFocus(false);
    // The document's default font, Arial at 12 points, applies to any text that a loaded page does
    // not style itself.
    QFont editorFont(QStringLiteral("Arial"));
    editorFont.setPointSize(12);
    RTEditor->document()->setDefaultFont(editorFont);
    HelpRouter::setHelpContext(RTEditor, EditorHelp::PageEditor);

    EditorTB = new QToolBar(QStringLiteral("Page editor"), owner);
    EditorTB->setObjectName(QStringLiteral("EditorTB"));
    RTEditorTools = new RichTextTools(RTEditor);
    RTEditorTools->setObjectName(QStringLiteral("RTEditorTools"));
    RTEditorAttributes = new TextAttributeControls(RTEditorTools, EditorTB, "FontSizeSE", "ColorBtn",
                                                   "TBXColorPalette");
    FontSizeSE = RTEditorAttributes->sizeBox();
    ColorBtn = RTEditorAttributes->colourButton();
    TBXColorPalette = RTEditorAttributes->palette();
    connect(RTEditorAttributes, &TextAttributeControls::sizeChosen, this, &PageTools::FontSizeSEValueChanged);
    connect(RTEditorAttributes, &TextAttributeControls::colourChosen, this, &PageTools::TBXColorPaletteChange);
    // Holding the mouse on the attribute controls sets EditorMouseDown, which
    // FontSizeSEValueChanged reads before it applies a size.
    connect(RTEditorAttributes, &TextAttributeControls::mouseHeldChanged, this,
            [this](bool held) { held ? RTEditorMouseDown() : RTEditorMouseUp(); });
    // Each move of the cursor into differently formatted text refreshes the size, colour and style
    // buttons to match the text at the cursor.
    connect(RTEditor, &QTextEdit::currentCharFormatChanged, this, &PageTools::RTEditorParagraphAttrChange);

    SpTBXItem9 = addTool(EditorTB, "SpTBXItem9", QStringLiteral("Picture"), QStringLiteral("Add a picture"));
    connect(SpTBXItem9, &QAction::triggered, this, &PageTools::AddPicBtnClick);

    EditorTB->addSeparator();
    SpTBXItem8 = addTool(EditorTB, "SpTBXItem8", QStringLiteral("Bold"), {});
    SpTBXItem7 = addTool(EditorTB, "SpTBXItem7", QStringLiteral("Underlined"), {});
    SpTBXItem6 = addTool(EditorTB, "SpTBXItem6", QStringLiteral("Italic"), {});
    SpTBXItem8->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    SpTBXItem7->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    SpTBXItem6->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    for (QAction *style : {SpTBXItem8, SpTBXItem7, SpTBXItem6})
        style->setCheckable(true);
    // Each style action merges only its own property, so turning Bold off leaves italic and
    // underline as they were. With no selection, the merged format applies to the text typed next.
    connect(SpTBXItem8, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        RTEditor->mergeCurrentCharFormat(format);
    });
    connect(SpTBXItem7, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        RTEditor->mergeCurrentCharFormat(format);
    });
    connect(SpTBXItem6, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        RTEditor->mergeCurrentCharFormat(format);
    });

    EditorTB->addSeparator();
    SpTBXItem5 = addTool(EditorTB, "SpTBXItem5", QStringLiteral("Bullets"), {});
    SpTBXItem4 = addTool(EditorTB, "SpTBXItem4", QStringLiteral("Numbers"), {});
    connect(SpTBXItem5, &QAction::triggered, this, [this] { toggleList(QTextListFormat::ListDisc); });
    connect(SpTBXItem4, &QAction::triggered, this, [this] { toggleList(QTextListFormat::ListDecimal); });

    EditorTB->addSeparator();
    SpTBXItem3 = addTool(EditorTB, "SpTBXItem3", QStringLiteral("Cut"), {});
    SpTBXItem2 = addTool(EditorTB, "SpTBXItem2", QStringLiteral("Copy"), {});
    SpTBXItem1 = addTool(EditorTB, "SpTBXItem1", QStringLiteral("Paste"), {});
    // The clipboard actions call the editor's own slots directly, so they act on its current
    // selection.
    connect(SpTBXItem3, &QAction::triggered, RTEditor, &QTextEdit::cut);
    connect(SpTBXItem2, &QAction::triggered, RTEditor, &QTextEdit::copy);
    connect(SpTBXItem1, &QAction::triggered, RTEditor, &QTextEdit::paste);

    EditorTB->addSeparator();
    SpTBXItem10 = addTool(EditorTB, "SpTBXItem10", QStringLiteral("Spell"), QStringLiteral("Spell check"));
    connect(SpTBXItem10, &QAction::triggered, this, &PageTools::SpellBtnClick);

    // This is called once here so the buttons match the empty document before any format change
    // arrives.
    RTEditorParagraphAttrChange();
}

void PageTools::prepare()
{
    // LastPictureDir starts at the images folder with no trailing separator. The editor gets the
    // same folder, so pages loaded after this find their pictures there.
    LastPictureDir = withoutTrailingSeparator(Ctx.ImagesDir);
    RTEditor->setImagesDir(Ctx.ImagesDir);
    RTEditor->hide();
}

void PageTools::setPage(const QString &Html)
{
    // A page beyond what Qt reads and lays out in good time shows as its text, and is not
    // edited: the editor would store that text in place of the page.
    m_editable = DocumentBounds::setHtml(*RTEditor->document(), Html);
    // The cursor goes to the start, and the undo history and modified flag are then cleared.
    // Loading a page is therefore neither undoable nor counted as a change.
    RTEditor->moveCursor(QTextCursor::Start);
    RTEditor->setReadOnly(!m_editable);
    // The toolbar is disabled along with the editor, so no formatting can reach a page that is
    // shown only as text.
    EditorTB->setEnabled(m_editable);
    RTEditor->document()->clearUndoRedoStacks();
    RTEditor->document()->setModified(false);
}

QString PageTools::page() const
{
    // The HTML names each picture by its file name alone, as AddPicBtnClick inserts it.
    return RTEditor->toHtml();
}

void PageTools::showEditor(bool on)
{
    RTEditor->setVisible(on);
}

void PageTools::focusEditor()
{
    RTEditor->setFocus();
}

void PageTools::setupSpelling(SpellChecker *checker)
{
    WPAddSpell = checker;
    // The checker is always recorded, but the highlighter and corrector are made only once. A null
    // checker makes none, and a later call keeps the ones already made.
    if (!WPAddSpell || LiveSpelling)
        return;
    LiveSpelling = new SpellHighlighter(RTEditor->document(), WPAddSpell);
    LiveSpelling->setObjectName(QStringLiteral("LiveSpelling"));
    // The context menu is installed on the editor, so right-clicking a marked word offers the
    // checker's corrections there.
    LiveSpelling->installContextMenu(RTEditor);
    LiveSpelling->setLiveSpelling(true);
    LiveCorrector = new LiveCorrection(RTEditor, WPAddSpell);
    LiveCorrector->setObjectName(QStringLiteral("LiveCorrector"));
    LiveCorrector->setEnabled(true);
}

// ---------------------------------------------------------------------------------------
// Pictures

void PageTools::AddPicBtnClick()
{
    // The dialog opens in LastPictureDir. Cancelling returns an empty name, and nothing changes.
    const QString chosen = FileChooser::openPicture(m_owner, QStringLiteral("Insert a picture"), LastPictureDir,
                                                    PictureFilter);
    if (chosen.isEmpty())
        return;
    const QFileInfo chosenInfo(chosen);
    // The folder is remembered even when the file is then refused, so the next dialog opens where
    // the user last looked.
    LastPictureDir = chosenInfo.absolutePath();
    // A file without a readable picture extension is dropped with no message.
    if (!isPictureName(chosen))
        return;

    // The copy in the images folder bears the chosen file's name in upper case; a file of
    // that name in any case stands for it.
    // Read first: a pipe, a device or an oversized file is refused and nothing changes.
    QByteArray ours;
    if (!guarded(m_owner, [&] { ours = FileIO::readAll(chosen, MaxPageImageBytes); }))
        return;
    // For example, choosing "/pics/Logo.gif" gives "LOGO.GIF", which both the copy in the images
    // folder and the link in the page use.
    const QString name = chosenInfo.fileName().toUpper();
    const QString existing = Paths::resolveIn(Ctx.ImagesDir, name);
    // The images folder is a name of the data folder like any other: one that a link
    // leads out of it gets no copy.
    const QStringList within = pictureFolders(Ctx.ImagesDir);
    if (Paths::realPathInside(within.first(), Ctx.ImagesDir).isEmpty()) {
        Prompter::error(m_owner, QStringLiteral("Unable to copy file to images directory") + QStringLiteral("\r")
                                     + QStringLiteral("The images folder \"%1\" leads through a link out of the data "
                                                      "folder.")
                                           .arg(QDir::toNativeSeparators(Ctx.ImagesDir)));
        return;
    }
    // A name in the images folder that a link leads out of it is neither read nor replaced.
    const QFileInfo existingInfo(existing);
    if ((existingInfo.exists() || existingInfo.isSymLink())
        && Paths::realPathInside(Ctx.ImagesDir, existing).isEmpty()) {
        Prompter::error(m_owner, QStringLiteral("Unable to copy file to images directory") + QStringLiteral("\r")
                                     + QStringLiteral("\"%1\" leads through a link out of the images folder.")
                                           .arg(QDir::toNativeSeparators(existing)));
        return;
    }
    // When nothing of that name exists, present is false and the copy goes ahead without asking.
    const bool present = existingInfo.isFile();
    bool copy = true;
    if (present && sameFile(existing, chosen)) {
        copy = false; // the picture already lies in the images folder
    } else if (present) {
        QByteArray theirs;
        bool readable = true;
        // An existing file that cannot be read counts as different, so the user is asked before it
        // is replaced rather than the insert failing.
        try {
            theirs = FileIO::readAll(existing, MaxPageImageBytes, within);
        } catch (const Exception &) {
            readable = false;
        }
        // Identical bytes mean the picture is already there under that name, so nothing is written
        // and no question is asked.
        if (readable && theirs == ours) {
            copy = false;
        } else if (!Prompter::confirm(m_owner, name + QStringLiteral(" is already in the images folder.\r"
                                                                  "Do you want to replace it?"))) {
            // Declining leaves both the images folder and the page untouched.
            return;
        }
    }
    // The copy replaces the entry of that name, never a file that a link put there since
    // leads to; a copy that fails says why, and the page gets no link to a missing picture.
    if (copy) {
        try {
            FileIO::writeAtomically(existing, ours, FileIO::AtLink::Replace, within);
        } catch (const Exception &e) {
            Prompter::information(m_owner, QStringLiteral("Unable to copy file to images directory")
                                               + QStringLiteral("\r") + e.message());
            return;
        }
    }

    // The link names the file alone; the picture comes through the images folder, as it
    // will in both programs' page views, and shows at once.
    QTextImageFormat image;
    // The link holds the upper-case name alone, with no path, so the page depends only on the
    // images folder.
    image.setName(name);
    QByteArray bytes;
    // The picture is read back through the same request the editor uses. It is registered as a
    // document resource under its name so it shows at once, and its width and height fix it at its
    // pixel size. If it cannot be read, the link is still inserted and the editor's own loading
    // decides what shows.
    if (ViewerImageRequest(Ctx.ImagesDir, name, bytes)) {
        const QImage picture = QImage::fromData(bytes);
        if (!picture.isNull()) {
            image.setWidth(picture.width());
            image.setHeight(picture.height());
            RTEditor->document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
        }
    }
    // Inserting through a copy of the cursor and then setting it back leaves the editor's caret
    // just after the picture.
    QTextCursor cursor = RTEditor->textCursor();
    cursor.insertImage(image);
    RTEditor->setTextCursor(cursor);
    RTEditor->setFocus();
}

// ---------------------------------------------------------------------------------------
// Text attributes

void PageTools::RTEditorMouseDown()
{
    // Set and cleared only through mouseHeldChanged from the attribute controls.
    EditorMouseDown = true;
}

void PageTools::RTEditorMouseUp()
{
    EditorMouseDown = false;
}

void PageTools::RTEditorParagraphAttrChange()
{
    RTEditorAttributes->followCursor();
    const QTextCharFormat format = RTEditor->currentCharFormat();
    // Bold counts as on for any weight above normal, so demibold or heavier text also checks the
    // button.
    SpTBXItem8->setChecked(format.fontWeight() > QFont::Normal);
    SpTBXItem7->setChecked(format.fontUnderline());
    SpTBXItem6->setChecked(format.fontItalic());
}

void PageTools::FontSizeSEValueChanged()
{
    // While EditorMouseDown is set, a size change is not applied here.
    if (!EditorMouseDown && RTEditorAttributes)
        RTEditorAttributes->applySize(FontSizeSE->value());
}

void PageTools::TBXColorPaletteChange(const QColor &Color)
{
    if (RTEditorAttributes)
        RTEditorAttributes->applyColour(Color);
}

void PageTools::ColorBtnDrawItem()
{
    // The drawing is left entirely to the attribute controls.
    RTEditorAttributes->drawColourButton();
}

// There are three cases. If the cursor's paragraph is in a list of this style, the selected
// paragraphs leave it. If it is in a list of another style, that whole list takes the new style.
// If it is in no list, a new list of this style is created.
void PageTools::toggleList(QTextListFormat::Style Style)
{
    QTextCursor cursor = RTEditor->textCursor();
    QTextDocument *doc = RTEditor->document();
    QTextList *list = cursor.currentList();
    // The edit block makes the whole change a single undo step.
    cursor.beginEditBlock();
    if (list && list->format().style() == Style) {
        // The paragraphs of the selection leave the list.
        const QTextBlock last = doc->findBlock(cursor.selectionEnd());
        for (QTextBlock block = doc->findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
            if (QTextList *of = block.textList()) {
                of->remove(block);
                QTextBlockFormat format = block.blockFormat();
                // The paragraph's own indent is reset to 0 as it leaves the list.
                format.setIndent(0);
                QTextCursor(block).setBlockFormat(format);
            }
            if (block == last)
                break;
        }
    } else if (list) {
        QTextListFormat format = list->format();
        format.setStyle(Style);
        list->setFormat(format);
    } else {
        cursor.createList(Style);
    }
    cursor.endEditBlock();
}

// ---------------------------------------------------------------------------------------
// Spelling

void PageTools::SpellBtnClick()
{
    // The dialog runs only when there is a checker, none is already running, and the shell reports
    // editing.
    if (!WPAddSpell || SpellCheck || !m_shell.isEditing())
        return;
    SpellCheckDialog dialog(RTEditor, WPAddSpell, m_owner);
    // SpellCheck is a QPointer to this stack dialog. It reads null again once the dialog is
    // destroyed at the end of this method, and runningSpellCheck and CloseSpellCheck rely on that.
    SpellCheck = &dialog;
    // The dialog runs modally here until it is closed by the user or by CloseSpellCheck.
    dialog.exec();
    RTEditor->setFocus();
}

SpellCheckDialog *PageTools::runningSpellCheck() const
{
    return SpellCheck;
}

void PageTools::CloseSpellCheck()
{
    // Rejecting ends the dialog's exec, so SpellBtnClick returns and the dialog is destroyed. When
    // no check is running, nothing happens.
    if (SpellCheck)
        SpellCheck->reject();
}
