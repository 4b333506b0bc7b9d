#include "alias.h"
#include "aliasfrm.h"
#include "dbfixture.h"
#include "editorfixture.h"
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

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each row: where the name is shown; for a dialog, its class and the list whose row
    // (ticked for the new-property wizard) makes it show the name; the label's text: the
    // name made of label between prefix and suffix.
    void namesShowAsWritten_data()
    {
        QTest::addColumn<int>("surface");
        QTest::addColumn<QByteArray>("dialog");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("suffix");
        const QByteArray window;
        QTest::newRow("status bar") << int(StatusBar) << window << QString() << 0 << "" << "Oak" << "";
        QTest::newRow("record panes while editing")
            << int(EditingLabel) << window << QString() << 0 << "Editing: " << "Oak" << "";
        QTest::newRow("group properties") << int(GroupPropertiesDialog) << QByteArray("TGroupEditFrm")
                                          << "GroupListbox" << 0 << "Group selected: " << "Timber" << "";
        QTest::newRow("delete group") << int(GroupDeleteDialog) << QByteArray("TGrpDeleteFrm") << "GroupListbox"
                                      << 0 << "Group selected: " << "Timber" << "";
        QTest::newRow("new material") << int(NewMaterialDialog) << QByteArray("TNewMatFrm") << "GroupListBox" << 0
                                      << "Group selected: " << "Timber" << "";
        QTest::newRow("move materials") << int(MoveDialog) << QByteArray("TMoveFrm") << "GroupListbox" << 1
                                        << "Destination group: " << "Metal" << "";
        QTest::newRow("delete property") << int(DeletePropertyDialog) << QByteArray("TDelPropSizeFrm") << "Listbox"
                                         << 0 << "Selected property: " << "Hardness" << "";
        QTest::newRow("delete size") << int(DeleteSizeDialog) << QByteArray("TDelPropSizeFrm") << "Listbox" << 0
                                     << "Selected size: " << "Strip" << "";
        QTest::newRow("new property") << int(NewPropertyDialog) << QByteArray("TNewPropFrm") << "GroupListbox"
                                      << 0 << "Groups: " << "Timber" << ", ";
    }

    void namesShowAsWritten()
    {
        QFETCH(int, surface);
        QFETCH(QByteArray, dialog);
        QFETCH(QString, list);
        QFETCH(int, row);
        QFETCH(QString, prefix);
        QFETCH(QString, label);
        QFETCH(QString, suffix);
        const HangGuard guard;
        Editor e;
        QVERIFY(e.prompter.isEmpty());
        TestEditor &w = *e.w;
        QCOMPARE(w.MatLabel->text(), e.names.name(QStringLiteral("Oak")));
        const QString expected = prefix + e.names.name(label) + suffix;

        // Checked where the name is shown: in the window, or in the dialog while it is open.
        bool checked = false;
        const auto check = [&] {
            checked = true;
            ShownAsText::check(e.names.folder(), expected, [&] { return e.names.opened(); });
        };
        if (!dialog.isEmpty()) {
            onNextModal(dialog.constData(), [&](QDialog *d) {
                auto *rows = d->findChild<QListWidget *>(list);
                QVERIFY(rows && rows->item(row));
                if (auto *wizard = qobject_cast<TNewPropFrm *>(d)) {
                    rows->item(row)->setCheckState(Qt::Checked);
                    wizard->ShowSummary();
                } else {
                    rows->setCurrentRow(row);
                    emit rows->itemClicked(rows->item(row));
                }
                check();
            });
        }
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
            w.EditGrpPropsClick();
            break;
        case GroupDeleteDialog:
            w.Groups1Click();
            break;
        case NewMaterialDialog:
            w.NewMat1Click();
            break;
        case MoveDialog:
            w.MatGroupListbox->setCurrentRow(1); // "Timber", its material ticked
            w.Checkall1->trigger();
            w.Moveselected1Click();
            break;
        case DeletePropertyDialog:
            w.Deleteproperty1->trigger();
            break;
        case DeleteSizeDialog:
            w.Deletesize1Click();
            break;
        case NewPropertyDialog:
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
