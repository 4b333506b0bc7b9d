/*
 * Checks RichTextTools attached to a QTextEdit. It covers finding and selecting a picture with the
 * mouse, resizing it from a corner with its aspect ratio kept and one undo step, deleting it, and
 * dragging a table column edge. It also covers colour, font and background on a selection, the
 * colour palette menu, the unit conversions of the page and paragraph dialogs, and Rtf::read into
 * an editor that is already shown. Most tests show the editor and wait until it is exposed,
 * because hit testing and mouse events need real layout coordinates. PictureEditor is the shared
 * fixture and puts a single picture at position 2.
 */
#include "richtextdialogs.h"
#include "richtextpictures.h"
#include "richtexttools.h"
#include "rtfreader.h"
#include "rtfwriter.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextTable>
#include <QtTest>

namespace {

// An editor with "ab", a 40 x 20 picture and "cd".
struct PictureEditor {
    // Declared before tools, because tools is built from &edit. Members are destroyed in reverse
    // order, so tools goes first.
    QTextEdit edit;
    RichTextTools tools{&edit};

    PictureEditor()
    {
        edit.resize(500, 400);
        QTextCursor c(edit.document());
        c.insertText(QStringLiteral("ab"));
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QTextImageFormat format;
        // addImage stores the image in the document and returns the name the format refers to.
        format.setName(RichTextPictures::addImage(*edit.document(), image));
        format.setWidth(40);
        format.setHeight(20);
        c.insertImage(format);
        c.insertText(QStringLiteral("cd"));
        edit.show();
    }
    // The picture is the one character at position 2, so it is selected as [2, 3).
    QTextCursor picture() const
    {
        QTextCursor c(edit.document());
        c.setPosition(2);
        c.setPosition(3, QTextCursor::KeepAnchor);
        return c;
    }
    QTextImageFormat format() const { return RichTextPictures::formatAt(*edit.document(), 2).toImageFormat(); }
};

} // namespace

class TestRichTextTools : public QObject
{
    Q_OBJECT

private slots:
    void clickSelectsPicture();
    void pointerOverTextWithoutPictures_data();
    void pointerOverTextWithoutPictures();
    void cornerResizeKeepsAspect_data();
    void cornerResizeKeepsAspect();
    void deleteRemovesPicture();
    void tableColumnDrag();
    void formattingOfSelection();
    void palette();
    void pageDialogRoundTrip_data();
    void pageDialogRoundTrip();
    void paragraphDialogInCentimetres();
    void readingIntoAShownEditorLaysOutWhatItShows();
};

void TestRichTextTools::pointerOverTextWithoutPictures_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("one line") << QStringLiteral("Some words");
    QTest::newRow("two paragraphs") << QStringLiteral("Some words\nand more");
}

void TestRichTextTools::pointerOverTextWithoutPictures()
{
    // Moving or clicking over text finds no picture and moves no cursor out of range.
    QFETCH(QString, text);
    // The pattern "." matches any message, so any warning at all fails the test, such as one about
    // a cursor out of range.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    QTextEdit edit;
    RichTextTools tools(&edit);
    edit.setPlainText(text);
    edit.resize(300, 200);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // The points span the viewport out to its far corner, well past the end of any short text.
    for (const QPoint at : {QPoint(5, 5), QPoint(150, 5), QPoint(150, 100), QPoint(295, 195)}) {
        QVERIFY(tools.pictureAt(at).isNull());
        QTest::mouseMove(edit.viewport(), at);
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, at);
    }
}

