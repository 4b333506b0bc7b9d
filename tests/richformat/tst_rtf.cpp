/*
 * Tests the RTF reader and writer, loading and saving of blocks in any format, and picture
 * storage, using fixture files and a document built in code. The helpers at the top read fixtures,
 * encode pictures and find runs, blocks, tables and pictures in a QTextDocument. Most tests chain
 * read, write, read and write again, then compare document dumps, extras and bytes so that a round
 * trip loses nothing. Other tests feed single control words through plainBody, check picture sizes
 * in twips against pixels, and check that HTML blocks open no files. The last test hands the
 * output to soffice for conversion.
 */
#include <QtTest>

#include "exception.h"
#include "richtextblock.h"
#include "specialfiles.h"
#include "richtextpictures.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "rtftestdump.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace {

// Reads a file from the rtf folder under TEST_DATA_DIR. A missing file ends the whole test run
// through qFatal rather than failing a single test.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/rtf/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Encodes a w×h picture of one colour as PNG bytes. Pixel (0,0) is set to another colour, so the
// picture is never a single flat fill.
QByteArray pngBytes(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(0, 0, qRgb(1, 2, 3));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Encodes a w×h picture of one colour as JPEG at quality 80. This gives a second compressed kind
// besides PNG.
QByteArray jpegBytes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(200, 100, 50));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

// The fragment of doc whose text is text (first match), or an invalid format.
QTextCharFormat formatOf(const QTextDocument &doc, const QString &text)
{
    // Fragments split wherever the format changes, so text must match one whole run exactly,
    // trailing blank included, as with "Plain ". Text that spans two runs is never found.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text() == text)
                return it.fragment().charFormat();
    return QTextCharFormat();
}

QTextBlock blockWith(const QTextDocument &doc, const QString &text)
{
    // Returns the first block that contains text anywhere, or an invalid block when none does.
    // Callers pass a prefix such as "Centred" and then compare the full text.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().contains(text))
            return b;
    return QTextBlock();
}

QList<QTextImageFormat> images(const QTextDocument &doc)
{
    QList<QTextImageFormat> result;
    // Lists pictures in document order, one entry per character. Two identical pictures side by
    // side share one fragment of length 2, and the inner loop still counts them as two.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                for (qsizetype i = 0; i < it.fragment().length(); ++i)
                    result.append(it.fragment().charFormat().toImageFormat());
    return result;
}

QTextTable *firstTable(const QTextDocument &doc)
{
    // Searches only the direct children of the root frame, so a table nested inside a cell is not
    // returned. Gives nullptr when the document has no table.
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    return nullptr;
}

QString plainBody(const QByteArray &rtf)
{
    // Reads into a fresh document and joins the block texts with "\n". A "\n" in expected text
    // therefore marks a paragraph boundary, and an empty last paragraph gives a trailing "\n".
    QTextDocument doc;
    Rtf::read(rtf, doc);
    QStringList blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        blocks.append(b.text());
    return blocks.join(QLatin1Char('\n'));
}

// Two dumps of documents (RtfTestDump), compared line by line to show the first difference.
void compareDumps(const QString &actual, const QString &expected)
{
    // Equal dumps need no splitting. Otherwise the first differing line is reported, counted from
    // 0, with the actual line above the expected one.
    if (actual == expected)
        return;
    const QStringList a = actual.split(QLatin1Char('\n')), e = expected.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i)
        if (a[i] != e[i])
            QFAIL(qPrintable(QStringLiteral("line %1:\n%2\n%3").arg(i).arg(a[i], e[i])));
    // Reached only when one dump is a prefix of the other, so the line counts differ. QFAIL
    // returns from this helper only, which is why callers check QTest::currentTestFailed
    // afterwards.
    QCOMPARE(a.size(), e.size());
}

// A document with every feature the writer supports.
void buildRichDocument(QTextDocument &doc)
{
    // Runs inserted with an empty format take this Arial 10 default, so the plain runs carry no
    // font of their own.
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    QTextCursor c(&doc);
    QTextCharFormat plain;
    c.insertText(QStringLiteral("Plain "), plain);
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("bold"), f);
    f = QTextCharFormat();
    f.setFontItalic(true);
    f.setFontUnderline(true);
    f.setFontStrikeOut(true);
    c.insertText(QStringLiteral(" all three"), f);
    f = QTextCharFormat();
    // Courier New at 15.5 points keeps a fractional size, and the colours are set on both
    // foreground and background.
    f.setFontFamilies({QStringLiteral("Courier New")});
    f.setFontPointSize(15.5);
    f.setForeground(QColor(10, 20, 30));
    f.setBackground(QColor(255, 255, 0));
    // Braces and a backslash are RTF's own special characters, yet they must round-trip as plain
    // text.
    c.insertText(QStringLiteral(" mono {braces} \\ back"), f);
    // The family name holds ";" and braces, the characters RTF uses to end font table entries and
    // to delimit groups.
    f.setFontFamilies({QStringLiteral("Odd; {Font}")});
    c.insertText(QStringLiteral(" odd font"), f);
    f = QTextCharFormat();
    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("2"), f);
    f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    c.insertText(QStringLiteral("x"), f);
    // Mixes characters outside code page 1252, an emoji outside the BMP (a surrogate pair in
    // QString), a tab and a line separator inside one block.
    c.insertText(QStringLiteral(" £ € é – Ωμέγα ✓ \U0001F600 tab\there") + QChar::LineSeparator
                     + QStringLiteral("next line"),
                 plain);

    QTextBlockFormat bf;
    bf.setAlignment(Qt::AlignHCenter);
    bf.setTopMargin(12);
    bf.setBottomMargin(6);
    // A 150 percent proportional line height. The "Right" paragraph below uses the other kind, a
    // fixed 20 px.
    bf.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    c.insertBlock(bf);
    c.insertText(QStringLiteral("Centred, one and a half lines"));
    bf = QTextBlockFormat();
    bf.setAlignment(Qt::AlignJustify);
    bf.setLeftMargin(48);
    bf.setRightMargin(24);
    // A text indent of -24 against a left margin of 48 gives a hanging first line.
    bf.setTextIndent(-24);
    bf.setBackground(QColor(0xcc, 0xee, 0xff));
    // Two tab stops: a left tab at 96 px and a right tab at 200 px.
    bf.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab), QTextOption::Tab(200, QTextOption::RightTab)});
    c.insertBlock(bf);
    c.insertText(QStringLiteral("Justified with indents and tabs"));
    bf = QTextBlockFormat();
    bf.setAlignment(Qt::AlignRight);
    bf.setLineHeight(20, QTextBlockFormat::FixedHeight);
    // Forces a page break before the "Right" paragraph.
    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(bf);
    c.insertText(QStringLiteral("Right"));

    // two lists, the second numbered and interrupted by a plain paragraph
    c.insertBlock(QTextBlockFormat());
    // A block inserted with an empty block format belongs to no list, so createList starts a fresh
    // list on it.
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    c.createList(lf);
    c.insertText(QStringLiteral("bullet one"));
    c.insertBlock();
    c.insertText(QStringLiteral("bullet two"));
    c.insertBlock(QTextBlockFormat());
    lf.setStyle(QTextListFormat::ListDecimal);
    lf.setIndent(2);
    // The list is kept so that the block after "between" can rejoin it, giving one numbered list
    // interrupted by a plain paragraph.
    QTextList *numbers = c.createList(lf);
    c.insertText(QStringLiteral("number one"));
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("between"));
    c.insertBlock(QTextBlockFormat());
    // Puts "number two" back into the decimal list. Without this it would stay a plain paragraph.
    numbers->add(c.block());
    c.insertText(QStringLiteral("number two"));

    // an empty paragraph with its own mark format
    f = QTextCharFormat();
    // The 20 point format becomes the character format of an empty block. No text carries it, so
    // only the block's own mark format can round-trip it.
    f.setFontPointSize(20);
    c.insertBlock(QTextBlockFormat(), f);

    // a table with merged cells, borders and a background
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertText(QStringLiteral("Before table"));
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setCellPadding(4);
    tf.setCellSpacing(0);
    tf.setAlignment(Qt::AlignHCenter);
    // Fixed column widths of 100, 150 and 80 px.
    tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100), QTextLength(QTextLength::FixedLength, 150),
                                  QTextLength(QTextLength::FixedLength, 80)});
    // insertTable leaves the cursor inside the first cell, hence the move to End before the
    // pictures.
    QTextTable *table = c.insertTable(3, 3, tf);
    // (0,0) spans two columns, covering (0,1). (0,2) spans two rows, covering (1,2). Text goes
    // only into cells that are not covered.
    table->mergeCells(0, 0, 1, 2);
    table->mergeCells(0, 2, 2, 1);
    QTextTableCellFormat cellFormat;
    cellFormat.setBackground(QColor(0xc0, 0xc0, 0xff));
    cellFormat.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    // The background and middle vertical alignment are set on the merged header only.
    table->cellAt(0, 0).setFormat(cellFormat);
    QTextTableCellFormat thick;
    // A 3 px top border and no bottom border on the bottom-right cell, so each side's border is
    // its own.
    thick.setTopBorder(3);
    thick.setBottomBorder(0);
    table->cellAt(2, 2).setFormat(thick);
    // Writes at the first cursor position of the cell at row r, column col.
    auto put = [&](int r, int col, const QString &text) { table->cellAt(r, col).firstCursorPosition().insertText(text); };
    put(0, 0, QStringLiteral("Wide header"));
    put(0, 2, QStringLiteral("Tall"));
    put(1, 0, QStringLiteral("A2"));
    QTextCursor b2 = table->cellAt(1, 1).firstCursorPosition();
    b2.insertText(QStringLiteral("B2"));
    // Gives B2 a second paragraph inside the same cell.
    b2.insertBlock();
    b2.insertText(QStringLiteral("B2 second"));
    put(2, 0, QStringLiteral("A3"));
    put(2, 2, QStringLiteral("C3"));

    // pictures: PNG, JPEG, an image resource of our own
    c.movePosition(QTextCursor::End);
    // After the move to End the cursor is past the table, so this text starts the paragraph after
    // it.
    c.insertText(QStringLiteral("Pictures "));
    QTextImageFormat img;
    // Stored through RichTextPictures with no size set, so the picture shows at its natural 8×6.
    img.setName(RichTextPictures::addEncoded(doc, pngBytes(8, 6, Qt::red)));
    c.insertImage(img); // natural size
    img.setName(RichTextPictures::addEncoded(doc, jpegBytes(16, 12)));
    // The 16×12 JPEG is shown at twice its size, 32×24.
    img.setWidth(32);
    img.setHeight(24);
    c.insertImage(img);
    QImage own(5, 5, QImage::Format_RGB32);
    own.fill(Qt::green);
    // Added as a plain document resource rather than through RichTextPictures, then shown at 10×10
    // from 5×5 pixels.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("own.png")), own);
    QTextImageFormat ownFormat;
    ownFormat.setName(QStringLiteral("own.png"));
    ownFormat.setWidth(10);
    ownFormat.setHeight(10);
    c.insertImage(ownFormat);
    c.insertText(QStringLiteral(" end"));
}

