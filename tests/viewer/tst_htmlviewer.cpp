/*
 * Tests the HTML viewer's picture lookup, page loading and settings with Qt Test. initTestCase
 * builds one temporary images folder for the whole run, holding good, renamed, broken and linked
 * pictures plus a magenta picture outside it, and every later test relies on those files.
 * resolvesImagePaths and imageRequestReusesOneBuffer call the path resolver and the image request
 * directly. The remaining tests load pages into an HtmlViewer and check which pictures it decodes,
 * keeps or refuses, what it paints, that hostile markup finishes under a HangGuard, and its
 * default font, background and text-size items. shownPage supplies a shown, painted viewer for the
 * rows of the shared page samples.
 */
#include "fontstandins.h"
#include "htmlviewer.h"
#include "imagerequest.h"
#include "nextmodal.h"
#include "pagesamples.h"
#include "richtextpictures.h"
#include "specialfiles.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QGuiApplication>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>

#include <memory>

// QTest calls initTestCase once before every other slot, then the test slots in the order they are
// declared, so m_root, m_images and m_oak are ready before any test reads them.
class TestHtmlViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Each _data slot fills a table of rows, and QTest runs the slot of the same name without the
    // suffix once for each row.
    void resolvesImagePaths_data();
    void resolvesImagePaths();
    void imageRequestReusesOneBuffer();
    void pagePicturesComeOnlyFromTheImagesFolder();
    void pageShowsNoPictureFromOutside();
    void imagesFolderLeadingOutShowsNothing();
    void pageOpensNoOtherFile();
    void pageShownAgainKeepsItsPictures();
    void deepPageShowsAsText();
    void hugeLengthsShowAtOnce();
    void hostilePagesShowAsText_data();
    void hostilePagesShowAsText();
    void everydayPagesShownAsWritten_data();
    void everydayPagesShownAsWritten();
    void newPageShowsFromItsTop();
    void startSettings();
    void leftClickOnPicture();
    void picturePopup();
    void backgroundItems_data();
    void backgroundItems();
    void textSizeItems();
    void otherFontDialogStartsOnPageFont();

private:
    // A viewer 600 x 400 on screen, showing page, laid out and painted.
    std::unique_ptr<HtmlViewer> shownPage(const QString &page);

    // Owns the temporary folder for the whole run and deletes it, with everything initTestCase
    // wrote, when the test object is destroyed.
    QTemporaryDir m_root;
    // Ends in '/', so file names are appended by plain concatenation, as in m_images + "oak.png".
    QString m_images;
    // A 40 x 30 green picture saved under several names; tests compare decoded sizes and pixels
    // against it.
    QImage m_oak;
};

