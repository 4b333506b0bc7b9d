#pragma once

#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

// Reading printed PDF files back with poppler-utils (pdfinfo, pdftotext, pdfimages, pdftoppm).
namespace PdfTools {

// True when the tools are installed.
bool available();
// Why a printing test fails without them: the build installs them.
inline constexpr char Missing[] = "poppler-utils (pdfinfo, pdftotext, pdfimages, pdftoppm) is not installed";
// What program writes to its standard output (empty when it fails to run).
QString run(const QString &program, const QStringList &arguments);
// The number of pages, -1 when it cannot be read.
int pageCount(const QString &path);
// Page size line of pdfinfo, such as "612 x 792 pts (letter)".
QString pageSize(const QString &path);
// The text of page (1-based), laid out as printed.
QString text(const QString &path, int page);

// A word of a printed page with its box in points from the page's top-left corner.
struct Word {
    QString text;
    QRectF box;
};
// The words of page (1-based) in reading order, ligatures as their letters; empty when
// they cannot be read.
QList<Word> words(const QString &path, int page);
// Words that spell phrase (split at blanks) one after another: their indexes and the box
// around them; count 0 when the page has no such run.
struct Phrase {
    qsizetype first = -1;
    qsizetype count = 0;
    QRectF box;
};
Phrase findPhrase(const QList<Word> &words, const QString &phrase);
// Page (1-based) drawn at dpi into a PNG file beside path; the file's path, empty when it
// cannot be drawn.
QString renderPage(const QString &path, int page, int dpi);
// The pixel sizes of the pictures drawn in the whole file (a picture with transparency
// counts twice: its colours and its mask); empty when they cannot be read.
QList<QSize> imageSizes(const QString &path);

} // namespace PdfTools
