#include "bytestream.h"
#include "databasefile.h"
#include "dbfixture.h"
#include "dberrors.h"
#include "exception.h"
#include "specialfiles.h"
#include "testfiles.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <malloc.h>

using DbFixture::hex;

namespace {

// What both programs do: parse into fresh objects, swap them in only on success.
void loadInto(TLoadedDatabase &current, const QByteArray &bytes)
{
    TLoadedDatabase fresh = DatabaseFile::parse(bytes);
    current = std::move(fresh);
}

QByteArray image(const TLoadedDatabase &db)
{
    return DatabaseFile::serialize(*db.Config, *db.Materials);
}

// Bytes of the heap in use.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}


} // namespace

class TestDatabaseFile : public QObject
{
    Q_OBJECT

private slots:
    void emptyDatabaseGoldenBytes();
    void badHeaders_data();
    void badHeaders();
    void onlyRegularFilesAreOpened();
    void independentImageWrittenBackVerbatim();
    void richRoundTrip();
    void truncatedAtEveryOffset();
    void badMaterialCounts_data();
    void badMaterialCounts();
    void exportSelected();
    void saveAndLoadFiles();
    void failedSaveKeepsOldFile();
    void missingFileReportsPath();
    void largeFileReadInPieces();
    void pagesKeepOnlyTheirBytes_data();
    void pagesKeepOnlyTheirBytes();
    void hostileNumbersReadAlikeInPieces();
};

// A pipe or a device named as a database is never opened (a pipe would wait for ever,
// a device feed the reader without end): the open error says why.
void TestDatabaseFile::onlyRegularFilesAreOpened()
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe.mdx"));
    makeFifo(pipe);
    const HangGuard guard;
    for (const QString &path : {pipe, QStringLiteral("/dev/zero"), dir.path()}) {
        QString message;
        try {
            DatabaseFile::load(path);
        } catch (const Exception &e) {
            message = e.message();
        }
        QCOMPARE(message, QStringLiteral("Cannot open file \"%1\". It is not a regular file.").arg(path));
    }
}

void TestDatabaseFile::emptyDatabaseGoldenBytes()
{
    const QByteArray bytes = DatabaseFile::serialize(TConfiguration(), TMaterialList());
    QCOMPARE(bytes, hex("04000000 43445432 00000000 00000000 00000000 00000000"));
    TLoadedDatabase db = DatabaseFile::parse(bytes);
    QCOMPARE(db.Config->PropertyCount() + db.Config->SizeCount() + db.Config->GroupCount(), 0);
    QCOMPARE(db.Materials->Count(), 0);
}

void TestDatabaseFile::badHeaders_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray rest = hex("00000000 00000000 00000000 00000000");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("lower case") << hex("04000000 63647432") + rest;
    QTest::newRow("length 5") << hex("05000000 4344543200") + rest;
    QTest::newRow("length 3") << hex("03000000 434454") + rest;
    QTest::newRow("negative length") << hex("ffffffff 43445432") + rest;
    QTest::newRow("shorter than header") << hex("04000000 434454");
    QTest::newRow("other format") << QByteArray("PK\x03\x04 zip") + rest;
}

void TestDatabaseFile::badHeaders()
{
    QFETCH(QByteArray, bytes);
    TLoadedDatabase current = DatabaseFile::parse(DbFixture::smallDatabase());
    const QByteArray before = image(current);
    TConfiguration *config = current.Config.get();
    try {
        loadInto(current, bytes);
        QFAIL("no error");
    } catch (const EBadFileFormat &e) {
        QCOMPARE(e.message(), QStringLiteral("This is not a valid *.mdx data file"));
    }
    QCOMPARE(current.Config.get(), config);
    QCOMPARE(image(current), before);
}

