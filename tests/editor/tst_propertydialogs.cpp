// The property and size dialogs: the two wizards, the two editing dialogs and the delete
// dialog, driven through their widgets on a small configuration.

#include "delpropsizefrm.h"
#include "editpropfrm.h"
#include "editsizefrm.h"
#include "newpropfrm.h"
#include "newsizefrm.h"

#include "bytestream.h"
#include "configuration.h"
#include "dbfixture.h"
#include "editorhelp.h"
#include "listrows.h"
#include "helprouter.h"
#include "editorfixture.h"
#include "recordingprompter.h"
#include "sizeentries.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QtTest>

namespace {

// The configuration block of config, for byte comparisons.
QByteArray configBytes(const TConfiguration &config)
{
    // Serialises the whole configuration through SaveToStream into a byte array, so that two
    // snapshots can be compared byte for byte to show a dialog changed nothing, or only what it
    // should.
    QByteArray bytes;
    ByteWriter writer(bytes);
    config.SaveToStream(writer);
    return bytes;
}

void tick(QListWidget *list, const QString &text)
{
    // QVERIFY returns from this helper when it fails, so a missing item ends only the helper,
    // though the failure is still recorded. Setting the check state stands for the user's tick.
    const auto items = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    items.first()->setCheckState(Qt::Checked);
}

// A row chosen as a user does (the current row changes).
void choose(QListWidget *list, int row)
{
    // setCurrentRow moves the current row and emits the list's current-row signals, the same
    // signals a user's click sends.
    list->setCurrentRow(row);
}

} // namespace

class TestPropertyDialogs : public QObject
{
    Q_OBJECT
private slots:
    // init runs before every test function. The C locale fixes the decimal point as ".", so texts
    // such as "1.2" and "2.40" parse and format alike on any system.
    void init() { QLocale::setDefault(QLocale::c()); }

    void propertyWizardRun();
    void propertyWizardTwoValued();
    void propertyWizardRefusesEqualValues();
    void sizeWizardRun();
    void sizeWizardSummaries();
    void sizeWizardPerMetreDropsWidth();
    void sizeWizardEachSkipsMaxima();
    void sizeWizardBadWidthThenGoodLength();
    void sizeWizardAnotherSizeClearsChoice();
    void editPropertyRenameAndCancel();
    void editPropertyThreeToTwoValued();
    void editPropertyKeepsPictureAndSpareText();
    void editPropertySaveAnsweredNo();
    void editPropertyClickOnShownKeepsTyping();
    void editPropertyDuplicateIDsStayApart();
    void editPropertyShowsOnlyAPickedRow();
    void editSizesVisitAllIsByteIdentical();
    void editSizesRefusesUnreadable_data();
    void editSizesRefusesUnreadable();
    void editSizesChangedEntryKeepsOtherMillimetres();
    void deleteDialogModes_data();
    void deleteDialogModes();
    void deleteDialogCancelKeepsSelection();
    void deleteDialogNamesOnlyAPickedRow_data();
    void deleteDialogNamesOnlyAPickedRow();
    void helpContexts();
    void firstIDsOfEmptyLists();
    void editPropertyEqualValuesPassOnlyByLeaving();
    void unstorableTextsRefused_data();
    void unstorableTextsRefused();
};

void TestPropertyDialogs::propertyWizardRun()
{
    // The sample has three groups here and properties with IDs 0 and 1 (Hardness and Finish), so
    // the wizard offers ID 2, one past the highest.
    const SampleDatabase db = makeSampleDatabase(3, 6);
    RecordingPrompter prompter;
    TNewPropFrm w(*db.config);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Create a new property"));
    QCOMPARE(w.PropIDLabel->text(), QStringLiteral("New property ID: 2"));
    // The wizard pages are groups, name, value type, values and summary, indexes 0 to 4. Next is
    // enabled only once the current page is filled, and Finish only on the summary.
    QVERIFY(!w.NextBtn->isEnabled());
    QVERIFY(!w.BackBtn->isEnabled());
    QVERIFY(!w.FinishBtn->isEnabled());
    QCOMPARE(w.GroupListbox->count(), 3);
    tick(w.GroupListbox, QStringLiteral("Group 1"));
    QVERIFY(w.NextBtn->isEnabled());
    tick(w.GroupListbox, QStringLiteral("Group 3"));
    w.NextBtn->click();
    QCOMPARE(w.PageIndex(), 1);
    QVERIFY(!w.NextBtn->isEnabled());
    QTest::keyClicks(w.NameEdit, QStringLiteral("Hardness"));
    QVERIFY(w.NextBtn->isEnabled());
    QTest::keyClick(w.NameEdit, Qt::Key_Return); // Enter moves on
    QCOMPARE(w.PageIndex(), 2);
    QVERIFY(!w.NextBtn->isEnabled()); // no type chosen
    QCOMPARE(w.ValueType(), -1);
    // Value button 1 gives three values and shows the intermediate box; button 0 gives two values.
    w.ValueButtons->button(1)->click();
    QVERIFY(w.NextBtn->isEnabled());
    QVERIFY(!w.IntValEdit->isHidden());
    w.NextBtn->click();
    QCOMPARE(w.PageIndex(), 3);
    QVERIFY(!w.NextBtn->isEnabled());
    QTest::keyClicks(w.HiValEdit, QStringLiteral("hard"));
    QTest::keyClicks(w.IntValEdit, QStringLiteral("medium"));
    // With the high and intermediate values filled, Next stays disabled until the low value is
    // entered as well.
    QVERIFY(!w.NextBtn->isEnabled());
    QTest::keyClicks(w.LowValEdit, QStringLiteral("soft"));
    QVERIFY(w.NextBtn->isEnabled());
    w.NextBtn->click();
    QCOMPARE(w.PageIndex(), 4);
    QVERIFY(!w.NextBtn->isEnabled());
    QVERIFY(w.FinishBtn->isEnabled());
    // The group summary puts ", " after every name, the last one included.
    QCOMPARE(w.GroupLabel->text(), QStringLiteral("Groups: Group 1, Group 3, "));
    QCOMPARE(w.NameLabel->text(), QStringLiteral("Name: Hardness"));
    QCOMPARE(w.ValueLabel->text(), QStringLiteral("Values: hard, medium, soft"));
    // Back leaves the summary and disables Apply.
    w.BackBtn->click();
    QCOMPARE(w.PageIndex(), 3);
    QVERIFY(!w.FinishBtn->isEnabled());
    QVERIFY(w.NextBtn->isEnabled());
    w.NextBtn->click();
    w.FinishBtn->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(prompter.isEmpty());
    const DefinitionEdits::NewProperty p = w.Property();
    QCOMPARE(QStringList({p.Name, p.High, p.Low, p.Intermediate}),
             QStringList({"Hardness", "hard", "soft", "medium"}));
    // TickedGroupIDs lists the IDs of the ticked groups in list order, here 1 and 3.
    QCOMPARE(w.TickedGroupIDs(), TIntegerArray({1, 3}));
}