void TestHtmlViewer::initTestCase()
{
    // Nothing else can be written if the temporary folder could not be created.
    QVERIFY(m_root.isValid());
    QDir root(m_root.path());
    // One mkpath call creates both images and images/sub.
    QVERIFY(root.mkpath(QStringLiteral("images/sub")));
    m_images = root.filePath(QStringLiteral("images")) + QLatin1Char('/');
    // Solid green, so it can never match the magenta (255, 0, 255) that the paint checks scan for.
    m_oak = QImage(40, 30, QImage::Format_RGB32);
    m_oak.fill(QColor(10, 120, 30));
    QVERIFY(m_oak.save(m_images + QStringLiteral("oak.png")));
    // Saved as Pic.png with a capital P, so the "backslash folder" row, which asks for
    // "sub\\pic.png", checks that the lookup ignores letter case.
    QVERIFY(m_oak.save(m_images + QStringLiteral("sub/Pic.png")));
    // The blank and the percent sign test unescaping: "my%20oak.png" must find the first file and
    // "100%.png" must still find the second.
    QVERIFY(m_oak.save(m_images + QStringLiteral("my oak.png")));
    QVERIFY(m_oak.save(m_images + QStringLiteral("100%.png")));
    // The magenta secret.png lies in the root, one level above images: a picture the viewer must
    // never load or paint.
    QImage secret(40, 30, QImage::Format_RGB32);
    secret.fill(QColor(255, 0, 255));
    QVERIFY(secret.save(root.filePath(QStringLiteral("secret.png"))));
    // A symbolic link inside images whose target is secret.png; the lookup must judge where the
    // link leads, not the name it has.
    QVERIFY(QFile::link(root.filePath(QStringLiteral("secret.png")), m_images + QStringLiteral("link.png")));
    // bad.png exists under a picture's name but holds no picture data, so it resolves but cannot
    // be decoded.
    QFile bad(m_images + QStringLiteral("bad.png"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    // A style sheet inside images; pagePicturesComeOnlyFromTheImagesFolder checks what the
    // document gets when a page links to it.
    QFile css(m_images + QStringLiteral("style.css"));
    QVERIFY(css.open(QIODevice::WriteOnly));
    css.write("body { color: red; }");
}

void TestHtmlViewer::resolvesImagePaths_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");    // relative to the images folder; empty: refused

    // Rows below the plain ones are refused: escaped or plain parent steps, absolute names, URLs,
    // drives, links out, missing files, folders and names with a separator after them.
    QTest::newRow("plain name") << "oak.png" << "oak.png";
    QTest::newRow("other letter case") << "OAK.PNG" << "oak.png";
    QTest::newRow("backslash folder") << "sub\\pic.png" << "sub/Pic.png";
    QTest::newRow("dot folder") << "./oak.png" << "oak.png";
    QTest::newRow("escaped blank") << "my%20oak.png" << "my oak.png";
    QTest::newRow("percent sign as written") << "100%.png" << "100%.png";
    QTest::newRow("escaped percent sign") << "100%25.png" << "100%.png";
    // "%2e%2e" unescapes to "..", so an escaped parent step must be refused like a plain one.
    QTest::newRow("escaped parent folder") << "%2e%2e/secret.png" << "";
    QTest::newRow("parent folder") << "../secret.png" << "";
    QTest::newRow("parent inside the path") << "sub/../../secret.png" << "";
    QTest::newRow("backslash parent") << "..\\secret.png" << "";
    // Refused even though this absolute path names a file that does lie inside the images folder.
    QTest::newRow("absolute path") << QString(m_images + "oak.png") << "";
    QTest::newRow("file URL") << QString("file://" + m_images + "oak.png") << "";
    QTest::newRow("drive") << "C:\\images\\oak.png" << "";
    QTest::newRow("link leading outside") << "link.png" << "";
    QTest::newRow("missing file") << "ash.png" << "";
    // An existing folder is not a picture file, so it gives an empty result.
    QTest::newRow("folder") << "sub" << "";
    // The file exists, but a name with a separator after it must not resolve to it.
    QTest::newRow("file with a separator after it") << "oak.png/" << "";
    QTest::newRow("file with a backslash after it") << "sub\\Pic.png\\" << "";
    QTest::newRow("empty") << "" << "";
}

void TestHtmlViewer::resolvesImagePaths()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    // Resolves the row's source against the shared images folder.
    const QString resolved = resolveImagePath(m_images, source);
    // Refusals must be a null QString exactly. Accepted results are compared by canonical path, so
    // letter case, separators or "./" in the returned text do not matter.
    if (expected.isEmpty())
        QCOMPARE(resolved, QString());
    else
        QCOMPARE(QFileInfo(resolved).canonicalFilePath(),
                 QFileInfo(m_images + expected).canonicalFilePath());
    // With no images folder set, every source is refused, including the rows that resolve above.
    QCOMPARE(resolveImagePath(QString(), source), QString());
}

void TestHtmlViewer::imageRequestReusesOneBuffer()
{
    // One buffer serves both requests, so the refused second request must also empty what the
    // first one wrote.
    QByteArray stream;
    QVERIFY(ViewerImageRequest(m_images, QStringLiteral("oak.png"), stream));
    // Decoding the buffer back to a 40 x 30 image shows it holds the file's bytes.
    QCOMPARE(QImage::fromData(stream).size(), QSize(40, 30));
    QVERIFY(!ViewerImageRequest(m_images, QStringLiteral("../secret.png"), stream));
    // The refused request leaves the buffer empty rather than still holding oak.png from the first
    // call.
    QVERIFY(stream.isEmpty());
}

