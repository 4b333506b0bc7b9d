/*
 * Tests the cutting-list add/edit dialog TCutDlgFrm and its oversize warning TBadSizeFrm by
 * building them over a fresh TCuttingList and driving their widgets, either directly or with QTest
 * key events. Each test then checks the labels, enabled states, modal results and the rows written
 * to the list. init gives every test slot a new list, parent widget and prompter and resets the
 * default locale to C, and cleanup releases them. Modal warnings are answered through pressAdd,
 * which queues a zero-delay timer before clicking Add so that the answer runs inside the warning's
 * own event loop. Data-driven slots pair a _data function of named rows with a body that fetches
 * those columns.
 */
#include "badsize.h"
#include "configuration.h"
#include "cutdialog.h"
#include "cuttinglist.h"
#include "recordingprompter.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Builds the size limits passed to PrepareAdd; in the tests below a zero MaxWidth or MaxLength
// means that dimension is not checked.
TSizeInfo sizeInfo(qint32 costType, qint32 maxWidth, qint32 maxLength)
{
    TSizeInfo info;
    info.CostType = costType;
    info.MaxWidth = maxWidth;
    info.MaxLength = maxLength;
    return info;
}

template <typename W>
W *child(QObject *parent, const char *name)
{
    // findChild matches on objectName, so the name must be the widget's object name, not its
    // visible text.
    W *w = parent->findChild<W *>(QLatin1String(name));
    // qFatal aborts the whole run, so a renamed widget fails loudly here instead of causing a null
    // dereference later.
    if (!w)
        qFatal("no child %s", name);
    return w;
}

QString labelText(QObject *parent, const char *name)
{
    return child<QLabel>(parent, name)->text();
}

// UnitCost is in pounds here (2.5 prints as £2.50), while PrepareAdd takes pence: 1250 becomes a
// stored UnitCost of 12.5.
std::unique_ptr<TCuttingListItem> row(qint32 costType, qint32 length, qint32 width, qint32 quantity,
                                      double unitCost = 2.5)
{
    auto item = std::make_unique<TCuttingListItem>();
    item->Name = QStringLiteral("Oak");
    item->SizeText = QStringLiteral("Strip");
    item->CostType = costType;
    item->Length = length;
    item->Width = width;
    item->Quantity = quantity;
    item->UnitCost = unitCost;
    return item;
}

// Presses "Add" and, when the size warning opens, records its text and closes it with
// answer. Returns the warning's text ("" when none opened).
QString pressAdd(TCutDlgFrm &dialog, int answer)
{
    QString warning;
    bool answered = false;
    // The timer cannot fire until an event loop runs: a warning opened by Add runs its own modal
    // loop, so the lambda finds it there and ends that loop. If no warning opens, the timer fires
    // during processEvents below, finds nothing, and warning stays empty.
    QTimer::singleShot(0, &dialog, [&] {
        if (auto *bad = dialog.findChild<TBadSizeFrm *>()) {
            warning = bad->Label1->text();
            // Answer 2 is delivered through reject(), as closing the form does; any other answer
            // goes straight to done(answer).
            if (answer == 2)
                bad->reject();
            else
                bad->done(answer);
            answered = true;
        }
    });
    dialog.AddBtn->click();
    // Flushes the pending timer when Add finished without opening a warning, so it cannot fire
    // during a later test.
    QCoreApplication::processEvents();
    Q_UNUSED(answered);
    return warning;
}

} // namespace

class TestCutDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsEmpty();
    void squareMetreLimits_data();
    void squareMetreLimits();
    void warningAnswers_data();
    void warningAnswers();
    void lengthOnlyLimit();
    void perMetreLimit();
    void noLimit();
    void prices_data();
    void prices();
    void perItemPage();
    void sizeWarningHasRoom();
    void perItemFractionalNumberOff_data();
    void perItemFractionalNumberOff();
    void unitSwitch();
    void unitSwitchError();
    void keyFilters();
    void editFillsFields_data();
    void editFillsFields();
    void editKeepsQuantityBeyondSpinRange();
    void editMissingRow();
    void bigEntries();
    void regionalSeparator();
    void closingGivesCancel();
    void enterCommits_data();
    void enterCommits();
    void badSizeForm();

