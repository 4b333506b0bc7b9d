/*
 * Tests the viewer's browse page: how a configuration and a material list become text and list
 * rows. It covers the properties table spliced into each material's info page, stock size rows and
 * their widest texts, custom size lookup, size button states, group and material lists, the
 * material row look and painting, and WidestText measurement. It also loads a database into a
 * ViewerContext, both from the program's own writer and from a file laid out byte by byte.
 * makeConfig and makeMaterials give a small shared setup that most tests reuse. A failed load must
 * leave the previous configuration, materials and search results untouched.
 */
#include "browselists.h"
#include "configuration.h"
#include "databasefile.h"
#include "dbfixture.h"
#include "exception.h"
#include "fontstandins.h"
#include "infopage.h"
#include "material.h"
#include "materiallist.h"
#include "materiallistview.h"
#include "sharedsettings.h"
#include "stocksizes.h"
#include "viewercontext.h"
#include "widesttext.h"

#include <QFile>
#include <QFontMetrics>
#include <QtEndian>
#include <QImage>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

using DbFixture::makeSize;

// Two groups, a two-valued and a three-valued property, one size of each cost type.
std::unique_ptr<TConfiguration> makeConfig()
{
    // Size IDs 10 to 14 get cost types 1, 2, 3, 4, 3. The rows below show 1 as per m, 2 as per sq
    // m, 4 as each, and 3 as the per-cubic-metre type. Each size's last number differs so
    // customSize can tell which size it found.
    auto config = std::make_unique<TConfiguration>();
    config->AddProperty(1, QStringLiteral("Hardness"), QStringLiteral("Hard"),
                        QStringLiteral("Soft"), QString());
    config->AddProperty(2, QStringLiteral("Grain"), QStringLiteral("Coarse"),
                        QStringLiteral("Fine"), QStringLiteral("Medium"));
    config->AddSize(makeSize(10, 1, QStringLiteral("Strip"), 1200, 2410));
    config->AddSize(makeSize(11, 2, QStringLiteral("Board"), 1200, 2411));
    config->AddSize(makeSize(12, 3, QStringLiteral("Block"), 1200, 2412));
    config->AddSize(makeSize(13, 4, QStringLiteral("Knob"), 1200, 2413));
    config->AddSize(makeSize(14, 3, QStringLiteral("Block B"), 1200, 2414));
    config->AddGroup(5, QStringLiteral("Hardwoods"));
    config->AddGroup(7, QStringLiteral("Metals"));
    return config;
}

std::unique_ptr<TXMaterial> makeMaterial(const QString &name, qint32 group, bool available,
                                         int listIndex)
{
    auto material = std::make_unique<TXMaterial>();
    material->Name = name;
    material->GroupID = group;
    material->Available = available;
    material->ListIndex = listIndex;
    material->InfoPage = QStringLiteral("<html><body><p>%1</p></body></html>").arg(name);
    return material;
}

// ListIndex runs 0 to 3 in insertion order. Brass is the one unavailable material, and groups 5
// and 7 hold two materials each.
TMaterialList makeMaterials()
{
    TMaterialList list;
    const struct { const char *name; qint32 group; bool available; } rows[] = {
        {"Oak", 5, true}, {"Brass", 7, false}, {"Ash", 5, true}, {"Zinc", 7, true},
    };
    int index = 0;
    for (const auto &row : rows)
        list.Add(QString::fromLatin1(row.name),
                 makeMaterial(QString::fromLatin1(row.name), row.group, row.available, index++));
    return list;
}

} // namespace

class TestBrowse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void propertiesTableExample();
    void propertiesTableRows_data();
    void propertiesTableRows();
    void pageSplice_data();
    void pageSplice();

    void rowsOfStockSizes();
    void widestTextsOfStockSizes();
    void customSize_data();
    void customSize();
    void sizeButtons_data();
    void sizeButtons();

    void groupListAndMaterialsOfGroup();
    void listboxesCarryTheirObjects();
    void materialItemLook_data();
    void materialItemLook();
    void unavailableItemIsPaintedRed();
    void widestTextWidth_data();
    void widestTextWidth();

    void handWrittenFileShowsItsTextsAndPrices();
    void loadReplacesOnSuccess();
    void failedLoadChangesNothing_data();
    void failedLoadChangesNothing();
};

void TestBrowse::initTestCase()
{
    // Fixes the default locale so any locale-aware number text in the expected strings comes out
    // the same on every machine.
    QLocale::setDefault(QLocale::c());
}