void TestDatabaseFile::independentImageWrittenBackVerbatim()
{
    // Composed by hand: a property with a 1 x 1 bitmap, a size, a group, two materials
    // of the same name whose arrays are not in Order, Available stored as 1.
    const QByteArray bmp = hex("424d 3a000000 00000000 36000000 28000000 01000000 01000000 0100 1800 00000000"
                               "04000000 130b0000 130b0000 00000000 00000000 0000ff00");
    QByteArray bytes = hex("04000000 43445432"
                           "01000000"                          // properties
                           "07000000 01"                       // ID 7, with picture
                           "04000000 47726169 04000000 4f70656e 06000000 436c6f736564"
                           "03000000 4d6964 00000000"
                           "3a000000") + bmp
                       + hex("01000000"                        // sizes
                             "02000000 03000000 00000000 00000000 06000000 566f6c756d65"
                             "01000000"                        // groups
                             "05000000 576f6f6473 01000000 01000000 07000000 01000000 02000000"
                             "02000000"                        // materials
                             "03000000 4f616b 00000000 00000000 00000000 00000000 05000000 3c702f3e80"
                             "01000000 01000000 01 02000000 07000000 01000000 05000000 07000000 03000000 02000000"
                             "01000000 02000000 e8030000 00000000"
                             "03000000 4f616b 00000000 00000000 00000000 00000000 00000000"
                             "01000000 02000000 00 00000000 00000000");
    TLoadedDatabase db = DatabaseFile::parse(bytes);
    QCOMPARE(db.Materials->Count(), 2);
    QCOMPARE(db.Materials->Strings(0), QStringLiteral("Oak"));
    QCOMPARE(db.Materials->Strings(1), QStringLiteral("Oak"));
    QCOMPARE(db.Materials->Objects(1)->ListIndex, 1);
    QCOMPARE(db.Materials->Objects(0)->InfoPage.text(), QStringLiteral("<p/>€"));
    QCOMPARE(db.Materials->Objects(0)->Props[0].Order, 5);
    QCOMPARE(db.Config->Properties.Objects(0)->Picture->toImage().pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(image(db), bytes);
}

void TestDatabaseFile::richRoundTrip()
{
    auto config = DbFixture::richConfig();
    auto materials = DbFixture::richMaterials();
    for (int i = 0; i < materials->Count(); ++i)
        materials->Objects(i)->Selected = true;
    const QByteArray first = DatabaseFile::serialize(*config, *materials);

    TLoadedDatabase db = DatabaseFile::parse(first);
    QCOMPARE(image(db), first);
    QCOMPARE(db.Materials->Count(), materials->Count());
    for (int i = 0; i < materials->Count(); ++i) {
        const TXMaterial *m = db.Materials->Objects(i);
        QCOMPARE(db.Materials->Strings(i), materials->Strings(i));
        QCOMPARE(m->ListIndex, i);
        QVERIFY(!m->Selected);
        QCOMPARE(m->Props, materials->Objects(i)->Props);
        QCOMPARE(m->Sizes, materials->Objects(i)->Sizes);
    }
    QCOMPARE(db.Materials->Objects(0)->Field2Value, QStringLiteral("Europe – Š Ž œ ÿ"));
    QCOMPARE(db.Materials->Objects(3)->Name, QStringLiteral("€\u0081\u008D\u008F\u0090\u009Dÿ"));
    QCOMPARE(db.Config->SizeNameByID(1), QStringLiteral("Sheet ½"));
    QCOMPARE(db.Config->Properties.Objects(0)->Picture->bmpData(), config->Properties.Objects(0)->Picture->bmpData());
    QCOMPARE(db.Config->IndexOfProperty(1), 1); // first of the two with ID 1
    QCOMPARE(db.Config->SizeCount(), 5);
}

void TestDatabaseFile::truncatedAtEveryOffset()
{
    const QByteArray full = DatabaseFile::serialize(*DbFixture::richConfig(), *DbFixture::richMaterials());
    TLoadedDatabase current = DatabaseFile::parse(DbFixture::smallDatabase());
    const QByteArray before = image(current);
    for (qsizetype n = 0; n < full.size(); ++n) {
        try {
            loadInto(current, full.left(n));
            QFAIL(qPrintable(QStringLiteral("no error at length %1").arg(n)));
        } catch (const EBadFileFormat &) {
            QVERIFY2(n < 8, qPrintable(QString::number(n)));
        } catch (const EReadError &e) {
            QVERIFY2(n >= 8 && !e.message().isEmpty(), qPrintable(QString::number(n)));
        }
    }
    QCOMPARE(image(current), before);
    loadInto(current, full);
    QCOMPARE(image(current), full);
}

void TestDatabaseFile::badMaterialCounts_data()
{
    QTest::addColumn<QByteArray>("count");
    QTest::newRow("negative") << hex("ffffffff");
    QTest::newRow("most negative") << hex("00000080");
    QTest::newRow("huge") << hex("ffffff7f");
    QTest::newRow("one more than present") << hex("03000000");
}

void TestDatabaseFile::badMaterialCounts()
{
    QFETCH(QByteArray, count);
    QByteArray bytes = DbFixture::smallDatabase();
    // The material count sits right after the configuration block.
    const TLoadedDatabase db = DatabaseFile::parse(bytes);
    const qsizetype at = DatabaseFile::serialize(*db.Config, TMaterialList()).size() - 4;
    QCOMPARE(bytes.mid(at, 4), hex("02000000"));
    bytes.replace(at, 4, count);
    QVERIFY_THROWS_EXCEPTION(EReadError, DatabaseFile::parse(bytes));
}

void TestDatabaseFile::exportSelected()
{
    auto config = DbFixture::richConfig();
    auto materials = DbFixture::richMaterials();
    const QList<const TXMaterial *> chosen = {materials->Objects(2), materials->Objects(0)};
    TLoadedDatabase db = DatabaseFile::parse(DatabaseFile::serialize(*config, chosen));
    QCOMPARE(db.Materials->Count(), 2);
    QVERIFY(db.Materials->Strings(0).isEmpty());
    QCOMPARE(db.Materials->Strings(1), QStringLiteral("Oak"));
    QCOMPARE(db.Materials->Objects(1)->ListIndex, 1);
}

void TestDatabaseFile::saveAndLoadFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("masterDB.mdx"));
    auto config = DbFixture::richConfig();
    auto materials = DbFixture::richMaterials();
    DatabaseFile::save(path, *config, *materials);
    const QByteArray bytes = readFile(path);
    QCOMPARE(bytes, DatabaseFile::serialize(*config, *materials));
    TLoadedDatabase db = DatabaseFile::load(path);
    QCOMPARE(image(db), bytes);
    writeFile(dir.filePath(QStringLiteral("trailing.mdx")), bytes + "junk");
    // Bytes after the last material are not read.
    QCOMPARE(image(DatabaseFile::load(dir.filePath(QStringLiteral("trailing.mdx")))), bytes);
}

