/*
 * Tests `TSplashFrm` and `TAboutFrm` against pictures written into `data/images` of a program
 * folder inside a temporary directory. `initTestCase` builds that folder and points `Paths` at it.
 * `init` empties it before every test or data row, and `cleanup` undoes the linked images folder
 * that one refused case sets up. `writePicture` writes a solid-colour PNG, and
 * `writeRefusedPicture` sets up the cases both forms must treat as having no picture. The splash
 * takes the picture's size or falls back to 400 × 300. The About form paints a frame over its
 * picture and keeps fixed texts and positions.
 */
#include <QtTest>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "aboutform.h"
#include "paths.h"
#include "sharedsettings.h"
#include "splashform.h"

// The About and splash forms, with the picture in the data folder of a program folder of
// the test's own.
class TestSharedForms : public QObject
{
    Q_OBJECT
private:
    // Everything the tests write lives under this directory, which is deleted along with the test
    // object.
    QTemporaryDir m_dir;
    QString m_images;

    void writePicture(int width, int height, QColor colour, const char *name = "Splash.png")
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(colour);
        // `m_images` ends with a slash, so the file name is appended directly.
        QVERIFY(image.save(m_images + name, "PNG"));
    }

    // A "Splash.png" that the forms show as no picture: "bad" does not decode, "linkOut" is
    // a link to a picture outside the images folder, "imagesOut" a picture in a folder
    // outside the data folder that the images folder is a link to, "oversized" is a
    // picture with more bytes behind it than a page's picture may have; "" writes none.
    void writeRefusedPicture(const QString &kind)
    {
        const QString path = m_images + "Splash.png";
        if (kind == "bad") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The bytes start with the PNG signature, so the file looks like a PNG but fails to
            // decode.
            file.write("\x89PNG\r\n\x1a\nnot really");
        } else if (kind == "linkOut") {
            const QString outside = Paths::asFolder(m_dir.path()) + "outside.png";
            QImage image(300, 200, QImage::Format_ARGB32);
            image.fill(Qt::darkGreen);
            QVERIFY(image.save(outside, "PNG"));
            // The link sits in the images folder, but its target is in the temporary directory's
            // root, outside the data folder.
            QVERIFY(QFile::link(outside, path));
        } else if (kind == "imagesOut") {
            // `chopped(1)` drops the trailing slash, so the rename and the link act on the folder
            // itself.
            const QString folder = m_images.chopped(1);
            const QString outside = Paths::asFolder(m_dir.path()) + "outsideimages";
            QVERIFY(QDir().mkpath(outside));
            // The real folder is set aside as ".kept" and replaced by a link. The picture written
            // next therefore lands in "outsideimages", and `cleanup` swaps the folders back.
            QVERIFY(QDir().rename(folder, folder + ".kept"));
            QVERIFY(QFile::link(outside, folder));
            writePicture(300, 200, Qt::darkGreen);
        } else if (kind == "oversized") {
            writePicture(300, 200, Qt::darkGreen);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The valid PNG stays at the front of the file, so only its 70 MiB length makes it
            // refused.
            QVERIFY(file.resize(qint64(70) * 1024 * 1024)); // sparse
        }
    }

