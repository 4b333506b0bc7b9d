// Live spelling over a long document: marking a 100,000-word document from scratch, and
// the work one keystroke causes.
#include "benchmain.h"
#include <benchmark/benchmark.h>

#include "spellchecker.h"
#include "spellhighlighter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

namespace {

constexpr int kWords = 100000;
constexpr int kWordsPerParagraph = 50;

SpellSettings benchSettings()
{
    SpellSettings s;
    s.dictionaryFolders = SpellChecker::systemDictionaryFolders();
    return s;
}

// About 9,700 distinct words taken from the dictionary itself, so that the checker's
// cache does not hide the dictionary's cost; one word in twenty has two letters swapped.
QString makeText(const QString &dicPath)
{
    QStringList vocabulary;
    QFile file(dicPath);
    if (file.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (qsizetype i = 1; i < lines.size(); i += 10) {
            const QString stem = QString::fromUtf8(lines.at(i).split('/').first().split('\t').first()).trimmed();
            if (!stem.isEmpty())
                vocabulary << stem;
        }
    }
    if (vocabulary.isEmpty())
        vocabulary = {QStringLiteral("timber"), QStringLiteral("colour"), QStringLiteral("board")};
    QRandomGenerator random(42);
    QString text;
    text.reserve(kWords * 9);
    for (int i = 0; i < kWords; ++i) {
        QString word = vocabulary.at(random.bounded(int(vocabulary.size())));
        if (random.bounded(20) == 0 && word.size() > 3)
            std::swap(word[1], word[2]);
        text += word;
        text += (i + 1) % kWordsPerParagraph == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    return text;
}

const QString &benchText()
{
    static const QString text = [] {
        SpellChecker checker;
        checker.configure(benchSettings());
        return makeText(checker.dictionaryPath());
    }();
    return text;
}

// An editor window showing the whole text, as the programs have it.
std::unique_ptr<QTextEdit> makeEditor()
{
    auto edit = std::make_unique<QTextEdit>();
    edit->resize(900, 700);
    edit->show();
    edit->setPlainText(benchText());
    QCoreApplication::processEvents();
    return edit;
}

std::unique_ptr<SpellChecker> makeChecker(benchmark::State &state)
{
    auto checker = std::make_unique<SpellChecker>();
    if (!checker->configure(benchSettings()) && !checker->hasDictionary()) {
        state.SkipWithError("no en_GB dictionary");
        return nullptr;
    }
    return checker;
}

// A highlighter put on an open 100,000-word document marks it all, with a fresh cache.
void BM_HighlightFromScratch(benchmark::State &state)
{
    qint64 misspelt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<SpellChecker> checker = makeChecker(state);
        if (!checker)
            return;
        std::unique_ptr<QTextEdit> edit = makeEditor();
        state.ResumeTiming();

        SpellHighlighter highlighter(edit->document(), checker.get());
        QCoreApplication::processEvents();

        state.PauseTiming();
        misspelt = 0;
        for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
            misspelt += b.layout()->formats().size();
        state.ResumeTiming();
    }
    state.counters["words"] = kWords;
    state.counters["misspelt"] = double(misspelt);
}
BENCHMARK(BM_HighlightFromScratch)->Unit(benchmark::kMillisecond)->Iterations(3);

// Switching live spelling off and on again over the marked document.
void BM_SwitchLiveSpelling(benchmark::State &state)
{
    std::unique_ptr<SpellChecker> checker = makeChecker(state);
    if (!checker)
        return;
    std::unique_ptr<QTextEdit> edit = makeEditor();
    SpellHighlighter highlighter(edit->document(), checker.get());
    for (auto _ : state) {
        highlighter.setLiveSpelling(false);
        highlighter.setLiveSpelling(true);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SwitchLiveSpelling)->Unit(benchmark::kMillisecond)->Iterations(3);

// One typed character in the middle of the document re-checks only its paragraph.
void BM_KeystrokeInLongDocument(benchmark::State &state)
{
    std::unique_ptr<SpellChecker> checker = makeChecker(state);
    if (!checker)
        return;
    std::unique_ptr<QTextEdit> edit = makeEditor();
    SpellHighlighter highlighter(edit->document(), checker.get());
    QCoreApplication::processEvents();
    QTextCursor cursor(edit->document()->findBlockByNumber(edit->document()->blockCount() / 2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    const qint64 before = highlighter.checkedBlocks();
    const QString keys = QStringLiteral("abcdefghij k");
    qint64 typed = 0;
    for (auto _ : state) {
        cursor.insertText(keys.at(typed % keys.size()));
        ++typed;
    }
    state.counters["blocks_per_key"] = double(highlighter.checkedBlocks() - before) / double(typed);
}
BENCHMARK(BM_KeystrokeInLongDocument)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