// A file larger than the pieces it is read in, with texts of every size across their
// borders (repeated field names and a run of empty pages among them), reads exactly as
// its bytes parse, whole or in small pieces; cut short anywhere, it raises the parse's
// error and nothing else.
void TestDatabaseFile::largeFileReadInPieces()
{
    auto config = DbFixture::richConfig();
    auto materials = std::make_unique<TMaterialList>();
    for (int i = 0; i < 700; ++i) {
        auto m = std::make_unique<TXMaterial>();
        m->Name = QStringLiteral("M%1 £").arg(i);
        m->Field1Name = i % 3 ? QStringLiteral("Latin name") : QStringLiteral("Origin");
        m->Field1Value = QStringLiteral("v%1").arg(i);
        m->Field2Name = QStringLiteral("Density –");
        if (i < 300 || i >= 400)
            m->InfoPage = QString(37 * i % 3001, QChar(u'a' + i % 26)) + QStringLiteral("€ end");
        m->Sizes.append(TSizeCost{1, i, 0});
        materials->Add(std::move(m));
    }
    const QByteArray bytes = DatabaseFile::serialize(*config, *materials);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.mdx"));
    // A load, or the same records read from the file in pieces of the given size.
    const auto read = [&path](qint64 piece) {
        if (piece == 0)
            return DatabaseFile::load(path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(file.errorString());
        ByteReader reader(file, file.size(), piece);
        reader.skip(8);
        return DatabaseFile::parseRecords(reader);
    };
    const QList<qint64> pieces = {0, 4096, 100 * 1024};
    QVERIFY(bytes.size() > 8 * pieces.last());
    writeFile(path, bytes);
    for (const qint64 piece : pieces) {
        TLoadedDatabase db = read(piece);
        QCOMPARE(image(db), bytes);
        QCOMPARE(db.Materials->Objects(699)->Field2Name, QStringLiteral("Density –"));
        for (int i = 0; i < 700; ++i)
            QCOMPARE(db.Materials->Objects(i)->InfoPage.text(), materials->Objects(i)->InfoPage.text());
    }

    for (const qsizetype cut : {qsizetype(9), qsizetype(100 * 1024 + 3), bytes.size() / 2, bytes.size() - 1}) {
        writeFile(path, bytes.left(cut));
        QString parsed;
        try {
            DatabaseFile::parse(bytes.left(cut));
        } catch (const EReadError &e) {
            parsed = e.message();
        }
        QVERIFY2(!parsed.isEmpty(), qPrintable(QString::number(cut)));
        for (const qint64 piece : pieces) {
            QString loaded;
            try {
                read(piece);
            } catch (const EReadError &e) {
                loaded = e.message();
            }
            QCOMPARE(loaded, parsed);
        }
    }
}

void TestDatabaseFile::failedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.mdx"));
    const QByteArray old = DbFixture::smallDatabase();
    writeFile(path, old);

    TConfiguration config;
    TMaterialList materials;
    auto m = std::make_unique<TXMaterial>();
    m->Name = QStringLiteral("Birch");
    m->InfoPage = QStringLiteral("<p>Береза</p>"); // not in code page 1252
    materials.Add(std::move(m));
    try {
        DatabaseFile::save(path, config, materials);
        QFAIL("no error");
    } catch (const Exception &e) {
        QVERIFY2(e.message().contains(QStringLiteral("Береза")), qPrintable(e.message()));
    }
    QCOMPARE(readFile(path), old);

    const QString blocked = dir.filePath(QStringLiteral("missing/db.mdx"));
    try {
        DatabaseFile::save(blocked, config, TMaterialList());
        QFAIL("no error");
    } catch (const Exception &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(blocked)),
                 qPrintable(e.message()));
    }
    QVERIFY(!QFile::exists(blocked));
}