private slots:
    void initTestCase()
    {
        const QString program = Paths::asFolder(m_dir.path()) + "prog/";
        m_images = program + "data/images/";
        QVERIFY(QDir().mkpath(m_images));
        Paths::setProgramFolder(program);
    }
    void init()
    {
        QDir images(m_images);
        // `QDir::System` also lists broken symbolic links, so a link left by an earlier row is
        // removed too.
        for (const QString &name : images.entryList(QDir::Files | QDir::System))
            images.remove(name);
    }
    void cleanup()
    {
        const QString folder = m_images.chopped(1);
        // Only the "imagesOut" case turns the images folder into a link. Restoring it here gives
        // the next row a real folder again.
        if (QFileInfo(folder).isSymLink()) {
            QVERIFY(QFile::remove(folder));
            QVERIFY(QDir().rename(folder + ".kept", folder));
        }
    }
    void cleanupTestCase() { Paths::setProgramFolder(QString()); }

    void splashTakesPictureSize_data()
    {
        QTest::addColumn<QString>("picture"); // "": none, "bad": not a PNG, else "WxH" (stored as "splash.PNG" when lower)
        QTest::addColumn<QSize>("size");
        QTest::newRow("300 x 200") << "300x200" << QSize(300, 200);
        // The file is written as "splash.PNG" and still found, so the picture's name is matched
        // without regard to case.
        QTest::newRow("name in other case") << "lower" << QSize(120, 90);
        QTest::newRow("no picture") << "" << QSize(400, 300);
        QTest::newRow("picture that does not decode") << "bad" << QSize(400, 300);
        QTest::newRow("link to a picture outside") << "linkOut" << QSize(400, 300);
        QTest::newRow("images folder that is a link outside") << "imagesOut" << QSize(400, 300);
        QTest::newRow("larger than a page's picture") << "oversized" << QSize(400, 300);
    }
    void splashTakesPictureSize()
    {
        QFETCH(QString, picture);
        QFETCH(QSize, size);
        if (picture == "300x200")
            writePicture(300, 200, Qt::darkGreen);
        else if (picture == "lower")
            writePicture(120, 90, Qt::darkGreen, "splash.PNG");
        else
            writeRefusedPicture(picture);
        TSplashFrm splash;
        QCOMPARE(splash.size(), size);
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        // The test infers whether a picture is shown from the size alone, so no row may use a 400
        // × 300 picture.
        const bool shown = size != QSize(400, 300);
        QCOMPARE(splash.Image1->pixmap().isNull(), !shown);
        if (shown)
            QCOMPARE(splash.Image1->geometry(), QRect(QPoint(0, 0), size));
        splash.showAndPaint();
        QVERIFY(splash.isVisible());
    }

    void aboutPaintsFrameOverPicture()
    {
        // A 200 × 120 solid red picture leaves only the frame's pixels in other colours.
        writePicture(200, 120, QColor(200, 0, 0));
        TAboutFrm about(nullptr, TAboutFrm::Program::Viewer);
        const QImage &image = about.picture();
        QCOMPARE(image.size(), QSize(200, 120));
        QCOMPARE(about.Pic->size(), QSize(200, 120));
        const QRgb white = 0xFFFFFFFF, grey = 0xFF7F7F7F, red = qRgb(200, 0, 0);
        struct Pixel { int x, y; QRgb colour; };
        // The frame is 10 pixels of white on each side: x 9 is white and x 10 red, x 190 white and
        // x 189 red, and likewise y 9, 10, 109 and 110. Over that, the last row (y 119) is grey
        // across the full width, while y 118 is still white.
        const Pixel pixels[] = {
            {0, 0, white}, {199, 0, white}, {9, 60, white}, {190, 60, white}, {100, 9, white},
            {100, 110, white}, {0, 118, white}, {199, 118, white},
            {0, 119, grey}, {100, 119, grey}, {199, 119, grey},
            {10, 10, red}, {189, 109, red}, {100, 60, red},
        };
        // On failure the message gives the actual colour as eight hex digits, in the same ARGB
        // form as the expected values.
        for (const Pixel &p : pixels)
            QVERIFY2(image.pixel(p.x, p.y) == p.colour,
                     qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(p.x).arg(p.y).arg(image.pixel(p.x, p.y), 8, 16)));
    }

    void aboutWithoutPicture_data()
    {
        QTest::addColumn<QString>("picture"); // as splashTakesPictureSize's
        QTest::newRow("no picture") << "";
        QTest::newRow("picture that does not decode") << "bad";
        QTest::newRow("link to a picture outside") << "linkOut";
        QTest::newRow("images folder that is a link outside") << "imagesOut";
        QTest::newRow("larger than a page's picture") << "oversized";
    }
    void aboutWithoutPicture()
    {
        QFETCH(QString, picture);
        writeRefusedPicture(picture);
        TAboutFrm about(nullptr, TAboutFrm::Program::Viewer);
        QVERIFY(about.picture().isNull());
        // With no picture, the label keeps a fixed geometry instead of taking the picture's size.
        QCOMPARE(about.Pic->geometry(), QRect(1, 3, 505, 336));
        QVERIFY(about.Pic->pixmap().isNull());
    }

    void aboutTextsAndLayout_data()
    {
        QTest::addColumn<int>("program");
        QTest::addColumn<QPoint>("versionAt");
        QTest::addColumn<bool>("dataEditor");
        // The editor's version label sits lower and one pixel further left than the viewer's, next
        // to the extra "Data Editor" label.
        QTest::newRow("viewer") << int(TAboutFrm::Program::Viewer) << QPoint(210, 358) << false;
        QTest::newRow("editor") << int(TAboutFrm::Program::Editor) << QPoint(209, 383) << true;
    }
    void aboutTextsAndLayout()
    {
        QFETCH(int, program);
        QFETCH(QPoint, versionAt);
        QFETCH(bool, dataEditor);
        TAboutFrm about(nullptr, TAboutFrm::Program(program));
        QCOMPARE(about.windowTitle(), QStringLiteral("About"));
        QCOMPARE(about.size(), QSize(505, 411));
        // Our programs always carry their version.
        QCOMPARE(about.VersionLabel->text(), QStringLiteral("Version " PROJECT_VERSION_TEXT ".0"));
        QCOMPARE(about.VersionLabel->pos(), versionAt);
        QCOMPARE(about.Label1->text(), QStringLiteral("https://www.orvane.example"));
        QCOMPARE(about.Label1->pos(), QPoint(13, 356));
        // The viewer form has no `Label2` at all, so the text is read only for the editor.
        QCOMPARE(about.Label2 != nullptr, dataEditor);
        if (dataEditor)
            QCOMPARE(about.Label2->text(), QStringLiteral("Data Editor"));
        QCOMPARE(about.SpTBXSpeedButton1->text(), QStringLiteral("Close"));
        QCOMPARE(about.SpTBXSpeedButton1->geometry(), QRect(378, 362, 104, 31));
    }

    void closeButtonEndsWithOk()
    {
        TAboutFrm about(nullptr, TAboutFrm::Program::Viewer);
        // A zero-delay single shot runs only once `exec` has started its event loop, so the click
        // reaches a running dialog. The 1 it returns is `QDialog::Accepted`.
        QTimer::singleShot(0, about.SpTBXSpeedButton1, &QPushButton::click);
        QCOMPARE(about.exec(), 1);
    }
};

// `QTEST_MAIN` provides the `QApplication` these widget forms need.
QTEST_MAIN(TestSharedForms)
#include "tst_sharedforms.moc"
