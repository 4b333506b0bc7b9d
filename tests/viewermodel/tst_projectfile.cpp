/*
 * Tests ProjectFile's reading and writing of project files: a byte-exact image of a new project, a
 * write-read-write round trip, the older layout that opens with OldMagic, the exact error messages
 * for short, malformed or hostile input, the conversion of title line breaks, the extension rule,
 * and a failed save leaving the file on disk as it was. The helpers le and str build raw file
 * bytes, a 32-bit little-endian integer and a length-prefixed string, so that a test can
 * hand-craft layouts that ProjectFile::write would not produce. newProject and row give fixed
 * content shared by several tests.
 */
#include "bytestream.h"
#include "cuttinglist.h"
#include "dberrors.h"
#include "pagesamples.h"
#include "projectfile.h"
#include "specialfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray le(qint32 v)
{
    // The buffer starts as four zero bytes so that qToLittleEndian has room to write into.
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray str(const QByteArray &text)
{
    // The prefix counts bytes, not characters: str("one") is 03 00 00 00 followed by the three
    // letters.
    return le(qint32(text.size())) + text;
}

// A project as a new window has it.
ProjectData newProject()
{
    // A new window's project, so goldenNewProject fixes the bytes of the file an untouched project
    // is saved as.
    ProjectData d;
    d.Title = QStringLiteral("Enter a title for the cutting list");
    d.TitleFont = {QStringLiteral("Tahoma"), ProjectFile::pointsFromPixels(13), qint32(0xFF000008u)};
    d.GridFont = {QStringLiteral("Tahoma"), 10, qint32(0xFF000008u)};
    return d;
}

std::unique_ptr<TCuttingListItem> row(const QString &name, qint32 quantity)
{
    // Every field but the name and quantity is fixed, so the tests tell rows apart by those two.
    auto item = std::make_unique<TCuttingListItem>();
    item->Name = name;
    item->CostType = 1;
    item->Length = 2440;
    item->UnitCost = 3.5;
    item->Quantity = quantity;
    item->SizeText = QStringLiteral("2440 x 18");
    return item;
}

} // namespace

class TestProjectFile : public QObject
{
    Q_OBJECT

private slots:
    void goldenNewProject();
    void roundTrip();
    void olderLayout_data();
    void olderLayout();
    void badFiles_data();
    void badFiles();
    void titleLines_data();
    void titleLines();
    void extensionRule_data();
    void extensionRule();
    void failedSaveKeepsFile();
};

void TestProjectFile::goldenNewProject()
{
    const QByteArray bytes = ProjectFile::write(newProject());
    // The 12-byte header is checked on its own first, so a change there fails before the longer
    // comparison.
    QCOMPARE(bytes.left(12).toHex(' '), QByteArray("42 52 0c 00 00 00 00 00 00 00 00 00"));
    const QByteArray expected = QByteArray::fromHex("4252 0C00 00000000 00000000 00000000 00000000")
        + QByteArray::fromHex("22000000") + "Enter a title for the cutting list"
        + str("Tahoma") + QByteArray::fromHex("0A000000 080000FF")
        + str("Tahoma") + QByteArray::fromHex("0A000000 080000FF")
        + QByteArray::fromHex("00000000");
    // Compared as spaced hex, so a failure shows the offset where the two byte sequences part.
    QCOMPARE(bytes.toHex(' '), expected.toHex(' '));
    // These four trailing zero bytes are what the "list missing" row of badFiles chops off.
    QVERIFY(bytes.endsWith(QByteArray(4, '\0')));
}

void TestProjectFile::roundTrip()
{
    ProjectData d;
    d.Database = 3;
    d.View = 7; // kept as it is, also when no panel has that number
    d.Summary = "{\\rtf1 summary}";
    // A 5000-byte evaluation checks that a long block survives the round trip whole.
    d.Evaluation = QByteArray(5000, 'x');
    d.Title = QStringLiteral("Oak shelf\nBack wall");
    d.TitleFont = {QStringLiteral("Arial"), 14, 0x000000FF};
    d.GridFont = {QStringLiteral("Courier New"), 12, qint32(0xFF00000Fu)};
    d.CuttingList->Add(row(QStringLiteral("Oak"), 2));
    d.CuttingList->Add(row(QStringLiteral("Ash"), 1));

    const QByteArray bytes = ProjectFile::write(d);
    // The title's LF is written as CR LF, and the comparison of Title further down shows that
    // reading turns it back into LF.
    QVERIFY(bytes.contains("Oak shelf\r\nBack wall"));
    const ProjectData back = ProjectFile::read(bytes);
    QCOMPARE(back.Database, 3);
    QCOMPARE(back.View, 7);
    QCOMPARE(back.Summary, d.Summary);
    QCOMPARE(back.Evaluation, d.Evaluation);
    QCOMPARE(back.Title, d.Title);
    QVERIFY(back.TitleFont == d.TitleFont);
    QVERIFY(back.GridFont == d.GridFont);
    QCOMPARE(back.CuttingList->Count(), 2);
    QCOMPARE(back.CuttingList->MaterialName(1), QStringLiteral("Ash"));
    QVERIFY(back.HasTitle);
    // Writing what was read gives the same bytes, so the reader keeps everything the writer puts
    // out.
    QCOMPARE(ProjectFile::write(back), bytes);
}