void TestHtmlViewer::pagePicturesComeOnlyFromTheImagesFolder()
{
    HtmlViewer viewer;
    viewer.setImagesDir(m_images);
    // The page links a style sheet and names a good picture, one outside the folder and one that
    // does not decode.
    viewer.loadFromString(QStringLiteral(
        "<html><head><link rel=\"stylesheet\" href=\"style.css\"></head><body>"
        "<img src=\"oak.png\"><img src=\"../secret.png\"><img src=\"bad.png\"></body></html>"));
    QCOMPARE(viewer.pictureBitmap(QStringLiteral("oak.png")).size(), QSize(40, 30));
    // Neither "my oak.png" nor "100%.png" is on the page, yet pictureBitmap answers them, so it
    // also serves names the page does not use.
    QCOMPARE(viewer.pictureBitmap(QStringLiteral("my oak.png")).size(), QSize(40, 30));
    QCOMPARE(viewer.pictureBitmap(QStringLiteral("100%.png")).size(), QSize(40, 30));
    QVERIFY(viewer.pictureBitmap(QStringLiteral("../secret.png")).isNull());
    QVERIFY(viewer.pictureBitmap(QStringLiteral("bad.png")).isNull());
    // Asks the document what it holds for the linked style sheet.
    const QVariant sheet = viewer.document()->resource(QTextDocument::StyleSheetResource,
                                                       QUrl(QStringLiteral("style.css")));
    // Answered, so nothing else looks for the file: with the one value that is neither a
    // style sheet's text nor a picture (an empty text would come back as the picture of
    // an <img> of that name, which the layout then reads from the disk).
    QCOMPARE(sheet.typeId(), QMetaType::QImage);
    // The answer is the viewer's no-picture image, and it carries no text, so no style sheet text
    // reached the document.
    QVERIFY(isNoPicture(sheet.value<QImage>()));
    QVERIFY(sheet.toString().isEmpty());
}

// The same page shown again takes the pictures decoded for it; a picture that the next
// page does not name is dropped, and a file changed since is read again.
void TestHtmlViewer::pageShownAgainKeepsItsPictures()
{
    // A file used only here, so overwriting and removing it later leaves the shared pictures
    // alone.
    const QString file = m_images + QStringLiteral("kept.png");
    QVERIFY(m_oak.save(file));
    HtmlViewer viewer;
    viewer.setImagesDir(m_images);
    const QString page = QStringLiteral("<html><body><img src=\"kept.png\"><img src=\"oak.png\"></body></html>");
    viewer.loadFromString(page);
    // cacheKey identifies one decoded QImage; the same key after the page is loaded again means
    // the decoded picture was reused, not read again.
    const qint64 first = viewer.pictureBitmap(QStringLiteral("kept.png")).cacheKey();
    // A null image has key 0, so a non-zero key shows the picture was decoded.
    QVERIFY(first != 0);
    viewer.loadFromString(page);
    QCOMPARE(viewer.pictureBitmap(QStringLiteral("kept.png")).cacheKey(), first);

    // This page names only oak.png, so kept.png is dropped from the pictures kept between loads.
    viewer.loadFromString(QStringLiteral("<html><body><img src=\"oak.png\"></body></html>"));
    QCOMPARE(viewer.pictureBitmap(QStringLiteral("oak.png")).size(), QSize(40, 30));
    viewer.loadFromString(page);
    const qint64 again = viewer.pictureBitmap(QStringLiteral("kept.png")).cacheKey();
    // A different key shows kept.png was decoded afresh after it had been dropped.
    QVERIFY(again != first);

    QImage smaller(20, 10, QImage::Format_RGB32);
    smaller.fill(Qt::blue);
    // Overwriting the file with a 20 x 10 picture changes it on disk, so the next load must read
    // it again and not reuse the 40 x 30 one.
    QVERIFY(smaller.save(file));
    viewer.loadFromString(page);
    QCOMPARE(viewer.pictureBitmap(QStringLiteral("kept.png")).size(), QSize(20, 10));
    // Once the file is gone, loading the same page again gives a null picture rather than a stale
    // kept one.
    QVERIFY(QFile::remove(file));
    viewer.loadFromString(page);
    QVERIFY(viewer.pictureBitmap(QStringLiteral("kept.png")).isNull());
}

// A page nested 30,000 deep shows at once, as its text.
void TestHtmlViewer::deepPageShowsAsText()
{
    HtmlViewer viewer;
    viewer.setImagesDir(m_images);
    // The guard lives until the test ends, so both the load and the text check run under it.
    const HangGuard guard;
    // 30,000 "<div><b>" pairs that are never closed, 60,000 open elements around two words.
    viewer.loadFromString(QStringLiteral("<html><body>") + QStringLiteral("<div><b>").repeated(30000)
                          + QStringLiteral("Deep oak</body></html>"));
    // Only the words are compared, with whitespace at either end set aside.
    QCOMPARE(viewer.toPlainText().trimmed(), QStringLiteral("Deep oak"));
}

