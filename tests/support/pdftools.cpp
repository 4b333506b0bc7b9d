/*
 * Reads printed PDF files back by running poppler-utils programs as child processes and parsing
 * what they print. Most calls go through run(), which waits up to 30 seconds and keeps only
 * standard output. infoField scans pdfinfo's lines for pageCount and pageSize. words() parses
 * pdftotext's bounding-box output, and findPhrase searches the resulting list. renderPage starts
 * pdftoppm itself so it can check the exit status. Nothing is cached, so every call starts a fresh
 * process.
 */
#include "pdftools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace PdfTools {

namespace {

// Returns the rest of the first line that starts with field, trimmed. For example, field "Pages:"
// and the line "Pages:          3" give "3". The result is empty when no line matches or pdfinfo
// printed nothing.
QString infoField(const QString &path, const QString &field)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    for (const QString &line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed();
    }
    return QString();
}

} // namespace

bool available()
{
    for (const char *tool : {"pdfinfo", "pdftotext", "pdfimages", "pdftoppm"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return false;
    }
    return true;
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start, or that runs past 30 seconds, yields an empty string. The exit
    // code is not looked at, so whatever a failing program printed is still returned.
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCount(const QString &path)
{
    bool ok = false;
    // toInt fails on an empty or non-numeric field, so a missing line or a failed pdfinfo gives
    // -1.
    const int pages = infoField(path, QStringLiteral("Pages:")).toInt(&ok);
    return ok ? pages : -1;
}

QString pageSize(const QString &path)
{
    return infoField(path, QStringLiteral("Page size:"));
}

QString text(const QString &path, int page)
{
    // Passing the same page to -f and -l restricts the output to that one page, and the output
    // file "-" sends it to standard output.
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                QString::number(page), QStringLiteral("-layout"), path, QStringLiteral("-")});
}

QList<Word> words(const QString &path, int page)
{
    const QString html = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                              QString::number(page), QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // The pattern is static, so it is compiled once across all calls. Each match yields the four
    // decimal coordinates in points, then the word's raw text.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> found;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        QString text = m.captured(5);
        // "&amp;" is replaced last, so an escaped "&amp;lt;" becomes the literal "&lt;" and not
        // "<".
        text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        // Ligatures ("ff" drawn as one glyph) read as their letters.
        found.append({text.normalized(QString::NormalizationForm_KC), QRectF(topLeft, bottomRight)});
    }
    return found;
}

Phrase findPhrase(const QList<Word> &words, const QString &phrase)
{
    const QStringList parts = phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // An empty phrase never matches, and the loop bound keeps every words[i + n] in range. For
    // example, with the words "a", "b", "c" and the phrase "b c": i = 0 fails at n = 0, then i = 1
    // matches with n = 2.
    for (qsizetype i = 0; !parts.isEmpty() && i + parts.size() <= words.size(); ++i) {
        qsizetype n = 0;
        while (n < parts.size() && words[i + n].text == parts[n])
            ++n;
        if (n < parts.size())
            continue;
        // Here n equals parts.size(). The box starts as the first word's box and grows to take in
        // each following word of the run.
        Phrase found{i, n, words[i].box};
        for (qsizetype k = 1; k < n; ++k)
            found.box = found.box.united(words[i + k].box);
        return found;
    }
    return Phrase();
}

QString renderPage(const QString &path, int page, int dpi)
{
    // With -singlefile, pdftoppm writes stem plus ".png" and adds no page-number suffix. For
    // example, "out.pdf" at page 2 gives "out.pdf-page2.png".
    const QString stem = path + QStringLiteral("-page%1").arg(page);
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                   QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                   QStringLiteral("-singlefile"), path, stem});
    // Unlike run(), this also treats a crash or a non-zero exit as failure, so the returned path
    // only names a file that pdftoppm reported writing.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return stem + QStringLiteral(".png");
}

QList<QSize> imageSizes(const QString &path)
{
    // pdfimages -list: two heading lines, then one line per picture: page, number, type,
    // width, height, ...
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QList<QSize> sizes;
    // The first two lines are headings. simplified() collapses the column padding, so fields 3 and
    // 4 are the width and the height. Shorter lines are skipped.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList fields = lines[i].simplified().split(QLatin1Char(' '));
        if (fields.size() > 4)
            sizes.append(QSize(fields[3].toInt(), fields[4].toInt()));
    }
    return sizes;
}

} // namespace PdfTools
