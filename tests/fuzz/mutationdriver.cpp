// A driver for a libFuzzer target where libFuzzer is not at hand (a build with g++): it
// mutates seeds at random and runs the target on each result.
//
//   fuzz_documentbounds [-seconds=N] [-runs=N] [-seed=N] [-out=DIR] [SEED_FILE_OR_DIR...]
//
// The seeds are the files given and the test sample pages. Before each run the input is
// written to DIR/current-input, so that an input that crashes or hangs the target is left
// there; the last inputs found to grow the reader's or the layout's time are kept too.

#include "pagesamples.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

// Pieces that markup and rich text are made of, for the mutations to put in.
const char *const Tokens[] = {
    "<table>", "<tr>", "<td>", "</td>", "</tr>", "</table>", "<th>", "<tbody>", "<thead>", "<caption>",
    "<td colspan=\"", "<td rowspan=\"", "\">", "<p>", "</p>", "<br>", "<pre>", "</pre>", "<div>", "</div>",
    "<b>", "<i>", "<ul>", "<ol>", "<li>", "<dl>", "<dt>", "<dd>", "<img src=\"a.png\" width=\"", "\" height=\"",
    "<span style=\"", "\">", "font-size:", "line-height:", "margin:", "margin-top:", "padding:", "text-indent:",
    "letter-spacing:", "word-spacing:", "-qt-block-indent:", "-qt-list-indent:", "white-space:pre;",
    "float:left;", "page-break-before:always;", "-qt-table-type: frame;", "px;", "pt;", "em;", "%;", "1e9", "-1e9",
    "99999", "20000", "100000", "inf", "nan", "&#", "&amp;", "&nbsp;", "<style>", "</style>", "#x{color:red}",
    "p b{color:red}", "*{margin:1px}", "<>", "</>", "<!--", "-->", "<td></tr></td>", "<table width=\"",
    "cellpadding=\"", "cellspacing=\"", "border=\"", "\n", " ", "{\\rtf1 ", "\\par ", "\\pard", "\\sb126720",
    "\\sa126720", "\\trowd", "\\cellx", "\\cell", "\\row", "\\intbl", "\\fs", "\\sl", "\\li", "\\fi", "{", "}",
    "\\pict\\pngblip\\picw", "\\picwgoal", "\\pichgoal"};

QByteArray mutate(QByteArray input, const QList<QByteArray> &seeds, QRandomGenerator &random)
{
    const int changes = 1 + random.bounded(8);
    for (int c = 0; c < changes; ++c) {
        const qsizetype size = input.size();
        const qsizetype at = size > 0 ? random.bounded(size + 1) : 0;
        switch (random.bounded(8)) {
        case 0: // flip a byte
            if (size > 0)
                input[qMin(at, size - 1)] = char(random.bounded(256));
            break;
        case 1: // put in a token
            input.insert(at, Tokens[random.bounded(int(std::size(Tokens)))]);
            break;
        case 2: // take out a stretch
            if (size > 0)
                input.remove(at, random.bounded(1, 64));
            break;
        case 3: { // repeat a stretch many times
            if (size == 0)
                break;
            const qsizetype length = 1 + random.bounded(qMin<qsizetype>(64, size - qMin(at, size - 1)));
            const QByteArray piece = input.mid(qMin(at, size - 1), length);
            input.insert(at, piece.repeated(1 << random.bounded(14)));
            break;
        }
        case 4: { // a number
            const QByteArray numbers[] = {"0", "1", "-1", "7", "20000", "20001", "99999", "2147483647", "1e15", "0.0001"};
            input.insert(at, numbers[random.bounded(int(std::size(numbers)))]);
            break;
        }
        case 5: { // splice in part of another seed
            const QByteArray &other = seeds[random.bounded(int(seeds.size()))];
            if (!other.isEmpty()) {
                const qsizetype from = random.bounded(other.size());
                input.insert(at, other.mid(from, random.bounded(1, 4096)));
            }
            break;
        }
        case 6: // a token repeated
            input.insert(at, QByteArray(Tokens[random.bounded(int(std::size(Tokens)))]).repeated(1 << random.bounded(13)));
            break;
        default: // cut the end off
            if (size > 0)
                input.truncate(at);
            break;
        }
    }
    return input.left(2'500'000);
}

void save(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

int main(int argc, char **argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    qint64 seconds = 60;
    qint64 runs = -1;
    quint32 seed = 1;
    QString out = QDir::currentPath();
    QList<QByteArray> seeds;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg.startsWith("-seconds="))
            seconds = arg.mid(9).toLongLong();
        else if (arg.startsWith("-runs="))
            runs = arg.mid(6).toLongLong();
        else if (arg.startsWith("-seed="))
            seed = arg.mid(6).toUInt();
        else if (arg.startsWith("-out="))
            out = QString::fromLocal8Bit(arg.mid(5));
        else {
            const QFileInfo info(QString::fromLocal8Bit(arg));
            const QStringList files = info.isDir() ? QDir(info.filePath()).entryList(QDir::Files) : QStringList{info.fileName()};
            for (const QString &name : files) {
                QFile file(info.isDir() ? QDir(info.filePath()).filePath(name) : info.filePath());
                if (file.open(QIODevice::ReadOnly))
                    seeds.append(file.readAll());
            }
        }
    }
    for (const PageSamples::Sample &sample : PageSamples::hostilePages())
        seeds.append(sample.bytes);
    for (const PageSamples::Sample &sample : PageSamples::everydayPages())
        seeds.append(sample.bytes);
    seeds.append(PageSamples::spacedRtf());

    QDir().mkpath(out);
    const QString current = QDir(out).filePath(QStringLiteral("current-input"));
    QRandomGenerator random(seed);
    QElapsedTimer clock;
    clock.start();
    qint64 run = 0;
    qint64 slowest = 0;
    // The seeds as they are, then mutations of them.
    for (; (runs < 0 || run < runs) && clock.elapsed() < seconds * 1000; ++run) {
        const QByteArray input = run < seeds.size() ? seeds[run] : mutate(seeds[random.bounded(int(seeds.size()))], seeds, random);
        save(current, input);
        QElapsedTimer one;
        one.start();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
        if (one.elapsed() > slowest) {
            slowest = one.elapsed();
            save(QDir(out).filePath(QStringLiteral("slowest-input")), input);
        }
        if (run % 500 == 0)
            std::fprintf(stderr, "#%lld  %lld s  slowest input %lld ms\n", static_cast<long long>(run),
                         static_cast<long long>(clock.elapsed() / 1000), static_cast<long long>(slowest));
    }
    std::fprintf(stderr, "done: %lld runs in %lld s, slowest input %lld ms (read, shown and laid out twice)\n",
                 static_cast<long long>(run), static_cast<long long>(clock.elapsed() / 1000),
                 static_cast<long long>(slowest));
    QFile::remove(current);
    return 0;
}