private:
    // Holds the prompts the dialog raises; unitSwitch and unitSwitchError read it.
    std::unique_ptr<RecordingPrompter> m_prompter;
    std::unique_ptr<TCuttingList> m_list;
    std::unique_ptr<QWidget> m_parent;
};

// Runs before every test slot, so each test starts with an empty list and no recorded prompts.
void TestCutDialog::init()
{
    m_prompter = std::make_unique<RecordingPrompter>();
    m_list = std::make_unique<TCuttingList>();
    m_parent = std::make_unique<QWidget>();
    // Resetting to C makes '.' the decimal separator; regionalSeparator changes the default, and
    // cleanup resets it again so the change cannot reach later slots.
    QLocale::setDefault(QLocale::c());
}

void TestCutDialog::cleanup()
{
    // Releases the members in the reverse order of their creation in init.
    m_parent.reset();
    m_list.reset();
    m_prompter.reset();
    QLocale::setDefault(QLocale::c());
}

void TestCutDialog::startsEmpty()
{
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    QCOMPARE(dialog.parentWidget(), m_parent.get());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add to cutting list"));
    QVERIFY(!dialog.AddBtn->isEnabled());
    QVERIFY(dialog.AddBtn->isDefault());
    QCOMPARE(dialog.AddBtn->text(), QStringLiteral("Add to cutting list"));
    QCOMPARE(dialog.Item->Quantity, 1);
    QCOMPARE(dialog.MaxWidth, 0);
    QCOMPARE(dialog.MaxLength, 0);
    QVERIFY(dialog.LengthRBmm->isChecked());
    QCOMPARE(dialog.NOffUpDn->value(), 1);
    // Each of the four page images must have a pixmap loaded.
    for (const char *name : {"Image1", "Image2", "Image3", "Image4"})
        QVERIFY(!child<QLabel>(&dialog, name)->pixmap().isNull());
}

void TestCutDialog::squareMetreLimits_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("warns");
    QTest::newRow("too long") << "2500" << "600" << true;
    QTest::newRow("too wide") << "2000" << "1300" << true;
    // 2440 x 1220 equals the limits exactly and must not warn, so both limits are inclusive.
    QTest::newRow("exactly the maximum") << "2440" << "1220" << false;
}

void TestCutDialog::squareMetreLimits()
{
    QFETCH(QString, length);
    QFETCH(QString, width);
    QFETCH(bool, warns);
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    dialog.PrepareAdd(QStringLiteral("MDF"), QStringLiteral("Full sheet 2440 x 1220"), 1250, 2,
                      sizeInfo(2, 1220, 2440));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add to cutting list - MDF"));
    QCOMPARE(dialog.PC->currentWidget(), dialog.SquareTab);
    QCOMPARE(labelText(&dialog, "SqMaxSizeLabel"), QStringLiteral("Max. available size 2440 mm x 1220 mm"));
    QVERIFY(child<QLabel>(&dialog, "SqMaxSizeLabel")->isVisibleTo(&dialog));
    QCOMPARE(labelText(&dialog, "SqUnitCostLabel"), QStringLiteral("unit cost: \u00A312.50  per sq m"));
    QCOMPARE(labelText(&dialog, "SqSizeLabel"), QStringLiteral("size: Full sheet 2440 x 1220"));
    dialog.SqLengthEdit->setText(length);
    // Add stays disabled until both the length and the width have text.
    QVERIFY(!dialog.AddBtn->isEnabled());
    dialog.SqWidthEdit->setText(width);
    QVERIFY(dialog.AddBtn->isEnabled());
    if (length == QLatin1String("2500"))
        QCOMPARE(labelText(&dialog, "SqCostLabel"), QStringLiteral("cost: \u00A318.75"));
    QString message;
    QCOMPARE(dialog.CheckSize(message), !warns);
    // CheckSize returns "\r" as the line break; the warning's label shows it as "\n" (see
    // badSizeForm and warningAnswers).
    if (warns)
        QCOMPARE(message, QStringLiteral("The size you have specified is larger than\rthe maximum "
                                         "available size of 2440mm x 1220."));
    const QString warning = pressAdd(dialog, TBadSizeFrm::UseAnyway);
    QCOMPARE(!warning.isEmpty(), warns);
    // With UseAnyway or no warning at all, Add accepts the dialog with result 1 and appends one
    // row.
    QCOMPARE(dialog.result(), 1);
    QCOMPARE(m_list->Count(), 1);
    QCOMPARE(m_list->GetItem(0)->Length, length.toInt());
    QCOMPARE(m_list->GetItem(0)->Width, width.toInt());
    QCOMPARE(m_list->GetItem(0)->UnitCost, 12.5);
}

