/*
 * Qt Test suite that drives the search dialog TSearchFrm against a small in-memory database built
 * by fillDatabase. For each test, init builds a fresh ViewerContext and a shown form, and cleanup
 * destroys both. Tests act through real clicks and keys, or by calling the form's handlers such as
 * CycleLevel and DoSearchBtnClick directly. They then read back list rows, the per-row levels in
 * Props(), which tabs are visible, SearchKind, LastSearch and the context's SearchResults. Later
 * tests rely on the property levels, group ids and material rows laid down here.
 */
#include "configuration.h"
#include "helprouter.h"
#include "helpwindow.h"
#include "listrows.h"
#include "material.h"
#include "materiallist.h"
#include "materiallistview.h"
#include "searchform.h"
#include "searchpropdelegate.h"
#include "skins.h"
#include "viewercontext.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

namespace {

// Hardness (two-valued, 1), Grain (three-valued, 2), Colour (4, in no group);
// "Hardwoods" lists Hardness and Grain, "Metals" nothing, "Softwoods" Hardness.
void fillDatabase(ViewerContext &ctx)
{
    // The property ids 1, 2 and 4 are the ids the groups list and AddProp attaches. The group ids
    // 5, 7 and 8 are the GroupID values used in the material rows below.
    auto config = std::make_unique<TConfiguration>();
    // The empty last level text leaves Hardness, like Colour, with two values. levelClicks
    // therefore expects the cycle 1, 2, 0 on rows 0 and 2, and 1, 3, 2, 0 on the three-valued
    // Grain in row 1.
    config->AddProperty(1, QStringLiteral("Hardness"), QStringLiteral("Hard"), QStringLiteral("Soft"), QString());
    config->AddProperty(2, QStringLiteral("Grain"), QStringLiteral("Coarse"), QStringLiteral("Fine"),
                        QStringLiteral("Medium"));
    config->AddProperty(4, QStringLiteral("Colour"), QStringLiteral("Dark"), QStringLiteral("Pale"), QString());
    config->AddGroup(5, QStringLiteral("Hardwoods"), {1, 2});
    // Metals has no properties, so componentsAndStart expects it to be absent from GroupListbox.
    config->AddGroup(7, QStringLiteral("Metals"));
    config->AddGroup(8, QStringLiteral("Softwoods"), {1});
    ctx.Config = std::move(config);

    ctx.MaterialList.Clear();
    // A zero hardness or grain means the material lacks that property altogether. So "OAK veneer"
    // has no Grain, and "Cork oak", with hardness 2, is Soft. propertySearchNeedsEveryValue relies
    // on both.
    const struct { const char *name; qint32 group; qint32 hardness; qint32 grain; } rows[] = {
        {"Oak", 5, 1, 1},    {"OAK veneer", 5, 1, 0}, {"Cork oak", 5, 2, 1},
        {"Pine", 8, 2, 0},   {"épicéa", 8, 2, 0},     {"ÉPICÉA", 8, 2, 0},
        {"Teak", 5, 1, 1},
    };
    int index = 0;
    for (const auto &row : rows) {
        auto m = std::make_unique<TXMaterial>();
        m->Name = QString::fromUtf8(row.name);
        m->GroupID = row.group;
        // ListIndex follows insertion order, which is the order name searches are expected to list
        // matches in.
        m->ListIndex = index++;
        // Properties are added only for nonzero values, so a zero never stores a level of 0.
        if (row.hardness)
            m->AddProp(1, 0, row.hardness);
        if (row.grain)
            m->AddProp(2, 1, row.grain);
        ctx.MaterialList.Add(std::move(m));
    }
}

// Gathers the text of every tab that is not hidden, in tab order. Tests use it to see whether the
// form shows the two search pages, only Results, or all three.
QStringList visibleTabs(const QTabWidget *pc)
{
    QStringList tabs;
    for (int i = 0; i < pc->count(); ++i)
        if (pc->isTabVisible(i))
            tabs << pc->tabText(i);
    return tabs;
}

// Presses a mouse button on a row of a list (at its middle).
void pressRow(QListWidget *list, int row, Qt::MouseButton button = Qt::LeftButton)
{
    // Item rects are in viewport coordinates, so the press and release go to the viewport at the
    // row's centre rather than to the list widget.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mousePress(list->viewport(), button, {}, rect.center());
    QTest::mouseRelease(list->viewport(), button, {}, rect.center());
}

// Gathers the Level of each row of Props() in order, which is the order of the rows shown in
// SearchListbox.
QList<int> levels(const TSearchFrm &form)
{
    QList<int> result;
    for (const TSearchProp &row : form.Props())
        result << row.Level;
    return result;
}

} // namespace