void TestBrowse::propertiesTableExample()
{
    const auto config = makeConfig();
    TXMaterial oak;
    oak.Name = QStringLiteral("Oak");
    oak.Field1Name = QStringLiteral("Origin");
    oak.Field1Value = QStringLiteral("Europe & Asia");
    oak.Field2Value = QStringLiteral("value without a name");
    oak.Props = {{1, 3, 0}, {2, 2, 1}};

    const QString expected = QStringLiteral(
        "<p><font color=\"#800000\"><b>Properties</b></font></p>"
        "<table border=\"0\" width=\"100%\"><tr><td width=\"50%\">Name</td>"
        "<td width=\"50%\">Oak</td></tr>"
        "<tr><td width=\"40%\">Origin</td><td width=\"60%\">Europe &amp; Asia</td></tr>"
        "<tr><td width=\"40%\">Hardness</td><td width=\"60%\">Hard</td></tr>"
        "<tr><td width=\"40%\">Grain</td><td width=\"60%\">Fine</td></tr>"
        "</table>");
    // After the Name row come the named field, with its value escaped for HTML, then one row per
    // property value in stored order. Field2 has a value but no name, so it gets no row.
    QCOMPARE(BuildPropertiesTable(oak, *config), expected);

    // Without property values there is no table, even with fields set.
    oak.Props.clear();
    // With no property values the table is empty, and the info page is returned exactly as stored.
    QCOMPARE(BuildPropertiesTable(oak, *config), QString());
    QCOMPARE(buildInfoPage(oak, *config), oak.InfoPage);
}

void TestBrowse::propertiesTableRows_data()
{
    QTest::addColumn<TPropValues>("props");
    QTest::addColumn<QString>("field2Name");
    QTest::addColumn<QString>("rows");

    const QString grainMedium = QStringLiteral(
        "<tr><td width=\"40%\">Grain</td><td width=\"60%\">Medium</td></tr>");
    // An unknown property ID still yields a row with both cells empty. Levels 0 and 4 give the
    // property's name with an empty value. ID -1 gives no row at all. A named Field2 with an empty
    // value gets a row ahead of the property rows.
    QTest::newRow("property the configuration lacks")
        << TPropValues{{2, 3, 0}, {99, 1, 1}} << QString()
        << grainMedium + "<tr><td width=\"40%\"></td><td width=\"60%\"></td></tr>";
    QTest::newRow("level outside 1 to 3")
        << TPropValues{{2, 3, 0}, {1, 0, 1}, {1, 4, 2}} << QString()
        << grainMedium + "<tr><td width=\"40%\">Hardness</td><td width=\"60%\"></td></tr>"
                         "<tr><td width=\"40%\">Hardness</td><td width=\"60%\"></td></tr>";
    QTest::newRow("property ID -1 skipped")
        << TPropValues{{-1, 1, 0}, {2, 3, 1}} << QString() << grainMedium;
    QTest::newRow("named field with empty value")
        << TPropValues{{2, 3, 0}} << QStringLiteral("Finish")
        << "<tr><td width=\"40%\">Finish</td><td width=\"60%\"></td></tr>" + grainMedium;
}

void TestBrowse::propertiesTableRows()
{
    QFETCH(TPropValues, props);
    QFETCH(QString, field2Name);
    QFETCH(QString, rows);
    const auto config = makeConfig();
    TXMaterial material;
    material.Name = QStringLiteral("M");
    material.Field2Name = field2Name;
    material.Props = props;
    const QString head = QStringLiteral(
        "<p><font color=\"#800000\"><b>Properties</b></font></p>"
        "<table border=\"0\" width=\"100%\"><tr><td width=\"50%\">Name</td>"
        "<td width=\"50%\">M</td></tr>");
    QCOMPARE(BuildPropertiesTable(material, *config), head + rows + "</table>");
}

void TestBrowse::pageSplice_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("expected");

    // The table goes just before the last closing body tag, matched in any case, and whatever
    // follows is kept. With no such tag it is appended. An empty table leaves the page as it was.
    QTest::newRow("closing tags at the end")
        << "<html><body>x</body></html>" << "T" << "<html><body>xT</body></html>";
    QTest::newRow("trailing line break")
        << "<html><body>x</body></html>\r\n" << "T" << "<html><body>xT</body></html>\r\n";
    QTest::newRow("last body, any case")
        << "<body>a</body>b</BODY>\n</HTML>" << "T" << "<body>a</body>bT</BODY>\n</HTML>";
    QTest::newRow("no closing body") << "<p>short" << "T" << "<p>shortT";
    QTest::newRow("shorter than the closing tags") << "ab" << "T" << "abT";
    QTest::newRow("empty page") << "" << "T" << "T";
    QTest::newRow("no table") << "<p>x" << "" << "<p>x";
}

void TestBrowse::pageSplice()
{
    QFETCH(QString, page);
    QFETCH(QString, table);
    QFETCH(QString, expected);
    QCOMPARE(splicePropertiesTable(page, table), expected);
}