void TestCutDialog::warningAnswers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("added");
    QTest::newRow("change the size") << int(TBadSizeFrm::ChangeSize) << false;
    QTest::newRow("use this size anyway") << int(TBadSizeFrm::UseAnyway) << true;
    QTest::newRow("closed") << int(TBadSizeFrm::Closed) << true;
}

void TestCutDialog::warningAnswers()
{
    QFETCH(int, answer);
    QFETCH(bool, added);
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    dialog.PrepareAdd(QStringLiteral("MDF"), QStringLiteral("Full sheet"), 1250, 2, sizeInfo(2, 1220, 2440));
    dialog.SqLengthEdit->setText(QStringLiteral("2500"));
    dialog.SqWidthEdit->setText(QStringLiteral("600"));
    const QString warning = pressAdd(dialog, answer);
    QCOMPARE(warning, QStringLiteral("The size you have specified is larger than\nthe maximum "
                                     "available size of 2440mm x 1220."));
    QCOMPARE(m_list->Count(), added ? 1 : 0);
    // ChangeSize leaves the dialog open with result 0 and adds nothing; UseAnyway and Closed both
    // add the row.
    QCOMPARE(dialog.result(), added ? 1 : 0);
    if (!added) {
        // The dialog stays as it was.
        QCOMPARE(dialog.SqLengthEdit->text(), QStringLiteral("2500"));
        QVERIFY(dialog.AddBtn->isEnabled());
    }
}

void TestCutDialog::lengthOnlyLimit()
{
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    dialog.PrepareAdd(QStringLiteral("MDF"), QStringLiteral("Strip"), 1250, 2, sizeInfo(2, 0, 3000));
    QCOMPARE(labelText(&dialog, "SqMaxSizeLabel"), QStringLiteral("Max. available length 3000 mm"));
    dialog.SqLengthEdit->setText(QStringLiteral("3000"));
    // The MaxWidth of 0 turns the width check off, so a 99999 mm width still passes while the
    // length equals its 3000 mm limit.
    dialog.SqWidthEdit->setText(QStringLiteral("99999"));
    QString message;
    QVERIFY(dialog.CheckSize(message));
    QVERIFY(message.isEmpty());
}

void TestCutDialog::perMetreLimit()
{
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    dialog.PrepareAdd(QStringLiteral("Oak"), QStringLiteral("Strip"), 250, 1, sizeInfo(1, 0, 3000));
    QCOMPARE(dialog.PC->currentWidget(), dialog.LinearTab);
    QCOMPARE(labelText(&dialog, "LinMaxSizeLabel"), QStringLiteral("Max. available length 3000 mm"));
    dialog.LengthEdit->setText(QStringLiteral("3001"));
    QString message;
    QVERIFY(!dialog.CheckSize(message));
    // The per-metre message differs from the square-metre one: it names only a length and has a
    // space before the break.
    QCOMPARE(message, QStringLiteral("The length you have specified is larger than \rthe maximum "
                                     "available length of 3000mm."));
    dialog.LengthEdit->setText(QStringLiteral("3000"));
    QVERIFY(dialog.CheckSize(message));
}

void TestCutDialog::noLimit()
{
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    dialog.PrepareAdd(QStringLiteral("Oak"), QStringLiteral("Strip"), 250, 1, sizeInfo(1, 0, 0));
    // With both limits zero, the max-size label is hidden and no warning opens even for 999999 mm,
    // so the ChangeSize answer is never used.
    QVERIFY(!child<QLabel>(&dialog, "LinMaxSizeLabel")->isVisibleTo(&dialog));
    dialog.LengthEdit->setText(QStringLiteral("999999"));
    QVERIFY(pressAdd(dialog, TBadSizeFrm::ChangeSize).isEmpty());
    QCOMPARE(m_list->Count(), 1);
}

