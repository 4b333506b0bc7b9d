#include "alias.h"
#include "aliasfrm.h"
#include "dbfixture.h"
#include "editorfixture.h"
#include "groupeditfrm.h"
#include "newpropfrm.h"
#include "recordingprompter.h"
#include "shownastext.h"
#include "specialfiles.h"
#include "testeditor.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <functional>
#include <memory>

// Names from a database are shown as text by Matwright: a name that is HTML naming a
// picture and a named pipe outside the data folder shows as written, and neither file is
// ever opened (a label that took it for HTML would read the picture and wait for ever on
// the pipe; the hang guard ends such a run).
class TestNamesAsText : public QObject
{
    Q_OBJECT

    // Where a name is shown.
    enum Surface {
        StatusBar,
        EditingLabel,
        GroupPropertiesDialog,
        GroupDeleteDialog,
        NewMaterialDialog,
        MoveDialog,
        DeletePropertyDialog,
        DeleteSizeDialog,
        NewPropertyDialog,
    };

    // Matwright started on a master database whose every text is such a name, with such
    // currency units as well.
    struct Editor
    {
        DbFixture::MarkupNames names;
        EditorSandbox sandbox;
        RecordingPrompter prompter;
        std::unique_ptr<TestEditor> w;

        Editor()
        {
            sandbox.writeIni(QStringLiteral("[currency]\nmoney1=%1\nmoney2=%2\n")
                                 .arg(names.name(QStringLiteral("pound")), names.name(QStringLiteral("penny")))
                                 .toUtf8());
            sandbox.writeAliases({});
            QDir(sandbox.dataFolder()).mkpath(QStringLiteral("images"));
            sandbox.writeFile(sandbox.dataPath(QStringLiteral("masterDB.mdx")), names.database());
            w = std::make_unique<TestEditor>();
        }
    };

    // Every label that shows a name shows it as text, expected among them; laid out and
    // painted, none opens a file outside.
    static void checkShownAsText(DbFixture::MarkupNames &names, const QString &expected)
    {
        const QList<QLabel *> labels = ShownAsText::labelsShowing(names.folder());
        QCOMPARE(ShownAsText::readAsHtml(labels), QStringList());
        QStringList texts;
        for (const QLabel *label : labels)
            texts << label->text();
        QVERIFY2(texts.contains(expected), qPrintable(texts.join(QLatin1Char('\n'))));
        ShownAsText::layOutAndPaintAll();
        QCOMPARE(names.opened(), QStringList());
    }

