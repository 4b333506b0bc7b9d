/*
 * Qt Test cases that drive an editor window's material commands (new, edit, delete, move to
 * another group, sort, move up and down, and save) on a master database built in code. Each test
 * builds an Editor fixture over a sample database, which a callback can alter before the window
 * opens. A modal dialog is answered by a callback queued with onNextModal before the command that
 * opens it, and the recording prompter's answer is set before a command asks its question. Results
 * are checked in the visible lists, in the master list through masterNames, in the material
 * records, and in the window's Modified flag.
 */
#include "bytestream.h"
#include "configuration.h"
#include "databasefile.h"
#include "testeditor.h"
#include "editorfixture.h"
#include "listrows.h"
#include "material.h"
#include "mcfrm.h"
#include "movefrm.h"
#include "newgrpfrm.h"
#include "newmaterial.h"
#include "newmatfrm.h"
#include "recordingprompter.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>

#include <functional>

namespace {

// An editor window on a master database built in code.
struct Editor : EditorOnDatabase
{
    // The group and material counts go to adjustedSampleDatabase together with adjust, so a test
    // can change the sample's configuration or materials before the editor loads it; the defaults
    // give 3 groups and 6 materials.
    explicit Editor(int groups = 3, int count = 6, const std::function<void(SampleDatabase &)> &adjust = {})
        : EditorOnDatabase(adjustedSampleDatabase(groups, count, adjust))
    {
    }

    // Lists the master materials in order and adds a "<ListIndex n>" entry after any material
    // whose ListIndex differs from its position, so comparing the result with a plain name list
    // also checks that every ListIndex was renumbered.
    QStringList masterNames() const
    {
        QStringList names;
        for (int i = 0; i < w->Ctx.Materials.Count(); ++i) {
            names << w->Ctx.Materials.Strings(i);
            if (w->Ctx.Materials.Objects(i)->ListIndex != i)
                names << QStringLiteral("<ListIndex %1>").arg(w->Ctx.Materials.Objects(i)->ListIndex);
        }
        return names;
    }
    // Row 0 of the group list is "All materials" and row n is the nth group, so chooseGroup(2)
    // shows the second group.
    void chooseGroup(int row) { w->MatGroupListbox->setCurrentRow(row); }
    void chooseMaterial(const QString &name)
    {
        // A failed QVERIFY here returns only from this helper; the calling test is marked failed
        // but keeps running.
        const int found = w->MatListbox->findRow(name);
        QVERIFY(found >= 0);
        w->MatListbox->setCurrentRow(found);
    }
};

// Selects the row whose Qt::UserRole data equals id; if several rows match, the last one stays
// selected, and if none match, the selection is left unchanged.
void selectID(QListWidget *list, qint32 id)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toInt() == id)
            list->setCurrentRow(i);
}

// Fills the new-material dialog: group, name, Next, the field cells.
void fillNewMaterial(TNewMatFrm *dialog, qint32 group, const QString &name, const QStringList &fields = {})
{
    // The group is chosen by ID rather than by row, so the list's row order does not matter here.
    selectID(dialog->GroupListBox, group);
    dialog->NameEdit->setText(name);
    // Next must be enabled once a group and a name are given; clicking it turns the dialog to the
    // field page.
    QVERIFY(dialog->NextBtn->isEnabled());
    dialog->NextBtn->click();
    QCOMPARE(dialog->PageControl->currentWidget(), dialog->FieldsPage);
    // Cells are filled in row-major order, two per row: entry i goes to row i / 2, column i % 2,
    // so {"Latin name", "Tectona grandis"} fills the name and value cells of row 0, which is field
    // 1.
    for (int i = 0; i < fields.size(); ++i)
        dialog->grid->item(i / 2, i % 2)->setText(fields[i]);
}

} // namespace

