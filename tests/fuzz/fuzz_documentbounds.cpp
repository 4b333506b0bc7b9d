// Any bytes, read as a material's page and as a project's rich-text block, must read and lay
// out without a crash, and what is shown must lay out within a second on a screen and on
// pages. HTML shown as written must be the very document Qt builds of it.
//
// A libFuzzer target (LLVMFuzzerTestOneInput); mutationdriver.cpp drives it where libFuzzer
// is not at hand.

#include "documentbounds.h"
#include "richtextblock.h"
#include "richtextpictures.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr qint64 MaxLayoutMilliseconds = 1000;

// Takes nothing from the disk, as the programs' views do not: every resource refused.
class ViewDocument : public QTextDocument
{
protected:
    QVariant loadResource(int type, const QUrl &) override { return refusedResource(type); }
};

[[noreturn]] void fail(const char *what, qint64 ms)
{
    std::fprintf(stderr, "fuzz_documentbounds: %s (%lld ms)\n", what, static_cast<long long>(ms));
    std::abort();
}

// Lays doc out on A4 pages, then 200 px wide (as narrow as a view gets), each within the
// second (the second width lays the whole document out anew).
void layOut(QTextDocument &doc, const char *what)
{
    QElapsedTimer timer;
    timer.start();
    doc.setPageSize(QSizeF(794, 1123));
    doc.pageCount();
    if (timer.elapsed() > MaxLayoutMilliseconds)
        fail(what, timer.elapsed());
    timer.restart();
    doc.setTextWidth(DocumentBounds::NarrowestWidth);
    doc.documentLayout()->documentSize();
    if (timer.elapsed() > MaxLayoutMilliseconds)
        fail(what, timer.elapsed());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // As a page.
    const QString html = QString::fromUtf8(bytes);
    ViewDocument page;
    if (DocumentBounds::setHtml(page, html)) {
        ViewDocument written;
        written.setHtml(html);
        if (written.toHtml() != page.toHtml())
            fail("HTML shown within the bounds differs from the HTML as written", 0);
    }
    layOut(page, "a page took more than a second to lay out");

    // As a project's block (RTF, HTML or text as the bytes say).
    QTextDocument block;
    RichTextBlock::load(bytes, block);
    layOut(block, "a rich-text block took more than a second to lay out");
    return 0;
}