void TestPropertyDialogs::propertyWizardTwoValued()
{
    const SampleDatabase db = makeSampleDatabase(2, 0);
    TNewPropFrm w(*db.config);
    tick(w.GroupListbox, QStringLiteral("Group 2"));
    w.NextBtn->click();
    w.NameEdit->setText(QStringLiteral("Grain"));
    w.NextBtn->click();
    w.ValueButtons->button(1)->click();
    w.ValueButtons->button(0)->click();
    // Switching back to two values hides both the intermediate box and its label.
    QVERIFY(w.IntValEdit->isHidden());
    QVERIFY(w.IntValLabel->isHidden());
    w.NextBtn->click();
    w.HiValEdit->setText(QStringLiteral("Open"));
    // Text put into the hidden intermediate box is left out of both the summary and Property().
    w.IntValEdit->setText(QStringLiteral("typed, then hidden"));
    w.LowValEdit->setText(QStringLiteral("Close"));
    w.NextBtn->click();
    QCOMPARE(w.GroupLabel->text(), QStringLiteral("Groups: Group 2, "));
    QCOMPARE(w.ValueLabel->text(), QStringLiteral("Values: Open, Close"));
    QVERIFY(w.Property().Intermediate.isEmpty());
}

void TestPropertyDialogs::propertyWizardRefusesEqualValues()
{
    const SampleDatabase db = makeSampleDatabase(1, 0);
    RecordingPrompter prompter;
    TNewPropFrm w(*db.config);
    tick(w.GroupListbox, QStringLiteral("Group 1"));
    w.NextBtn->click();
    w.NameEdit->setText(QStringLiteral("X"));
    w.NextBtn->click();
    w.ValueButtons->button(0)->click();
    w.NextBtn->click();
    w.HiValEdit->setText(QStringLiteral("a"));
    w.LowValEdit->setText(QStringLiteral("b"));
    w.NextBtn->click();
    // The values page is left behind; a change there now makes them equal.
    w.LowValEdit->setText(QStringLiteral("a"));
    w.FinishBtn->click();
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("The names for the property values must be different.")});
    QCOMPARE(prompter.last().kind, Prompter::Kind::Information);
    QCOMPARE(w.result(), 0); // still open
}

void TestPropertyDialogs::sizeWizardRun()
{
    const SampleDatabase db = makeSampleDatabase(3, 6);
    RecordingPrompter prompter;
    TNewSizeFrm w(*db.config);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Create a new size"));
    // The sample sizes have IDs 0 and 1, so the new numbering starts at 2.
    QCOMPARE(w.SizeIDLabel->text(), QStringLiteral("New size ID: 2"));
    QVERIFY(!w.CreateBtn->isEnabled());
    QVERIFY(!w.UpdateBtn->isEnabled());
    QVERIFY(!w.RepeatBtn->isEnabled());
    tick(w.GroupListbox, QStringLiteral("Group 2"));
    // Each pass makes one size. With cost Each, the maxima page 3 is skipped and Next goes from
    // page 2 straight to the summary on page 4. Create stores the size and disables itself. Repeat
    // returns to page 0 with the name cleared and the group ticks kept, so Next is already enabled
    // there.
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
        w.NextBtn->click();
        w.NameEdit->setText(name);
        w.NextBtn->click();
        w.CostButtons->button(SizeEntries::Each)->click();
        w.NextBtn->click();
        QCOMPARE(w.PageIndex(), 4);
        QVERIFY(w.CreateBtn->isEnabled());
        w.CreateBtn->click();
        QVERIFY(!w.CreateBtn->isEnabled());
        QVERIFY(w.FinishBtn->isEnabled());
        QVERIFY(w.RepeatBtn->isEnabled());
        w.RepeatBtn->click();
        QCOMPARE(w.PageIndex(), 0);
        QVERIFY(w.NameEdit->text().isEmpty());
        QVERIFY(!w.BackBtn->isEnabled());
        QVERIFY(w.NextBtn->isEnabled());
    }
    // The three sizes took IDs 2, 3 and 4, so the label now offers 5.
    QCOMPARE(w.SizeIDLabel->text(), QStringLiteral("New size ID: 5"));
    QCOMPARE(w.NewSizeCount(), 3);
    QCOMPARE(w.NewSize(1)->ID, 3);
    // Delete the middle one with the Delete key; "No" keeps it, "Yes" drops it.
    choose(w.NewSizeListbox, 1);
    // Queued answers are used in order: the first Delete key is refused with No and the second is
    // confirmed with Yes.
    prompter.answer(Prompter::ResultNo);
    QTest::keyClick(w.NewSizeListbox, Qt::Key_Delete);
    QCOMPARE(w.NewSizeCount(), 3);
    prompter.answer(Prompter::ResultYes);
    QTest::keyClick(w.NewSizeListbox, Qt::Key_Delete);
    QCOMPARE(prompter.texts(), QStringList({"Delete new size?", "Delete new size?"}));
    QCOMPARE(prompter.last().buttons, Prompter::Yes | Prompter::No);
    QCOMPARE(w.NewSizeCount(), 2);
    // Removing the middle size leaves IDs 2 and 4, so the remaining sizes are not renumbered. Cost
    // Each is stored as type 4 with both maxima 0.
    QCOMPARE(w.NewSize(0)->ID, 2);
    QCOMPARE(w.NewSize(1)->ID, 4);
    QCOMPARE(w.NewSize(1)->CostType, 4);
    QCOMPARE(w.NewSize(1)->MaxWidth, 0);
    QCOMPARE(w.NewSize(1)->MaxLength, 0);
    QVERIFY(w.FinishBtn->isEnabled());
    QCOMPARE(w.TickedGroupIDs(), TIntegerArray({2}));
}

