// The editor window's property and size commands: the wizards, the editing dialogs and
// the deletions, run from the window on a loaded database and checked in its bytes.

#include "configuration.h"
#include "dbfixture.h"
#include "databasefile.h"
#include "delpropsizefrm.h"
#include "testeditor.h"
#include "editorfixture.h"
#include "editpropfrm.h"
#include "editsizefrm.h"
#include "listrows.h"
#include "material.h"
#include "newpropfrm.h"
#include "newsizefrm.h"
#include "recordingprompter.h"
#include "sizeentries.h"

#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

namespace {

// The material part of a database image: everything after the configuration block.
QByteArray materialBytes(const TConfiguration &config, const TMaterialList &materials)
{
    // Both images begin with the same configuration bytes, so the whole image is cut at the
    // configuration-only size minus four. The slice then starts at the material count and keeps
    // every material record after it. Comparing it before and after a configuration command shows
    // that no material changed.
    const QByteArray whole = DatabaseFile::serialize(config, materials);
    const QByteArray configOnly = DatabaseFile::serialize(config, TMaterialList());
    // The empty list ends the configuration-only image with a zero count.
    return whole.mid(configOnly.size() - 4);
}

// Fails the test and ticks nothing when no item has exactly this text; with several matches only
// the first is ticked.
void tick(QListWidget *list, const QString &text)
{
    const auto items = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    items.first()->setCheckState(Qt::Checked);
}

// A window on "masterDB.mdx" holding bytes, with a material of the given group chosen
// (group row 0 "All materials" lists every material).
struct Loaded
{
    // Members are built in declaration order, so the sandbox and prompter exist before the window.
    // The window is created last, in the constructor body after the alias and database files are
    // written, and is destroyed first.
    EditorSandbox sandbox;
    // Records the texts of the prompts the window raises and gives back the answers queued with
    // answer(); tests read the texts through texts().
    RecordingPrompter prompter;
    std::unique_ptr<TestEditor> w;
    explicit Loaded(const QByteArray &bytes)
    {
        sandbox.writeAliases({{QStringLiteral("Master"), QStringLiteral("masterDB.mdx")}});
        sandbox.writeFile(sandbox.dataPath(QStringLiteral("masterDB.mdx")), bytes);
        w = std::make_unique<TestEditor>();
    }
    // The group row is set before the lookup so that findRow searches the full list; an unknown
    // name fails the test before any material row is chosen.
    void chooseMaterial(const QString &name)
    {
        w->MatGroupListbox->setCurrentRow(0);
        const int row = w->MatListbox->findRow(name);
        QVERIFY(row >= 0);
        w->MatListbox->setCurrentRow(row);
    }
};

} // namespace

class TestEditFrmProperties : public QObject
{
    Q_OBJECT
private slots:
    // Test mode points the standard writable locations at test folders, so the editor's files stay
    // apart from a real user's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // The C locale is restored before each test so decimal text such as "1.2" is read with a
    // point; newSizes relies on it to get 1200.
    void init() { QLocale::setDefault(QLocale::c()); }

    void newProperty();
    void newPropertyCancelled();
    void newSizes();
    void editPropertyRenameShowsInSideList();
    void editPropertyCancelKeepsConfig();
    void editSizesSaveWritesSameFile();
    void editSizesRenameShowsInSideList();
    void deleteProperty();
    void deleteSizeWithNoMaterialShown();
};