// Extras that differ from the defaults in the page, footer and variables. At 1440 twips an inch,
// 15840×12240 is 11×8.5 inches, wider than tall to match landscape, and the margins are 1000 and
// 900 twips.
RichTextExtras richExtras()
{
    RichTextExtras extras;
    extras.page.paperWidth = 15840;
    extras.page.paperHeight = 12240;
    extras.page.landscape = true;
    extras.page.marginLeft = 1000;
    extras.page.marginTop = 900;
    // The footer holds braces, a second line and an accented letter. The variables add a tab in a
    // name, and a backslash, non-Latin letters and a tab in a value.
    extras.footer = QStringLiteral("Jane {Doe}\nsecond line é");
    extras.footerFontFamily = QStringLiteral("Times New Roman");
    extras.footerPointSize = 9;
    extras.variables = {{QStringLiteral("user"), QStringLiteral("UserName")},
                        {QStringLiteral("other\tname"), QStringLiteral("value \\ with ünicode Ω\tand a tab")}};
    return extras;
}

} // namespace

// Each private slot is one test. A slot with a _data partner runs once for every row that partner
// adds.
class TestRtf : public QObject
{
    Q_OBJECT
private slots:
    void pictureWrapRoundTrips();
    void readsLibreOfficeDocument();
    void readsOlderWordProcessorDocument();
    void controlWords_data();
    void controlWords();
    void pageSettingsFooterAndVariablesRoundTrip();
    void pageSettingsGiveThePrintedPage();
    void roundTripGivesSameDocumentAndBytes_data();
    void roundTripGivesSameDocumentAndBytes();
    void writingOwnOutputGivesSameBytes_data();
    void writingOwnOutputGivesSameBytes();
    void picturesWithFallbacksAreReadOnce_data();
    void picturesWithFallbacksAreReadOnce();
    void metafilesAreWrittenBackUnchanged();
    void resizedPicturesKeepTheirShownSize_data();
    void resizedPicturesKeepTheirShownSize();
    void sniffsBlocks_data();
    void sniffsBlocks();
    void readingChangesTheDocumentOnce();
    void htmlBlocksKeepTheirLookWhenSaved();
    void htmlBlocksEmbedPicturesButReadNoFiles();
    void htmlBlocksOpenNoFiles();
    void insertsPictureFiles();
    void libreOfficeOpensWhatWeWrite();
};

