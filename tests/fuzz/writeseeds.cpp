// Writes the seeds of the fuzz targets into the folder given: the hostile and everyday
// sample pages of the tests and the spaced RTF block.

#include "pagesamples.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    QList<PageSamples::Sample> samples = PageSamples::hostilePages() + PageSamples::everydayPages();
    samples.append({QStringLiteral("spaced rtf"), PageSamples::spacedRtf(), QString()});
    for (const PageSamples::Sample &sample : samples) {
        QFile file(folder.filePath(QString(sample.name).replace(u' ', u'-')));
        if (!file.open(QIODevice::WriteOnly) || file.write(sample.bytes) != sample.bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
