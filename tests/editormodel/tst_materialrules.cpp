/*
 * Tests the editor's material, group and cost rules on plain objects, with no widgets. `material`
 * builds a `TXMaterial` with a name and group ID. `names` reads a `TMaterialList` back as text.
 * Each rule gets one test, data-driven where rows vary the input: name sorting and renumbering,
 * the default info page, a new material's fields, rebuilding and removing a group's entries, and
 * the cost arithmetic. Cost results that do not fit in 32 bits come back as an empty
 * `std::optional`, so each `_data` table marks such rows with `INT_MIN`.
 */
#include "configuration.h"
#include "groupmaterials.h"
#include "material.h"
#include "materiallist.h"
#include "nameorder.h"
#include "newmaterial.h"
#include "sizecosts.h"

#include <QLocale>
#include <QtTest>

// The widget-free rules behind the editor's group, material and money commands.
class TestMaterialRules : public QObject
{
    Q_OBJECT

    static std::unique_ptr<TXMaterial> material(const QString &name, qint32 group = 1)
    {
        // Every other field keeps its `TXMaterial` default; each test sets only the fields it
        // checks.
        auto m = std::make_unique<TXMaterial>();
        m->Name = name;
        m->GroupID = group;
        return m;
    }

    static QStringList names(const TMaterialList &list)
    {
        QStringList result;
        for (int i = 0; i < list.Count(); ++i) {
            result << list.Strings(i);
            // The marker goes in whenever an entry's text and its object's `Name` disagree, so a
            // sort that moves texts without their objects fails the comparison.
            if (list.Objects(i)->Name != list.Strings(i))
                result << QStringLiteral("<text and object apart>");
        }
        return result;
    }

private slots:
    void sortMaterials_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        // Taken together, these rows show that uppercase sorts before lowercase, that an empty
        // string or a prefix comes before a longer name, and that € comes before é, which UTF-16
        // code-unit order would reverse (U+00E9 is below U+20AC).
        QTest::newRow("upper before lower") << QStringList{"oak", "Zinc", "Ash"} << QStringList{"Ash", "Zinc", "oak"};
        QTest::newRow("two reversed") << QStringList{"b", "a"} << QStringList{"a", "b"};
        QTest::newRow("euro before e acute")
            << QStringList{QStringLiteral("\u00E9clair"), QStringLiteral("\u20ACuro")}
            << QStringList{QStringLiteral("\u20ACuro"), QStringLiteral("\u00E9clair")};
        QTest::newRow("prefix first") << QStringList{"Oak board", "Oak", ""} << QStringList{"", "Oak", "Oak board"};
        QTest::newRow("one") << QStringList{"x"} << QStringList{"x"};
        QTest::newRow("none") << QStringList{} << QStringList{};
    }
    void sortMaterials()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        TMaterialList list;
        for (const QString &name : before) {
            auto m = material(name);
            // Names starting with Z are selected, so the loop below can check that the flag moved
            // with its object rather than staying at its old position.
            m->Selected = name.startsWith(QLatin1Char('Z'));
            list.Add(std::move(m));
        }
        NameOrder::sortMaterials(list);
        // Sorting alone leaves `ListIndex` as it was; renumbering sets it to each entry's new
        // position, which is checked below.
        NameOrder::renumberMaterials(list);
        QCOMPARE(names(list), after);
        for (int i = 0; i < list.Count(); ++i) {
            QCOMPARE(list.Objects(i)->ListIndex, i);
            QCOMPARE(list.Objects(i)->Selected, list.Strings(i).startsWith(QLatin1Char('Z')));
        }
    }

    void sortGroups()
    {
        TConfiguration config;
        // "Ash" appears twice to check that equal names are both kept. Each group gets ID i + 1
        // and property list {i}, so after sorting the ID leads back to the group's original name
        // and list.
        const QStringList names{"pine", "Beech", "Ash", "oak", "Zebrano", "Ash"};
        for (int i = 0; i < names.size(); ++i)
            config.AddGroup(i + 1, names[i], {i});
        NameOrder::sortGroups(config);
        QStringList sorted;
        for (int i = 0; i < config.GroupCount(); ++i) {
            sorted << config.GroupName(i);
            // Each group keeps its own ID and lists.
            const qint32 id = config.GroupID(i);
            QCOMPARE(names[id - 1], config.GroupName(i));
            QCOMPARE(config.GetGroupPropIDs(i), TIntegerArray{id - 1});
        }
        // Uppercase sorts before lowercase here too, as in `sortMaterials`.
        QCOMPARE(sorted, (QStringList{"Ash", "Ash", "Beech", "Zebrano", "oak", "pine"}));
    }

    void defaultInfoPage()
    {
        QCOMPARE(DefaultInfoPage(QStringLiteral("Oak")),
                 QStringLiteral("<html><body><big><font color=\"#800000\"><b>Oak</big></b></font><p></p></body></html>"));
        // The name is text: a page shows it as written.
        QVERIFY(DefaultInfoPage(QStringLiteral("A<b>&\"")).contains(QStringLiteral("<b>A&lt;b&gt;&amp;&quot;</big>")));
    }

    void newMaterial()
    {
        // Group 7 ends up in both `GroupID` and `OriginGroupID`. 12 becomes `ListIndex`, and the
        // info page is the default page for the name.
        const auto m = makeNewMaterial({QStringLiteral("Teak"), QStringLiteral("Latin"), QStringLiteral("Tectona"),
                                        QString(), QString()},
                                       7, 12);
        QCOMPARE(m->Name, QStringLiteral("Teak"));
        QCOMPARE(m->Field1Name, QStringLiteral("Latin"));
        QCOMPARE(m->Field1Value, QStringLiteral("Tectona"));
        QCOMPARE(m->GroupID, 7);
        QCOMPARE(m->OriginGroupID, 7);
        QCOMPARE(m->ListIndex, 12);
        QVERIFY(m->Available);
        QVERIFY(!m->Selected);
        QVERIFY(m->Props.isEmpty());
        QVERIFY(m->Sizes.isEmpty());
        QCOMPARE(m->InfoPage, DefaultInfoPage(QStringLiteral("Teak")));
    }

    void rebuildKeepsListedEntriesInGroupOrder()
    {
        TMaterialList list;
        auto a = material(QStringLiteral("A"), 1);
        // The first value of each entry is its ID. Two entries share ID 7 to show which one a
        // rebuild keeps.
        a->Props = {{5, 1, 0}, {7, 2, 1}, {3, 3, 2}, {7, 1, 3}};
        a->Sizes = {{2, 100, 0}, {4, 250, 1}};
        auto other = material(QStringLiteral("B"), 2);
        other->Props = {{5, 1, 0}, {7, 2, 1}};
        list.Add(std::move(a));
        list.Add(std::move(other));

        // Rebuilding group 1 with IDs {3, 9, 7} keeps the listed entries in list order and
        // renumbers the third value by position. 3 becomes {3,3,0}. 9 has no entry, so it adds
        // nothing. 7 keeps its first entry {7,2,1}, renumbered to 2. 5 and the second 7 are
        // dropped. "B" is in group 2, so it is left as it was.
        GroupMaterials::rebuildProps(list, 1, {3, 9, 7});
        QCOMPARE(list.Objects(0)->Props, (TPropValues{{3, 3, 0}, {7, 2, 2}}));
        QCOMPARE(list.Objects(1)->Props, (TPropValues{{5, 1, 0}, {7, 2, 1}}));

        // Sizes follow the same rule: the order {4, 2} swaps the two entries and renumbers them 0
        // and 1.
        GroupMaterials::rebuildSizes(list, 1, {4, 2});
        QCOMPARE(list.Objects(0)->Sizes, (TSizes{{4, 250, 0}, {2, 100, 1}}));
    }

    void removeGroupMaterials()
    {
        TMaterialList list;
        for (int i = 0; i < 6; ++i) {
            // Groups come out as 1, 2, 3, 1, 2, 3, so M1 and M4 are the group-2 materials that
            // must go.
            auto m = material(QStringLiteral("M%1").arg(i), i % 3 + 1);
            m->Selected = true;
            // The indices start as 0 to 5, so the check below proves the removal renumbers them:
            // M2 moves from 2 to 1.
            m->ListIndex = i;
            list.Add(std::move(m));
        }
        GroupMaterials::removeGroupMaterials(list, 2);
        QCOMPARE(names(list), (QStringList{"M0", "M2", "M3", "M5"}));
        for (int i = 0; i < list.Count(); ++i) {
            QCOMPARE(list.Objects(i)->ListIndex, i);
            QVERIFY(!list.Objects(i)->Selected);
            QVERIFY(list.Objects(i)->GroupID != 2);
        }
    }

    void costPerMetre_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("thickness");
        QTest::addColumn<int>("perCubicMetre");
        QTest::addColumn<int>("expected"); // INT_MIN: does not fit
        // The cost is width × thickness × price / 1,000,000, rounded half away from zero. For
        // example, 100 × 25 × 50000 = 125,000,000 gives 125. 1000 × 100 × 50000 = 5e9 passes 32
        // bits before the division. 1001 × 1000 × 2147483647 / 1e6 exceeds `INT_MAX`, so it gives
        // no result.
        QTest::newRow("100 x 25 at 500.00") << 100 << 25 << 50000 << 125;
        QTest::newRow("beyond 32 bits on the way") << 1000 << 100 << 50000 << 5000;
        QTest::newRow("a half rounds up") << 3 << 5 << 100000 << 2;   // 1.5
        QTest::newRow("below a half rounds down") << 1 << 1 << 499999 << 0;
        QTest::newRow("exactly a half") << 1 << 1 << 500000 << 1;
        QTest::newRow("negative half away from zero") << 1 << 1 << -500000 << -1;
        QTest::newRow("zero") << 0 << 25 << 50000 << 0;
        QTest::newRow("largest cost") << 1000 << 1000 << 2147483647 << 2147483647;
        QTest::newRow("too large") << 2147483647 << 2147483647 << 2147483647 << INT_MIN;
        QTest::newRow("just too large") << 1001 << 1000 << 2147483647 << INT_MIN;
    }
    void costPerMetre()
    {
        QFETCH(int, width);
        QFETCH(int, thickness);
        QFETCH(int, perCubicMetre);
        QFETCH(int, expected);
        const std::optional<qint32> cost = SizeCosts::costPerMetre(width, thickness, perCubicMetre);
        if (expected == INT_MIN)
            QVERIFY(!cost);
        else
            QCOMPARE(cost, std::optional<qint32>(expected));
    }

    void readFactor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<float>("factor");
        // A factor is a plain decimal with at most one point and at least one digit. A digit
        // before the point is optional.
        QTest::newRow("half") << "0.5" << true << 0.5f;
        QTest::newRow("whole") << "2" << true << 2.0f;
        QTest::newRow("leading point") << ".25" << true << 0.25f;
        QTest::newRow("empty") << "" << false << 0.0f;
        QTest::newRow("two points") << "1.2.3" << false << 0.0f;
        QTest::newRow("point alone") << "." << false << 0.0f;
        // Forty nines is about 1e40, above the largest float (about 3.4e38).
        QTest::newRow("beyond float") << QString(40, QLatin1Char('9')) << false << 0.0f;
        QTest::newRow("grouping") << "1,000" << false << 0.0f;
    }
    void readFactor()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(float, factor);
        const std::optional<float> read = SizeCosts::readFactor(text);
        QCOMPARE(bool(read), valid);
        if (valid)
            QCOMPARE(*read, factor);
    }

    void readFactorWithLocaleSeparator()
    {
        // A default-constructed `QLocale` is the current default, so it can be set back afterwards
        // for the tests that follow.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Under the German locale a comma is read as the decimal point, and a point is still
        // accepted.
        QCOMPARE(SizeCosts::readFactor(QStringLiteral("0,5")), std::optional<float>(0.5f));
        QCOMPARE(SizeCosts::readFactor(QStringLiteral("0.5")), std::optional<float>(0.5f));
        QLocale::setDefault(before);
    }

    void convertedCost_data()
    {
        QTest::addColumn<int>("cost");
        QTest::addColumn<float>("factor");
        QTest::addColumn<int>("expected"); // INT_MIN: does not fit
        // Halves round to even: 5 × 0.5 = 2.5 gives 2, and 15 × 0.5 = 7.5 gives 8. Zero and
        // negative costs are returned unchanged.
        QTest::newRow("5 at 0.5 to even") << 5 << 0.5f << 2;
        QTest::newRow("15 at 0.5 to even") << 15 << 0.5f << 8;
        QTest::newRow("0 stays") << 0 << 0.5f << 0;
        QTest::newRow("negative stays") << -3 << 0.5f << -3;
        // 0.1f is slightly above 0.1, so 25 × 0.1f is a little over 2.5 and rounds to 3, not to
        // the even 2.
        QTest::newRow("25 at 0.1 (a float a bit above)") << 25 << 0.1f << 3;
        QTest::newRow("factor 0") << 1234 << 0.0f << 0;
        // 16777217 is 2^24 + 1, which a float cannot hold, so an exact result shows the product is
        // not formed in float.
        QTest::newRow("exact beyond float") << 16777217 << 1.0f << 16777217;
        QTest::newRow("largest at 1") << 2147483647 << 1.0f << 2147483647;
        QTest::newRow("overflow") << 2147483647 << 1.5f << INT_MIN;
        QTest::newRow("huge factor") << 1 << 3.0e38f << INT_MIN;
    }
    void convertedCost()
    {
        QFETCH(int, cost);
        QFETCH(float, factor);
        QFETCH(int, expected);
        const std::optional<qint32> result = SizeCosts::convertedCost(cost, factor);
        if (expected == INT_MIN)
            QVERIFY(!result);
        else
            QCOMPARE(result, std::optional<qint32>(expected));
    }

    void convertCostsIsAllOrNothing()
    {
        TMaterialList list;
        auto a = material(QStringLiteral("A"));
        // A zero cost is included to check that it stays zero.
        a->Sizes = {{0, 100, 0}, {1, 0, 1}};
        auto b = material(QStringLiteral("B"));
        b->Sizes = {{0, 2000000000, 0}};
        list.Add(std::move(a));
        list.Add(std::move(b));
        TXMaterial backup;
        backup.Sizes = {{0, 10, 0}};

        // Doubling B's 2,000,000,000 overflows 32 bits, so the call fails. Every cost stays as it
        // was, including A's, which would have fit, and the backup's.
        QVERIFY(!SizeCosts::convertCosts(list, &backup, 2.0f));
        QCOMPARE(list.Objects(0)->Sizes[0].Cost, 100);
        QCOMPARE(list.Objects(1)->Sizes[0].Cost, 2000000000);
        QCOMPARE(backup.Sizes[0].Cost, 10);

        // At 0.5 every cost fits, so all are converted together: 100 to 50, 0 to 0, 2,000,000,000
        // to 1,000,000,000, and the backup's 10 to 5.
        QVERIFY(SizeCosts::convertCosts(list, &backup, 0.5f));
        QCOMPARE(list.Objects(0)->Sizes[0].Cost, 50);
        QCOMPARE(list.Objects(0)->Sizes[1].Cost, 0);
        QCOMPARE(list.Objects(1)->Sizes[0].Cost, 1000000000);
        QCOMPARE(backup.Sizes[0].Cost, 5);
    }
};

// `QTEST_GUILESS_MAIN` runs the tests under a `QCoreApplication`, which is enough because none of
// these rules creates a widget.
QTEST_GUILESS_MAIN(TestMaterialRules)
#include "tst_materialrules.moc"