void TestRichTextTools::clickSelectsPicture()
{
    PictureEditor e;
    QVERIFY(QTest::qWaitForWindowExposed(&e.edit));
    QSignalSpy down(&e.tools, &RichTextTools::pictureMouseDown);
    // Viewport coordinates; the size matches the 40 x 20 set in the format.
    const QRectF rect = e.tools.pictureRect(e.picture());
    QCOMPARE(rect.size(), QSizeF(40, 20));
    QCOMPARE(e.tools.pictureAt(rect.center().toPoint()).selectionStart(), 2);
    // 30 pixels past the bottom right corner is off the picture.
    QVERIFY(e.tools.pictureAt(rect.bottomRight().toPoint() + QPoint(30, 30)).isNull());
    // One click emits pictureMouseDown once and selects the picture's character.
    QTest::mouseClick(e.edit.viewport(), Qt::LeftButton, {}, rect.center().toPoint());
    QCOMPARE(down.count(), 1);
    QCOMPARE(e.edit.textCursor().selectionStart(), 2);
    QCOMPARE(e.edit.textCursor().selectionEnd(), 3);
    QCOMPARE(e.tools.selectedPicture().selectionStart(), 2);
    // A click in the text lets the picture go.
    QTest::mouseClick(e.edit.viewport(), Qt::LeftButton, {}, QPoint(rect.right() + 60, int(rect.center().y()) + 40));
    QVERIFY(e.tools.selectedPicture().isNull());
}

void TestRichTextTools::cornerResizeKeepsAspect_data()
{
    QTest::addColumn<int>("corner"); // 0 top left, 1 top right, 2 bottom right, 3 bottom left
    QTest::addColumn<int>("dx");
    QTest::addColumn<double>("width");
    // The picture is 40 x 20. Dragging the bottom right corner 40 pixels right gives a width of
    // 80, and the height follows as 80 / 2 = 40.
    QTest::newRow("bottom right wider") << 2 << 40 << 80.0;
    QTest::newRow("top right narrower") << 1 << -20 << 20.0;
    // Dragging the top left corner 40 pixels left also widens the picture, to 80.
    QTest::newRow("top left wider") << 0 << -40 << 80.0;
}

void TestRichTextTools::cornerResizeKeepsAspect()
{
    QFETCH(int, corner);
    QFETCH(int, dx);
    QFETCH(double, width);
    PictureEditor e;
    QVERIFY(QTest::qWaitForWindowExposed(&e.edit));
    const QRectF rect = e.tools.pictureRect(e.picture());
    QTest::mouseClick(e.edit.viewport(), Qt::LeftButton, {}, rect.center().toPoint());
    QSignalSpy changed(&e.tools, &RichTextTools::objectChanged);
    const QRect r = rect.toAlignedRect();
    const QPoint from = corner == 0 ? r.topLeft() : corner == 1 ? r.topRight() : corner == 2 ? r.bottomRight() : r.bottomLeft();
    QTest::mousePress(e.edit.viewport(), Qt::LeftButton, {}, from);
    // Built by hand so the move carries the held left button and counts as a drag. The small y
    // offset is ignored, because the height follows the width.
    QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(dx, 3)), e.edit.viewport()->mapToGlobal(QPointF(from + QPoint(dx, 3))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(e.edit.viewport(), &move);
    QTest::mouseRelease(e.edit.viewport(), Qt::LeftButton, {}, from + QPoint(dx, 3));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(e.format().width(), width);
    QCOMPARE(e.format().height(), width / 2);
    // Still 5 characters ("ab", the picture, "cd"), so resizing changes the format rather than
    // adding text.
    QCOMPARE(e.edit.toPlainText().size(), 5);
    // A single undo restores width 40, so the whole drag is one undo step.
    e.edit.undo();
    QCOMPARE(e.format().width(), 40.0);
}

void TestRichTextTools::deleteRemovesPicture()
{
    PictureEditor e;
    QVERIFY(QTest::qWaitForWindowExposed(&e.edit));
    QTest::mouseClick(e.edit.viewport(), Qt::LeftButton, {}, e.tools.pictureRect(e.picture()).center().toPoint());
    // Delete on the selected picture removes only that character and clears the selection.
    QTest::keyClick(&e.edit, Qt::Key_Delete);
    QCOMPARE(e.edit.toPlainText(), QStringLiteral("abcd"));
    QVERIFY(e.tools.selectedPicture().isNull());
}