void TestBrowse::rowsOfStockSizes()
{
    const auto config = makeConfig();
    TXMaterial material;
    // Stored order, not ID order; a per-cubic-metre size and an unknown size are left out.
    material.Sizes = {{13, 99, 0}, {11, 250, 1}, {12, 4000, 2}, {10, 100, 3}, {42, 7, 4},
                      {11, 0, 5}, {10, 123456, 6}};
    // Each row reads "name : price  rule", with two spaces before the rule. Prices are in pence:
    // below 100 they show as pence (99 gives 99p, 0 gives 0p), otherwise as pounds with two
    // decimals (250 gives £2.50, 123456 gives £1234.56).
    const QList<StockSizeRow> rows = stockSizeRows(material, *config, CurrencyUnits());
    QStringList texts;
    QList<qint32> ids;
    for (const StockSizeRow &row : rows) {
        texts << row.Text;
        ids << row.SizeID;
    }
    QCOMPARE(texts, QStringList({
        "Knob : 99p  each",
        "Board : \u00A3" "2.50  per sq m",
        "Strip : \u00A3" "1.00  per m",
        "Board : 0p  per sq m",
        "Strip : \u00A3" "1234.56  per m",
    }));
    QCOMPARE(ids, QList<qint32>({13, 11, 10, 11, 10}));

    material.Sizes = {{11, 5, 0}, {11, 500, 1}};
    const QList<StockSizeRow> euro =
        stockSizeRows(material, *config, CurrencyUnits{QStringLiteral("EUR "), QStringLiteral(" c")});
    QCOMPARE(euro.size(), 2);
    QCOMPARE(euro[0].Text, QStringLiteral("Board : 5 c  per sq m"));
    QCOMPARE(euro[1].Text, QStringLiteral("Board : EUR 5.00  per sq m"));
}

// The panel's width must hold the longest row any material gives a size: the largest and
// the smallest cost of each listed size, unknown and per-cubic-metre sizes left out.
void TestBrowse::widestTextsOfStockSizes()
{
    const auto config = makeConfig();
    TXMaterial first;
    first.Sizes = {{10, 100, 0}, {13, 99, 1}, {12, 4000, 2}, {42, 7, 3}};
    TXMaterial second;
    second.Sizes = {{10, 123456, 0}, {10, -5, 1}, {13, 99, 2}};
    TXMaterial none;
    WidestStockSizeTexts widest(*config);
    // Nothing has been added yet, so there are no texts.
    QVERIFY(widest.texts(CurrencyUnits()).isEmpty());
    for (const TXMaterial *material : {&first, &second, &none})
        widest.add(*material);
    // Strip keeps its largest (123456) and smallest (−5) costs across both materials, while its
    // 100 is neither. Knob's 99 is both its largest and smallest, so it yields one row. The empty
    // material adds nothing.
    QCOMPARE(widest.texts(CurrencyUnits()), QStringList({
        "Strip : \u00A3" "1234.56  per m",
        "Strip : -5p  per m",
        "Knob : 99p  each",
    }));
}

void TestBrowse::customSize_data()
{
    QTest::addColumn<TSizes>("sizes");
    QTest::addColumn<int>("position");
    QTest::addColumn<qint32>("maxLength");

    QTest::newRow("none") << TSizes{{10, 100, 0}, {11, 100, 1}} << -1 << 0;
    // The custom size is the first entry of the per-cubic-metre type with a cost above zero. Its
    // position in Sizes is returned, and the info gets that type, 1200 and the size's own last
    // number (2412 for size 12, 2414 for 14). Zero and negative costs are skipped, and ID 42 is
    // not in the configuration.
    QTest::newRow("first per cubic metre") << TSizes{{10, 100, 0}, {12, 500, 1}, {14, 600, 2}}
                                           << 1 << 2412;
    QTest::newRow("free entry skipped") << TSizes{{12, 0, 0}, {14, 600, 1}} << 1 << 2414;
    QTest::newRow("only free entries") << TSizes{{12, 0, 0}, {14, -5, 1}} << -1 << 0;
    QTest::newRow("unknown size ID") << TSizes{{42, 500, 0}} << -1 << 0;
}

void TestBrowse::customSize()
{
    QFETCH(TSizes, sizes);
    QFETCH(int, position);
    QFETCH(qint32, maxLength);
    const auto config = makeConfig();
    TXMaterial material;
    material.Sizes = sizes;
    // Starts as zeros so that a miss can be shown to leave the info untouched.
    TSizeInfo info{0, 0, 0};
    QCOMPARE(FindCustomSize(material, *config, info), position);
    QCOMPARE(HasCustomSize(material, *config), position >= 0);
    if (position >= 0)
        QCOMPARE(info, (TSizeInfo{3, 1200, maxLength}));
    else
        QCOMPARE(info, (TSizeInfo{0, 0, 0}));
}

