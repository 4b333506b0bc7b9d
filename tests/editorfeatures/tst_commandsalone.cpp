/*
 * Tests the group and money commands on their own by building each one on an EditorContext with a
 * fresh configuration, the fake window and panes, and a plain widget as owner. Each test makes its
 * own Commands fixture, so no state carries over from one test to the next. Modal dialogs that a
 * command opens are driven by a callback or a zero-delay timer registered before the command runs.
 * Results are checked in the configuration and materials and in the lines the fakes recorded.
 */
#include "configuration.h"
#include "dbfixture.h"
#include "editorcontext.h"
#include "fakewindow.h"
#include "groupcommands.h"
#include "material.h"
#include "moneycommands.h"
#include "nextmodal.h"
#include "recordingprompter.h"
#include "sharedsettings.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// Groups 1 ("Group 1") and 2 ("Group 2"), both with size 0 (priced per metre) and size 1
// (priced per cubic metre); the group rows of the panes, "All materials" first.
struct Commands
{
    EditorContext context;
    FakeShell shell;
    FakeBrowser browser;
    QWidget owner;
    RecordingPrompter prompter;

    Commands()
    {
        // A fresh configuration for each fixture; the commands reach it only through the context.
        context.Config = std::make_unique<TConfiguration>();
        context.Config->AddSize(DbFixture::makeSize(0, CostPerMetre, QStringLiteral("25 x 50")));
        context.Config->AddSize(DbFixture::makeSize(1, CostPerCubicMetre, QStringLiteral("Block")));
        // Row 0 of the group pane is "All materials" with ID 0, which has no group in the
        // configuration, so pane row g shows the configuration group at index g - 1.
        browser.groups.append({0, QStringLiteral("All materials")});
        for (int g = 1; g <= 2; ++g) {
            context.Config->AddGroup(g, QStringLiteral("Group %1").arg(g), {});
            // Configuration group indexes start at 0, so group g sits at index g - 1 and is given
            // both sizes.
            context.Config->SetGroupSizeIDs(g - 1, {0, 1});
            browser.groups.append({g, QStringLiteral("Group %1").arg(g)});
        }
        // Row 1 is Group 1, so every test starts with a real group selected.
        browser.currentGroup = 1;
    }
};

} // namespace

// The group and money commands built alone, on a context, a fake window and fake record
// panes: what they change in the database and what they ask the window and the panes to
// show.
class TestCommandsAlone : public QObject
{
    Q_OBJECT

private slots:
    // Redirects the writable standard locations to test directories for the whole run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void newGroupIsStoredListedAndShown()
    {
        Commands c;
        GroupCommands groups(c.context, c.shell, c.browser, &c.owner);
        // Read before the command runs, so the test checks that the new group takes exactly the ID
        // the configuration offered next.
        const qint32 id = c.context.Config->NextGroupID();
        // Fills the name field and presses Apply in the dialog the command opens, so NewGroupClick
        // returns without user input.
        onNextModal([](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("NameEdit"))->setText(QStringLiteral("Offcuts"));
            dialog->findChild<QPushButton *>(QStringLiteral("ApplyBtn"))->click();
        });
        groups.NewGroupClick();

