/*
 * Exercises the cutting-list grid of the viewer's main window through QtTest: filling rows and the
 * Total row from the context's cutting list, adding items through the cut dialog and the
 * extra-item wizard, editing quantity and description in place, moving, deleting and clearing
 * rows, and the fonts, title, copy, icons and panel widths. Each test builds its own TMainFrm
 * after init() has written an alias file and a one-material database into the data folder of the
 * ViewerTestFolder base, and cleanup() closes that folder again. Modal dialogs are driven by
 * whenOpen, which must be armed before the call that opens the dialog, because that call blocks
 * until the dialog closes. Confirmations go through m_prompter: its answer is queued before the
 * command runs and its last prompt is read afterwards. Font choices are injected with
 * setFontColourChooser, so most font tests open no real dialog.
 */
#include "addextra.h"
#include "alias.h"
#include "badsize.h"
#include "browsepanels.h"
#include "commandicons.h"
#include "configuration.h"
#include "cutdialog.h"
#include "cutgrid.h"
#include "cutlistview.h"
#include "databasefile.h"
#include "dbfixture.h"
#include "evaluationview.h"
#include "fakeviewerwindow.h"
#include "fontstandins.h"
#include "mainfrm.h"
#include "material.h"
#include "materiallist.h"
#include "materialselection.h"
#include "paths.h"
#include "projectcommands.h"
#include "projectfile.h"
#include "recordingprompter.h"
#include "skins.h"
#include "testfiles.h"
#include "viewertestfolder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFontDialog>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyleOptionToolButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// One available material, "MDF": a sheet priced per square metre, then a size priced
// per cubic metre.
QByteArray databaseBytes()
{
    // Size 10 carries a caption and the maximum 2440 x 1220 that the cut dialog reports. Size 12
    // is the block that the custom-size path prices per cubic metre. Both belong to group 5, which
    // the material joins below.
    TConfiguration config;
    config.AddSize(DbFixture::makeSize(10, 2, QStringLiteral("Full sheet 2440 x 1220"), 1220, 2440));
    config.AddSize(DbFixture::makeSize(12, 3, QStringLiteral("Block")));
    config.AddGroup(5, QStringLiteral("Boards"));
    TMaterialList materials;
    auto m = std::make_unique<TXMaterial>();
    m->Name = QStringLiteral("MDF");
    m->GroupID = 5;
    m->Available = true;
    m->InfoPage = QStringLiteral("<html><body><p>MDF</p></body></html>");
    // The tests read these prices as pence. For example, addStockSize expects 2.5 m x 0.6 m = 1.5
    // square metres at 1250 to cost £18.75, and the custom entry shows 4000 as "£40.00 per cubic
    // m".
    m->AddSize(10, 0, 1250);
    m->AddSize(12, 1, 4000);
    // The list owns the material from here on; m is empty after the move, so nothing may touch it
    // again.
    materials.Add(QStringLiteral("MDF"), std::move(m));
    // The bytes are what init() writes as masterDB.mdx, the file that the "Master" alias points
    // to.
    return DatabaseFile::serialize(config, materials);
}

// Builds one cutting-list row. The tests use cost type 1 for a price per metre of length, 2 for
// one scaled by length times width, 3 for per cubic metre and 4 for a price per item. Length and
// width default to 0 for items that have no size.
std::unique_ptr<TCuttingListItem> item(const QString &name, const QString &size, qint32 costType,
                                       double unitCost, qint32 length = 0, qint32 width = 0)
{
    auto i = std::make_unique<TCuttingListItem>();
    i->Name = name;
    i->SizeText = size;
    i->CostType = costType;
    i->UnitCost = unitCost;
    i->Length = length;
    i->Width = width;
    return i;
}

QString cell(const TMainFrm &frm, int row, int column)
{
    const QTableWidgetItem *i = frm.cutList()->Grid->item(row, column);
    // A cell without an item reads as an empty string, so blank cells and missing items compare
    // alike against QString().
    return i ? i->text() : QString();
}

// Whether the grid lets the user edit the cell (its item's flags; no item: not editable).
bool editable(const TMainFrm &frm, int row, int column)
{
    const QTableWidgetItem *i = frm.cutList()->Grid->item(row, column);
    return i && (i->flags() & Qt::ItemIsEditable);
}

CutGridDelegate *delegateOf(const TMainFrm &frm)
{
    // Yields null if the grid's delegate is of another type, and the callers then fail on the
    // QVERIFY that follows.
    return qobject_cast<CutGridDelegate *>(frm.cutList()->Grid->itemDelegate());
}

// Opens the "no. off" cell of row for typing, as a click on it does.
QuantityEditor *openQuantityEditor(TMainFrm &frm, int row)
{
    // Column 3 is the "no. off" column. editItem makes the delegate create its editor, and
    // openEditor then hands that editor back so the test can type into it directly.
    frm.cutList()->Grid->editItem(frm.cutList()->Grid->item(row, 3));
    return qobject_cast<QuantityEditor *>(delegateOf(frm)->openEditor());
}

// Runs action once the next modal dialog of type D is open.
template <typename D>
void whenOpen(std::function<void(D *)> action)
{
    // A zero-delay timer fires only once the event loop runs again, which here is the nested loop
    // of the dialog's exec(). By then the dialog is the active modal widget, and the action can
    // fill it in and close it.
    QTimer::singleShot(0, qApp, [action] {
        auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
        // With no modal dialog open, the whole test run stops here rather than hanging on a dialog
        // that nobody closes.
        if (!dialog)
            qFatal("no dialog open");
        action(dialog);
    });
}

} // namespace

// QObject supplies the slots that QtTest runs; the private ViewerTestFolder base supplies the
// program folder, dataDir, writeFile and m_prompter used throughout.
class TestCutGrid : public QObject, private ViewerTestFolder
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyGrid();
    void layout();
    void fillShowsRowsAndTotal();
    void addStockSize();
    void customSizeUsesPerCubicMetreEntry();
    void cancelledDialogMarksNothing();
    void editRow();
    void addUserItem();
    // Each _data slot fills a table whose rows QtTest feeds, one run per row, to the slot of the
    // same name without the suffix.
    void typedQuantity_data();
    void typedQuantity();
    void spinButtons();
    void viewWorksWithAContextAndAFakeWindow();
    void refillKeepsEditOutOfAnotherList();
    void description();
    void moves();
    void rowCommandsIgnoreTotalRow();
    void keyboard();
    void deleteAsks();
    void clearAll();
    void gridFont();
    void titleFont();
    void fontDialogLeftAsItWasChangesNothing();
    void fontButtonFrameGoesWithItsMenuAndDialog_data();
    void fontButtonFrameGoesWithItsMenuAndDialog();
    void gridFitsBesidePanels();
    void panelsKeepTheirTextsBesideAWideGrid();
    void printCopyAndFontHaveOwnIcons();
    void fontDialogKeepsFamilyName_data();
    void fontDialogKeepsFamilyName();
    void title();
    void copy();
    void fontColourDialog();

private:
    // Shared setup for the tests that need three item rows plus the Total row.
    void fillThree(TMainFrm &frm);
};