void TestBrowse::sizeButtons_data()
{
    QTest::addColumn<bool>("hasMaterial");
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("withCustom");
    QTest::addColumn<bool>("rowSelected");
    QTest::addColumn<bool>("stock");
    QTest::addColumn<bool>("custom");

    // Stock needs an available material and a selected row. Custom needs an available material
    // with a custom size, whatever the selection.
    QTest::newRow("no material") << false << true << true << true << false << false;
    QTest::newRow("not available") << true << false << true << true << false << false;
    QTest::newRow("no row selected") << true << true << true << false << false << true;
    QTest::newRow("row selected") << true << true << false << true << true << false;
    QTest::newRow("both") << true << true << true << true << true << true;
}

void TestBrowse::sizeButtons()
{
    QFETCH(bool, hasMaterial);
    QFETCH(bool, available);
    QFETCH(bool, withCustom);
    QFETCH(bool, rowSelected);
    const auto config = makeConfig();
    TXMaterial material;
    material.Available = available;
    material.Sizes = {{10, 100, 0}};
    if (withCustom)
        material.Sizes.append({12, 900, 1});
    const SizeButtonsState state =
        sizeButtonsFor(hasMaterial ? &material : nullptr, rowSelected, *config);
    QTEST(state.stockEnabled, "stock");
    QTEST(state.customEnabled, "custom");
}

void TestBrowse::groupListAndMaterialsOfGroup()
{
    const auto config = makeConfig();
    const QList<GroupListEntry> groups = groupListEntries(*config);
    // Entry 0, "All materials" with ID 0, comes before the configuration's groups, even when the
    // configuration has none.
    QCOMPARE(groups.size(), 3);
    QCOMPARE(groups[0].Name, QStringLiteral("All materials"));
    QCOMPARE(groups[0].ID, 0);
    QCOMPARE(groups[2].Name, QStringLiteral("Metals"));
    QCOMPARE(groups[2].ID, 7);
    QCOMPARE(groupListEntries(TConfiguration()).size(), 1);

    const TMaterialList materials = makeMaterials();
    auto names = [](const QList<TXMaterial *> &list) {
        QStringList result;
        for (const TXMaterial *m : list)
            result << m->Name;
        return result;
    };
    // Group 0 gives every material in list order. A group with no materials, or an unknown one,
    // gives an empty list.
    QCOMPARE(names(materialsOfGroup(materials, 0)), QStringList({"Oak", "Brass", "Ash", "Zinc"}));
    QCOMPARE(names(materialsOfGroup(materials, 7)), QStringList({"Brass", "Zinc"}));
    QVERIFY(materialsOfGroup(materials, 99).isEmpty());
    // Ash has ListIndex 2 of 4 materials, shown one-based as "3 of 4".
    QCOMPARE(infoLabelText(*materials.Objects(2), materials.Count()), QStringLiteral("3 of 4"));
}

void TestBrowse::listboxesCarryTheirObjects()
{
    const auto config = makeConfig();
    const TMaterialList materials = makeMaterials();
    QListWidget groups, sizes;
    MaterialListView mats(nullptr, MaterialListView::Ticks::None);

    fillGroupListbox(&groups, *config);
    QCOMPARE(groups.count(), 3);
    QCOMPARE(groups.item(0)->text(), QStringLiteral("All materials"));
    // ItemID reads the ID each row carries, and gives −1 for a null item.
    QCOMPARE(ItemID(groups.item(0)), 0);
    QCOMPARE(ItemID(groups.item(1)), 5);
    QCOMPARE(ItemID(nullptr), -1);

    mats.setMaterials(materialsOfGroup(materials, 7));
    QCOMPARE(mats.count(), 2);
    QCOMPARE(mats.material(0), materials.Objects(1));
    QCOMPARE(mats.text(0), QStringLiteral("Brass"));
    const QModelIndex brass = mats.model()->index(0, 0);
    QCOMPARE(brass.data(MaterialListView::MaterialRole).value<void *>(), static_cast<void *>(materials.Objects(1)));
    // The viewer's materials carry no tick.
    QVERIFY(!brass.data(Qt::CheckStateRole).isValid());
    QVERIFY(!brass.flags().testFlag(Qt::ItemIsUserCheckable));
    // Rows past either end give null rather than failing.
    QCOMPARE(mats.material(2), nullptr);
    QCOMPARE(mats.material(-1), nullptr);

    // Refilling replaces the rows and selects nothing.
    sizes.addItem(QStringLiteral("old"));
    sizes.setCurrentRow(0);
    fillSizeListbox(&sizes, {{QStringLiteral("A"), 10}, {QStringLiteral("B"), 13}});
    QCOMPARE(sizes.count(), 2);
    QCOMPARE(ItemID(sizes.item(1)), 13);
    QVERIFY(sizes.selectedItems().isEmpty());
    QCOMPARE(sizes.currentRow(), -1);

    // A long row before a short one is shown whole (with a scroll bar), never cut short.
    QListWidget shown;
    setupBrowseListbox(&shown);
    shown.resize(120, 100);
    const QString longRow = QStringLiteral("Turning blank 300 x 75 x 75 mm : \u00A3" "18.00  each");
    fillSizeListbox(&shown, {{longRow, 11}, {QStringLiteral("Pack : 99p  each"), 10}});
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    QVERIFY(shown.visualItemRect(shown.item(0)).width()
            >= QFontMetrics(shown.font()).horizontalAdvance(longRow));
}