void TestCutDialog::prices_data()
{
    QTest::addColumn<qint32>("cost");
    QTest::addColumn<QString>("length");
    QTest::addColumn<bool>("metres");
    QTest::addColumn<int>("numberOff");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<qint32>("storedLength");
    QTest::addColumn<QString>("rowCost");
    // 33p x 1.5 m x 2 = 99p in the preview, but the test expects the stored row to cost £1.00.
    QTest::newRow("33p per m, two pieces") << 33 << "1500" << false << 2 << "cost: 99p" << 1500 << "\u00A31.00";
    // 2.50 x 1.23 = 3.075; the test expects both the preview and the row to show £3.07.
    QTest::newRow("just below a half") << 250 << "1230" << false << 1 << "cost: \u00A33.07" << 1230 << "\u00A33.07";
    // The preview prices the typed 1.2345 m (2.50 x 1.2345 = 3.086 -> £3.09). The row keeps whole
    // millimetres, 1234, which prices at 3.085 and shows £3.08.
    QTest::newRow("metres with four decimals") << 250 << "1.2345" << true << 1 << "cost: \u00A33.09" << 1234
                                               << "\u00A33.08";
}

void TestCutDialog::prices()
{
    QFETCH(qint32, cost);
    QFETCH(QString, length);
    QFETCH(bool, metres);
    QFETCH(int, numberOff);
    QFETCH(QString, preview);
    QFETCH(qint32, storedLength);
    QFETCH(QString, rowCost);
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    dialog.PrepareAdd(QStringLiteral("Oak"), QStringLiteral("Strip"), cost, 1, sizeInfo(1, 0, 0));
    if (metres)
        dialog.LengthRBmetre->setChecked(true);
    // Quantity on the per-metre page comes from LengthSE.
    dialog.LengthSE->setValue(numberOff);
    dialog.LengthEdit->setText(length);
    QCOMPARE(labelText(&dialog, "LengthCostLabel"), preview);
    pressAdd(dialog, TBadSizeFrm::UseAnyway);
    QCOMPARE(m_list->Count(), 1);
    QCOMPARE(m_list->GetItem(0)->Length, storedLength);
    QCOMPARE(m_list->GetItem(0)->Quantity, numberOff);
    QCOMPARE(m_list->LineCostText(0, CurrencyUnits()), rowCost);
}

void TestCutDialog::perItemPage()
{
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    dialog.PrepareAdd(QStringLiteral("Hinge"), QStringLiteral("Brass"), 250, 4, sizeInfo(4, 0, 0));
    QCOMPARE(dialog.PC->currentWidget(), dialog.UnitTab);
    // With a quantity of 1, the per-item cost equals the £2.50 unit cost.
    QCOMPARE(labelText(&dialog, "CostLabel"), QStringLiteral("cost: \u00A32.50"));
    QCOMPARE(labelText(&dialog, "UnitCostLabel"), QStringLiteral("unit cost: \u00A32.50  each"));
    QCOMPARE(labelText(&dialog, "UnitSizeLabel"), QStringLiteral("size: Brass"));
    QVERIFY(dialog.AddBtn->isEnabled());
    // The per-item page shows two decimals.
    QCOMPARE(dialog.NOffUpDn->text(), QStringLiteral("1.00"));
    dialog.NOffUpDn->setValue(3);
    // Three items at £2.50 give £7.50.
    QCOMPARE(labelText(&dialog, "CostLabel"), QStringLiteral("cost: \u00A37.50"));
    pressAdd(dialog, TBadSizeFrm::UseAnyway);
    QCOMPARE(m_list->GetItem(0)->Quantity, 3);
    QCOMPARE(m_list->GetItem(0)->CostType, 4);
}

void TestCutDialog::sizeWarningHasRoom()
{
    // Every text keeps a clear margin from the window's edge.
    TBadSizeFrm warning(m_parent.get(), QStringLiteral("The size you have specified is larger than\rthe "
                                                      "maximum available size of 2440mm x 1220."));
    warning.show();
    QVERIFY(QTest::qWaitForWindowExposed(&warning));
    // Shrinks the window rectangle by 12 pixels on every side; each text widget must lie wholly
    // inside it.
    const QRect inside = warning.rect().adjusted(12, 12, -12, -12);
    for (const QWidget *text : {static_cast<QWidget *>(warning.Label1), static_cast<QWidget *>(warning.Label2),
                                static_cast<QWidget *>(warning.SpTBXSpeedButton1),
                                static_cast<QWidget *>(warning.SpTBXSpeedButton2)})
        QVERIFY2(inside.contains(text->geometry()), qPrintable(text->objectName()));
    // The first label must be at least as wide as its size hint, so the warning line is not
    // clipped.
    QVERIFY(warning.Label1->width() >= warning.Label1->sizeHint().width());
}

