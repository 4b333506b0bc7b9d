// Reading and writing the rich-text blocks of a project: a generated RTF document of
// about 2 MB with formatted text, a table and embedded PNG and JPEG pictures
// (goal: each under 200 ms), also into the document of a shown editor. Reports the RTF
// size and bytes per second.

#include "benchmain.h"
#include "noisypicture.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "richtextpictures.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QApplication>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>

namespace {

QByteArray encoded(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

void buildDocument(QTextDocument &doc)
{
    QTextCursor cursor(&doc);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(10);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat coloured = plain;
    coloured.setForeground(QColor(0, 0, 200));
    coloured.setFontItalic(true);
    const QString sentence = QStringLiteral("Oak is a hard, durable timber with a pronounced grain; £12.50 per metre – "
                                            "suitable for furniture, flooring and joinery. ");
    for (int p = 0; p < 3100; ++p) {
        if (p > 0)
            cursor.insertBlock();
        cursor.insertText(QStringLiteral("Paragraph %1: ").arg(p), bold);
        cursor.insertText(sentence, plain);
        cursor.insertText(QStringLiteral("noted"), coloured);
        cursor.insertText(QStringLiteral(" and kept."), plain);
        if (p % 300 == 0) {
            // ten pictures spread through the text, alternately PNG and JPEG
            const QImage picture = noisyPicture(240, 180, quint32(p));
            const QByteArray bytes = (p / 300) % 2 ? encoded(picture, "JPEG", 95) : encoded(picture, "PNG", -1);
            QTextImageFormat image;
            image.setName(RichTextPictures::addEncoded(doc, bytes));
            image.setWidth(240);
            image.setHeight(180);
            cursor.insertImage(image);
        }
    }
    QTextTable *table = cursor.insertTable(60, 4);
    for (int r = 0; r < 60; ++r)
        for (int c = 0; c < 4; ++c)
            table->cellAt(r, c).firstCursorPosition().insertText(QStringLiteral("Cell %1,%2").arg(r).arg(c), plain);
}

struct Fixture {
    QByteArray rtf;
    QTextDocument doc;
};

Fixture &fixture()
{
    static Fixture *f = [] {
        auto *fx = new Fixture;
        buildDocument(fx->doc);
        fx->rtf = Rtf::write(fx->doc);
        return fx;
    }();
    return *f;
}

void BM_ReadRtf(benchmark::State &state)
{
    const QByteArray &rtf = fixture().rtf;
    for (auto _ : state) {
        QTextDocument doc;
        Rtf::read(rtf, doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.counters["rtf_bytes"] = double(rtf.size());
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

// As the viewer opens a project: into the document of a shown editor.
void BM_ReadRtfIntoEditor(benchmark::State &state)
{
    const QByteArray &rtf = fixture().rtf;
    QTextEdit editor;
    editor.resize(800, 600);
    editor.show();
    for (auto _ : state) {
        Rtf::read(rtf, *editor.document());
        benchmark::DoNotOptimize(editor.document()->characterCount());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_ReadRtfIntoEditor)->Unit(benchmark::kMillisecond);

void BM_WriteRtf(benchmark::State &state)
{
    Fixture &f = fixture();
    QTextDocument doc;
    Rtf::read(f.rtf, doc); // a document as the viewer holds it after loading a project
    for (auto _ : state) {
        const QByteArray rtf = Rtf::write(doc);
        benchmark::DoNotOptimize(rtf.size());
    }
    state.counters["rtf_bytes"] = double(f.rtf.size());
    state.SetBytesProcessed(state.iterations() * f.rtf.size());
}
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