// A page whose lengths Qt's layout cannot count shows at once, with its text.
void TestHtmlViewer::hugeLengthsShowAtOnce()
{
    HtmlViewer viewer;
    viewer.setImagesDir(m_images);
    viewer.resize(400, 300);
    // Shown, so grab lays out and paints at the widget's real size.
    viewer.show();
    const HangGuard guard(30);
    // A cell padding of 1e9, a padding of "inf" and a 30,000,000 px line height.
    viewer.loadFromString(QStringLiteral("<html><body><table cellpadding=\"1e9\"><tr><td style=\"padding:inf\">Oak</td></tr></table>"
                                         "<p style=\"line-height:30000000px\">Ash</p></body></html>"));
    // grab forces layout and painting, where oversized lengths would cost time.
    viewer.grab();
    // simplified() turns the breaks between the cell and the paragraph into one space, giving "Oak
    // Ash".
    QCOMPARE(viewer.toPlainText().simplified(), QStringLiteral("Oak Ash"));
}

std::unique_ptr<HtmlViewer> TestHtmlViewer::shownPage(const QString &page)
{
    auto viewer = std::make_unique<HtmlViewer>();
    // The folder is set before the page loads so the pictures the page names can be found.
    viewer->setImagesDir(m_images);
    viewer->resize(600, 400);
    viewer->show();
    viewer->loadFromString(page);
    // Painting into a pixmap forces layout, so the checks that follow see a laid-out document.
    viewer->grab();
    return viewer;
}

void TestHtmlViewer::hostilePagesShowAsText_data()
{
    // The rows come from the shared page samples: a page and a piece of text it must still show.
    PageSamples::addRows(PageSamples::hostilePages());
}

// Pages that froze Tarvo at start for seconds to minutes (nested tables, cells without a
// table, spans of 200,000 columns, 80,000 lines at 100 px) show at once as their text, and
// that text lays out and paints at once.
void TestHtmlViewer::hostilePagesShowAsText()
{
    QFETCH(QString, page);
    QFETCH(QString, text);
    // The guard lasts through showing, laying out and painting the page as well as the checks.
    const HangGuard guard(60);
    const auto viewer = shownPage(page);
    // A positive height shows the document was laid out.
    QVERIFY(viewer->document()->documentLayout()->documentSize().height() > 0);
    // Qt builds each table as a child frame of the root frame, so having none shows the page
    // reached Qt as text and not as tables.
    QVERIFY(viewer->document()->rootFrame()->childFrames().isEmpty());
    // Only a piece of text is required, not the whole page's text.
    QVERIFY(viewer->toPlainText().contains(text));
}

void TestHtmlViewer::everydayPagesShownAsWritten_data()
{
    PageSamples::addRows(PageSamples::everydayPages());
}

// Long everyday pages (thousands of elements and paragraphs, pictures and tables with
// widths, character references, z-index) reach Qt exactly as written: the viewer holds the
// document Qt builds of the page itself.
void TestHtmlViewer::everydayPagesShownAsWritten()
{
    QFETCH(QString, page);
    QFETCH(QString, text);
    const HangGuard guard(60);
    const auto viewer = shownPage(page);
    // A plain QTextDocument given the viewer's default font, default style sheet and the page
    // itself. If the viewer had changed the markup, the two exported HTML texts would differ.
    QTextDocument written;
    // The font and style sheet are copied first because both shape the HTML that toHtml writes
    // out.
    written.setDefaultFont(viewer->document()->defaultFont());
    written.setDefaultStyleSheet(viewer->document()->defaultStyleSheet());
    written.setHtml(page);
    QCOMPARE(viewer->document()->toHtml(), written.toHtml());
    QVERIFY(viewer->toPlainText().contains(text));
}