void TestBrowse::materialItemLook_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("defaultSkin");
    QTest::addColumn<int>("fill");
    QTest::addColumn<QColor>("text");

    QPalette palette;
    palette.setColor(QPalette::Text, QColor(1, 2, 3));
    palette.setColor(QPalette::HighlightedText, QColor(4, 5, 6));
    using Fill = MaterialItemLook::Fill;
    // Available rows take the palette's text colour, unavailable ones are red, and both are italic
    // only when unavailable. When selected, the default skin uses the highlight fill and
    // highlighted text. Another skin uses the style's panel with black text. A selected
    // unavailable row always uses its own fill with white text.
    QTest::newRow("available") << true << false << true << int(Fill::Base) << QColor(1, 2, 3);
    QTest::newRow("unavailable") << false << false << false << int(Fill::Base) << QColor(Qt::red);
    QTest::newRow("selected, default skin")
        << true << true << true << int(Fill::Highlight) << QColor(4, 5, 6);
    QTest::newRow("selected unavailable, default skin")
        << false << true << true << int(Fill::UnavailableSelected) << QColor(Qt::white);
    QTest::newRow("selected, other skin")
        << true << true << false << int(Fill::StylePanel) << QColor(Qt::black);
    QTest::newRow("selected unavailable, other skin")
        << false << true << false << int(Fill::UnavailableSelected) << QColor(Qt::white);
}

