// Rules behind the property and size dialogs: value texts, maximum-size entries, size
// summaries, and adding and deleting definitions across a database.

#include "definitionedits.h"
#include "propertyvalues.h"
#include "sizeentries.h"

#include "configuration.h"
#include "material.h"

#include <QLocale>
#include <QtTest>

using namespace SizeEntries;

// Each slot with a _data partner runs once for every row that partner adds, fetching the columns
// by name.
class TestDefinitionRules : public QObject
{
    Q_OBJECT
private slots:
    void valuesValid_data();
    void valuesValid();
    void readMillimetres_data();
    void readMillimetres();
    void readMillimetresDecimalComma();
    void maximumText_data();
    void maximumText();
    void wizardSizeInfo_data();
    void wizardSizeInfo();
    void entrySummary_data();
    void entrySummary();
    void sizeSummary_data();
    void sizeSummary();
    void editedSizeInfo_data();
    void editedSizeInfo();
    void createPropertyAppendsToTickedGroups();
    void createSizesKeepIDs();
    void deletePropertyEverywhere();
    void deleteSizeEverywhere();
};

void TestDefinitionRules::valuesValid_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("intermediate");
    QTest::addColumn<bool>("valid");
    using PropertyValues::ThreeValued;
    using PropertyValues::TwoValued;
    // Texts are compared exactly, so a difference in case or a leading blank counts; a two-valued
    // property ignores the intermediate text, a three-valued one needs it set and distinct from
    // the others, and NoType is never valid.
    QTest::newRow("case differs") << int(TwoValued) << "A" << "a" << "" << true;
    QTest::newRow("leading blank differs") << int(TwoValued) << " a" << "a" << "" << true;
    QTest::newRow("equal") << int(TwoValued) << "a" << "a" << "" << false;
    QTest::newRow("low empty") << int(TwoValued) << "a" << "" << "" << false;
    QTest::newRow("two valued ignores intermediate") << int(TwoValued) << "a" << "b" << "a" << true;
    QTest::newRow("three distinct") << int(ThreeValued) << "hard" << "soft" << "medium" << true;
    QTest::newRow("three, intermediate repeats high") << int(ThreeValued) << "a" << "b" << "a" << false;
    QTest::newRow("three, intermediate empty") << int(ThreeValued) << "a" << "b" << "" << false;
    QTest::newRow("no type") << int(PropertyValues::NoType) << "a" << "b" << "c" << false;
}

void TestDefinitionRules::valuesValid()
{
    QFETCH(int, type);
    QFETCH(QString, high);
    QFETCH(QString, low);
    QFETCH(QString, intermediate);
    QFETCH(bool, valid);
    QCOMPARE(PropertyValues::valuesValid(type, high, low, intermediate), valid);
}

void TestDefinitionRules::readMillimetres_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("mm");
    // The text is in metres and the result in millimetres; an empty text reads as 0, and a half
    // millimetre rounds to even, so 0.0025 m (2.5 mm) gives 2 and 0.0035 m (3.5 mm) gives 4.
    QTest::newRow("empty") << "" << true << 0;
    QTest::newRow("2.5") << "2.5" << true << 2500;
    QTest::newRow("1.2") << "1.2" << true << 1200;
    QTest::newRow("half to even, down") << "0.0025" << true << 2;
    QTest::newRow("half to even, up") << "0.0035" << true << 4;
    // 2147483.647 m is exactly the largest qint32 in millimetres; one more millimetre is refused
    // instead of wrapping.
    QTest::newRow("largest") << "2147483.647" << true << 2147483647;
    QTest::newRow("beyond int32") << "2147483.648" << false << 0;
    QTest::newRow("two points") << "1..2" << false << 0;
    QTest::newRow("negative") << "-1" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
}

void TestDefinitionRules::readMillimetres()
{
    QFETCH(QString, text);
    QFETCH(bool, readable);
    QFETCH(int, mm);
    // An empty optional means unreadable; mm is compared only when a value came back.
    const std::optional<qint32> read = SizeEntries::readMillimetres(text);
    QCOMPARE(read.has_value(), readable);
    if (readable)
        QCOMPARE(*read, mm);
}