// A page shown after another that was scrolled down begins at its top.
void TestHtmlViewer::newPageShowsFromItsTop()
{
    HtmlViewer viewer;
    viewer.setImagesDir(m_images);
    viewer.resize(400, 300);
    viewer.show();
    // 500 paragraphs, far taller than the 300 px window, so the scroll bar has room to move.
    const QString page = QStringLiteral("<p>Oak</p>").repeated(500);
    viewer.loadFromString(page);
    viewer.grab();
    // Scrolled to the bottom; the check that follows makes sure the scroll actually happened.
    viewer.verticalScrollBar()->setValue(viewer.verticalScrollBar()->maximum());
    QVERIFY(viewer.verticalScrollBar()->value() > 0);
    // One more paragraph, so the new page is a different text and not the same one loaded again.
    viewer.loadFromString(page + QStringLiteral("<p>Ash</p>"));
    viewer.grab();
    QCOMPARE(viewer.verticalScrollBar()->value(), 0);
}

void TestHtmlViewer::pageShowsNoPictureFromOutside()
{
    // Neither as a picture nor as a background may a file outside the folder be shown,
    // whatever the text layout does with a reference that the viewer refused.
    const QString secret = QDir(m_root.path()).filePath(QStringLiteral("secret.png"));
    HtmlViewer viewer;
    viewer.setImagesDir(m_images);
    viewer.resize(300, 200);
    viewer.loadFromString(QStringLiteral(
        "<html><body background=\"%1\"><img src=\"%1\" width=\"40\" height=\"30\">"
        "<img src=\"file://%1\" width=\"40\" height=\"30\"><img src=\"missing.png\">"
        "<table background=\"%1\"><tr><td>cell</td></tr></table></body></html>").arg(secret));
    // Every pixel of the painted window is scanned for secret.png's magenta.
    const QImage shot = viewer.grab().toImage();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            QVERIFY2(shot.pixelColor(x, y) != QColor(255, 0, 255), "a picture from outside is shown");
    // pictureBitmap refuses the absolute path too, not only the painting.
    QVERIFY(viewer.pictureBitmap(secret).isNull());
    QVERIFY(viewer.pictureBitmap(QStringLiteral("missing.png")).isNull());
}

// The images folder is a name of the data folder like any other: one that is a link out of
// it shows nothing from where it leads, one that leads elsewhere inside it is followed.
void TestHtmlViewer::imagesFolderLeadingOutShowsNothing()
{
    QTemporaryDir dir;
    // Canonical, so links already on the temporary folder's own path do not count as leading out
    // of data.
    const QString root = QFileInfo(dir.path()).canonicalFilePath() + '/';
    QVERIFY(QDir().mkpath(root + "data/pictures"));
    QVERIFY(QDir().mkpath(root + "elsewhere"));
    QImage secret(40, 30, QImage::Format_RGB32);
    secret.fill(QColor(255, 0, 255));
    // The magenta picture lies in "elsewhere", outside data.
    QVERIFY(secret.save(root + "elsewhere/oak.png"));
    // The green picture lies inside data, in "pictures".
    QVERIFY(m_oak.save(root + "data/pictures/oak.png"));
    // data/images is a link to elsewhere, so the images folder name leads out of data.
    QVERIFY(QFile::link(root + "elsewhere", root + "data/images"));
    const QString images = root + "data/images/";

    // The name is plain and the file exists through the link, yet the resolver, the request and
    // the viewer each refuse it.
    QCOMPARE(resolveImagePath(images, QStringLiteral("oak.png")), QString());
    QByteArray stream;
    QVERIFY(!ViewerImageRequest(images, QStringLiteral("oak.png"), stream));
    HtmlViewer viewer;
    viewer.setImagesDir(images);
    viewer.resize(300, 200);
    viewer.loadFromString(QStringLiteral("<html><body><img src=\"oak.png\" width=\"40\" height=\"30\"></body></html>"));
    const QImage shot = viewer.grab().toImage();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            QVERIFY2(shot.pixelColor(x, y) != QColor(255, 0, 255), "a picture from outside is shown");
    QVERIFY(viewer.pictureBitmap(QStringLiteral("oak.png")).isNull());

    // Relinked to the relative target "pictures", which stays inside data. The same images path
    // then leads to the green file.
    QVERIFY(QFile::remove(root + "data/images"));
    QVERIFY(QFile::link("pictures", root + "data/images"));
    QVERIFY(ViewerImageRequest(images, QStringLiteral("oak.png"), stream));
    // The request returns the green picture's bytes, so the link was followed to data/pictures.
    QCOMPARE(QImage::fromData(stream), m_oak);
}

