/*
 * Qt Test cases for the editor's money commands: the Calculate cost dialog working from a size's
 * width and thickness, the size grid's cost column through Add, Remove, Post and Save, Convert
 * costs by a factor, and the currency dialog and its settings. Costs are held as integer
 * hundredths and shown with two decimals, so 125 shows as "1.25". The costDatabase and costsOf
 * helpers build the databases, the Editor fixture selects materials and sizes and reads grid
 * cells, and costsIn reads back the cost of each master material's first size. Dialog answers are
 * queued with onNextModal before the command that opens the dialog.
 */
#include "autocostfrm.h"
#include "configuration.h"
#include "databasefile.h"
#include "dbfixture.h"
#include "testeditor.h"
#include "editorfixture.h"
#include "material.h"
#include "mcfrm.h"
#include "moneyfrm.h"
#include "recordingprompter.h"
#include "sharedsettings.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>

#include <functional>

namespace {

// An editor window on a master database built in code.
struct Editor : EditorOnDatabase
{
    using EditorOnDatabase::EditorOnDatabase;

    // A failed QVERIFY returns only from this helper; the calling test keeps running but is marked
    // failed.
    void chooseMaterial(const QString &name)
    {
        const int found = w->MatListbox->findRow(name);
        QVERIFY(found >= 0);
        w->MatListbox->setCurrentRow(found);
    }
    // Sizes are picked by their Qt::UserRole ID rather than by name, because two sizes here share
    // the name "Strip".
    void chooseSize(qint32 id)
    {
        for (int i = 0; i < w->SizeListbox->count(); ++i)
            if (w->SizeListbox->item(i)->data(Qt::UserRole).toInt() == id)
                w->SizeListbox->setCurrentRow(i);
    }
    // A missing item reads as an empty string. Row 0 holds the headings (column 2 reads "cost
    // ($)"), and size rows start at row 1.
    QString cell(int row, int column) const
    {
        const QTableWidgetItem *item = w->SizeGrid->item(row, column);
        return item ? item->text() : QString();
    }
    // Runs Convert costs with factor typed into the dialog.
    void convert(const QString &factor)
    {
        // Typing the factor and clicking OK are queued before the command that opens the TMCFrm
        // dialog.
        onNextModal("TMCFrm", [factor](QDialog *d) {
            auto *dialog = static_cast<TMCFrm *>(d);
            QTest::keyClicks(dialog->ConEdit, factor);
            dialog->OKBtn->click();
        });
        w->Convertcosts1Click();
    }
};

// Sizes 0 "Strip" (per m), 1 "Board" (per cubic m, cost per cubic metre given) and 2
// "Strip" again (per m); group 1 lists all three; Oak has all three, only Board costed.
SampleDatabase costDatabase(qint32 perCubicMetre)
{
    // Only Board carries a cost; both Strip sizes start at 0, which is what the calculated cost
    // replaces.
    SampleDatabase db;
    db.config = std::make_unique<TConfiguration>();
    TConfiguration &c = *db.config;
    c.AddProperty(0, QStringLiteral("Hardness"), QStringLiteral("Hard"), QStringLiteral("Soft"), QString());
    c.AddSize(DbFixture::makeSize(0, 1, QStringLiteral("Strip")));
    c.AddSize(DbFixture::makeSize(1, 3, QStringLiteral("Board")));
    c.AddSize(DbFixture::makeSize(2, 1, QStringLiteral("Strip")));
    c.AddGroup(1, QStringLiteral("Hardwoods"), {0});
    // Index 0 is the group just added, ID 1.
    c.SetGroupSizeIDs(0, {0, 1, 2});
    auto oak = std::make_unique<TXMaterial>();
    oak->Name = QStringLiteral("Oak");
    oak->GroupID = 1;
    // The middle value of each entry is the cost in hundredths, matching what costPerMetre reads
    // back from each TSizeCost.
    oak->Sizes = {{0, 0, 0}, {1, perCubicMetre, 1}, {2, 0, 2}};
    db.materials.Add(std::move(oak));
    return db;
}

// M1 ... M5 with size 0 costing the given hundredths.
SampleDatabase costsOf(const QList<qint32> &costs)
{
    // One group holding as many materials as costs are given; each gets a single size 0 with its
    // cost.
    SampleDatabase db = makeSampleDatabase(1, int(costs.size()));
    for (int i = 0; i < costs.size(); ++i)
        db.materials.Objects(i)->Sizes = {{0, costs[i], 0}};
    return db;
}

QList<qint32> costsIn(const Editor &e)
{
    QList<qint32> costs;
    for (int i = 0; i < e.w->Ctx.Materials.Count(); ++i)
        costs << e.w->Ctx.Materials.Objects(i)->Sizes.value(0).Cost;
    return costs;
}

} // namespace

class TestMoneyCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void costPerMetre_data()
    {
        QTest::addColumn<int>("perCubicMetre");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("thickness");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint32>>("stored");
        // Width and thickness are in millimetres: 100 x 25 mm is 0.0025 square metres, which at
        // 500.00 per cubic metre gives 1.25 per metre, stored as 125.
        QTest::newRow("100 x 25 at 500.00") << 50000 << "100" << "25" << 0 << "1.25" << QList<qint32>{125, 50000, 0};
        // 1000 x 100 x 50000 is 5,000,000,000, beyond 32 bits, yet the result of 0.1 square metres
        // at 500.00 must still come out as 50.00.
        QTest::newRow("beyond 32 bits on the way") << 50000 << "1000" << "100" << 0 << "50.00" << QList<qint32>{5000, 50000, 0};
        // 3 x 5 mm is 0.000015 square metres; at 1000.00 this gives 1.5 hundredths, which rounds
        // up to 2.
        QTest::newRow("a half rounds up") << 100000 << "3" << "5" << 0 << "0.02" << QList<qint32>{2, 100000, 0};
        // Only the selected second "Strip" (size 2) gets the cost; size 0 keeps 0.
        QTest::newRow("two sizes of one name: the selected one") << 50000 << "100" << "25" << 2 << "1.25"
                                                                 << QList<qint32>{0, 50000, 125};
    }
    void costPerMetre()
    {
        QFETCH(int, perCubicMetre);
        QFETCH(QString, width);
        QFETCH(QString, thickness);
        QFETCH(int, size);
        QFETCH(QString, text);
        QFETCH(QList<qint32>, stored);
        Editor e(costDatabase(perCubicMetre));
        e.chooseMaterial(QStringLiteral("Oak"));
        e.chooseSize(size);
        // EditBtn puts the material into edit mode, where the cost calculator is enabled.
        e.w->EditBtn->trigger();
        QVERIFY(e.w->AutoCostBtn->isEnabled());
        onNextModal("TAutoCostFrm", [&](QDialog *d) {
            auto *dialog = static_cast<TAutoCostFrm *>(d);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Calculate cost"));
            // OK stays disabled until both width and thickness are typed.
            QVERIFY(!dialog->OKBtn->isEnabled());
            QTest::keyClicks(dialog->WidthEdit, width);
            QVERIFY(!dialog->OKBtn->isEnabled());
            QTest::keyClicks(dialog->HeightEdit, thickness);
            dialog->OKBtn->click();
        });
        e.w->AutoCostBtn->click();
        // The grid row is the size ID plus one because row 0 holds the headings.
        const int row = size + 1;
        QCOMPARE(e.cell(row, 2), text);
        // Row 2 (Board) already has a cost; the other Strip row keeps its zero cost, which shows
        // as an empty cell.
        for (int other = 1; other <= 3; ++other)
            if (other != row && other != 2)
                QCOMPARE(e.cell(other, 2), QString());
        // The calculated cost is only in the grid until Post stores it in the material.
        QCOMPARE(e.material(QStringLiteral("Oak"))->Sizes[size].Cost, 0); // not stored yet
        e.w->PostBtn->trigger();
        QList<qint32> costs;
        for (const TSizeCost &s : e.material(QStringLiteral("Oak"))->Sizes)
            costs << s.Cost;
        QCOMPARE(costs, stored);
    }

    // What the size grid shows when Update is pressed is what the saved database holds:
    // a cost typed into the cell still current after Add, and a calculated cost that an
    // Add of another size refilled the grid over.
    void costsShownSurviveAddAndRemove_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("typed after Add") << "typed";
        QTest::newRow("calculated, then Add") << "calculated";
        QTest::newRow("calculated, then Remove") << "calculatedRemove";
    }
    void costsShownSurviveAddAndRemove()
    {
        QFETCH(QString, how);
        SampleDatabase db = costDatabase(50000);
        // Oak lacks the second "Strip" (size 2).
        db.materials.Objects(0)->Sizes = {{0, 0, 0}, {1, 50000, 1}};
        Editor e(db);
        TestEditor &w = *e.w;
        w.show();
        e.chooseMaterial(QStringLiteral("Oak"));
        w.EditBtn->trigger();
        w.MainPC->setCurrentWidget(w.SizeTab);
        QList<qint32> expected;
        if (how == QLatin1String("typed")) {
            // The Strip cost cell is made current before Add, so the test can check that adding
            // size 2 keeps row 1 current.
            w.SizeGrid->setCurrentCell(1, 2);
            e.chooseSize(2);
            w.AddSizeBtn->click();
            QCOMPARE(w.SizeGrid->rowCount(), 4);
            QCOMPARE(w.SizeGrid->currentRow(), 1);
            // The first key opens the cell's editor, which takes the rest.
            QTest::keyClick(w.SizeGrid, '4');
            auto *editor = w.SizeGrid->viewport()->findChild<QLineEdit *>();
            QVERIFY(editor);
            QTest::keyClicks(editor, QStringLiteral(".5"));
            QCOMPARE(editor->text(), QStringLiteral("4.5"));
            expected = {450, 50000, 0};
        } else {
            e.chooseSize(0);
            onNextModal("TAutoCostFrm", [](QDialog *d) {
                auto *dialog = static_cast<TAutoCostFrm *>(d);
                QTest::keyClicks(dialog->WidthEdit, QStringLiteral("100"));
                QTest::keyClicks(dialog->HeightEdit, QStringLiteral("25"));
                dialog->OKBtn->click();
            });
            w.AutoCostBtn->click();
            QCOMPARE(e.cell(1, 2), QStringLiteral("1.25"));
            if (how == QLatin1String("calculated")) {
                e.chooseSize(2);
                w.AddSizeBtn->click();
                // Add refills the grid, but the calculated 1.25 must still be shown and saved, and
                // the new size 2 is saved with cost 0.
                expected = {125, 50000, 0};
            } else {
                e.chooseSize(1);
                w.RemoveSizeBtn->click();
                // Removing Board (size 1) leaves only size 0, with the calculated 125.
                expected = {125};
            }
            QCOMPARE(e.cell(1, 2), QStringLiteral("1.25"));
        }
        w.PostBtn->trigger();
        // On failure, QVERIFY2 prints every recorded prompt joined with '|'.
        QVERIFY2(e.prompter.isEmpty(), qPrintable(e.prompter.texts().join('|')));
        const QString path = e.sandbox.dataPath(QStringLiteral("saved.mdx"));
        // The database is saved to a separate file in the sandbox and reloaded, so the check
        // covers what was written.
        w.SaveDatabase(path);
        const TLoadedDatabase saved = DatabaseFile::load(path);
        QList<qint32> costs;
        for (const TSizeCost &size : saved.Materials->Objects(0)->Sizes)
            costs << size.Cost;
        QCOMPARE(costs, expected);
    }

    void sizesMustBe32BitIntegers()
    {
        TAutoCostFrm dialog;
        RecordingPrompter prompter;
        // Keys other than digits are dropped one by one, so "1x0-0," ends up as "100".
        QTest::keyClicks(dialog.WidthEdit, QStringLiteral("1x0-0,"));
        QCOMPARE(dialog.WidthEdit->text(), QStringLiteral("100"));
        // A pasted "25mm" is refused as a whole, not reduced to its digits.
        dialog.HeightEdit->insert(QStringLiteral("25mm")); // as pasted: refused whole
        QCOMPARE(dialog.HeightEdit->text(), QString());
        // Eleven nines are all digits and so accepted by the box, but the value is above
        // 2147483647 and does not fit a 32-bit integer.
        dialog.HeightEdit->insert(QStringLiteral("99999999999"));
        // The dialog is shown so that the test can check it stays open after OK is refused.
        dialog.show();
        dialog.OKBtn->click();
        QCOMPARE(prompter.texts(), QStringList{"Invalid sizes"});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void convertCosts_data()
    {
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QList<qint32>>("before");
        QTest::addColumn<QList<qint32>>("after");
        // At 0.5, 5 becomes 2.5 and rounds to even, 2, and 15 becomes 7.5 and rounds to 8. The
        // negative cost -3 is left as it is.
        QTest::newRow("0.5, halves to even") << "0.5" << QList<qint32>{5, 15, 0, -3} << QList<qint32>{2, 8, 0, -3};
        // The factor is used as a float: the float nearest 0.1 is slightly above 0.1, so 25 gives
        // just over 2.5 and rounds to 3, 5 gives just over 0.5 and rounds to 1, and 15 rounds to
        // 2.
        QTest::newRow("0.1 as a float") << "0.1" << QList<qint32>{25, 5, 15} << QList<qint32>{3, 1, 2};
        // 16777217 is 2^24 + 1, which a float cannot hold exactly, so a factor of 1 must leave it
        // exact.
        QTest::newRow("exact beyond a float") << "1" << QList<qint32>{16777217} << QList<qint32>{16777217};
        QTest::newRow("0") << "0" << QList<qint32>{1234, 0} << QList<qint32>{0, 0};
    }
    void convertCosts()
    {
        QFETCH(QString, factor);
        QFETCH(QList<qint32>, before);
        QFETCH(QList<qint32>, after);
        Editor e(costsOf(before));
        e.convert(factor);
        QVERIFY(e.prompter.isEmpty());
        QCOMPARE(costsIn(e), after);
        QVERIFY(e.w->Modified);
    }

    void convertingWithinAnEditSurvivesCancel()
    {
        Editor e(costsOf({500, 1500}));
        e.chooseMaterial(QStringLiteral("M1"));
        e.w->EditBtn->trigger();
        e.convert(QStringLiteral("0.5"));
        // Inside an edit, the grid shows the converted cost at once: 500 hundredths halved shows
        // as "2.50".
        QCOMPARE(e.cell(1, 2), QStringLiteral("2.50")); // shown at once
        e.w->CancelBtn->trigger();
        // Cancel ends the edit without undoing the conversion, so M1 and M2 keep 250 and 750.
        QCOMPARE(costsIn(e), (QList<qint32>{250, 750}));
        QCOMPARE(e.cell(1, 2), QStringLiteral("2.50"));
    }

    void aCostThatWouldNotFitChangesNothing()
    {
        Editor e(costsOf({100, 2000000000}));
        e.convert(QStringLiteral("2"));
        // 2000000000 x 2 exceeds 2147483647, the 32-bit limit, which is 21474836.47 in hundredths;
        // the check runs before any cost is changed, so even M1's 100 is kept.
        QCOMPARE(e.prompter.texts(), QStringList{"Converting by this factor would give a cost above 21474836.47; no cost was changed."});
        QCOMPARE(costsIn(e), (QList<qint32>{100, 2000000000}));
        QVERIFY(!e.w->Modified);
    }

    void factorMustBeAFiniteNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("two points") << "1.2.3";
        // Forty nines parse to about 1e40, beyond the largest float, so the factor is refused like
        // a malformed number.
        QTest::newRow("beyond a float") << QString(40, QLatin1Char('9'));
    }
    void factorMustBeAFiniteNumber()
    {
        QFETCH(QString, typed);
        RecordingPrompter prompter;
        TMCFrm dialog;
        // Keys other than digits and "." are dropped, so only the typed text remains.
        QTest::keyClicks(dialog.ConEdit, QStringLiteral("x-,") + typed);
        QCOMPARE(dialog.ConEdit->text(), typed); // only digits and "."
        dialog.show();
        dialog.OKBtn->click();
        QCOMPARE(prompter.texts(), QStringList{"not a valid number"});
        QVERIFY(dialog.isVisible());
    }

    void currencyDialogOpensOnThePreset_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("major");
        QTest::addColumn<QString>("minor");
        QTest::newRow("$") << "$" << "Dollars" << "$" << "c";
        QTest::newRow("pound") << QStringLiteral("\u00A3") << "Pounds" << QStringLiteral("\u00A3") << "p";
        QTest::newRow("euro") << QStringLiteral("\u20AC") << "Euros" << QStringLiteral("\u20AC") << "c";
        // A symbol with no preset selects "Other" with both edits empty, and OK stays disabled
        // until a major unit is given.
        QTest::newRow("yen") << QStringLiteral("\u00A5") << "Other" << "" << "";
    }
    void currencyDialogOpensOnThePreset()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, item);
        QFETCH(QString, major);
        QFETCH(QString, minor);
        TMoneyFrm dialog(symbol);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Currency"));
        QCOMPARE(dialog.MoneyButtons->checkedButton()->text(), item);
        QCOMPARE(dialog.Money1Edit->text(), major);
        QCOMPARE(dialog.Money2Edit->text(), minor);
        QCOMPARE(dialog.OKBtn->isEnabled(), !major.isEmpty());
    }

    void setCurrencyUnits()
    {
        // The second argument gives the starting settings text; it holds the current currency and
        // an unrelated [Custom] key, which must survive the write.
        Editor e(costsOf({100}), "[Data]\r\n[currency]\r\nmoney1=$\r\nmoney2=c\r\n[Custom]\r\nkey=value\r\n");
        QCOMPARE(e.cell(0, 2), QStringLiteral("cost ($)"));
        onNextModal("TMoneyFrm", [](QDialog *d) {
            auto *dialog = static_cast<TMoneyFrm *>(d);
            // button(1) is the "Euros" preset.
            dialog->MoneyButtons->button(1)->click(); // "Euros"
            dialog->OKBtn->click();
        });
        e.w->Setcurrencyunits1Click();
        QCOMPARE(e.cell(0, 2), QStringLiteral("cost (\u20AC)"));
        // The Euros preset also sets the sub-unit symbol to "c".
        QCOMPARE(e.w->Ctx.Currency.SubUnitSymbol, QStringLiteral("c"));
        CurrencyUnits read;
        SharedSettings::readCurrency(read);
        QCOMPARE(read.CurrencySymbol, QStringLiteral("\u20AC"));
        QCOMPARE(read.SubUnitSymbol, QStringLiteral("c"));
        QVERIFY(e.sandbox.readIni().contains("key=value"));
        // Changing the currency converts no cost and does not mark the database modified.
        QCOMPARE(costsIn(e), QList<qint32>{100});
        QVERIFY(!e.w->Modified);
    }

    void setCurrencyUnitsNeverCreatesTheSettingsFile()
    {
        Editor e(costsOf({100}));
        // Without a settings file at the start, choosing a currency must not create one, yet the
        // change still takes effect in the window.
        QVERIFY(!QFile::exists(e.sandbox.iniPath()));
        onNextModal("TMoneyFrm", [](QDialog *d) {
            auto *dialog = static_cast<TMoneyFrm *>(d);
            dialog->MoneyButtons->button(2)->click(); // "Dollars"
            dialog->OKBtn->click();
        });
        e.w->Setcurrencyunits1Click();
        QVERIFY(!QFile::exists(e.sandbox.iniPath()));
        QCOMPARE(e.w->Ctx.Currency.CurrencySymbol, QStringLiteral("$"));
        QCOMPARE(e.cell(0, 2), QStringLiteral("cost ($)"));
    }

    // Last: when nothing happens, the dialog fake is left waiting.
    void convertingWithoutADatabaseDoesNothing()
    {
        EditorSandbox sandbox;
        RecordingPrompter prompter;
        sandbox.writeAliases({});
        TestEditor w;
        prompter.clear();
        bool opened = false;
        // The callback only records whether a TMCFrm dialog appeared.
        onNextModal("TMCFrm", [&opened](QDialog *) { opened = true; });
        w.Convertcosts1Click();
        QVERIFY(!opened);
        QVERIFY(!w.Modified);
        QVERIFY(prompter.isEmpty());
    }
};

// QTEST_MAIN supplies main for this test class, and the moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestMoneyCommands)
#include "tst_moneycommands.moc"