void TestDefinitionRules::readMillimetresDecimalComma()
{
    // A default-constructed QLocale copies the current default, which is kept here so it can be
    // restored.
    const QLocale saved;
    // Under a German default, whose decimal separator is a comma, both the comma and the point
    // must read as 2.4 m.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::optional<qint32> comma = SizeEntries::readMillimetres(QStringLiteral("2,4"));
    const std::optional<qint32> point = SizeEntries::readMillimetres(QStringLiteral("2.4"));
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the German default in place for later tests.
    QLocale::setDefault(saved);
    QCOMPARE(comma, std::optional<qint32>(2400));
    QCOMPARE(point, std::optional<qint32>(2400));
}

void TestDefinitionRules::maximumText_data()
{
    QTest::addColumn<int>("mm");
    QTest::addColumn<QString>("text");
    // Zero or a negative value means no maximum and shows nothing; otherwise millimetres become
    // metres with two decimals, so 2403 shows 2.40 and 1005 (1.005 m) shows 1.01.
    QTest::newRow("none") << 0 << "";
    QTest::newRow("negative") << -5 << "";
    QTest::newRow("2400") << 2400 << "2.40";
    QTest::newRow("1005 rounds up exactly") << 1005 << "1.01";
    QTest::newRow("2403") << 2403 << "2.40";
}

void TestDefinitionRules::maximumText()
{
    QFETCH(int, mm);
    QFETCH(QString, text);
    const QLocale saved;
    // The C locale fixes the decimal point, so the expected texts do not depend on the machine's
    // locale.
    QLocale::setDefault(QLocale::c());
    const QString shown = SizeEntries::maximumText(mm);
    QLocale::setDefault(saved);
    QCOMPARE(shown, text);
}

void TestDefinitionRules::wizardSizeInfo_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("length");
    QTest::addColumn<int>("costType");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<int>("maxLength");
    // The row names pair cost types 3, 1, 2 and 4 with by volume, per metre, per square metre and
    // each; per metre drops a width even when one is given, and each keeps neither maximum.
    QTest::newRow("by volume") << int(ByVolume) << "1.2" << "2.4" << 3 << 1200 << 2400;
    QTest::newRow("per metre drops a width") << int(PerMetre) << "1.2" << "2.4" << 1 << 0 << 2400;
    QTest::newRow("per square metre") << int(PerSquareMetre) << "" << "3" << 2 << 0 << 3000;
    QTest::newRow("each") << int(Each) << "1" << "2" << 4 << 0 << 0;
    // With nothing chosen the result is the same as for each: type 4 with no maxima.
    QTest::newRow("nothing chosen") << int(NoItem) << "1" << "2" << 4 << 0 << 0;
    // An unreadable width becomes 0 but does not stop the length from being read.
    QTest::newRow("unreadable gives 0") << int(ByVolume) << "1..2" << "2" << 3 << 0 << 2000;
}

void TestDefinitionRules::wizardSizeInfo()
{
    QFETCH(int, item);
    QFETCH(QString, width);
    QFETCH(QString, length);
    QFETCH(int, costType);
    QFETCH(int, maxWidth);
    QFETCH(int, maxLength);
    const TSizeInfo info = SizeEntries::wizardSizeInfo(item, width, length);
    QCOMPARE(info.CostType, costType);
    QCOMPARE(info.MaxWidth, maxWidth);
    QCOMPARE(info.MaxLength, maxLength);
}