// A page's style sheets and its references to pipes, devices and oversized pictures are
// never opened: the page shows at once, without those pictures.
void TestHtmlViewer::pageOpensNoOtherFile()
{
    const QString pipe = QDir(m_root.path()).filePath(QStringLiteral("pipe"));
    // A named pipe: opening it to read would wait for a writer, so the page must never open it.
    makeFifo(pipe);
    // A second pipe inside images under a picture's name.
    makeFifo(m_images + QStringLiteral("pipe.png"));
    QFile big(m_images + QStringLiteral("big.png"));
    // A file one byte over the size limit for page pictures, made by resizing without writing
    // picture data.
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(MaxPageImageBytes + 1));
    big.close();
    // If anything opened a pipe or /dev/zero the load would hang, and the guard is there for that.
    const HangGuard guard;
    HtmlViewer viewer;
    viewer.setImagesDir(m_images);
    viewer.resize(300, 200);
    viewer.loadFromString(QStringLiteral(
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">"
        "<link rel=\"stylesheet\" href=\"file://%1\"><link rel=\"stylesheet\" href=\"/dev/zero\"></head>"
        "<body><img src=\"pipe.png\"><img src=\"big.png\"><img src=\"oak.png\"></body></html>").arg(pipe));
    // grab lays out and paints, so any file the layout tried to open would be opened here.
    viewer.grab();
    QVERIFY(viewer.pictureBitmap(QStringLiteral("pipe.png")).isNull());
    QVERIFY(viewer.pictureBitmap(QStringLiteral("big.png")).isNull());
    // The good picture still loads, so refusing the others did not stop the page's pictures as a
    // whole.
    QCOMPARE(viewer.pictureBitmap(QStringLiteral("oak.png")).size(), QSize(40, 30));
    // Removed so the pipe and the large file do not stay in the shared folder for later tests.
    QFile::remove(m_images + QStringLiteral("pipe.png"));
    QFile::remove(m_images + QStringLiteral("big.png"));
}

void TestHtmlViewer::startSettings()
{
    HtmlViewer viewer;
    // The values a fresh viewer starts with, before any stored preferences are applied.
    QCOMPARE(viewer.objectName(), QStringLiteral("Viewer"));
    QCOMPARE(viewer.defaultFontName(), QStringLiteral("Comic Sans MS"));
    QCOMPARE(viewer.defaultFontSize(), 14);
    QCOMPARE(viewer.document()->defaultFont().pointSize(), 14);
    QCOMPARE(viewer.fixedFontName(), QStringLiteral("Courier New"));
    // Colours are Windows values that keep red in the low byte and blue in the high byte, so
    // 0xFFEAD9 becomes red D9, green EA, blue FF.
    QCOMPARE(viewer.defaultBackgroundValue(), 0xFFFFFFu);
    QCOMPARE(viewer.printMargins(), QMarginsF(2.0, 2.0, 2.0, 2.0));
    QCOMPARE(viewer.printScale(), 1.0);
    QVERIFY(!viewer.openLinks());
    // The caption ends in a space.
    QCOMPARE(viewer.CopyImage1->text(), QStringLiteral("Copy picture "));
    // The copy item stays off until a popup is prepared over a picture that decodes.
    QVERIFY(!viewer.CopyImage1->isEnabled());

    viewer.setDefaultBackgroundValue(0xFFEAD9);
    // The viewer paints its base in the converted colour.
    QCOMPARE(viewer.palette().color(QPalette::Base), QColor(0xD9, 0xEA, 0xFF));
}

namespace {

// A viewport point over the first picture of the page, or (-1, -1).
QPoint findPicture(const HtmlViewer &viewer, const QString &source)
{
    // Scans the viewport's top-left 200 x 80 in steps of 2 px, and the first hit in row order
    // wins, so the pictures must lie near the top of a short page.
    for (int y = 0; y < 80; y += 2)
        for (int x = 0; x < 200; x += 2)
            if (viewer.pictureAt(QPoint(x, y)) == source)
                return {x, y};
    return {-1, -1};
}

} // namespace