// Each private slot is one test. Slots ending in _data supply rows for the slot of the same name,
// and m_ctx and m_form are rebuilt for every test by init.
class TestSearchForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void componentsAndStart();
    void nameSearch_data();
    void nameSearch();
    void levelClicks_data();
    void levelClicks();
    void clickBelowLastRowDoesNothing();
    void spaceCyclesFromKeyboard();
    void choosingGroupClearsLevels();
    void groupStaysSelected();
    void clearButton();
    void propertySearchNeedsEveryValue();
    void pages();
    void focusStartsInThePage_data();
    void focusStartsInThePage();
    void modalResults_data();
    void modalResults();
    void keptSearchSurvivesReopening();
    void helpByPage();
    void reloadListsDropsResults();
    void rowPainting();

private:
    std::unique_ptr<ViewerContext> m_ctx;
    std::unique_ptr<TSearchFrm> m_form;
};

void TestSearchForm::init()
{
    // The skin is applied before the form is built, so every test starts from the same look.
    // rowPainting compares exact colours.
    Skins::apply(QStringLiteral("Default"));
    m_ctx = std::make_unique<ViewerContext>();
    fillDatabase(*m_ctx);
    m_form = std::make_unique<TSearchFrm>(*m_ctx);
    m_form->show();
    // The tests click at item rectangles and inspect focus, which needs a window that is mapped
    // and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestSearchForm::cleanup()
{
    // The form was built on the context, so it is destroyed first.
    m_form.reset();
    m_ctx.reset();
}

void TestSearchForm::componentsAndStart()
{
    TSearchFrm &f = *m_form;
    QCOMPARE(f.windowTitle(), QStringLiteral("Search the database"));
    QVERIFY(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(f.isModal());
    QCOMPARE(HelpRouter::helpContext(&f), 1030);
    // All three pages exist from the start, but Results stays hidden until a search runs, as the
    // next check on visible tabs shows.
    QCOMPARE(f.PC->count(), 3);
    QCOMPARE(f.PC->tabText(0), QStringLiteral("Search by name"));
    QCOMPARE(f.PC->tabText(1), QStringLiteral("Search by property"));
    QCOMPARE(f.PC->tabText(2), QStringLiteral("Results"));
    QCOMPARE(visibleTabs(f.PC), QStringList({"Search by name", "Search by property"}));
    QCOMPARE(f.PC->currentIndex(), 0);
    QCOMPARE(f.Label1->text(), QStringLiteral("Enter the name of the material to find."));
    QCOMPARE(f.Label2->text(),
             QStringLiteral("You can enter a few letters of the name\nand the search will list all matches."));

    // Each button is paired with its expected text and tooltip. The buttons of the results page
    // are expected to have no tooltip.
    const QList<QPair<QPushButton *, QStringList>> buttons{
        {f.DoBrowseBtn, {"Browse results", ""}},
        {f.DoEvalBtn, {"Evaluation + summary", ""}},
        {f.ResearchBtn, {"Search again     ", ""}},
        {f.DoSearchBtn, {"Search", "Search the database"}},
        {f.ClearBtn, {"Clear", "Cleat property values"}},
        {f.CancelBtn, {"Cancel", "Cancel search"}},
        {f.HelpBtn, {"Help", "Tips and hints"}},
    };
    for (const auto &button : buttons) {
        QCOMPARE(button.first->text(), button.second[0]);
        QCOMPARE(button.first->toolTip(), button.second[1]);
    }
    // Search starts disabled because neither a name nor a level has been entered. Clear is hidden
    // because it belongs to the property page only.
    QVERIFY(!f.DoSearchBtn->isEnabled());
    QVERIFY(f.ClearBtn->isHidden());
    QCOMPARE(f.SearchListbox->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(f.SearchListbox->minimumWidth(), 50);
    QCOMPARE(f.GroupListbox->minimumWidth(), 50);

    // Groups with properties only, "All materials" selected; its rows are every property.
    QCOMPARE(listRows(f.GroupListbox), QStringList({"All materials", "Hardwoods", "Softwoods"}));
    QCOMPARE(f.GroupListbox->currentRow(), 0);
    QVERIFY(f.GroupListbox->currentItem()->isSelected());
    // With "All materials" chosen, the rows are every property in configuration order, including
    // Colour, which is in no group.
    QCOMPARE(listRows(f.SearchListbox), QStringList({"Hardness", "Grain", "Colour"}));
    // SearchKind is 0 before any search. Later tests show it becomes 1 after a name search and 2
    // after a property search.
    QCOMPARE(f.SearchKind, 0);
}

void TestSearchForm::nameSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("line");

    // Plain letters match regardless of case as a substring, so "oak" finds "Oak", "OAK veneer"
    // and "Cork oak" but not "Teak". The accented rows show that é and É each find only their own
    // spelling. The leading blank is kept, so " oak" matches only "Cork oak".
    QTest::newRow("oak") << "oak" << QStringList{"Oak", "OAK veneer", "Cork oak"} << "3 matches were found.";
    QTest::newRow("small e acute") << "é" << QStringList{"épicéa"} << "1 matches were found.";
    QTest::newRow("capital E acute") << "É" << QStringList{"ÉPICÉA"} << "1 matches were found.";
    QTest::newRow("leading blank") << " oak" << QStringList{"Cork oak"} << "1 matches were found.";
    QTest::newRow("pine") << "pine" << QStringList{"Pine"} << "1 matches were found.";
    // With nothing found, the count line changes wording, and Browse and Evaluation stay disabled.
    QTest::newRow("nothing") << "zzz" << QStringList{} << "No matches were found.";
}

void TestSearchForm::nameSearch()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    QFETCH(QString, line);
    TSearchFrm &f = *m_form;

    // As typed (QTest types ASCII only).
    f.NameEdit->setText(typed);
    // setText alone must enable Search, so the form reacts to any text change and not only to key
    // presses.
    QVERIFY(f.DoSearchBtn->isEnabled());
    QTest::mouseClick(f.DoSearchBtn, Qt::LeftButton);

    QCOMPARE(f.SearchKind, 1);
    QCOMPARE(listRows(f.FoundListbox), found);
    // The context's SearchResults holds the same materials in the same order as FoundListbox.
    QCOMPARE(m_ctx->SearchResults.size(), found.size());
    for (int i = 0; i < found.size(); ++i)
        QCOMPARE(m_ctx->SearchResults[i].Material->Name, found[i]);
    QCOMPARE(f.NFoundLabel->text(), line);
    QCOMPARE(f.DoBrowseBtn->isEnabled(), !found.isEmpty());
    QCOMPARE(f.DoEvalBtn->isEnabled(), !found.isEmpty());
    // After a search only the Results tab remains visible, and the Search button turns off.
    QCOMPARE(visibleTabs(f.PC), QStringList({"Results"}));
    QCOMPARE(f.PC->currentIndex(), int(TSearchFrm::ResultsPage));
    QVERIFY(!f.DoSearchBtn->isEnabled());
    QCOMPARE(f.LastSearch.Kind, 1);
    QCOMPARE(f.LastSearch.NameText, typed);
}

void TestSearchForm::levelClicks_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<int>>("cycle");

    // Every mouse button advances the level the same way. Rows 0 and 2 are the two-valued Hardness
    // and Colour.
    QTest::newRow("three-valued, left") << 1 << int(Qt::LeftButton) << QList<int>{1, 3, 2, 0};
    QTest::newRow("three-valued, right") << 1 << int(Qt::RightButton) << QList<int>{1, 3, 2, 0};
    QTest::newRow("two-valued, middle") << 0 << int(Qt::MiddleButton) << QList<int>{1, 2, 0};
    QTest::newRow("two-valued, left") << 2 << int(Qt::LeftButton) << QList<int>{1, 2, 0};
}