void TestDefinitionRules::entrySummary_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("maxima");
    QTest::addColumn<bool>("shown");
    // The maxima line is the prefix "Maximum sizes: " followed by " width X" and " length Y" for
    // each entry that is not empty, using the typed text as is; this gives the double space and
    // leaves only the prefix when both are empty.
    QTest::newRow("by volume") << int(ByVolume) << "1.2" << "2.4" << "Calculate costs by volume"
                               << "Maximum sizes:  width 1.2 length 2.4" << true;
    QTest::newRow("by volume, no width") << int(ByVolume) << "" << "2.4" << "Calculate costs by volume"
                                         << "Maximum sizes:  length 2.4" << true;
    QTest::newRow("per metre, empty") << int(PerMetre) << "" << "" << "Calculate costs per metre"
                                      << "Maximum sizes: " << true;
    QTest::newRow("per square metre") << int(PerSquareMetre) << "1" << "" << "Calculate costs per square metre"
                                      << "Maximum sizes:  width 1" << true;
    // The per-unit item hides the maxima line, so its text is not compared.
    QTest::newRow("each") << int(Each) << "" << "" << "Calculate costs per unit" << "" << false;
}

void TestDefinitionRules::entrySummary()
{
    QFETCH(int, item);
    QFETCH(QString, width);
    QFETCH(QString, length);
    QFETCH(QString, cost);
    QFETCH(QString, maxima);
    QFETCH(bool, shown);
    const auto summary = SizeEntries::entrySummary(item, width, length);
    QVERIFY(summary.has_value());
    QCOMPARE(summary->costText, cost);
    QCOMPARE(summary->maxSizeShown, shown);
    if (shown)
        QCOMPARE(summary->maxSizeText, maxima);
    // With nothing chosen there is no summary at all; this is checked again for every data row.
    QVERIFY(!SizeEntries::entrySummary(NoItem, width, length));
}

void TestDefinitionRules::sizeSummary_data()
{
    QTest::addColumn<int>("costType");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("cost");
    QTest::addColumn<QString>("maxima");
    // Built from stored millimetres, the summary lists length before width, each with two
    // decimals, and leaves out a zero maximum; cost type 4 has no maxima line.
    QTest::newRow("by volume, length first") << 3 << 1200 << 2400 << "Calculate costs by volume"
                                             << "Maximum sizes:  length 2.40 width 1.20";
    QTest::newRow("per metre") << 1 << 0 << 2400 << "Calculate costs per metre" << "Maximum sizes:  length 2.40";
    QTest::newRow("per square metre, no length") << 2 << 500 << 0 << "Calculate costs per square metre"
                                                 << "Maximum sizes:  width 0.50";
    QTest::newRow("each") << 4 << 0 << 0 << "Calculate costs per unit" << "";
}

void TestDefinitionRules::sizeSummary()
{
    QFETCH(int, costType);
    QFETCH(int, maxWidth);
    QFETCH(int, maxLength);
    QFETCH(QString, cost);
    QFETCH(QString, maxima);
    TMatSize size;
    size.CostType = costType;
    size.MaxWidth = maxWidth;
    size.MaxLength = maxLength;
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    const auto summary = SizeEntries::sizeSummary(size);
    QLocale::setDefault(saved);
    QVERIFY(summary.has_value());
    QCOMPARE(summary->costText, cost);
    // The maxima line is shown for every cost type except 4.
    QCOMPARE(summary->maxSizeShown, costType != 4);
    if (summary->maxSizeShown)
        QCOMPARE(summary->maxSizeText, maxima);
}

void TestDefinitionRules::editedSizeInfo_data()
{
    QTest::addColumn<int>("costType");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("length");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("maxWidth");
    QTest::addColumn<int>("maxLength");
    // Shown: width 1203 mm as "1.20", length 2403 mm as "2.40".
    QTest::newRow("unchanged keeps millimetres") << 3 << "1.20" << "2.40" << true << 1203 << 2403;
    // Only the edited length is read again; the untouched width text "1.20" keeps its 1203 rather
    // than becoming 1200.
    QTest::newRow("changed length, width kept") << 2 << "1.20" << "3" << true << 1203 << 3000;
    // Per metre drops the width whatever its text, and that text is never read, which is why "x"
    // in a later row does not make the entry unreadable.
    QTest::newRow("per metre drops the width") << 1 << "1.20" << "2.5" << true << 0 << 2500;
    QTest::newRow("each keeps no maxima") << 4 << "" << "" << true << 0 << 0;
    // With type 5, both texts go through the same keep-or-read choice: the changed "1" is read as
    // 1000, and the unchanged "2.40" keeps 2403.
    QTest::newRow("other type reads both") << 5 << "1" << "2.40" << true << 1000 << 2403;
    // Any text that is read and cannot be parsed makes the whole result empty.
    QTest::newRow("unreadable width") << 2 << "1..2" << "2.40" << false << 0 << 0;
    QTest::newRow("hidden width of per metre not read") << 1 << "x" << "2" << true << 0 << 2000;
    // 9999999 m is far beyond the qint32 range in millimetres, so the length cannot be read.
    QTest::newRow("too long") << 1 << "" << "9999999" << false << 0 << 0;
}