void TestProjectFile::olderLayout_data()
{
    // a and b are two integers of the older layout; per these rows any non-zero a gives view 2,
    // else a non-zero b gives view 1, else view 0.
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("view");
    QTest::newRow("0,0") << 0 << 0 << 0;
    QTest::newRow("0,5") << 0 << 5 << 1;
    QTest::newRow("3,0") << 3 << 0 << 2;
    QTest::newRow("-1,7") << -1 << 7 << 2;
}

void TestProjectFile::olderLayout()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, view);
    QByteArray list;
    {
        TCuttingList rows;
        rows.Add(row(QStringLiteral("Pine"), 4));
        ByteWriter w(list);
        rows.SaveToStream(w);
    }
    // The older layout by hand: OldMagic, three strings, the database number 2, two bytes, a and
    // b, the summary and evaluation, a blob the reader skips, filler and an integer, and then the
    // serialised cutting list.
    const QByteArray bytes = le(ProjectFile::OldMagic) + str("one") + str("") + str("three") + le(2)
                             + QByteArray("\x01\x00", 2) + le(a) + le(b) + str("{\\rtf1 s}") + str("{\\rtf1 e}")
                             + str("skipped blob") + QByteArray(60, 'z') + le(99) + list;
    const ProjectData d = ProjectFile::read(bytes);
    QCOMPARE(d.View, view);
    QCOMPARE(d.Database, 2);
    QCOMPARE(d.Summary, QByteArray("{\\rtf1 s}"));
    QCOMPARE(d.Evaluation, QByteArray("{\\rtf1 e}"));
    // The older layout carries no title, so HasTitle stays false.
    QVERIFY(!d.HasTitle);
    QCOMPARE(d.CuttingList->Count(), 1);
    QCOMPARE(d.CuttingList->Quantity(0), 4);
}

void TestProjectFile::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QString bad = QStringLiteral("This is not a valid *.pjx project file");
    const QString stream = QStringLiteral("Stream read error");
    // head is the magic number and two integers; the rows append the blob count and what follows
    // it.
    const QByteArray head = le(ProjectFile::Magic) + le(0) + le(1);
    // Fewer than four bytes or a wrong first integer give the "not a valid" message, while the
    // right magic followed by too little data gives a stream read error instead.
    QTest::newRow("empty") << QByteArray() << bad;
    QTest::newRow("3 bytes") << QByteArray("\x42\x52\x0C", 3) << bad;
    QTest::newRow("ABCD") << QByteArray("ABCD") << bad;
    QTest::newRow("magic 807491") << le(807491) << bad;
    QTest::newRow("magic only") << le(ProjectFile::Magic) << stream;
    QTest::newRow("blob count -1") << head + le(-1) + QByteArray(200, '\0') << stream;
    // The declared length runs past the 88 bytes that follow, and the read fails with a stream
    // error.
    QTest::newRow("blob of 1,000,000 in 100 bytes") << head + le(1000000) + QByteArray(88, 'x') << stream;
    QTest::newRow("title past the end") << head + le(0) + le(0) + le(50) + "short" << stream;
    QByteArray full = ProjectFile::write(newProject());
    // Removes the four trailing zero bytes of a new project, so the reader runs out where it
    // expects the list.
    full.chop(4);
    QTest::newRow("list missing") << full << stream;
    // The list claims two rows, but only 30 zero bytes follow.
    QTest::newRow("list cut short") << full + le(2) + QByteArray(30, '\0') << stream;
    QTest::newRow("old layout cut short") << le(ProjectFile::OldMagic) + str("a") + le(-5) << stream;
    // HTML nested 100,000 deep: refused at once (Qt's reader would take minutes over it).
    const QByteArray deep = "<html><body>" + QByteArray("<div>").repeated(100000) + "deep</body></html>";
    ProjectData deepSummary = newProject();
    deepSummary.Summary = deep;
    // Each of these rows writes a valid file whose summary or evaluation is refused on reading,
    // with a message that names the block and the limit it passes.
    QTest::newRow("summary nested too deeply")
        << ProjectFile::write(deepSummary)
        << "The search summary of this project is HTML nested more than 500 levels deep and cannot be opened.";
    ProjectData deepEvaluation = newProject();
    deepEvaluation.Evaluation = deep;
    QTest::newRow("evaluation nested too deeply")
        << ProjectFile::write(deepEvaluation)
        << "The evaluation of this project is HTML nested more than 500 levels deep and cannot be opened.";
    // Blocks that Qt reads quickly but would take minutes to lay out, or could not lay out.
    ProjectData spaced = newProject();
    spaced.Summary = PageSamples::spacedRtf();
    QTest::newRow("summary of paragraphs spaced 88 inches apart")
        << ProjectFile::write(spaced)
        << "The search summary of this project would be more than 4000000 pixels long and cannot be opened.";
    ProjectData tables = newProject();
    // Entries of the shared hostile samples are picked by index; the row names say what each
    // holds.
    tables.Evaluation = PageSamples::hostilePages().at(3).bytes;
    QTest::newRow("evaluation of tables nested 22 deep")
        << ProjectFile::write(tables) << "The evaluation of this project has tables nested more than 10 deep and cannot be opened.";
    ProjectData lines = newProject();
    lines.Evaluation = PageSamples::hostilePages().at(6).bytes;
    QTest::newRow("evaluation of a pre of 80000 lines at 100 px")
        << ProjectFile::write(lines)
        << "The evaluation of this project is HTML too intricate to be read in reasonable time and cannot be opened.";
}

