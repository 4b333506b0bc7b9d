/*
 * Exercises MaterialSearch's name search, property search and the group and property lists it
 * builds from a TConfiguration. Helpers build material lists and one fixed configuration, then
 * reduce results to name lists so QCOMPARE shows a whole mismatch at once. Name searches first
 * pass the typed text through upperCaseAscii. Property rows step their Level through NextLevel,
 * and byProperty is asked for materials holding every wanted value. The groups, materials and
 * values below are chosen so each rule (group order, unknown IDs, empty groups, missing
 * properties) changes one outcome.
 */
#include "configuration.h"
#include "material.h"
#include "materiallist.h"
#include "materialsearch.h"
#include "searchprop.h"

#include <QTest>

#include <memory>

namespace {

// Builds a list whose ListIndex follows the given order, so "Oak" is 0 and "ÉPICÉA" is 5 in
// byName's list.
TMaterialList namedMaterials(const QStringList &names)
{
    TMaterialList list;
    int index = 0;
    for (const QString &name : names) {
        auto material = std::make_unique<TXMaterial>();
        material->Name = name;
        material->ListIndex = index++;
        list.Add(std::move(material));
    }
    return list;
}

QStringList resultNames(const QList<TSearchResult> &results)
{
    QStringList names;
    for (const TSearchResult &result : results) {
        names << result.Name;
        // A result whose Material is null or names another material adds a marker after its name,
        // so a wrong pointer fails the same QCOMPARE as a wrong name.
        if (!result.Material || result.Material->Name != result.Name)
            names << QStringLiteral("<wrong material>");
    }
    return names;
}

// Hardness (two-valued, ID 1), Grain (three-valued, ID 2), Colour (ID 4, in no group);
// "Hardwoods" lists Grain, an unknown ID and Hardness; "Metals" lists nothing.
std::unique_ptr<TConfiguration> makeConfig()
{
    auto config = std::make_unique<TConfiguration>();
    config->AddProperty(1, QStringLiteral("Hardness"), QStringLiteral("Hard"), QStringLiteral("Soft"), QString());
    config->AddProperty(2, QStringLiteral("Grain"), QStringLiteral("Coarse"), QStringLiteral("Fine"),
                        QStringLiteral("Medium"));
    config->AddProperty(4, QStringLiteral("Colour"), QStringLiteral("Dark"), QStringLiteral("Pale"), QString());
    config->AddGroup(5, QStringLiteral("Hardwoods"), {2, 99, 1});
    config->AddGroup(7, QStringLiteral("Metals"));
    config->AddGroup(8, QStringLiteral("Softwoods"), {1});
    return config;
}

std::unique_ptr<TXMaterial> material(const QString &name, qint32 group,
                                     const QList<QPair<qint32, qint32>> &props)
{
    auto m = std::make_unique<TXMaterial>();
    m->Name = name;
    m->GroupID = group;
    int order = 0;
    for (const auto &prop : props)
        m->AddProp(prop.first, order++, prop.second);
    return m;
}

QStringList propNames(const QList<TSearchProp> &rows)
{
    QStringList names;
    for (const TSearchProp &row : rows)
        names << row.Name;
    return names;
}

} // namespace

class TestMaterialSearch : public QObject
{
    Q_OBJECT

private slots:
    void byName_data();
    void byName();
    void resultLine_data();
    void resultLine();
    void upperCaseChangesOnlyAToZ();
    void groupsWithPropertiesOnly();
    void propertyRows();
    void levelCycle_data();
    void levelCycle();
    void levelText();
    void propertySearchNeedsEveryValue();
};

void TestMaterialSearch::byName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");

    // The typed "oak" becomes "OAK"; the three names containing it in any ASCII case match, in
    // list order, while "Pine" and both spellings of épicéa do not.
    QTest::newRow("oak") << "oak" << QStringList{"Oak", "OAK veneer", "Cork oak"};
    // upperCaseAscii leaves é unchanged, so é and É stay distinct and each finds only the name
    // written in its own case.
    QTest::newRow("small e acute") << "é" << QStringList{"épicéa"};
    QTest::newRow("capital E acute") << "É" << QStringList{"ÉPICÉA"};
    // The blank is kept, so only "Cork oak", where a space precedes "oak", matches.
    QTest::newRow("leading blank counts") << " oak" << QStringList{"Cork oak"};
    QTest::newRow("pine") << "pine" << QStringList{"Pine"};
    QTest::newRow("nothing") << "zzz" << QStringList{};
}

