/*
 * Tests the enlarged-picture window. bigPicClientSize is the pure sizing rule. LoadBigPicture
 * fills a form from a file that must lie inside an images folder. ShowBigPicture opens such a
 * window. initTestCase writes one 400 × 300 solid picture into the images folder and a copy into a
 * second folder outside it. The tests check the form's size, the aspect of the drawn picture, and
 * that bad files throw an Exception naming the file and a reason, leaving no picture and no stray
 * window.
 */
#include "bigpic.h"

#include "exception.h"
#include "specialfiles.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

class TestBigPic : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clientSize_data();
    void clientSize();
    void loadSizesTheForm();
    void pictureFillsTheControlWithItsAspect();
    void badPictures_data();
    void badPictures();
    void imagesFolderLeadingOut();

private:
    QByteArray pictureFileBytes() const;

    QTemporaryDir m_dir; // the images folder
    // The copy here is the target of links that lead out of the images folder.
    QTemporaryDir m_outside;
    QString m_good;
};

void TestBigPic::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_good = m_dir.filePath(QStringLiteral("good.png"));
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    QVERIFY(picture.save(m_good));
    QVERIFY(picture.save(m_outside.filePath(QStringLiteral("good.png"))));
}

// Reads the good picture's bytes, or gives an empty array if the open fails. The oversized case
// uses them so its file starts with a real picture header.
QByteArray TestBigPic::pictureFileBytes() const
{
    QFile file(m_good);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestBigPic::clientSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("workArea");
    QTest::addColumn<QSize>("client");

    // A picture is doubled when its doubled height fits three quarters of the work area's height
    // (400×300 becomes 800×600, since 600 ≤ 750). Otherwise the height is set to that three
    // quarters, then narrowed to the work area's width. For 2000×500: height 750 gives width 3000,
    // which is cut to 1280 wide and 1280×500/2000 = 320 high.
    QTest::newRow("twice the height is smaller") << QSize(400, 300) << QSize(1280, 1000) << QSize(800, 600);
    QTest::newRow("too wide: narrowed") << QSize(2000, 500) << QSize(1280, 1000) << QSize(1280, 320);
    QTest::newRow("tall picture") << QSize(1000, 3000) << QSize(1280, 1000) << QSize(250, 750);
    QTest::newRow("twice the height equals") << QSize(300, 375) << QSize(1280, 1000) << QSize(600, 750);
    // Three quarters of 1006 is 754.5, rounded half to even to 754. Of 1002 it is 751.5, rounded
    // to 752.
    QTest::newRow("three quarters, half to even down") << QSize(1000, 1000) << QSize(2000, 1006) << QSize(754, 754);
    QTest::newRow("three quarters, half to even up") << QSize(1000, 1000) << QSize(2000, 1002) << QSize(752, 752);
    // A 3×50 picture at 75 high is 4.5 wide, giving 4. A 1×50 picture is 1.5, giving 2. In the
    // last row, 3 wide × 1/2 gives 1.5 high, which becomes 2.
    QTest::newRow("width, half to even down") << QSize(3, 50) << QSize(100, 100) << QSize(4, 75);
    QTest::newRow("width, half to even up") << QSize(1, 50) << QSize(100, 100) << QSize(2, 75);
    QTest::newRow("narrowed height, half to even") << QSize(2, 1) << QSize(3, 1000) << QSize(3, 2);
}

void TestBigPic::clientSize()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, workArea);
    QTEST(bigPicClientSize(picture, workArea), "client");
}

void TestBigPic::loadSizesTheForm()
{
    TBigPicFrm form;
    QCOMPARE(form.windowTitle(), QStringLiteral(" "));
    // A missing file gives false, not an exception, and leaves the picture empty.
    QVERIFY(!LoadBigPicture(form, m_dir.path(), m_dir.filePath(QStringLiteral("missing.png")), QRect(0, 0, 1280, 1000)));
    QVERIFY(form.MagPic->picture().isNull());

    QVERIFY(LoadBigPicture(form, m_dir.path(), m_good, QRect(0, 0, 1280, 1000)));
    // The form takes the doubled client size while the picture keeps its own 400×300.
    QCOMPARE(form.size(), QSize(800, 600));
    QCOMPARE(form.MagPic->picture().size(), QSize(400, 300));
}