class TestMaterialCommands : public QObject
{
    Q_OBJECT

private slots:
    // Test mode points QStandardPaths at test locations, so settings and data written by the
    // editor stay away from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Material i of the sample is in group (i % 3) + 1: group 2 holds M1 and M4.
    void newMaterialIsListedAndSelected_data()
    {
        // shownRow is the group row shown before the command, groupRowAfter the row shown
        // afterwards, and listed the expected material list, with the new material last.
        QTest::addColumn<int>("shownRow");
        QTest::addColumn<int>("groupRowAfter");
        QTest::addColumn<QStringList>("listed");
        // With "All materials" shown, the list stays on row 0; with any single group shown, the
        // list switches to the new material's group, which is row 2 for group ID 2.
        QTest::newRow("All materials") << 0 << 0 << QStringList{"M1", "M2", "M3", "M4", "M5", "M6", "Teak"};
        QTest::newRow("its own group") << 2 << 2 << QStringList{"M1", "M4", "Teak"};
        QTest::newRow("another group") << 1 << 2 << QStringList{"M1", "M4", "Teak"};
    }
    void newMaterialIsListedAndSelected()
    {
        QFETCH(int, shownRow);
        QFETCH(int, groupRowAfter);
        QFETCH(QStringList, listed);
        Editor e;
        e.chooseGroup(shownRow);
        onNextModal("TNewMatFrm", [&](QDialog *d) {
            auto *dialog = static_cast<TNewMatFrm *>(d);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Create a new material"));
            // The rename box belongs to editing and is hidden when a material is created.
            QVERIFY(!dialog->AlterNameEdit->isVisible());
            fillNewMaterial(dialog, 2, QStringLiteral("Teak"), {"Latin name", "Tectona grandis"});
            QVERIFY(dialog->ApplyBtn->isEnabled());
            dialog->ApplyBtn->click();
        });
        // The dialog callback queued above runs while this call holds the dialog open.
        e.w->NewMat1Click();
        QCOMPARE(e.w->MatGroupListbox->currentRow(), groupRowAfter);
        QCOMPARE(listRows(e.w->MatListbox), listed);
        // The new material is appended, so it is selected on the last row.
        QCOMPARE(e.w->MatListbox->currentRow(), listed.size() - 1);
        const TXMaterial *teak = e.material(QStringLiteral("Teak"));
        QVERIFY(teak);
        QCOMPARE(teak->GroupID, 2);
        QCOMPARE(teak->OriginGroupID, 2);
        // The six sample materials occupy positions 0 to 5, so the appended material gets
        // ListIndex 6.
        QCOMPARE(teak->ListIndex, 6);
        QVERIFY(teak->Available);
        // A new material starts with no property values and no sizes.
        QVERIFY(teak->Props.isEmpty() && teak->Sizes.isEmpty());
        QCOMPARE(teak->Field1Name, QStringLiteral("Latin name"));
        QCOMPARE(teak->Field1Value, QStringLiteral("Tectona grandis"));
        QCOMPARE(teak->InfoPage, DefaultInfoPage(QStringLiteral("Teak")));
        QCOMPARE(e.w->MatLabel->text(), QStringLiteral("Teak"));
        QVERIFY(e.w->Modified);
    }

    void fieldValueNeedsAName()
    {
        Editor e;
        bool stayedOpen = false;
        onNextModal("TNewMatFrm", [&](QDialog *d) {
            auto *dialog = static_cast<TNewMatFrm *>(d);
            // The four entries fill row 0 with blanks and row 1 with "Tectona" in the value cell,
            // which is a value for field 2 with no name.
            fillNewMaterial(dialog, 1, QStringLiteral("Teak"), {"", "", "", "Tectona"});
            // Apply is pressed from the name page: the field cells are still checked, and the
            // refusal leaves the dialog open on the field page, where the cells are then fixed.
            dialog->BackBtn->click();
            dialog->ApplyBtn->click();
            stayedOpen = dialog->isVisible();
            QCOMPARE(dialog->PageControl->currentWidget(), dialog->FieldsPage);
            // A name without a value is accepted.
            dialog->grid->item(1, 1)->setText(QString());
            // Row 1 is field 2, which is why Field2Name is checked after the dialog closes.
            dialog->grid->item(1, 0)->setText(QStringLiteral("Latin name"));
            dialog->ApplyBtn->click();
        });
        e.w->NewMat1Click();
        QVERIFY(stayedOpen);
        // The message is compared exactly, including its carriage return.
        QCOMPARE(e.prompter.texts(),
                 QStringList{"If you specify a value for the field\ryou must also give the field a name"});
        QCOMPARE(e.material(QStringLiteral("Teak"))->Field2Name, QStringLiteral("Latin name"));
    }