void TestSearchForm::levelClicks()
{
    QFETCH(int, row);
    QFETCH(int, button);
    QFETCH(QList<int>, cycle);
    TSearchFrm &f = *m_form;
    f.PC->setCurrentIndex(TSearchFrm::PropertyPage);
    QVERIFY(!f.ClearBtn->isHidden());

    for (const int level : cycle) {
        // QTest stamps each click a double-click interval after the one before.
        pressRow(f.SearchListbox, row, Qt::MouseButton(button));
        // Each press advances the level by one step. The delegate's LevelTextRole must mirror the
        // row's own LevelText after every step.
        QCOMPARE(f.Props()[row].Level, level);
        QCOMPARE(f.SearchListbox->item(row)->data(SearchPropDelegate::LevelTextRole).toString(),
                 f.Props()[row].LevelText());
        // The other rows stay at 0, so Search and Clear are enabled exactly when this row has a
        // nonzero level.
        QCOMPARE(f.DoSearchBtn->isEnabled(), level != 0);
        QCOMPARE(f.ClearBtn->isEnabled(), level != 0);
    }
}

void TestSearchForm::clickBelowLastRowDoesNothing()
{
    TSearchFrm &f = *m_form;
    f.PC->setCurrentIndex(TSearchFrm::PropertyPage);
    // The enlarged form makes the list tall enough that a point 20 px under the last row still
    // falls inside the viewport, which the next check confirms.
    f.resize(600, 500);
    QCoreApplication::sendPostedEvents(); // the layout the resize asked for
    const QRect last = f.SearchListbox->visualItemRect(f.SearchListbox->item(2));
    const QPoint below(last.center().x(), last.bottom() + 20);
    QVERIFY(below.y() < f.SearchListbox->viewport()->height());
    QTest::mouseClick(f.SearchListbox->viewport(), Qt::LeftButton, {}, below);
    // A click on empty space must not cycle the nearest row.
    QCOMPARE(levels(f), QList<int>({0, 0, 0}));
    QVERIFY(!f.DoSearchBtn->isEnabled());
}

