#pragma once

#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

// Reading printed PDF files back with poppler-utils (pdfinfo, pdftotext, pdfimages).
namespace PdfTools {

// True when the tools are installed.
bool available();
// Why a printing test fails without them: the build installs them.
inline constexpr char Missing[] = "poppler-utils (pdfinfo, pdftotext, pdfimages) is not installed";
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
// The words of page (1-based) in reading order; empty when they cannot be read.
QList<Word> words(const QString &path, int page);
// The pixel sizes of the pictures drawn in the whole file (a picture with transparency
// counts twice: its colours and its mask); empty when they cannot be read.
QList<QSize> imageSizes(const QString &path);

} // namespace PdfTools