void TestEditFrmProperties::newProperty()
{
    // Three groups and six materials; material Mi sits in group (i % 3) + 1, so M3 is in group 1,
    // and the existing properties leave ID 2 as the next one.
    Loaded s(sampleDatabaseBytes(3, 6));
    s.chooseMaterial(QStringLiteral("M3")); // group 1
    // Kept to prove afterwards that adding a property gives no material a value for it.
    const QByteArray materialsBefore = materialBytes(*s.w->Ctx.Config, s.w->Ctx.Materials);
    // Emitting the menu's aboutToShow runs the code that enables its entries, as opening the menu
    // would.
    s.w->New2->aboutToShow();
    QVERIFY(s.w->NewProp1->isEnabled());
    // The wizard opens as a modal dialog when the action fires, so its handler must be registered
    // before the trigger.
    onNextModal("TNewPropFrm", [](QDialog *d) {
        auto *w = static_cast<TNewPropFrm *>(d);
        QCOMPARE(w->PropIDLabel->text(), QStringLiteral("New property ID: 2"));
        tick(w->GroupListbox, QStringLiteral("Group 1"));
        tick(w->GroupListbox, QStringLiteral("Group 3"));
        w->NextBtn->click();
        QTest::keyClicks(w->NameEdit, QStringLiteral("Hardness"));
        QTest::keyClick(w->NameEdit, Qt::Key_Enter);
        w->ValueButtons->button(1)->click();
        w->NextBtn->click();
        w->HiValEdit->setText(QStringLiteral("hard"));
        w->IntValEdit->setText(QStringLiteral("medium"));
        w->LowValEdit->setText(QStringLiteral("soft"));
        w->NextBtn->click();
        // The label lists each ticked group followed by ", ", so even the last one carries a
        // trailing separator.
        QCOMPARE(w->GroupLabel->text(), QStringLiteral("Groups: Group 1, Group 3, "));
        QCOMPARE(w->ValueLabel->text(), QStringLiteral("Values: hard, medium, soft"));
        w->FinishBtn->click();
    });
    s.w->NewProp1->trigger();
    const TConfiguration &config = *s.w->Ctx.Config;
    QCOMPARE(config.PropertyCount(), 3);
    QString name, high, low, intermediate;
    QVERIFY(config.GetPropertyByID(2, name, high, low, intermediate));
    // GetPropertyByID fills name, high, low, intermediate in that order, so "soft" comes third
    // although it was typed into the last edit.
    QCOMPARE(QStringList({name, high, low, intermediate}), QStringList({"Hardness", "hard", "soft", "medium"}));
    // Group indices 0, 1 and 2 hold groups 1, 2 and 3: only the two ticked groups gain ID 2,
    // appended after their existing IDs.
    QCOMPARE(config.GetGroupPropIDs(0), TIntegerArray({0, 1, 2}));
    QCOMPARE(config.GetGroupPropIDs(1), TIntegerArray({0, 1}));
    QCOMPARE(config.GetGroupPropIDs(2), TIntegerArray({0, 1, 2}));
    QVERIFY(s.w->Modified);
    QCOMPARE(materialBytes(config, s.w->Ctx.Materials), materialsBefore);
    // The side list of the shown material's group has the new property last.
    QCOMPARE(listRows(s.w->PropsListbox), QStringList({"Hardness", "Finish", "Hardness"}));
}

void TestEditFrmProperties::newPropertyCancelled()
{
    Loaded s(sampleDatabaseBytes(2, 2));
    // The whole image, configuration and materials, is taken so that any change at all from the
    // cancelled wizard shows up.
    const QByteArray before = DatabaseFile::serialize(*s.w->Ctx.Config, s.w->Ctx.Materials);
    onNextModal("TNewPropFrm", [](QDialog *d) {
        auto *w = static_cast<TNewPropFrm *>(d);
        tick(w->GroupListbox, QStringLiteral("Group 1"));
        w->CancelBtn->click();
    });
    s.w->NewProp1Click();
    QCOMPARE(DatabaseFile::serialize(*s.w->Ctx.Config, s.w->Ctx.Materials), before);
    QVERIFY(!s.w->Modified);
}