void TestCutDialog::perItemFractionalNumberOff_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<int>("stored");
    // The preview prices the pieces typed; the row keeps them rounded, ties to even.
    QTest::newRow("2.5") << QStringLiteral("2.5") << QStringLiteral("cost: \u00A36.25") << 2;
    QTest::newRow("3.5") << QStringLiteral("3.5") << QStringLiteral("cost: \u00A38.75") << 4;
    QTest::newRow("2.75") << QStringLiteral("2.75") << QStringLiteral("cost: \u00A36.88") << 3;
    QTest::newRow("whole") << QStringLiteral("4") << QStringLiteral("cost: \u00A310.00") << 4;
}

void TestCutDialog::perItemFractionalNumberOff()
{
    QFETCH(QString, typed);
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    dialog.PrepareAdd(QStringLiteral("Hinge"), QStringLiteral("Brass"), 250, 4, sizeInfo(4, 0, 0));
    // The number is typed into the spin box's inner line edit, so the test goes through the same
    // input path as a user.
    QLineEdit *edit = dialog.NOffUpDn->findChild<QLineEdit *>();
    QVERIFY(edit);
    // Selecting all first makes the typed text replace the starting value of 1.00.
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    // Examples: 2.5 x £2.50 = £6.25 and 2.75 x £2.50 = 6.875, shown as £6.88; in the stored
    // quantity 2.5 becomes 2, 3.5 becomes 4 and 2.75 becomes 3.
    QTEST(labelText(&dialog, "CostLabel"), "preview");
    pressAdd(dialog, TBadSizeFrm::UseAnyway);
    QTEST(m_list->GetItem(0)->Quantity, "stored");
}

void TestCutDialog::unitSwitch()
{
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    dialog.PrepareAdd(QStringLiteral("Oak"), QStringLiteral("Strip"), 250, 1, sizeInfo(1, 0, 0));
    dialog.LengthRBmetre->setChecked(true);
    // Switching units on an empty field leaves it empty.
    QCOMPARE(dialog.LengthEdit->text(), QString());
    dialog.LengthRBmm->setChecked(true);
    dialog.LengthEdit->setText(QStringLiteral("1500"));
    dialog.LengthRBmetre->setChecked(true);
    // Millimetres become metres with three decimals (1500 -> 1.500), while Item->Length stays in
    // millimetres.
    QCOMPARE(dialog.LengthEdit->text(), QStringLiteral("1.500"));
    QCOMPARE(dialog.Item->Length, 1500);
    dialog.LengthRBmm->setChecked(true);
    QCOMPARE(dialog.LengthEdit->text(), QStringLiteral("1500"));
    // A valid conversion raises no prompt.
    QVERIFY(m_prompter->isEmpty());
}

void TestCutDialog::unitSwitchError()
{
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    dialog.PrepareAdd(QStringLiteral("Oak"), QStringLiteral("Strip"), 250, 1, sizeInfo(1, 0, 0));
    dialog.LengthRBmetre->setChecked(true);
    dialog.LengthEdit->setText(QStringLiteral("1.2.3"));
    dialog.LengthRBmm->setChecked(true);
    // A text that does not parse raises exactly one error prompt when the unit is switched.
    QCOMPARE(m_prompter->count(), 1);
    QCOMPARE(m_prompter->last().kind, Prompter::Kind::Error);
    QCOMPARE(m_prompter->last().text, QStringLiteral("'1.2.3' is not a valid number"));
    // The bad text is kept as typed, but the radio button still moves to mm, and Add stays
    // disabled.
    QCOMPARE(dialog.LengthEdit->text(), QStringLiteral("1.2.3"));
    QVERIFY(dialog.LengthRBmm->isChecked());
    QVERIFY(!dialog.AddBtn->isEnabled());
}

