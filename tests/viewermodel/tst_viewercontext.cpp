#include <QtTest>
#include <QTemporaryDir>

#include "beneath.h"
#include "databasefile.h"
#include "exception.h"
#include "material.h"
#include "specialfiles.h"
#include "testfiles.h"
#include "viewercontext.h"

namespace {

// A database whose one material bears name.
QByteArray databaseOf(const QString &name)
{
    TConfiguration config;
    TMaterialList materials;
    auto material = std::make_unique<TXMaterial>();
    material->Name = name;
    materials.Add(std::move(material));
    return DatabaseFile::serialize(config, materials);
}

} // namespace

class TestViewerContext : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Beneath::useKernelResolution(true); }

    // Another program swaps the database file of the data folder for a link to a database
    // outside it, and back, again and again, while the viewer loads it: a load reads the
    // database inside or is refused, and never reads the one outside, however the swap
    // falls between the look at the name and the open.
    void loadNeverReadsThroughALinkSwappedIn_data()
    {
        QTest::addColumn<bool>("kernel");
        QTest::newRow("system resolution") << true;
        QTest::newRow("walk") << false;
    }
    void loadNeverReadsThroughALinkSwappedIn()
    {
        QFETCH(bool, kernel);
        Beneath::useKernelResolution(kernel);
        QTemporaryDir dir;
        const QString root = QFileInfo(dir.path()).canonicalFilePath() + '/';
        const QString data = root + "data/";
        writeFile(data + "inside.mdx", databaseOf("Inside"));
        writeFile(root + "outside.mdx", databaseOf("Outside"));
        const QString path = data + "x.mdx";
        QVERIFY(QFile::copy(data + "inside.mdx", path));

        ViewerContext ctx;
        ctx.DataDir = data;
        const HangGuard guard(60);
        int insideReads = 0, outsideReads = 0, refused = 0;
        {
            const LinkSwapper swapper(path, root + "outside.mdx", data + "inside.mdx");
            for (int i = 0; i < 4000; ++i) {
                try {
                    ctx.LoadDatabase(path);
                    (ctx.MaterialList.Strings(0) == "Outside" ? outsideReads : insideReads)++;
                } catch (const Exception &) {
                    ++refused;
                }
            }
        }
        QVERIFY2(outsideReads == 0, qPrintable(QStringLiteral("%1 of 4000 loads read the database outside the data "
                                                              "folder (%2 inside, %3 refused)")
                                                   .arg(outsideReads)
                                                   .arg(insideReads)
                                                   .arg(refused)));
        QVERIFY(insideReads > 0);
    }
};

QTEST_APPLESS_MAIN(TestViewerContext)
#include "tst_viewercontext.moc"
