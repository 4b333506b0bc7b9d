/*
 * Drives the RTF reader and writer with fixtures cut at many lengths, fixtures changed at random,
 * and hand-built hostile inputs. Each input goes through readAndRewrite, which loads it under a
 * HangGuard, writes the result as RTF, reads that back and requires a second write to equal the
 * first byte for byte. Every data-driven slot has a _data function that fills the rows it fetches.
 * The picture and table tests also count image fragments, or check table sizes against
 * Rtf::MaxTableColumns and Rtf::MaxTableCells.
 */
#include <QtTest>

#include "richtextblock.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "specialfiles.h"

#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

// Malformed RTF: every input must read in bounded time into a bounded document, and
// whatever was read must write and read again.
class TestRtfRobustness : public QObject
{
    Q_OBJECT
private slots:
    void truncatedFixturesRead_data();
    void truncatedFixturesRead();
    void mutatedFixturesRead_data();
    void mutatedFixturesRead();
    void hostileInputsStayBounded_data();
    void hostileInputsStayBounded();
    void bitmapsLargerThanAnyPictureAreDropped();
    void bitmapsWithMissingRowsAreDropped_data();
    void bitmapsWithMissingRowsAreDropped();
    void picturesWhoseSizesOverflowAreDropped_data();
    void picturesWhoseSizesOverflowAreDropped();

private:
    // A file that cannot be opened ends the whole run with qFatal rather than failing one row.
    // TEST_DATA_DIR must expand to a string literal, since it is joined to "/rtf/" at compile
    // time.
    static QByteArray fixture(const QString &name)
    {
        QFile file(QStringLiteral(TEST_DATA_DIR "/rtf/") + name);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("missing fixture %s", qPrintable(name));
        return file.readAll();
    }

    // How many pictures reading rtf puts into a document.
    static int pictureCount(const QByteArray &rtf)
    {
        QTextDocument doc;
        Rtf::read(rtf, doc);
        // Each fragment whose format is an image adds one through the bool, so a picture the
        // reader drops adds nothing.
        int count = 0;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
                count += it.fragment().charFormat().isImageFormat();
        return count;
    }

    // Reads data (and writes and rereads the result); fails when any step is slow.
    static void readAndRewrite(const QByteArray &data)
    {
        // The guard lives to the end of the function, so the load, both writes and the reread all
        // run under it.
        const HangGuard guard;
        QTextDocument doc;
        RichTextExtras extras;
        // RichTextBlock::load takes the raw bytes, so the same path serves both the RTF rows and
        // the HTML row. The extras it fills go to Rtf::write together with the document.
        RichTextBlock::load(data, doc, &extras);
        const QByteArray written = Rtf::write(doc, extras);
        QTextDocument again;
        RichTextExtras againExtras;
        Rtf::read(written, again, &againExtras);
        // The writer must produce an RTF header whatever was read, even from an empty input such
        // as the first cut of truncatedFixturesRead.
        QVERIFY(written.startsWith("{\\rtf1"));
        // whatever was read, our own output writes back byte for byte
        QCOMPARE(Rtf::write(again, againExtras), written);
    }
};

// Both rows give only a file name, which fixture() resolves under the rtf data folder.
void TestRtfRobustness::truncatedFixturesRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("LibreOffice") << QStringLiteral("libreoffice.rtf");
    QTest::newRow("older word processor") << QStringLiteral("wordstyle.rtf");
}

void TestRtfRobustness::truncatedFixturesRead()
{
    QFETCH(QString, name);
    const QByteArray data = fixture(name);
    // every cut inside the header and the tables, then every 37th byte
    for (qsizetype cut = 0; cut < data.size(); cut += cut < 4000 ? 7 : 37) {
        readAndRewrite(data.left(cut));
        // A failing QVERIFY or QCOMPARE returns only from readAndRewrite, so the failure is
        // checked here and the loop stops with the cut that caused it.
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("at cut %1").arg(cut)));
    }
}

void TestRtfRobustness::mutatedFixturesRead_data()
{
    // Both tests use the same two fixtures.
    truncatedFixturesRead_data();
}