void TestHtmlViewer::leftClickOnPicture()
{
    HtmlViewer viewer;
    viewer.setImagesDir(m_images);
    viewer.resize(300, 200);
    // "OAK.png" in capitals checks that the click finds the file regardless of case. The outside
    // picture gets a 40 x 30 box so it has a place to click.
    viewer.loadFromString(QStringLiteral(
        "<html><body><img src=\"OAK.png\"> <img src=\"../secret.png\" width=\"40\" "
        "height=\"30\"><p>text under the pictures</p></body></html>"));
    viewer.show();
    // Waits for exposure so that the click reaches a laid-out viewport.
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    // Counts every pictureClicked signal from here on.
    QSignalSpy clicked(&viewer, &HtmlViewer::pictureClicked);
    const QPoint oak = findPicture(viewer, QStringLiteral("OAK.png"));
    QVERIFY(oak.x() >= 0);
    QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, oak);
    QCOMPARE(clicked.size(), 1);
    // The signal carries the resolved file, so its canonical path matches oak.png even though the
    // page wrote "OAK.png".
    QCOMPARE(QFileInfo(clicked[0][0].toString()).canonicalFilePath(),
             QFileInfo(m_images + QStringLiteral("oak.png")).canonicalFilePath());

    // A right click, a click beside the pictures and a picture outside the folder: nothing.
    QTest::mouseClick(viewer.viewport(), Qt::RightButton, {}, oak);
    // Bottom right, where the short page has nothing.
    QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, QPoint(250, 150));
    // pictureAt still reports the refused source, so its box can be found and clicked.
    const QPoint outside = findPicture(viewer, QStringLiteral("../secret.png"));
    QVERIFY(outside.x() >= 0);
    QTest::mouseClick(viewer.viewport(), Qt::LeftButton, {}, outside);
    // The right click, the blank spot and the outside picture together added no signal.
    QCOMPARE(clicked.size(), 1);
}

void TestHtmlViewer::picturePopup()
{
    HtmlViewer viewer;
    viewer.setImagesDir(m_images);
    viewer.resize(300, 200);
    viewer.loadFromString(QStringLiteral(
        "<html><body><img src=\"oak.png\"> <img src=\"bad.png\" width=\"40\" height=\"30\">"
        "</body></html>"));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    const QPoint bad = findPicture(viewer, QStringLiteral("bad.png"));
    QVERIFY(bad.x() >= 0);
    // bad.png resolves but does not decode, so no popup is prepared and the copy item stays off.
    QVERIFY(!viewer.preparePicturePopup(bad));
    QVERIFY(!viewer.CopyImage1->isEnabled());
    // A corner point with no picture under it.
    QVERIFY(!viewer.preparePicturePopup(QPoint(290, 190)));

    const QPoint oak = findPicture(viewer, QStringLiteral("oak.png"));
    QVERIFY(viewer.preparePicturePopup(oak));
    QVERIFY(viewer.CopyImage1->isEnabled());
    // Cleared first, so any image found afterwards came from the copy item.
    QGuiApplication::clipboard()->clear();
    viewer.CopyImage1->trigger();
    // Converted because the clipboard may return the image in another format than the one saved.
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             m_oak);
}

void TestHtmlViewer::backgroundItems_data()
{
    // Column order: the Windows colour value, the index of its item in the background menu, and
    // the same colour as a QColor.
    QTest::addColumn<quint32>("color");
    QTest::addColumn<int>("tick");
    QTest::addColumn<QColor>("rgb");

    QTest::newRow("white") << 0xFFFFFFu << 0 << QColor(255, 255, 255);
    QTest::newRow("pale blue") << 0xFFEAD9u << 1 << QColor(0xD9, 0xEA, 0xFF);
    QTest::newRow("pale yellow") << 0xE1FFFFu << 2 << QColor(0xFF, 0xFF, 0xE1);
    // A colour none of the menu's items use, so no item is ticked, shown by -1.
    QTest::newRow("other") << 0x123456u << -1 << QColor(0x56, 0x34, 0x12);
}

void TestHtmlViewer::backgroundItems()
{
    QFETCH(quint32, color);
    QFETCH(int, tick);
    QFETCH(QColor, rgb);
    // Checks both ways: value to tick, value to QColor, and QColor back to the same value.
    QCOMPARE(InfoBackgroundTick(color), tick);
    QCOMPARE(colorFromWindowsValue(color), rgb);
    QCOMPARE(ColorToWindowsValue(rgb), color);
    if (tick >= 0) {
        // For a menu colour, looking up the item's tag gives the value back.
        QCOMPARE(InfoBackgroundForTag(InfoBackgrounds[tick].tag), color);
    }
    // Tag 3 names no background item, so the lookup gives an empty optional.
    QVERIFY(!InfoBackgroundForTag(3).has_value());
}

