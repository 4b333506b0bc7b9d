/*
 * Qt Test cases for the material record editor window. Each case builds an Editor over a generated
 * sample master database, or over a copy of the built sample file, and drives it as a user would.
 * The Editor helper wraps EditorOnDatabase with shortcuts that read grid cells, choose group and
 * material rows, press Edit, Update and Cancel, and type into cells through the grid's own line
 * editor. The tests check what the grids, side lists, buttons and page views show, and what each
 * action writes into the TXMaterial objects and the saved file. Row 0 of both grids holds the
 * column headers, so material data starts at row 1. The default locale is set to C before every
 * test, so costs read with a decimal point.
 */
#include "configuration.h"
#include "dbfixture.h"
#include "databasefile.h"
#include "testeditor.h"
#include "editorfixture.h"
#include "listrows.h"
#include "material.h"
#include "pageeditor.h"
#include "pageviews.h"
#include "recordingprompter.h"
#include "specialfiles.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolBar>
#include <QtTest>

#include <functional>

namespace {

// The exact prompt that browseModeKeys expects when a key that would change a cell is pressed in
// browse mode. The two lines are joined by a carriage return.
const QString BrowseModeText = QStringLiteral(
    "You cannot make changes when then  database is in browse mode.\r"
    "Click the edit button to switch into edit mode.");

// An editor window on a master database built in code.
struct Editor : EditorOnDatabase
{
    // The sample database of makeSampleDatabase(groups, count), changed by adjust first.
    explicit Editor(int groups = 2, int count = 4, const std::function<void(SampleDatabase &)> &adjust = {})
        : EditorOnDatabase(adjustedSampleDatabase(groups, count, adjust))
    {
    }

    // Gives an empty string for a cell that has no item. Expected rows can therefore list "" for
    // unset cells instead of failing on a null item.
    QString cell(QTableWidget *grid, int row, int column) const
    {
        // item() returns null for a cell that was never filled, for example the blank columns of a
        // placeholder row.
        const QTableWidgetItem *item = grid->item(row, column);
        return item ? item->text() : QString();
    }
    // Reads every column of row r, header row included when r is 0, so a whole row compares
    // against one QStringList.
    QStringList row(QTableWidget *grid, int r) const
    {
        // Column count comes from the grid itself, so the same helper serves the 3-column property
        // grid and the 6-column size grid.
        QStringList texts;
        for (int c = 0; c < grid->columnCount(); ++c)
            texts << cell(grid, r, c);
        return texts;
    }
    // Chooses the group row and the material row as a user would.
    void chooseGroup(int row) { w->MatGroupListbox->setCurrentRow(row); }
    // Looks the material up by its shown name, so tests do not depend on the order of the list.
    void chooseMaterial(const QString &name)
    {
        // findRow gives a negative row when no row shows the name.
        const int found = w->MatListbox->findRow(name);
        // On failure QVERIFY returns only from this helper. The failure is still recorded against
        // the running test.
        QVERIFY(found >= 0);
        w->MatListbox->setCurrentRow(found);
    }
    // Triggering the actions runs the same slots as the toolbar buttons, so the helpers go through
    // the window's own Edit, Update and Cancel handling.
    void edit() { w->EditBtn->trigger(); }
    void update() { w->PostBtn->trigger(); }
    void cancel() { w->CancelBtn->trigger(); }
    // Opens the cell for typing, replaces its text by typing and leaves it open.
    QLineEdit *type(QTableWidget *grid, int row, int column, const QString &text)
    {
        // The cell is made current first so that editItem and the editor's later commit act on
        // this row and column.
        grid->setCurrentCell(row, column);
        grid->editItem(grid->item(row, column));
        // The open editor is found through the index widget of the cell. When the grid refused to
        // open the cell, for example in browse mode or on a property value, no QLineEdit is there
        // and null is returned.
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->model()->index(row, column)));
        // Callers that expect the cell to open wrap the call in QVERIFY. The others ignore the
        // result.
        if (!editor)
            return nullptr;
        // Select all and one Backspace clear the old text through a key event, so any per-key
        // handling of the cell runs for the deletion as well.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        // Each character is sent as its own key click, so filters that act per key see the text
        // the way a user types it.
        for (const QChar c : text) {
            // QTest::keyClick takes a Latin-1 char, so only ASCII goes through as a key. Wider
            // characters, such as the arrow in nameOutsideCodePageRefused, are inserted as a paste
            // would be.
            if (c.unicode() < 0x80)
                QTest::keyClick(editor, c.toLatin1());
            else
                editor->insert(c); // as pasted
        }
        return editor;
    }
    // Matches on the id stored under Qt::UserRole rather than on the row, because side lists hold
    // only the group's items. Every matching row is made current in turn, so the last match wins.
    // When no row matches, the current row stays as it was.
    void chooseSideRow(QListWidget *list, qint32 id)
    {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::UserRole).toInt() == id)
                list->setCurrentRow(i);
        }
    }
};

} // namespace