void TestRtf::readsLibreOfficeDocument()
{
    QTextDocument doc;
    RichTextExtras extras;
    // Every expected value below is what libreoffice.rtf holds. The extras are filled from the
    // file's page and footer groups.
    Rtf::read(fixture(QStringLiteral("libreoffice.rtf")), doc, &extras);

    // page settings and footer
    QCOMPARE(extras.page.paperWidth, 15840);
    // Page measures stay in twips as read.
    QCOMPARE(extras.page.paperHeight, 12240);
    QVERIFY(extras.page.landscape);
    QCOMPARE(extras.page.marginLeft, 1800);
    QCOMPARE(extras.page.marginRight, 1440);
    QCOMPARE(extras.page.marginTop, 1080);
    QCOMPARE(extras.footer, QStringLiteral("Prepared by J. Smith"));

    // character formats
    QCOMPARE(formatOf(doc, QStringLiteral("bold")).fontWeight(), int(QFont::Bold));
    QVERIFY(formatOf(doc, QStringLiteral("italic")).fontItalic());
    QVERIFY(formatOf(doc, QStringLiteral("underlined")).fontUnderline());
    QVERIFY(formatOf(doc, QStringLiteral("struck")).fontStrikeOut());
    const QTextCharFormat red = formatOf(doc, QStringLiteral("red big"));
    QCOMPARE(red.foreground().color(), QColor(255, 0, 0));
    QCOMPARE(red.fontPointSize(), 14.0);
    QCOMPARE(formatOf(doc, QStringLiteral("Plain ")).fontPointSize(), 10.0);
    QCOMPARE(formatOf(doc, QStringLiteral("Plain ")).fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    const QTextCharFormat times = formatOf(doc, QStringLiteral("Times on yellow"));
    QCOMPARE(times.fontFamilies().toStringList(), QStringList{QStringLiteral("Times New Roman")});
    QCOMPARE(times.background().color(), QColor(255, 255, 0));
    // Both fragments in the first block whose text is "2" are checked, in order: a superscript,
    // then a subscript.
    QTextBlock first = doc.begin();
    QList<QTextCharFormat::VerticalAlignment> vertical;
    for (QTextBlock::iterator it = first.begin(); !it.atEnd(); ++it)
        if (it.fragment().text() == QLatin1String("2"))
            vertical.append(it.fragment().charFormat().verticalAlignment());
    QCOMPARE(vertical, (QList{QTextCharFormat::AlignSuperScript, QTextCharFormat::AlignSubScript}));

    // paragraphs
    const QTextBlock centred = blockWith(doc, QStringLiteral("Centred"));
    QCOMPARE(centred.text(), QStringLiteral("Centred: café – naïve “quotes” € 10 and Ωμέγα ✓"));
    QCOMPARE(centred.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextBlock right = blockWith(doc, QStringLiteral("Right aligned"));
    QCOMPARE(right.text(), QStringLiteral("Right aligned") + QChar::LineSeparator + QStringLiteral("second line\tafter tab"));
    QCOMPARE(right.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // RTF spacing is in twips, and 1440 twips an inch over 96 px is 15 twips a pixel, so 288 twips
    // reads as 19.2 px.
    QCOMPARE(right.blockFormat().topMargin(), 288 / 15.0);
    const QTextBlockFormat justified = blockWith(doc, QStringLiteral("Justified")).blockFormat();
    QCOMPARE(justified.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    QCOMPARE(justified.leftMargin(), 48.0);
    QCOMPARE(justified.rightMargin(), 24.0);
    // A positive indent here, unlike the hanging indent of the built document.
    QCOMPARE(justified.textIndent(), 24.0);

    // lists: the list text LibreOffice writes for older readers is not repeated
    const QTextBlock bullet1 = blockWith(doc, QStringLiteral("First bullet"));
    const QTextBlock bullet2 = blockWith(doc, QStringLiteral("Second bullet"));
    QCOMPARE(bullet1.text(), QStringLiteral("First bullet"));
    // The list text the file carries for older readers is dropped, so the block text holds only
    // the item.
    QVERIFY(bullet1.textList());
    QCOMPARE(bullet1.textList(), bullet2.textList());
    QCOMPARE(bullet1.textList()->format().style(), QTextListFormat::ListDisc);
    const QTextList *steps = blockWith(doc, QStringLiteral("Step one")).textList();
    QVERIFY(steps);
    QCOMPARE(steps->format().style(), QTextListFormat::ListDecimal);
    QCOMPARE(steps->count(), 3);
    // itemText gives the number as displayed: the third item of a decimal list is "3.".
    QCOMPARE(steps->itemText(blockWith(doc, QStringLiteral("Step three"))), QStringLiteral("3."));

    // table: a merged header, a cell over two rows, two paragraphs in one cell, borders
    QTextTable *table = firstTable(doc);
    QVERIFY(table);
    QCOMPARE(table->rows(), 3);
    QCOMPARE(table->columns(), 3);
    QCOMPARE(table->cellAt(0, 0).columnSpan(), 2);
    QCOMPARE(table->cellAt(0, 2).rowSpan(), 2);
    QCOMPARE(table->cellAt(0, 0).format().background().color(), QColor(192, 192, 255));
    QVERIFY(table->format().border() > 0);
    // Selects a cell from its first to its last cursor position. selectedText turns a paragraph
    // break into QChar::ParagraphSeparator, hence B2's expected text.
    auto cellText = [&](int r, int c) {
        QTextCursor cursor = table->cellAt(r, c).firstCursorPosition();
        cursor.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cursor.selectedText();
    };
    QCOMPARE(cellText(0, 0), QStringLiteral("Merged header"));
    QCOMPARE(cellText(0, 2), QStringLiteral("Tall"));
    QCOMPARE(cellText(1, 1), QStringLiteral("B2") + QChar::ParagraphSeparator + QStringLiteral("B2 second"));
    QCOMPARE(cellText(2, 2), QStringLiteral("C3"));

    // pictures, at the size of their frames
    const QList<QTextImageFormat> pictures = images(doc);
    // Pictures take the size of their frames, not their pixels: the second has 64×48 pixels and is
    // shown at 96×72.
    QCOMPARE(pictures.size(), 2);
    QCOMPARE(qRound(pictures[0].width()), 40);
    QCOMPARE(qRound(pictures[0].height()), 30);
    QCOMPARE(qRound(pictures[1].width()), 96);
    QCOMPARE(qRound(pictures[1].height()), 72);
    const QImage shown = doc.resource(QTextDocument::ImageResource, QUrl(pictures[1].name())).value<QImage>();
    // The resource may hold either a decoded QImage or encoded bytes. Whichever it is, its pixel
    // size must be 64×48.
    QImage decoded;
    decoded.loadFromData(doc.resource(QTextDocument::ImageResource, QUrl(pictures[1].name())).toByteArray());
    QCOMPARE(shown.isNull() ? decoded.size() : shown.size(), QSize(64, 48));

    QCOMPARE(doc.lastBlock().text(), QStringLiteral("Last paragraph."));
}

void TestRtf::readsOlderWordProcessorDocument()
{
    QTextDocument doc;
    RichTextExtras extras;
    Rtf::read(fixture(QStringLiteral("wordstyle.rtf")), doc, &extras);

    // 11906×16838 twips is A4 portrait, the same page that pageSettingsGiveThePrintedPage reads as
    // landscape with the sides swapped.
    QCOMPARE(extras.page.paperWidth, 11906);
    QCOMPARE(extras.page.paperHeight, 16838);
    QCOMPARE(extras.page.headerY, 709);
    QCOMPARE(extras.page.footerY, 567);
    QVERIFY(!extras.page.landscape);
    // the footer in its own font and code page; the header is not kept
    QCOMPARE(extras.footer, QStringLiteral("Привет footer"));
    QCOMPARE(extras.footerFontFamily, QStringLiteral("Arial Cyr"));
    QCOMPARE(extras.footerPointSize, 8.0);
    // Variables are compared as a list, so their order in the file counts.
    QCOMPARE(extras.variables, (QList<DocumentVariable>{{QStringLiteral("user"), QStringLiteral("Jane Doe")},
                                                        {QStringLiteral("project"), QStringLiteral("Oak étagère")}}));
    // Header text must not leak into the body.
    QVERIFY(!doc.toPlainText().contains(QStringLiteral("Header")));

    QCOMPARE(doc.begin().text(), QStringLiteral("Cyrillic: Привет"));
    // old-style bullets: one list, without the bullet text
    const QTextBlock one = blockWith(doc, QStringLiteral("Old bullet one"));
    QCOMPARE(one.text(), QStringLiteral("Old bullet one"));
    QVERIFY(one.textList());
    QCOMPARE(one.textList(), blockWith(doc, QStringLiteral("Old bullet two")).textList());

    // horizontally merged cells, cell background and vertical alignment
    QTextTable *table = firstTable(doc);
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 3);
    QCOMPARE(table->cellAt(0, 0).columnSpan(), 2);
    const QTextTableCellFormat blue = table->cellAt(0, 2).format().toTableCellFormat();
    QCOMPARE(blue.background().color(), QColor(255, 255, 0));
    QCOMPARE(blue.verticalAlignment(), QTextCharFormat::AlignMiddle);
    QCOMPARE(table->format().border(), 1.0);
    QCOMPARE(table->format().cellPadding(), 108 / 15.0);

    // pictures: a metafile kept as a placeholder, bitmaps decoded, the \bin data read
    const QList<QTextImageFormat> pictures = images(doc);
    // Four pictures in file order: an EMF, two bitmaps, and a WMF given as \bin data.
    QCOMPARE(pictures.size(), 4);
    // The EMF is kept as its 40 stored bytes. Its width is 1134 twips at half scale: 1134 / 15 / 2
    // = 37.8, which rounds to 38.
    const RichTextPictures::Stored emf = RichTextPictures::stored(doc, pictures[0].name());
    QCOMPARE(emf.kind, QStringLiteral("emfblip"));
    QCOMPARE(emf.data.size(), 40);
    QCOMPARE(qRound(pictures[0].width()), qRound(1134 / 15.0 / 2));
    // The placeholder shown for the metafile is 38×19 pixels.
    QCOMPARE(doc.resource(QTextDocument::ImageResource, QUrl(pictures[0].name())).value<QImage>().size(),
             QSize(38, 19));
    QImage dib;
    dib.loadFromData(RichTextPictures::stored(doc, pictures[1].name()).data);
    QCOMPARE(dib.size(), QSize(2, 2));
    QCOMPARE(dib.pixel(0, 1), qRgb(255, 0, 0)); // bottom row first in the file
    QCOMPARE(dib.pixel(1, 0), qRgb(255, 255, 255));
    QCOMPARE(qRound(pictures[1].width()), 20);
    QImage ddb;
    // The second bitmap decodes to 3×2, white then black along its top row.
    ddb.loadFromData(RichTextPictures::stored(doc, pictures[2].name()).data);
    QCOMPARE(ddb.size(), QSize(3, 2));
    QCOMPARE(ddb.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(ddb.pixel(1, 0), qRgb(0, 0, 0));
    // The \bin bytes are stored exactly as read, braces and backslashes included, under the kind
    // wmetafile with parameter 8.
    const RichTextPictures::Stored wmf = RichTextPictures::stored(doc, pictures[3].name());
    QCOMPARE(wmf.kind, QStringLiteral("wmetafile"));
    QCOMPARE(wmf.kindParam, 8);
    QCOMPARE(wmf.data, QByteArray("{}\\\\}{"));

    // a field shows its result
    QCOMPARE(doc.lastBlock().text(), QStringLiteral("link text after field"));
    QVERIFY(formatOf(doc, QStringLiteral("link text")).fontUnderline());
}

void TestRtf::controlWords_data()
{
    // Each row pairs an RTF body, which controlWords wraps in {\rtf1\ansi …}, with the text
    // plainBody must return for it.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::newRow("escapes") << QByteArray("a\\{b\\}c\\\\d") << QStringLiteral("a{b}c\\d");
    QTest::newRow("special spaces and hyphens") << QByteArray("a\\~b\\-c\\_d")
                                                << QStringLiteral("a\u00A0b\u00ADc\u2011d");
    // With no \ansicpg, hex escapes decode as code page 1252.
    QTest::newRow("hex in 1252") << QByteArray("\\'a3\\'80\\'e9") << QStringLiteral("£€é");
    QTest::newRow("hex in the document's code page") << QByteArray("\\ansicpg1251 \\'cf\\'f0\\'e8")
                                                     << QStringLiteral("При");
    // In a double-byte code page, two hex escapes make one character.
    QTest::newRow("hex in a double-byte code page") << QByteArray("\\ansicpg932 \\'82\\'a0x")
                                                    << QStringLiteral("あx");
    QTest::newRow("unknown code page falls back to 1252") << QByteArray("\\ansicpg99999 \\'e9")
                                                          << QStringLiteral("é");
    QTest::newRow("unicode skips one fallback") << QByteArray("a\\u8364?b") << QStringLiteral("a€b");
    // Two fallbacks are skipped here. Each hex escape \'80 counts as one.
    QTest::newRow("uc2 skips two, hex counting as one") << QByteArray("\\uc2 a\\u8364\\'80\\'80b")
                                                        << QStringLiteral("a€b");
    QTest::newRow("uc0 skips nothing") << QByteArray("\\uc0\\u8364 b") << QStringLiteral("€b");
    QTest::newRow("uc is scoped to its group") << QByteArray("{\\uc2 \\u8364 xx}\\u8364 xx")
                                               << QStringLiteral("€€x");
    // Negative values wrap as 16 bits: -4064 + 65536 = 61472, which is 0xF020.
    QTest::newRow("negative unicode") << QByteArray("\\u-4064?") << QStringLiteral("\uF020");
    // -10179 + 65536 = 0xD83D and -8704 + 65536 = 0xDE00, a high and a low surrogate that join
    // into U+1F600.
    QTest::newRow("surrogate pair") << QByteArray("\\u-10179?\\u-8704?") << QStringLiteral("\U0001F600");
    // The end of the group cuts the skip short, so "ab" shows although three fallbacks were due.
    QTest::newRow("unicode skip ends at a group") << QByteArray("{\\uc3 \\u8364}ab") << QStringLiteral("€ab");
    // An unknown starred destination is dropped together with its nested groups.
    QTest::newRow("unknown starred destination") << QByteArray("{\\*\\mystery hidden {\\b deep}}shown")
                                                 << QStringLiteral("shown");
    // The blank after the control symbol \* is text. The unknown \mystery drops with its
    // delimiting blank, and the group stays, so the text is " xy".
    QTest::newRow("star applies to the next control word only") << QByteArray("{\\* x\\mystery y}") << QStringLiteral(" xy");
    // \v hides text until \v0 or until the group ends.
    QTest::newRow("hidden text") << QByteArray("a{\\v hidden}b\\v c\\v0 d") << QStringLiteral("abd");
    QTest::newRow("unknown control word") << QByteArray("\\mystery12 shown") << QStringLiteral("shown");
    // After \bin5 and its delimiting blank come five raw bytes "}}}{{" that count for no group.
    // The next "}" closes the group, and "ok" shows.
    QTest::newRow("binary data skipped with its braces") << QByteArray("{\\*\\blob\\bin5 }}}{{}ok")
                                                         << QStringLiteral("ok");
    // \fldinst is dropped and \fldrslt is shown as text.
    QTest::newRow("field result") << QByteArray("{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}} of 9")
                                  << QStringLiteral("7 of 9");
    // \page ends the paragraph the same way \par does.
    QTest::newRow("page break splits the paragraph") << QByteArray("a\\page b") << QStringLiteral("a\nb");
    QTest::newRow("line and tab") << QByteArray("a\\line b\\tab c")
                                  << QStringLiteral("a") + QChar::LineSeparator + QStringLiteral("b\tc");
    // The final \par\par leave an empty last paragraph, hence the trailing "\n".
    QTest::newRow("paragraphs") << QByteArray("one\\par two\\par\\par") << QStringLiteral("one\ntwo\n");
    // Line breaks in the source are not text.
    QTest::newRow("line breaks in the source are not text") << QByteArray("a\r\nb\nc") << QStringLiteral("abc");
    QTest::newRow("symbol words") << QByteArray("\\lquote x\\rquote \\bullet \\emdash")
                                  << QStringLiteral("‘x’•—");
    // fcharset161 picks the Greek code page for \'e1 inside font 1's group. Outside it, 1252 gives
    // á.
    QTest::newRow("font charset") << QByteArray("{\\fonttbl{\\f1\\fcharset161 G;}}{\\f1 \\'e1}\\'e1")
                                  << QStringLiteral("αá");
    // Font 0 has charset 0, so \'e9 reads as é under 1252 in a 1251 document. Font 1 has no
    // charset and uses the document's code page, giving й.
    QTest::newRow("Western font in a Cyrillic document")
        << QByteArray("\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 W;}{\\f1 D;}}\\f0\\'e9\\f1\\'e9") << QStringLiteral("éй");
    // Font table entries without groups still register \f1 with charset 204.
    QTest::newRow("font table without groups") << QByteArray("{\\fonttbl\\f0 A;\\f1\\fcharset204 B;}\\f1\\'c0")
                                               << QStringLiteral("А");
    // A group 100000 levels deep loses the text past the nesting limit, but the text outside it
    // still shows.
    QTest::newRow("nesting beyond the limit is dropped")
        << QByteArray("a") + QByteArray(100000, '{') + "lost" + QByteArray(100000, '}') + "b"
        << QStringLiteral("ab");
    // The first "}" closes the document's outer group, so "b" after it is not read.
    QTest::newRow("unbalanced closing braces end the document") << QByteArray("a}b") << QStringLiteral("a");
    // Groups left open at the end still keep their text.
    QTest::newRow("missing closing braces") << QByteArray("{{{a") << QStringLiteral("a");
    QTest::newRow("huge numbers") << QByteArray("\\fs99999999999999999 \\li-99999999999999 \\u99999999999 ?x")
                                  << QStringLiteral("x");
    // A \bin count longer than the remaining bytes ends the reading after "a".
    QTest::newRow("binary count beyond the end") << QByteArray("a\\bin999999999 bc") << QStringLiteral("a");
}

void TestRtf::controlWords()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QCOMPARE(plainBody("{\\rtf1\\ansi " + body + "}"), text);
}

void TestRtf::pageSettingsFooterAndVariablesRoundTrip()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Body"));
    const RichTextExtras extras = richExtras();
    const QByteArray rtf = Rtf::write(doc, extras);
    // The written RTF begins with the 1252 code page header.
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    QTextDocument back;
    RichTextExtras read;
    // A stale footer set beforehand must be overwritten by the read, so the comparison below
    // proves the read sets every field.
    read.footer = QStringLiteral("stale");
    Rtf::read(rtf, back, &read);
    QCOMPARE(read, extras);
    QCOMPARE(back.toPlainText(), QStringLiteral("Body"));

    // without them the defaults of the evaluation editor hold
    RichTextExtras defaults;
    // Writing without extras and reading back gives the default extras, such as a 1880-twip left
    // margin on 12240-twip paper.
    Rtf::read(Rtf::write(doc), back, &defaults);
    QCOMPARE(defaults, RichTextExtras());
    QCOMPARE(defaults.page.marginLeft, 1880);
    QCOMPARE(defaults.page.paperWidth, 12240);

    // a footer with empty lines at its end, or only those, reads back without them
    RichTextExtras trailing;
    // Empty lines at the end of a footer are dropped on reading. A footer of only "\n" writes no
    // footer group at all.
    trailing.footer = QStringLiteral("Jane\n\n");
    Rtf::read(Rtf::write(doc, trailing), back, &read);
    QCOMPARE(read.footer, QStringLiteral("Jane"));
    trailing.footer = QStringLiteral("\n");
    const QByteArray noFooter = Rtf::write(doc, trailing);
    QVERIFY(!noFooter.contains("{\\footer"));
}

void TestRtf::pageSettingsGiveThePrintedPage()
{
    PageSettings letter; // the evaluation editor's defaults
    QPageLayout layout = letter.pageLayout();
    // Points are twips / 20: a margin of 1880 twips is 94 points, and 1440 twips is 72.
    QCOMPARE(layout.pageSize().id(), QPageSize::Letter);
    QCOMPARE(layout.orientation(), QPageLayout::Portrait);
    QCOMPARE(layout.margins(QPageLayout::Point), QMarginsF(94, 72, 94, 72));

    PageSettings a4wide; // A4 written as landscape: width and height already swapped
    a4wide.paperWidth = 16838;
    a4wide.paperHeight = 11906;
    a4wide.landscape = true;
    layout = a4wide.pageLayout();
    QCOMPARE(layout.pageSize().id(), QPageSize::A4);
    QCOMPARE(layout.orientation(), QPageLayout::Landscape);
    // A4 is still recognised when the width is already the long side: 16838 / 20 = 841.9 points,
    // which rounds to 842.
    QCOMPARE(qRound(layout.fullRect(QPageLayout::Point).width()), 842);
}

void TestRtf::roundTripGivesSameDocumentAndBytes_data()
{
    QTest::addColumn<QString>("source");
    // An empty source builds the document in code with richExtras. "-" gives an empty document,
    // and any other value names a fixture.
    QTest::newRow("built here") << QString();
    QTest::newRow("LibreOffice") << QStringLiteral("libreoffice.rtf");
    QTest::newRow("older word processor") << QStringLiteral("wordstyle.rtf");
    QTest::newRow("one picture at several sizes") << QStringLiteral("samepictures.rtf");
    QTest::newRow("empty document") << QStringLiteral("-");
}

void TestRtf::roundTripGivesSameDocumentAndBytes()
{
    QFETCH(QString, source);
    QTextDocument doc;
    RichTextExtras extras;
    if (source.isEmpty()) {
        buildRichDocument(doc);
        extras = richExtras();
    } else if (source != QLatin1String("-")) {
        Rtf::read(fixture(source), doc, &extras);
    }
    const QByteArray first = Rtf::write(doc, extras);
    QTextDocument second;
    // If any run inherited this target's default font, its dump would differ from the source's, so
    // reading must set the formats it needs.
    second.setDefaultFont(QFont(QStringLiteral("Courier New"), 17)); // must not matter
    RichTextExtras secondExtras;
    Rtf::read(first, second, &secondExtras);
    compareDumps(RtfTestDump::dump(second), RtfTestDump::dump(doc));
    // compareDumps fails through QFAIL inside itself, which returns from it only. This stops the
    // test before it compares extras and bytes.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(secondExtras, extras);
    const QByteArray again = Rtf::write(second, secondExtras);
    // The second write must match the first byte for byte, so the writer is stable over its own
    // output.
    QCOMPARE(again, first);
}

// Every test file as it is, and with each of its pictures repeated after itself at other
// shown sizes (among them sizes that a picture's scale cannot express against the first
// copy's goal): writing what was read from our own output gives the same bytes, and every
// scale written is one the reader takes as it is.
void TestRtf::writingOwnOutputGivesSameBytes_data()
{
    QTest::addColumn<QByteArray>("source");
    const QDir dir(QStringLiteral(TEST_DATA_DIR "/rtf"));
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    // At least three fixture files are expected in the folder.
    QVERIFY(names.size() >= 3);
    // Removes every goal and scale word from a picture group, so each copy carries only one of the
    // sizes listed below.
    static const QRegularExpression sizing(QStringLiteral(R"(\\pic(?:wgoal|hgoal|scalex|scaley)-?\d+)"));
    static const char *const sizes[] = {
        "\\picwgoal15\\pichgoal15",
        "\\picwgoal30000\\pichgoal15000\\picscalex7\\picscaley3",
        "\\picwgoal600\\pichgoal300\\picscalex250\\picscaley30",
        "\\picwgoal1\\pichgoal2\\picscalex10000\\picscaley1",
        "\\picscalex1\\picscaley9999",
    };
    for (const QString &name : names) {
        const QByteArray data = fixture(name);
        QTest::newRow(qPrintable(name)) << data;
        // each picture group followed by copies of itself at the sizes above
        QByteArray repeated;
        qsizetype from = 0;
        // Each pass finds the next picture group after the last one handled. from marks the end of
        // what has been copied so far.
        for (qsizetype at = data.indexOf("{\\pict"); at >= 0; at = data.indexOf("{\\pict", from)) {
            qsizetype end = at, depth = 0;
            for (; end < data.size(); ++end) {
                // A backslash and the byte after it are skipped together, so escaped braces do not
                // change the depth.
                if (data[end] == '\\') {
                    ++end;
                    continue;
                }
                // depth counts braces and falls back to 0 at the group's own closing brace.
                depth += data[end] == '{' ? 1 : data[end] == '}' ? -1 : 0;
                if (depth == 0)
                    break;
            }
            // An unbalanced picture group stops the copying. What is left of the file follows
            // unchanged after the loop.
            if (end >= data.size())
                break;
            // Latin-1 maps each byte to one character and back, so the bytes come through
            // unchanged.
            const QString group = QString::fromLatin1(data.mid(at, end + 1 - at)).remove(sizing);
            // Keeps the text since the previous group, and this group itself, exactly as they
            // were.
            repeated += data.mid(from, end + 1 - from);
            for (const char *size : sizes)
                repeated += QByteArray("{\\pict") + size + group.mid(6).toLatin1();
            from = end + 1;
        }
        // A file without pictures gets no second row.
        if (from > 0)
            QTest::newRow(qPrintable(name + QStringLiteral(", pictures repeated"))) << repeated + data.mid(from);
    }
}

void TestRtf::writingOwnOutputGivesSameBytes()
{
    QFETCH(QByteArray, source);
    QTextDocument doc;
    RichTextExtras extras;
    // load detects the format, so fixtures in any format pass. What is written from them must then
    // be stable through a read and a second write.
    RichTextBlock::load(source, doc, &extras);
    const QByteArray first = Rtf::write(doc, extras);
    QTextDocument again;
    RichTextExtras againExtras;
    Rtf::read(first, again, &againExtras);
    const QByteArray second = Rtf::write(again, againExtras);
    QCOMPARE(second, first);
    // Every \picscalex or \picscaley written must be a percentage from 1 to 10000.
    static const QRegularExpression scale(QStringLiteral(R"(\\picscale[xy](-?\d+))"));
    for (const QRegularExpressionMatch &m : scale.globalMatch(QString::fromLatin1(first))) {
        const int percent = m.captured(1).toInt();
        QVERIFY2(percent >= 1 && percent <= 10000, qPrintable(m.captured(0)));
    }
}

void TestRtf::picturesWithFallbacksAreReadOnce_data()
{
    // Word and LibreOffice write a picture twice: for readers that know shapes and for
    // those that do not.
    const QByteArray png = pngBytes(4, 2, Qt::red).toHex();
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QSize>("shown");
    // Only the shppict copy is read. Its goals of 600 and 300 twips, at 15 twips a pixel, show as
    // 40×20.
    QTest::newRow("shppict and nonshppict")
        << "{\\rtf1 a{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\pngblip\\picwgoal600\\pichgoal300 " + png
               + "}}{\\nonshppict{\\pict\\wmetafile8\\picw10\\pich10 0102}}b}"
        << QSize(40, 20);
    // The picture in the shape's pib property wins over the shape's result. The shape box of
    // 1500×750 twips gives 100×50.
    QTest::newRow("shape with its result")
        << "{\\rtf1 a{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1500\\shpbottom750{\\sp{\\sn fillBlip}{\\sv 0}}"
               "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " + png + "}}}}{\\shprslt{\\pict\\wmetafile8 0102}}}b}"
        << QSize(100, 50);
    // With no picture in the shape, its result is used at the PNG's natural 4×2.
    QTest::newRow("shape without a picture keeps its result")
        << "{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 1}}}{\\shprslt{\\pict\\pngblip " + png
               + "}}}b}"
        << QSize(4, 2);
}

void TestRtf::picturesWithFallbacksAreReadOnce()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QSize, shown);
    QTextDocument doc;
    Rtf::read(rtf, doc);
    // A single object replacement between a and b shows the picture was inserted once.
    QCOMPARE(doc.toPlainText(), QStringLiteral("a") + QChar::ObjectReplacementCharacter + QStringLiteral("b"));
    const QList<QTextImageFormat> pictures = images(doc);
    QCOMPARE(pictures.size(), 1);
    // The kind png shows that the metafile fallback was not the copy kept.
    QCOMPARE(RichTextPictures::stored(doc, pictures[0].name()).kind, QStringLiteral("png"));
    QCOMPARE(QSize(qRound(pictures[0].width()), qRound(pictures[0].height())), shown);
}