void TestSearchForm::spaceCyclesFromKeyboard()
{
    TSearchFrm &f = *m_form;
    f.PC->setCurrentIndex(TSearchFrm::PropertyPage);
    f.SearchListbox->setFocus();
    f.SearchListbox->setCurrentRow(1);
    // Space cycles the current row like a click. Two presses take Grain from 0 to 1 to 3, and
    // level 3 reads as its third text, "Medium".
    QTest::keyClick(f.SearchListbox, Qt::Key_Space);
    QTest::keyClick(f.SearchListbox, Qt::Key_Space);
    QCOMPARE(levels(f), QList<int>({0, 3, 0}));
    QCOMPARE(f.SearchListbox->item(1)->data(Qt::AccessibleTextRole).toString(), QStringLiteral("Grain: Medium"));
}

void TestSearchForm::choosingGroupClearsLevels()
{
    TSearchFrm &f = *m_form;
    f.PC->setCurrentIndex(TSearchFrm::PropertyPage);
    // CycleLevel is the step the clicks drive, so calling it directly advances rows 0 and 1 by one
    // level each.
    f.CycleLevel(0);
    f.CycleLevel(1);
    QVERIFY(f.DoSearchBtn->isEnabled());

    const QRect rect = f.GroupListbox->visualItemRect(f.GroupListbox->item(1));
    QTest::mouseClick(f.GroupListbox->viewport(), Qt::LeftButton, {}, rect.center());
    // Choosing Hardwoods narrows the rows to its properties and drops every mark made before,
    // which turns Search and Clear off.
    QCOMPARE(listRows(f.SearchListbox), QStringList({"Hardness", "Grain"}));
    QCOMPARE(levels(f), QList<int>({0, 0}));
    QVERIFY(!f.DoSearchBtn->isEnabled());
    QVERIFY(!f.ClearBtn->isEnabled());

    // From the keyboard too.
    f.GroupListbox->setFocus();
    // Moving down to Softwoods through the keyboard rebuilds the rows too, leaving only Hardness.
    QTest::keyClick(f.GroupListbox, Qt::Key_Down);
    QCOMPARE(f.GroupListbox->currentRow(), 2);
    QCOMPARE(listRows(f.SearchListbox), QStringList({"Hardness"}));
}