void TestPropertyDialogs::sizeWizardSummaries()
{
    const SampleDatabase db = makeSampleDatabase(2, 0);
    TNewSizeFrm w(*db.config);
    w.show();
    tick(w.GroupListbox, QStringLiteral("Group 1"));
    tick(w.GroupListbox, QStringLiteral("Group 2"));
    w.NextBtn->click();
    w.NameEdit->setText(QStringLiteral("Board"));
    w.NextBtn->click();
    w.CostButtons->button(SizeEntries::ByVolume)->click();
    w.NextBtn->click();
    QCOMPARE(w.PageIndex(), 3);
    // keyClicks types key by key through the width box's input filter, which drops the letter.
    QTest::keyClicks(w.MaxWidthEdit, QStringLiteral("1.2x")); // the letter is filtered out
    QTest::keyClicks(w.MaxLengthEdit, QStringLiteral("2.4"));
    QCOMPARE(w.MaxWidthEdit->text(), QStringLiteral("1.2"));
    w.NextBtn->click();
    // This summary field separates the groups with ", " and ends with a full stop, unlike the
    // group label of the property wizard.
    QCOMPARE(w.GroupNameEdit->text(), QStringLiteral("Group 1, Group 2."));
    QCOMPARE(w.SizeNameLabel->text(), QStringLiteral("Name: Board"));
    QCOMPARE(w.CostLabel->text(), QStringLiteral("Calculate costs by volume"));
    // Straight after entry the summary repeats the texts as typed. Creating the size stores metres
    // as millimetres: 1.2 becomes 1200 and 2.4 becomes 2400.
    QCOMPARE(w.MaxSizeLabel->text(), QStringLiteral("Maximum sizes:  width 1.2 length 2.4"));
    w.CreateBtn->click();
    QCOMPARE(w.NewSize(0)->MaxWidth, 1200);
    QCOMPARE(w.NewSize(0)->MaxLength, 2400);
    // A second, per unit; then the first clicked in the list shows the stored size.
    w.RepeatBtn->click();
    w.NextBtn->click();
    w.NameEdit->setText(QStringLiteral("Knob"));
    w.NextBtn->click();
    w.CostButtons->button(SizeEntries::Each)->click();
    w.NextBtn->click();
    QVERIFY(w.MaxSizeLabel->isHidden());
    QCOMPARE(w.CostLabel->text(), QStringLiteral("Calculate costs per unit"));
    w.CreateBtn->click();
    choose(w.NewSizeListbox, 0);
    QCOMPARE(w.SizeNameLabel->text(), QStringLiteral("Name: Board"));
    QCOMPARE(w.CostLabel->text(), QStringLiteral("Calculate costs by volume"));
    QVERIFY(!w.MaxSizeLabel->isHidden());
    // Picking a stored size shows it again from its millimetres, with two decimals and length
    // first, so 2400 is shown as "2.40".
    QCOMPARE(w.MaxSizeLabel->text(), QStringLiteral("Maximum sizes:  length 2.40 width 1.20"));
    // Update size rewrites the selected one from the entries (still "Knob", each).
    w.UpdateNewSize();
    QCOMPARE(w.NewSize(0)->Name, QStringLiteral("Knob"));
    QCOMPARE(w.NewSize(0)->ID, 2);
    QCOMPARE(w.NewSize(0)->CostType, 4);
    QCOMPARE(w.NewSizeListbox->item(0)->text(), QStringLiteral("Knob"));
}

void TestPropertyDialogs::sizeWizardPerMetreDropsWidth()
{
    const SampleDatabase db = makeSampleDatabase(1, 0);
    TNewSizeFrm w(*db.config);
    tick(w.GroupListbox, QStringLiteral("Group 1"));
    w.NextBtn->click();
    w.NameEdit->setText(QStringLiteral("Rod"));
    w.NextBtn->click();
    w.CostButtons->button(SizeEntries::ByVolume)->click();
    w.NextBtn->click();
    w.MaxWidthEdit->setText(QStringLiteral("0.5"));
    w.MaxLengthEdit->setText(QStringLiteral("3"));
    w.BackBtn->click();
    // Choosing per metre on page 2 clears both maxima and hides the width, leaving only the length
    // box.
    w.CostButtons->button(SizeEntries::PerMetre)->click();
    QVERIFY(w.MaxWidthEdit->text().isEmpty());
    QVERIFY(w.MaxLengthEdit->text().isEmpty());
    QVERIFY(w.MaxWidthEdit->isHidden());
    QVERIFY(w.MaxWidthLabel->isHidden());
    QVERIFY(!w.MaxLengthEdit->isHidden());
    w.NextBtn->click();
    w.MaxLengthEdit->setText(QStringLiteral("6"));
    w.NextBtn->click();
    QCOMPARE(w.MaxSizeLabel->text(), QStringLiteral("Maximum sizes:  length 6"));
    w.CreateBtn->click();
    QCOMPARE(w.NewSize(0)->CostType, 1);
    QCOMPARE(w.NewSize(0)->MaxWidth, 0);
    // Per metre is stored as cost type 1, with width 0 and the 6 m length as 6000 mm.
    QCOMPARE(w.NewSize(0)->MaxLength, 6000);
}