void TestRtf::metafilesAreWrittenBackUnchanged()
{
    const QByteArray emf = QByteArray::fromHex("0100000064000000aabbccdd");
    const QByteArray rtf = "{\\rtf1\\ansi {\\pict\\emfblip\\picw500\\pich250\\picwgoal600\\pichgoal300\\picscalex50 "
                           + emf.toHex() + "}{\\pict\\wmetafile8\\picw100\\pich100 0102}}";
    QTextDocument doc;
    Rtf::read(rtf, doc);
    const QByteArray written = Rtf::write(doc);
    // The size, goal and scale words and the hex data come back exactly, with a line break before
    // the data.
    QVERIFY(written.contains("\\emfblip\\picw500\\pich250\\picwgoal600\\pichgoal300\\picscalex50\n"
                             + emf.toHex() + "}"));
    // The WMF was read without goals and is written with goals of 60.
    QVERIFY(written.contains("\\wmetafile8\\picw100\\pich100\\picwgoal60\\pichgoal60\n0102}"));
    // and a PNG is written with the bytes it was read with
    const QByteArray png = pngBytes(3, 3, Qt::blue);
    Rtf::read("{\\rtf1{\\pict\\pngblip\\picw3\\pich3\\picwgoal90\\pichgoal90 " + png.toHex() + "}}", doc);
    // The first 128 hex digits, 64 bytes, of the PNG it was read with appear in what is written.
    QVERIFY(Rtf::write(doc).contains(png.toHex().left(128)));
}