        // The two fixture groups plus the new one, which is stored after them at index 2.
        QCOMPARE(c.context.Config->GroupCount(), 3);
        QCOMPARE(c.context.Config->GroupID(2), id);
        QCOMPARE(c.context.Config->GroupName(2), QStringLiteral("Offcuts"));
        QCOMPARE(c.browser.groups.last().id, id);
        QCOMPARE(c.browser.groups.last().name, QStringLiteral("Offcuts"));
        // Row 3 follows "All materials" and the two groups, so the new row is selected and then
        // handled as if clicked; appending the row leaves no line of its own.
        QCOMPARE(c.browser.calls, (QStringList{QStringLiteral("selectGroupRow 3"), QStringLiteral("MatGroupListboxClick")}));
        QVERIFY(c.shell.modified);
    }

    void noNewGroupWhileEditing()
    {
        Commands c;
        c.shell.editing = true;
        GroupCommands groups(c.context, c.shell, c.browser, &c.owner);
        bool opened = false;
        // A zero-delay timer fires on the next event loop pass; if the command had opened a modal
        // dialog, that dialog's own loop would run the timer, which rejects it, so the test cannot
        // hang.
        QTimer::singleShot(0, [&opened] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = true;
                dialog->reject();
            }
        });
        groups.NewGroupClick();
        // When no dialog opened, the timer has not fired yet, so this pass lets it run and confirm
        // that no modal widget exists.
        QCoreApplication::processEvents();
        QVERIFY(!opened);
        QCOMPARE(c.context.Config->GroupCount(), 2);
        // While a record is being edited, not even the selection is touched.
        QVERIFY(c.browser.calls.isEmpty());
        QVERIFY(!c.shell.modified);
    }

    void groupButtonsFollowTheRowAndEditing_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("down");
        // Row 0 is "All materials" and cannot move; the first group can only go down, the last
        // group only up, and editing disables both buttons.
        QTest::newRow("all materials") << 0 << false << false << false;
        QTest::newRow("first group") << 1 << false << false << true;
        QTest::newRow("last group") << 2 << false << true << false;
        QTest::newRow("editing") << 1 << true << false << false;
    }
    void groupButtonsFollowTheRowAndEditing()
    {
        QFETCH(int, row);
        QFETCH(bool, editing);
        QFETCH(bool, up);
        QFETCH(bool, down);
        Commands c;
        c.browser.currentGroup = row;
        c.shell.editing = editing;
        GroupCommands groups(c.context, c.shell, c.browser, &c.owner);
        groups.updateButtons();
        // The test takes the up button as first and the down button as second; the name check
        // guards that order.
        const QList<QPushButton *> buttons = groups.panelButtons();
        QCOMPARE(buttons.at(0)->objectName(), QStringLiteral("GpUpBtn"));
        QCOMPARE(buttons.at(0)->isEnabled(), up);
        QCOMPARE(buttons.at(1)->isEnabled(), down);
    }

    void costButtonFollowsTheSelectedSize_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("sizeID");
        QTest::addColumn<bool>("materialHasIt");
        QTest::addColumn<bool>("enabled");
        // The button is enabled only while editing and only for a per-metre size that the material
        // has; the fixture makes size 0 per metre and size 1 per cubic metre.
        QTest::newRow("per metre") << true << 0 << true << true;
        QTest::newRow("browsing") << false << 0 << true << false;
        QTest::newRow("per cubic metre") << true << 1 << true << false;
        QTest::newRow("not the material's") << true << 0 << false << false;
    }
    void costButtonFollowsTheSelectedSize()
    {
        QFETCH(bool, editing);
        QFETCH(int, sizeID);
        QFETCH(bool, materialHasIt);
        QFETCH(bool, enabled);
        Commands c;
        auto material = std::make_unique<TXMaterial>();
        material->GroupID = 1;
        material->AddSize(1, 0, 100000);
        // The second size is added only in rows where the material should have the selected size.
        if (materialHasIt)
            material->AddSize(0, 1, 250);
        c.browser.materials = {material.get()};
        c.browser.currentMaterial = 0;
        c.context.Materials.Add(QStringLiteral("Oak"), std::move(material));
        c.browser.sizeID = sizeID;
        c.shell.editing = editing;
        MoneyCommands money(c.context, c.shell, c.browser, &c.owner);
        QPushButton *button = money.panelButtons().value(0);
        // Starting the button in the opposite state proves that UpdateAutoCostBtn set it rather
        // than leaving it as it was.
        button->setEnabled(!enabled);
        money.UpdateAutoCostBtn();
        QCOMPARE(button->isEnabled(), enabled);
    }

    void convertedCostsIncludeTheRecordBeingEdited()
    {
        Commands c;
        auto material = std::make_unique<TXMaterial>();
        material->AddSize(0, 0, 250);
        c.context.Materials.Add(QStringLiteral("Oak"), std::move(material));
        // A separate record reached through editBackup and kept out of the materials list, so the
        // test can see that the conversion reaches it too.
        TXMaterial backup;
        backup.AddSize(0, 0, 250);
        c.browser.backup = &backup;
        MoneyCommands money(c.context, c.shell, c.browser, &c.owner);
        // A factor of 2.0 turns both costs of 250 into 500, in the list and in the backup alike.
        QVERIFY(money.ConvertCosts(2.0f));
        QCOMPARE(c.context.Materials.Objects(0)->SizeCost(0), 500);
        QCOMPARE(backup.SizeCost(0), 500);
        // The conversion must finish without recording a prompt.
        QVERIFY(c.prompter.isEmpty());
    }
};

// QTEST_MAIN creates a QApplication, which the widgets and modal dialogs in these tests need.
QTEST_MAIN(TestCommandsAlone)
#include "tst_commandsalone.moc"
