/*
 * Tests the three-page wizard that adds a user-defined item to a cutting list. The first page
 * takes a name and a size name, the second a unit cost and a cost rule, and the third a length
 * and, for some rules, a width. init() gives each test a fresh parent, list and RecordingPrompter.
 * Each test then drives the wizard's edits, radio buttons and buttons directly. It checks which
 * buttons are enabled, the live cost preview, any message the prompter captured, and what Apply
 * adds to the list. toCostPage() is the shared first step for every test that starts on the cost
 * page.
 */
#include "addextra.h"
#include "cuttinglist.h"
#include "recordingprompter.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Finds a radio button by object name anywhere under parent. A missing name ends the whole run
// through qFatal, so a test never dereferences a null button.
QRadioButton *radio(QObject *parent, const QString &name)
{
    auto *b = parent->findChild<QRadioButton *>(name);
    if (!b)
        qFatal("no button %s", qPrintable(name));
    return b;
}

} // namespace

class TestAddExtra : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsOnNames();
    void namesNeedBoth();
    void pencePerMetre();
    void goingBackUpdatesPreview();
    void poundsPenceSwitch();
    void switchErrorKeepsText();
    void eachRule();
    void squareMetreNeedsBoth();
    void tinyLength();
    void staleApply_data();
    void staleApply();
    void keyFilters();
    void refusesCharactersAProjectCannotHold();
    void otherCurrencyStillPoundsAndPence();
    void cancelAndEscape();

private:
    // Fills the names and goes to the cost page.
    void toCostPage(TAddExtraFrm &wizard, const QString &name = QStringLiteral("Glue"),
                    const QString &size = QStringLiteral("Tube"));

    // Made again in init() for each test. switchErrorKeepsText and
    // refusesCharactersAProjectCannotHold read the messages it captured during the test.
    std::unique_ptr<RecordingPrompter> m_prompter;
    std::unique_ptr<TCuttingList> m_list;
    std::unique_ptr<QWidget> m_parent;
};

void TestAddExtra::init()
{
    m_prompter = std::make_unique<RecordingPrompter>();
    m_list = std::make_unique<TCuttingList>();
    m_parent = std::make_unique<QWidget>();
}

void TestAddExtra::cleanup()
{
    // Released in reverse order of creation: parent, then list, then prompter.
    m_parent.reset();
    m_list.reset();
    m_prompter.reset();
}

// The cost-page tests need both names filled, then Next enabled, then one click landing on Tab2.
// QVERIFY and QCOMPARE here return only from this helper, not from the calling test.
void TestAddExtra::toCostPage(TAddExtraFrm &wizard, const QString &name, const QString &size)
{
    wizard.NameEdit->setText(name);
    wizard.SizeEdit->setText(size);
    QVERIFY(wizard.NextBtn->isEnabled());
    wizard.NextBtn->click();
    QCOMPARE(wizard.PC->currentWidget(), wizard.Tab2);
}

void TestAddExtra::startsOnNames()
{
    // Starting state: names page shown, all three buttons off, cost unit index 0, no cost rule
    // chosen (-1), zero cost and length, millimetre radios checked for both sizes.
    TAddExtraFrm wizard(m_parent.get(), *m_list);
    QCOMPARE(wizard.parentWidget(), m_parent.get());
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Add user defined item to cutting list"));
    QCOMPARE(wizard.PC->currentWidget(), wizard.Tab1);
    QVERIFY(!wizard.NextBtn->isEnabled());
    QVERIFY(!wizard.BackBtn->isEnabled());
    QVERIFY(!wizard.OKBtn->isEnabled());
    QCOMPARE(wizard.OKBtn->text(), QStringLiteral("Apply"));
    QCOMPARE(wizard.CostUnitIndex(), 0);
    QCOMPARE(wizard.CostTypeIndex(), -1);
    QCOMPARE(wizard.ExtraUnitCost, 0.0);
    QCOMPARE(wizard.ExtraLength, 0.0);
    QVERIFY(wizard.mmLengthRB->isChecked());
    QVERIFY(wizard.mmWidthRB->isChecked());
}