// A picture resized in the editor is written at its new size, whatever goal size it was
// read with; the scale written is one the reader takes as it is.
void TestRtf::resizedPicturesKeepTheirShownSize_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QSizeF>("shown");
    // The EMF's goals of 30000×15000 twips show it at 2000×1000 px before it is resized.
    const QByteArray emf = "{\\rtf1{\\pict\\emfblip\\picw1000\\pich500\\picwgoal30000\\pichgoal15000 0102}}";
    const QByteArray png = "{\\rtf1{\\pict\\pngblip " + pngBytes(4, 2, Qt::red).toHex() + "}}";
    QTest::newRow("metafile, 1 px against a large goal") << emf << QSizeF(1, 1);
    QTest::newRow("metafile, a third of a pixel") << emf << QSizeF(0.3, 0.3);
    QTest::newRow("metafile, a little") << emf << QSizeF(15, 7.5);
    QTest::newRow("metafile, the largest") << emf << QSizeF(20000, 20000);
    QTest::newRow("PNG, small") << png << QSizeF(1, 2);
    QTest::newRow("PNG, large") << png << QSizeF(20000, 10000);
}

void TestRtf::resizedPicturesKeepTheirShownSize()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QSizeF, shown);
    QTextDocument doc;
    Rtf::read(rtf, doc);
    QTextCursor cursor(&doc);
    // Selects the picture at position 0. charFormat of the selection is the picture's, and
    // setCharFormat applies the new size to it alone.
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    QTextImageFormat image = cursor.charFormat().toImageFormat();
    QVERIFY(image.isValid());
    image.setWidth(shown.width());
    image.setHeight(shown.height());
    cursor.setCharFormat(image);
    const QByteArray written = Rtf::write(doc);
    static const QRegularExpression scale(QStringLiteral(R"(\\picscale[xy](-?\d+))"));
    for (const QRegularExpressionMatch &m : scale.globalMatch(QString::fromLatin1(written)))
        QVERIFY2(m.captured(1).toInt() >= 1 && m.captured(1).toInt() <= 10000, qPrintable(m.captured(0)));
    QTextDocument again;
    Rtf::read(written, again);
    const QList<QTextImageFormat> pictures = images(again);
    QCOMPARE(pictures.size(), 1);
    // Sizes below one pixel read back as 1, so 0.3×0.3 is expected as 1×1. Larger sizes must come
    // back within 0.05.
    const QSizeF expected(std::max(1.0, shown.width()), std::max(1.0, shown.height()));
    QVERIFY2(std::abs(pictures[0].width() - expected.width()) < 0.05
                 && std::abs(pictures[0].height() - expected.height()) < 0.05,
             qPrintable(QStringLiteral("%1 x %2").arg(pictures[0].width()).arg(pictures[0].height())));
    // Writing what was read must give the same bytes again.
    QCOMPARE(Rtf::write(again), written);
}