void TestBrowse::materialItemLook()
{
    QFETCH(bool, available);
    QFETCH(bool, selected);
    QFETCH(bool, defaultSkin);
    QPalette palette;
    palette.setColor(QPalette::Text, QColor(1, 2, 3));
    palette.setColor(QPalette::HighlightedText, QColor(4, 5, 6));
    const MaterialItemLook look = materialItemLookFor(available, selected, defaultSkin, palette);
    QCOMPARE(look.Italic, !available);
    QTEST(int(look.Background), "fill");
    QTEST(look.Text, "text");
    if (look.Background == MaterialItemLook::Fill::UnavailableSelected) {
        // Readable: a contrast of at least 4.5 to 1 between text and background.
        const auto luminance = [](const QColor &c) {
            const auto channel = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        const double a = luminance(look.Text);
        const double b = luminance(UnavailableSelectedColour);
        QVERIFY((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) >= 4.5);
    }
}

void TestBrowse::unavailableItemIsPaintedRed()
{
    const TMaterialList materials = makeMaterials();
    MaterialListView list(nullptr, MaterialListView::Ticks::None);
    setupBrowseListbox(&list);
    auto *delegate = new MaterialItemDelegate(&list);
    list.setItemDelegate(delegate);
    list.setMaterials(materialsOfGroup(materials, 0));
    list.resize(200, 100);
    // The delegate asks for 16-pixel rows, matching the image each row is painted into below.
    QCOMPARE(delegate->sizeHint(QStyleOptionViewItem(), list.model()->index(0, 0)).height(), 16);

    // Paints one row unselected onto a white 120×16 image and counts pure red pixels. Group 0
    // lists Oak first and Brass second.
    auto redPixels = [&](int row) {
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.rect = QRect(0, 0, 120, 16);
        option.font = list.font();
        option.state &= ~QStyle::State_Selected;
        QImage image(120, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate->paint(&painter, option, list.model()->index(row, 0));
        painter.end();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == qRgb(255, 0, 0);
        return count;
    };
    QVERIFY(redPixels(1) > 0);     // "Brass" is not available
    QCOMPARE(redPixels(0), 0);     // "Oak" is
}

namespace {

QString writeDatabase(const QTemporaryDir &dir, const QString &name, const TConfiguration &config,
                      const TMaterialList &materials)
{
    const QString path = dir.filePath(name);
    // Written with the program's own writer. FileBytes below lays out a file without it.
    DatabaseFile::save(path, config, materials);
    return path;
}

} // namespace

namespace {

// A database file laid out byte by byte, independently of the program's own writer.
class FileBytes
{
public:
    FileBytes &i32(qint32 value)
    {
        // Stored little-endian, four bytes, as the reader expects on any host.
        char raw[4];
        qToLittleEndian(value, raw);
        bytes.append(raw, 4);
        return *this;
    }
    FileBytes &u8(char value)
    {
        bytes.append(value);
        return *this;
    }
    // A stream string of code page 1252 bytes.
    FileBytes &str(const QByteArray &text)
    {
        // The prefix is the byte count, so each byte stands for one code page 1252 character.
        i32(qint32(text.size()));
        bytes.append(text);
        return *this;
    }
    QByteArray bytes;
};

} // namespace

namespace {

// A text to measure (held by the test) and its face.
struct ListText
{
    QStringView Text;
    bool Italic = false;
};

// The widest of the texts as WidestText finds it.
int widestOf(const QList<ListText> &texts, const QFont &font, int enough = INT_MAX)
{
    WidestText widest(font);
    widest.reserve(texts.size());
    for (const ListText &entry : texts)
        widest.add(entry.Text, entry.Italic);
    // widest() gets each text back by index through the lambda. Once a width of at least enough is
    // reached it may stop early; widestTextWidth checks what that early result can be.
    return widest.widest([&texts](qsizetype i) { return texts[i].Text; }, enough);
}

} // namespace

void TestBrowse::widestTextWidth_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QList<ListText>>("texts");

    FontStandIns::install();
    QFont tahoma(QStringLiteral("Tahoma")); // the lists' font
    tahoma.setPixelSize(13);
    QFont serif(QStringLiteral("Times New Roman"));
    serif.setPointSize(11);
    const auto plain = [](const QStringList &texts) {
        static QList<QStringList> keep; // the lists outlive the rows that view them
        keep.append(texts);
        QList<ListText> list;
        for (const QString &text : keep.last())
            list.append({text, false});
        return list;
    };

    QTest::newRow("a longer text can be narrower")
        << tahoma << plain({"iiiiiiiiiiiiiiiiiiii", "WWWWWWWW", "lll", "MMM MMM", "Oak"});
    QTest::newRow("pairs drawn closer or as one")
        << tahoma << plain({"AVAVAVAVAV", "To Ta Ty Yo", "W.A.T.", "ffi fl ff fi", "LTLTLTLT", "AWAYAWAY"});
    // A pair of neighbours laid out wider than its two characters: counted without it, the
    // widest text's bound would fall below a narrower text's width and it would never be
    // measured.
    QFont dejaVu(QStringLiteral("DejaVu Sans"));
    dejaVu.setPixelSize(17);
    QFont comic(QStringLiteral("Comic Neue"));
    comic.setPixelSize(11);
    QTest::newRow("pair wider than its characters, DejaVu Sans") << dejaVu << plain({"oooon", "'AAAA"});
    QTest::newRow("pair wider than its characters, Comic Neue") << comic << plain({"mmx", "TTTT"});
    QTest::newRow("Latin-1 accents and signs")
        << serif << plain({"Åland birch ½", "Façade oak ©", "Æsculus ×3", "ÿÿÿÿÿÿÿ", "\u00a0\u00a0nbsp"});
    QTest::newRow("other characters")
        << tahoma << plain({"Oak €12", "Oak", "Teak \u201cA\u201d", "e\u0301e\u0301e\u0301", "\u65e5\u672c\u8a9e",
                            QString::fromUcs4(U"smile \U0001F600"), "tab\there", "line\nbreak", "soft\u00adhyphen",
                            QStringLiteral("cut\u009cshort text, very long")});
    QTest::newRow("empty and spaces") << tahoma << plain({"", " ", "   ", "a  ", "  a"});
    QStringList numbered; // alike but for their digits: one bound for all
    for (int i = 0; i < 3000; ++i)
        numbered << QStringLiteral("M%1").arg(1000000 + i * 7);
    QTest::newRow("numbered names") << tahoma << plain(numbered);
    QTest::newRow("nothing") << tahoma << QList<ListText>();

    static QStringList italicTexts = {"Walnut, out of stock", "Walnut, in stock", "Wal", "Zebrano veneer"};
    QTest::newRow("italic rows") << tahoma
                                 << QList<ListText>{{italicTexts[0], true}, {italicTexts[1], false},
                                                    {italicTexts[2], true}, {italicTexts[3], true}};

    // Names of many shapes: printable Latin-1, a few others, italic now and then.
    static QStringList randomTexts;
    // A fixed seed gives the same 3000 texts on every run, 0 to 35 characters each.
    QRandomGenerator random(29);
    const QString pool = QStringLiteral("aeiouAEIOU iltfjrWMmw.,-'()0123456789AVTYLkxyz\u00e9\u00c5\u00df\u00bd\u00d7"
                                        "\u20ac\u2014\u201c");
    for (int i = 0; i < 3000; ++i) {
        QString text;
        for (int n = random.bounded(36); n > 0; --n)
            text += pool.at(random.bounded(int(pool.size())));
        randomTexts << text;
    }
    for (const QFont &font : {tahoma, serif}) {
        QList<ListText> texts;
        for (int i = 0; i < randomTexts.size(); ++i)
            texts.append({randomTexts[i], i % 7 == 0});
        QTest::addRow("random names, %s", qPrintable(font.family())) << font << texts;
    }
}

void TestBrowse::widestTextWidth()
{
    // The same width as measuring every text in the face it is drawn in.
    QFETCH(QFont, font);
    QFETCH(QList<ListText>, texts);
    QFont italic = font;
    italic.setItalic(true);
    // The set of real widths lets an early-stopped result be checked as the width of some text.
    QSet<int> widths;
    int widest = 0;
    for (const ListText &entry : texts) {
        const int width = QFontMetrics(entry.Italic ? italic : font).horizontalAdvance(entry.Text.toString());
        widths << width;
        widest = qMax(widest, width);
    }
    QCOMPARE(widestOf(texts, font), widest);

    // Told when the width is enough: the same below it, else a width of a text at least as large.
    for (const int enough : {0, 1, widest / 2, widest, widest + 1}) {
        const int found = widestOf(texts, font, enough);
        if (widest < enough) {
            QCOMPARE(found, widest);
        } else {
            QVERIFY2(found >= enough && found <= widest, qPrintable(QString::number(found)));
            QVERIFY(found == 0 || widths.contains(found));
        }
    }
}

void TestBrowse::handWrittenFileShowsItsTextsAndPrices()
{
    FileBytes f;
    // Header: a 32-bit length of 4 followed by the tag.
    f.i32(4).bytes.append("CDT2");
    f.i32(2);                                                    // properties
    f.i32(1).u8(0).str("Hardness").str("Hard").str("Soft").str("").str("");
    f.i32(2).u8(0).str("Colour").str("Dark").str("Light").str("Mid").str("");
    f.i32(3);                                                    // sizes
    // Each size: ID, cost type, two numbers, name. ID 1 is the per-cubic-metre size, and its 500
    // and 2000 come back through FindCustomSize.
    f.i32(0).i32(1).i32(0).i32(3000).str("25 x 50");
    f.i32(1).i32(3).i32(500).i32(2000).str("Block");
    f.i32(2).i32(4).i32(0).i32(0).str("Knob");
    f.i32(1).str("Hardwoods").i32(1).i32(2).i32(1).i32(2).i32(3).i32(0).i32(1).i32(2);
    f.i32(2);                                                    // materials
    // The byte 0x96 is read as code page 1252 and must come back as U+2013.
    f.str("Beech \x96 steamed").str("Europe").str("").str("Origin").str("")
        .str("<html><body><p>Beech</p></body></html>").i32(1).i32(1).u8(1);
    f.i32(2).i32(1).i32(3).i32(0).i32(2).i32(3).i32(1);
    // Beech's three sizes: 250 for size 0 (£2.50 per m), 12000 for the per-cubic-metre size, which
    // is left out of the rows, and 99 for Knob.
    f.i32(3).i32(0).i32(250).i32(0).i32(1).i32(12000).i32(1).i32(2).i32(99).i32(2);
    f.str("Oak").str("").str("").str("").str("").str("<p>Oak</p>").i32(1).i32(1).u8(0);
    f.i32(0).i32(1).i32(2).i32(100).i32(0);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("independent.mdx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(f.bytes);
    file.close();

    ViewerContext ctx;
    ctx.LoadDatabase(path);
    const TConfiguration &config = *ctx.Config;
    const TMaterialList &materials = ctx.MaterialList;
    QCOMPARE(materials.Count(), 2);
    const TXMaterial &beech = *materials.Objects(0);
    const TXMaterial &oak = *materials.Objects(1);
    QCOMPARE(beech.Name, QStringLiteral("Beech \u2013 steamed"));

    QCOMPARE(buildInfoPage(beech, config), QStringLiteral(
        "<html><body><p>Beech</p>"
        "<p><font color=\"#800000\"><b>Properties</b></font></p>"
        "<table border=\"0\" width=\"100%\"><tr><td width=\"50%\">Name</td>"
        "<td width=\"50%\">Beech \u2013 steamed</td></tr>"
        "<tr><td width=\"40%\">Origin</td><td width=\"60%\">Europe</td></tr>"
        "<tr><td width=\"40%\">Hardness</td><td width=\"60%\">Hard</td></tr>"
        "<tr><td width=\"40%\">Colour</td><td width=\"60%\">Mid</td></tr>"
        "</table></body></html>"));
    // Oak has no property values, so its page is returned without a table.
    QCOMPARE(buildInfoPage(oak, config), QStringLiteral("<p>Oak</p>"));

    const QList<StockSizeRow> rows = stockSizeRows(beech, config, CurrencyUnits());
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].Text, QStringLiteral("25 x 50 : \u00A3" "2.50  per m"));
    QCOMPARE(rows[1].Text, QStringLiteral("Knob : 99p  each"));
    TSizeInfo info;
    QCOMPARE(FindCustomSize(beech, config, info), 1);
    QCOMPARE(info, (TSizeInfo{3, 500, 2000}));
    QCOMPARE(stockSizeRows(oak, config, CurrencyUnits())[0].Text, QStringLiteral("Knob : \u00A3" "1.00  each"));
    const SizeButtonsState oakButtons = sizeButtonsFor(&oak, true, config);
    // Both size buttons stay off for Oak even with a row selected.
    QVERIFY(!oakButtons.stockEnabled && !oakButtons.customEnabled);
    QCOMPARE(infoLabelText(oak, materials.Count()), QStringLiteral("2 of 2"));
}