void TestRtfRobustness::mutatedFixturesRead()
{
    QFETCH(QString, name);
    const QByteArray data = fixture(name);
    // sizeof counts the embedded zero byte and the final terminator; subtracting one below leaves
    // out only the terminator, so both the zero byte and the 0xff byte can be picked.
    static const char alphabet[] = "{}\\'*0123456789- ;abcdefuxblipcellrowpardtrowd\x00\xff";
    // A fixed seed gives the same 300 rounds on every run, so a reported round number can be
    // reproduced.
    QRandomGenerator random(20261212);
    for (int round = 0; round < 300; ++round) {
        QByteArray mutated = data;
        // Each round makes 1 to 20 changes to a fresh copy of the fixture.
        const int changes = 1 + random.bounded(20);
        for (int i = 0; i < changes; ++i) {
            // The position is drawn from the current size, which earlier insertions and removals
            // change.
            const qsizetype at = random.bounded(int(mutated.size()));
            switch (random.bounded(3)) {
            case 0:
                mutated[at] = alphabet[random.bounded(int(sizeof alphabet - 1))];
                break;
            case 1:
                mutated.insert(at, alphabet[random.bounded(int(sizeof alphabet - 1))]);
                break;
            default:
                // This removes 1 to 39 bytes; a count that runs past the end is clipped by
                // QByteArray::remove.
                mutated.remove(at, random.bounded(1, 40));
                break;
            }
        }
        readAndRewrite(mutated);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("in round %1").arg(round)));
    }
}

void TestRtfRobustness::hostileInputsStayBounded_data()
{
    QTest::addColumn<QByteArray>("rtf");
    // One row gets 5000 boundaries, at 10, 20 … 50000, but only one cell is filled.
    QByteArray manyColumns = "{\\rtf1\\trowd";
    for (int i = 1; i <= 5000; ++i)
        manyColumns += "\\cellx" + QByteArray::number(i * 10);
    manyColumns += "\\intbl a\\cell\\row}";
    QTest::newRow("one row of 5000 cells") << manyColumns;

    QByteArray shiftingRows = "{\\rtf1";
    // Each row's 40 boundaries are offset by its row number (row 3: 103, 203 … 4003), so no two
    // rows share their edges.
    for (int r = 0; r < 400; ++r) {
        shiftingRows += "\\trowd";
        for (int c = 1; c <= 40; ++c)
            shiftingRows += "\\cellx" + QByteArray::number(c * 100 + r);
        shiftingRows += "\\intbl x\\cell\\row";
    }
    shiftingRows += "}";
    QTest::newRow("400 rows with their own columns") << shiftingRows;

    // Every size and the scale are at the largest int.
    QTest::newRow("giant picture sizes")
        << QByteArray("{\\rtf1{\\pict\\emfblip\\picw2147483647\\pich2147483647\\picwgoal2147483647"
                      "\\pichgoal2147483647\\picscalex2147483647 0102}}");
    QTest::newRow("bitmap claiming more than its data")
        << QByteArray("{\\rtf1{\\pict\\wbitmap0\\picw30000\\pich30000\\wbmbitspixel24\\wbmwidthbytes90000 00ff}}");
    QTest::newRow("dib claiming a huge size")
        << QByteArray("{\\rtf1{\\pict\\dibitmap0 28000000ffffff7fffffff7f01001800000000000000000000000000000000000000"
                      "0000}}");
    QTest::newRow("png that is not") << QByteArray("{\\rtf1{\\pict\\pngblip 89504e470d0a1a0a0000}}");
    // The \bin count runs far past the end of the input, and the groups are never closed.
    QTest::newRow("binary picture past the end") << QByteArray("{\\rtf1{\\pict\\pngblip\\bin2147483647 abc");
    QTest::newRow("lists with wild numbers")
        << QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext}}\\listid-5}}"
                      "\\ls2147483647\\ilvl-9 a\\par\\ls-1\\ilvl99 b\\par{\\*\\pn\\pnlvl2147483647 c}\\par}");
    QTest::newRow("vertical merge without a start") << QByteArray("{\\rtf1\\trowd\\clvmrg\\cellx100\\clmrg\\cellx200"
                                                                  "\\intbl a\\cell b\\cell\\row}");
    QTest::newRow("cell boundaries going backwards")
        << QByteArray("{\\rtf1\\trowd\\trleft500\\cellx400\\cellx-100\\cellx300\\intbl a\\cell b\\cell c\\cell d\\cell\\row}");
    QTest::newRow("cells without a row") << QByteArray("{\\rtf1 a\\cell b\\cell\\intbl c}");
    // The same font number is repeated 2000 times, and each of the 2000 colours has components out
    // of range.
    QTest::newRow("many fonts and colours")
        << QByteArray("{\\rtf1{\\fonttbl") + QByteArray("{\\f99999999 x;}").repeated(2000) + "}{\\colortbl"
               + QByteArray("\\red999\\green-5\\blue77;").repeated(2000) + "}\\f99999999\\cf1999 text}";
    // Sixty tables, each nested in a cell of the one before.
    QTest::newRow("HTML tables nested deep")
        << QByteArray("<html><body>") + QByteArray("<table><tr><td>x").repeated(60) + "inner"
               + QByteArray("</td></tr></table>").repeated(60) + "</body></html>";
    QTest::newRow("characters RTF text cannot carry")
        << QByteArray("{\\rtf1 a\\u1 ?b\\'0d\\'00\\u-4 ?c\\par\\u13 ?\\par{\\*\\docvar{\\u2 ?}{v}}"
                      "{\\footer x\\par\\u3 ?}}");
    QTest::newRow("table beyond the longest page")
        << QByteArray("{\\rtf1\\trowd\\trleft126720\\cellx128160\\cellx129600\\intbl a\\cell b\\cell\\row"
                      "\\trowd\\cellx100000\\cellx200000\\cellx300000\\intbl c\\cell d\\cell e\\cell\\row}");
    QTest::newRow("picture kind changed inside the picture")
        << QByteArray("{\\rtf1{\\pict\\wmetafile8\\emfblip\\picw10\\pich10 0102}}");
    QTest::newRow("tab in a font name")
        << QByteArray("{\\rtf1{\\fonttbl{\\f1 Times\tNew;}}\\f1 x}");
    QTest::newRow("pictures shown larger than any page")
        << QByteArray("{\\rtf1{\\pict\\wmetafile8\\picw2540\\pich2540\\picwgoal1440\\pichgoal300000 0102}"
                      "{\\pict\\emfblip\\picw10\\pich10\\picwgoal1134\\pichgoal584567\\picscalex50 0102}"
                      "{\\pict\\emfblip\\picwgoal-5\\pichgoal2147483647\\picscaley900 0304}}");
    QTest::newRow("footers and variables nested")
        << QByteArray("{\\rtf1{\\footer{\\footer{\\*\\docvar{a}{b}{c}}x}}{\\*\\docvar{{{n}}}{v}}}");
}

