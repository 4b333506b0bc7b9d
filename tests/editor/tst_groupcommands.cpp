/*
 * Drives the editor window's group commands and checks their effect on the configuration, the
 * materials and the window's lists. Each test builds an Editor on a database made in code, picks a
 * group row, queues a dialog handler with onNextModal and answers on the prompter, then runs the
 * command. The handler works the dialog while it is modal. Afterwards the test reads group
 * property and size IDs by group ID. The tests cover menu layout and enabling, the group
 * properties and sizes dialog, new groups, group deletion and moving groups up and down.
 */
#include "bytestream.h"
#include "configuration.h"
#include "dbfixture.h"
#include "testeditor.h"
#include "editorfixture.h"
#include "groupeditfrm.h"
#include "grpdeletefrm.h"
#include "listrows.h"
#include "material.h"
#include "newgrpfrm.h"
#include "recordingprompter.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// Properties 0 "Hardness", 3 "Density", 7 "Colour"; sizes 0 "Strip" (per m) and 1 "Board"
// (per cubic m); groups 1 "Hardwoods" (properties 7, 0, 3; sizes 1, 0), 2 "Softwoods"
// (0, 3), 3 "Sheet" (none), 4 "Metals" (0); materials Oak and Ash (Hardwoods), Pine
// (Softwoods), Ply (Sheet, with a stray value of property 7) and Steel (Metals).
SampleDatabase woodDatabase()
{
    // Property IDs 0, 3 and 7 are not consecutive and Hardwoods lists them as 7, 0, 3, so tests
    // can tell stored order from ID order or name order.
    SampleDatabase db;
    db.config = std::make_unique<TConfiguration>();
    TConfiguration &c = *db.config;
    c.AddProperty(0, QStringLiteral("Hardness"), QStringLiteral("Hard"), QStringLiteral("Soft"), QString());
    c.AddProperty(3, QStringLiteral("Density"), QStringLiteral("Dense"), QStringLiteral("Light"), QString());
    c.AddProperty(7, QStringLiteral("Colour"), QStringLiteral("Dark"), QStringLiteral("Pale"), QString());
    c.AddSize(DbFixture::makeSize(0, 1, QStringLiteral("Strip")));
    c.AddSize(DbFixture::makeSize(1, 3, QStringLiteral("Board")));
    c.AddGroup(1, QStringLiteral("Hardwoods"), {7, 0, 3});
    // Sizes are set by group index; index 0 is Hardwoods, the only group added so far, which
    // stores size 1 before size 0.
    c.SetGroupSizeIDs(0, {1, 0});
    c.AddGroup(2, QStringLiteral("Softwoods"), {0, 3});
    c.AddGroup(3, QStringLiteral("Sheet"), {});
    c.AddGroup(4, QStringLiteral("Metals"), {0});
    // ListIndex is set to the material's position in the list.
    const auto add = [&db](const QString &name, qint32 group, const TPropValues &props, const TSizes &sizes) {
        auto m = std::make_unique<TXMaterial>();
        m->Name = name;
        m->GroupID = group;
        m->OriginGroupID = group;
        m->Props = props;
        m->Sizes = sizes;
        m->ListIndex = db.materials.Count();
        db.materials.Add(std::move(m));
    };
    // In each property triple the first number is a property ID and the last counts 0, 1, 2 down
    // the material's list; movingOutAndBackWarnsAndRebuilds shows that count renumbered when the
    // group order changes.
    add(QStringLiteral("Oak"), 1, {{7, 1, 0}, {0, 1, 1}, {3, 2, 2}}, {{0, 420, 0}, {1, 50000, 1}});
    add(QStringLiteral("Ash"), 1, {{0, 2, 0}}, {});
    add(QStringLiteral("Pine"), 2, {{0, 2, 0}, {3, 1, 1}}, {});
    // Sheet lists no property, so Ply's value for property 7 lets emptyGroupRecordsNoChange check
    // that filling an empty group leaves such values alone.
    add(QStringLiteral("Ply"), 3, {{7, 2, 0}}, {});
    add(QStringLiteral("Steel"), 4, {{0, 1, 0}}, {});
    return db;
}