void TestPropertyDialogs::sizeWizardEachSkipsMaxima()
{
    const SampleDatabase db = makeSampleDatabase(1, 0);
    TNewSizeFrm w(*db.config);
    tick(w.GroupListbox, QStringLiteral("Group 1"));
    w.NextBtn->click();
    w.NameEdit->setText(QStringLiteral("Hinge"));
    w.NextBtn->click();
    w.CostButtons->button(SizeEntries::Each)->click();
    w.NextBtn->click();
    QCOMPARE(w.PageIndex(), 4);
    // For Each, Back from the summary also skips the maxima page and returns to page 2; Create
    // stays disabled until the summary is reached again.
    w.BackBtn->click();
    QCOMPARE(w.PageIndex(), 2);
    QVERIFY(w.NextBtn->isEnabled());
    QVERIFY(!w.CreateBtn->isEnabled());
    w.NextBtn->click();
    QCOMPARE(w.PageIndex(), 4);
    w.CreateBtn->click();
    const TMatSize *size = w.NewSize(0);
    QCOMPARE(QList<qint32>({size->CostType, size->MaxWidth, size->MaxLength}), QList<qint32>({4, 0, 0}));
}

void TestPropertyDialogs::sizeWizardBadWidthThenGoodLength()
{
    const SampleDatabase db = makeSampleDatabase(1, 0);
    TNewSizeFrm w(*db.config);
    tick(w.GroupListbox, QStringLiteral("Group 1"));
    w.NextBtn->click();
    w.NameEdit->setText(QStringLiteral("Panel"));
    w.NextBtn->click();
    w.CostButtons->button(SizeEntries::PerSquareMetre)->click();
    w.NextBtn->click();
    // A width that does not parse keeps Next disabled even after a valid length is entered,
    // because both boxes must read as numbers.
    w.MaxWidthEdit->setText(QStringLiteral("1..2")); // as pasted
    QVERIFY(!w.NextBtn->isEnabled());
    w.MaxLengthEdit->setText(QStringLiteral("2.4"));
    QVERIFY(!w.NextBtn->isEnabled()); // the bad width still counts
    QVERIFY(!w.MaxSizesValid());
    // 2147483.648 m is 2147483648 mm, one more than the largest qint32, and it is refused; a
    // negative width is refused too.
    w.MaxWidthEdit->setText(QStringLiteral("2147483.648"));
    QVERIFY(!w.NextBtn->isEnabled());
    w.MaxWidthEdit->setText(QStringLiteral("-1"));
    QVERIFY(!w.NextBtn->isEnabled());
    w.MaxWidthEdit->setText(QStringLiteral("1.25"));
    QVERIFY(w.NextBtn->isEnabled());
}

void TestPropertyDialogs::sizeWizardAnotherSizeClearsChoice()
{
    const SampleDatabase db = makeSampleDatabase(1, 0);
    TNewSizeFrm w(*db.config);
    tick(w.GroupListbox, QStringLiteral("Group 1"));
    w.NextBtn->click();
    w.NameEdit->setText(QStringLiteral("One"));
    w.NextBtn->click();
    w.CostButtons->button(SizeEntries::PerMetre)->click();
    w.NextBtn->click();
    w.NextBtn->click();
    w.CreateBtn->click();
    w.RepeatBtn->click();
    // Repeat resets the cost choice to -1 as well as clearing the name.
    QCOMPARE(w.CostItem(), -1);
    w.GroupListbox->item(0)->setCheckState(Qt::Unchecked);
    w.NextBtn->setEnabled(true); // the ticks may all go after a size was made
    w.NextBtn->click();
    w.NameEdit->setText(QStringLiteral("Two"));
    w.NextBtn->click();
    QVERIFY(!w.NextBtn->isEnabled()); // no cost item chosen yet
    // Apply still works with no group ticked: the sizes are linked to none.
    w.FinishBtn->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(w.TickedGroupIDs().isEmpty());
    // Only "One" was created; "Two" never reached Create, so Finish keeps one size.
    QCOMPARE(w.NewSizeCount(), 1);
}

void TestPropertyDialogs::editPropertyRenameAndCancel()
{
    const SampleDatabase db = makeSampleDatabase(2, 0);
    // The snapshot is taken before the dialog opens; Cancel must leave it exactly as it is, while
    // the edits go to WorkConfig.
    const QByteArray before = configBytes(*db.config);
    TEditPropFrm w(*db.config);
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Edit property"));
    QCOMPARE(w.PropIDLabel->text(), QStringLiteral("Property ID"));
    // While no row is picked, the label shows the bare "Property ID" and both Apply and Close stay
    // disabled.
    QVERIFY(!w.ApplyBtn->isEnabled());
    QVERIFY(!w.CloseBtn->isEnabled());
    QCOMPARE(w.Listbox->count(), 2);
    choose(w.Listbox, 0);
    QCOMPARE(w.PropIDLabel->text(), QStringLiteral("property ID 0"));
    QCOMPARE(w.NameEdit->text(), QStringLiteral("Hardness"));
    QVERIFY(w.ApplyBtn->isEnabled());
    QVERIFY(w.CloseBtn->isEnabled());
    QCOMPARE(w.PropButtons->checkedId(), 0);
    QVERIFY(w.IntValEdit->isHidden());
    w.NameEdit->setText(QStringLiteral("Toughness"));
    // Leaving a row stores its edits into WorkConfig and into the list text. The original
    // configuration is not touched, and Cancel then throws the edits away.
    choose(w.Listbox, 1);
    QCOMPARE(w.Listbox->item(0)->text(), QStringLiteral("Toughness"));
    QCOMPARE(w.PropButtons->checkedId(), 1);
    QVERIFY(!w.IntValEdit->isHidden());
    QCOMPARE(w.WorkConfig->PropertyNameByID(0), QStringLiteral("Toughness"));
    w.CancelBtn->click();
    QCOMPARE(configBytes(*db.config), before);
}