void TestRtfRobustness::hostileInputsStayBounded()
{
    QFETCH(QByteArray, rtf);
    // After the round trip, the input is read once more with Rtf::read alone, to check the limits
    // of the document it builds.
    readAndRewrite(rtf);
    QTextDocument doc;
    Rtf::read(rtf, doc);
    // childFrames of the root gives only the top-level frames, so the checks cover only tables
    // placed directly in the document.
    for (QTextFrame *frame : doc.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            QVERIFY(table->columns() <= Rtf::MaxTableColumns);
            // The product is taken in 64 bits so the check itself cannot overflow; one row of
            // columns beyond MaxTableCells is allowed.
            QVERIFY(qint64(table->rows()) * table->columns() <= Rtf::MaxTableCells + Rtf::MaxTableColumns);
        }
    }
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QTextImageFormat image = f.toImageFormat();
            QVERIFY(image.width() >= 1 && image.width() <= 20000);
            QVERIFY(image.height() >= 1 && image.height() <= 20000);
            // A resource that does not hold a QImage converts to a null image, whose zero size
            // passes this check.
            const QImage shown = doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
            QVERIFY(shown.width() <= 4000 && shown.height() <= 4000);
        }
    }
}

void TestRtfRobustness::bitmapsLargerThanAnyPictureAreDropped()
{
    // One bit per pixel: 2.5 MB of data would unpack into an 80 MB picture.
    auto bitmap = [](int w, int h) {
        // Rows are rounded up to whole 16-bit words: width 4096 gives 512 bytes, width 20000 gives
        // 2500 bytes, so 1000 rows need 2.5 MB.
        const int stride = (w + 15) / 16 * 2;
        // The bits follow \bin with their exact byte count, so they are sent raw rather than as
        // hex digits.
        const QByteArray bits(qsizetype(stride) * h, '\x55');
        return "{\\rtf1{\\pict\\wbitmap0\\picw" + QByteArray::number(w) + "\\pich" + QByteArray::number(h)
               + "\\wbmbitspixel1\\wbmwidthbytes" + QByteArray::number(stride) + "\\bin"
               + QByteArray::number(bits.size()) + " " + bits + "}}";
    };
    // 4096 by 64 is kept, while 20000 by 1000, 20 million pixels, is dropped.
    QCOMPARE(pictureCount(bitmap(4096, 64)), 1);
    QCOMPARE(pictureCount(bitmap(20000, 1000)), 0);
}

void TestRtfRobustness::bitmapsWithMissingRowsAreDropped_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("rows"); // rows of pixel data given
    QTest::addColumn<int>("pictures");
    // With width 64 and 24 bits, a row is (64·24+31)/32·4 = 192 bytes, so every row is 12288
    // bytes.
    QTest::newRow("24 bits, every row") << 64 << 24 << 64 << 1;
    QTest::newRow("24 bits, one row short") << 64 << 24 << 63 << 0;
    QTest::newRow("24 bits, header only") << 64 << 24 << 0 << 0;
    // A negative height is stored through quint32 as its two's complement, so the rows run from
    // the top down.
    QTest::newRow("top-down, every row") << -64 << 24 << 64 << 1;
    QTest::newRow("top-down, half the rows") << -64 << 24 << 32 << 0;
    // With 8 bits a row is 64 bytes, after a palette of 256 four-byte entries.
    QTest::newRow("8 bits, every row") << 64 << 8 << 64 << 1;
    QTest::newRow("8 bits, one row short") << 64 << 8 << 63 << 0;
}

