/*
 * Checks Prompter, which shows message boxes. It checks that displayText turns carriage returns
 * into line feeds and that closeResult gives the answer for a box closed without a button.
 * RecordingPrompter, while one exists, takes the calls in place of a real box, records each one
 * and returns queued answers. Recording prompters nest, and when the newest is destroyed the one
 * before it is current again. The real QMessageBox path is tested by acting on the box from a
 * timer while ask waits for it.
 */
#include <QtTest>
#include <QMessageBox>
#include <QPushButton>

#include "prompter.h"
#include "recordingprompter.h"

class TestPrompter : public QObject
{
    Q_OBJECT
private:
    // Runs action on the message box once it is open; returns the box's text and title.
    template<typename Action>
    static void whenBoxOpens(Action action)
    {
        // A zero timer fires only once ask has entered the box's modal loop, so the action meets
        // an open box.
        QTimer::singleShot(0, [action] {
            // The open box is the active modal widget. A failed QVERIFY here returns from the
            // lambda only.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            action(box);
        });
    }

private slots:
    void lineBreaks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // A lone carriage return becomes a line feed.
        QTest::newRow("carriage return") << "a.mdx\r is the current file" << "a.mdx\n is the current file";
        // A CR LF pair becomes a single line feed, not two.
        QTest::newRow("crlf") << "one\r\ntwo" << "one\ntwo";
        QTest::newRow("line feed kept") << "one\ntwo" << "one\ntwo";
        // Each of the two carriage returns becomes its own line feed, and the double space stays.
        QTest::newRow("double blanks kept") << "a  b\r\r" << "a  b\n\n";
    }
    void lineBreaks()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(Prompter::displayText(text), shown);
    }

    void closingAnswers_data()
    {
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<int>("result");
        // Closing picks Cancel when it is offered, otherwise No. Ok alone gives Ok, and Abort with
        // Retry gives Abort.
        QTest::newRow("yes no cancel") << unsigned(Prompter::Yes | Prompter::No | Prompter::Cancel) << int(Prompter::ResultCancel);
        QTest::newRow("yes no") << unsigned(Prompter::Yes | Prompter::No) << int(Prompter::ResultNo);
        QTest::newRow("yes cancel") << unsigned(Prompter::Yes | Prompter::Cancel) << int(Prompter::ResultCancel);
        QTest::newRow("ok") << unsigned(Prompter::Ok) << int(Prompter::ResultOk);
        QTest::newRow("abort retry") << unsigned(Prompter::Abort | Prompter::Retry) << int(Prompter::ResultAbort);
    }
    void closingAnswers()
    {
        QFETCH(unsigned, buttons);
        QFETCH(int, result);
        QCOMPARE(int(Prompter::closeResult(buttons)), result);
        // The recording prompter answers a box nobody answered as a closed box.
        RecordingPrompter prompter;
        QCOMPARE(int(Prompter::ask(nullptr, Prompter::Kind::Confirmation, "q", buttons)), result);
    }

    void recordsAndAnswersInOrder()
    {
        RecordingPrompter outer;
        {
            RecordingPrompter prompter;
            // Answers are used in order: the first confirm gets Yes and returns true, the second
            // gets No and returns false.
            prompter.answer(Prompter::ResultYes);
            prompter.answer(Prompter::ResultNo);
            QVERIFY(Prompter::confirm(nullptr, "Delete oak?"));
            QVERIFY(!Prompter::confirm(nullptr, "Delete ash?", Prompter::Yes | Prompter::Cancel, "Confirm delete"));
            Prompter::information(nullptr, "You must give the new group a name");
            Prompter::error(nullptr, "This is not a valid *.mdx data file");
            // All four calls are recorded, including the two that show information and an error.
            QCOMPARE(prompter.count(), 4);
            QCOMPARE(prompter.texts().first(), QStringLiteral("Delete oak?"));
            const RecordingPrompter::Box &second = prompter.boxes().at(1);
            QCOMPARE(second.kind, Prompter::Kind::Confirmation);
            QCOMPARE(second.caption, QStringLiteral("Confirm delete"));
            QCOMPARE(second.buttons, Prompter::Buttons(Prompter::Yes | Prompter::Cancel));
            QCOMPARE(prompter.boxes().at(2).kind, Prompter::Kind::Information);
            QCOMPARE(prompter.last().kind, Prompter::Kind::Error);
            // An error box is recorded with the Ok button only.
            QCOMPARE(prompter.last().buttons, Prompter::Buttons(Prompter::Ok));
        }
        // The inner one is gone: the outer one is current again.
        Prompter::warning(nullptr, "w");
        QCOMPARE(outer.count(), 1);
        QCOMPARE(outer.last().kind, Prompter::Kind::Warning);
    }

    void messageBoxShowsTextAndButtons()
    {
        QString shownText, shownTitle;
        int buttonCount = 0;
        whenBoxOpens([&](QMessageBox *box) {
            shownText = box->text();
            shownTitle = box->windowTitle();
            buttonCount = int(box->buttons().size());
            // Clicking No ends the box's loop, so ask returns ResultNo.
            box->button(QMessageBox::No)->click();
        });
        const Prompter::Result result =
            Prompter::ask(nullptr, Prompter::Kind::Information, "a.pjx has changed.\rDo you want to save the changes before closing?",
                          Prompter::Yes | Prompter::No | Prompter::Cancel);
        QCOMPARE(result, Prompter::ResultNo);
        QCOMPARE(shownText, QStringLiteral("a.pjx has changed.\nDo you want to save the changes before closing?"));
        // With no caption given, an Information box takes "Information" as its title.
        QCOMPARE(shownTitle, QStringLiteral("Information"));
        QCOMPARE(buttonCount, 3);
    }

    void messageBoxEscapeAnswersAsClosed_data()
    {
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<int>("result");
        QTest::newRow("yes no cancel") << unsigned(Prompter::Yes | Prompter::No | Prompter::Cancel) << int(Prompter::ResultCancel);
        QTest::newRow("yes no") << unsigned(Prompter::Yes | Prompter::No) << int(Prompter::ResultNo);
    }
    void messageBoxEscapeAnswersAsClosed()
    {
        QFETCH(unsigned, buttons);
        QFETCH(int, result);
        QString title;
        whenBoxOpens([&](QMessageBox *box) {
            title = box->windowTitle();
            // Escape closes the box without a button, so the result follows the closeResult table
            // above.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // The caption becomes the window title.
        QCOMPARE(int(Prompter::ask(nullptr, Prompter::Kind::Confirmation, "Exit program", buttons, "Tarvo")), result);
        QCOMPARE(title, QStringLiteral("Tarvo"));
    }
};

// Creates the application object that message boxes need.
QTEST_MAIN(TestPrompter)
#include "tst_prompter.moc"