void TestPropertyDialogs::editPropertyThreeToTwoValued()
{
    const SampleDatabase db = makeSampleDatabase(1, 0);
    RecordingPrompter prompter;
    prompter.answer(Prompter::ResultYes);
    TEditPropFrm w(*db.config);
    choose(w.Listbox, 1); // Finish: Smooth / Rough / Medium
    // Finish has three values; switching it to two and applying clears the intermediate box, and
    // the row stays current.
    w.PropButtons->button(0)->click();
    w.ApplyBtn->click();
    QCOMPARE(w.Listbox->currentRow(), 1);
    QVERIFY(w.IntValEdit->text().isEmpty());
    w.CloseBtn->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // Close asks before it saves; the queued Yes lets the dialog accept and write the changes into
    // the configuration.
    QCOMPARE(prompter.last().text, QStringLiteral("Any property changes you have made will be applied\r"
                                                  "to all materials that use those properties.\r\r"
                                                  "Do you want to do this?"));
    QString name, high, low, intermediate;
    // GetPropertyByID fills the four texts through its reference arguments and returns whether the
    // ID was found.
    QVERIFY(db.config->GetPropertyByID(1, name, high, low, intermediate));
    QCOMPARE(intermediate, QString());
    QCOMPARE(high, QStringLiteral("Smooth"));
}

void TestPropertyDialogs::editPropertyKeepsPictureAndSpareText()
{
    SampleDatabase db = makeSampleDatabase(1, 0);
    // SpareText and a 4 x 3 picture are set directly on the first property, and the test checks
    // that editing other fields keeps both, comparing the picture's BMP bytes.
    TMatProp *prop = db.config->Properties.Objects(0);
    prop->SpareText = QStringLiteral("kept aside");
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    prop->SetPicture(image);
    const QByteArray bmp = prop->Picture->bmpData();
    RecordingPrompter prompter;
    prompter.answer(Prompter::ResultYes);
    TEditPropFrm w(*db.config);
    choose(w.Listbox, 0);
    w.NameEdit->setText(QStringLiteral("Renamed"));
    w.HiValEdit->setText(QStringLiteral("Very hard"));
    w.CloseBtn->click();
    // After Close the property is read again from the configuration instead of through the earlier
    // pointer.
    prop = db.config->Properties.Objects(0);
    QCOMPARE(prop->Name, QStringLiteral("Renamed"));
    QCOMPARE(prop->HighValue, QStringLiteral("Very hard"));
    QCOMPARE(prop->SpareText, QStringLiteral("kept aside"));
    QVERIFY(prop->HasPicture);
    QCOMPARE(prop->Picture->bmpData(), bmp);
}

void TestPropertyDialogs::editPropertySaveAnsweredNo()
{
    const SampleDatabase db = makeSampleDatabase(1, 0);
    const QByteArray before = configBytes(*db.config);
    RecordingPrompter prompter;
    // Answering No keeps the dialog open with result 0, leaves the configuration unchanged and
    // keeps the typed name in its box.
    prompter.answer(Prompter::ResultNo);
    TEditPropFrm w(*db.config);
    w.show();
    choose(w.Listbox, 0);
    w.NameEdit->setText(QStringLiteral("Changed"));
    w.CloseBtn->click();
    QCOMPARE(prompter.count(), 1);
    QVERIFY(w.isVisible());
    QCOMPARE(w.result(), 0);
    QCOMPARE(configBytes(*db.config), before);
    QCOMPARE(w.NameEdit->text(), QStringLiteral("Changed"));
}

void TestPropertyDialogs::editPropertyClickOnShownKeepsTyping()
{
    const SampleDatabase db = makeSampleDatabase(1, 0);
    TEditPropFrm w(*db.config);
    choose(w.Listbox, 0);
    w.NameEdit->setText(QStringLiteral("Typed"));
    // Sending the selection signal again stands for a second click on the current row; it must not
    // reload the row over the typed name.
    emit w.Listbox->itemSelectionChanged(); // a second click on the same row
    QCOMPARE(w.NameEdit->text(), QStringLiteral("Typed"));
}

void TestPropertyDialogs::editPropertyDuplicateIDsStayApart()
{
    SampleDatabase db = makeSampleDatabase(1, 0);
    // A second property with ID 0 is appended as row 2. Editing it must change only that row, so
    // rows are told apart by position, not by ID.
    db.config->AddProperty(0, QStringLiteral("Second zero"), QStringLiteral("Up"), QStringLiteral("Down"), {});
    RecordingPrompter prompter;
    prompter.answer(Prompter::ResultYes);
    TEditPropFrm w(*db.config);
    choose(w.Listbox, 2);
    QCOMPARE(w.NameEdit->text(), QStringLiteral("Second zero"));
    w.NameEdit->setText(QStringLiteral("Second renamed"));
    w.CloseBtn->click();
    QCOMPARE(db.config->Properties.Objects(0)->Name, QStringLiteral("Hardness"));
    QCOMPARE(db.config->Properties.Objects(2)->Name, QStringLiteral("Second renamed"));
}