void TestSearchForm::groupStaysSelected()
{
    TSearchFrm &f = *m_form;
    f.PC->setCurrentIndex(TSearchFrm::PropertyPage);
    const QRect rect = f.GroupListbox->visualItemRect(f.GroupListbox->item(0));
    // A Ctrl-click on the selected row must not leave the group list with nothing selected.
    QTest::mouseClick(f.GroupListbox->viewport(), Qt::LeftButton, Qt::ControlModifier, rect.center());
    QCOMPARE(f.GroupListbox->selectedItems().size(), 1);
    QCOMPARE(f.GroupListbox->selectedItems().first()->text(), QStringLiteral("All materials"));
}

void TestSearchForm::clearButton()
{
    TSearchFrm &f = *m_form;
    f.PC->setCurrentIndex(TSearchFrm::PropertyPage);
    f.CycleLevel(0);
    f.CycleLevel(2);
    QTest::mouseClick(f.ClearBtn, Qt::LeftButton);
    QCOMPARE(levels(f), QList<int>({0, 0, 0}));
    // Level 0 shows no level text.
    QVERIFY(f.SearchListbox->item(0)->data(SearchPropDelegate::LevelTextRole).toString().isEmpty());
    QVERIFY(!f.DoSearchBtn->isEnabled());
    QVERIFY(!f.ClearBtn->isEnabled());
}

void TestSearchForm::propertySearchNeedsEveryValue()
{
    TSearchFrm &f = *m_form;
    f.PC->setCurrentIndex(TSearchFrm::PropertyPage);
    f.GroupListbox->setCurrentRow(1);
    // Runs the group handler directly after setting the row, so the rows become Hardness and Grain
    // as a click would make them.
    f.GroupListBoxClick();
    f.CycleLevel(0); // Hardness: Hard
    f.CycleLevel(1); // Grain: Coarse
    // A material matches only if it has every marked property at the marked level. Oak and Teak
    // have Hardness 1 and Grain 1. Cork oak fails on Hardness, and OAK veneer has no Grain.
    QTest::mouseClick(f.DoSearchBtn, Qt::LeftButton);
    // "OAK veneer" lacks Grain, "Cork oak" is soft.
    QCOMPARE(listRows(f.FoundListbox), QStringList({"Oak", "Teak"}));
    // FoundListbox hands back the same material pointer that the context's results hold at that
    // position.
    QCOMPARE(f.FoundListbox->material(1), f.Ctx.SearchResults.at(1).Material);
    // Assistive technology reads the names found, with no tick to read.
    QAccessibleInterface *found = QAccessible::queryAccessibleInterface(f.FoundListbox);
    QVERIFY(found);
    QCOMPARE(found->childCount(), 2);
    QCOMPARE(found->child(1)->text(QAccessible::Name), QStringLiteral("Teak"));
    QVERIFY(!found->child(1)->state().checkable);
    QCOMPARE(f.NFoundLabel->text(), QStringLiteral("2 matches were found."));
    QCOMPARE(f.SearchKind, 2);
    QCOMPARE(f.LastSearch.GroupText, QStringLiteral("Hardwoods"));
    // LastSearch keeps the group's name and each marked property paired with its level text, in
    // row order.
    QCOMPARE(f.LastSearch.Properties,
             QList<TSearchSummary::Property>({{"Hardness", "Hard"}, {"Grain", "Coarse"}}));
}