void TestCutDialog::keyFilters()
{
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    dialog.PrepareAdd(QStringLiteral("Oak"), QStringLiteral("Sheet"), 250, 2, sizeInfo(2, 0, 0));
    // The millimetre fields accept only digits: '.', '-' and 'a' are dropped, so "1.5-2a" becomes
    // "152".
    QTest::keyClicks(dialog.SqLengthEdit, QStringLiteral("1.5-2a"));
    QCOMPARE(dialog.SqLengthEdit->text(), QStringLiteral("152"));
    dialog.SqWidthRBmetre->setChecked(true);
    // Once set to metres, the field accepts the decimal point but still rejects the minus sign.
    QTest::keyClicks(dialog.SqWidthEdit, QStringLiteral("1.5-"));
    QCOMPARE(dialog.SqWidthEdit->text(), QStringLiteral("1.5"));
    // Pasting is filtered the same way.
    dialog.SqLengthEdit->clear();
    // insert() goes through the same filter as a paste: "-2.5e3" keeps only its digits, "253".
    dialog.SqLengthEdit->insert(QStringLiteral("-2.5e3"));
    QCOMPARE(dialog.SqLengthEdit->text(), QStringLiteral("253"));
}

void TestCutDialog::editFillsFields_data()
{
    QTest::addColumn<qint32>("length");
    QTest::addColumn<bool>("metres");
    QTest::addColumn<QString>("text");
    // In this data, a stored 2440 opens in metres as "2.440", and 600 opens in millimetres.
    QTest::newRow("2440") << 2440 << true << "2.440";
    QTest::newRow("600") << 600 << false << "600";
}

void TestCutDialog::editFillsFields()
{
    QFETCH(qint32, length);
    QFETCH(bool, metres);
    QFETCH(QString, text);
    // The row uses cost type 1, so the dialog opens on the per-metre page with a quantity of 2.
    m_list->Add(row(1, length, 0, 2));
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    QVERIFY(dialog.PrepareEdit(0));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit cutting list - Oak"));
    QCOMPARE(dialog.AddBtn->text(), QStringLiteral("Update cutting list"));
    QCOMPARE(dialog.LengthRBmetre->isChecked(), metres);
    QCOMPARE(dialog.LengthRBmm->isChecked(), !metres);
    QCOMPARE(dialog.LengthEdit->text(), text);
    // Editing hides the max-size label, because PrepareEdit is given no limits.
    QVERIFY(!child<QLabel>(&dialog, "LinMaxSizeLabel")->isVisibleTo(&dialog));
    QCOMPARE(labelText(&dialog, "LengthUnitCostLabel"), QStringLiteral("unit cost: \u00A32.50  per m"));
    QCOMPARE(dialog.LengthSE->value(), 2);
    QCOMPARE(dialog.Item->Length, length);
    QVERIFY(dialog.AddBtn->isEnabled());
    dialog.LengthSE->setValue(3);
    // No limit is set, so no warning opens; the ChangeSize answer is never used and Add updates
    // the row in place.
    pressAdd(dialog, TBadSizeFrm::ChangeSize);
    QCOMPARE(dialog.result(), 1);
    QCOMPARE(m_list->Count(), 1);
    QCOMPARE(m_list->GetItem(0)->Quantity, 3);
    QCOMPARE(m_list->GetItem(0)->Length, length);
}

void TestCutDialog::editKeepsQuantityBeyondSpinRange()
{
    // Holds a quantity of 250, which the test expects the square page's spin box not to show (it
    // shows 1).
    m_list->Add(row(2, 1200, 600, 250));
    {
        TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
        QVERIFY(dialog.PrepareEdit(0));
        QCOMPARE(dialog.SquareSE->value(), 1);
        // One piece is previewed: 2.50 x 0.6 x 1.2.
        QCOMPARE(labelText(&dialog, "SqCostLabel"), QStringLiteral("cost: \u00A31.80"));
        QCOMPARE(dialog.Item->Width, 600);
        QCOMPARE(dialog.Item->Length, 1200);
        pressAdd(dialog, TBadSizeFrm::ChangeSize);
        // Leaving the spin box untouched keeps the stored 250 rather than the displayed 1.
        QCOMPARE(m_list->GetItem(0)->Quantity, 250);
    }
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    QVERIFY(dialog.PrepareEdit(0));
    // Once the spin box is changed (1 -> 2), its value replaces the stored quantity.
    dialog.SquareSE->stepUp();
    pressAdd(dialog, TBadSizeFrm::ChangeSize);
    QCOMPARE(m_list->GetItem(0)->Quantity, 2);
}