    static void selectRow(QListWidget *list, int row)
    {
        list->setCurrentRow(row);
        if (QListWidgetItem *item = list->item(row))
            emit list->itemClicked(item);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void namesShowAsWritten_data()
    {
        QTest::addColumn<int>("surface");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("name");
        QTest::newRow("status bar") << int(StatusBar) << QString() << QStringLiteral("Oak");
        QTest::newRow("record panes while editing") << int(EditingLabel) << QStringLiteral("Editing: ")
                                                    << QStringLiteral("Oak");
        QTest::newRow("group properties") << int(GroupPropertiesDialog) << QStringLiteral("Group selected: ")
                                          << QStringLiteral("Timber");
        QTest::newRow("delete group") << int(GroupDeleteDialog) << QStringLiteral("Group selected: ")
                                      << QStringLiteral("Timber");
        QTest::newRow("new material") << int(NewMaterialDialog) << QStringLiteral("Group selected: ")
                                      << QStringLiteral("Timber");
        QTest::newRow("move materials") << int(MoveDialog) << QStringLiteral("Destination group: ")
                                        << QStringLiteral("Metal");
        QTest::newRow("delete property") << int(DeletePropertyDialog) << QStringLiteral("Selected property: ")
                                         << QStringLiteral("Hardness");
        QTest::newRow("delete size") << int(DeleteSizeDialog) << QStringLiteral("Selected size: ")
                                     << QStringLiteral("Strip");
        QTest::newRow("new property") << int(NewPropertyDialog) << QStringLiteral("Groups: ")
                                      << QStringLiteral("Timber");
    }

    void namesShowAsWritten()
    {
        QFETCH(int, surface);
        QFETCH(QString, prefix);
        QFETCH(QString, name);
        const HangGuard guard;
        Editor e;
        QVERIFY(e.prompter.isEmpty());
        TestEditor &w = *e.w;
        QCOMPARE(w.MatLabel->text(), e.names.name(QStringLiteral("Oak")));
        QString expected = prefix + e.names.name(name);
        if (surface == NewPropertyDialog)
            expected += QStringLiteral(", ");

        // Checked where the name is shown: in the window, or in the dialog while it is open.
        bool checked = false;
        const auto check = [&] {
            checked = true;
            checkShownAsText(e.names, expected);
        };
        const auto inDialog = [&](const char *className, const std::function<void(QDialog *)> &show) {
            onNextModal(className, [&, show](QDialog *dialog) {
                show(dialog);
                check();
            });
        };
        switch (Surface(surface)) {
        case StatusBar:
            check();
            break;
        case EditingLabel:
            w.DoEditButtonState(w.EditBtn);
            QVERIFY(w.Editing);
            check();
            w.DoEditButtonState(w.CancelBtn);
            break;
        case GroupPropertiesDialog:
            w.MatGroupListbox->setCurrentRow(0); // "All materials": the dialog starts on its chooser
            inDialog("TGroupEditFrm", [](QDialog *d) {
                selectRow(static_cast<TGroupEditFrm *>(d)->GroupListbox, 0);
            });
            w.EditGrpPropsClick();
            break;
        case GroupDeleteDialog:
            inDialog("TGrpDeleteFrm", [](QDialog *d) {
                selectRow(d->findChild<QListWidget *>(QStringLiteral("GroupListbox")), 0);
            });
            w.Groups1Click();
            break;
        case NewMaterialDialog:
            inDialog("TNewMatFrm", [](QDialog *d) {
                selectRow(d->findChild<QListWidget *>(QStringLiteral("GroupListBox")), 0);
            });
            w.NewMat1Click();
            break;
        case MoveDialog:
            w.MatGroupListbox->setCurrentRow(1); // "Timber", its material ticked
            w.Checkall1->trigger();
            inDialog("TMoveFrm", [](QDialog *d) {
                selectRow(d->findChild<QListWidget *>(QStringLiteral("GroupListbox")), 1);
            });
            w.Moveselected1Click();
            break;
        case DeletePropertyDialog:
        case DeleteSizeDialog:
            inDialog("TDelPropSizeFrm", [](QDialog *d) {
                selectRow(d->findChild<QListWidget *>(QStringLiteral("Listbox")), 0);
            });
            if (surface == DeletePropertyDialog)
                w.Deleteproperty1->trigger();
            else
                w.Deletesize1Click();
            break;
        case NewPropertyDialog:
            inDialog("TNewPropFrm", [](QDialog *d) {
                auto *dialog = static_cast<TNewPropFrm *>(d);
                dialog->GroupListbox->item(0)->setCheckState(Qt::Checked);
                dialog->ShowSummary();
            });
            w.NewProp1Click();
            break;
        }
        QVERIFY(checked);
    }

    // The data folder named in "Tarvo.ini" is shown by the alias manager as written, and
    // alias names by the Databases menu.
    void folderAndAliasesShowAsWritten()
    {
        EditorSandbox sandbox;
        RecordingPrompter prompter;
        const QString folder = sandbox.programFolder() + QStringLiteral("<i>data</i>/");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("images")));
        sandbox.writeIni("[Data]\npath=" + folder.toUtf8() + "\n");
        sandbox.writeFile(folder + QStringLiteral("a.mdx"), sampleDatabaseBytes(1, 1));
        TAliasManager aliases;
        aliases.Add(QStringLiteral("Tom & <b>Jerry</b>"), QStringLiteral("a.mdx"));
        aliases.SaveToFile(folder + QStringLiteral("DB.dfg"));
        TestEditor w;
        QCOMPARE(w.Ctx.DataDir, folder);
        QCOMPARE(w.Databases1->actions().size(), 1);
        QCOMPARE(w.Databases1->actions().at(0)->iconText(), QStringLiteral("Tom & <b>Jerry</b>"));
        TAliasFrm dialog(w.Ctx, &w);
        QCOMPARE(dialog.DataDirLabel->textFormat(), Qt::PlainText);
        QCOMPARE(dialog.DataDirLabel->text(), QStringLiteral("Data directory: ") + folder.chopped(1));
    }
};

QTEST_MAIN(TestNamesAsText)
#include "tst_namesastext.moc"