void TestSearchForm::pages()
{
    TSearchFrm &f = *m_form;
    // The name page: "Search" follows the name field.
    QTest::keyClicks(f.NameEdit, QStringLiteral("oak"));
    QVERIFY(f.DoSearchBtn->isEnabled());
    // The property page: "Search" follows the levels; "Clear" is shown there only.
    f.PC->setCurrentIndex(TSearchFrm::PropertyPage);
    QVERIFY(!f.DoSearchBtn->isEnabled());
    QVERIFY(!f.ClearBtn->isHidden());
    f.CycleLevel(0);
    QVERIFY(f.DoSearchBtn->isEnabled());
    f.PC->setCurrentIndex(TSearchFrm::NamePage);
    QVERIFY(f.ClearBtn->isHidden());
    // The name "oak" is still in the field, so Search is enabled again on the name page.
    QVERIFY(f.DoSearchBtn->isEnabled());

    // A property search, then "Search again": back on the property page, "Results" stays.
    f.PC->setCurrentIndex(TSearchFrm::PropertyPage);
    // The search runs with Hardness marked Hard from the CycleLevel call above.
    QTest::mouseClick(f.DoSearchBtn, Qt::LeftButton);
    QCOMPARE(visibleTabs(f.PC), QStringList({"Results"}));
    QVERIFY(f.ClearBtn->isHidden());
    QTest::mouseClick(f.ResearchBtn, Qt::LeftButton);
    // After "Search again", all three tabs are visible, and the form returns to the page of the
    // last search's kind.
    QCOMPARE(visibleTabs(f.PC), QStringList({"Search by name", "Search by property", "Results"}));
    QCOMPARE(f.PC->currentIndex(), int(TSearchFrm::PropertyPage));
    QVERIFY(f.DoSearchBtn->isEnabled());
    // "Search" is off on the results page.
    f.PC->setCurrentIndex(TSearchFrm::ResultsPage);
    QVERIFY(!f.DoSearchBtn->isEnabled());
    // Calling the handler while on Results leaves SearchKind at 2.
    f.DoSearchBtnClick();
    QCOMPARE(f.SearchKind, 2);

    // A name search, then "Search again": the name page.
    f.PC->setCurrentIndex(TSearchFrm::NamePage);
    QTest::mouseClick(f.DoSearchBtn, Qt::LeftButton);
    QCOMPARE(f.SearchKind, 1);
    QTest::mouseClick(f.ResearchBtn, Qt::LeftButton);
    QCOMPARE(f.PC->currentIndex(), int(TSearchFrm::NamePage));

    // Showing the form again empties the name field only.
    f.hide();
    f.show();
    QVERIFY(f.NameEdit->text().isEmpty());
    QVERIFY(!f.DoSearchBtn->isEnabled());
    f.PC->setCurrentIndex(TSearchFrm::PropertyPage);
    QCOMPARE(levels(f), QList<int>({1, 0, 0}));
}

void TestSearchForm::focusStartsInThePage_data()
{
    // What is done before the form opens again (or, with "+", while it is open), and the
    // widget that then has the focus: the first field of the page on show.
    QTest::addColumn<QString>("steps");
    // Steps are joined with '+'. A leading '+' means they run while the form stays open, and
    // without it the form is hidden first and shown afterwards.
    QTest::addColumn<QString>("focus");
    QTest::newRow("first opening") << "" << "NameEdit";
    QTest::newRow("opening on the property page") << "property" << "SearchListbox";
    QTest::newRow("opening on results") << "found" << "DoBrowseBtn";
    QTest::newRow("opening on results, none found") << "none found" << "ResearchBtn";
    // A search that finds nothing leaves Browse disabled, so the focus goes to "Search again"
    // instead.
    QTest::newRow("a search") << "+found" << "DoBrowseBtn";
    QTest::newRow("a search that finds nothing") << "+none found" << "ResearchBtn";
    QTest::newRow("search again") << "+found+again" << "NameEdit";
    QTest::newRow("search again by property") << "+property+by property+again" << "SearchListbox";
}

void TestSearchForm::focusStartsInThePage()
{
    QFETCH(QString, steps);
    QFETCH(QString, focus);
    TSearchFrm &f = *m_form;
    // A leading '+' selects the in-place case. SkipEmptyParts below then drops the empty piece it
    // leaves, and an empty step string gives no steps at all.
    const bool whileOpen = steps.startsWith('+');
    if (!whileOpen)
        f.hide();
    for (const QString &step : steps.split('+', Qt::SkipEmptyParts)) {
        if (step == "property") {
            f.PC->setCurrentIndex(TSearchFrm::PropertyPage);
        } else if (step == "by property") {
            // Marks Hardness and runs a property search, so that "again" then returns to the
            // property page.
            f.CycleLevel(0);
            f.DoSearchBtnClick();
        } else if (step == "found" || step == "none found") {
            // "oak" finds three materials, while "zzz" finds none.
            f.NameEdit->setText(step == "found" ? QStringLiteral("oak") : QStringLiteral("zzz"));
            f.DoSearchBtnClick();
        } else if (step == "again") {
            f.ResearchBtnClick();
        }
    }
    if (!whileOpen) {
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
    }
    QVERIFY(f.focusWidget());
    // The expected widget is named by its objectName, which is why the data gives names rather
    // than pointers.
    QCOMPARE(f.focusWidget()->objectName(), focus);
    // Typing on the name page goes into the name.
    if (focus == "NameEdit") {
        QTest::keyClicks(f.focusWidget(), QStringLiteral("ash"));
        // endsWith allows for text already in the field, such as "oak" left from the search before
        // "again".
        QVERIFY(f.NameEdit->text().endsWith(QStringLiteral("ash")));
    }
}