// An editor window on a master database built in code.
struct Editor : EditorOnDatabase
{
    // The wood database is the default; tests that need numbered groups pass makeSampleDatabase
    // instead.
    explicit Editor(const SampleDatabase &db) : EditorOnDatabase(db) {}
    Editor() : Editor(woodDatabase()) {}

    // Both look the group up by ID, so they keep working after the group list is reordered or
    // renamed.
    TIntegerArray groupProps(qint32 id) const { return config().GetGroupPropIDs(config().IndexOfGroup(id)); }
    TIntegerArray groupSizes(qint32 id) const { return config().GetGroupSizeIDs(config().IndexOfGroup(id)); }
    // Row 0 is "All materials", so row n shows group index n - 1.
    void chooseGroup(int row) { w->MatGroupListbox->setCurrentRow(row); }
};

// Makes the first exact match current; a missing text fails the test and changes nothing.
void selectText(QListWidget *list, const QString &text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    list->setCurrentItem(found.first());
}

} // namespace

class TestGroupCommands : public QObject
{
    Q_OBJECT

private slots:
    // Test mode keeps the editor's standard-path files apart from a real user's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void menuBarOrder()
    {
        Editor e;
        QStringList titles;
        // The menu bar's top-level actions give the menu titles in display order.
        for (const QAction *a : e.w->MenuTB->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"&File", "&Edit", "&New", "Data", "Currency", "Alias", "Password", "&Help"}));
        QStringList sort;
        for (const QAction *a : e.w->SortAZ1->actions())
            sort << a->text();
        // The double space in the Sort title and the trailing space in "Material.. " are expected
        // as they stand.
        QCOMPARE(e.w->SortAZ1->title(), QStringLiteral("Sort  A-Z"));
        QCOMPARE(sort, (QStringList{"groups", "materials"}));
        QCOMPARE(e.w->Material1->text(), QStringLiteral("Material.. "));
    }

    void menuEnabling()
    {
        Editor e;
        TestEditor &w = *e.w;
        // Edit1Click and New2Click run the enabling code of those menus, so each check follows a
        // call to them.
        w.Edit1Click();
        QVERIFY(w.EditGrpProps->isEnabled());
        QVERIFY(w.Deletematerial1->isEnabled()); // the first material is selected
        // Moving is off with "All materials" chosen even though a material is selected.
        QVERIFY(!w.Moveselected1->isEnabled());  // "All materials"
        e.chooseGroup(1);
        w.Edit1Click();
        QVERIFY(!w.Moveselected1->isEnabled()); // nothing ticked
        // Ticking a material in a group enables moving.
        w.MatListbox->setCheckState(0, Qt::Checked);
        w.Edit1Click();
        QVERIFY(w.Moveselected1->isEnabled());
        w.New2Click();
        for (QAction *a : {w.NewGroup, w.NewMat1, w.NewProp1, w.NewSize1})
            QVERIFY(a->isEnabled());

        // Entering editing mode turns off every group, property, size and material command listed
        // below.
        w.EditBtn->trigger();
        QVERIFY(w.Editing);
        w.Edit1Click();
        w.New2Click();
        for (QAction *a : {w.EditGrpProps, w.EditGrpSizes, w.Groups1, w.Properties1, w.Sizes1, w.Deleteproperty1,
                           w.Deletesize1, w.Material1, w.Deletematerial1, w.Moveselected1, w.NewGroup, w.NewMat1,
                           w.NewProp1, w.NewSize1})
            QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        // Each command checks again: nothing opens while editing.
        w.EditGrpPropsClick();
        // The group count is unchanged, so the new-group command did not add a group while
        // editing.
        w.NewGroupClick();
        QCOMPARE(w.Ctx.Config->GroupCount(), 4);
    }

    void newMenuWithoutGroupsOrDatabase()
    {
        {
            // No alias is written, so the window opens without a database and cannot add groups or
            // materials.
            EditorSandbox sandbox;
            RecordingPrompter prompter;
            sandbox.writeAliases({});
            TestEditor w;
            w.New2Click();
            QVERIFY(!w.NewGroup->isEnabled());
            QVERIFY(!w.NewMat1->isEnabled());
        }
        // A database with no groups allows a new group but not a material or a size.
        SampleDatabase db = makeSampleDatabase(0, 0);
        Editor e(db);
        e.w->New2Click();
        QVERIFY(e.w->NewGroup->isEnabled());
        QVERIFY(!e.w->NewMat1->isEnabled());
        QVERIFY(!e.w->NewSize1->isEnabled());
    }

    void groupDialogOpensOnItsPage_data()
    {
        QTest::addColumn<int>("groupRow");
        QTest::addColumn<bool>("chooser");
        QTest::addColumn<QString>("caption");
        // Row 0 opens the dialog on its group chooser with Next and Back shown; a group row opens
        // straight on that group's page.
        QTest::newRow("All materials") << 0 << true << QStringLiteral("Edit group properties");
        QTest::newRow("Hardwoods") << 1 << false << QStringLiteral("Edit properties for Hardwoods");
    }
    void groupDialogOpensOnItsPage()
    {
        QFETCH(int, groupRow);
        QFETCH(bool, chooser);
        QFETCH(QString, caption);
        Editor e;
        e.chooseGroup(groupRow);
        // Set inside the handler so the test fails if the dialog never opened.
        bool checked = false;
        onNextModal("TGroupEditFrm", [&](QDialog *d) {
            auto *dialog = static_cast<TGroupEditFrm *>(d);
            QCOMPARE(dialog->windowTitle(), caption);
            QCOMPARE(dialog->PageControl->currentWidget() == dialog->ChooserPage, chooser);
            QCOMPARE(dialog->NextBtn->isVisible(), chooser);
            QCOMPARE(dialog->BackBtn->isVisible(), chooser);
            QCOMPARE(dialog->AvailableLabel->text(), QStringLiteral("available properties"));
            QCOMPARE(dialog->ActualLabel->text(), QStringLiteral("group properties"));
            if (chooser)
                QCOMPARE(listRows(dialog->GroupListbox), (QStringList{"Hardwoods", "Softwoods", "Sheet", "Metals"}));
            else
                QCOMPARE(dialog->IDLabel->text(), QStringLiteral("Group ID: 1"));
            // Apply stays off until something is changed.
            QVERIFY(!dialog->ApplyBtn->isEnabled());
            checked = true;
            dialog->CancelBtn->click();
        });
        e.w->EditGrpPropsClick();
        QVERIFY(checked);
        // Cancel leaves the window unmodified.
        QVERIFY(!e.w->Modified);
    }

    // The group's list shows its stored order; a rename alone keeps it and touches no
    // material.
    void renameAloneKeepsStoredOrder_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("shown");
        // Hardwoods stores properties 7, 0, 3 and sizes 1, 0, so the shown order is the stored
        // one, not ID order.
        QTest::newRow("properties") << 1 << QStringList{"Colour", "Hardness", "Density"};
        QTest::newRow("sizes") << 2 << QStringList{"Board", "Strip"};
    }
    void renameAloneKeepsStoredOrder()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, shown);
        Editor e;
        e.chooseGroup(1);
        const TPropValues props = e.material("Oak")->Props;
        const TSizes sizes = e.material("Oak")->Sizes;
        onNextModal("TGroupEditFrm", [&](QDialog *d) {
            auto *dialog = static_cast<TGroupEditFrm *>(d);
            QCOMPARE(listRows(dialog->ActualListbox), shown);
            dialog->NameEdit->setText(QStringLiteral("Hard woods"));
            QVERIFY(dialog->ApplyBtn->isEnabled());
            dialog->ApplyBtn->click();
        });
        // Mode 1 opens the properties page and mode 2 the sizes page of the same dialog class.
        if (mode == 1)
            e.w->EditGrpPropsClick();
        else
            e.w->EditGrpSizesClick();
        // No warning is raised and neither list nor any material changes. Only the name is new,
        // and the group stays selected under it.
        QVERIFY(e.prompter.isEmpty());
        QCOMPARE(e.groupProps(1), (TIntegerArray{7, 0, 3}));
        QCOMPARE(e.groupSizes(1), (TIntegerArray{1, 0}));
        QCOMPARE(e.config().GroupName(0), QStringLiteral("Hard woods"));
        QCOMPARE(e.w->MatGroupListbox->item(1)->text(), QStringLiteral("Hard woods"));
        QCOMPARE(e.w->MatGroupListbox->currentRow(), 1);
        QCOMPARE(e.material("Oak")->Props, props);
        QCOMPARE(e.material("Oak")->Sizes, sizes);
        QVERIFY(e.w->Modified);
    }

    void emptyGroupRecordsNoChange()
    {
        Editor e;
        e.chooseGroup(3); // Sheet
        const TPropValues ply = e.material("Ply")->Props;
        onNextModal("TGroupEditFrm", [&](QDialog *d) {
            auto *dialog = static_cast<TGroupEditFrm *>(d);
            // Sheet had no properties when the dialog opened.
            QVERIFY(dialog->GroupWasEmpty());
            selectText(dialog->AvailableListbox, QStringLiteral("Hardness"));
            dialog->MoveRtBtn->click();
            selectText(dialog->AvailableListbox, QStringLiteral("Density"));
            dialog->MoveRtBtn->click();
            selectText(dialog->ActualListbox, QStringLiteral("Density"));
            // MoveUp is enabled because Density, added last, sits below Hardness.
            QVERIFY(dialog->MoveUpBtn->isEnabled());
            dialog->MoveUpBtn->click();
            QCOMPARE(listRows(dialog->ActualListbox), (QStringList{"Density", "Hardness"}));
            // Filling an empty group records no change, so Apply asks no question and rebuilds no
            // material. Ply keeps its stray value and the group stores {3, 0}.
            QCOMPARE(dialog->Changes(), 0);
            dialog->ApplyBtn->click();
        });
        e.w->EditGrpPropsClick();
        QVERIFY(e.prompter.isEmpty());
        QCOMPARE(e.groupProps(3), (TIntegerArray{3, 0}));
        QCOMPARE(e.material("Ply")->Props, ply);
        // The side list of the group on show follows.
        QCOMPARE(listRows(e.w->PropsListbox), (QStringList{"Density", "Hardness"}));
    }

    void movingOutAndBackWarnsAndRebuilds()
    {
        Editor e;
        e.chooseGroup(2); // Softwoods: Hardness, Density
        // Removing Hardness and adding it back leaves the same properties but appends Hardness at
        // the end, and both change flags are set.
        const auto moveOutAndBack = [](TGroupEditFrm *dialog) {
            selectText(dialog->ActualListbox, QStringLiteral("Hardness"));
            dialog->MoveLeftBtn->click();
            selectText(dialog->AvailableListbox, QStringLiteral("Hardness"));
            dialog->MoveRtBtn->click();
            QCOMPARE(listRows(dialog->ActualListbox), (QStringList{"Density", "Hardness"}));
            QCOMPARE(dialog->Changes(), TGroupEditFrm::MovedIn | TGroupEditFrm::MovedOut);
        };
        // Cancel on the question keeps the dialog open.
        bool stayedOpen = false;
        onNextModal("TGroupEditFrm", [&](QDialog *d) {
            auto *dialog = static_cast<TGroupEditFrm *>(d);
            moveOutAndBack(dialog);
            // Answering Cancel to the warning keeps the dialog open and applies nothing; the
            // dialog's own Cancel then closes it.
            e.prompter.answer(Prompter::ResultCancel);
            dialog->ApplyBtn->click();
            stayedOpen = dialog->isVisible();
            dialog->CancelBtn->click();
        });
        e.w->EditGrpPropsClick();
        QVERIFY(stayedOpen);
        QCOMPARE(e.groupProps(2), (TIntegerArray{0, 3}));

        e.prompter.clear();
        onNextModal("TGroupEditFrm", [&](QDialog *d) {
            auto *dialog = static_cast<TGroupEditFrm *>(d);
            moveOutAndBack(dialog);
            e.prompter.answer(Prompter::ResultYes);
            dialog->ApplyBtn->click();
        });
        e.w->EditGrpPropsClick();
        // Applying asks one question, with Yes and Cancel buttons.
        QCOMPARE(e.prompter.count(), 1);
        QCOMPARE(e.prompter.last().text,
                 QStringLiteral("Removing a group property will delete this\rproperty from all materials in the group.\r\r"
                                "Are you sure you want to do this?"));
        QCOMPARE(e.prompter.last().buttons, Prompter::Buttons(Prompter::Yes | Prompter::Cancel));
        // The group now stores {3, 0}. Pine keeps its values, and the last numbers of its triples
        // are renumbered to the new order, Density first.
        QCOMPARE(e.groupProps(2), (TIntegerArray{3, 0}));
        QCOMPARE(e.material("Pine")->Props, (TPropValues{{3, 1, 0}, {0, 2, 1}}));
        // The material on show is shown again in its new order.
        QCOMPARE(e.w->MatLabel->text(), QStringLiteral("Pine"));
        // Column 1 of grid rows 2 and 3 shows the property names in the group's new order.
        QCOMPARE(e.w->PropGrid->item(2, 1)->text(), QStringLiteral("Density"));
        QCOMPARE(e.w->PropGrid->item(3, 1)->text(), QStringLiteral("Hardness"));
    }

    // Apply after Back and another choice acts on the group whose page was shown.
    void applyAfterBackActsOnGroupLastShown()
    {
        Editor e;
        e.chooseGroup(0);
        onNextModal("TGroupEditFrm", [&](QDialog *d) {
            auto *dialog = static_cast<TGroupEditFrm *>(d);
            // Choosing a group on the chooser page updates the label before Next.
            selectText(dialog->GroupListbox, QStringLiteral("Softwoods"));
            QCOMPARE(dialog->GroupLabel->text(), QStringLiteral("Group selected: Softwoods"));
            dialog->NextBtn->click();
            QCOMPARE(dialog->IDLabel->text(), QStringLiteral("Group ID: 2"));
            selectText(dialog->ActualListbox, QStringLiteral("Hardness"));
            dialog->MoveLeftBtn->click();
            // Back keeps the Softwoods page's removal of Hardness, and choosing Metals afterwards
            // does not move Apply onto Metals.
            dialog->BackBtn->click();
            selectText(dialog->GroupListbox, QStringLiteral("Metals"));
            e.prompter.answer(Prompter::ResultYes);
            QVERIFY(dialog->ApplyBtn->isEnabled());
            dialog->ApplyBtn->click();
        });
        e.w->EditGrpPropsClick();
        // Softwoods lost Hardness and Pine lost its value, while Metals, chosen last but never
        // shown, and Steel are untouched.
        QCOMPARE(e.groupProps(2), TIntegerArray{3});
        QCOMPARE(e.material("Pine")->Props, (TPropValues{{3, 1, 0}}));
        QCOMPARE(e.groupProps(4), TIntegerArray{0});
        QCOMPARE(e.config().GroupName(3), QStringLiteral("Metals"));
        QCOMPARE(e.material("Steel")->Props, (TPropValues{{0, 1, 0}}));
    }

    // Next shows another group with its own, fresh change record.
    void nextStartsAFreshChangeRecord()
    {
        Editor e;
        e.chooseGroup(0);
        onNextModal("TGroupEditFrm", [&](QDialog *d) {
            auto *dialog = static_cast<TGroupEditFrm *>(d);
            selectText(dialog->GroupListbox, QStringLiteral("Softwoods"));
            dialog->NextBtn->click();
            selectText(dialog->ActualListbox, QStringLiteral("Hardness"));
            dialog->MoveLeftBtn->click();
            dialog->BackBtn->click();
            selectText(dialog->GroupListbox, QStringLiteral("Metals"));
            dialog->NextBtn->click();
            // Showing Metals with Next discards the Softwoods change: nothing is recorded, no
            // question is asked and Softwoods keeps {0, 3}.
            QCOMPARE(dialog->Changes(), 0);
            dialog->ApplyBtn->click();
        });
        e.w->EditGrpPropsClick();
        QVERIFY(e.prompter.isEmpty());
        QCOMPARE(e.groupProps(2), (TIntegerArray{0, 3}));
        QCOMPARE(e.groupProps(4), TIntegerArray{0});
    }

    void groupNameIsChecked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << QStringLiteral("The group must have a name");
        // A name with a character the database code page cannot hold gets the message ByteWriter
        // builds for that name.
        QTest::newRow("outside the code page") << QStringLiteral("Wood \u2192 metal")
                                               << ByteWriter::unencodableMessage(QStringLiteral("Wood \u2192 metal"));
    }
    void groupNameIsChecked()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        Editor e;
        e.chooseGroup(1);
        bool stayedOpen = false;
        onNextModal("TGroupEditFrm", [&](QDialog *d) {
            auto *dialog = static_cast<TGroupEditFrm *>(d);
            // Setting "x" first makes the following setText a real change even for the empty name,
            // so the edit emits textChanged.
            dialog->NameEdit->setText(QStringLiteral("x"));
            dialog->NameEdit->setText(name);
            // Apply is enabled by hand so the click reaches the name check whatever the dialog did
            // with the button.
            dialog->ApplyBtn->setEnabled(true);
            dialog->ApplyBtn->click();
            stayedOpen = dialog->isVisible();
        });
        e.w->EditGrpPropsClick();
        // A refused name leaves the dialog open, shows one message and keeps the old name.
        QVERIFY(stayedOpen);
        QCOMPARE(e.prompter.texts(), QStringList{message});
        QCOMPARE(e.config().GroupName(0), QStringLiteral("Hardwoods"));
    }

    void newGroupsGetIdsFromOne()
    {
        // With no groups the first new group gets ID 1 and the next ID 2.
        Editor e(makeSampleDatabase(0, 0));
        for (const QString &name : {QStringLiteral("Alpha"), QStringLiteral("Beta")}) {
            QString shownID;
            onNextModal("TNewGrpFrm", [&](QDialog *d) {
                auto *dialog = static_cast<TNewGrpFrm *>(d);
                shownID = dialog->GroupIDLabel->text();
                // Apply is off until a name is typed; Enter in the name field then creates the
                // group.
                QVERIFY(!dialog->ApplyBtn->isEnabled());
                dialog->NameEdit->setText(name);
                QTest::keyClick(dialog->NameEdit, Qt::Key_Return); // Enter creates the group
            });
            e.w->NewGroupClick();
            QCOMPARE(shownID, QStringLiteral("Group ID: %1").arg(name == QStringLiteral("Alpha") ? 1 : 2));
        }
        // The newest group is selected with no materials to list, and group index 1 holds ID 2.
        QCOMPARE(listRows(e.w->MatGroupListbox), (QStringList{"All materials", "Alpha", "Beta"}));
        QCOMPARE(e.w->MatGroupListbox->currentRow(), 2);
        QCOMPARE(e.config().GroupID(1), 2);
        QCOMPARE(e.w->MatListbox->count(), 0);
        QVERIFY(e.w->Modified);
    }

    void deletingAGroupRemovesExactlyItsMaterials()
    {
        SampleDatabase db = makeSampleDatabase(3, 9);
        Editor e(db);
        // Every material is ticked first to check that deletion clears the ticks of those that
        // remain.
        for (int i = 0; i < e.w->MatListbox->count(); ++i)
            e.w->MatListbox->setCheckState(i, Qt::Checked);
        // Group 1 is on show, but the dialog picks Group 2, so the deletion follows the dialog's
        // choice.
        e.chooseGroup(1);
        onNextModal("TGrpDeleteFrm", [&](QDialog *d) {
            auto *dialog = static_cast<TGrpDeleteFrm *>(d);
            // Apply stays off until a group is picked.
            QVERIFY(!dialog->ApplyBtn->isEnabled());
            QCOMPARE(dialog->WarningImage->pixmap().size(), QSize(32, 32));
            selectText(dialog->GroupListbox, QStringLiteral("Group 2"));
            QCOMPARE(dialog->GroupLabel->text(), QStringLiteral("Group selected: Group 2"));
            e.prompter.answer(Prompter::ResultYes);
            dialog->ApplyBtn->click();
        });
        e.w->Groups1Click();
        QCOMPARE(e.prompter.texts(), QStringList{"Confirm delete"});
        QStringList names;
        for (int i = 0; i < e.w->Ctx.Materials.Count(); ++i) {
            const TXMaterial *m = e.w->Ctx.Materials.Objects(i);
            names << m->Name;
            // Remaining materials are renumbered so ListIndex matches position, and none stays
            // selected.
            QCOMPARE(m->ListIndex, i);
            QVERIFY(!m->Selected);
        }
        // Material i is in group (i % 3) + 1: group 2 held M1, M4 and M7.
        QCOMPARE(names, (QStringList{"M2", "M3", "M5", "M6", "M8", "M9"}));
        QCOMPARE(e.config().IndexOfGroup(2), -1);
        QCOMPARE(listRows(e.w->MatGroupListbox), (QStringList{"All materials", "Group 1", "Group 3"}));
        // The group list falls back to "All materials", showing all six remaining materials
        // unticked.
        QCOMPARE(e.w->MatGroupListbox->currentRow(), 0);
        QCOMPARE(e.w->MatListbox->count(), 6);
        QCOMPARE(e.w->MatListbox->checkState(0), Qt::Unchecked);
        QVERIFY(e.w->Modified);
    }

    void groupUpAndDown_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("down");
        // row and newRow are list rows, where row 0 is "All materials" and rows 1 to 4 are groups
        // 1 to 4.
        QTest::addColumn<int>("newRow");
        QTest::addColumn<QStringList>("order");
        const QStringList unchanged{"Group 1", "Group 2", "Group 3", "Group 4"};
        QTest::newRow("down on row 2") << 2 << true << 3 << QStringList{"Group 1", "Group 3", "Group 2", "Group 4"};
        QTest::newRow("up on row 2") << 2 << false << 1 << QStringList{"Group 2", "Group 1", "Group 3", "Group 4"};
        // Up on the first group, down on the last and any move of "All materials" leave the order
        // as it was.
        QTest::newRow("up on row 1") << 1 << false << 1 << unchanged;
        QTest::newRow("down on the last row") << 4 << true << 4 << unchanged;
        QTest::newRow("down on All materials") << 0 << true << 0 << unchanged;
    }
    void groupUpAndDown()
    {
        QFETCH(int, row);
        QFETCH(bool, down);
        QFETCH(int, newRow);
        QFETCH(QStringList, order);
        Editor e(makeSampleDatabase(4, 8));
        e.chooseGroup(row);
        QPushButton *button = down ? e.w->GpDnBtn : e.w->GpUpBtn;
        // The button is enabled exactly when a move happens; otherwise MoveGroupRow is called
        // directly to show that it refuses too.
        const bool moves = newRow != row;
        QCOMPARE(button->isEnabled(), moves);
        if (moves)
            button->click();
        else
            e.w->MoveGroupRow(down); // refused even when called directly
        QStringList names;
        for (int i = 0; i < e.config().GroupCount(); ++i)
            names << e.config().GroupName(i);
        QCOMPARE(names, order);
        QCOMPARE(e.w->MatGroupListbox->currentRow(), newRow);
        // The window's list, after its "All materials" row, follows the configuration order.
        QCOMPARE(listRows(e.w->MatGroupListbox).mid(1), order);
        // Only a real move marks the window modified.
        QCOMPARE(e.w->Modified, moves);
    }
};

QTEST_MAIN(TestGroupCommands)
#include "tst_groupcommands.moc"