void TestRichTextTools::tableColumnDrag()
{
    QTextEdit edit;
    RichTextTools tools(&edit);
    edit.resize(600, 300);
    QTextTableFormat format;
    format.setCellPadding(3);
    format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100), QTextLength(QTextLength::FixedLength, 100)});
    QTextTable *table = edit.textCursor().insertTable(1, 2, format);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy changed(&tools, &RichTextTools::objectChanged);
    const QRectF first = edit.document()->documentLayout()->blockBoundingRect(table->cellAt(0, 0).firstCursorPosition().block());
    // The column edge lies at the right of the first cell's block plus the cell padding of 3.
    const QPoint boundary(int(std::round(first.right() + 3)), int(first.center().y()));
    QTest::mousePress(edit.viewport(), Qt::LeftButton, {}, boundary);
    // Dragging by 50 from the fixed width of 100 should give about 150, with 3 pixels allowed for
    // padding and rounding.
    QTest::mouseRelease(edit.viewport(), Qt::LeftButton, {}, boundary + QPoint(50, 0));
    QCOMPARE(changed.count(), 1);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 2);
    QVERIFY2(std::abs(widths[0].rawValue() - 150) <= 3, qPrintable(QString::number(widths[0].rawValue())));
}

void TestRichTextTools::formattingOfSelection()
{
    QTextEdit edit;
    RichTextTools tools(&edit);
    edit.setPlainText(QStringLiteral("one two"));
    QTextCursor c(edit.document());
    // Selects only the first word, so position 1 is inside the selection and position 5, in "two",
    // is not.
    c.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    edit.setTextCursor(c);
    tools.setTextColour(Qt::red);
    tools.setFontFamily(QStringLiteral("Courier New"));
    tools.setFontPointSize(14);
    tools.setParagraphBackground(Qt::yellow);
    const QTextCharFormat f = RichTextPictures::formatAt(*edit.document(), 1);
    QCOMPARE(f.foreground().color(), QColor(Qt::red));
    QCOMPARE(f.fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
    QCOMPARE(f.fontPointSize(), 14.0);
    // A point size of 0 means none was set at position 5.
    QCOMPARE(RichTextPictures::formatAt(*edit.document(), 5).fontPointSize(), 0.0); // "two" untouched
    // The paragraph background applies to the whole block, the only one in the document.
    QCOMPARE(edit.document()->begin().blockFormat().background().color(), QColor(Qt::yellow));
    // Made without a parent, so the test deletes it.
    auto *size = tools.createFontSizeBox(nullptr, "FontSizeSE");
    QCOMPARE(size->objectName(), QStringLiteral("FontSizeSE"));
    QVERIFY(!size->accessibleName().isEmpty());
    delete size;
}

void TestRichTextTools::palette()
{
    QColor picked;
    QWidget parent;
    QMenu *menu = RichTextTools::createPalette(&parent, "Palette", [&](const QColor &c) { picked = c; },
                                               QStringLiteral("Other.."));
    QCOMPARE(RichTextTools::paletteColours().size(), 40);
    QList<QAction *> items = menu->actions();
    QCOMPARE(items.size(), 42); // 40 colours, a separator, "Other.."
    QCOMPARE(items.last()->text(), QStringLiteral("Other.."));
    QCOMPARE(items.first()->text(), QStringLiteral("Black"));
    // The item at index 16 passes red to the callback.
    items.at(16)->trigger();
    QCOMPARE(picked, QColor(255, 0, 0));
}

void TestRichTextTools::pageDialogRoundTrip_data()
{
    QTest::addColumn<bool>("landscape");
    QTest::newRow("portrait") << false;
    QTest::newRow("landscape") << true;
}

void TestRichTextTools::pageDialogRoundTrip()
{
    QFETCH(bool, landscape);
    PageSettings page;
    page.landscape = landscape;
    // Landscape swaps the paper width and height.
    page.paperWidth = landscape ? 16838 : 11906; // A4
    page.paperHeight = landscape ? 11906 : 16838;
    page.marginLeft = 100; // below any printer's minimum
    PageLayoutDialog dialog(page);
    QCOMPARE(dialog.Paper->currentText(), QStringLiteral("A4"));
    QCOMPARE(dialog.Landscape->isChecked(), landscape);
    // The dialog reads back exactly what it was given, including the margin below any printer's
    // minimum.
    QCOMPARE(dialog.settings(), page);
    dialog.MarginTop->setValue(2.0);
    // 2.0 cm reads back as 1134, that is 567 units per centimetre.
    QCOMPARE(dialog.settings().marginTop, 1134);
    dialog.Paper->setCurrentIndex(dialog.Paper->findText(QStringLiteral("Letter")));
    dialog.Portrait->setChecked(true);
    // Letter in portrait gives width 12240 and height 15840, and the landscape flag clears.
    QCOMPARE(dialog.settings().paperWidth, 12240);
    QCOMPARE(dialog.settings().paperHeight, 15840);
    QVERIFY(!dialog.settings().landscape);
}

void TestRichTextTools::paragraphDialogInCentimetres()
{
    QTextBlockFormat format;
    format.setLeftMargin(RichTextDialogs::pixelsFromCm(1.5));
    format.setAlignment(Qt::AlignHCenter);
    ParagraphDialog dialog(format);
    // The margin set through pixelsFromCm shows as 1.5 in the dialog.
    QCOMPARE(dialog.LeftIndent->value(), 1.5);
    // In the alignment box, index 1 is centred and index 3 is justified.
    QCOMPARE(dialog.Alignment->currentIndex(), 1);
    dialog.SpaceAfter->setValue(0.5);
    dialog.Alignment->setCurrentIndex(3);
    const QTextBlockFormat back = dialog.format();
    // Space after maps to the block's bottom margin.
    QCOMPARE(back.bottomMargin(), RichTextDialogs::pixelsFromCm(0.5));
    QCOMPARE(back.alignment(), Qt::AlignJustify);
}

void TestRichTextTools::readingIntoAShownEditorLaysOutWhatItShows()
{
    // Reading holds the layout back and then lets a shown editor lay out what it shows
    // first and the rest from the event loop; the document must end up whole and
    // editable, and a document whose layout the caller had switched off stays so.
    QTextDocument source;
    QTextCursor cursor(&source);
    // Many paragraphs, so that laying out the rest from the event loop takes a noticeable time.
    for (int p = 0; p < 2000; ++p) {
        if (p > 0)
            cursor.insertBlock();
        cursor.insertText(QStringLiteral("Paragraph %1 of a long evaluation.").arg(p));
    }
    cursor.insertTable(2, 2);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("Last paragraph."));
    const QByteArray rtf = Rtf::write(source);

    QTextEdit editor;
    editor.resize(400, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTextDocument *doc = editor.document();
    // The second read replaces the first, so the block count stays the same instead of doubling.
    for (int load = 0; load < 2; ++load) { // opening a project, then another
        Rtf::read(rtf, *doc);
        // 2000 paragraphs, plus 4 cell blocks for the 2 x 2 table, plus the last paragraph, gives
        // 2005 blocks.
        QCOMPARE(doc->blockCount(), 2000 + 4 + 1);
        QVERIFY(doc->isLayoutEnabled());
        // What the editor shows first is laid out as soon as read returns.
        QVERIFY(doc->firstBlock().layout()->lineCount() > 0);
        // The end is laid out later from the event loop, so QTRY keeps waiting until it is.
        QTRY_VERIFY(doc->lastBlock().layout()->lineCount() > 0);
        // The scroll range only grows this large once the whole document is laid out, at over 10
        // pixels per paragraph.
        QTRY_VERIFY(editor.verticalScrollBar()->maximum() > 2000 * 10);
    }
    editor.moveCursor(QTextCursor::End);
    // Typing at the end shows the document is still editable after reading.
    QTest::keyClicks(&editor, QStringLiteral(" End."));
    QCOMPARE(doc->lastBlock().text(), QStringLiteral("Last paragraph. End."));

    QTextDocument held;
    held.setLayoutEnabled(false);
    Rtf::read(rtf, held);
    // A document whose layout the caller had switched off keeps it off after reading.
    QVERIFY(!held.isLayoutEnabled());
}

QTEST_MAIN(TestRichTextTools)
#include "tst_richtexttools.moc"
