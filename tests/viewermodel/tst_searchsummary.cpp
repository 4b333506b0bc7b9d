/*
 * Tests SearchSummary::write, which fills a QTextDocument with a search's heading, category,
 * properties and the materials found, and SearchSummary::appendTo, which copies one summary onto
 * the end of another document. runsOf and blocksOf reduce a document to a list of blocks, each a
 * list of text runs tagged "b" or "p" and, when set, a colour, so each test compares the layout
 * with literal lists. LB is U+2028, the line separator a block keeps inside itself, which the
 * summary uses for breaks that start no new block. nameSearch and results build the inputs to
 * write.
 */
#include "material.h"
#include "searchsummary.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTest>

namespace {

const QString LB = QString(QChar(0x2028));

// One run of text with its look: "b" bold, "p" plain; "#0000ff" when it has a colour.
struct Run
{
    QString text;
    QString look;
    // The defaulted comparison lets QCOMPARE compare whole lists of runs.
    bool operator==(const Run &) const = default;
};

QList<Run> runsOf(const QTextBlock &block)
{
    QList<Run> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // Invalid fragments carry no text and are skipped.
        if (!fragment.isValid())
            continue;
        const QTextCharFormat format = fragment.charFormat();
        // Any weight other than exactly Bold counts as plain.
        QString look = format.fontWeight() == QFont::Bold ? QStringLiteral("b") : QStringLiteral("p");
        // Only an explicitly set foreground is recorded, as "#rrggbb" in lower case (for example
        // "#0000ff"), so the default colour adds nothing.
        if (format.hasProperty(QTextFormat::ForegroundBrush))
            look += format.foreground().color().name();
        runs.append({fragment.text(), look});
    }
    return runs;
}

QList<QList<Run>> blocksOf(const QTextDocument &document)
{
    QList<QList<Run>> blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks.append(runsOf(block));
    return blocks;
}

QList<TSearchResult> results(const QStringList &names)
{
    QList<TSearchResult> list;
    for (const QString &name : names)
        list.append({name, nullptr});
    return list;
}

TSearchSummary nameSearch(const QString &typed)
{
    TSearchSummary summary;
    // Kind 1 is the name search; the property tests set Kind 2.
    summary.Kind = 1;
    summary.NameText = typed;
    return summary;
}

} // namespace

namespace QTest {
template <>
char *toString(const Run &run)
{
    return qstrdup(qPrintable(QStringLiteral("%1[%2]").arg(run.text, run.look)));
}
} // namespace QTest

class TestSearchSummary : public QObject
{
    Q_OBJECT

private slots:
    void nameSearch_data();
    void nameSearch();
    void propertySearch();
    void fontIsTheGivenOne();
    void breaksInsideTexts();
    void addTwiceKeepsColours();
};

void TestSearchSummary::nameSearch_data()
{
    QTest::addColumn<bool>("filledBefore");
    QTest::newRow("empty editor") << false;
    QTest::newRow("replaces an older summary") << true;
}

void TestSearchSummary::nameSearch()
{
    QFETCH(bool, filledBefore);
    QTextDocument document;
    // An older summary with three results is written first, and the five blocks expected below
    // show that the second write replaces it rather than adding to it.
    if (filledBefore)
        SearchSummary::write(document, QFont("Arial", 11), ::nameSearch("oak"), results({"Oak", "Cork oak", "x"}));

    SearchSummary::write(document, QFont("Arial", 11), ::nameSearch("pine"),
                         results({"Scots pine", "Parana pine"}));
    const QList<QList<Run>> blocks = blocksOf(document);
    // Heading, category, "Materials found", and one block for each of the two results.
    QCOMPARE(blocks.size(), 5);
    QCOMPARE(blocks[0], QList<Run>({{"Search results" + LB, "b#0000ff"}}));
    // The double space after "for" is part of the text write produces.
    QCOMPARE(blocks[1], QList<Run>({{"Category : ", "b"}, {"search for  pine" + LB, "p"}}));
    QCOMPARE(blocks[2], QList<Run>({{LB + "Materials found", "b"}}));
    QCOMPARE(blocks[3], QList<Run>({{"Scots pine", "p"}}));
    QCOMPARE(blocks[4], QList<Run>({{"Parana pine", "p"}}));
}