void TestRtf::sniffsBlocks_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::newRow("rtf") << QByteArray("{\\rtf1 hello}") << int(RichTextBlock::Format::Rtf) << QStringLiteral("hello");
    // Blanks before "{\rtf" still count as RTF.
    QTest::newRow("rtf after blanks") << QByteArray("\r\n {\\rtf1 hi}") << int(RichTextBlock::Format::Rtf)
                                      << QStringLiteral("hi");
    QTest::newRow("html") << QByteArray("<html><body><p>caf\xc3\xa9 <b>x</b></p></body></html>")
                          << int(RichTextBlock::Format::Html) << QStringLiteral("café x");
    // Bytes that are not UTF-8 decode as code page 1252, so \xa3 reads as £.
    QTest::newRow("html fragment in 1252") << QByteArray("<p>\xa3" "5</p>") << int(RichTextBlock::Format::Html)
                                           << QStringLiteral("£5");
    // A "<" with no tag stays plain text, and CRLF becomes a single line break.
    QTest::newRow("plain 1252") << QByteArray("\xa3" "5 <not a tag\r\nline two") << int(RichTextBlock::Format::PlainText)
                                << QStringLiteral("£5 <not a tag\nline two");
    // A brace without \rtf is not RTF.
    QTest::newRow("brace but not rtf") << QByteArray("{rtf}") << int(RichTextBlock::Format::PlainText)
                                       << QStringLiteral("{rtf}");
    QTest::newRow("empty") << QByteArray() << int(RichTextBlock::Format::PlainText) << QString();
}