void TestSearchForm::modalResults_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("browse") << "DoBrowseBtn" << 6;
    QTest::newRow("evaluation") << "DoEvalBtn" << 1;
    QTest::newRow("cancel") << "CancelBtn" << 2;
    QTest::newRow("escape") << "escape" << 2;
    QTest::newRow("close box") << "close" << 2;
}

void TestSearchForm::modalResults()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    TSearchFrm &f = *m_form;
    QTest::keyClicks(f.NameEdit, QStringLiteral("oak"));
    QTest::mouseClick(f.DoSearchBtn, Qt::LeftButton);
    // The result is reset first, so each expected value must come from the way the form is closed
    // and not from an earlier run.
    f.setResult(-1);
    if (how == QLatin1String("escape"))
        QTest::keyClick(&f, Qt::Key_Escape);
    else if (how == QLatin1String("close"))
        f.close();
    else
        QTest::mouseClick(f.findChild<QPushButton *>(how), Qt::LeftButton);
    QCOMPARE(f.result(), result);
    QVERIFY(f.isHidden());
    // Closed on "Results", it opens on it again.
    f.show();
    QCOMPARE(f.PC->currentIndex(), int(TSearchFrm::ResultsPage));
}

void TestSearchForm::keptSearchSurvivesReopening()
{
    TSearchFrm &f = *m_form;
    QTest::keyClicks(f.NameEdit, QStringLiteral("pine"));
    QTest::mouseClick(f.DoSearchBtn, Qt::LeftButton);
    f.hide();
    f.show();
    // Showing the form again empties the name field but keeps LastSearch, which still describes
    // the search that found the results.
    QVERIFY(f.NameEdit->text().isEmpty());
    QCOMPARE(f.LastSearch.NameText, QStringLiteral("pine"));
    // Marks made after "Search again" are not the search that found the results.
    QTest::mouseClick(f.ResearchBtn, Qt::LeftButton);
    f.PC->setCurrentIndex(TSearchFrm::PropertyPage);
    f.CycleLevel(0);
    f.PC->setCurrentIndex(TSearchFrm::ResultsPage);
    // LastSearch changes only when a search runs, so marks made afterwards do not appear in it.
    QCOMPARE(f.LastSearch.Kind, 1);
    QCOMPARE(f.LastSearch.NameText, QStringLiteral("pine"));
    QVERIFY(f.LastSearch.Properties.isEmpty());
}

void TestSearchForm::helpByPage()
{
    QTemporaryDir dir;
    // Each help page's body holds its own file name, so the page opened can be recognised.
    for (const char *page : {"index.html", "search.html", "searchresults.html"}) {
        QFile file(dir.path() + QLatin1Char('/') + QLatin1String(page));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("<html><body>") + page + "</body></html>");
    }
    HelpRouter router(QStringLiteral("viewer"));
    router.setFolder(dir.path());
    // Context 1030 is the form's own context, checked in componentsAndStart. After a search the
    // Results page must route help to context 1080 instead.
    router.mapContext(1030, QStringLiteral("search.html"));
    router.mapContext(1080, QStringLiteral("searchresults.html"));
    HelpRouter::install(&router);

    TSearchFrm &f = *m_form;
    QTest::mouseClick(f.HelpBtn, Qt::LeftButton);
    QVERIFY(router.window());
    QVERIFY(router.window()->browser()->source().toString().endsWith("search.html"));
    QTest::keyClicks(f.NameEdit, QStringLiteral("oak"));
    QTest::mouseClick(f.DoSearchBtn, Qt::LeftButton);
    QTest::mouseClick(f.HelpBtn, Qt::LeftButton);
    QVERIFY(router.window()->browser()->source().toString().endsWith("searchresults.html"));
    // The router is a local object, so it is uninstalled before it is destroyed at the end of this
    // test.
    HelpRouter::install(nullptr);
}