void TestDatabaseFile::missingFileReportsPath()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nothing.mdx"));
    try {
        DatabaseFile::load(path);
        QFAIL("no error");
    } catch (const Exception &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path)),
                 qPrintable(e.message()));
    }
}

// What a loaded database keeps of its file is the bytes of its pages and of its materials'
// property values and sizes, in storage of their own: about as much as they take (with
// the gaps that a page or an array left where it was read keeps in front of it, at most
// an eighth of it), never the rest of the file, whether the file is read whole, in
// pieces, or parsed from memory. The records take little more of the heap than the
// texts the file holds, and the storage goes back when the last of them is gone. One
// file is mostly property values with a short page per material, the other mostly pages.
void TestDatabaseFile::pagesKeepOnlyTheirBytes_data()
{
    QTest::addColumn<qint64>("piece");
    QTest::addColumn<int>("pageBytes");
    QTest::addColumn<int>("propertyValues");
    for (const int page : {11, 4096}) {
        const int values = page < 100 ? 150 : 8;
        const QByteArray shape = page < 100 ? "short pages, " : "4 KB pages, ";
        QTest::newRow(shape + "load") << qint64(0) << page << values;
        QTest::newRow(shape + "pieces of 4 KB") << qint64(4096) << page << values;
        QTest::newRow(shape + "pieces of 1 MB") << qint64(1024 * 1024) << page << values;
        QTest::newRow(shape + "parsed") << qint64(-1) << page << values;
    }
}