void TestRtfRobustness::bitmapsWithMissingRowsAreDropped()
{
    // A bitmap cut off before its last row would show memory that was never written.
    QFETCH(int, height);
    QFETCH(int, bits);
    QFETCH(int, rows);
    QFETCH(int, pictures);
    const int width = 64;
    // The header is 40 bytes, with size, width, height, planes and bits per pixel at offsets 0, 4,
    // 8, 12 and 14; everything else, compression included, stays zero.
    QByteArray dib(40, '\0');
    // Writes v low byte first, over the given number of bytes.
    auto put = [&dib](int at, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            dib[at + i] = char(v >> (8 * i));
    };
    put(0, 40, 4);
    put(4, width, 4);
    put(8, quint32(height), 4);
    put(12, 1, 2);
    put(14, bits, 2);
    // Only depths up to 8 get a palette: 1 << bits entries of 4 bytes, 1024 bytes for 8 bits.
    if (bits <= 8)
        dib += QByteArray((1 << bits) * 4, '\x40');
    const int stride = (width * bits + 31) / 32 * 4;
    dib += QByteArray(qsizetype(stride) * rows, '\x7f');
    QTextDocument doc;
    // The header and pixels go in as hex digits after \dibitmap0.
    Rtf::read("{\\rtf1{\\pict\\dibitmap0\\picw64\\pich64 " + dib.toHex() + "}}", doc);
    int count = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
            count += it.fragment().charFormat().isImageFormat();
    QCOMPARE(count, pictures);
}

void TestRtfRobustness::picturesWhoseSizesOverflowAreDropped_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("pictures");
    // \picw of a metafile is hundredths of a millimetre: 2147483647 is 81 million pixels,
    // and 10000 % of that does not fit an int.
    QTest::newRow("metafile scaled past an int")
        << QByteArray("{\\rtf1{\\pict\\emfblip\\picw2147483647\\pich100\\picscalex10000 0102}}") << 0;
    QTest::newRow("metafile scaled past an int in height")
        << QByteArray("{\\rtf1{\\pict\\wmetafile8\\picw100\\pich2147483647\\picscaley10000 0102}}") << 0;
    // The same width at 100 % still gives one picture.
    QTest::newRow("largest metafile at its own size")
        << QByteArray("{\\rtf1{\\pict\\emfblip\\picw2147483647\\pich2147483647 0102}}") << 1;
    QTest::newRow("largest goal at the largest scale")
        << QByteArray("{\\rtf1{\\pict\\emfblip\\picw10\\pich10\\picwgoal2147483647\\pichgoal2147483647"
                      "\\picscalex10000\\picscaley10000 0102}}")
        << 1;
    // A bitmap whose rows times its height overflow 64 bits promises more than any data.
    auto dib = [](quint32 width, quint32 height, quint32 bits) {
        QByteArray header(40, '\0');
        // Offsets 12 and 14 get two bytes each, every other field four.
        for (const auto &[at, v] : {std::pair{0, 40u}, {4, width}, {8, height}, {12, 1u}, {14, bits}})
            for (int i = 0; i < (at >= 12 && at < 16 ? 2 : 4); ++i)
                header[at + i] = char(v >> (8 * i));
        // Only 64 bytes of pixels follow, far fewer than any of the sizes below promise.
        return "{\\rtf1{\\pict\\dibitmap0 " + (header + QByteArray(64, '\x11')).toHex() + "}}";
    };
    QTest::newRow("bitmap rows overflow") << dib(0x7fffffff, 0x7fffffff, 32) << 0;
    // Read as a signed 32-bit height, 0x80000000 is the most negative int, whose negation does not
    // fit in 32 bits.
    QTest::newRow("bitmap rows overflow top-down") << dib(0x7fffffff, 0x80000000, 0xffff) << 0;
    QTest::newRow("bitmap row bits overflow") << dib(0x7fffffff, 1, 0xffff) << 0;
}

void TestRtfRobustness::picturesWhoseSizesOverflowAreDropped()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, pictures);
    // The count comes from a plain read; the round trip then has to succeed on the same input.
    QCOMPARE(pictureCount(rtf), pictures);
    readAndRewrite(rtf);
}

// Because the class is declared in this file, its moc output is included at the end.
QTEST_MAIN(TestRtfRobustness)
#include "tst_rtfrobustness.moc"