// The list takes the keyboard focus as the dialog opens; the row that this makes current is
// no choice: nothing is shown until the user picks a row, and the row picked stays picked.
void TestPropertyDialogs::editPropertyShowsOnlyAPickedRow()
{
    const SampleDatabase db = makeSampleDatabase(1, 0);
    TEditPropFrm w(*db.config);
    w.show();
    tabInto(w.Listbox);
    QCOMPARE(w.Listbox->currentRow(), 0);
    QCOMPARE(w.PropIDLabel->text(), QStringLiteral("Property ID"));
    QVERIFY(w.NameEdit->text().isEmpty());
    QVERIFY(!w.ApplyBtn->isEnabled());
    QVERIFY(!w.CloseBtn->isEnabled());
    choose(w.Listbox, 1);
    QCOMPARE(w.NameEdit->text(), QStringLiteral("Finish"));
    QVERIFY(w.ApplyBtn->isEnabled());
    // Clearing the selection does not drop the picked row: the row stays selected and its texts
    // stay shown.
    w.Listbox->clearSelection(); // Ctrl+click on the picked row
    QVERIFY(w.Listbox->item(1)->isSelected());
    QCOMPARE(w.NameEdit->text(), QStringLiteral("Finish"));
}

namespace {

// Sizes that a plain show and store would alter: 2403 mm, a cost type written by another
// program, a duplicate ID.
void addAwkwardSizes(TConfiguration &config)
{
    config.AddSize(DbFixture::makeSize(2, 2, QStringLiteral("Odd length"), 1203, 2403));
    config.AddSize(DbFixture::makeSize(3, 5, QStringLiteral("Type five"), 750, 1999));
    // The Duplicate size reuses ID 2 and has a width of 0.
    config.AddSize(DbFixture::makeSize(2, 1, QStringLiteral("Duplicate"), 0, 1005));
}

} // namespace

void TestPropertyDialogs::editSizesVisitAllIsByteIdentical()
{
    SampleDatabase db = makeSampleDatabase(1, 0);
    addAwkwardSizes(*db.config);
    const QByteArray before = configBytes(*db.config);
    RecordingPrompter prompter;
    prompter.answer(Prompter::ResultYes);
    TEditSizeFrm w(*db.config);
    w.show(); // opens on the first size
    QCOMPARE(w.windowTitle(), QStringLiteral("Edit sizes"));
    QCOMPARE(w.Listbox->currentRow(), 0);
    QVERIFY(w.ApplyBtn->isEnabled());
    // The first row is a sample size with cost per metre, so only its length is shown and the
    // width box is hidden.
    QCOMPARE(w.SizeIDLabel->text(), QStringLiteral("Size ID: 0"));
    QCOMPARE(w.CTLabel->text(), QStringLiteral("CostType per metre"));
    QCOMPARE(w.MaxLengthEdit->text(), QStringLiteral("2.40"));
    QVERIFY(w.MaxWidthEdit->isHidden());
    // Visiting a row stores it when it is left, yet none may change, even though the shown texts
    // are rounded: 2403 mm shows as 2.40 and 1005 mm as 1.01.
    for (int i = 1; i < w.Listbox->count(); ++i)
        choose(w.Listbox, i);
    QCOMPARE(w.MaxLengthEdit->text(), QStringLiteral("1.01")); // 1005 mm
    choose(w.Listbox, 3);
    QCOMPARE(w.CTLabel->text(), QStringLiteral("CostType each"));
    // Cost type 5 is labelled each, yet a width is shown as for a per square metre size, with 750
    // mm as 0.75.
    QVERIFY(!w.MaxWidthEdit->isHidden()); // shown as per square metre
    QCOMPARE(w.MaxWidthEdit->text(), QStringLiteral("0.75"));
    w.ApplyBtn->click();
    w.CloseBtn->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Any size changes you have made will be applied\r"
                                                          "to all materials that use those sizes.\r\r"
                                                          "Do you want to do this?")});
    // Apply, Close and the confirmed save leave the bytes as they were, so rounded display values
    // and the unknown cost type are not written back.
    QCOMPARE(configBytes(*db.config), before);
}

void TestPropertyDialogs::editSizesRefusesUnreadable_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("leaving") << "leave";
    QTest::newRow("apply") << "apply";
    QTest::newRow("save") << "save";
}

void TestPropertyDialogs::editSizesRefusesUnreadable()
{
    QFETCH(QString, how);
    SampleDatabase db = makeSampleDatabase(1, 0);
    const QByteArray before = configBytes(*db.config);
    RecordingPrompter prompter;
    // setFallback answers Yes to every prompt that has no queued answer, so any confirmation would
    // let the save go through; the test shows that the refusal comes first.
    prompter.setFallback(Prompter::ResultYes);
    TEditSizeFrm w(*db.config);
    w.show();
    w.NameEdit->setText(QStringLiteral("Renamed"));
    w.MaxLengthEdit->setText(QStringLiteral("2..4")); // as pasted
    // The three rows leave the edited row by picking another row, by Apply and by Close, and each
    // must refuse the unreadable length.
    if (how == QLatin1String("leave"))
        choose(w.Listbox, 1);
    else if (how == QLatin1String("apply"))
        w.ApplyBtn->click();
    else
        w.CloseBtn->click();
    QCOMPARE(prompter.texts().last(), QStringLiteral("The maximum sizes must be numbers of metres, for example 2.4."));
    QCOMPARE(w.Listbox->currentRow(), 0);
    // Both the list's current row and LastIndex stay at 0, and the unreadable text stays in its
    // box.
    QCOMPARE(w.LastIndex, 0);
    QCOMPARE(w.MaxLengthEdit->text(), QStringLiteral("2..4"));
    QCOMPARE(w.result(), 0);
    // The valid new name is not stored in WorkConfig either, so a row is stored whole or not at
    // all.
    QCOMPARE(w.WorkConfig->SizeName(0), QStringLiteral("25 x 50"));
    QCOMPARE(configBytes(*db.config), before);
}