void TestSearchForm::reloadListsDropsResults()
{
    TSearchFrm &f = *m_form;
    QTest::keyClicks(f.NameEdit, QStringLiteral("oak"));
    QTest::mouseClick(f.DoSearchBtn, Qt::LeftButton);
    QVERIFY(f.DoBrowseBtn->isEnabled());

    // Another database.
    auto config = std::make_unique<TConfiguration>();
    config->AddProperty(3, QStringLiteral("Finish"), QStringLiteral("Gloss"), QStringLiteral("Matt"), QString());
    config->AddGroup(1, QStringLiteral("Glues"), {3});
    m_ctx->Config = std::move(config);
    m_ctx->MaterialList.Clear();
    m_ctx->SearchResults.clear();
    f.ReloadLists();

    QCOMPARE(listRows(f.GroupListbox), QStringList({"All materials", "Glues"}));
    QCOMPARE(f.GroupListbox->currentRow(), 0);
    QCOMPARE(listRows(f.SearchListbox), QStringList({"Finish"}));
    // Reloading drops the found rows, the count line and the results page, and returns the form to
    // the name page.
    QCOMPARE(f.FoundListbox->count(), 0);
    QVERIFY(f.NFoundLabel->text().isEmpty());
    QVERIFY(!f.DoBrowseBtn->isEnabled());
    QVERIFY(!f.DoEvalBtn->isEnabled());
    QCOMPARE(visibleTabs(f.PC), QStringList({"Search by name", "Search by property"}));
    QCOMPARE(f.PC->currentIndex(), int(TSearchFrm::NamePage));
    QVERIFY(m_ctx->SearchResults.isEmpty());
}

void TestSearchForm::rowPainting()
{
    TSearchFrm &f = *m_form;
    f.PC->setCurrentIndex(TSearchFrm::PropertyPage);
    // Marks Grain in row 1 and selects Hardness in row 0, so one row shows the mark colour and the
    // other the selection.
    f.CycleLevel(1); // Grain: Coarse, in red
    f.SearchListbox->setCurrentRow(0);
    // Posted events are flushed so the grab shows the list after the level change and the
    // selection.
    QCoreApplication::sendPostedEvents();
    const QImage image = f.SearchListbox->viewport()->grab().toImage();
    // dividerX computes the x position of the line between the name column and the level column
    // from the viewport width.
    const int divider = SearchPropDelegate::dividerX(f.SearchListbox->viewport()->width());
    const QRect selected = f.SearchListbox->visualItemRect(f.SearchListbox->item(0));
    const QRect marked = f.SearchListbox->visualItemRect(f.SearchListbox->item(1));
    const qreal ratio = image.devicePixelRatio();
    // Grabbed images are in device pixels, so logical points are scaled by the image's pixel
    // ratio.
    auto pixel = [&](int x, int y) { return image.pixelColor(QPoint(x, y) * ratio); };

    // The divider is drawn grey down the row, while two pixels to its right, at the top edge, the
    // row is white.
    QCOMPARE(pixel(divider, marked.center().y()), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(pixel(divider + 2, marked.top()), QColor(Qt::white));
    // The selected name area in the highlight colour; the level column stays white.
    QCOMPARE(pixel(divider - 3, selected.center().y()), f.SearchListbox->palette().color(QPalette::Highlight));
    QCOMPARE(pixel(divider + 5, selected.center().y()), QColor(Qt::white));
    // Red text right of the divider in the marked row.
    bool red = false;
    // Text is anti-aliased, so the test scans a 50 px strip right of the divider for any strongly
    // red pixel instead of checking one spot.
    for (int x = divider + 10; x < divider + 60 && !red; ++x)
        for (int y = marked.top(); y <= marked.bottom() && !red; ++y) {
            const QColor c = pixel(x, y);
            red = c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    QVERIFY(red);
}

QTEST_MAIN(TestSearchForm)
#include "tst_searchform.moc"