void TestCutDialog::editMissingRow()
{
    m_list->Add(row(1, 600, 0, 1));
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    // Index 1 is one past the end of a one-row list and -1 is negative; both are refused and leave
    // the dialog in add mode.
    QVERIFY(!dialog.PrepareEdit(1));
    QVERIFY(!dialog.PrepareEdit(-1));
    QCOMPARE(dialog.Editing, quint8(0));
    QCOMPARE(dialog.AddBtn->text(), QStringLiteral("Add to cutting list"));
}

void TestCutDialog::bigEntries()
{
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    dialog.PrepareAdd(QStringLiteral("Oak"), QStringLiteral("Strip"), 250, 1, sizeInfo(1, 0, 0));
    dialog.LengthRBmetre->setChecked(true);
    // 2147483.648 m is 2147483648 mm, one more than the largest qint32. The cost text goes blank,
    // Add is disabled and Item->Length falls back to 0.
    dialog.LengthEdit->setText(QStringLiteral("2147483.648"));
    QCOMPARE(labelText(&dialog, "LengthCostLabel"), QStringLiteral("cost: "));
    QVERIFY(!dialog.AddBtn->isEnabled());
    QCOMPARE(dialog.Item->Length, 0);
    // 2147483.647 m converts to exactly 2147483647 mm, the largest value accepted.
    dialog.LengthEdit->setText(QStringLiteral("2147483.647"));
    QVERIFY(dialog.AddBtn->isEnabled());
    QCOMPARE(dialog.Item->Length, 2147483647);
    dialog.LengthEdit->setText(QStringLiteral("2000000"));
    dialog.LengthSE->setValue(100);
    // 2,000,000 m x 100 pieces x £2.50 = £500,000,000.00, shown with no thousands separators.
    QCOMPARE(labelText(&dialog, "LengthCostLabel"), QStringLiteral("cost: \u00A3500000000.00"));
}

void TestCutDialog::regionalSeparator()
{
    // Under the German default locale the decimal separator is ','.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    dialog.PrepareAdd(QStringLiteral("Oak"), QStringLiteral("Strip"), 250, 1, sizeInfo(1, 0, 0));
    dialog.LengthRBmetre->setChecked(true);
    // Both separators are accepted while typing, and both parse to 1500 mm.
    for (const QString &typed : {QStringLiteral("1.5"), QStringLiteral("1,5")}) {
        dialog.LengthEdit->clear();
        QTest::keyClicks(dialog.LengthEdit, typed);
        QCOMPARE(dialog.LengthEdit->text(), typed);
        QVERIFY(dialog.AddBtn->isEnabled());
        QCOMPARE(dialog.Item->Length, 1500);
    }
    dialog.LengthRBmm->setChecked(true);
    QCOMPARE(dialog.LengthEdit->text(), QStringLiteral("1500"));
    dialog.LengthRBmetre->setChecked(true);
    // Converting back to metres writes the locale's separator, and the cost uses it too: 1.5 x
    // 2.50 = 3,75.
    QCOMPARE(dialog.LengthEdit->text(), QStringLiteral("1,500"));
    QCOMPARE(labelText(&dialog, "LengthCostLabel"), QStringLiteral("cost: \u00A33,75"));
}