    void nameOutsideTheCodePageIsRefused()
    {
        Editor e;
        // The arrow character is one the database's string encoding cannot hold, so ByteWriter
        // reports the name as unencodable.
        const QString name = QStringLiteral("Oak \u2192 ash");
        onNextModal("TNewMatFrm", [&](QDialog *d) {
            auto *dialog = static_cast<TNewMatFrm *>(d);
            fillNewMaterial(dialog, 1, name);
            dialog->ApplyBtn->click();
            QVERIFY(dialog->isVisible());
        });
        e.w->NewMat1Click();
        QCOMPARE(e.prompter.texts(), QStringList{ByteWriter::unencodableMessage(name)});
        // No material was added and the database is not marked modified.
        QCOMPARE(e.w->Ctx.Materials.Count(), 6);
        QVERIFY(!e.w->Modified);
    }

    void editMaterialRenamesInPlace()
    {
        Editor e;
        e.chooseMaterial(QStringLiteral("M2"));
        // The tick on row 1 (M2 in the "All materials" list) is set before editing so that the
        // test can check that renaming keeps it.
        e.w->MatListbox->setCheckState(1, Qt::Checked);
        const QString page = e.material(QStringLiteral("M2"))->InfoPage;
        onNextModal("TNewMatFrm", [&](QDialog *d) {
            auto *dialog = static_cast<TNewMatFrm *>(d);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit material - M2"));
            // Editing opens straight on the field page with the rename box filled in; Next is
            // disabled and Apply is enabled.
            QCOMPARE(dialog->PageControl->currentWidget(), dialog->FieldsPage);
            QVERIFY(dialog->AlterNameEdit->isVisible());
            QCOMPARE(dialog->AlterNameEdit->text(), QStringLiteral("M2"));
            QVERIFY(!dialog->NextBtn->isEnabled());
            QVERIFY(dialog->ApplyBtn->isEnabled());
            dialog->AlterNameEdit->setText(QStringLiteral("Maple"));
            dialog->grid->item(0, 0)->setText(QStringLiteral("Origin"));
            dialog->grid->item(0, 1)->setText(QStringLiteral("Canada"));
            dialog->ApplyBtn->click();
        });
        e.w->Material1Click();
        const TXMaterial *maple = e.material(QStringLiteral("Maple"));
        QVERIFY(maple);
        QCOMPARE(e.w->Ctx.Materials.Strings(1), QStringLiteral("Maple"));
        QCOMPARE(e.w->MatListbox->text(1), QStringLiteral("Maple"));
        QCOMPARE(e.w->MatListbox->checkState(1), Qt::Checked);
        QCOMPARE(maple->Field1Name, QStringLiteral("Origin"));
        QCOMPARE(maple->Field1Value, QStringLiteral("Canada"));
        // Renaming leaves the material's info page as it was.
        QCOMPARE(maple->InfoPage, page);
        QCOMPARE(e.w->MatLabel->text(), QStringLiteral("Maple"));
        QVERIFY(e.w->Modified);
    }