void TestBrowse::loadReplacesOnSuccess()
{
    QTemporaryDir dir;
    const auto newConfig = makeConfig();
    const TMaterialList newMaterials = makeMaterials();
    const QString path = writeDatabase(dir, QStringLiteral("new.mdx"), *newConfig, newMaterials);

    ViewerContext ctx;
    TConfiguration &oldConfig = *ctx.Config;
    oldConfig.AddGroup(1, QStringLiteral("Old"));
    ctx.MaterialList.Add(QStringLiteral("Old"), makeMaterial(QStringLiteral("Old"), 1, true, 0));
    ctx.SearchResults.append({QStringLiteral("Old"), ctx.MaterialList.Objects(0)});

    ctx.LoadDatabase(path);
    // Search results pointing into the old list are cleared by a successful load.
    QVERIFY(ctx.SearchResults.isEmpty());
    const TConfiguration &config = *ctx.Config;
    const TMaterialList &materials = ctx.MaterialList;
    QCOMPARE(config.GroupCount(), 2);
    QCOMPARE(config.GroupName(1), QStringLiteral("Metals"));
    QCOMPARE(materials.Count(), 4);
    QCOMPARE(materials.Objects(3)->Name, QStringLiteral("Zinc"));
    // The loaded materials replace the old ones and are numbered 0 to 3 in file order.
    QCOMPARE(materials.Objects(3)->ListIndex, 3);
}