void TestDefinitionRules::editedSizeInfo()
{
    QFETCH(int, costType);
    QFETCH(QString, width);
    QFETCH(QString, length);
    QFETCH(bool, readable);
    QFETCH(int, maxWidth);
    QFETCH(int, maxLength);
    // The stored values before editing; their shown texts "1.20" and "2.40" are passed alongside
    // so that edited texts can be compared with them.
    const TSizeInfo shown{costType, 1203, 2403};
    const auto info = SizeEntries::editedSizeInfo(costType, width, length, shown, QStringLiteral("1.20"),
                                                  QStringLiteral("2.40"));
    QCOMPARE(info.has_value(), readable);
    if (!readable)
        return;
    QCOMPARE(info->CostType, costType);
    QCOMPARE(info->MaxWidth, maxWidth);
    QCOMPARE(info->MaxLength, maxLength);
}

namespace {

// Two properties with IDs 0 and 1 and two sizes, ID 0 with cost type 1 and ID 1 with cost type 2;
// groups 1 to 3 sit at indexes 0 to 2 and each lists both. Returned by value, so every test edits
// its own copy.
TConfiguration threeGroups()
{
    TConfiguration config;
    config.AddProperty(0, QStringLiteral("Hardness"), QStringLiteral("Hard"), QStringLiteral("Soft"), {});
    config.AddProperty(1, QStringLiteral("Finish"), QStringLiteral("Smooth"), QStringLiteral("Rough"), {});
    auto size = std::make_unique<TMatSize>();
    size->ID = 0;
    size->Name = QStringLiteral("Strip");
    size->CostType = 1;
    config.AddSize(std::move(size));
    size = std::make_unique<TMatSize>();
    size->ID = 1;
    size->Name = QStringLiteral("Sheet");
    size->CostType = 2;
    config.AddSize(std::move(size));
    for (int g = 1; g <= 3; ++g) {
        config.AddGroup(g, QStringLiteral("Group %1").arg(g), {0, 1});
        config.SetGroupSizeIDs(g - 1, {0, 1});
    }
    return config;
}

} // namespace

void TestDefinitionRules::createPropertyAppendsToTickedGroups()
{
    TConfiguration config = threeGroups();
    // The texts are name, high, low and intermediate; the ID list names groups 1 and 3 by their
    // group IDs.
    const qint32 id = DefinitionEdits::createProperty(
        config, {QStringLiteral("Colour"), QStringLiteral("Dark"), QStringLiteral("Light"), QStringLiteral("Mid")},
        {1, 3});
    // IDs 0 and 1 are taken, so the new property gets 2.
    QCOMPARE(id, 2);
    QCOMPARE(config.PropertyCount(), 3);
    QString name, high, low, intermediate;
    QVERIFY(config.GetPropertyByID(2, name, high, low, intermediate));
    QCOMPARE(QStringList({name, high, low, intermediate}),
             QStringList({"Colour", "Dark", "Light", "Mid"}));
    // Group lists are read by index, so indexes 0 and 2 are groups 1 and 3, while group 2 at index
    // 1 keeps its old list.
    QCOMPARE(config.GetGroupPropIDs(0), TIntegerArray({0, 1, 2}));
    QCOMPARE(config.GetGroupPropIDs(1), TIntegerArray({0, 1}));
    QCOMPARE(config.GetGroupPropIDs(2), TIntegerArray({0, 1, 2}));
    // Fields that were not given stay empty.
    QVERIFY(config.Properties.Objects(2)->SpareText.isEmpty());
    QVERIFY(!config.Properties.Objects(2)->HasPicture);
}