void TestMaterialSearch::byName()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    const TMaterialList materials =
        namedMaterials({"Oak", "OAK veneer", "Cork oak", "Pine", "épicéa", "ÉPICÉA"});
    const QList<TSearchResult> results =
        MaterialSearch::byName(materials, MaterialSearch::upperCaseAscii(typed));
    QCOMPARE(resultNames(results), found);
}

void TestMaterialSearch::resultLine_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("line");
    QTest::newRow("none") << 0 << "No matches were found.";
    // There is no singular form: a count of 1 still says "matches", and only 0 has its own
    // wording.
    QTest::newRow("one") << 1 << "1 matches were found.";
    QTest::newRow("three") << 3 << "3 matches were found.";
    QTest::newRow("eleven") << 11 << "11 matches were found.";
}

void TestMaterialSearch::resultLine()
{
    QFETCH(int, count);
    QFETCH(QString, line);
    QCOMPARE(MaterialSearch::resultLine(count), line);
}

void TestMaterialSearch::upperCaseChangesOnlyAToZ()
{
    // Only a to z are raised; é, É, ß and ÿ keep their form, as do the blank and the hyphen.
    QCOMPARE(MaterialSearch::upperCaseAscii(QStringLiteral(" az-éÉßzÿ ")), QStringLiteral(" AZ-éÉßZÿ "));
}

void TestMaterialSearch::groupsWithPropertiesOnly()
{
    const auto config = makeConfig();
    const QList<GroupListEntry> groups = MaterialSearch::groups(*config);
    // "Metals" lists no property and is left out, while "Hardwoods" stays though one of its IDs,
    // 99, is unknown; entries follow configuration order after "All materials".
    QCOMPARE(groups.size(), 3);
    QCOMPARE(groups[0].Name, QStringLiteral("All materials"));
    // ID 0 marks "All materials", the same value properties() and byProperty() take for no group.
    QCOMPARE(groups[0].ID, 0);
    QCOMPARE(groups[1].Name, QStringLiteral("Hardwoods"));
    QCOMPARE(groups[1].ID, 5);
    QCOMPARE(groups[2].Name, QStringLiteral("Softwoods"));
    QCOMPARE(groups[2].ID, 8);

    // No groups: "All materials" alone.
    TConfiguration empty;
    empty.AddProperty(1, QStringLiteral("Hardness"), QStringLiteral("Hard"), QStringLiteral("Soft"), QString());
    const QList<GroupListEntry> only = MaterialSearch::groups(empty);
    QCOMPARE(only.size(), 1);
    QCOMPARE(only[0].Name, QStringLiteral("All materials"));
}

void TestMaterialSearch::propertyRows()
{
    const auto config = makeConfig();
    // "All materials": every property in configuration order, ungrouped ones included.
    const QList<TSearchProp> all = MaterialSearch::properties(*config, 0);
    // Colour belongs to no group yet still appears under ID 0.
    QCOMPARE(propNames(all), QStringList({"Hardness", "Grain", "Colour"}));
    QCOMPARE(all[1].PropID, 2);
    QCOMPARE(all[1].HighText, QStringLiteral("Coarse"));
    QCOMPARE(all[1].LowText, QStringLiteral("Fine"));
    QCOMPARE(all[1].IntermediateText, QStringLiteral("Medium"));
    for (const TSearchProp &row : all)
        QCOMPARE(row.Level, 0);

    // A group: its own order; the unknown ID 99 gives no row.
    const QList<TSearchProp> hardwoods = MaterialSearch::properties(*config, 5);
    // The group listed {2, 99, 1}, so rows come in that order rather than configuration order, and
    // 99 is dropped.
    QCOMPARE(propNames(hardwoods), QStringList({"Grain", "Hardness"}));
    QCOMPARE(hardwoods[1].PropID, 1);
    QCOMPARE(hardwoods[1].HighText, QStringLiteral("Hard"));
    // Hardness was added with an empty third text, which makes it two-valued for NextLevel.
    QVERIFY(hardwoods[1].IntermediateText.isEmpty());

    // An empty group and a group ID the configuration lacks both give no rows.
    QVERIFY(MaterialSearch::properties(*config, 7).isEmpty());
    QVERIFY(MaterialSearch::properties(*config, 1234).isEmpty());
}