// Each private slot is one Qt Test case, run in declaration order. initTestCase runs once before
// all of them and init runs before each one.
class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests.
    void initTestCase()
    {
        // Test mode redirects QStandardPaths to test locations, so settings and data written by
        // the editor do not touch the user's real folders.
        QStandardPaths::setTestModeEnabled(true);
        // The C locale makes numbers show with a point, for example a cost of 100 as "1.00", which
        // the expected texts throughout assume.
        QLocale::setDefault(QLocale::c());
    }

    // The page views answer every request themselves: a style sheet or picture that a
    // page names as a pipe or a device is never opened.
    void pageViewsOpenNoOtherFile()
    {
        // The temporary directory holds the FIFO and serves as the editor's images folder. It is
        // removed when the test ends.
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        // Opening a FIFO for reading blocks until a writer appears, and /dev/zero never ends. If
        // either view opened the file it names, the test would stall instead of passing.
        makeFifo(pipe);
        // The page names the pipe and /dev/zero both as style sheets and as pictures, so both
        // kinds of resource request are covered.
        const QString page = QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">"
                                            "<link rel=\"stylesheet\" type=\"text/css\" href=\"/dev/zero\"></head>"
                                            "<body>text<img src=\"%1\"><img src=\"/dev/zero\"></body></html>")
                                 .arg(pipe);
        const HangGuard guard;
        PageViewer viewer;
        // The viewer's image callback answers null for every name, so any picture the viewer shows
        // would have to come from elsewhere.
        viewer.setImageRequest([](const QString &) -> const QByteArray * { return nullptr; });
        viewer.setHtml(page);
        // grab() renders the widget, which lays the document out and makes it request its
        // resources.
        viewer.grab();
        PageEditor editor;
        // The trailing slash matters when the editor appends picture names to this folder.
        editor.setImagesDir(dir.path() + QLatin1Char('/'));
        editor.setHtml(page);
        editor.grab();
        // Only the first four characters are compared. The pictures may add object-replacement
        // characters after the text.
        QCOMPARE(viewer.toPlainText().left(4), QStringLiteral("text"));
        QCOMPARE(editor.toPlainText().left(4), QStringLiteral("text"));
    }
    // The locale is reset before every test as well, because costCellCommaLocale switches it to
    // German. If that test fails before restoring the locale, the next test still starts under C.
    void init() { QLocale::setDefault(QLocale::c()); }

    void panes()
    {
        // 4 groups and 40 materials. InfoLabel then reads "1 of 40" for the first material.
        Editor e(4, 40);
        TestEditor &w = *e.w;
        QCOMPARE(w.PropGrid->columnCount(), 3);
        // 216 is also the least width for the property name column in gridTextsFitTheirColumns.
        QCOMPARE(w.PropGrid->columnWidth(1), 216);
        QCOMPARE(w.SizeGrid->columnCount(), 6);
        // The last size column can grow past 75 when its text needs more room, so only a lower
        // bound is checked.
        QVERIFY(w.SizeGrid->columnWidth(5) >= 75); // wider when "max width" needs it
        QCOMPARE(w.PropGrid->font().pointSize(), 10);
        // The headers live in row 0 as ordinary items, which is why e.row(grid, 0) reads them.
        QCOMPARE(e.row(w.PropGrid, 0), (QStringList{"ID", "property name", "value"}));
        QCOMPARE(e.row(w.SizeGrid, 0),
                 (QStringList{"ID", "size", QStringLiteral("cost (\u00A3)"), "cost type", "max length", "max width"}));
        QCOMPARE(w.PropGrid->toolTip(), QStringLiteral("When in edit mode, right click to change values shown in red."));
        QCOMPARE(w.SizeGrid->toolTip(), QStringLiteral("When in edit mode, you can change the values shown in red."));
        QCOMPARE(w.AvailableChk->text(), QStringLiteral("Available in workshop"));
        QVERIFY(w.RTEditor->isHidden());
        QVERIFY(w.EditorTB->isHidden());
        QCOMPARE(w.EditBtn->text(), QStringLiteral("Edit"));
        QCOMPARE(w.PostBtn->toolTip(), QStringLiteral("Save changes"));
        QCOMPARE(w.CancelBtn->toolTip(), QStringLiteral("Cancel changes"));
        QCOMPARE(w.GpDnBtn->toolTip(), QStringLiteral("Move seleted item down"));
        QCOMPARE(w.AutoCostBtn->text(), QStringLiteral("Cost"));
        QCOMPARE(w.AddSizeBtn->toolTip(), QStringLiteral("Add selected size to the material"));
        QCOMPARE(w.Data1->title(), QStringLiteral("Data"));
        // The first material of the file is shown.
        QCOMPARE(e.row(w.PropGrid, 1), (QStringList{"", "Name", "M1"}));
        QCOMPARE(e.row(w.PropGrid, 2), (QStringList{"0", "Hardness", "Hard"}));
        QCOMPARE(e.row(w.PropGrid, 3), (QStringList{"1", "Finish", "Medium"}));
        QCOMPARE(w.PropGrid->rowCount(), 4);
        // The first size shows cost 100 as "1.00" and a max length of "2.40". The max width cell
        // is empty.
        QCOMPARE(e.row(w.SizeGrid, 1), (QStringList{"0", "25 x 50", "1.00", "per m", "2.40", ""}));
        QCOMPARE(w.InfoLabel->text(), QStringLiteral("1 of 40"));
        QVERIFY(w.viewer->toPlainText().contains(QStringLiteral("M1")));
    }

    // What the grids show for materials and configurations of several shapes.
    void grids_data()
    {
        // Each row supplies a function that changes the sample database before the window opens,
        // together with the expected data rows of both grids, headers excluded.
        QTest::addColumn<std::function<void(SampleDatabase &)>>("adjust");
        QTest::addColumn<QList<QStringList>>("propRows");
        QTest::addColumn<QList<QStringList>>("sizeRows");
        // A shortcut to the first material, the one the window shows first.
        const auto first = [](SampleDatabase &db) { return db.materials.Objects(0); };

        // With no sizes the size grid still has one row, a placeholder that reads "no sizes set".
        // With no properties and no fields only the name row remains.
        QTest::newRow("no sizes, no values")
            << std::function<void(SampleDatabase &)>([=](SampleDatabase &db) {
                   first(db)->Sizes.clear();
                   first(db)->Props.clear();
               })
            << QList<QStringList>{{"", "Name", "M1"}}
            << QList<QStringList>{{"", "no sizes set", "", "", "", ""}};
        // The expected texts show cost 1234 as "12.34", MaxLength 1005 as "1.01" and MaxWidth 5 as
        // "0.01". The added size 1 has cost 0 and shows an empty cost cell and empty maxima.
        QTest::newRow("costs and maxima from the integers")
            << std::function<void(SampleDatabase &)>([=](SampleDatabase &db) {
                   db.config->Sizes.Objects(0)->MaxLength = 1005;
                   db.config->Sizes.Objects(0)->MaxWidth = 5;
                   first(db)->SetSizeCost(0, 1234);
                   first(db)->AddSize(1, 1, 0);
               })
            << QList<QStringList>{{"", "Name", "M1"}, {"0", "Hardness", "Hard"}, {"1", "Finish", "Medium"}}
            << QList<QStringList>{{"0", "25 x 50", "12.34", "per m", "1.01", "0.01"},
                                  {"1", "Offcut", "", "each", "", ""}};
        // With field 1 named but empty and field 2 filled, only the Origin row appears after the
        // name row.
        QTest::newRow("only the second field")
            << std::function<void(SampleDatabase &)>([=](SampleDatabase &db) {
                   first(db)->Field1Name = QStringLiteral("Latin name");
                   first(db)->Field2Name = QStringLiteral("Origin");
                   first(db)->Field2Value = QStringLiteral("Europe");
                   first(db)->Props.clear();
               })
            << QList<QStringList>{{"", "Name", "M1"}, {"", "Origin", "Europe"}}
            << QList<QStringList>{{"0", "25 x 50", "1.00", "per m", "2.40", ""}};
        // Unknown IDs and levels still give a row, with the ID kept and the texts blank, as the
        // expected rows show.
        QTest::newRow("levels and unknown IDs")
            << std::function<void(SampleDatabase &)>([=](SampleDatabase &db) {
                   TXMaterial *m = first(db);
                   m->Props.clear();
                   m->Props << TPropValue{0, 3, 0}   // intermediate of a two-valued: high text
                            << TPropValue{1, 2, 1}   // low
                            << TPropValue{7, 1, 2}   // no such property
                            << TPropValue{1, 9, 3}   // no such level
                            << TPropValue{-1, 1, 4}; // never shown
                   m->Sizes.clear();
                   // A size ID that the configuration lacks shows its cost, 250 as "2.50", with
                   // name, cost type and maxima blank.
                   m->Sizes << TSizeCost{9, 250, 0}; // no such size
               })
            << QList<QStringList>{{"", "Name", "M1"}, {"0", "Hardness", "Hard"}, {"1", "Finish", "Rough"},
                                  {"7", "", ""}, {"1", "", ""}}
            << QList<QStringList>{{"9", "", "2.50", "", "", ""}};
    }

    // propRows and sizeRows exclude the header, so each grid must have one row more than expected.
    void grids()
    {
        QFETCH(std::function<void(SampleDatabase &)>, adjust);
        QFETCH(QList<QStringList>, propRows);
        QFETCH(QList<QStringList>, sizeRows);
        // 2 groups and 4 materials, changed by this row's adjust function before the window opens.
        Editor e(2, 4, adjust);
        QCOMPARE(e.w->PropGrid->rowCount(), propRows.size() + 1);
        for (int r = 0; r < propRows.size(); ++r)
            QCOMPARE(e.row(e.w->PropGrid, r + 1), propRows[r]);
        QCOMPARE(e.w->SizeGrid->rowCount(), sizeRows.size() + 1);
        for (int r = 0; r < sizeRows.size(); ++r)
            QCOMPARE(e.row(e.w->SizeGrid, r + 1), sizeRows[r]);
    }

    // Every text of both grids, headers included, fits its column in the grid's font, in
    // whatever size that font has; no column is narrower than its least width.
    void gridTextsFitTheirColumns()
    {
        // Every text here is made long: a long size name, a volume cost type, a long property
        // text, a nine-digit cost and a long field name and value.
        Editor e(2, 4, [](SampleDatabase &db) {
            db.config->Sizes.Objects(0)->Name = QStringLiteral("Turning blank 300 x 75 x 75 mm");
            db.config->Sizes.Objects(1)->CostType = 3;
            db.config->Properties.Objects(1)->HighValue = QStringLiteral("Takes a very fine finish");
            TXMaterial *m = db.materials.Objects(0);
            m->SetSizeCost(0, 123456789);
            m->AddSize(1, 1, 185000);
            m->Field1Name = QStringLiteral("Latin name and where it grows");
            m->Field1Value = QStringLiteral("Quercus robur, Europe and Asia Minor");
            // Level 1 on the second property (Finish) selects its high text, the long "Takes a
            // very fine finish". With field 1 filled it lands on row 4: name, field, Hardness,
            // Finish.
            m->Props.data()[1].Level = 1;
        });
        TestEditor &w = *e.w;
        // Runs the same checks after each change. The label names the stage in failure messages.
        const auto checkFits = [&](const char *when) {
            for (QTableWidget *grid : {w.PropGrid, w.SizeGrid}) {
                // Least widths per column, in pixels, for the property and size grids.
                const QList<int> least = grid == w.PropGrid ? QList<int>{50, 216, 123}
                                                            : QList<int>{40, 101, 63, 72, 73, 75};
                const QFontMetrics metrics(grid->font());
                for (int c = 0; c < grid->columnCount(); ++c) {
                    QVERIFY2(grid->columnWidth(c) >= least[c], when);
                    // The drawn text's room: the cell less the grid line and 2 pixels a side.
                    const int room = grid->columnWidth(c) - 1 - 2 * 2;
                    for (int r = 0; r < grid->rowCount(); ++r) {
                        const QString text = e.cell(grid, r, c);
                        QVERIFY2(metrics.horizontalAdvance(text) <= room,
                                 qPrintable(QStringLiteral("%1: \"%2\" in %3 pixels").arg(when, text).arg(room)));
                    }
                }
            }
        };
        // Size 1 with cost type 3 shows "per cubic m". Row 2 is the added size, since row 1 is
        // size 0.
        QCOMPARE(e.cell(w.SizeGrid, 2, 3), QStringLiteral("per cubic m"));
        QCOMPARE(e.cell(w.PropGrid, 4, 2), QStringLiteral("Takes a very fine finish"));
        // The long texts must have widened their columns beyond the least widths.
        checkFits("M1");
        // The long size name widens column 1.
        QVERIFY(w.SizeGrid->columnWidth(1) > 101);
        // The long property text widens column 2.
        QVERIFY(w.PropGrid->columnWidth(2) > 123);

        // Short texts: the columns go back to their least widths.
        e.chooseMaterial(QStringLiteral("M3"));
        // Moving to M3, whose texts are short, must shrink the columns again, not keep the widths
        // from M1.
        checkFits("M3");
        QCOMPARE(w.PropGrid->columnWidth(1), 216);
        QCOMPARE(w.PropGrid->columnWidth(2), 123);

        // A larger font widens the columns when the grids are filled again.
        for (QTableWidget *grid : {w.PropGrid, w.SizeGrid}) {
            // The font is changed on the grids themselves, so the next fill measures with 16-point
            // metrics.
            QFont font = grid->font();
            font.setPointSize(16);
            grid->setFont(font);
        }
        // Choosing M1 again refills the grids, which is when the columns are sized for the new
        // font.
        e.chooseMaterial(QStringLiteral("M1"));
        checkFits("M1 in 16 points");
    }

    void fieldRowsKeepTheirField()
    {
        // Only the second field set: row 2 is field 2, typing and Update write there.
        Editor e(2, 4, [](SampleDatabase &db) {
            // Both fields share the name "Note", so the grid has to tell them apart by row, not by
            // name.
            TXMaterial *m = db.materials.Objects(0);
            m->Field1Name = QStringLiteral("Note");
            m->Field2Name = QStringLiteral("Note");
            m->Field2Value = QStringLiteral("second");
        });
        // A pointer into the live database. Typed text shows up on it at once, before Update.
        TXMaterial *m = e.material(QStringLiteral("M1"));
        e.edit();
        // Row 2 is field 2 here because field 1 has no value and gets no row.
        QVERIFY(e.type(e.w->PropGrid, 2, 2, QStringLiteral("changed")));
        QCOMPARE(m->Field2Value, QStringLiteral("changed"));
        // Field 1 must stay empty even though it has the same name as the edited field.
        QVERIFY(m->Field1Value.isEmpty());
        e.update();
        QVERIFY(!e.w->Editing);
        QCOMPARE(m->Field2Value, QStringLiteral("changed"));
        QVERIFY(m->Field1Value.isEmpty());

        // Two fields with the same name keep their own values.
        m->Field1Value = QStringLiteral("first");
        e.w->ShowRecord(0);
        QCOMPARE(e.row(e.w->PropGrid, 2), (QStringList{"", "Note", "first"}));
        QCOMPARE(e.row(e.w->PropGrid, 3), (QStringList{"", "Note", "changed"}));
        e.edit();
        // Field 2 is typed first, then field 1, so the rows cannot be matched by the order of
        // typing.
        QVERIFY(e.type(e.w->PropGrid, 3, 2, QStringLiteral("two")));
        QVERIFY(e.type(e.w->PropGrid, 2, 2, QStringLiteral("one")));
        e.update();
        QCOMPARE(m->Field1Value, QStringLiteral("one"));
        QCOMPARE(m->Field2Value, QStringLiteral("two"));
    }

    // The first half checks an Update with no edits. The second half changes every part of the
    // record and expects Cancel to restore all of it except the list tick.
    void updateAndCancel()
    {
        Editor e(2, 4);
        TestEditor &w = *e.w;
        TXMaterial *m = e.material(QStringLiteral("M1"));
        // Update without a change still marks the database changed.
        QVERIFY(!w.Modified);
        e.edit();
        QVERIFY(w.Editing);
        QCOMPARE(w.StatusLabel->text(), QStringLiteral("Editing: M1"));
        // In edit mode the rich-text editor replaces the page viewer.
        QVERIFY(!w.RTEditor->isHidden() && w.viewer->isHidden());
        const QString page = m->InfoPage;
        e.update();
        QVERIFY(!w.Editing);
        QVERIFY(w.Modified);
        QCOMPARE(w.StatusLabel->text(), QStringLiteral("Browsing records"));
        // The page that nobody touched is stored exactly as it was.
        QCOMPARE(m->InfoPage, page);

        // Cancel brings everything back but the tick.
        const TXMaterial before = *m;
        e.edit();
        // Renames through the name cell. CommitCellEdits pushes the open editor's text into the
        // material.
        e.type(w.PropGrid, 1, 2, QStringLiteral("Renamed"));
        w.CommitCellEdits();
        w.AvailableChk->setChecked(!m->Available);
        w.RTEditor->setPlainText(QStringLiteral("new page"));
        // Row 2 is Hardness. Cycling it, removing property 1 and adding size 1 change the Props
        // and Sizes lists.
        w.CyclePropValue(2);
        e.chooseSideRow(w.PropsListbox, 1);
        w.RemovePropBtn->click();
        e.chooseSideRow(w.SizeListbox, 1);
        w.AddSizeBtn->click();
        // 7.5 is stored in hundredths as 750.
        e.type(w.SizeGrid, 1, 2, QStringLiteral("7.5"));
        w.CommitCellEdits();
        // The tick is a selection flag, not part of the record, so Cancel leaves it set.
        w.MatListbox->setCheckState(0, Qt::Checked);
        QCOMPARE(m->Name, QStringLiteral("Renamed"));
        QCOMPARE(m->SizeCost(0), 750);
        // Only one of the two properties remains after the removal.
        QCOMPARE(m->PropCount(), 1);
        e.cancel();
        QVERIFY(!w.Editing);
        QCOMPARE(m->Name, before.Name);
        QCOMPARE(m->Props, before.Props);
        QCOMPARE(m->Sizes, before.Sizes);
        QCOMPARE(m->InfoPage, before.InfoPage);
        QCOMPARE(m->Available, before.Available);
        QVERIFY(m->Selected);
        QCOMPARE(e.cell(w.PropGrid, 1, 2), QStringLiteral("M1"));
        QCOMPARE(e.cell(w.SizeGrid, 1, 2), QStringLiteral("1.00"));
        QCOMPARE(w.AvailableChk->isChecked(), before.Available);
        // Cancel keeps the current material on M1 at row 0.
        QCOMPARE(w.MatListbox->currentRow(), 0);
    }

    void renameSurvivesGroupChange()
    {
        Editor e(2, 4);
        TestEditor &w = *e.w;
        // M3 sits at row 2 of group 0, the group that lists every material.
        e.chooseMaterial(QStringLiteral("M3"));
        w.MatListbox->setCheckState(w.MatListbox->currentRow(), Qt::Checked);
        e.edit();
        e.type(w.PropGrid, 1, 2, QStringLiteral("Walnut"));
        e.update();
        QCOMPARE(w.MatLabel->text(), QStringLiteral("Walnut"));
        // After Update both the label and the list row show the new name at once.
        QCOMPARE(w.MatListbox->text(w.MatListbox->currentRow()), QStringLiteral("Walnut"));
        // Leaving and coming back to group 0 rebuilds the list, so the name and tick must come
        // from the stored material.
        e.chooseGroup(1);
        e.chooseGroup(0);
        QCOMPARE(w.MatListbox->text(2), QStringLiteral("Walnut"));
        QCOMPARE(w.MatListbox->checkState(2), Qt::Checked);
        // The name list in Ctx.Materials is renamed too, not only the list widget.
        QCOMPARE(w.Ctx.Materials.Strings(2), QStringLiteral("Walnut"));
    }

    // Level 1 is the high text, 2 the low and 3 the intermediate. Each row gives the texts seen
    // and the levels stored after each right click, starting from level 1.
    void cycling_data()
    {
        QTest::addColumn<qint32>("propID");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("intermediate");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<qint32>>("levels");
        // With an intermediate text the order is high, intermediate, low, then back to high:
        // levels 1, 3, 2, 1.
        QTest::newRow("three-valued") << 1 << "Smooth" << "Rough" << "Medium"
                                      << QStringList{"Smooth", "Medium", "Rough", "Smooth"}
                                      << QList<qint32>{1, 3, 2, 1};
        // An empty intermediate text is skipped: 1, 2, 1.
        QTest::newRow("two-valued") << 0 << "Hard" << "Soft" << ""
                                    << QStringList{"Hard", "Soft", "Hard"} << QList<qint32>{1, 2, 1};
        // When high and low are the same text, the level stays at 2 after the first step.
        QTest::newRow("equal texts stop at low") << 0 << "Same" << "Same" << ""
                                                 << QStringList{"Same", "Same", "Same"} << QList<qint32>{1, 2, 2};
    }

    void cycling()
    {
        QFETCH(qint32, propID);
        QFETCH(QString, high);
        QFETCH(QString, low);
        QFETCH(QString, intermediate);
        QFETCH(QStringList, shown);
        QFETCH(QList<qint32>, levels);
        // The chosen property gets the three texts, and the first material holds only that
        // property at level 1.
        Editor e(2, 4, [&](SampleDatabase &db) {
            TMatProp *p = db.config->Properties.Objects(propID);
            p->HighValue = high;
            p->LowValue = low;
            p->IntermediateValue = intermediate;
            // With no fields, the one property is on grid row 2.
            db.materials.Objects(0)->Props = {TPropValue{propID, 1, 0}};
        });
        TestEditor &w = *e.w;
        TXMaterial *m = e.material(QStringLiteral("M1"));
        // Browse mode: a right click changes nothing.
        w.PropGridMouseDown(Qt::RightButton, 2, 2);
        QCOMPARE(m->PropLevel(0), 1);
        e.edit();
        for (int i = 0; i < shown.size(); ++i) {
            QCOMPARE(e.cell(w.PropGrid, 2, 2), shown[i]);
            QCOMPARE(m->PropLevel(0), levels[i]);
            // Any cell of the row steps it.
            w.PropGridMouseDown(Qt::RightButton, 2, i % 3);
        }
    }

    void cyclingOnlyPropertyRows()
    {
        // With field 1 filled, row 1 is the name, row 2 the field and row 3 Hardness.
        Editor e(2, 4, [](SampleDatabase &db) {
            db.materials.Objects(0)->Field1Name = QStringLiteral("Note");
            db.materials.Objects(0)->Field1Value = QStringLiteral("n");
        });
        TestEditor &w = *e.w;
        e.edit();
        const QList<QStringList> before{e.row(w.PropGrid, 1), e.row(w.PropGrid, 2)};
        // A real right click on the name row and the field row.
        for (int r : {1, 2}) {
            const QRect rect = w.PropGrid->visualItemRect(w.PropGrid->item(r, 2));
            // A real mouse click on the viewport reaches the grid's own event handling, not only
            // PropGridMouseDown.
            QTest::mouseClick(w.PropGrid->viewport(), Qt::RightButton, {}, rect.center());
            QCOMPARE(e.row(w.PropGrid, r), before[r - 1]);
        }
        // A right click on the ID column of a property row steps it as well: Hardness goes from
        // Hard to Soft.
        const QRect idCell = w.PropGrid->visualItemRect(w.PropGrid->item(3, 0));
        QTest::mouseClick(w.PropGrid->viewport(), Qt::RightButton, {}, idCell.center());
        QCOMPARE(e.cell(w.PropGrid, 3, 2), QStringLiteral("Soft"));
        // A stale row does nothing.
        w.CyclePropValue(-1);
        w.CyclePropValue(99);
    }

    // A left click opens the name and field cells for typing in edit mode, never a
    // property value, and nothing in browse mode.
    void clickOpensCells_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("opens");
        // Row 1 is the name, row 2 the first property value.
        QTest::newRow("name, edit mode") << true << 1 << true;
        QTest::newRow("property value, edit mode") << true << 2 << false;
        QTest::newRow("name, browse mode") << false << 1 << false;
    }

    void clickOpensCells()
    {
        QFETCH(bool, editing);
        QFETCH(int, row);
        QFETCH(bool, opens);
        Editor e(2, 4);
        TestEditor &w = *e.w;
        // A real click needs a shown and exposed window, or it is not delivered to the grid.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (editing)
            e.edit();
        const QRect rect = w.PropGrid->visualItemRect(w.PropGrid->item(row, 2));
        QTest::mouseClick(w.PropGrid->viewport(), Qt::LeftButton, {}, rect.center());
        // Lets the grid finish opening its editor before the editor is looked up.
        QCoreApplication::processEvents();
        auto *editor = qobject_cast<QLineEdit *>(w.PropGrid->indexWidget(w.PropGrid->model()->index(row, 2)));
        QCOMPARE(editor != nullptr, opens);
        if (editor) {
            // "Ash" replaces "M1" only because the opened text is all selected. The name changes
            // at once, before Update.
            QTest::keyClicks(editor, QStringLiteral("Ash"));
            QCOMPARE(e.material(QStringLiteral("M1"))->Name, QStringLiteral("Ash")); // the text opens selected
            e.cancel();
            QCOMPARE(e.material(QStringLiteral("M1"))->Name, QStringLiteral("M1"));
        }
    }

    void addingAndRemoving()
    {
        Editor e(2, 4);
        TestEditor &w = *e.w;
        TXMaterial *m = e.material(QStringLiteral("M1"));
        e.edit();
        // Row 3 is Finish. Its level goes from 3 (Medium) to 2 (Low), which the re-add later
        // ignores.
        w.CyclePropValue(3); // Finish: Medium -> Low
        QCOMPARE(m->PropLevel(1), 2);
        // Page edits and the check box stay through Add and Remove.
        QTextCursor(w.RTEditor->document()).insertText(QStringLiteral("typed page"));
        w.AvailableChk->setChecked(true);
        e.type(w.PropGrid, 1, 2, QStringLiteral("Oakish"));

        // Property 0 belongs to the material, so only Remove is enabled for it.
        e.chooseSideRow(w.PropsListbox, 0);
        QVERIFY(w.RemovePropBtn->isEnabled());
        QVERIFY(!w.AddPropBtn->isEnabled());
        w.RemovePropBtn->click();
        e.chooseSideRow(w.PropsListbox, 1);
        w.RemovePropBtn->click();
        QCOMPARE(m->PropCount(), 0);
        // Added in the other order, they keep the group's order and their levels at Edit.
        w.AddPropBtn->click();
        e.chooseSideRow(w.PropsListbox, 0);
        QVERIFY(w.AddPropBtn->isEnabled());
        w.AddPropBtn->click();
        QCOMPARE(m->Props.size(), 2);
        QCOMPARE(m->Props[0].PropID, 0);
        // The re-added properties get the levels they had at Edit: Hardness 1, and Finish 3 rather
        // than the cycled 2.
        QCOMPARE(m->Props[0].Level, 1);
        QCOMPARE(m->Props[1].PropID, 1);
        QCOMPARE(m->Props[1].Level, 3);
        QCOMPARE(e.row(w.PropGrid, 2), (QStringList{"0", "Hardness", "Hard"}));
        QVERIFY(w.RTEditor->toPlainText().startsWith(QStringLiteral("typed page")));
        QVERIFY(w.AvailableChk->isChecked());
        QCOMPARE(e.cell(w.PropGrid, 1, 2), QStringLiteral("Oakish"));
        QCOMPARE(m->Name, QStringLiteral("Oakish"));

        // Sizes: a removed size comes back with its cost at Edit, a new one at 0 (empty).
        e.chooseSideRow(w.SizeListbox, 0);
        w.RemoveSizeBtn->click();
        // Header plus the "no sizes set" placeholder row.
        QCOMPARE(w.SizeGrid->rowCount(), 2);
        QCOMPARE(e.cell(w.SizeGrid, 1, 1), QStringLiteral("no sizes set"));
        // Size 1 is added before size 0, yet the result is in size order.
        e.chooseSideRow(w.SizeListbox, 1);
        w.AddSizeBtn->click();
        e.chooseSideRow(w.SizeListbox, 0);
        w.AddSizeBtn->click();
        QCOMPARE(m->Sizes.size(), 2);
        // Size 0 comes back with its cost at Edit, 100. The new size 1 gets cost 0 and shows an
        // empty cost cell.
        QCOMPARE(m->Sizes[0], (TSizeCost{0, 100, 0}));
        QCOMPARE(m->Sizes[1], (TSizeCost{1, 0, 1}));
        QCOMPARE(e.row(w.SizeGrid, 2), (QStringList{"1", "Offcut", "", "each", "", ""}));
        QVERIFY(w.RTEditor->toPlainText().startsWith(QStringLiteral("typed page")));

        e.update();
        QVERIFY(m->Available);
        QVERIFY(m->InfoPage.text().contains(QStringLiteral("typed page")));
        // A new property starts at High.
        e.w->Ctx.Config->AddProperty(5, QStringLiteral("Colour"), QStringLiteral("Dark"), QStringLiteral("Light"), {});
        e.w->Ctx.Config->AddPropertyToGroup(m->GroupID, 5);
        e.w->FillPropsList(m->GroupID);
        e.edit();
        e.chooseSideRow(w.PropsListbox, 5);
        w.AddPropBtn->click();
        QCOMPARE(m->PropLevel(m->IndexOfProp(5)), 1);
        // Row 4 follows the name, Hardness and Finish rows. Level 1 shows the high text "Dark".
        QCOMPARE(e.cell(w.PropGrid, 4, 2), QStringLiteral("Dark"));
    }

    // A side list that takes the keyboard focus makes its first row current without
    // selecting it: Add, Remove and Cost then act on no row.
    void sideListFocusPicksNothing()
    {
        Editor e(2, 4);
        TestEditor &w = *e.w;
        // Choosing group 1, then group 2, refills the side lists with no row selected.
        e.chooseGroup(1);
        e.chooseGroup(2); // another group: the side lists are filled anew
        QVERIFY(w.PropsListbox->selectedItems().isEmpty());
        QVERIFY(w.SizeListbox->selectedItems().isEmpty());
        e.edit();
        for (QListWidget *list : {w.PropsListbox, w.SizeListbox}) {
            // Focus makes row 0 current but does not select it, so the buttons that act on a
            // selected row stay disabled.
            tabInto(list);
            QCOMPARE(list->currentRow(), 0);
        }
        for (QPushButton *button : {w.AddPropBtn, w.RemovePropBtn, w.AddSizeBtn, w.RemoveSizeBtn, w.AutoCostBtn})
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    }

    void costCell_data()
    {
        // The typed text may hold \b for Backspace. shown is the text left in the cell, and cost
        // is the value stored in hundredths.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint32>("cost");
        QTest::newRow("digits and point") << "12.50" << "12.50" << 1250;
        // Only digits and the point are kept, so "a1-2,5x" becomes "125", stored as 12500.
        QTest::newRow("letters, sign and comma dropped") << "a1-2,5x" << "125" << 12500;
        // "19", Backspace, "8" leaves "18", stored as 1800.
        QTest::newRow("backspace") << QStringLiteral("19\b8") << "18" << 1800;
        // An empty cell is stored as 0 and shown empty after Update.
        QTest::newRow("empty is 0") << "" << "" << 0;
    }

    void costCell()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(qint32, cost);
        Editor e(2, 4);
        TestEditor &w = *e.w;
        TXMaterial *m = e.material(QStringLiteral("M1"));
        e.edit();
        // The size tab is made current so that the cell editor is created in a shown page.
        w.MainPC->setCurrentWidget(w.SizeTab);
        w.SizeGrid->setCurrentCell(1, 2);
        w.SizeGrid->editItem(w.SizeGrid->item(1, 2));
        // The editor is found as any QLineEdit child of the viewport. Only one cell is open.
        auto *editor = w.SizeGrid->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        for (const QChar c : typed) {
            // \b is not a printable key, so it is sent as Key_Backspace.
            if (c == u'\b')
                QTest::keyClick(editor, Qt::Key_Backspace);
            else
                QTest::keyClick(editor, c.toLatin1());
        }
        QTest::keyClick(editor, Qt::Key_Escape); // dropped: the text stays
        QCOMPARE(editor->text(), shown);
        QCOMPARE(m->SizeCost(0), cost); // taken after each key
        // Pasted text passes the same filter.
        editor->selectAll();
        // -5 is pasted over the whole text and the expected text stays as typed, so the paste is
        // not taken.
        editor->insert(QStringLiteral("-5"));
        QCOMPARE(editor->text(), shown);
        e.update();
        QCOMPARE(m->SizeCost(0), cost);
        // A zero cost shows an empty cell. Other costs are formatted by CostTextsShown, for
        // example 1250 as "12.50".
        QCOMPARE(e.cell(w.SizeGrid, 1, 2), cost == 0 ? QString() : CostTextsShown(cost));
    }

    // Under a comma locale the cells show commas, which stay editable; a typed comma is
    // still dropped, and "." is read as well.
    void costCellCommaLocale()
    {
        // Set before the Editor is built so that the grids are filled with German number formats.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Editor e(2, 4);
        TestEditor &w = *e.w;
        TXMaterial *m = e.material(QStringLiteral("M1"));
        QCOMPARE(e.cell(w.SizeGrid, 1, 2), QStringLiteral("1,00"));
        QCOMPARE(e.cell(w.SizeGrid, 1, 4), QStringLiteral("2,40"));
        e.edit();
        w.SizeGrid->setCurrentCell(1, 2);
        w.SizeGrid->editItem(w.SizeGrid->item(1, 2));
        auto *editor = qobject_cast<QLineEdit *>(w.SizeGrid->indexWidget(w.SizeGrid->model()->index(1, 2)));
        QVERIFY(editor);
        // Places the cursor after "1,00". The two Backspaces leave "1,".
        editor->end(false);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Backspace);
        // The typed comma is dropped, and "25" joins the "1," already there, giving "1,25", stored
        // as 125.
        QTest::keyClicks(editor, QStringLiteral(",25"));
        QCOMPARE(editor->text(), QStringLiteral("1,25"));
        QCOMPARE(m->SizeCost(0), 125);
        editor->selectAll();
        // "3.5" typed over all is read with the point and stored as 350, then shown as "3,50".
        QTest::keyClicks(editor, QStringLiteral("3.5"));
        QCOMPARE(m->SizeCost(0), 350);
        e.update();
        QCOMPARE(e.cell(w.SizeGrid, 1, 2), QStringLiteral("3,50"));
        // Reached only when every check passed. init() covers the other case.
        QLocale::setDefault(QLocale::c());
    }

    void costRefusedAtUpdate_data()
    {
        QTest::addColumn<QString>("text");
        // Two points give no number.
        QTest::newRow("two points") << "12..5";
        // 21474836.48 is 2147483648 hundredths, one more than the largest qint32.
        QTest::newRow("too large") << "21474836.48";
    }

    void costRefusedAtUpdate()
    {
        QFETCH(QString, text);
        Editor e(2, 4);
        TestEditor &w = *e.w;
        TXMaterial *m = e.material(QStringLiteral("M1"));
        e.edit();
        // type() leaves the editor open. CommitCellEdits stores its text before Update checks it.
        e.type(w.SizeGrid, 1, 2, text);
        w.CommitCellEdits();
        e.update();
        // A refused Update keeps edit mode and leaves the database unmodified.
        QVERIFY(w.Editing);
        QVERIFY(!w.Modified);
        QCOMPARE(e.prompter.count(), 1);
        QCOMPARE(e.prompter.last().kind, Prompter::Kind::Information);
        // The message names the size whose cost was refused.
        QVERIFY(e.prompter.last().text.contains(QStringLiteral("\"25 x 50\"")));
        // The largest amount is taken.
        e.type(w.SizeGrid, 1, 2, QStringLiteral("21474836.47"));
        e.update();
        QVERIFY(!w.Editing);
        QCOMPARE(m->SizeCost(0), 2147483647);
        QCOMPARE(e.cell(w.SizeGrid, 1, 2), QStringLiteral("21474836.47"));
    }

    void nameOutsideCodePageRefused()
    {
        Editor e(2, 4);
        TestEditor &w = *e.w;
        e.edit();
        // The arrow is outside code page 1252, so Update must refuse the name.
        e.type(w.PropGrid, 1, 2, QStringLiteral("Oak \u2192 Ash"));
        e.update();
        QVERIFY(w.Editing);
        QCOMPARE(e.prompter.count(), 1);
        QVERIFY(e.prompter.last().text.contains(QStringLiteral("cannot be stored in code page 1252")));
        // The list keeps the old name while the refused name waits in edit mode.
        QCOMPARE(w.MatListbox->text(0), QStringLiteral("M1"));
        e.cancel();
        QCOMPARE(e.material(QStringLiteral("M1"))->Name, QStringLiteral("M1"));
    }

    void browseModeKeys_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::newRow("properties") << "PropGrid";
        QTest::newRow("sizes") << "SizeGrid";
    }

    void browseModeKeys()
    {
        QFETCH(QString, grid);
        Editor e(2, 4);
        // Looks the grid up by its object name, given as the data row.
        auto *table = e.w->findChild<QTableWidget *>(grid);
        QVERIFY(table);
        // Row 1, column 2 holds the name in the property grid and the first cost in the size grid.
        table->setCurrentCell(1, 2);
        const QString before = e.cell(table, 1, 2);
        QTest::keyClick(table, Qt::Key_5);
        QCOMPARE(e.prompter.count(), 1);
        QCOMPARE(e.prompter.last().kind, Prompter::Kind::Information);
        QCOMPARE(e.prompter.last().text, BrowseModeText);
        QCOMPARE(e.cell(table, 1, 2), before);
        // Moving about is no change.
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(e.prompter.count(), 1);
    }

    void buttons()
    {
        // 3 groups and 6 materials. Group row 0 lists all materials, so the last group is at row
        // 3.
        Editor e(3, 6);
        TestEditor &w = *e.w;
        QCOMPARE(w.InfoLabel->text(), QStringLiteral("1 of 6"));
        QVERIFY(w.EditBtn->isEnabled() && !w.PostBtn->isEnabled() && !w.CancelBtn->isEnabled());
        QVERIFY(!w.AvailableChk->isEnabled());
        QVERIFY(!w.MatUpBtn->isEnabled() && w.MatDnBtn->isEnabled());
        // Neither group button acts on the all-materials row.
        QVERIFY(!w.GpUpBtn->isEnabled() && !w.GpDnBtn->isEnabled()); // "All materials"
        e.chooseGroup(1);
        QVERIFY(!w.GpUpBtn->isEnabled() && w.GpDnBtn->isEnabled());
        e.chooseGroup(3);
        QVERIFY(w.GpUpBtn->isEnabled() && !w.GpDnBtn->isEnabled());
        // The last group holds two materials here.
        QCOMPARE(w.MatListbox->count(), 2);
        e.chooseMaterial(w.MatListbox->text(1));
        QVERIFY(w.MatUpBtn->isEnabled() && !w.MatDnBtn->isEnabled());
        // InfoLabel counts in the whole file, whichever group is shown.
        QCOMPARE(w.InfoLabel->text(), QStringLiteral("5 of 6"));

        e.edit();
        // The enabled property is read because the list mixes widgets and actions, which share
        // only QObject.
        for (QObject *o : std::initializer_list<QObject *>{w.EditBtn, w.MatListbox, w.MatGroupListbox, w.OpenFileBtn,
                                                           w.SaveFileBtn, w.GpUpBtn, w.MatUpBtn})
            QVERIFY2(!o->property("enabled").toBool(), qPrintable(o->objectName()));
        QVERIFY(w.PostBtn->isEnabled() && w.CancelBtn->isEnabled() && w.AvailableChk->isEnabled());
        // aboutToShow is emitted directly to run the menu's enabling code without opening the
        // menu.
        w.Data1->aboutToShow();
        QVERIFY(!w.Checkall1->isEnabled() && !w.Uncheckall1->isEnabled());
        // "Cost": a per-metre size that the material has, in a group with a volume size.
        e.chooseSideRow(w.SizeListbox, 0);
        QVERIFY(!w.AutoCostBtn->isEnabled());
        e.cancel();

        // Size 2 with cost type 3, the per-cubic-metre type, is added to the shown material's
        // group.
        w.Ctx.Config->AddSize(DbFixture::makeSize(2, 3, QStringLiteral("Board")));
        w.Ctx.Config->AddSizeToGroup(w.SelectedMaterial()->GroupID, 2);
        e.edit();
        // Clearing the current row makes the next choice a real change of row.
        w.SizeListbox->setCurrentRow(-1);
        e.chooseSideRow(w.SizeListbox, 0);
        QVERIFY(w.AutoCostBtn->isEnabled());
        // Size 1 is charged each, so Cost is disabled for it.
        e.chooseSideRow(w.SizeListbox, 1);
        QVERIFY(!w.AutoCostBtn->isEnabled());
        e.cancel();

        // The Data menu.
        e.chooseGroup(0);
        w.Data1->aboutToShow();
        QVERIFY(w.Checkall1->isEnabled() && !w.Uncheckall1->isEnabled());
        w.MatListbox->setCheckState(2, Qt::Checked);
        QVERIFY(w.Ctx.Materials.Objects(2)->Selected);
        w.Data1->aboutToShow();
        QVERIFY(!w.Checkall1->isEnabled() && w.Uncheckall1->isEnabled());
        // Uncheck all clears the flags on the materials as well as the ticks shown.
        w.Uncheckall1->trigger();
        QVERIFY(!w.AnyChecked());
        QVERIFY(!w.Ctx.Materials.Objects(2)->Selected);
        e.chooseGroup(1);
        w.Data1->aboutToShow();
        // Check all in group 1 ticks only that group's materials. Back in group 0, two ticks are
        // counted.
        w.Checkall1->trigger();
        e.chooseGroup(0);
        int ticked = 0;
        for (int i = 0; i < w.MatListbox->count(); ++i)
            ticked += w.MatListbox->checkState(i) == Qt::Checked;
        QCOMPARE(ticked, 2);
    }

    // The material list as the user reaches it: the arrow keys choose a material, Space
    // ticks it, a click on a row's text chooses it, and assistive technology reads each
    // row's name and tick.
    void materialListByKeyboardMouseAndReader()
    {
        Editor e(2, 4);
        TestEditor &w = *e.w;
        // Looked up by object name and used only through QAbstractItemView, so the checks hold for
        // any view class behind the name.
        auto *list = w.findChild<QAbstractItemView *>(QStringLiteral("MatListbox"));
        QVERIFY(list);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        list->setFocus();
        // Key_Down moves to row 1 and selects it, which shows that material.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 1);
        QVERIFY(list->selectionModel()->isRowSelected(1));
        QCOMPARE(w.MatLabel->text(), w.Ctx.Materials.Strings(1));
        // Space ticks the current material and sets its Selected flag, which enables Uncheck all.
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(w.Ctx.Materials.Objects(1)->Selected);
        w.Data1->aboutToShow();
        QVERIFY(w.Uncheckall1->isEnabled());
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(list->currentIndex().row(), 3);
        QCOMPARE(w.MatLabel->text(), w.Ctx.Materials.Strings(3));
        // A click on row 2's text makes it current without ticking it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(2, 0)).center());
        QCOMPARE(list->currentIndex().row(), 2);
        QCOMPARE(w.MatLabel->text(), w.Ctx.Materials.Strings(2));
        QVERIFY(!w.Ctx.Materials.Objects(2)->Selected);

        // The accessible interface of the list gives one child per row, with the material name and
        // a checkable state.
        QAccessibleInterface *rows = QAccessible::queryAccessibleInterface(list);
        QVERIFY(rows);
        QCOMPARE(rows->childCount(), 4);
        for (int i = 0; i < 4; ++i) {
            QAccessibleInterface *row = rows->child(i);
            QVERIFY(row);
            QCOMPARE(row->text(QAccessible::Name), w.Ctx.Materials.Strings(i));
            QVERIFY(row->state().checkable);
            // Only row 1 was ticked, by the Space key above.
            QCOMPARE(bool(row->state().checked), i == 1);
        }
    }

    void emptyGroup()
    {
        // With 3 groups and 2 materials, group 1 is left with no material.
        Editor e(3, 2); // group 1 has no material
        TestEditor &w = *e.w;
        e.chooseGroup(1);
        QCOMPARE(w.MatListbox->count(), 0);
        // Header plus one blank row in each grid.
        QCOMPARE(w.PropGrid->rowCount(), 2);
        QCOMPARE(e.row(w.PropGrid, 1), (QStringList{"", "", ""}));
        QCOMPARE(e.row(w.SizeGrid, 1), (QStringList{"", "", "", "", "", ""}));
        // The side lists still show the group's properties even with no material.
        QCOMPARE(w.PropsListbox->count(), 2);
        QVERIFY(w.InfoLabel->text().isEmpty() && w.MatLabel->text().isEmpty());
        QVERIFY(!w.AvailableChk->isChecked());
        QVERIFY(w.viewer->toPlainText().isEmpty());
        QVERIFY(!w.EditBtn->isEnabled());
        QVERIFY(!w.SaveFileBtn->isEnabled());
        // Edit with nothing to edit does nothing.
        w.DoEditButtonState(w.EditBtn);
        QVERIFY(!w.Editing);
    }

    void undefinedGroupHasEmptySideLists()
    {
        // Group 42 is not in the configuration, so the side lists have nothing to show.
        Editor e(2, 4, [](SampleDatabase &db) { db.materials.Objects(0)->GroupID = 42; });
        QCOMPARE(e.w->PropsListbox->count(), 0);
        QCOMPARE(e.w->SizeListbox->count(), 0);
        // The material's own properties are still shown in the grid.
        QCOMPARE(e.row(e.w->PropGrid, 2), (QStringList{"0", "Hardness", "Hard"}));
    }

    void pages()
    {
        Editor e(2, 4, [](SampleDatabase &db) {
            db.materials.Objects(0)->InfoPage = QStringLiteral(
                "<html><body><p>Oak</p><img src=\"oak.png\"><img src=\"../x.png\"></body></html>");
        });
        TestEditor &w = *e.w;
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // oak.png goes into the images folder. x.png goes one level up, where "../x.png" would
        // reach it.
        QVERIFY(picture.save(w.Ctx.ImagesDir + QStringLiteral("oak.png")));
        QVERIFY(picture.save(e.sandbox.dataPath(QStringLiteral("x.png"))));
        QVERIFY(w.viewerImageRequest(w.viewer, QStringLiteral("oak.png")));
        // A name that climbs out of the images folder is refused even though the file exists.
        QVERIFY(!w.viewerImageRequest(w.viewer, QStringLiteral("../x.png")));

        const auto shown = [](QTextEdit *view, const QString &source) {
            // Computing the document size forces layout, which loads the pictures into the
            // document's resources.
            view->document()->documentLayout()->documentSize(); // lays the page out
            const QImage image = view->document()->resource(QTextDocument::ImageResource, QUrl(source)).value<QImage>();
            return !image.isNull() && image.text(QStringLiteral("NoPicture")).isEmpty();
        };
        w.ShowRecord(0);
        QVERIFY(shown(w.viewer, QStringLiteral("oak.png")));
        QVERIFY(!shown(w.viewer, QStringLiteral("../x.png")));
        e.edit();
        QVERIFY(shown(w.RTEditor, QStringLiteral("oak.png")));
        QVERIFY(!shown(w.RTEditor, QStringLiteral("../x.png")));

        // A typed character outside the code page is stored as a reference.
        QTextCursor cursor(w.RTEditor->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("\u2192"));
        e.update();
        const QString page = e.material(QStringLiteral("M1"))->InfoPage;
        // U+2192 is 8594 in decimal, so it is stored as the character reference &#8594;.
        QVERIFY(page.contains(QStringLiteral("&#8594;")));
        QVERIFY(!page.contains(QChar(0x2192)));
        QVERIFY(page.endsWith(QStringLiteral("</body></html>")));
        // The viewer shows the arrow again after Update.
        QVERIFY(w.viewer->toPlainText().contains(QChar(0x2192)));
    }

    // Update then Save: a reader of the file finds only the edited fields changed.
    void savedEditsOnly()
    {
        Editor e(2, 4);
        TestEditor &w = *e.w;
        // The master file in the sandbox, loaded before and after saving to compare record by
        // record.
        const QString path = e.sandbox.dataPath(QStringLiteral("masterDB.mdx"));
        const TLoadedDatabase before = DatabaseFile::load(path);
        e.chooseMaterial(QStringLiteral("M2"));
        e.edit();
        e.type(w.PropGrid, 1, 2, QStringLiteral("Cedar"));
        // Row 2 is Hardness, whose level goes from 1 to 2.
        w.CyclePropValue(2);
        e.type(w.SizeGrid, 1, 2, QStringLiteral("3.15"));
        e.update();
        // The queued Yes answers the question that Save1Click asks before overwriting the master
        // database.
        e.prompter.answer(Prompter::ResultYes); // overwrite the master database
        w.Save1Click();
        QVERIFY(!w.Modified);
        const TLoadedDatabase after = DatabaseFile::load(path);
        QCOMPARE(after.Materials->Count(), 4);
        for (int i = 0; i < 4; ++i) {
            const TXMaterial &old = *before.Materials->Objects(i);
            // The expected record starts as a copy of the old one. Only M2 gets the three edits.
            TXMaterial expected;
            expected.Assign(old);
            if (old.Name == QLatin1String("M2")) {
                expected.Name = QStringLiteral("Cedar");
                expected.Props.data()[0].Level = 2;
                // "3.15" is stored as 315 hundredths.
                expected.Sizes.data()[0].Cost = 315;
            }
            const TXMaterial &now = *after.Materials->Objects(i);
            QCOMPARE(now.Name, expected.Name);
            QCOMPARE(now.Props, expected.Props);
            QCOMPARE(now.Sizes, expected.Sizes);
            QCOMPARE(now.InfoPage, expected.InfoPage);
            QCOMPARE(now.Available, expected.Available);
            QCOMPARE(now.Field1Value, expected.Field1Value);
            QCOMPARE(now.Field2Value, expected.Field2Value);
            // The file's name list must match the record name, so Cedar appears there too.
            QCOMPARE(after.Materials->Strings(i), expected.Name);
        }
    }

    // The sample master database shows Oak as the user sees it.
    void sampleOak()
    {
        // APP_OUTPUT_DIR is a build-time macro for the folder where the sample data is built.
        const QString master = QStringLiteral(APP_OUTPUT_DIR "/data/masterDB.mdx");
        QVERIFY2(QFileInfo(master).isFile(), "the sample data folder has not been built");
        EditorSandbox sandbox;
        RecordingPrompter prompter;
        sandbox.writeAliases({});
        // The sample is copied into the sandbox, so the built file itself is never written.
        sandbox.writeFile(sandbox.dataPath(QStringLiteral("masterDB.mdx")), EditorSandbox::readFile(master));
        // The window is built after the sandbox files are in place.
        TestEditor w;
        const int found = w.MatListbox->findRow(QStringLiteral("Oak"));
        QVERIFY(found >= 0);
        w.MatListbox->setCurrentRow(found);
        // Same as Editor::cell, for this test, which has no Editor.
        const auto text = [](QTableWidget *grid, int r, int c) {
            return grid->item(r, c) ? grid->item(r, c)->text() : QString();
        };
        QCOMPARE(text(w.PropGrid, 1, 1), QStringLiteral("Name"));
        QCOMPARE(text(w.PropGrid, 1, 2), QStringLiteral("Oak"));
        QCOMPARE(text(w.PropGrid, 2, 1), QStringLiteral("Latin name"));
        QCOMPARE(text(w.PropGrid, 2, 2), QStringLiteral("Quercus robur"));
        // Finds rows by the name in column 1, skipping the header row, and joins all their cells.
        const auto rowOf = [&](QTableWidget *grid, const QString &name) {
            QStringList texts;
            for (int r = 1; r < grid->rowCount(); ++r) {
                if (text(grid, r, 1) != name)
                    continue;
                for (int c = 0; c < grid->columnCount(); ++c)
                    texts << text(grid, r, c);
            }
            return texts;
        };
        QCOMPARE(rowOf(w.PropGrid, QStringLiteral("Hardness")), (QStringList{"0", "Hardness", "Hard"}));
        // Only the first five columns are compared. The max width column is left out.
        QCOMPARE(rowOf(w.SizeGrid, QStringLiteral("Planed strip 44 x 21 mm")).mid(0, 5),
                 (QStringList{"1", "Planed strip 44 x 21 mm", "4.20", "per m", "2.40"}));
    }

    void tabs()
    {
        Editor e(2, 4);
        TestEditor &w = *e.w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Each tab shows its own dock pane: the size pane on the size tab and the property pane on
        // the properties tab.
        w.MainPC->setCurrentWidget(w.SizeTab);
        QVERIFY(w.PropsDP->isHidden() && !w.SizeDP->isHidden());
        w.MainPC->setCurrentWidget(w.InfoTab);
        // The info tab hides both panes. The editor toolbar shows there only in edit mode.
        QVERIFY(w.PropsDP->isHidden() && w.SizeDP->isHidden() && w.EditorTB->isHidden());
        e.edit();
        QVERIFY(!w.EditorTB->isHidden());
        e.cancel();
        QVERIFY(w.EditorTB->isHidden());
        w.MainPC->setCurrentWidget(w.PropsTab);
        QVERIFY(!w.PropsDP->isHidden() && w.SizeDP->isHidden());
    }

private:
    // Formats hundredths as in the C locale: 1800 gives "18" + "." + "00" = "18.00", and 12500
    // gives "125.00".
    static QString CostTextsShown(qint32 cost)
    {
        return QString::number(cost / 100) + u'.' + QStringLiteral("%1").arg(cost % 100, 2, 10, QLatin1Char('0'));
    }
};

// QTEST_MAIN creates the application object that the widgets need and runs every private slot of
// TestRecords.
QTEST_MAIN(TestRecords)
#include "tst_records.moc"