void TestEditFrmProperties::newSizes()
{
    Loaded s(sampleDatabaseBytes(3, 6));
    // M1 is in group 2, so SizeListbox shows group 2's sizes afterwards.
    s.chooseMaterial(QStringLiteral("M1")); // group 2
    onNextModal("TNewSizeFrm", [](QDialog *d) {
        auto *w = static_cast<TNewSizeFrm *>(d);
        QCOMPARE(w->SizeIDLabel->text(), QStringLiteral("New size ID: 2"));
        tick(w->GroupListbox, QStringLiteral("Group 2"));
        tick(w->GroupListbox, QStringLiteral("Group 3"));
        // Each pass fills one size from the name page through the cost and limits pages, saves it
        // with Create and starts another with Repeat, giving sizes 2, 3 and 4.
        for (const QString &name : {QStringLiteral("Two"), QStringLiteral("Three"), QStringLiteral("Four")}) {
            w->NextBtn->click();
            w->NameEdit->setText(name);
            w->NextBtn->click();
            w->CostButtons->button(SizeEntries::ByVolume)->click();
            w->NextBtn->click();
            // With the C locale these become 1200 and 2400 in the stored size, as the GetSizeInfo
            // check below shows.
            w->MaxWidthEdit->setText(QStringLiteral("1.2"));
            w->MaxLengthEdit->setText(QStringLiteral("2.4"));
            w->NextBtn->click();
            w->CreateBtn->click();
            w->RepeatBtn->click();
        }
        // A second prompter made inside the handler records the delete question asked by the
        // wizard and answers Yes, so row 1, "Three", is dropped from the new sizes before Finish.
        RecordingPrompter yes;
        yes.answer(Prompter::ResultYes);
        w->NewSizeListbox->setCurrentRow(1);
        QTest::keyClick(w->NewSizeListbox, Qt::Key_Delete);
        QCOMPARE(yes.texts(), QStringList{QStringLiteral("Delete new size?")});
        w->FinishBtn->click();
    });
    s.w->NewSize1->trigger();
    const TConfiguration &config = *s.w->Ctx.Config;
    QCOMPARE(config.SizeCount(), 4);
    // Deleting "Three" leaves a gap: index 2 holds ID 2 and index 3 holds ID 4, with no size 3.
    QCOMPARE(config.SizeID(2), 2);
    QCOMPARE(config.SizeID(3), 4);
    QCOMPARE(config.SizeName(3), QStringLiteral("Four"));
    QCOMPARE(config.GetSizeInfo(3), (TSizeInfo{3, 1200, 2400}));
    // Group 1 (index 0) was not ticked and keeps sizes 0 and 1; groups 2 and 3 gain IDs 2 and 4 in
    // creation order.
    QCOMPARE(config.GetGroupSizeIDs(0), TIntegerArray({0, 1}));
    QCOMPARE(config.GetGroupSizeIDs(1), TIntegerArray({0, 1, 2, 4}));
    QCOMPARE(config.GetGroupSizeIDs(2), TIntegerArray({0, 1, 2, 4}));
    QVERIFY(s.w->Modified);
    QCOMPARE(listRows(s.w->SizeListbox), QStringList({"25 x 50", "Offcut", "Two", "Four"}));
    // The next run goes on from the largest ID.
    onNextModal("TNewSizeFrm", [](QDialog *d) {
        // ID 3, freed inside the first run, is not offered again.
        QCOMPARE(static_cast<TNewSizeFrm *>(d)->SizeIDLabel->text(), QStringLiteral("New size ID: 5"));
        static_cast<TNewSizeFrm *>(d)->CancelBtn->click();
    });
    s.w->NewSize1Click();
    // Cancelling the second run adds nothing.
    QCOMPARE(config.SizeCount(), 4);
}

void TestEditFrmProperties::editPropertyRenameShowsInSideList()
{
    Loaded s(sampleDatabaseBytes(2, 4));
    s.chooseMaterial(QStringLiteral("M2"));
    s.w->Edit1->aboutToShow();
    QVERIFY(s.w->Properties1->isEnabled());
    s.prompter.answer(Prompter::ResultYes);
    onNextModal("TEditPropFrm", [](QDialog *d) {
        auto *w = static_cast<TEditPropFrm *>(d);
        w->Listbox->setCurrentRow(0);
        w->NameEdit->setText(QStringLiteral("Toughness"));
        // Moving the selection away stores the edited name in row 0. It reaches the configuration
        // when the dialog is closed with Close, while Cancel in the next test discards it.
        w->Listbox->setCurrentRow(1);
        QCOMPARE(w->Listbox->item(0)->text(), QStringLiteral("Toughness"));
        w->CloseBtn->click();
    });
    s.w->Properties1->trigger();
    QCOMPARE(s.w->Ctx.Config->PropertyNameByID(0), QStringLiteral("Toughness"));
    QCOMPARE(listRows(s.w->PropsListbox), QStringList({"Toughness", "Finish"}));
    QVERIFY(s.w->Modified);
}