void TestRtf::sniffsBlocks()
{
    QFETCH(QByteArray, block);
    QFETCH(int, format);
    QFETCH(QString, text);
    QCOMPARE(int(RichTextBlock::sniff(block)), format);
    QTextDocument doc;
    // The previous content and footer must be replaced. Extras are reset to their defaults, and
    // the document is left unmodified.
    doc.setPlainText(QStringLiteral("previous content"));
    RichTextExtras extras;
    extras.footer = QStringLiteral("previous footer");
    RichTextBlock::load(block, doc, &extras);
    QCOMPARE(doc.toPlainText(), text);
    QCOMPARE(extras, RichTextExtras());
    QVERIFY(!doc.isModified());
    // saving always gives RTF
    QVERIFY(RichTextBlock::save(doc).startsWith("{\\rtf1"));
}

void TestRtf::readingChangesTheDocumentOnce()
{
    // An editor and its spelling highlighter see one change, not one per run, and
    // the load cannot be undone.
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("before"));
    int changes = 0;
    // Counts contentsChange signals for the whole load.
    connect(&doc, &QTextDocument::contentsChange, this, [&changes] { ++changes; });
    Rtf::read(fixture(QStringLiteral("libreoffice.rtf")), doc);
    QVERIFY(changes <= 2); // clearing, then the whole new content
    // The load cannot be undone, though undo stays enabled for later edits.
    QVERIFY(!doc.isUndoAvailable());
    QVERIFY(doc.isUndoRedoEnabled());
    QVERIFY(!doc.isModified());
}

void TestRtf::htmlBlocksKeepTheirLookWhenSaved()
{
    QTextDocument html;
    html.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    // An HTML block with an h1 and an italic run is loaded into a document with an Arial 10
    // default, saved as RTF and read back.
    RichTextBlock::load("<html><body><h1>Title</h1><p>Body <i>text</i></p></body></html>", html);
    QTextDocument doc;
    Rtf::read(RichTextBlock::save(html), doc);
    const QTextCharFormat title = formatOf(doc, QStringLiteral("Title"));
    QCOMPARE(title.fontPointSize(), 20.0); // h1: twice the default size
    QCOMPARE(title.fontWeight(), int(QFont::Bold));
    QCOMPARE(formatOf(doc, QStringLiteral("Body ")).fontPointSize(), 10.0);
    QVERIFY(formatOf(doc, QStringLiteral("text")).fontItalic());
}

void TestRtf::htmlBlocksEmbedPicturesButReadNoFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("private.png"));
    QFile picture(path);
    QVERIFY(picture.open(QIODevice::WriteOnly));
    picture.write(pngBytes(6, 6, Qt::green));
    picture.close();
    const QByteArray inline_ = pngBytes(3, 2, Qt::blue);
    // Three pictures: a file URL, a bare path and a data URL. Only the data URL carries its own
    // bytes.
    const QByteArray html = "<html><body><p>a<img src=\"" + QUrl::fromLocalFile(path).toEncoded() + "\">b<img src=\""
                            + path.toUtf8() + "\">c<img src=\"data:image/png;base64," + inline_.toBase64()
                            + "\">d</p></body></html>";
    QTextDocument doc;
    RichTextBlock::load(html, doc);
    const QList<QTextImageFormat> pictures = images(doc);
    QCOMPARE(pictures.size(), 3);
    for (int i = 0; i < 2; ++i) {
        const QVariant file = doc.resource(QTextDocument::ImageResource, QUrl(pictures[i].name()));
        // shown as no picture; never a null image, which the layout would load itself
        QVERIFY(isNoPicture(file.value<QImage>()));
    }
    QImage embedded;
    // The embedded picture's stored bytes decode to its 3×2 pixels.
    QVERIFY(embedded.loadFromData(RichTextPictures::stored(doc, pictures[2].name()).data));
    QCOMPARE(embedded.size(), QSize(3, 2));
    QVERIFY(!doc.isUndoAvailable());
    // saved: the inline picture only
    const QByteArray rtf = RichTextBlock::save(doc);
    // Only the data URL picture is written as a \pict group.
    QCOMPARE(rtf.count("\\pict"), 1);
}