void TestBrowse::failedLoadChangesNothing_data()
{
    // A row with a byte count keeps only that many bytes, but never more than the file's size
    // minus 100. That makes even the 1000000 row cut into the last material, whose 300-character
    // page is longer than the part removed.
    QTest::addColumn<int>("keepBytes");   // -1: a missing file; -2: a wrong header
    QTest::addColumn<QString>("message");

    QTest::newRow("missing file") << -1 << QStringLiteral("Cannot open file");
    QTest::newRow("lower-case header") << -2 << QStringLiteral("This is not a valid *.mdx data file");
    QTest::newRow("cut after the header") << 8 << QString();
    QTest::newRow("cut inside the configuration") << 40 << QString();
    QTest::newRow("cut inside the last material") << 1000000 << QString();
}

void TestBrowse::failedLoadChangesNothing()
{
    QFETCH(int, keepBytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const auto fileConfig = makeConfig();
    TMaterialList fileMaterials = makeMaterials();
    fileMaterials.Objects(3)->InfoPage = QString(300, QLatin1Char('x'));
    QString path = writeDatabase(dir, QStringLiteral("db.mdx"), *fileConfig, fileMaterials);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        if (keepBytes == -2)
            bytes.replace(4, 4, "cdt2");
        else if (keepBytes >= 0)
            bytes.truncate(qMin<qsizetype>(keepBytes, bytes.size() - 100));
        file.resize(0);
        file.write(bytes);
    }
    if (keepBytes == -1)
        path = dir.filePath(QStringLiteral("missing.mdx"));

    ViewerContext ctx;
    TConfiguration &config = *ctx.Config;
    config.AddGroup(1, QStringLiteral("Old"));
    TMaterialList &materials = ctx.MaterialList;
    materials.Add(QStringLiteral("Old"), makeMaterial(QStringLiteral("Old"), 1, false, 0));
    TXMaterial *old = materials.Objects(0);
    ctx.SearchResults.append({QStringLiteral("Old"), old});

    try {
        ctx.LoadDatabase(path);
        QFAIL("the load did not fail");
    } catch (const Exception &e) {
        // An empty expected message matches any start, so truncated files are checked only for
        // giving some message.
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
        QVERIFY(!e.message().isEmpty());
    }
    // After the failure the same configuration object, material pointer and search result remain
    // as they were before the load.
    QCOMPARE(config.GroupCount(), 1);
    QCOMPARE(config.GroupName(0), QStringLiteral("Old"));
    QCOMPARE(materials.Count(), 1);
    QCOMPARE(materials.Objects(0), old);
    QCOMPARE(old->Name, QStringLiteral("Old"));
    QCOMPARE(ctx.Config.get(), &config);
    QCOMPARE(ctx.SearchResults.size(), 1);
}

QTEST_MAIN(TestBrowse)
#include "tst_browse.moc"