void TestEditFrmProperties::editPropertyCancelKeepsConfig()
{
    Loaded s(sampleDatabaseBytes(2, 4));
    // Serialized before the dialog opens so the comparison covers every property, size and
    // material.
    const QByteArray before = DatabaseFile::serialize(*s.w->Ctx.Config, s.w->Ctx.Materials);
    onNextModal("TEditPropFrm", [](QDialog *d) {
        auto *w = static_cast<TEditPropFrm *>(d);
        w->Listbox->setCurrentRow(0);
        w->NameEdit->setText(QStringLiteral("Toughness"));
        w->Listbox->setCurrentRow(1);
        w->CancelBtn->click();
    });
    // Even though the rename was stored in the dialog's list, Cancel leaves the configuration byte
    // for byte as it was and the window unmodified.
    s.w->Properties1Click();
    QCOMPARE(DatabaseFile::serialize(*s.w->Ctx.Config, s.w->Ctx.Materials), before);
    QVERIFY(!s.w->Modified);
}

void TestEditFrmProperties::editSizesSaveWritesSameFile()
{
    SampleDatabase db = makeSampleDatabase(2, 4);
    // Adds a size straight to the configuration, not through the editor, so values the size dialog
    // would not write itself can be placed in the file.
    const auto add = [&](qint32 id, const char *name, qint32 type, qint32 width, qint32 length) {
        db.config->AddSize(DbFixture::makeSize(id, type, QString::fromLatin1(name), width, length));
    };
    // These sizes carry widths that are not round figures, an unknown type 5, a second ID 2 and a
    // per-metre size with a width. All of them must survive the dialog unchanged.
    add(2, "Odd", 3, 1203, 2403);
    add(3, "Foreign type", 5, 10, 20);
    add(2, "Same ID", 2, 0, 1005);
    add(4, "Per metre with a width", 1, 300, 2000); // a width only another program writes
    const QByteArray bytes = DatabaseFile::serialize(*db.config, db.materials);
    Loaded s(bytes);
    s.chooseMaterial(QStringLiteral("M1"));
    s.prompter.answer(Prompter::ResultYes);
    onNextModal("TEditSizeFrm", [](QDialog *d) {
        auto *w = static_cast<TEditSizeFrm *>(d);
        // Stepping through rows 1 onwards loads each size into the fields, which must not alter
        // any of them.
        for (int i = 1; i < w->Listbox->count(); ++i)
            w->Listbox->setCurrentRow(i);
        w->ApplyBtn->click();
        w->CloseBtn->click();
    });
    s.w->Sizes1->trigger();
    // Apply marks the window modified even though no stored value changed.
    QVERIFY(s.w->Modified);
    const QString copy = s.sandbox.dataPath(QStringLiteral("copy.mdx"));
    s.w->SaveDatabase(copy);
    // Saving to a new file and comparing with the loaded bytes shows each odd size was kept
    // exactly.
    QCOMPARE(EditorSandbox::readFile(copy), bytes);
}

void TestEditFrmProperties::editSizesRenameShowsInSideList()
{
    Loaded s(sampleDatabaseBytes(2, 4));
    s.chooseMaterial(QStringLiteral("M1"));
    s.prompter.answer(Prompter::ResultYes);
    onNextModal("TEditSizeFrm", [](QDialog *d) {
        auto *w = static_cast<TEditSizeFrm *>(d);
        // Row 1 is "Offcut"; the new name is kept on Close without moving the selection first.
        w->Listbox->setCurrentRow(1);
        w->NameEdit->setText(QStringLiteral("Short end"));
        w->CloseBtn->click();
    });
    s.w->Sizes1Click();
    QCOMPARE(listRows(s.w->SizeListbox), QStringList({"25 x 50", "Short end"}));
    QCOMPARE(s.w->Ctx.Config->SizeName(1), QStringLiteral("Short end"));
}

