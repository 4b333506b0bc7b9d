/*
 * Checks the sample data folder that the build lays beside the programs. The alias file must name
 * databases that load. The master database must exercise each part of the record format. The
 * pictures on material pages must exist in a type the picture dialogs accept, and the splash image
 * must have its expected size. If the folder is missing, initTestCase fails and Qt Test runs none
 * of the later tests, all of which read from it.
 */
#include "alias.h"
#include "databasefile.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// The sample data folder that the build lays beside the programs.
class TestSampleData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void aliasesNameLoadableDatabases();
    void masterDatabaseCoversTheFormat();
    void everyPageHasItsPictures();
    void splashPicture();

private:
    QDir m_data;
};

void TestSampleData::initTestCase()
{
    m_data = QDir(QStringLiteral(APP_OUTPUT_DIR "/data"));
    QVERIFY2(m_data.exists(QStringLiteral("masterDB.mdx")),
             "the sample data folder is missing: build the 'sampledata' target first");
}

void TestSampleData::aliasesNameLoadableDatabases()
{
    TAliasManager aliases;
    aliases.LoadFromFile(m_data.filePath(QStringLiteral("DB.dfg")));
    QVERIFY(aliases.Count() >= 2);
    // The first alias must be the master database, and every alias must name a file that loads
    // with at least one material.
    QCOMPARE(aliases.FileName(0), QStringLiteral("masterDB.mdx"));
    for (int i = 0; i < aliases.Count(); ++i) {
        TLoadedDatabase db = DatabaseFile::load(m_data.filePath(aliases.FileName(i)));
        QVERIFY(db.Materials->Count() > 0);
        QVERIFY(!aliases.AliasName(i).isEmpty());
    }
}

void TestSampleData::masterDatabaseCoversTheFormat()
{
    const TLoadedDatabase db = DatabaseFile::load(m_data.filePath(QStringLiteral("masterDB.mdx")));
    const TConfiguration &c = *db.Config;
    QVERIFY(c.GroupCount() >= 5);
    QVERIFY(db.Materials->Count() >= 30);

    QSet<int> costTypes;
    for (int i = 0; i < c.SizeCount(); ++i)
        costTypes.insert(c.SizeCostType(i));
    // Across all sizes, each of the cost types 1 to 4 must appear, and no other.
    QCOMPARE(costTypes, QSet<int>({1, 2, 3, 4}));

    int twoValued = 0, threeValued = 0;
    for (const auto &e : c.Properties)
        (e.Object->IntermediateValue.isEmpty() ? twoValued : threeValued)++;
    QVERIFY(twoValued > 0 && threeValued > 0);

    int notAvailable = 0, bothFields = 0, withMaxSize = 0;
    for (const auto &e : *db.Materials) {
        const TXMaterial &m = *e.Object;
        notAvailable += m.Available ? 0 : 1;
        bothFields += (!m.Field1Value.isEmpty() && !m.Field2Value.isEmpty()) ? 1 : 0;
        // Material names go in as failure messages, so a failing check names the material it
        // failed on.
        QVERIFY2(c.FindGroup(m.GroupID), qPrintable(m.Name));
        QVERIFY2(m.PropCount() > 0 && m.SizeCount() > 0, qPrintable(m.Name));
        for (const TSizeCost &s : m.Sizes) {
            QVERIFY(s.Cost > 0);
            QVERIFY(c.GroupHasSize(m.GroupID, s.SizeID));
            // GetSizeInfo takes an index, so IndexOfSize first turns the size ID into its
            // position.
            const TSizeInfo info = c.GetSizeInfo(c.IndexOfSize(s.SizeID));
            withMaxSize += (info.MaxLength > 0) ? 1 : 0;
        }
        QVERIFY(m.InfoPage.text().endsWith(QStringLiteral("</body></html>")));
    }
    QVERIFY(notAvailable > 0);
    QVERIFY(bothFields > 0);
    QVERIFY(withMaxSize > 0);
}

void TestSampleData::everyPageHasItsPictures()
{
    // This captures the file name inside the quotes of each img src attribute; the names are
    // looked up in the images folder.
    static const QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\""));
    const QDir images(m_data.filePath(QStringLiteral("images")));
    const QStringList pictureDialogTypes{QStringLiteral("gif"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                         QStringLiteral("bmp")};
    for (const QString &file : m_data.entryList({QStringLiteral("*.mdx")})) {
        const TLoadedDatabase db = DatabaseFile::load(m_data.filePath(file));
        for (const auto &e : *db.Materials) {
            auto it = img.globalMatch(e.Object->InfoPage);
            // Each page must contain at least one picture.
            QVERIFY2(it.hasNext(), qPrintable(e.Object->Name));
            while (it.hasNext()) {
                const QString name = it.next().captured(1);
                QVERIFY2(!QImage(images.filePath(name)).isNull(), qPrintable(name));
                // The editor's and the viewer's picture dialogs list these types: a new
                // user can insert a sample picture into a page.
                QVERIFY2(pictureDialogTypes.contains(QFileInfo(name).suffix().toLower()), qPrintable(name));
            }
        }
    }
}

void TestSampleData::splashPicture()
{
    const QImage splash(m_data.filePath(QStringLiteral("images/Splash.png")));
    QCOMPARE(splash.size(), QSize(505, 336));
}

QTEST_MAIN(TestSampleData)
#include "tst_sampledata.moc"
