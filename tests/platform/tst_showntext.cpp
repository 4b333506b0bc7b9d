#include "shownastext.h"
#include "shownlabel.h"
#include "showntext.h"
#include "specialfiles.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <QtTest>

// Text from a file or the user, given to a label, a menu item or a window caption, is shown
// exactly as written.
class TestShownText : public QObject
{
    Q_OBJECT

private slots:
    // A label left on Qt's automatic format reads the picture that a text names (the
    // record of opened files sees it); ShownText's label shows the text and reads nothing.
    void labelShowsMarkupAsText_data()
    {
        QTest::addColumn<bool>("shownAsText");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("automatic format") << false << QStringList{QStringLiteral("picture.png")};
        QTest::newRow("ShownText::label") << true << QStringList();
    }

    void labelShowsMarkupAsText()
    {
        QFETCH(bool, shownAsText);
        QFETCH(QStringList, opened);
        QTemporaryDir dir;
        QFile picture(dir.filePath(QStringLiteral("picture.png")));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write("not decoded: the opening is what counts");
        picture.close();
        OpenedFiles record(dir.path());
        const QString text = QStringLiteral("Group selected: <img src=\"%1\">").arg(picture.fileName());

        QWidget window;
        QLabel *label = shownAsText ? ShownText::label(&window, QStringLiteral("GroupLabel"), text)
                                    : new QLabel(text, &window);
        QCOMPARE(ShownAsText::labelsShowing(dir.path()).size(), 1);
        QCOMPARE(ShownAsText::readAsHtml({label}).isEmpty(), shownAsText);
        ShownAsText::layOutAndPaintAll();
        QCOMPARE(record.names(), opened);
        if (shownAsText) {
            QCOMPARE(label->objectName(), QStringLiteral("GroupLabel"));
            QCOMPARE(label->text(), text);
        }
    }

    void menuItemShowsAmpersands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << QStringLiteral("Tom & Jerry");
        QTest::newRow("before a letter") << QStringLiteral("A&B");
        QTest::newRow("doubled") << QStringLiteral("A&&B");
        QTest::newRow("at the end") << QStringLiteral("Stock &");
        QTest::newRow("none") << QStringLiteral("Master");
    }

    void menuItemShowsAmpersands()
    {
        QFETCH(QString, text);
        QAction item(ShownText::menuItem(text));
        QCOMPARE(item.iconText(), text); // what a menu shows, its key marks taken out
    }

    void captionShowsModifiedMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << QStringLiteral("Quarrix [a[*].pjx]");
        QTest::newRow("two") << QStringLiteral("[*][*]");
        QTest::newRow("three apart") << QStringLiteral("[*] x [*] y [*]");
        QTest::newRow("none") << QStringLiteral("Quarrix [untitled]");
    }

    void captionShowsModifiedMarks()
    {
        QFETCH(QString, text);
        for (const bool modified : {false, true}) {
            if (modified && !text.contains(QLatin1String("[*]")))
                continue; // no place for the mark
            QWidget window;
            window.setWindowTitle(ShownText::caption(text));
            window.setWindowModified(modified);
            window.winId();
            QCOMPARE(window.windowHandle()->title(), text);
        }
    }
};

QTEST_MAIN(TestShownText)
#include "tst_showntext.moc"