// Style sheets and pictures that an HTML block names are never opened, also when they are
// pipes or devices that would hang the program or feed it without end.
void TestRtf::htmlBlocksOpenNoFiles()
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    // A named pipe with no writer would block a reader that opens it, and /dev/zero never ends.
    makeFifo(pipe);
    const QByteArray html = "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"" + pipe.toUtf8()
                            + "\"><link rel=\"stylesheet\" href=\"/dev/zero\"></head><body><p>a<img src=\""
                            + pipe.toUtf8() + "\">b<img src=\"/dev/zero\">c</p></body></html>";
    const HangGuard guard;
    QTextDocument doc;
    RichTextBlock::load(html, doc);
    // The text around the pictures survives even though no picture was opened.
    QCOMPARE(doc.toPlainText().remove(QChar::ObjectReplacementCharacter), QStringLiteral("abc"));
    QVERIFY(doc.parent() == nullptr);
    // Nothing from the pipe or the device is saved as a picture.
    QCOMPARE(RichTextBlock::save(doc).count("\\pict"), 0);
}

void TestRtf::insertsPictureFiles()
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("a.png"));
    const QString bmp = dir.filePath(QStringLiteral("b.bmp"));
    const QString bad = dir.filePath(QStringLiteral("c.jpg"));
    // The same 7×5 picture is saved as both PNG and BMP, while c.jpg holds text under a picture
    // name.
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::cyan);
    QVERIFY(image.save(png));
    QVERIFY(image.save(bmp));
    QFile junk(bad);
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();

    QTextDocument doc;
    QTextCursor cursor(&doc);
    QVERIFY(RichTextPictures::insertFile(cursor, png));
    QVERIFY(RichTextPictures::insertFile(cursor, bmp));
    // Two kinds of failure: a file that does not decode returns false, and a missing file throws
    // Exception.
    QVERIFY(!RichTextPictures::insertFile(cursor, bad));
    QVERIFY_THROWS_EXCEPTION(Exception, RichTextPictures::insertFile(cursor, dir.filePath(QStringLiteral("missing.png"))));
    const QList<QTextImageFormat> pictures = images(doc);
    QCOMPARE(pictures.size(), 2);
    QCOMPARE(pictures[0].width(), 7.0);
    QCOMPARE(pictures[0].height(), 5.0);
    QFile original(png);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // The PNG is stored with the file's exact bytes.
    QCOMPARE(RichTextPictures::stored(doc, pictures[0].name()).data, original.readAll());
    QCOMPARE(RichTextPictures::stored(doc, pictures[1].name()).kind, QStringLiteral("png")); // BMP stored as PNG
    // the same picture twice is stored once
    QVERIFY(RichTextPictures::insertFile(cursor, png));
    // Inserting the same file again reuses the stored name instead of adding a copy.
    QCOMPARE(images(doc).last().name(), pictures[0].name());
}

void TestRtf::libreOfficeOpensWhatWeWrite()
{
    // findExecutable searches PATH. The test fails, rather than skips, when soffice is absent.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    QVERIFY2(!soffice.isEmpty(), "LibreOffice Writer (Debian package libreoffice-writer-nogui) is not installed");
    QTextDocument doc;
    buildRichDocument(doc);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("ours.rtf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Rtf::write(doc, richExtras()));
    file.close();
    // LibreOffice converts our RTF to its text and to its own flat document format
    auto convert = [&](const QString &filter, const QString &extension) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        // Runs soffice headless with its own user profile under the temporary folder, and writes
        // the output into that folder.
        process.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter,
                                QStringLiteral("--outdir"), dir.path(), file.fileName()});
        // After two minutes the conversion gives an empty string, which fails every check below.
        if (!process.waitForFinished(120000))
            return QString();
        // The output is named after the input, ours, with the new extension.
        QFile converted(dir.filePath(QStringLiteral("ours.") + extension));
        return converted.open(QIODevice::ReadOnly) ? QString::fromUtf8(converted.readAll()) : QString();
    };
    const QString text = convert(QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt"));
    for (const QString &expected : {QStringLiteral("Plain bold all three mono {braces} \\ back odd font"),
                                    QStringLiteral("£ € é – Ωμέγα ✓ \U0001F600 tab\there"),
                                    QStringLiteral("Centred, one and a half lines"), QStringLiteral("bullet two"),
                                    QStringLiteral("number two"), QStringLiteral("Wide header"),
                                    QStringLiteral("B2 second"), QStringLiteral("C3"), QStringLiteral(" end")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing from:\n") + text));

    const QString flat = convert(QStringLiteral("fodt"), QStringLiteral("fodt"));
    QCOMPARE(flat.count(QStringLiteral("<draw:frame ")), 3);                         // the pictures
    QCOMPARE(flat.count(QStringLiteral("<table:table ")), 1);
    QVERIFY(flat.contains(QStringLiteral("table:number-columns-spanned=\"2\"")));  // merged cells
    QVERIFY(flat.contains(QStringLiteral("table:number-rows-spanned=\"2\"")));
    QVERIFY(flat.count(QStringLiteral("<text:list ")) >= 2);                          // the two lists
    QVERIFY(flat.contains(QStringLiteral("Jane {Doe}")));                             // the footer
    QVERIFY(flat.contains(QStringLiteral("style:print-orientation=\"landscape\"")));
}

void TestRtf::pictureWrapRoundTrips()
{
    // A picture that text flows beside, one in the line, a paragraph background.
    QTextDocument doc;
    QTextCursor c(&doc);
    QImage image(30, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QTextImageFormat picture;
    picture.setName(RichTextPictures::addImage(doc, image));
    picture.setWidth(30);
    picture.setHeight(10);
    c.insertText(QStringLiteral("a"));
    c.insertImage(picture);
    c.insertText(QStringLiteral("b"));
    QTextBlockFormat shade;
    shade.setBackground(QColor(0, 255, 255));
    c.setBlockFormat(shade);
    QTextCursor at(&doc);
    // Position 1 lies just before the picture, after "a". setFloating changes the picture that
    // follows the cursor.
    at.setPosition(1);
    QVERIFY(RichTextPictures::setFloating(at, true));
    QTextCursor probe(&doc);
    probe.setPosition(2);
    // The probe at 2 reads the format at position 1, which is the picture.
    QVERIFY(RichTextPictures::isFloating(doc, RichTextPictures::formatAt(doc, probe.position() - 1)));

    const QByteArray rtf = Rtf::write(doc);
    // A floating picture is written as a shape that carries \shpwr2.
    QVERIFY(rtf.contains("\\shpwr2"));
    QTextDocument back;
    Rtf::read(rtf, back);
    QCOMPARE(back.toPlainText(), doc.toPlainText());
    QTextCursor backProbe(&back);
    backProbe.setPosition(2);
    QVERIFY(backProbe.charFormat().isImageFormat());
    QVERIFY(RichTextPictures::isFloating(back, RichTextPictures::formatAt(back, backProbe.position() - 1)));
    QCOMPARE(back.begin().blockFormat().background().color(), QColor(0, 255, 255));
    // Writing what was read gives the same bytes, floating shape included.
    QCOMPARE(Rtf::write(back), rtf);

    // Back in the line.
    QTextCursor inLine(&back);
    inLine.setPosition(1);
    // Once back in the line, no shape words are written at all.
    QVERIFY(RichTextPictures::setFloating(inLine, false));
    backProbe.setPosition(2);
    QVERIFY(!RichTextPictures::isFloating(back, RichTextPictures::formatAt(back, backProbe.position() - 1)));
    QVERIFY(!Rtf::write(back).contains("\\shp"));
    // No picture there: nothing changes.
    QTextCursor none(&back);
    QVERIFY(!RichTextPictures::setFloating(none, true));
}

QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