void TestEditFrmProperties::deleteProperty()
{
    // Property 1 listed by groups 1 and 2 (not 3) and held by M4 (group 2), M5 (group 3,
    // which does not list it) and M6 (group 1).
    SampleDatabase db = makeSampleDatabase(3, 6);
    // Group index 2 is group 3; leaving it only property 0 makes M5 hold a value its group does
    // not list.
    db.config->SetGroupPropIDs(2, {0});
    // Removing the property from the first three materials narrows its holders to the three named
    // above.
    for (const char *name : {"M1", "M2", "M3"})
        db.materials.Objects(db.materials.IndexOf(QString::fromLatin1(name)))->RemoveProp(1);
    Loaded s(DatabaseFile::serialize(*db.config, db.materials));
    // What must remain: the same database without property 1 anywhere.
    db.config->DeleteProperty(1);
    for (int i = 0; i < db.materials.Count(); ++i)
        db.materials.Objects(i)->RemoveProp(1);
    const QByteArray expected = DatabaseFile::serialize(*db.config, db.materials);

    s.chooseMaterial(QStringLiteral("M6"));
    s.prompter.answer(Prompter::ResultYes);
    onNextModal("TDelPropSizeFrm", [](QDialog *d) {
        auto *w = static_cast<TDelPropSizeFrm *>(d);
        QCOMPARE(w->windowTitle(), QStringLiteral("Delete property"));
        // Row 1 of the dialog's list is property 1, "Finish".
        w->Listbox->setCurrentRow(1);
        QCOMPARE(w->DeleteLabel->text(), QStringLiteral("Selected property: Finish"));
        w->ApplyBtn->click();
    });
    s.w->Deleteproperty1->trigger();
    // Exactly one confirmation is asked.
    QCOMPARE(s.prompter.texts(), QStringList{QStringLiteral("Confirm delete")});
    QCOMPARE(DatabaseFile::serialize(*s.w->Ctx.Config, s.w->Ctx.Materials), expected);
    QVERIFY(s.w->Modified);
    QCOMPARE(listRows(s.w->PropsListbox), QStringList{QStringLiteral("Hardness")});
    // The highest ID is handed out again.
    QCOMPARE(s.w->Ctx.Config->NextPropertyID(), 1);
}

void TestEditFrmProperties::deleteSizeWithNoMaterialShown()
{
    // A third group without materials: choosing it shows its side lists and no record.
    SampleDatabase db = makeSampleDatabase(2, 1);
    // Adds group 3, "Empty", with properties 0 and 1 and no material.
    db.config->AddGroup(3, QStringLiteral("Empty"), {0, 1});
    // Index 2 is the new group; giving it both sizes fills its size list although no material uses
    // it.
    db.config->SetGroupSizeIDs(2, {0, 1});
    Loaded e(DatabaseFile::serialize(*db.config, db.materials));
    // Row 3 is that group because row 0 of the list is "All materials".
    e.w->MatGroupListbox->setCurrentRow(3);
    QCOMPARE(e.w->MatListbox->count(), 0);
    QCOMPARE(listRows(e.w->SizeListbox), QStringList({"25 x 50", "Offcut"}));
    e.prompter.answer(Prompter::ResultYes);
    onNextModal("TDelPropSizeFrm", [](QDialog *d) {
        auto *w = static_cast<TDelPropSizeFrm *>(d);
        w->Listbox->setCurrentRow(0);
        QCOMPARE(w->DeleteLabel->text(), QStringLiteral("Selected size: 25 x 50"));
        w->ApplyBtn->click();
    });
    e.w->Deletesize1Click();
    QVERIFY(e.w->Modified);
    QCOMPARE(e.w->Ctx.Config->SizeCount(), 1);
    // The deletion removes the size from material 0 too, though the window was showing no
    // material.
    QVERIFY(!e.w->Ctx.Materials.Objects(0)->HasSize(0));
    // The side list drops the size at once.
    QCOMPARE(listRows(e.w->SizeListbox), QStringList{QStringLiteral("Offcut")});
}

QTEST_MAIN(TestEditFrmProperties)
#include "tst_editfrm_properties.moc"