void TestAddExtra::namesNeedBoth()
{
    TAddExtraFrm wizard(m_parent.get(), *m_list);
    wizard.NameEdit->setText(QStringLiteral("Glue"));
    QVERIFY(!wizard.NextBtn->isEnabled());
    wizard.SizeEdit->setText(QStringLiteral("Tube"));
    QVERIFY(wizard.NextBtn->isEnabled());
    // Enter in the name goes to the size name and presses nothing.
    wizard.show();
    wizard.activateWindow();
    wizard.NameEdit->setFocus();
    QTest::keyClick(wizard.NameEdit, Qt::Key_Return);
    QVERIFY(wizard.isVisible());
    QCOMPARE(wizard.PC->currentWidget(), wizard.Tab1);
}

void TestAddExtra::pencePerMetre()
{
    TAddExtraFrm wizard(m_parent.get(), *m_list);
    toCostPage(wizard);
    QVERIFY(wizard.BackBtn->isEnabled());
    QVERIFY(!wizard.NextBtn->isEnabled());
    radio(&wizard, "CostUnitRG1")->setChecked(true);
    wizard.UnitCostEdit->setText(QStringLiteral("45"));
    // The unit cost is recomputed as the text changes. In pence, 45 becomes 0.45.
    QCOMPARE(wizard.ExtraUnitCost, 0.45);
    QVERIFY(!wizard.NextBtn->isEnabled());
    // Next needs a cost rule as well as a cost. This first rule radio is stored below as CostType
    // 1.
    radio(&wizard, "CostTypeRG0")->setChecked(true);
    QVERIFY(wizard.NextBtn->isEnabled());
    wizard.NextBtn->click();
    QCOMPARE(wizard.PC->currentWidget(), wizard.Tab3);
    // The per-metre rule asks only for a length, so the width group stays hidden.
    QVERIFY(!wizard.WidthGB->isVisibleTo(&wizard));
    QVERIFY(!wizard.OKBtn->isEnabled());
    wizard.LengthEdit->setText(QStringLiteral("1200"));
    // 1200 mm is 1.2 m, and 1.2 × 0.45 = 0.54, previewed as 54p. Apply turns on once the length is
    // given.
    QCOMPARE(wizard.TotalCostLabel->text(), QStringLiteral("Cost: 54p"));
    QVERIFY(wizard.OKBtn->isEnabled());
    wizard.OKBtn->click();
    // Apply ends the dialog with result 1. cancelAndEscape expects 2 when it is closed without
    // adding.
    QCOMPARE(wizard.result(), 1);
    QCOMPARE(m_list->Count(), 1);
    const TCuttingListItem *item = m_list->GetItem(0);
    QCOMPARE(item->Name, QStringLiteral("Glue"));
    QCOMPARE(item->SizeText, QStringLiteral("Tube"));
    QCOMPARE(item->CostType, 1);
    QCOMPARE(item->UnitCost, 0.45);
    QCOMPARE(item->Length, 1200);
    QCOMPARE(item->Width, 0);
    QCOMPARE(item->Quantity, 1);
    QVERIFY(item->Description.isEmpty());
}