void TestPropertyDialogs::editSizesChangedEntryKeepsOtherMillimetres()
{
    SampleDatabase db = makeSampleDatabase(1, 0);
    addAwkwardSizes(*db.config);
    RecordingPrompter prompter;
    prompter.answer(Prompter::ResultYes);
    TEditSizeFrm w(*db.config);
    w.show();
    choose(w.Listbox, 2); // "Odd length": 1203 x 2403
    // Only the edited width is converted, 1.5 to 1500 mm; the untouched length keeps its 2403 mm
    // even though it is shown as 2.40.
    w.MaxWidthEdit->setText(QStringLiteral("1.5"));
    choose(w.Listbox, 0);
    w.NameEdit->setText(QString()); // an emptied name is stored empty
    w.CloseBtn->click();
    TSizeInfo info = db.config->GetSizeInfo(2);
    QCOMPARE(info.MaxWidth, 1500);
    QCOMPARE(info.MaxLength, 2403);
    QCOMPARE(db.config->SizeName(0), QString());
    // Emptying the name changes only the name, and the size keeps ID 0.
    QCOMPARE(db.config->SizeID(0), 0);
}

void TestPropertyDialogs::deleteDialogModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("selected");
    QTest::newRow("property") << 1 << "Delete property" << "Select the property you want to delete."
                              << "Deleting a property will also delete this\nproperty from all the materials in the\ndatabase."
                              << "Selected property: Finish";
    QTest::newRow("size") << 2 << "Delete size" << "Select the size you want to delete."
                          << "Deleting a size will also delete this\nsize from all the materials in the\ndatabase."
                          << "Selected size: Offcut";
}

void TestPropertyDialogs::deleteDialogModes()
{
    QFETCH(int, mode);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(QString, warning);
    QFETCH(QString, selected);
    const SampleDatabase db = makeSampleDatabase(1, 0);
    RecordingPrompter prompter;
    prompter.answer(Prompter::ResultYes);
    TDelPropSizeFrm w(*db.config);
    // Before SetMode, Mode is 0 and the label is empty. SetMode chooses the texts, the picture in
    // Image1 and the listed items: properties for 1 and sizes for 2.
    QCOMPARE(w.Mode, 0);
    QVERIFY(w.DeleteLabel->text().isEmpty());
    w.SetMode(mode);
    QCOMPARE(w.Mode, mode);
    QCOMPARE(w.windowTitle(), caption);
    QCOMPARE(w.TitleLabel->text(), title);
    QCOMPARE(w.ApplyBtn->text(), caption);
    QCOMPARE(w.WarnLabel->text(), warning);
    QVERIFY(!w.Image1->pixmap().isNull());
    QVERIFY(!w.ApplyBtn->isEnabled());
    QCOMPARE(w.Listbox->count(), 2);
    choose(w.Listbox, 1);
    QCOMPARE(w.DeleteLabel->text(), selected);
    QVERIFY(w.ApplyBtn->isEnabled());
    // Apply asks "Confirm delete" with Yes and Cancel; Yes accepts the dialog, and SelectedID then
    // gives the ID of the picked row, 1 here.
    w.ApplyBtn->click();
    QCOMPARE(prompter.last().text, QStringLiteral("Confirm delete"));
    QCOMPARE(prompter.last().buttons, Prompter::Yes | Prompter::Cancel);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(w.SelectedID(), 1);
}

void TestPropertyDialogs::deleteDialogCancelKeepsSelection()
{
    const SampleDatabase db = makeSampleDatabase(1, 0);
    RecordingPrompter prompter;
    // Cancel at the confirmation keeps the dialog open with the picked row and its ID unchanged.
    prompter.answer(Prompter::ResultCancel);
    TDelPropSizeFrm w(*db.config);
    w.SetMode(1);
    w.show();
    choose(w.Listbox, 0);
    w.ApplyBtn->click();
    QVERIFY(w.isVisible());
    QCOMPARE(w.result(), 0);
    QCOMPARE(w.Listbox->currentRow(), 0);
    QCOMPARE(w.SelectedID(), 0);
}

void TestPropertyDialogs::deleteDialogNamesOnlyAPickedRow_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("property") << 1;
    QTest::newRow("size") << 2;
}

// The list takes the keyboard focus as the dialog opens; the row that this makes current is
// no choice: the label stays empty and the delete button disabled until the user picks a
// row, and that row is the one deleted.
void TestPropertyDialogs::deleteDialogNamesOnlyAPickedRow()
{
    QFETCH(int, mode);
    const SampleDatabase db = makeSampleDatabase(1, 0);
    RecordingPrompter prompter;
    prompter.answer(Prompter::ResultYes);
    TDelPropSizeFrm w(*db.config);
    w.SetMode(mode);
    w.show();
    tabInto(w.Listbox);
    QCOMPARE(w.Listbox->currentRow(), 0);
    QVERIFY(w.DeleteLabel->text().isEmpty());
    QVERIFY(!w.ApplyBtn->isEnabled());
    choose(w.Listbox, 1);
    QVERIFY(w.ApplyBtn->isEnabled());
    // Unlike the edit dialog, clearing the selection here empties the label and disables delete,
    // so a row must be picked again before Apply.
    w.Listbox->clearSelection(); // Ctrl+click on the picked row
    QVERIFY(w.DeleteLabel->text().isEmpty());
    QVERIFY(!w.ApplyBtn->isEnabled());
    choose(w.Listbox, 1);
    w.ApplyBtn->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(w.SelectedID(), 1);
}