void TestDefinitionRules::createSizesKeepIDs()
{
    TConfiguration config = threeGroups();
    std::vector<std::unique_ptr<TMatSize>> sizes;
    // IDs 2 and 4 leave a gap at 3 and are stored as given, without renumbering.
    for (qint32 id : {2, 4}) {
        auto size = std::make_unique<TMatSize>();
        size->ID = id;
        size->Name = QStringLiteral("New %1").arg(id);
        size->CostType = 4;
        sizes.push_back(std::move(size));
    }
    // 2 is a group ID, so the new sizes go only into group 2, at index 1.
    DefinitionEdits::createSizes(config, std::move(sizes), {2});
    QCOMPARE(config.SizeCount(), 4);
    QCOMPARE(config.SizeID(2), 2);
    QCOMPARE(config.SizeID(3), 4);
    QCOMPARE(config.Sizes.Strings(3), QStringLiteral("New 4"));
    QCOMPARE(config.GetGroupSizeIDs(1), TIntegerArray({0, 1, 2, 4}));
    QCOMPARE(config.GetGroupSizeIDs(0), TIntegerArray({0, 1}));
    // The next size ID follows the highest one, 4, not the count, so the gap at 3 stays unused.
    QCOMPARE(config.NextSizeID(), 5);
}

void TestDefinitionRules::deletePropertyEverywhere()
{
    TConfiguration config = threeGroups();
    // Deleting property 1 must still work when one group does not list it.
    config.SetGroupPropIDs(2, {0}); // group 3 does not list property 1
    TMaterialList materials;
    for (int i = 0; i < 4; ++i) {
        auto material = std::make_unique<TXMaterial>();
        material->Name = QStringLiteral("M%1").arg(i);
        // Materials 0 to 2 go to groups 1 to 3 and material 3 wraps to group 1; only the first
        // three carry property 1, so one material has nothing to remove.
        material->GroupID = i + 1 > 3 ? 1 : i + 1;
        material->AddProp(0, 0, 1);
        if (i < 3)
            material->AddProp(1, 1, 2);
        materials.Add(std::move(material));
    }
    DefinitionEdits::deleteProperty(config, materials, 1);
    QCOMPARE(config.PropertyCount(), 1);
    // -1 means no property with that ID remains.
    QCOMPARE(config.IndexOfProperty(1), -1);
    for (int g = 0; g < 3; ++g)
        QVERIFY(!config.GetGroupPropIDs(g).contains(1));
    for (int i = 0; i < materials.Count(); ++i) {
        QVERIFY(!materials.Objects(i)->HasProp(1));
        QVERIFY(materials.Objects(i)->HasProp(0));
    }
    QCOMPARE(config.NextPropertyID(), 1); // the highest ID is handed out again
}

void TestDefinitionRules::deleteSizeEverywhere()
{
    TConfiguration config = threeGroups();
    TMaterialList materials;
    auto material = std::make_unique<TXMaterial>();
    material->Name = QStringLiteral("Oak");
    material->GroupID = 2;
    material->AddSize(0, 0, 120);
    material->AddSize(1, 1, 450);
    materials.Add(std::move(material));
    // Deleting size 0 removes it from the configuration, from group 2's list and from the
    // material, which leaves size 1 with its cost of 450 at the material's index 0.
    DefinitionEdits::deleteSize(config, materials, 0);
    QCOMPARE(config.SizeCount(), 1);
    QCOMPARE(config.GetGroupSizeIDs(1), TIntegerArray({1}));
    QCOMPARE(materials.Objects(0)->SizeCount(), 1);
    QCOMPARE(materials.Objects(0)->SizeID(0), 1);
    QCOMPARE(materials.Objects(0)->SizeCost(0), 450);
}

// QTEST_GUILESS_MAIN runs these tests on a QCoreApplication alone, since none of them builds a
// widget.
QTEST_GUILESS_MAIN(TestDefinitionRules)
#include "tst_definitionrules.moc"