void TestMaterialSearch::levelCycle_data()
{
    QTest::addColumn<QString>("intermediate");
    QTest::addColumn<QList<int>>("levels");
    // From Level 0, three-valued rows go to 1 (high), 3 (intermediate), 2 (low), then back to 0;
    // two-valued rows skip 3 and go 1, 2, 0.
    QTest::newRow("three-valued") << "Medium" << QList<int>{1, 3, 2, 0, 1};
    QTest::newRow("two-valued") << "" << QList<int>{1, 2, 0, 1};
}

void TestMaterialSearch::levelCycle()
{
    QFETCH(QString, intermediate);
    QFETCH(QList<int>, levels);
    TSearchProp row;
    row.IntermediateText = intermediate;
    for (const int expected : levels) {
        row.Level = row.NextLevel();
        QCOMPARE(row.Level, expected);
    }
}

void TestMaterialSearch::levelText()
{
    // Fields are Name, HighText, LowText, IntermediateText, PropID and Level, so Level starts at
    // 0.
    TSearchProp row{QStringLiteral("Grain"), QStringLiteral("Coarse"), QStringLiteral("Fine"),
                    QStringLiteral("Medium"), 2, 0};
    QVERIFY(row.LevelText().isEmpty());
    // Level 1 shows the high text, 2 the low and 3 the intermediate; 0 and the out-of-range 4 give
    // an empty string.
    const QStringList texts{QString(), "Coarse", "Fine", "Medium", QString()};
    for (int level = 0; level <= 4; ++level) {
        row.Level = level;
        QCOMPARE(row.LevelText(), texts[level]);
    }
}

void TestMaterialSearch::propertySearchNeedsEveryValue()
{
    TMaterialList materials;
    materials.Add(material(QStringLiteral("Oak"), 5, {{1, 1}, {2, 1}}));
    materials.Add(material(QStringLiteral("Ash"), 5, {{2, 1}, {1, 1}}));
    materials.Add(material(QStringLiteral("Teak"), 5, {{1, 1}})); // lacks Grain
    materials.Add(material(QStringLiteral("Elm"), 5, {{1, 1}, {2, 3}}));
    materials.Add(material(QStringLiteral("Pine"), 8, {{1, 1}, {2, 1}}));

    // Each entry starts with a property ID and a value: Hardness 1 and Grain 1 must both hold.
    const TPropValues wanted{{1, 1, 0}, {2, 1, 0}};
    // In group 5, Oak and Ash match whatever order their properties were added in; Teak lacks
    // Grain, Elm has Grain 3, and Pine is in group 8.
    QCOMPARE(resultNames(MaterialSearch::byProperty(materials, 5, wanted)), QStringList({"Oak", "Ash"}));
    // Group 0 ignores GroupID, which brings Pine in after Oak and Ash, in list order.
    QCOMPARE(resultNames(MaterialSearch::byProperty(materials, 0, wanted)),
             QStringList({"Oak", "Ash", "Pine"}));
    // A single wanted value matches Elm alone, whatever its other properties.
    QCOMPARE(resultNames(MaterialSearch::byProperty(materials, 0, {{2, 3, 0}})), QStringList({"Elm"}));
    // Group 7 holds no materials, so nothing matches.
    QVERIFY(MaterialSearch::byProperty(materials, 7, wanted).isEmpty());
}

QTEST_GUILESS_MAIN(TestMaterialSearch)
#include "tst_materialsearch.moc"