void TestBigPic::pictureFillsTheControlWithItsAspect()
{
    TBigPicFrm form;
    QVERIFY(LoadBigPicture(form, m_dir.path(), m_good, QRect(0, 0, 1280, 1000)));
    form.resize(800, 400);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.MagPic->size(), QSize(800, 400));
    // In an 800×400 control the 4:3 picture is 400 high and 533 wide (533.3 truncated). It is
    // centred at (800−533)/2 = 133.
    QCOMPARE(form.MagPic->pictureRect(), QRect(133, 0, 533, 400));

    const QImage shot = form.MagPic->grab().toImage();
    // The centre is the picture's colour, and x = 20 lies in the empty margin.
    QCOMPARE(shot.pixelColor(400, 200), QColor(200, 40, 40));
    QVERIFY(shot.pixelColor(20, 200) != QColor(200, 40, 40));
}

// A picture that cannot be decoded, one larger than a page may show, and one that a link
// leads out of the images folder: refused with a message naming the file; nothing is read
// from outside and nothing past the bound.
void TestBigPic::badPictures_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("kind"); // "file", "oversized", "link", "pipe"
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty file") << QByteArray() << "file" << "";
    QTest::newRow("not a picture") << QByteArray("GIF89a but not really") << "file" << "";
    QTest::newRow("larger than a page's picture") << QByteArray() << "oversized"
                                                  << "It is larger than 67108864 bytes.";
    QTest::newRow("link to a picture outside") << QByteArray() << "link" << "It leads out of the images folder";
    QTest::newRow("pipe") << QByteArray() << "pipe" << "It is not a regular file.";
}

void TestBigPic::badPictures()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(QStringLiteral("bad.png"));
    // Clears the file left by the previous row, as QFile::link does not replace an existing file.
    QFile::remove(path);
    if (kind == QLatin1String("link")) {
        QVERIFY(m_outside.isValid());
        QVERIFY(QFile::link(m_outside.filePath(QStringLiteral("good.png")), path));
    } else if (kind == QLatin1String("pipe")) {
        makeFifo(path);
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(kind == QLatin1String("oversized") ? pictureFileBytes() : content);
        // A sparse file: a real picture's header with 70 MB behind it.
        if (kind == QLatin1String("oversized"))
            QVERIFY(file.resize(qint64(70) * 1024 * 1024));
        file.close();
    }

    const HangGuard guard;
    TBigPicFrm form;
    // LoadBigPicture must throw and leave the form without a picture. ShowBigPicture must then let
    // the Exception out with the path and the row's reason in its message. An empty reason matches
    // any message.
    QVERIFY_THROWS_EXCEPTION(Exception, LoadBigPicture(form, m_dir.path(), path, QRect(0, 0, 1280, 1000)));
    QVERIFY(form.MagPic->picture().isNull());
    try {
        ShowBigPicture(m_dir.path(), path);
        QFAIL("no error for a picture that is refused");
    } catch (const Exception &e) {
        QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
    QFile::remove(path);
    // No window was left open; a missing file does nothing at all.
    ShowBigPicture(m_dir.path(), m_dir.filePath(QStringLiteral("missing.png")));
    // The only TBigPicFrm allowed among the top-level widgets is this test's own form.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<TBigPicFrm *>(widget) || widget == &form);
}

// The images folder is a name of the data folder that holds it: one that is a link out of
// it shows no picture from where it leads.
void TestBigPic::imagesFolderLeadingOut()
{
    QTemporaryDir data;
    const QString images = data.filePath(QStringLiteral("images")) + QLatin1Char('/');
    // chopped(1) drops the trailing slash so the link is made at the folder's own name.
    QVERIFY(QFile::link(m_outside.path(), images.chopped(1)));
    TBigPicFrm form;
    try {
        LoadBigPicture(form, images, images + QStringLiteral("good.png"), QRect(0, 0, 1280, 1000));
        QFAIL("a picture from outside is shown");
    } catch (const Exception &e) {
        QVERIFY2(e.message().contains(QStringLiteral("It leads out of the images folder")), qPrintable(e.message()));
    }
    QVERIFY(form.MagPic->picture().isNull());
}

QTEST_MAIN(TestBigPic)
#include "tst_bigpic.moc"