void TestProjectFile::badFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const HangGuard guard;
    try {
        ProjectFile::read(bytes);
        // Reached only when read returns without throwing.
        QFAIL("no error");
    } catch (const Exception &e) {
        // The message must match word for word, since it is what the user sees.
        QCOMPARE(e.message(), message);
    }
}

void TestProjectFile::titleLines_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("memo");
    QTest::newRow("CR LF") << "a\r\nb" << "a\nb";
    QTest::newRow("CR") << "a\rb" << "a\nb";
    QTest::newRow("LF") << "a\nb" << "a\nb";
    // CR, CR, LF and CR LF are each one break: "a", break, empty line, "b", break, empty line,
    // "c".
    QTest::newRow("mixed, empty line") << "a\r\rb\n\r\nc" << "a\n\nb\n\nc";
}

void TestProjectFile::titleLines()
{
    QFETCH(QString, file);
    QFETCH(QString, memo);
    QCOMPARE(ProjectFile::titleFromFile(file), memo);
    // Converting to the file form and back must give the memo form again.
    QCOMPARE(ProjectFile::titleFromFile(ProjectFile::titleToFile(memo)), memo);
    // The pattern finds a CR not followed by LF or an LF not preceded by CR, so every break
    // written is a CR LF pair.
    QVERIFY(!ProjectFile::titleToFile(memo).contains(QRegularExpression("\r(?!\n)|(?<!\r)\n")));
}

void TestProjectFile::extensionRule_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // A missing or other extension becomes .pjx, while .pjx in any case is kept as typed.
    QTest::newRow("none") << "/d/report" << "/d/report.pjx";
    QTest::newRow("txt") << "/d/report.txt" << "/d/report.pjx";
    QTest::newRow("PJX") << "/d/report.PJX" << "/d/report.PJX";
    QTest::newRow("Pjx") << "/d/report.Pjx" << "/d/report.Pjx";
    // A dot in a folder name is not taken as the file's extension.
    QTest::newRow("dotted folder") << "/d/a.b/report" << "/d/a.b/report.pjx";
    QTest::newRow("trailing dot") << "/d/report." << "/d/report.pjx";
}

void TestProjectFile::extensionRule()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(ProjectFile::withProjectExtension(chosen), written);
}

void TestProjectFile::failedSaveKeepsFile()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/p.pjx";
    ProjectFile::save(path, newProject());
    // The file on disk is compared with write's bytes, so save stores exactly what write produces.
    const QByteArray before = ProjectFile::write(newProject());
    ProjectData bad = newProject();
    bad.Title = QStringLiteral("\u4e00"); // not in code page 1252
    // The character cannot be encoded, so the save throws before it changes the file.
    QVERIFY_THROWS_EXCEPTION(Exception, ProjectFile::save(path, bad));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The earlier file is still whole after the failed save.
    QCOMPARE(f.readAll(), before);
    QVERIFY_THROWS_EXCEPTION(Exception, ProjectFile::load(dir.path() + "/missing.pjx"));
}

// Runs with a core application only, since no widgets are made.
QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