void TestPropertyDialogs::helpContexts()
{
    const SampleDatabase db = makeSampleDatabase(1, 0);
    TNewPropFrm newProp(*db.config);
    TNewSizeFrm newSize(*db.config);
    TEditPropFrm editProp(*db.config);
    TEditSizeFrm editSizes(*db.config);
    TDelPropSizeFrm deleteProp(*db.config);
    deleteProp.SetMode(1);
    TDelPropSizeFrm deleteSize(*db.config);
    deleteSize.SetMode(2);
    // Each dialog reports its own help context, and the delete dialog reports a different one for
    // each of its two modes.
    QCOMPARE(HelpRouter::helpContext(&newProp), 1190);
    QCOMPARE(HelpRouter::helpContext(&newSize), 1210);
    QCOMPARE(HelpRouter::helpContext(&editProp), 1200);
    QCOMPARE(HelpRouter::helpContext(&editSizes), 1220);
    QCOMPARE(HelpRouter::helpContext(&deleteProp), 1291);
    QCOMPARE(HelpRouter::helpContext(&deleteSize), 1293);
}

void TestPropertyDialogs::firstIDsOfEmptyLists()
{
    // With one group and no properties or sizes, both numberings start at 0.
    TConfiguration config;
    config.AddGroup(1, QStringLiteral("Only"));
    TNewPropFrm newProp(config);
    TNewSizeFrm newSize(config);
    QCOMPARE(newProp.PropIDLabel->text(), QStringLiteral("New property ID: 0"));
    QCOMPARE(newSize.SizeIDLabel->text(), QStringLiteral("New size ID: 0"));
}

void TestPropertyDialogs::editPropertyEqualValuesPassOnlyByLeaving()
{
    const SampleDatabase db = makeSampleDatabase(1, 0);
    RecordingPrompter prompter;
    TEditPropFrm w(*db.config);
    choose(w.Listbox, 0);
    w.LowValEdit->setText(QStringLiteral("Hard"));
    // Apply tests the values: the low value now equals another of the row's values, so Apply
    // refuses and WorkConfig keeps "Soft".
    w.ApplyBtn->click();
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("The names for the property values must be different.")});
    QCOMPARE(w.WorkConfig->Properties.Objects(0)->LowValue, QStringLiteral("Soft"));
    choose(w.Listbox, 1); // leaving stores without a test
    QCOMPARE(w.WorkConfig->Properties.Objects(0)->LowValue, QStringLiteral("Hard"));
    // The queued Yes confirms the save, so the equal values, stored on leaving the row, reach the
    // configuration.
    prompter.answer(Prompter::ResultYes);
    w.CloseBtn->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(db.config->Properties.Objects(0)->LowValue, QStringLiteral("Hard"));
}

void TestPropertyDialogs::unstorableTextsRefused_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("property wizard") << "new property";
    QTest::newRow("size wizard") << "new size";
    QTest::newRow("edit property") << "edit property";
    QTest::newRow("edit sizes") << "edit sizes";
}

void TestPropertyDialogs::unstorableTextsRefused()
{
    QFETCH(QString, dialog);
    const SampleDatabase db = makeSampleDatabase(1, 0);
    const QByteArray before = configBytes(*db.config);
    // U+2192, a right arrow, lies outside code page 1252, so each dialog must refuse this text
    // before it stores it.
    const QString arrow = QStringLiteral("Left \u2192 right");
    RecordingPrompter prompter;
    prompter.setFallback(Prompter::ResultYes);
    // Each row puts the arrow in where that dialog would store it: a value at Finish, a size name
    // at Create, and in the two editing dialogs a name on leaving the row and then at Close.
    if (dialog == QLatin1String("new property")) {
        TNewPropFrm w(*db.config);
        tick(w.GroupListbox, QStringLiteral("Group 1"));
        w.NextBtn->click();
        w.NameEdit->setText(QStringLiteral("Grain"));
        w.NextBtn->click();
        w.ValueButtons->button(0)->click();
        w.NextBtn->click();
        w.HiValEdit->setText(arrow);
        w.LowValEdit->setText(QStringLiteral("Plain"));
        w.NextBtn->click();
        w.FinishBtn->click();
        QCOMPARE(w.result(), 0);
    } else if (dialog == QLatin1String("new size")) {
        TNewSizeFrm w(*db.config);
        tick(w.GroupListbox, QStringLiteral("Group 1"));
        w.NextBtn->click();
        w.NameEdit->setText(arrow);
        w.NextBtn->click();
        w.CostButtons->button(SizeEntries::Each)->click();
        w.NextBtn->click();
        w.CreateBtn->click();
        QCOMPARE(w.NewSizeCount(), 0);
    } else if (dialog == QLatin1String("edit property")) {
        TEditPropFrm w(*db.config);
        choose(w.Listbox, 0);
        w.NameEdit->setText(arrow);
        choose(w.Listbox, 1);
        // The refused row stays current, and Close is refused as well.
        QCOMPARE(w.Listbox->currentRow(), 0);
        w.CloseBtn->click();
        QCOMPARE(w.result(), 0);
    } else {
        TEditSizeFrm w(*db.config);
        w.show();
        w.NameEdit->setText(arrow);
        choose(w.Listbox, 1);
        QCOMPARE(w.Listbox->currentRow(), 0);
        w.CloseBtn->click();
        QCOMPARE(w.result(), 0);
    }
    QVERIFY(!prompter.isEmpty());
    // The first prompt is the code-page refusal, of kind Information. The size save confirmation
    // never appears, and the configuration bytes stay unchanged.
    QVERIFY(prompter.texts().first().contains(QStringLiteral("cannot be stored in code page 1252")));
    QCOMPARE(prompter.boxes().first().kind, Prompter::Kind::Information);
    QVERIFY(!prompter.texts().contains(QStringLiteral("Any size changes you have made will be applied\r"
                                                      "to all materials that use those sizes.\r\r"
                                                      "Do you want to do this?")));
    QCOMPARE(configBytes(*db.config), before);
}

QTEST_MAIN(TestPropertyDialogs)
#include "tst_propertydialogs.moc"