void TestDatabaseFile::pagesKeepOnlyTheirBytes()
{
    QFETCH(qint64, piece);
    QFETCH(int, pageBytes);
    QFETCH(int, propertyValues);
    auto materials = std::make_unique<TMaterialList>();
    qint64 kept = 0;
    qint64 texts = 0;
    constexpr int count = 2000;
    for (int i = 0; i < count; ++i) {
        auto m = std::make_unique<TXMaterial>();
        m->Name = QStringLiteral("M%1").arg(i);
        m->InfoPage = QStringLiteral("<p>%1</p>").arg(i, pageBytes - 7, 10, QLatin1Char('0'));
        for (int p = 0; p < propertyValues; ++p)
            m->Props.append(TPropValue{p, 1 + p % 3, p});
        m->Sizes.append(TSizeCost{i % 4, 100 + i, 0});
        kept += m->InfoPage.size() + 12 * (m->Props.size() + m->Sizes.size());
        texts += 2 * m->Name.size();
        materials->Add(std::move(m));
    }
    const QByteArray bytes = DatabaseFile::serialize(TConfiguration(), *materials);
    materials.reset();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.mdx"));
    writeFile(path, bytes);

    const qint64 storageBefore = ByteReader::sliceStorageBytes();
    const qint64 heapBefore = heapInUse();
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        TLoadedDatabase db;
        if (piece == 0) {
            db = DatabaseFile::load(path);
        } else if (piece < 0) {
            db = DatabaseFile::parse(bytes);
        } else {
            ByteReader reader(file, file.size(), piece);
            reader.skip(8);
            db = DatabaseFile::parseRecords(reader);
        }
        QCOMPARE(image(db), bytes);
        const qint64 storage = ByteReader::sliceStorageBytes() - storageBefore;
        // Whole small pages of storage in chunks of up to 32 MB, and an array's alignment.
        const qint64 bound = kept + kept / 8 + 2 * 4096 * (1 + kept / (32 << 20)) + 3 * count;
        QVERIFY2(storage >= kept && storage <= bound,
                 qPrintable(QStringLiteral("%1 bytes of storage for %2 bytes of pages and arrays in a file of %3")
                                .arg(storage).arg(kept).arg(bytes.size())));
        // A material object, its list entry and its name (UTF-16) for each material.
        const qint64 heap = heapInUse() - heapBefore;
        QVERIFY2(heap < count * qint64(sizeof(TXMaterial) + 64 + 64) + texts,
                 qPrintable(QStringLiteral("%1 bytes of heap for %2 materials").arg(heap).arg(count)));

        // Every page dropped: the arrays keep the storage.
        for (const auto &entry : *db.Materials)
            entry.Object->InfoPage = TInfoPage();
        QCOMPARE(ByteReader::sliceStorageBytes() - storageBefore, storage);
    }
    QCOMPARE(ByteReader::sliceStorageBytes(), storageBefore);
}

// Every four bytes of a database replaced by a hostile number (a count or length of about
// what the rest of the file holds, or an extreme): the bytes either raise EReadError with
// the same message whether they are parsed whole or read in pieces, or load the same
// database both ways, one that is written back as it reads and whose pages read as their bytes.
void TestDatabaseFile::hostileNumbersReadAlikeInPieces()
{
    const QByteArray good = DatabaseFile::serialize(*DbFixture::richConfig(), *DbFixture::richMaterials());
    const auto outcome = [](const auto &read) -> QString {
        try {
            const TLoadedDatabase db = read();
            return QStringLiteral("image:") + QString::fromLatin1(image(db).toHex());
        } catch (const EReadError &e) {
            return e.message();
        }
    };
    int loaded = 0;
    for (qsizetype at = 8; at + 4 <= good.size(); ++at) {
        const qint64 left = good.size() - at - 4;
        for (const qint64 value : {left, left + 1, left / 12 + 1, qint64(INT_MAX), qint64(INT_MIN), qint64(-1)}) {
            QByteArray bytes = good;
            qToLittleEndian(qint32(value), bytes.data() + at);
            const QString whole = outcome([&] { return DatabaseFile::parse(bytes); });
            for (const qint64 piece : {1, 7}) {
                QBuffer device(&bytes);
                QVERIFY(device.open(QIODevice::ReadOnly));
                const QString inPieces = outcome([&] {
                    ByteReader reader(device, device.size(), piece);
                    reader.skip(8);
                    return DatabaseFile::parseRecords(reader);
                });
                QVERIFY2(inPieces == whole, qPrintable(QStringLiteral("%1 at %2 in pieces of %3: %4").arg(value).arg(at).arg(piece).arg(inPieces)));
            }
            if (!whole.startsWith(QStringLiteral("image:")))
                continue;
            ++loaded;
            const TLoadedDatabase db = DatabaseFile::parse(bytes);
            QCOMPARE(image(DatabaseFile::parse(image(db))), image(db));
            for (const auto &entry : *db.Materials)
                QCOMPARE(entry.Object->InfoPage.text().size(), entry.Object->InfoPage.size());
        }
    }
    QVERIFY(loaded > 0);
}

QTEST_MAIN(TestDatabaseFile)
#include "tst_databasefile.moc"