void TestHtmlViewer::textSizeItems()
{
    // The listed sizes 10, 12 and 14 tick their own items; any other size, such as 11, ticks item
    // 3, "Other..".
    QCOMPARE(InfoTextSizeTick(10), 0);
    QCOMPARE(InfoTextSizeTick(12), 1);
    QCOMPARE(InfoTextSizeTick(14), 2);
    QCOMPARE(InfoTextSizeTick(11), 3);
    QCOMPARE(QString::fromLatin1(InfoTextSizes[3].caption), QStringLiteral("Other.."));

    HtmlViewer viewer;
    // A listed size changes only the size and keeps the family.
    QVERIFY(ApplyInfoTextSize(viewer, 12));
    QCOMPARE(viewer.defaultFontSize(), 12);
    QCOMPARE(viewer.defaultFontName(), QStringLiteral("Comic Sans MS"));
    // 99 is neither a listed size nor 0, so it is refused and the size stays 12.
    QVERIFY(!ApplyInfoTextSize(viewer, 99));
    QCOMPARE(viewer.defaultFontSize(), 12);

    QFont offered;
    // The chooser records the font it is offered and cancels.
    auto cancel = [&](const QFont &initial) -> std::optional<QFont> {
        offered = initial;
        return std::nullopt;
    };
    // Size 0 asks the chooser for a font. The cancelled choice changes nothing and returns false,
    // and the font offered was the viewer's current family and size.
    QVERIFY(!ApplyInfoTextSize(viewer, 0, cancel));
    QCOMPARE(offered.family(), QStringLiteral("Comic Sans MS"));
    QCOMPARE(offered.pointSize(), 12);
    QCOMPARE(viewer.defaultFontSize(), 12);

    // A chooser that always returns another family at 17 points.
    auto choose = [](const QFont &) -> std::optional<QFont> {
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPointSize(17);
        return font;
    };
    QVERIFY(ApplyInfoTextSize(viewer, 0, choose));
    QCOMPARE(viewer.defaultFontName(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(viewer.defaultFontSize(), 17);
    // 17 is no listed size, so the result ticks "Other..".
    QCOMPARE(InfoTextSizeTick(viewer.defaultFontSize()), 3);
}

// "Other.." opens on the page font in use, shown through its stand-in; OK without a
// change keeps the font's own name and changes nothing; the stand-in of another Windows
// font is kept under that font's name.
void TestHtmlViewer::otherFontDialogStartsOnPageFont()
{
    FontStandIns::install();
    const auto uninstall = qScopeGuard([] {
        for (const FontStandIns::StandIn &standIn : FontStandIns::table())
            QFont::removeSubstitutions(standIn.windowsFamily);
    });
    HtmlViewer viewer;
    viewer.setDefaultFont(QStringLiteral("Comic Sans MS"), 13);
    QFont shown;
    // The callback runs on the next modal dialog: it records the font the dialog opens on and
    // accepts it unchanged.
    onNextModal([&shown](QWidget *dialog) {
        auto *fonts = qobject_cast<QFontDialog *>(dialog);
        QVERIFY(fonts);
        shown = fonts->currentFont();
        fonts->accept();
    });
    // Accepting without a change returns false and applies nothing.
    QVERIFY(!ApplyInfoTextSize(viewer, 0));
    QCOMPARE(shown.family(), QStringLiteral("Comic Neue"));
    QCOMPARE(shown.pointSize(), 13);
    QCOMPARE(viewer.defaultFontName(), QStringLiteral("Comic Sans MS"));
    QCOMPARE(viewer.defaultFontSize(), 13);

    onNextModal([](QWidget *dialog) {
        auto *fonts = qobject_cast<QFontDialog *>(dialog);
        QVERIFY(fonts);
        fonts->setCurrentFont(QFont(QStringLiteral("Liberation Sans"), 11));
        fonts->accept();
    });
    QVERIFY(ApplyInfoTextSize(viewer, 0));
    // Stored under the Windows family that the chosen font stands in for.
    QCOMPARE(viewer.defaultFontName(), QStringLiteral("Arial"));
    QCOMPARE(viewer.defaultFontSize(), 11);

    // Cancelled: nothing changes.
    onNextModal([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    QVERIFY(!ApplyInfoTextSize(viewer, 0));
    QCOMPARE(viewer.defaultFontName(), QStringLiteral("Arial"));
}

QTEST_MAIN(TestHtmlViewer)
#include "tst_htmlviewer.moc"
