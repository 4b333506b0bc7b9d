/*
 * Checks that guarded runs its function and turns each kind of exception into one error prompt,
 * returning false, while a run that succeeds returns true and shows nothing. It also checks that
 * exceptions leaving an event handler are reported, for sent and for posted events, once a
 * GuardedApplication exists. RecordingPrompter collects the prompts shown while it exists, so each
 * test makes its own.
 */
#include <QtTest>

#include <stdexcept>

#include "errorguard.h"
#include "exception.h"
#include "recordingprompter.h"

namespace {

// An object whose event handler fails.
class FailingObject : public QObject
{
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw Exception("List index out of bounds (7)");
        return QObject::event(event);
    }
};

} // namespace

class TestErrorGuard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // These are static because the application keeps argc and argv for its whole life. The
        // GuardedApplication is never deleted and serves every test, since QTEST_APPLESS_MAIN
        // creates no application.
        static int argc = 1;
        static char name[] = "tst_errorguard";
        static char *argv[] = {name, nullptr};
        new GuardedApplication(argc, argv);
    }

    void showsEachKindOfError_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("message");
        QTest::newRow("model error") << 0 << "This is not a valid *.mdx data file";
        QTest::newRow("standard error") << 1 << "stream read error";
        QTest::newRow("out of memory") << 2 << "Out of memory";
        QTest::newRow("anything else") << 3 << "Unknown error";
    }
    void showsEachKindOfError()
    {
        QFETCH(int, which);
        QFETCH(QString, message);
        RecordingPrompter prompter;
        const bool ok = guarded(nullptr, [which] {
            switch (which) {
            case 0:
                throw Exception("This is not a valid *.mdx data file");
            case 1:
                throw std::runtime_error("stream read error");
            case 2:
                // bad_alloc must be shown as "Out of memory", not as its what() text.
                throw std::bad_alloc();
            default:
                // An int is no std::exception at all, so only the catch-all message can describe
                // it.
                throw 42;
            }
        });
        QVERIFY(!ok);
        QCOMPARE(prompter.count(), 1);
        QCOMPARE(prompter.last().kind, Prompter::Kind::Error);
        QCOMPARE(prompter.last().text, message);
    }

    void successShowsNothing()
    {
        RecordingPrompter prompter;
        int runs = 0;
        QVERIFY(guarded(nullptr, [&] { ++runs; }));
        QCOMPARE(runs, 1);
        QVERIFY(prompter.isEmpty());
    }

    void eventLoopCatchesWhatHandlersLeave()
    {
        RecordingPrompter prompter;
        FailingObject object;
        QEvent event(QEvent::User);
        // sendEvent delivers at once. The exception thrown by FailingObject::event must be caught
        // during delivery and shown as its message.
        QCoreApplication::sendEvent(&object, &event);
        QCOMPARE(prompter.texts(), QStringList{"List index out of bounds (7)"});
        // And posted events through the loop.
        QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
        // processEvents delivers the posted event, which must add a second prompt rather than end
        // the run.
        QCoreApplication::processEvents();
        QCOMPARE(prompter.count(), 2);
    }
};

QTEST_APPLESS_MAIN(TestErrorGuard)
#include "tst_errorguard.moc"