void TestSearchSummary::propertySearch()
{
    TSearchSummary summary;
    summary.Kind = 2;
    summary.GroupText = QStringLiteral("Hardwoods");
    summary.Properties = {{QStringLiteral("Hardness"), QStringLiteral("Hard")},
                          {QStringLiteral("Grain"), QStringLiteral("Medium")}};
    // The name typed before has no part in a property search's summary.
    summary.NameText = QStringLiteral("oak");
    QTextDocument document;
    SearchSummary::write(document, QFont("Arial", 11), summary, results({"Oak"}));
    const QList<QList<Run>> blocks = blocksOf(document);
    // Heading, category, "Properties", one block for each of the two properties, "Materials
    // found", and the result.
    QCOMPARE(blocks.size(), 7);
    QCOMPARE(blocks[1], QList<Run>({{"Category : ", "b"}, {"Hardwoods" + LB, "p"}}));
    QCOMPARE(blocks[2], QList<Run>({{"Properties", "b"}}));
    QCOMPARE(blocks[3], QList<Run>({{"Hardness  :  Hard", "p"}}));
    QCOMPARE(blocks[4], QList<Run>({{"Grain  :  Medium", "p"}}));
    QCOMPARE(blocks[5], QList<Run>({{LB + "Materials found", "b"}}));
    QCOMPARE(blocks[6], QList<Run>({{"Oak", "p"}}));
}

void TestSearchSummary::fontIsTheGivenOne()
{
    QFont font("Times New Roman", 14);
    font.setItalic(true);
    font.setUnderline(true);
    QTextDocument document;
    SearchSummary::write(document, font, ::nameSearch("a"), results({"Ash"}));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // The family and point size come from the given font, while italic and underline are
            // not carried over.
            QCOMPARE(format.fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
            QCOMPARE(format.fontPointSize(), 14.0);
            QVERIFY(!format.fontItalic());
            QVERIFY(!format.fontUnderline());
        }
    }
}

void TestSearchSummary::breaksInsideTexts()
{
    TSearchSummary summary;
    summary.Kind = 2;
    // Both the CR LF and the lone CR become one LB each: "Hard", LB, "woods", LB, "x".
    summary.GroupText = QStringLiteral("Hard\r\nwoods\rx");
    summary.Properties = {{QStringLiteral("Grain"), QStringLiteral("Me\ndium")}};
    QTextDocument document;
    SearchSummary::write(document, QFont("Arial", 11), summary, results({"Two\r\nlines"}));
    // Heading, category, "Properties", one property, "Materials found", and one result.
    QCOMPARE(document.blockCount(), 6);
    QCOMPARE(document.findBlockByNumber(1).text(), "Category : Hard" + LB + "woods" + LB + "x" + LB);
    QCOMPARE(document.findBlockByNumber(3).text(), "Grain  :  Me" + LB + "dium");
    // Breaks inside a result's name also become LB rather than new blocks.
    QCOMPARE(document.findBlockByNumber(5).text(), "Two" + LB + "lines");
}

void TestSearchSummary::addTwiceKeepsColours()
{
    QTextDocument summary;
    SearchSummary::write(summary, QFont("Arial", 11), ::nameSearch("pine"), results({"Scots pine", "Parana pine"}));

    QTextDocument evaluation;
    QTextCursor cursor(&evaluation);
    QTextCharFormat red;
    red.setForeground(QColor(0xFF, 0, 0));
    cursor.insertText(QStringLiteral("My evaluation"), red);

    // Appending twice must copy the summary's runs, its blue heading included, each time, while
    // the evaluation's own red text stays as it was.
    SearchSummary::appendTo(evaluation, summary);
    SearchSummary::appendTo(evaluation, summary);

    const QList<QList<Run>> blocks = blocksOf(evaluation);
    const QList<QList<Run>> once = blocksOf(summary);
    // One block of the evaluation plus two full copies of the summary's blocks.
    QCOMPARE(blocks.size(), 1 + 2 * once.size());
    QCOMPARE(blocks[0], QList<Run>({{"My evaluation", "p#ff0000"}}));
    QCOMPARE(blocks.mid(1, once.size()), once);
    QCOMPARE(blocks.mid(1 + once.size()), once);
    // One step to undo.
    evaluation.undo();
    // One undo takes back only the second append, so each appendTo is a single undo step.
    QCOMPARE(evaluation.blockCount(), 1 + once.size());
}

// QFont and QTextDocument need a GUI application, so a full one is made.
QTEST_MAIN(TestSearchSummary)
#include "tst_searchsummary.moc"