void TestCutGrid::initTestCase()
{
    // Test mode points QStandardPaths' writable locations at separate test folders, so settings
    // written by the tests stay out of the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TestCutGrid::init()
{
    // Runs before every test, so each TMainFrm starts from the same freshly written files.
    openProgramFolder();
    const QString data = dataDir();
    TAliasManager aliases;
    aliases.Add(QStringLiteral("Master"), QStringLiteral("masterDB.mdx"));
    // The alias file maps the name "Master" to masterDB.mdx, and the next line writes that
    // database next to it.
    writeFile(data + "DB.dfg", aliases.SaveToBytes());
    writeFile(data + "masterDB.mdx", databaseBytes());
}

void TestCutGrid::cleanup()
{
    // Pairs with openProgramFolder in init(), so no files carry over into the next test.
    closeProgramFolder();
}

void TestCutGrid::fillThree(TMainFrm &frm)
{
    // Oak costs £2.50 x 1.2 m = £3.00. Ash costs £10 x 2 m x 0.3 m = £6.00. Hinge costs £2.50 for
    // one item. The Total row therefore shows £11.50.
    frm.Ctx.CuttingList->Add(item("Oak", "Strip", 1, 2.5, 1200));
    frm.Ctx.CuttingList->Add(item("Ash", "Board", 2, 10, 2000, 300));
    frm.Ctx.CuttingList->Add(item("Hinge", "Brass", 4, 2.5));
    // The grid only shows the list after a fill. The buttons are updated separately, because
    // filling alone leaves their enabled state as it was.
    frm.cutList()->FillCuttingGrid();
    frm.cutList()->UpdateGridButtons();
}

void TestCutGrid::emptyGrid()
{
    TMainFrm frm;
    // Building the window must not ask anything.
    QVERIFY(m_prompter->isEmpty());
    // Set up at start-up: nothing to act on.
    QVERIFY(!frm.cutList()->grEdit->isEnabled());
    QCOMPARE(frm.cutList()->Grid->columnCount(), 10);
    // An empty list still shows one row, with every cell blank.
    QCOMPARE(frm.cutList()->Grid->rowCount(), 1);
    for (int column = 0; column < 10; ++column)
        QVERIFY(cell(frm, 0, column).isEmpty());
    // The captions end in a space, and the copy test expects them in the same form.
    const QStringList captions = {"part no ",   "description ", "material ", "no. off ", "size/item ",
                                  "length ",    "width ",       "thickness ", "unit cost ", "total cost "};
    for (int column = 0; column < 10; ++column)
        QCOMPARE(frm.cutList()->Grid->horizontalHeaderItem(column)->text(), captions[column]);
    frm.cutList()->UpdateGridButtons();
    // All seven commands stay disabled while the list is empty.
    for (QAction *a : {frm.cutList()->grCopy, frm.cutList()->grPrint, frm.cutList()->grClear, frm.cutList()->grEdit, frm.cutList()->grDelete, frm.cutList()->grMoveUp,
                       frm.cutList()->grMoveDown})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    for (int column = 0; column < 10; ++column)
        QVERIFY(!editable(frm, 0, column));
    QCOMPARE(frm.cutList()->grTitle->toPlainText(), QStringLiteral("Enter a title for the cutting list"));
    // The tests read DocState 0 when nothing has changed and 1 after a change to the list, title
    // or fonts.
    QCOMPARE(frm.project()->DocState, quint8(0));
    // Columns fit their captions.
    const QFontMetrics header(frm.cutList()->Grid->horizontalHeader()->font());
    for (int column = 0; column < 10; ++column)
        QVERIFY(frm.cutList()->Grid->columnWidth(column) >= header.horizontalAdvance(captions[column]) + 5);
}

void TestCutGrid::layout()
{
    TMainFrm frm;
    QCOMPARE(frm.cutList()->Grid->verticalHeader()->defaultSectionSize(), 21);
    QCOMPARE(frm.cutList()->Grid->font().pointSize(), 10);
    QCOMPARE(frm.cutList()->Grid->horizontalHeader()->font().pointSize(), 10);
    QCOMPARE(frm.cutList()->grTitle->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(frm.cutList()->grTitle->font().pixelSize(), 13);
    QCOMPARE(frm.cutList()->grTitle->minimumHeight(), 30);
    QCOMPARE(frm.cutList()->grTitle->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    QCOMPARE(frm.cutList()->grTitle->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(frm.cutList()->grSplitter->widget(0), frm.cutList()->grTitle);
    QCOMPARE(frm.cutList()->grSplitter->widget(1), static_cast<QWidget *>(frm.cutList()->Grid));
    QCOMPARE(frm.cutList()->GridFontColor, CutListView::DefaultFontColor);
    // The test only checks this stored print setting as a value; its meaning is not shown here.
    QCOMPARE(frm.cutList()->GridPrint.TitlePosition, 3);
    QStringList names;
    for (QAction *a : frm.cutList()->gridToolbar->actions())
        names << a->objectName();
    // The toolbar holds exactly these nine actions in this order, with "Set font" and the
    // non-stock item last.
    QCOMPARE(names, QStringList({"grCopy", "grPrint", "grDelete", "grClear", "grEdit", "grMoveUp",
                                 "grMoveDown", "grFont", "SpTBXItem5"}));
    QCOMPARE(frm.cutList()->grFont->toolTip(), QStringLiteral("Set font"));
    QCOMPARE(frm.cutList()->SpTBXItem5->toolTip(), QStringLiteral("Add a non-stock item"));
    QCOMPARE(frm.cutList()->grGridFont->text(), QStringLiteral("Grid font"));
    QCOMPARE(frm.cutList()->grTitleFont->text(), QStringLiteral("Title font"));
}

void TestCutGrid::fillShowsRowsAndTotal()
{
    TMainFrm frm;
    fillThree(frm);
    // Three item rows plus one Total row.
    QCOMPARE(frm.cutList()->Grid->rowCount(), 4);
    QCOMPARE(cell(frm, 0, 0), QStringLiteral("1"));
    QCOMPARE(cell(frm, 0, 2), QStringLiteral("Oak"));
    QCOMPARE(cell(frm, 0, 3), QStringLiteral("1"));
    QCOMPARE(cell(frm, 0, 5), QStringLiteral("1.200 m"));
    QCOMPARE(cell(frm, 1, 6), QStringLiteral("300 mm"));
    // The unit cost carries its unit, and row 0's total is 2.50 x 1.2 m = £3.00.
    QCOMPARE(cell(frm, 0, 8), QStringLiteral("\u00A32.50 per m"));
    QCOMPARE(cell(frm, 0, 9), QStringLiteral("\u00A33.00"));
    QCOMPARE(cell(frm, 3, 8), QStringLiteral("Total"));
    QCOMPARE(cell(frm, 3, 9), QStringLiteral("\u00A311.50"));
    QCOMPARE(cell(frm, 3, 0), QString());
    // Only the description and the quantity of item rows are edited in place; not the Total row.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 10; ++column)
            QCOMPARE(editable(frm, row, column), row < 3 && (column == 1 || column == 3));
    // The editable cells carry this background colour, while read-only cells, such as the material
    // cell and the Total row's description cell, have no brush at all.
    QCOMPARE(frm.cutList()->Grid->item(0, 1)->background().color(), QColor(0xFF, 0xFF, 0xE0));
    QCOMPARE(frm.cutList()->Grid->item(0, 3)->background().color(), QColor(0xFF, 0xFF, 0xE0));
    QVERIFY(frm.cutList()->Grid->item(0, 2)->background().style() == Qt::NoBrush);
    QVERIFY(frm.cutList()->Grid->item(3, 1)->background().style() == Qt::NoBrush);
    // Emptied again: one empty row.
    frm.Ctx.CuttingList->Clear();
    frm.cutList()->FillCuttingGrid();
    QCOMPARE(frm.cutList()->Grid->rowCount(), 1);
    QCOMPARE(cell(frm, 0, 8), QString());
    QCOMPARE(cell(frm, 0, 2), QString());
}

void TestCutGrid::addStockSize()
{
    TMainFrm frm;
    // Row 0 is the sheet size; the click handler is what enables "Stock size".
    frm.browse()->SizeListbox->setCurrentRow(0);
    frm.browse()->SizeListboxClick();
    QVERIFY(frm.browse()->AddStockBtn->isEnabled());
    QString caption;
    QString maximum;
    QString warning;
    // Armed before the trigger below, which blocks inside the dialog's exec() until the callback
    // closes it.
    whenOpen<TCutDlgFrm>([&](TCutDlgFrm *dialog) {
        caption = dialog->windowTitle();
        maximum = dialog->findChild<QLabel *>("SqMaxSizeLabel")->text();
        QCOMPARE(dialog->parentWidget(), &frm);
        // A length of 2500 mm is more than the 2440 mm the size allows, so pressing Add opens the
        // bad-size dialog.
        dialog->SqLengthEdit->setText("2500");
        dialog->SqWidthEdit->setText("600");
        // Armed inside the first callback because the bad-size dialog only opens once Add is
        // clicked.
        whenOpen<TBadSizeFrm>([&](TBadSizeFrm *bad) {
            warning = bad->Label1->text();
            // Pressing this button lets the oversized entry go ahead, as the added row afterwards
            // shows.
            bad->SpTBXSpeedButton2->click();
        });
        dialog->AddBtn->click();
    });
    frm.browse()->AddStockBtn->trigger();
    QCOMPARE(caption, QStringLiteral("Add to cutting list - MDF"));
    QCOMPARE(maximum, QStringLiteral("Max. available size 2440 mm x 1220 mm"));
    QVERIFY(warning.startsWith(QStringLiteral("The size you have specified is larger than")));
    QCOMPARE(frm.Ctx.CuttingList->Count(), 1);
    QCOMPARE(frm.cutList()->Grid->rowCount(), 2);
    QCOMPARE(cell(frm, 0, 4), QStringLiteral("Full sheet 2440 x 1220"));
    QCOMPARE(cell(frm, 0, 5), QStringLiteral("2.500 m"));
    QCOMPARE(cell(frm, 0, 6), QStringLiteral("600 mm"));
    // 2.5 m x 0.6 m = 1.5 square metres at £12.50 each gives £18.75.
    QCOMPARE(cell(frm, 0, 9), QStringLiteral("\u00A318.75"));
    QCOMPARE(cell(frm, 1, 8), QStringLiteral("Total"));
    QCOMPARE(cell(frm, 1, 9), QStringLiteral("\u00A318.75"));
    // Adding a row marks the project as changed, and grCopy now has a row to copy.
    QCOMPARE(frm.project()->DocState, quint8(1));
    QVERIFY(frm.cutList()->grCopy->isEnabled());
}

void TestCutGrid::customSizeUsesPerCubicMetreEntry()
{
    TMainFrm frm;
    QVERIFY(frm.browse()->AddCustomBtn->isEnabled());
    QString unitCost;
    whenOpen<TCutDlgFrm>([&](TCutDlgFrm *dialog) {
        unitCost = dialog->volUnitCostLabel->text();
        // With no stock size chosen, the dialog opens on the volume tab.
        QCOMPARE(dialog->PC->currentWidget(), dialog->VolTab);
        dialog->VolLengthEdit->setText("1000");
        dialog->VolWidthEdit->setText("500");
        // 1000 x 500 x 20 mm is 0.01 cubic metres.
        dialog->VolThickEdit->setText("20");
        dialog->AddBtn->click();
    });
    frm.browse()->AddCustomBtn->trigger();
    QCOMPARE(unitCost, QStringLiteral("unit cost: \u00A340.00  per cubic m"));
    QCOMPARE(frm.Ctx.CuttingList->Count(), 1);
    const TCuttingListItem *row = frm.Ctx.CuttingList->GetItem(0);
    QCOMPARE(row->CostType, 3);
    QCOMPARE(row->SizeText, QString());
    QCOMPARE(row->Thickness, 20);
    // 0.01 cubic metres at £40.00 gives £0.40, which is shown in pence.
    QCOMPARE(cell(frm, 0, 9), QStringLiteral("40p"));
}

void TestCutGrid::cancelledDialogMarksNothing()
{
    TMainFrm frm;
    frm.browse()->SizeListbox->setCurrentRow(0);
    // The dialog is rejected without any input.
    whenOpen<TCutDlgFrm>([](TCutDlgFrm *dialog) { dialog->reject(); });
    frm.cutList()->AddStockBtnClick();
    // A cancelled dialog adds no row and leaves DocState at 0.
    QCOMPARE(frm.Ctx.CuttingList->Count(), 0);
    QCOMPARE(frm.project()->DocState, quint8(0));
}

void TestCutGrid::editRow()
{
    TMainFrm frm;
    fillThree(frm);
    // Edit works on the current row, here Oak.
    frm.cutList()->Grid->setCurrentCell(0, 0);
    QString caption;
    whenOpen<TCutDlgFrm>([&](TCutDlgFrm *dialog) {
        caption = dialog->windowTitle();
        // The dialog shows the stored length of 1200 mm in metres.
        QCOMPARE(dialog->LengthEdit->text(), QStringLiteral("1.200"));
        // Setting LengthSE to 2 shows up as a quantity of 2 in the "no. off" column.
        dialog->LengthSE->setValue(2);
        dialog->AddBtn->click();
    });
    frm.cutList()->cgEditBtnClick();
    QCOMPARE(caption, QStringLiteral("Edit cutting list - Oak"));
    QCOMPARE(cell(frm, 0, 3), QStringLiteral("2"));
    // Two pieces at £3.00 each make £6.00.
    QCOMPARE(cell(frm, 0, 9), QStringLiteral("\u00A36.00"));
    QCOMPARE(frm.project()->DocState, quint8(1));
}

void TestCutGrid::addUserItem()
{
    TMainFrm frm;
    whenOpen<TAddExtraFrm>([](TAddExtraFrm *wizard) {
        wizard->NameEdit->setText("Glue");
        wizard->SizeEdit->setText("Tube");
        // The wizard asks for the name and size on its first page and for the price on the page
        // after Next.
        wizard->NextBtn->click();
        wizard->UnitCostEdit->setText("3");
        // This radio button gives the price-per-item type, shown as "each".
        wizard->findChild<QRadioButton *>("CostTypeRG2")->setChecked(true);
        wizard->OKBtn->click();
    });
    frm.cutList()->SpTBXItem5->trigger();
    QCOMPARE(frm.Ctx.CuttingList->Count(), 1);
    QCOMPARE(cell(frm, 0, 2), QStringLiteral("Glue"));
    QCOMPARE(cell(frm, 0, 8), QStringLiteral("\u00A33.00 each"));
    QCOMPARE(frm.project()->DocState, quint8(1));
    QVERIFY(frm.cutList()->grClear->isEnabled());
    // The menu item opens the same wizard.
    whenOpen<TAddExtraFrm>([](TAddExtraFrm *wizard) { wizard->reject(); });
    // The reject call adds nothing, so the count stays at 1.
    frm.cutList()->CLAdduser->trigger();
    QCOMPARE(frm.Ctx.CuttingList->Count(), 1);
}

void TestCutGrid::typedQuantity_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QString>("rowCost");
    QTest::newRow("3") << "3" << 3 << "\u00A37.50";
    // Empty text sets the quantity to 0, so the row costs nothing, shown as "0p".
    QTest::newRow("empty") << "" << 0 << "0p";
    // Halves round to the even whole number: 2.5 gives 2 and 3.5 gives 4.
    QTest::newRow("2.5") << "2.5" << 2 << "\u00A35.00";
    QTest::newRow("3.5") << "3.5" << 4 << "\u00A310.00";
    // Text that is not a number, a negative number, or one beyond 32 bits is refused, and the
    // quantity stays at 1.
    QTest::newRow("letters") << "abc" << 1 << "\u00A32.50";
    QTest::newRow("negative") << "-3" << 1 << "\u00A32.50";
    QTest::newRow("beyond int32") << "99999999999" << 1 << "\u00A32.50";
}

void TestCutGrid::typedQuantity()
{
    QFETCH(QString, typed);
    QFETCH(int, quantity);
    QFETCH(QString, rowCost);
    TMainFrm frm;
    // The second row makes row 2 the Total row, so the check below can compare it with the list's
    // own total.
    frm.Ctx.CuttingList->Add(item("Hinge", "Brass", 4, 2.5));
    frm.Ctx.CuttingList->Add(item("Oak", "Strip", 1, 2.5, 1000));
    frm.cutList()->FillCuttingGrid();
    QuantityEditor *editor = openQuantityEditor(frm, 0);
    QVERIFY(editor);
    // The editor opens on the current quantity.
    QCOMPARE(editor->text(), QStringLiteral("1"));
    editor->setText(typed);
    // Typed text is applied when editing finishes, unlike the spin buttons below.
    frm.cutList()->Grid->finishEditing();
    QCOMPARE(frm.Ctx.CuttingList->Quantity(0), quantity);
    QCOMPARE(cell(frm, 0, 3), QString::number(quantity));
    QCOMPARE(cell(frm, 0, 9), rowCost);
    // The Total row must agree with the list's total text for every typed value.
    QCOMPARE(cell(frm, 2, 9), frm.Ctx.CuttingList->TotalCostText(CurrencyUnits()));
    QCOMPARE(frm.project()->DocState, quint8(1));
}

// A list that takes the place of the shown one (a project loaded) never receives what was
// typed into a cell of the list before it.
void TestCutGrid::refillKeepsEditOutOfAnotherList()
{
    TMainFrm frm;
    frm.Ctx.CuttingList->Add(item("Hinge", "Brass", 4, 2.5));
    frm.cutList()->FillCuttingGrid();
    QuantityEditor *editor = openQuantityEditor(frm, 0);
    QVERIFY(editor);
    editor->setText(QStringLiteral("9"));
    // The QPointer goes null once the editor is deleted, which shows the refill closed the old
    // editor.
    const QPointer<QuantityEditor> open(editor);
    // Swapping in a new list object stands for a project being loaded while the editor is still
    // open on the old list.
    frm.Ctx.CuttingList = std::make_unique<TCuttingList>();
    frm.Ctx.CuttingList->Add(item("Oak", "Strip", 1, 2.5, 1000));
    frm.cutList()->FillCuttingGrid();
    // Runs the deleteLater requests queued by the refill, so the editor's deletion can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(open.isNull());
    // The 9 typed into the old editor reached neither the new list nor its grid, and the project
    // is not marked.
    QCOMPARE(frm.Ctx.CuttingList->Quantity(0), 1);
    QCOMPARE(cell(frm, 0, 3), QStringLiteral("1"));
    QCOMPARE(frm.project()->DocState, quint8(0));
}

void TestCutGrid::spinButtons()
{
    TMainFrm frm;
    frm.Ctx.CuttingList->Add(item("Hinge", "Brass", 4, 2.5));
    frm.cutList()->FillCuttingGrid();
    QuantityEditor *editor = openQuantityEditor(frm, 0);
    QVERIFY(editor);
    // At a quantity of 1 the down button changes nothing and marks nothing.
    editor->downButton()->click();
    QCOMPARE(editor->text(), QStringLiteral("1"));
    QCOMPARE(frm.Ctx.CuttingList->Quantity(0), 1);
    QCOMPARE(frm.project()->DocState, quint8(0));
    // Each button click is written to the list and the grid at once.
    editor->upButton()->click();
    // Applied at once, before editing ends.
    QCOMPARE(frm.Ctx.CuttingList->Quantity(0), 2);
    QCOMPARE(cell(frm, 0, 3), QStringLiteral("2"));
    // 2 x £2.50 = £5.00; with a single item, the Total row at row 1 matches it.
    QCOMPARE(cell(frm, 0, 9), QStringLiteral("\u00A35.00"));
    QCOMPARE(cell(frm, 1, 9), QStringLiteral("\u00A35.00"));
    QCOMPARE(frm.project()->DocState, quint8(1));
    // The Up key steps like the up button does, and finishing the edit afterwards leaves the value
    // at 3.
    QTest::keyClick(editor, Qt::Key_Up);
    QCOMPARE(frm.Ctx.CuttingList->Quantity(0), 3);
    frm.cutList()->Grid->finishEditing();
    QCOMPARE(frm.Ctx.CuttingList->Quantity(0), 3);
}

void TestCutGrid::viewWorksWithAContextAndAFakeWindow()
{
    // Nothing selected in the browse lists.
    struct NoSelection : MaterialSelection
    {
        TXMaterial *SelectedMaterial() const override { return nullptr; }
        std::optional<qint32> selectedSizeId() const override { return std::nullopt; }
    } selection;
    ViewerContext ctx;
    FakeViewerWindow window;
    // CutListView only needs a context, a window and a selection; FakeViewerWindow counts the
    // modified notices in its modified field.
    CutListView view(ctx, window, selection);
    view.InitGrid();
    // Initialising the grid alone sends no modified notice.
    QCOMPARE(window.modified, 0);

    ctx.CuttingList->Add(item("Hinge", "Brass", 4, 2.5));
    view.FillCuttingGrid();
    // The column comes first and the row second. A quantity of 4 at £2.50 puts £10.00 in the Total
    // row, row 1.
    view.GridCellEditDone(3, 0, QStringLiteral("4"));
    QCOMPARE(ctx.CuttingList->Quantity(0), 4);
    QCOMPARE(view.Grid->item(1, 9)->text(), QStringLiteral("\u00A310.00"));
    QCOMPARE(window.modified, 1);

    // Without a selected size "Stock size" adds nothing and asks nothing.
    view.AddStockBtnClick();
    QCOMPARE(ctx.CuttingList->Count(), 1);
    QCOMPARE(window.modified, 1);

    ProjectData data;
    // The saved title is the placeholder text, since nobody typed one.
    view.saveTo(data);
    QCOMPARE(data.Title, QStringLiteral("Enter a title for the cutting list"));
    // clear() empties the list and returns the grid to its single blank row.
    view.clear();
    QCOMPARE(ctx.CuttingList->Count(), 0);
    QCOMPARE(view.Grid->rowCount(), 1);
}

void TestCutGrid::description()
{
    TMainFrm frm;
    frm.Ctx.CuttingList->Add(item("Oak", "Strip", 1, 2.5, 1000));
    frm.cutList()->FillCuttingGrid();
    // The column's width before typing, compared after the long insert below.
    const int width = frm.cutList()->Grid->columnWidth(1);
    frm.cutList()->Grid->editItem(frm.cutList()->Grid->item(0, 1));
    auto *editor = qobject_cast<QLineEdit *>(delegateOf(frm)->openEditor());
    QVERIFY(editor);
    // Each keystroke reaches the list at once and marks the project, without waiting for editing
    // to end.
    QTest::keyClicks(editor, QStringLiteral("Le"));
    QCOMPARE(frm.Ctx.CuttingList->Description(0), QStringLiteral("Le"));
    QCOMPARE(frm.project()->DocState, quint8(1));
    // Characters that a project file cannot hold are refused.
    editor->insert(QStringLiteral("g \u03A9\u00E9"));
    // The capital omega is dropped while the accented e is kept, both in the editor and in the
    // list.
    QCOMPARE(editor->text(), QStringLiteral("Leg \u00E9"));
    QCOMPARE(frm.Ctx.CuttingList->Description(0), QStringLiteral("Leg \u00E9"));
    // The column widens to what is typed.
    editor->insert(QString(60, QLatin1Char('W')));
    // Inserting 60 W characters pushes the column wider than it was.
    QVERIFY(frm.cutList()->Grid->columnWidth(1) > width);
    frm.cutList()->Grid->finishEditing();
    // After the edit ends, the cell shows exactly what the list holds.
    QCOMPARE(cell(frm, 0, 1), frm.Ctx.CuttingList->Description(0));
}

void TestCutGrid::moves()
{
    TMainFrm frm;
    fillThree(frm);
    frm.cutList()->Grid->setCurrentCell(0, 0);
    frm.cutList()->UpdateGridButtons();
    // On the first row only moving down is possible; on the last item row only moving up is.
    QVERIFY(!frm.cutList()->grMoveUp->isEnabled());
    QVERIFY(frm.cutList()->grMoveDown->isEnabled());
    frm.cutList()->Grid->setCurrentCell(2, 0);
    frm.cutList()->UpdateGridButtons();
    QVERIFY(frm.cutList()->grMoveUp->isEnabled());
    QVERIFY(!frm.cutList()->grMoveDown->isEnabled());

    frm.cutList()->Grid->setCurrentCell(1, 0);
    // Ash moves from row 1 to row 0, the current row follows it, and move up is disabled again.
    frm.cutList()->grMoveUp->trigger();
    QCOMPARE(frm.Ctx.CuttingList->MaterialName(0), QStringLiteral("Ash"));
    QCOMPARE(frm.Ctx.CuttingList->MaterialName(1), QStringLiteral("Oak"));
    QCOMPARE(cell(frm, 0, 2), QStringLiteral("Ash"));
    QCOMPARE(frm.cutList()->Grid->currentRow(), 0);
    QVERIFY(!frm.cutList()->grMoveUp->isEnabled());
    QCOMPARE(frm.project()->DocState, quint8(1));

    // Two moves down carry Ash from row 0 to row 2, the last item row, so move down is then
    // disabled.
    frm.cutList()->grMoveDown->trigger();
    frm.cutList()->grMoveDown->trigger();
    QCOMPARE(frm.Ctx.CuttingList->MaterialName(2), QStringLiteral("Ash"));
    QCOMPARE(frm.cutList()->Grid->currentRow(), 2);
    QVERIFY(!frm.cutList()->grMoveDown->isEnabled());
    // Moving from the description column opens no editor.
    frm.cutList()->Grid->setCurrentCell(1, 2);
    frm.cutList()->grMoveUpClick(false);
    // After this move no cell editor is open.
    QVERIFY(!delegateOf(frm)->openEditor());
}

void TestCutGrid::rowCommandsIgnoreTotalRow()
{
    TMainFrm frm;
    fillThree(frm);
    // Row 3 is the Total row, so none of the row commands may apply to it.
    frm.cutList()->Grid->setCurrentCell(3, 0);
    frm.cutList()->UpdateGridButtons();
    for (QAction *a : {frm.cutList()->grEdit, frm.cutList()->grDelete, frm.cutList()->grMoveUp, frm.cutList()->grMoveDown})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    // Called all the same (a keyboard move leaves the buttons as they were): nothing.
    frm.cutList()->cgDeleteBtnClick();
    frm.cutList()->grMoveUpClick(false);
    frm.cutList()->grMoveUpClick(true);
    frm.cutList()->cgEditBtnClick();
    QVERIFY(m_prompter->isEmpty());
    QCOMPARE(frm.Ctx.CuttingList->Count(), 3);
    QCOMPARE(frm.Ctx.CuttingList->MaterialName(2), QStringLiteral("Hinge"));
    QCOMPARE(frm.cutList()->Grid->currentRow(), 3);
    QCOMPARE(frm.project()->DocState, quint8(0));
}

void TestCutGrid::keyboard()
{
    TMainFrm frm;
    fillThree(frm);
    // View 1 shows the cutting list. The window must be shown and active for the key clicks to
    // reach the grid.
    frm.SetView(1);
    frm.show();
    frm.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frm));
    frm.cutList()->Grid->setFocus();
    frm.cutList()->Grid->setCurrentCell(0, 0);
    // The arrow keys move the selection, and the commands follow it.
    QTest::keyClick(frm.cutList()->Grid, Qt::Key_Down);
    QCOMPARE(frm.cutList()->Grid->currentRow(), 1);
    QVERIFY(frm.cutList()->grMoveUp->isEnabled());
    // Ctrl+Up moves the current row up and Ctrl+Down moves it back down.
    QTest::keyClick(frm.cutList()->Grid, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(frm.Ctx.CuttingList->MaterialName(0), QStringLiteral("Ash"));
    QCOMPARE(frm.cutList()->Grid->currentRow(), 0);
    QTest::keyClick(frm.cutList()->Grid, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(frm.Ctx.CuttingList->MaterialName(1), QStringLiteral("Ash"));
    // The answer is queued before Ctrl+Delete, which asks before deleting.
    m_prompter->answer(Prompter::ResultYes);
    QTest::keyClick(frm.cutList()->Grid, Qt::Key_Delete, Qt::ControlModifier);
    // The prompt names the row's material and size.
    QCOMPARE(m_prompter->last().text, QStringLiteral("Delete Ash - Board?"));
    QCOMPARE(frm.Ctx.CuttingList->Count(), 2);
}

void TestCutGrid::deleteAsks()
{
    TMainFrm frm;
    fillThree(frm);
    frm.cutList()->Grid->setCurrentCell(1, 0);
    // A No answer leaves all three rows and the project state untouched.
    m_prompter->answer(Prompter::ResultNo);
    frm.cutList()->grDelete->trigger();
    QCOMPARE(m_prompter->last().text, QStringLiteral("Delete Ash - Board?"));
    QCOMPARE(m_prompter->last().buttons, Prompter::Buttons(Prompter::Yes | Prompter::No));
    QCOMPARE(frm.Ctx.CuttingList->Count(), 3);
    QCOMPARE(frm.project()->DocState, quint8(0));
    m_prompter->answer(Prompter::ResultYes);
    frm.cutList()->grDelete->trigger();
    QCOMPARE(frm.Ctx.CuttingList->Count(), 2);
    // After Ash is deleted, Hinge moves up to row 1 and the Total row to row 2.
    QCOMPARE(cell(frm, 1, 2), QStringLiteral("Hinge"));
    QCOMPARE(cell(frm, 2, 8), QStringLiteral("Total"));
    QCOMPARE(frm.project()->DocState, quint8(1));
}

void TestCutGrid::clearAll()
{
    TMainFrm frm;
    // With an empty list, clearing asks nothing.
    frm.cutList()->cgClearBtnClick();
    QVERIFY(m_prompter->isEmpty());
    fillThree(frm);
    m_prompter->answer(Prompter::ResultYes);
    frm.cutList()->grClear->trigger();
    QCOMPARE(m_prompter->last().text, QStringLiteral("Delete all entries in the cutting list?"));
    QCOMPARE(frm.Ctx.CuttingList->Count(), 0);
    QCOMPARE(frm.cutList()->Grid->rowCount(), 1);
    // Clear is disabled once nothing is left to clear.
    QVERIFY(!frm.cutList()->grClear->isEnabled());
    QCOMPARE(frm.project()->DocState, quint8(1));
}

void TestCutGrid::gridFont()
{
    TMainFrm frm;
    fillThree(frm);
    // The widths before the change, each compared after the larger font is applied.
    QList<int> before;
    for (int column = 0; column < 10; ++column)
        before << frm.cutList()->Grid->columnWidth(column);
    QFont offered;
    // The chooser replaces the dialog: it receives the current font and colour, and returns the
    // choice or an empty optional for a cancel.
    frm.cutList()->setFontColourChooser([&](const QFont &initial, const QColor &) {
        offered = initial;
        QFont big = initial;
        big.setPointSize(20);
        return std::optional<FontColourChoice>(FontColourChoice{big, QColor(0x11, 0x22, 0x33)});
    });
    frm.cutList()->grGridFont->trigger();
    // The chooser was offered the grid's 10-point start-up font.
    QCOMPARE(offered.pointSize(), 10);
    QCOMPARE(frm.cutList()->Grid->font().pointSize(), 20);
    QCOMPARE(frm.cutList()->Grid->horizontalHeader()->font().pointSize(), 20);
    for (int column = 0; column < 10; ++column)
        QVERIFY(frm.cutList()->Grid->columnWidth(column) > before[column]);
    QVERIFY(frm.cutList()->Grid->rowHeight(0) > 21);
    // The stored colour holds red in the low byte, so red 0x11, green 0x22, blue 0x33 is stored as
    // 0x332211.
    QCOMPARE(frm.cutList()->GridFontColor, quint32(0x332211));
    QCOMPARE(frm.cutList()->Grid->palette().color(QPalette::Text), QColor(0x11, 0x22, 0x33));
    QCOMPARE(frm.project()->DocState, quint8(1));
}

void TestCutGrid::fontButtonFrameGoesWithItsMenuAndDialog_data()
{
    QTest::addColumn<QString>("closed");
    QTest::addColumn<bool>("pointerOnButton");
    // Each row closes either the dialog or the menu one way, with the pointer left either on the
    // grid or on the button.
    QTest::newRow("dialog cancelled") << "cancel" << false;
    QTest::newRow("dialog confirmed") << "confirm" << false;
    QTest::newRow("menu closed without a choice") << "menu" << false;
    QTest::newRow("dialog cancelled, pointer on the button") << "cancel" << true;
    QTest::newRow("menu closed, pointer on the button") << "menu" << true;
}

void TestCutGrid::fontButtonFrameGoesWithItsMenuAndDialog()
{
    // Under X11 the "Set font" button, pressed for its menu, got no leave while the
    // pointer was on the menu and in the dialog: it kept the frame of a button under the
    // pointer, and looked pressed, until the pointer passed over it again. It loses it as
    // soon as they close, unless the pointer is on it.
    QFETCH(QString, closed);
    QFETCH(bool, pointerOnButton);
    TMainFrm frm;
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    frm.CutListBtn->trigger();
    // The tool button that the toolbar made for the "Set font" action.
    auto *button = qobject_cast<QToolButton *>(frm.cutList()->gridToolbar->widgetForAction(frm.cutList()->grFont));
    QVERIFY(button);
    // Counts the button as framed when a style option built from it carries the mouse-over state,
    // or when it is drawn pressed.
    const auto framed = [button] {
        QStyleOptionToolButton option;
        option.initFrom(button);
        return bool(option.state & QStyle::State_MouseOver) || button->isDown();
    };
    // The pointer is left either on the button's centre or on the grid's centre.
    const QPoint pointer = pointerOnButton ? button->mapToGlobal(button->rect().center())
                                           : frm.cutList()->Grid->mapToGlobal(frm.cutList()->Grid->rect().center());
    // The state that the menu and the dialog leave behind.
    const auto leaveStaleState = [&] {
        // Marking the button as under the mouse and then moving the cursor leaves the state that
        // the menu and dialog close with.
        button->setAttribute(Qt::WA_UnderMouse, true);
        QCursor::setPos(pointer);
        QCOMPARE(QCursor::pos(), pointer);
    };
    frm.cutList()->setFontColourChooser([&](const QFont &initial, const QColor &colour) {
        leaveStaleState();
        QFont f = initial;
        f.setPointSize(initial.pointSize() + 2);
        // Only "confirm" returns a choice; the other rows return an empty optional, like a
        // cancelled dialog.
        return closed == "confirm" ? std::optional<FontColourChoice>(FontColourChoice{f, colour})
                                   : std::optional<FontColourChoice>();
    });
    if (closed == "menu") {
        QMenu *menu = frm.cutList()->grFont->menu();
        // The menu path opens the action's menu and hides it again without choosing anything.
        menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        leaveStaleState();
        menu->hide();
    } else {
        frm.cutList()->grGridFont->trigger();
    }
    // Framed must match where the pointer is: framed on the button, plain elsewhere.
    QCOMPARE(framed(), pointerOnButton);
}

void TestCutGrid::titleFont()
{
    TMainFrm frm;
    // Only bold is changed, and the colour handed in goes back unchanged.
    frm.cutList()->setFontColourChooser([](const QFont &initial, const QColor &colour) {
        QFont f = initial;
        f.setBold(true);
        return std::optional<FontColourChoice>(FontColourChoice{f, colour});
    });
    frm.cutList()->grTitleFont->trigger();
    QVERIFY(frm.cutList()->grTitle->font().bold());
    // A colour left alone keeps the system colour value.
    QCOMPARE(frm.cutList()->TitleFontColor, CutListView::DefaultFontColor);
    QCOMPARE(frm.project()->DocState, quint8(1));
    // Cancelled: nothing changes.
    TMainFrm other;
    other.cutList()->setFontColourChooser([](const QFont &, const QColor &) { return std::optional<FontColourChoice>(); });
    other.cutList()->grTitleFont->trigger();
    QCOMPARE(other.project()->DocState, quint8(0));
}

void TestCutGrid::fontDialogLeftAsItWasChangesNothing()
{
    // The dialog itself, confirmed as it opened: both fonts stay, nothing is marked.
    FontStandIns::install();
    const auto uninstall = qScopeGuard([] {
        for (const FontStandIns::StandIn &standIn : FontStandIns::table())
            QFont::removeSubstitutions(standIn.windowsFamily);
    });
    TMainFrm frm;
    frm.cutList()->setFontColourChooser([](const QFont &initial, const QColor &colour) {
        // A real FontColourDialog, never executed, so its selection is exactly what it opened
        // with.
        FontColourDialog dialog(nullptr, initial, colour);
        return std::optional<FontColourChoice>(FontColourChoice{dialog.selectedFont(), dialog.selectedColour()});
    });
    const QFont grid = frm.cutList()->Grid->font();
    const QFont title = frm.cutList()->grTitle->font();
    frm.cutList()->grGridFont->trigger();
    frm.cutList()->grTitleFont->trigger();
    QCOMPARE(frm.cutList()->Grid->font(), grid);
    QCOMPARE(frm.cutList()->grTitle->font(), title);
    QCOMPARE(frm.cutList()->GridFontColor, CutListView::DefaultFontColor);
    QCOMPARE(frm.cutList()->TitleFontColor, CutListView::DefaultFontColor);
    // Returning the same font and colour must not count as a change.
    QCOMPARE(frm.project()->DocState, quint8(0));
}

void TestCutGrid::title()
{
    TMainFrm frm;
    // Setting the title from code does not mark the project, while typing in the title does.
    frm.cutList()->SetGridTitle(QStringLiteral("Kitchen"));
    QCOMPARE(frm.project()->DocState, quint8(0));
    // Typing starts at the end of the text.
    frm.cutList()->grTitle->moveCursor(QTextCursor::End);
    QTest::keyClicks(frm.cutList()->grTitle, QStringLiteral(" units"));
    QCOMPARE(frm.cutList()->grTitle->toPlainText(), QStringLiteral("Kitchen units"));
    QCOMPARE(frm.project()->DocState, quint8(1));
    frm.cutList()->grTitle->insertPlainText(QStringLiteral(" \u03A9\u00A3"));
    // The capital omega is refused, while the pound sign is kept.
    QCOMPARE(frm.cutList()->grTitle->toPlainText(), QStringLiteral("Kitchen units \u00A3"));
}

void TestCutGrid::copy()
{
    TMainFrm frm;
    frm.Ctx.CuttingList->Add(item("Oak", "Strip", 1, 2.5, 1200));
    frm.cutList()->FillCuttingGrid();
    frm.cutList()->UpdateGridButtons();
    frm.cutList()->grCopy->trigger();
    // One line per grid row: the header, the item and the Total row. Cells are separated by tabs,
    // empty cells become empty fields, and every line ends in a newline.
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("part no \tdescription \tmaterial \tno. off \tsize/item \tlength \twidth \t"
                            "thickness \tunit cost \ttotal cost \n"
                            "1\t\tOak\t1\tStrip\t1.200 m\t\t\t\u00A32.50 per m\t\u00A33.00\n"
                            "\t\t\t\t\t\t\t\tTotal\t\u00A33.00\n"));
}

void TestCutGrid::fontColourDialog()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    const QColor colour(0x20, 0x40, 0x60);
    FontColourDialog dialog(nullptr, font, colour);
    QCOMPARE(dialog.selectedFont().pointSize(), 12);
    QCOMPARE(dialog.selectedColour(), colour);
    QVERIFY(dialog.findChild<QPushButton *>("ColourButton"));
    // Its size box takes the sizes a project's fonts are opened with, and no others.
    const QIntValidator *sizes = nullptr;
    // If several line edits had integer validators, the last one found would be checked.
    for (const QLineEdit *edit : dialog.findChildren<QLineEdit *>())
        if (const auto *v = qobject_cast<const QIntValidator *>(edit->validator()))
            sizes = v;
    QVERIFY(sizes);
    // The size box accepts exactly the project font size range, ProjectFont::MinSize to MaxSize.
    QCOMPARE(sizes->bottom(), ProjectFont::MinSize);
    QCOMPARE(sizes->top(), ProjectFont::MaxSize);
    // Queued on the dialog so that the reject runs inside exec() and ends it.
    QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    // ask() opens the dialog modally; closing it yields no choice, which tests as false.
    QTimer::singleShot(0, qApp, [] { QApplication::activeModalWidget()->close(); });
    QVERIFY(!FontColourDialog::ask(nullptr, font, colour));
}

void TestCutGrid::printCopyAndFontHaveOwnIcons()
{
    // Each command its own icon: print and copy never look like save, nor like each other.
    TMainFrm frm;
    // The icons are compared as 24 x 24 images.
    const auto image = [](const QIcon &icon) { return icon.pixmap(QSize(24, 24)).toImage(); };
    const QImage save = image(frm.project()->SaveFileBtn->icon());
    const QImage print = image(CommandIcons::print());
    const QImage copy = image(CommandIcons::copy());
    QVERIFY(!print.isNull() && !copy.isNull());
    QVERIFY(print != copy);
    QVERIFY(!CommandIcons::bundled(QStringLiteral("document-print")).isNull());
    QVERIFY(!CommandIcons::bundled(QStringLiteral("edit-copy")).isNull());
    // Every print action in the window shares the one print icon, and none of them matches the
    // save button's.
    for (QAction *action : {frm.cutList()->grPrint, frm.evaluation()->EvalPrintBtn, frm.Printcuttinglist1, frm.Printevaluation1,
                            frm.Printinformation1}) {
        QCOMPARE(image(action->icon()), print);
        QVERIFY(image(action->icon()) != save);
    }
    for (QAction *action : {frm.cutList()->grCopy, frm.Copy1}) {
        QCOMPARE(image(action->icon()), copy);
        QVERIFY(image(action->icon()) != save);
    }
    // "Set font" shows a font, not the information icon of the style.
    const QImage font = image(CommandIcons::font());
    QVERIFY(!font.isNull());
    QVERIFY(!CommandIcons::bundled(QStringLiteral("preferences-desktop-font")).isNull());
    QCOMPARE(image(frm.cutList()->grFont->icon()), font);
    // The font icon differs from the style's info icon and from the print and copy icons.
    QVERIFY(font != image(frm.style()->standardIcon(QStyle::SP_FileDialogInfoView)));
    QVERIFY(font != print && font != copy);
}

void TestCutGrid::gridFitsBesidePanels()
{
    // A 4:3 window on a screen 1000 pixels high: the grid shows all ten columns, the
    // stock sizes' panel, widened by the user, giving up the room beyond its texts.
    TMainFrm frm;
    // 1333 x 1000 is a 4:3 window.
    frm.resize(1333, 1000);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    frm.Ctx.CuttingList->Add(item("Birch plywood", "Full sheet 2440 x 1220", 2, 19.5, 2500, 1000));
    frm.Ctx.CuttingList->Add(item("Acrylic", "Offcut pack", 4, 5));
    frm.cutList()->FillCuttingGrid();
    QDockWidget *sizes = frm.browse()->SizeDP;
    const int sizesWidth = sizes->width();
    // The sizes panel is widened to 30% of the window, more than 50 pixels beyond its natural
    // width.
    frm.resizeDocks({sizes}, {int(frm.width() * 0.3)}, Qt::Horizontal);
    QTRY_VERIFY(sizes->width() > sizesWidth + 50);
    frm.SetView(1);
    QCoreApplication::processEvents();
    // A maximum of 0 on the horizontal scroll bar means all ten columns fit. The panel gave up
    // room for this but stayed at least as wide as it started, within 2 pixels.
    QTRY_COMPARE(frm.cutList()->Grid->horizontalScrollBar()->maximum(), 0);
    QVERIFY(sizes->width() < int(frm.width() * 0.3) - 50);
    QVERIFY(sizes->width() >= sizesWidth - 2);
    // Back in the browse view the panels fit their lists again.
    frm.SetView(0);
    // Back in view 0, the panel returns exactly to its first width.
    QTRY_COMPARE(sizes->width(), sizesWidth);
}

void TestCutGrid::panelsKeepTheirTextsBesideAWideGrid()
{
    // Long cost texts make the grid wider than the room beside the panels: the panels keep
    // the width their texts need (as the browse view gives them), and the grid scrolls.
    TMainFrm frm;
    frm.resize(1024, 768);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    QDockWidget *groups = frm.browse()->GroupDP;
    QDockWidget *sizes = frm.browse()->SizeDP;
    // No panel is allowed to exceed 30% of the window width.
    const int most = int(frm.width() * 0.3);
    const QList<int> needed = frm.browse()->panelWidths(most);
    const int groupsNeed = qMin(needed[0], most);
    const int sizesNeed = qMin(needed[1], most);
    // The panels start at the widths their lists need, capped at that 30%, within 2 pixels.
    QTRY_VERIFY(qAbs(groups->width() - groupsNeed) <= 2 && qAbs(sizes->width() - sizesNeed) <= 2);

    for (int i = 0; i < 12; ++i)
        frm.Ctx.CuttingList->Add(item(QStringLiteral("Medium density fibreboard, moisture resistant %1").arg(i),
                                      QStringLiteral("Custom size 2440 x 1220 x 25 mm"), 3, 1850.0 + i, 2440, 1220));
    frm.cutList()->FillCuttingGrid();
    frm.SetView(1);
    // The grid needs more room than is left beside the panels, so it must scroll rather than
    // squeeze them.
    QVERIFY(frm.cutList()->gridWidthNeeded() > frm.width() - groupsNeed - sizesNeed);
    QTRY_VERIFY(frm.cutList()->Grid->horizontalScrollBar()->maximum() > 0);
    QCoreApplication::processEvents();
    QVERIFY2(groups->width() >= groupsNeed - 2, qPrintable(QString::number(groups->width())));
    QVERIFY2(sizes->width() >= sizesNeed - 2, qPrintable(QString::number(sizes->width())));
    // The size list still needs no horizontal scroll bar.
    QCOMPARE(frm.browse()->SizeListbox->horizontalScrollBar()->maximum(), 0);
}

void TestCutGrid::fontDialogKeepsFamilyName_data()
{
    QTest::addColumn<QString>("family");
    // A family that the dialog does not show by name sets shown to empty, and the family check is
    // then skipped.
    QTest::addColumn<QString>("shown"); // empty: whatever the dialog falls back to
    QTest::addColumn<bool>("bold");
    QTest::newRow("stand-in") << QStringLiteral("Arial") << QStringLiteral("Liberation Sans") << false;
    QTest::newRow("stand-in, start-up font") << QStringLiteral("Tahoma") << QStringLiteral("DejaVu Sans") << false;
    QTest::newRow("stand-in, bold") << QStringLiteral("Tahoma") << QStringLiteral("DejaVu Sans") << true;
    QTest::newRow("installed") << QStringLiteral("DejaVu Serif") << QStringLiteral("DejaVu Serif") << false;
    QTest::newRow("not installed") << QStringLiteral("Quarrix Missing Font") << QString() << false;
}

void TestCutGrid::fontDialogKeepsFamilyName()
{
    // The dialog shows the font that draws the family; the name chosen stays.
    QFETCH(QString, family);
    FontStandIns::install();
    const auto uninstall = qScopeGuard([] {
        for (const FontStandIns::StandIn &standIn : FontStandIns::table())
            QFont::removeSubstitutions(standIn.windowsFamily);
    });
    QFETCH(bool, bold);
    QFont font(family);
    font.setPointSize(12);
    font.setBold(bold);
    // The dialog is built but never executed, so its current font is what it opened with.
    FontColourDialog dialog(nullptr, font, QColor(Qt::black));
    auto *fonts = dialog.findChild<QFontDialog *>(QStringLiteral("FontDialog"));
    QVERIFY(fonts);
    QFETCH(QString, shown);
    if (!shown.isEmpty())
        QCOMPARE(fonts->currentFont().family(), shown);
    QCOMPARE(fonts->currentFont().pointSize(), 12);
    // In the style of the font: upright, bold only when it is.
    QVERIFY(!fonts->currentFont().italic());
    QCOMPARE(fonts->currentFont().bold(), bold);
    // OK without a change keeps the font as it was.
    QCOMPARE(dialog.selectedFont().family(), family);
    QCOMPARE(dialog.selectedFont().pointSize(), 12);
    QVERIFY(!dialog.selectedFont().italic());
    QCOMPARE(dialog.selectedFont().bold(), bold);
}

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestCutGrid)
#include "tst_cutgrid.moc"