// The length typed on page three survives a trip back to the cost page. Changing the cost there
// recomputes the preview at once: 1.2 m × 0.50 = 0.60, shown as 60p. The new cost reaches the
// stored item.
void TestAddExtra::goingBackUpdatesPreview()
{
    TAddExtraFrm wizard(m_parent.get(), *m_list);
    toCostPage(wizard);
    radio(&wizard, "CostUnitRG1")->setChecked(true);
    wizard.UnitCostEdit->setText(QStringLiteral("45"));
    radio(&wizard, "CostTypeRG0")->setChecked(true);
    wizard.NextBtn->click();
    wizard.LengthEdit->setText(QStringLiteral("1200"));
    wizard.BackBtn->click();
    QCOMPARE(wizard.PC->currentWidget(), wizard.Tab2);
    QVERIFY(wizard.NextBtn->isEnabled());
    wizard.UnitCostEdit->setText(QStringLiteral("50"));
    QCOMPARE(wizard.TotalCostLabel->text(), QStringLiteral("Cost: 60p"));
    wizard.NextBtn->click();
    QCOMPARE(wizard.LengthEdit->text(), QStringLiteral("1200"));
    wizard.OKBtn->click();
    QCOMPARE(m_list->GetItem(0)->UnitCost, 0.5);
}

// Switching the unit radio rewrites the text (2.50 pounds becomes 250 pence and back).
// ExtraUnitCost stays 2.5 throughout.
void TestAddExtra::poundsPenceSwitch()
{
    TAddExtraFrm wizard(m_parent.get(), *m_list);
    toCostPage(wizard);
    wizard.UnitCostEdit->setText(QStringLiteral("2.50"));
    QCOMPARE(wizard.ExtraUnitCost, 2.5);
    radio(&wizard, "CostUnitRG1")->setChecked(true);
    QCOMPARE(wizard.UnitCostEdit->text(), QStringLiteral("250"));
    QCOMPARE(wizard.ExtraUnitCost, 2.5);
    radio(&wizard, "CostUnitRG0")->setChecked(true);
    QCOMPARE(wizard.UnitCostEdit->text(), QStringLiteral("2.50"));
    QCOMPARE(wizard.ExtraUnitCost, 2.5);
}

// A lone "." counts as zero cost. Switching to pence cannot convert it, so exactly one message
// names the text and the edit is left as typed.
void TestAddExtra::switchErrorKeepsText()
{
    TAddExtraFrm wizard(m_parent.get(), *m_list);
    toCostPage(wizard);
    wizard.UnitCostEdit->setText(QStringLiteral("."));
    QCOMPARE(wizard.ExtraUnitCost, 0.0);
    radio(&wizard, "CostUnitRG1")->setChecked(true);
    QCOMPARE(m_prompter->count(), 1);
    QCOMPARE(m_prompter->last().text, QStringLiteral("'.' is not a valid number"));
    QCOMPARE(wizard.UnitCostEdit->text(), QStringLiteral("."));
}

// The third rule radio, stored as CostType 4, needs no length. Apply is enabled on the cost page
// itself, Next stays off, and the item gets zero length and width.
void TestAddExtra::eachRule()
{
    TAddExtraFrm wizard(m_parent.get(), *m_list);
    toCostPage(wizard);
    radio(&wizard, "CostTypeRG2")->setChecked(true);
    QVERIFY(!wizard.OKBtn->isEnabled());
    wizard.UnitCostEdit->setText(QStringLiteral("3"));
    QVERIFY(wizard.OKBtn->isEnabled());
    QVERIFY(!wizard.NextBtn->isEnabled());
    QCOMPARE(wizard.PC->currentWidget(), wizard.Tab2);
    wizard.OKBtn->click();
    const TCuttingListItem *item = m_list->GetItem(0);
    QCOMPARE(item->CostType, 4);
    QCOMPARE(item->UnitCost, 3.0);
    QCOMPARE(item->Length, 0);
    QCOMPARE(item->Width, 0);
}