    void deleteMaterial_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("selected");
        // Editor(1, 3) puts M1 to M3 in one group. Deleting the last row moves the selection to
        // the new last row, 1; deleting the first leaves row 0 selected.
        QTest::newRow("the last of three, by the menu") << false << "M3" << QStringList{"M1", "M2"} << 1;
        QTest::newRow("the last of three, by the Delete key") << true << "M3" << QStringList{"M1", "M2"} << 1;
        QTest::newRow("the first, by the menu") << false << "M1" << QStringList{"M2", "M3"} << 0;
    }
    void deleteMaterial()
    {
        QFETCH(bool, byKey);
        QFETCH(QString, chosen);
        QFETCH(QStringList, left);
        QFETCH(int, selected);
        Editor e(1, 3);
        e.chooseMaterial(chosen);
        // The Delete key on the material list and the menu command are expected to behave the same
        // way.
        const auto remove = [&] {
            if (byKey)
                QTest::keyClick(e.w->MatListbox, Qt::Key_Delete);
            else
                e.w->Deletematerial1Click();
        };
        // The first attempt is answered No, which must change nothing; the second is answered Yes.
        e.prompter.answer(Prompter::ResultNo);
        remove();
        QCOMPARE(e.prompter.texts(), QStringList{"Delete " + chosen + "?"});
        QCOMPARE(e.prompter.last().buttons, Prompter::Buttons(Prompter::Yes | Prompter::No));
        QCOMPARE(e.w->Ctx.Materials.Count(), 3);
        QVERIFY(!e.w->Modified);

        e.prompter.answer(Prompter::ResultYes);
        remove();
        QCOMPARE(listRows(e.w->MatListbox), left);
        // masterNames also shows that the remaining materials had their ListIndex renumbered.
        QCOMPARE(e.masterNames(), left);
        QCOMPARE(e.w->MatListbox->currentRow(), selected);
        QCOMPARE(e.w->MatLabel->text(), left[selected]);
        QVERIFY(e.w->Modified);
    }

    void deletingTheOnlyListedMaterial()
    {
        // With two groups, the list shows a single material, so deleting it leaves the list empty.
        Editor e(2, 3); // group 1 holds M2 alone
        e.chooseGroup(1);
        QCOMPARE(listRows(e.w->MatListbox), QStringList{"M2"});
        e.prompter.answer(Prompter::ResultYes);
        e.w->Deletematerial1Click();
        QCOMPARE(e.w->MatListbox->count(), 0);
        // With no rows left, there is no current row and the material label is cleared.
        QCOMPARE(e.w->MatListbox->currentRow(), -1);
        QVERIFY(e.w->MatLabel->text().isEmpty());
        QCOMPARE(e.masterNames(), (QStringList{"M1", "M3"}));
        QVERIFY(e.w->Modified);
        // The Delete key with no row selected asks nothing.
        e.prompter.clear();
        // The Delete key with no row selected asks nothing.
        QTest::keyClick(e.w->MatListbox, Qt::Key_Delete);
        QVERIFY(e.prompter.isEmpty());
    }

    // Groups 1 to 3 list properties 0, 1 and sizes 0, 1, except group 3 (property 0 and
    // size 1 only); group 4 is a second group named "Group 3". Group 2 holds M1 and M4,
    // each with values for properties 0 and 1 and size 0.
    void moveTickedMaterials_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("dest");
        QTest::addColumn<int>("destRow");
        // Each expected property value is given as a TPropValues entry; destProps and destSizes
        // are the destination group's property and size IDs after the move, in their stored order.
        QTest::addColumn<TPropValues>("props");
        QTest::addColumn<int>("sizeCount");
        QTest::addColumn<TIntegerArray>("destProps");
        QTest::addColumn<TIntegerArray>("destSizes");
        QTest::newRow("remove what the group lacks")
            << int(TMoveFrm::DropExtras) << 3 << 3 << TPropValues{{0, 1, 0}} << 0 << TIntegerArray{0} << TIntegerArray{1};
        // AddMissing keeps all the values and appends property 1 and size 0 to the destination
        // group, giving sizes {1, 0}.
        QTest::newRow("add to the group")
            << int(TMoveFrm::AddMissing) << 3 << 3 << TPropValues{{0, 1, 0}, {1, 3, 1}} << 1
            << TIntegerArray{0, 1} << TIntegerArray{1, 0};
        // Group ID 4, also named "Group 3", lists everything M1 and M4 use, so DropExtras drops
        // nothing.
        QTest::newRow("the second group of that name")
            << int(TMoveFrm::DropExtras) << 4 << 4 << TPropValues{{0, 1, 0}, {1, 3, 1}} << 1
            << TIntegerArray{0, 1} << TIntegerArray{0, 1};
    }
    void moveTickedMaterials()
    {
        QFETCH(int, type);
        QFETCH(int, dest);
        QFETCH(int, destRow);
        QFETCH(TPropValues, props);
        QFETCH(int, sizeCount);
        QFETCH(TIntegerArray, destProps);
        QFETCH(TIntegerArray, destSizes);
        Editor e(3, 6, [](SampleDatabase &db) {
            // The first argument is a configuration index, not a group ID: index 2 is the third
            // group, and index 3 is the group added on the next line.
            db.config->SetGroupPropIDs(2, {0});
            db.config->SetGroupSizeIDs(2, {1});
            db.config->AddGroup(4, QStringLiteral("Group 3"), {0, 1});
            db.config->SetGroupSizeIDs(3, {0, 1});
        });
        e.chooseGroup(2);
        QCOMPARE(listRows(e.w->MatListbox), (QStringList{"M1", "M4"}));
        e.w->MatListbox->setCheckState(0, Qt::Checked);
        e.w->MatListbox->setCheckState(1, Qt::Checked);
        onNextModal("TMoveFrm", [&](QDialog *d) {
            auto *dialog = static_cast<TMoveFrm *>(d);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Move materials to another group"));
            // OK stays disabled until both a valid destination and a move type are chosen.
            QVERIFY(!dialog->OkBtn->isEnabled());
            // The source group itself is refused as a destination even after a move type is
            // picked.
            selectID(dialog->GroupListbox, 2); // the source itself
            (type == 0 ? dialog->RemoveRadio : dialog->AddRadio)->click();
            QVERIFY(!dialog->OkBtn->isEnabled());
            selectID(dialog->GroupListbox, dest);
            // Both possible destinations have the same name, so the label is the same and the test
            // tells them apart by GroupID.
            QCOMPARE(dialog->NewGpLabel->text(), QStringLiteral("Destination group: Group 3"));
            QVERIFY(dialog->OkBtn->isEnabled());
            dialog->OkBtn->click();
        });
        e.w->Moveselected1Click();
        for (const QString &name : {QStringLiteral("M1"), QStringLiteral("M4")}) {
            const TXMaterial *m = e.material(name);
            QCOMPARE(m->GroupID, dest);
            // Moving changes GroupID but keeps OriginGroupID at the source group.
            QCOMPARE(m->OriginGroupID, 2);
            // The moved materials stay ticked.
            QVERIFY(m->Selected);
            QCOMPARE(m->Props, props);
            QCOMPARE(m->Sizes.size(), sizeCount);
        }
        QCOMPARE(e.config().GetGroupPropIDs(e.config().IndexOfGroup(dest)), destProps);
        QCOMPARE(e.config().GetGroupSizeIDs(e.config().IndexOfGroup(dest)), destSizes);
        // The group list follows the materials to the destination; the row equals the ID because
        // row 0 is "All materials".
        QCOMPARE(e.w->MatGroupListbox->currentRow(), destRow);
        const QStringList listed = listRows(e.w->MatListbox);
        QVERIFY(listed.contains(QStringLiteral("M1")) && listed.contains(QStringLiteral("M4")));
        // In the destination list, only the moved materials are ticked.
        for (int i = 0; i < e.w->MatListbox->count(); ++i)
            QCOMPARE(e.w->MatListbox->checkState(i),
                     e.w->MatListbox->text(i).contains(QRegularExpression(QStringLiteral("^M[14]$")))
                         ? Qt::Checked : Qt::Unchecked);
        QVERIFY(e.w->Modified);
    }

    void sortMaterials()
    {
        // The sample's five materials get these names both as their Name field and as their list
        // keys.
        const QStringList names{"oak", "Zinc", QStringLiteral("\u00E9clair"), "Ash", QStringLiteral("\u20ACuro")};
        Editor e(1, 5, [&names](SampleDatabase &db) {
            for (int i = 0; i < db.materials.Count(); ++i) {
                db.materials.Objects(i)->Name = names[i];
                db.materials.SetString(i, names[i]);
            }
        });
        e.chooseMaterial(QStringLiteral("oak"));
        e.w->materials1Click();
        // The expected order is case-sensitive ("Zinc" before "oak"), puts both non-ASCII names
        // after the ASCII ones, and puts the euro sign before é, which is not UTF-16 code-unit
        // order.
        const QStringList sorted{"Ash", "Zinc", "oak", QStringLiteral("\u20ACuro"), QStringLiteral("\u00E9clair")};
        QCOMPARE(e.masterNames(), sorted);
        QCOMPARE(listRows(e.w->MatListbox), sorted);
        // After sorting, the first row is selected, not the material that was chosen before
        // ("oak", now on row 2).
        QCOMPARE(e.w->MatListbox->currentRow(), 0);
        QCOMPARE(e.w->MatLabel->text(), QStringLiteral("Ash"));
        QVERIFY(e.w->Modified);
    }

    void sortGroupsKeepsTheChosenGroup()
    {
        Editor e(3, 3, [](SampleDatabase &db) {
            // Indices 0 to 2 hold group IDs 1 to 3, so "pine" is ID 1, "Beech" ID 2 and "Ash" ID
            // 3.
            db.config->SetGroupName(0, QStringLiteral("pine"));
            db.config->SetGroupName(1, QStringLiteral("Beech"));
            db.config->SetGroupName(2, QStringLiteral("Ash"));
        });
        e.chooseGroup(1); // "pine", ID 1
        e.w->groups2Click();
        QCOMPARE(listRows(e.w->MatGroupListbox), (QStringList{"All materials", "Ash", "Beech", "pine"}));
        // The chosen group "pine" is still selected after sorting, now on row 3.
        QCOMPARE(e.w->MatGroupListbox->currentRow(), 3);
        // The configuration itself is reordered: index 2 now holds "pine", ID 1.
        QCOMPARE(e.config().GroupID(2), 1);
        QVERIFY(e.w->Modified);
    }

    void sortingWithoutADatabaseDoesNothing()
    {
        EditorSandbox sandbox;
        RecordingPrompter prompter;
        // An empty alias list leaves the editor without a database; clear drops whatever the
        // window prompted at startup, so only the two sort commands are checked.
        sandbox.writeAliases({});
        TestEditor w;
        prompter.clear();
        w.groups2Click();
        w.materials1Click();
        QVERIFY(prompter.isEmpty());
        QVERIFY(!w.Modified);
    }

    // What the commands did is what Save writes.
    void savedFileHoldsTheResults()
    {
        // Two groups and three materials; the new group "Exotics" is expected to get the next free
        // ID, 3.
        Editor e(2, 3);
        onNextModal("TNewGrpFrm", [](QDialog *d) {
            auto *dialog = static_cast<TNewGrpFrm *>(d);
            dialog->NameEdit->setText(QStringLiteral("Exotics"));
            dialog->ApplyBtn->click();
        });
        e.w->NewGroupClick();
        onNextModal("TNewMatFrm", [](QDialog *d) {
            auto *dialog = static_cast<TNewMatFrm *>(d);
            fillNewMaterial(dialog, 3, QStringLiteral("Teak"));
            dialog->ApplyBtn->click();
        });
        e.w->NewMat1Click();
        // In the "All materials" list, moving M3 up swaps it with M2, giving the order M1, M3, M2,
        // Teak.
        e.chooseGroup(0);
        e.chooseMaterial(QStringLiteral("M3"));
        e.w->MatUpBtn->click();
        onNextModal("TMCFrm", [](QDialog *d) {
            auto *dialog = static_cast<TMCFrm *>(d);
            // A factor of 0.5 halves the sample costs of M1 to M3 (100, 200 and 300 hundredths) to
            // 50, 100 and 150.
            QTest::keyClicks(dialog->ConEdit, QStringLiteral("0.5"));
            dialog->OKBtn->click();
        });
        e.w->Convertcosts1Click();
        // Save asks whether to overwrite the master database; the answer is queued before the
        // call.
        e.prompter.answer(Prompter::ResultYes); // overwrite the master database
        e.w->Save1Click();
        QVERIFY(!e.w->Modified);

        // The file is reloaded from disk, so the checks below are on what Save wrote, not on the
        // editor's memory.
        const TLoadedDatabase saved = DatabaseFile::load(e.sandbox.dataPath(QStringLiteral("masterDB.mdx")));
        QCOMPARE(saved.Config->GroupCount(), 3);
        QCOMPARE(saved.Config->GroupName(2), QStringLiteral("Exotics"));
        QCOMPARE(saved.Config->GroupID(2), 3);
        QStringList names;
        QList<qint32> costs;
        for (int i = 0; i < saved.Materials->Count(); ++i) {
            names << saved.Materials->Strings(i);
            // Teak has no sizes, so value(0) gives a default TSizeCost and its cost reads 0.
            costs << saved.Materials->Objects(i)->Sizes.value(0).Cost;
        }
        QCOMPARE(names, (QStringList{"M1", "M3", "M2", "Teak"}));
        QCOMPARE(costs, (QList<qint32>{50, 150, 100, 0}));
        const TXMaterial *teak = saved.Materials->Objects(3);
        QCOMPARE(teak->GroupID, 3);
        QCOMPARE(teak->InfoPage, DefaultInfoPage(QStringLiteral("Teak")));
        QVERIFY(teak->Available);
    }

    // Group 1 of makeSampleDatabase(2, 6) lists M2, M4 and M6; the others lie between.
    void upAndDownSwapTheListedMaterials_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("master");
        QTest::addColumn<int>("selected");
        // M4 is on row 1 of group 1's list. Up swaps it with M2 in both the list and the master
        // (positions 3 and 1); down swaps it with M6 (positions 3 and 5). The materials in between
        // do not move.
        QTest::newRow("up") << false << QStringList{"M4", "M2", "M6"} << QStringList{"M1", "M4", "M3", "M2", "M5", "M6"} << 0;
        QTest::newRow("down") << true << QStringList{"M2", "M6", "M4"} << QStringList{"M1", "M2", "M3", "M6", "M5", "M4"} << 2;
    }
    void upAndDownSwapTheListedMaterials()
    {
        QFETCH(bool, down);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, master);
        QFETCH(int, selected);
        Editor e(2, 6);
        e.chooseGroup(1);
        e.chooseMaterial(QStringLiteral("M4"));
        // The tick on M4 is set so the test can check that the tick moves with the material.
        e.w->MatListbox->setCheckState(1, Qt::Checked);
        (down ? e.w->MatDnBtn : e.w->MatUpBtn)->click();
        QCOMPARE(listRows(e.w->MatListbox), listed);
        QCOMPARE(e.masterNames(), master);
        QCOMPARE(e.w->MatListbox->currentRow(), selected);
        QCOMPARE(e.w->MatListbox->checkState(selected), Qt::Checked);
        QCOMPARE(e.w->MatLabel->text(), QStringLiteral("M4"));
        QVERIFY(e.w->Modified);
    }
};

// QTEST_MAIN supplies main, creating the application and running every private slot; the moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestMaterialCommands)
#include "tst_materialcommands.moc"