void TestCutDialog::closingGivesCancel()
{
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    dialog.PrepareAdd(QStringLiteral("Hinge"), QString(), 250, 4, sizeInfo(4, 0, 0));
    // Escape is sent once exec() has started its loop; the test expects it to end the dialog with
    // result 2 and add nothing.
    QTimer::singleShot(0, &dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QCOMPARE(dialog.exec(), 2);
    QCOMPARE(m_list->Count(), 0);
    // An unprepared dialog still cancels with result 2 when its Cancel button is clicked.
    TCutDlgFrm other(m_parent.get(), *m_list, CurrencyUnits());
    QTimer::singleShot(0, &other, [&] { other.CancelBtn->click(); });
    QCOMPARE(other.exec(), 2);
}

void TestCutDialog::enterCommits_data()
{
    // The page's cost type, the fields' texts (the last one has the focus; "-" a spin
    // edit's), and the modal result of Enter (0: the dialog stays open).
    QTest::addColumn<int>("costType");
    // "-" focuses the spin box at that position without typing into it; "" leaves a field empty;
    // "Cancel" moves the focus to the Cancel button.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("result");
    QTest::newRow("per metre") << 1 << QStringList{"600"} << 1;
    QTest::newRow("per metre, in number off") << 1 << QStringList{"600", "-"} << 1;
    QTest::newRow("per square metre") << 2 << QStringList{"600", "400"} << 1;
    QTest::newRow("per cubic metre") << 3 << QStringList{"600", "400", "20"} << 1;
    QTest::newRow("each, in number off") << 4 << QStringList{"-"} << 1;
    QTest::newRow("a field still empty") << 2 << QStringList{"600", ""} << 0;
    QTest::newRow("on Cancel") << 1 << QStringList{"600", "Cancel"} << 2;
}

void TestCutDialog::enterCommits()
{
    // Enter accepts the dialog as its default button does; on a button it presses that
    // button; with "Add to cutting list" disabled it does nothing.
    QFETCH(int, costType);
    QFETCH(QStringList, texts);
    QFETCH(int, result);
    TCutDlgFrm dialog(m_parent.get(), *m_list, CurrencyUnits());
    dialog.PrepareAdd(QStringLiteral("Oak"), QStringLiteral("Strip"), 250, costType, sizeInfo(costType, 0, 0));
    // One list of input widgets per page, in order, indexed by costType - 1 (1 per metre, 2 per
    // square metre, 3 per cubic metre, 4 each).
    QList<QList<QWidget *>> fields = {
        {dialog.LengthEdit, dialog.LengthSE},
        {dialog.SqLengthEdit, dialog.SqWidthEdit, dialog.SquareSE},
        {dialog.VolLengthEdit, dialog.VolWidthEdit, dialog.VolThickEdit, dialog.VolumeSE},
        {dialog.NOffUpDn}};
    QWidget *focus = nullptr;
    for (int i = 0; i < texts.size(); ++i) {
        // Only the widget named by the last entry keeps the focus; earlier entries just fill in
        // their text.
        focus = fields[costType - 1][i];
        if (texts[i] == "Cancel")
            focus = dialog.CancelBtn;
        else if (auto *edit = qobject_cast<QLineEdit *>(focus))
            edit->setText(texts[i]);
    }
    // Stays 0 if finished is never emitted, which is how the "dialog stays open" case is detected.
    int closedWith = 0;
    connect(&dialog, &QDialog::finished, this, [&closedWith](int r) { closedWith = r; });
    // The dialog must be shown and exposed before setFocus and the key event reach the focused
    // widget.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_Return);
    QCOMPARE(closedWith, result);
    // The dialog stays visible only when Enter did nothing.
    QCOMPARE(dialog.isVisible(), result == 0);
    QCOMPARE(m_list->Count(), result == 1 ? 1 : 0);
}

void TestCutDialog::badSizeForm()
{
    TBadSizeFrm form(m_parent.get(), QStringLiteral("One\rTwo"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Size not available"));
    // The form turns "\r" in the message into "\n" for the label.
    QCOMPARE(form.Label1->text(), QStringLiteral("One\nTwo"));
    QCOMPARE(form.Label2->text(), QStringLiteral(" What would you like to do?"));
    QCOMPARE(form.SpTBXSpeedButton1->text(), QStringLiteral("Change the size"));
    QCOMPARE(form.SpTBXSpeedButton2->text(), QStringLiteral("Use this size anyway"));
    // The same form is run three times; each singleShot ends one exec() loop with a different
    // result.
    QTimer::singleShot(0, &form, [&] { form.SpTBXSpeedButton1->click(); });
    // "Change the size" gives 4, "Use this size anyway" gives 1 and closing the window gives 2.
    QCOMPARE(form.exec(), 4);
    QTimer::singleShot(0, &form, [&] { form.SpTBXSpeedButton2->click(); });
    QCOMPARE(form.exec(), 1);
    QTimer::singleShot(0, &form, [&] { form.close(); });
    QCOMPARE(form.exec(), 2);
}

QTEST_MAIN(TestCutDialog)
#include "tst_cutdialog.moc"