// The second rule (CostType 2) needs both sizes. With only a length, the preview is a bare "Cost:
// " and Apply is off. With the width switched to metres, 0.5 m is stored as 500 mm, and 1.2 m ×
// 0.5 m × 10 = 6.00.
void TestAddExtra::squareMetreNeedsBoth()
{
    TAddExtraFrm wizard(m_parent.get(), *m_list);
    toCostPage(wizard);
    wizard.UnitCostEdit->setText(QStringLiteral("10"));
    radio(&wizard, "CostTypeRG1")->setChecked(true);
    wizard.NextBtn->click();
    QVERIFY(wizard.WidthGB->isVisibleTo(&wizard));
    wizard.LengthEdit->setText(QStringLiteral("1200"));
    QCOMPARE(wizard.TotalCostLabel->text(), QStringLiteral("Cost: "));
    QVERIFY(!wizard.OKBtn->isEnabled());
    wizard.mWidthRB->setChecked(true);
    wizard.WidthEdit->setText(QStringLiteral("0.5"));
    QCOMPARE(wizard.TotalCostLabel->text(), QStringLiteral("Cost: \u00A36.00"));
    QVERIFY(wizard.OKBtn->isEnabled());
    wizard.OKBtn->click();
    QCOMPARE(m_list->GetItem(0)->CostType, 2);
    QCOMPARE(m_list->GetItem(0)->Width, 500);
    QCOMPARE(m_list->GetItem(0)->Length, 1200);
}

// 0.0004 m at 10 per metre is 0.004, previewed as 0p. Apply stays off for this length.
void TestAddExtra::tinyLength()
{
    TAddExtraFrm wizard(m_parent.get(), *m_list);
    toCostPage(wizard);
    wizard.UnitCostEdit->setText(QStringLiteral("10"));
    radio(&wizard, "CostTypeRG0")->setChecked(true);
    wizard.NextBtn->click();
    wizard.mLengthRB->setChecked(true);
    wizard.LengthEdit->setText(QStringLiteral("0.0004"));
    QCOMPARE(wizard.TotalCostLabel->text(), QStringLiteral("Cost: 0p"));
    QVERIFY(!wizard.OKBtn->isEnabled());
}

// Each row first reaches an enabled Apply with cost 3 and the third rule, then removes one thing
// Apply relied on.
void TestAddExtra::staleApply_data()
{
    QTest::addColumn<int>("sequence");
    QTest::newRow("each, then the cost emptied") << 0;
    QTest::newRow("per metre after each, fields empty") << 1;
    QTest::newRow("size name cleared after going back") << 2;
}

void TestAddExtra::staleApply()
{
    QFETCH(int, sequence);
    TAddExtraFrm wizard(m_parent.get(), *m_list);
    toCostPage(wizard);
    wizard.UnitCostEdit->setText(QStringLiteral("3"));
    radio(&wizard, "CostTypeRG2")->setChecked(true);
    QVERIFY(wizard.OKBtn->isEnabled());
    // The three cases are: the cost emptied; the rule changed to per metre with no length entered
    // yet; the size name cleared after going back. In each case Apply must turn off and nothing is
    // added.
    switch (sequence) {
    case 0:
        wizard.UnitCostEdit->clear();
        break;
    case 1:
        radio(&wizard, "CostTypeRG0")->setChecked(true);
        break;
    case 2:
        wizard.BackBtn->click();
        wizard.SizeEdit->clear();
        break;
    }
    QVERIFY(!wizard.OKBtn->isEnabled());
    QVERIFY(m_list->Count() == 0);
}

// Typed keys are filtered per field. In pounds the letter is dropped (2.5x gives 2.5). In pence
// the point is dropped (4.5 gives 45). With length in metres its point is kept, while the width,
// still in millimetres, drops it (6.0 gives 60).
void TestAddExtra::keyFilters()
{
    TAddExtraFrm wizard(m_parent.get(), *m_list);
    toCostPage(wizard);
    QTest::keyClicks(wizard.UnitCostEdit, QStringLiteral("2.5x"));
    QCOMPARE(wizard.UnitCostEdit->text(), QStringLiteral("2.5"));
    wizard.UnitCostEdit->clear();
    radio(&wizard, "CostUnitRG1")->setChecked(true);
    QTest::keyClicks(wizard.UnitCostEdit, QStringLiteral("4.5"));
    QCOMPARE(wizard.UnitCostEdit->text(), QStringLiteral("45"));
    radio(&wizard, "CostTypeRG1")->setChecked(true);
    wizard.NextBtn->click();
    wizard.mLengthRB->setChecked(true);
    QTest::keyClicks(wizard.LengthEdit, QStringLiteral("1.2"));
    QTest::keyClicks(wizard.WidthEdit, QStringLiteral("6.0"));
    QCOMPARE(wizard.LengthEdit->text(), QStringLiteral("1.2"));
    QCOMPARE(wizard.WidthEdit->text(), QStringLiteral("60"));
    wizard.mLengthRB->setChecked(false);
    // Going back to millimetres converts the length text: 1.2 m becomes 1200.
    wizard.mmLengthRB->setChecked(true);
    QCOMPARE(wizard.LengthEdit->text(), QStringLiteral("1200"));
}

void TestAddExtra::refusesCharactersAProjectCannotHold()
{
    TAddExtraFrm wizard(m_parent.get(), *m_list);
    // The name holds a character outside code page 1252.
    toCostPage(wizard, QStringLiteral("Resistor 10\u03A9"));
    wizard.UnitCostEdit->setText(QStringLiteral("3"));
    radio(&wizard, "CostTypeRG2")->setChecked(true);
    // Apply refuses it with one information message that quotes the character in double quotes.
    // The dialog stays open (result 0) and the list is unchanged. Apply can be pressed again after
    // the name is corrected.
    wizard.OKBtn->click();
    QCOMPARE(m_prompter->count(), 1);
    QCOMPARE(m_prompter->last().kind, Prompter::Kind::Information);
    QVERIFY(m_prompter->last().text.contains(QStringLiteral("\"\u03A9\"")));
    QCOMPARE(wizard.result(), 0);
    QCOMPARE(m_list->Count(), 0);
    // Characters of code page 1252 are kept.
    wizard.NameEdit->setText(QStringLiteral("Caf\u00E9 \u20AC"));
    wizard.OKBtn->click();
    QCOMPARE(m_list->Count(), 1);
    QCOMPARE(m_list->GetItem(0)->Name, QStringLiteral("Caf\u00E9 \u20AC"));
}

// The unit labels read pounds and pence. 1.5 m at 2 per metre = 3.00 is previewed with the pound
// sign.
void TestAddExtra::otherCurrencyStillPoundsAndPence()
{
    TAddExtraFrm wizard(m_parent.get(), *m_list);
    toCostPage(wizard);
    QCOMPARE(radio(&wizard, "CostUnitRG0")->text(), QStringLiteral("pounds"));
    QCOMPARE(radio(&wizard, "CostUnitRG1")->text(), QStringLiteral("pence"));
    wizard.UnitCostEdit->setText(QStringLiteral("2"));
    radio(&wizard, "CostTypeRG0")->setChecked(true);
    wizard.NextBtn->click();
    wizard.LengthEdit->setText(QStringLiteral("1500"));
    QCOMPARE(wizard.TotalCostLabel->text(), QStringLiteral("Cost: \u00A33.00"));
}

void TestAddExtra::cancelAndEscape()
{
    TAddExtraFrm wizard(m_parent.get(), *m_list);
    // A zero-delay single shot runs only once exec() has started its event loop, so the key or
    // click reaches the running modal dialog.
    QTimer::singleShot(0, &wizard, [&] { QTest::keyClick(&wizard, Qt::Key_Escape); });
    // Escape and Cancel both end exec() with 2 and add nothing. The same wizard can be exec()'d a
    // second time.
    QCOMPARE(wizard.exec(), 2);
    QTimer::singleShot(0, &wizard, [&] { wizard.CancelBtn->click(); });
    QCOMPARE(wizard.exec(), 2);
    QCOMPARE(m_list->Count(), 0);
}

QTEST_MAIN(TestAddExtra)
#include "tst_addextra.moc"
