/*
 * Drives the main window TMainFrm and its parts in a program folder that ViewerTestFolder opens
 * before each test and closes after it, with init writing an alias list and two small material
 * databases so every test starts from the same files. A TMainFrm reads the settings file, stored
 * preferences, alias list and master database while it is built. Tests then check its menus,
 * lists, labels, and the messages m_prompter records and answers as told. Other tests cover saving
 * and restoring window preferences, the re-open list, close confirmation through a TestProject
 * whose saves the test answers, view switching, database loading and refusing files outside the
 * data folder, panel widths, keyboard and assistive access, skins, help and word selection in the
 * evaluation editor.
 */
#include "alias.h"
#include "browselists.h"
#include "browsepanels.h"
#include "configuration.h"
#include "cutlistview.h"
#include "databasefile.h"
#include "dbfixture.h"
#include "evaluationeditor.h"
#include "evaluationview.h"
#include "exception.h"
#include "fakeviewerwindow.h"
#include "helprouter.h"
#include "helpwindow.h"
#include "mainfrm.h"
#include "material.h"
#include "materiallist.h"
#include "materiallistview.h"
#include "paths.h"
#include "prefstore.h"
#include "printcommands.h"
#include "projectcommands.h"
#include "projectfile.h"
#include "recordingfilechooser.h"
#include "recordingprompter.h"
#include "searchcommands.h"
#include "sharedsettings.h"
#include "skins.h"
#include "splashform.h"
#include "stocksizes.h"
#include "systeminfo.h"
#include "testfiles.h"
#include "viewertestfolder.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QtEndian>
#include <QToolButton>
#include <QDialog>
#include <QStyleOptionToolButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using DbFixture::makeSize;

// A database of count materials: the first group "Hardwoods" holds the even ones, the
// second "Metals" the odd ones, which are not available in the workshop.
QByteArray databaseBytes(int count, const QString &prefix)
{
    // Property 1 and sizes 10 and 12 are what each material below refers to.
    TConfiguration config;
    config.AddProperty(1, QStringLiteral("Hardness"), QStringLiteral("Hard"), QStringLiteral("Soft"), QString());
    config.AddSize(makeSize(10, 1, QStringLiteral("Strip")));
    config.AddSize(makeSize(12, 3, QStringLiteral("Block")));
    config.AddGroup(5, QStringLiteral("Hardwoods"));
    config.AddGroup(7, QStringLiteral("Metals"));
    // Group 9 gets no material, so selecting it gives an empty list.
    config.AddGroup(9, QStringLiteral("Empty"));
    TMaterialList materials;
    for (int i = 0; i < count; ++i) {
        auto m = std::make_unique<TXMaterial>();
        m->Name = prefix + QString::number(i);
        // Odd i goes to group 7 and even i to group 5; with count 4 that is M0, M2 in the first
        // and M1, M3 in the second.
        m->GroupID = i % 2 ? 7 : 5;
        // Only even materials are available, so M1 and M3 show the "not available" label.
        m->Available = i % 2 == 0;
        // Each information page holds just the material's name.
        m->InfoPage = QStringLiteral("<html><body><p>%1</p></body></html>").arg(m->Name);
        m->AddProp(1, 0, 1);
        // Size 10 at cost 250 is the size the browse view lists, shown as £2.50. Size 12, at 99,
        // is the one kept out of the size list.
        m->AddSize(10, 0, 250);
        m->AddSize(12, 1, 99);
        // The name is copied first: the order in which Add's arguments are evaluated is
        // unspecified, and m may already be moved from when m->Name is read.
        const QString name = m->Name;
        materials.Add(name, std::move(m));
    }
    return DatabaseFile::serialize(config, materials);
}

// Four little-endian 32-bit values (left, top, right, bottom), the 16-byte form the window
// position is stored in. A 700 x 500 window at (40, 50) gives rect16(40, 50, 740, 550).
QByteArray rect16(qint32 l, qint32 t, qint32 r, qint32 b)
{
    QByteArray bytes(16, '\0');
    qToLittleEndian(l, bytes.data());
    qToLittleEndian(t, bytes.data() + 4);
    qToLittleEndian(r, bytes.data() + 8);
    qToLittleEndian(b, bytes.data() + 12);
    return bytes;
}

// Project commands in a fake window, their saves answered by the test.
class TestProject : public ProjectCommands
{
public:
    // Built on a fake window and context, so the close logic runs without a TMainFrm.
    TestProject(ViewerContext &ctx, ViewerWindow &window) : ProjectCommands(ctx, window, {}) {}
    // By default saves report that nothing was written. Tests replace these with answers of their
    // own, which may also throw.
    std::function<bool()> onSave = [] { return false; };
    std::function<bool()> onSaveAs = [] { return false; };
    // Count how often the close logic called each save, whatever the answer was.
    int saves = 0;
    int savesAs = 0;
    bool Save1Click() override
    {
        // Counted before the answer, so a save that throws is still counted.
        ++saves;
        return onSave();
    }
    bool SaveAs1Click() override
    {
        ++savesAs;
        return onSaveAs();
    }
};

QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    return texts;
}

} // namespace

// ViewerTestFolder supplies the program folder, dataDir, m_dir, writeFile and m_prompter that each
// test uses.
class TestMainFrm : public QObject, private ViewerTestFolder
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void startsWithSampleLayout();
    void settingsFileKeys_data();
    void settingsFileKeys();
    void startupErrorsAreShownAndStartupGoesOn_data();
    void startupErrorsAreShownAndStartupGoesOn();
    void commandLineProject();
    void windowPreferencesRoundTrip();
    void badPreferencesAreIgnored_data();
    void badPreferencesAreIgnored();
    void maximisedStoresDefaultBounds();
    void reopenList();
    void recentFilesRule();
    void confirmClose_data();
    void confirmClose();
    void refusedCloseKeepsWindowOpen();
    void views_data();
    void views();
    void viewButtons();
    void noHoverFrameAfterDialog();
    void formatControlsAllShown();
    void databaseMenu();
    void masterWithoutAliasIsNoAlias();
    void aliasOutsideTheDataFolderLoadsNothing_data();
    void aliasOutsideTheDataFolderLoadsNothing();
    void dataFolderLinksLeadingOutAreNotRead_data();
    void dataFolderLinksLeadingOutAreNotRead();
    void failedDatabaseLoadChangesNothing();
    void groupsAndSizeButtons();
    void panelsFitTheWidestTexts();
    void panelWidthsFollowTheLists_data();
    void panelWidthsFollowTheLists();
    void keyboardMovesThroughLists();
    void materialListByKeyboardMouseAndReader();
    void listsNamedByTheirCaptions();
    void viewerOptionTicks();
    void skins();
    void firstShowingFreesSplashAndSetsUpHelp();
    void exitWithHelpOpenEndsProgram();
    void doubleClickSelectsWordWithApostrophe_data();
    void doubleClickSelectsWordWithApostrophe();

private:
    void writeAliases(const QList<QPair<QString, QString>> &aliases);
    void writeIni(const QString &text);
    void writeStandardData();
};

void TestMainFrm::initTestCase()
{
    // In test mode QStandardPaths gives test locations instead of the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void TestMainFrm::cleanupTestCase()
{
    // Cleared so nothing run after the tests still points at the deleted program folder.
    Paths::setProgramFolder(QString());
}

void TestMainFrm::init()
{
    // Runs before each test, so each one starts from freshly written standard data.
    openProgramFolder();
    writeStandardData();
}

void TestMainFrm::cleanup()
{
    closeProgramFolder();
}

void TestMainFrm::writeAliases(const QList<QPair<QString, QString>> &aliases)
{
    TAliasManager list;
    for (const auto &alias : aliases)
        list.Add(alias.first, alias.second);
    writeFile(dataDir() + "DB.dfg", list.SaveToBytes());
}

void TestMainFrm::writeIni(const QString &text)
{
    // The settings file lies at the root of the program folder, beside the data folder.
    writeFile(m_dir->path() + "/Tarvo.ini", text.toUtf8());
}

void TestMainFrm::writeStandardData()
{
    // "Gone" names a file that is never written, so choosing it fails to load.
    writeAliases({{"Master", "masterDB.mdx"}, {"Other", "other.mdx"}, {"Gone", "missing.mdx"}});
    writeFile(dataDir() + "masterDB.mdx", databaseBytes(4, "M"));
    writeFile(dataDir() + "other.mdx", databaseBytes(3, "O"));
}

void TestMainFrm::startsWithSampleLayout()
{
    // Builds the window from the standard data with no settings file and no project named.
    TMainFrm frm;
    QVERIFY(m_prompter->isEmpty());
    QCOMPARE(frm.Ctx.DataDir, dataDir());
    QCOMPARE(frm.Ctx.ImagesDir, dataDir() + "images/");
    QCOMPARE(frm.project()->FileName, QStringLiteral("untitled"));
    QCOMPARE(frm.windowTitle(), QStringLiteral("Quarrix [untitled]"));
    // DocState 0 is an unchanged new file; confirmClose's rows use 1 for changed new, 2 for
    // unchanged saved and 3 for changed saved.
    QCOMPARE(frm.project()->DocState, quint8(0));
    QCOMPARE(frm.View, 0);
    QCOMPARE(frm.printing()->UserName, SystemInfo::logonName());
    QCOMPARE(frm.Ctx.CurrentDatabase, 0);
    QCOMPARE(frm.Ctx.LoadedDatabase, 0);

    QCOMPARE(actionTexts(frm.browse()->Databases1), QStringList({"Master", "Other", "Gone"}));
    // Four rows: "All materials" first, then the three groups.
    QCOMPARE(frm.browse()->GroupListbox->count(), 4);
    QCOMPARE(frm.browse()->GroupListbox->item(0)->text(), QStringLiteral("All materials"));
    QCOMPARE(frm.browse()->GroupListbox->currentRow(), 0);
    QCOMPARE(frm.browse()->MatListbox->count(), 4);
    // The position of the current material among all four.
    QCOMPARE(frm.InfoLabel->text(), QStringLiteral("1 of 4"));
    QCOMPARE(frm.MatLabel->text(), QStringLiteral("M0"));
    QCOMPARE(frm.browse()->SizeListbox->count(), 1); // the per-cubic-metre size is not listed
    QVERIFY(frm.browse()->Viewer->toPlainText().contains("Properties"));

    // The menus, the toolbar and its start states.
    QCOMPARE(actionTexts(frm.File1),
             QStringList({"&New", "&Open...", "Re-open", "&Save", "Save &As...", "&Print cutting list...",
                          "P&rint  evaluation..", "Print information..", "Database...", "E&xit"}));
    QCOMPARE(actionTexts(frm.Help1),
             QStringList({"&Contents", "&Search for Help On...", "Contact us..", "&About..."}));
    QCOMPARE(actionTexts(frm.Appearance1), Skins::names());
    QCOMPARE(actionTexts(frm.browse()->InfoText1), QStringList({"white", "pale blue", "pale yellow"}));
    QCOMPARE(actionTexts(frm.browse()->InformationTextSize1), QStringList({"10 point", "12 point", "14 point", "Other.."}));
    QCOMPARE(actionTexts(frm.Add1), QStringList({"Add non-stock item to cutting list"}));
    QVERIFY(!frm.project()->NewBtn->isEnabled());
    QVERIFY(frm.project()->OpenFileBtn->isEnabled());
    QVERIFY(!frm.project()->SaveFileBtn->isEnabled());
    QVERIFY(!frm.search()->RestoreBtn->isEnabled());
    QVERIFY(frm.BrowseBtn->isChecked());
    QCOMPARE(frm.search()->RestoreBtn->toolTip(), QStringLiteral("List all materials"));
    QCOMPARE(frm.AVLabel->text(), QStringLiteral("This material is not available in your workshop"));
    // M0 is available, so the "not available" label stays hidden.
    QVERIFY(!frm.AVLabelAction->isVisible());
    QCOMPARE(frm.browse()->GroupDP->windowTitle(), QStringLiteral("Groups"));
    // The Groups panel cannot be closed by the user.
    QVERIFY(!(frm.browse()->GroupDP->features() & QDockWidget::DockWidgetClosable));

    // The hint of a toolbar button reaches the status bar.
    QStatusTipEvent tip(frm.project()->NewBtn->statusTip());
    QCoreApplication::sendEvent(&frm, &tip);
    QCOMPARE(frm.HintLabel->text(), QStringLiteral("Start a new blank file"));
}

void TestMainFrm::settingsFileKeys_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("expected");

    // In the rows, "%1" stands for the program folder's path and is replaced before the settings
    // file is written.
    QTest::newRow("user directory") << "[default user directory]\ndir=/home/x/projects\n" << "UserDir"
                                    << "/home/x/projects";
    QTest::newRow("currency") << "[currency]\nmoney1=EUR\nmoney2=c\n" << "currency" << "EUR c";
    // An empty money1 gives an empty symbol, and the missing money2 falls back to "p", so the
    // joined text is " p".
    QTest::newRow("empty money1") << "[currency]\nmoney1=\n" << "currency" << " p";
    // prompt=1 leaves the printing user name empty.
    QTest::newRow("prompt for user name") << "[prompt for username]\nprompt=1\n" << "UserName" << "";
    // A value that is not a number reads as 0.
    QTest::newRow("prompt not a number") << "[prompt for username]\nprompt=yes\n" << "prompt" << "0";
    // A path without a trailing separator gains one, and the images folder is found under it.
    QTest::newRow("data path without separator") << "[Data]\npath=%1/other\n" << "DataDir" << "%1/other/";
    // A folder that does not exist falls back to the program folder's own data folder.
    QTest::newRow("data path missing folder") << "[Data]\npath=%1/nowhere\n" << "DataDir" << "%1/data/";
}

void TestMainFrm::settingsFileKeys()
{
    QFETCH(QString, ini);
    QFETCH(QString, check);
    QFETCH(QString, expected);
    // A second data folder, named in the settings without its trailing separator.
    TAliasManager aliases;
    aliases.Add("Elsewhere", "masterDB.mdx");
    writeFile(m_dir->path() + "/other/DB.dfg", aliases.SaveToBytes());
    writeFile(m_dir->path() + "/other/masterDB.mdx", databaseBytes(2, "X"));
    writeIni(ini.replace("%1", m_dir->path()));
    expected.replace("%1", m_dir->path());

    TMainFrm frm;
    // On failure, every recorded message is printed joined by '|'.
    QVERIFY2(m_prompter->isEmpty(), qPrintable(m_prompter->texts().join('|')));
    if (check == "UserDir")
        QCOMPARE(frm.Ctx.UserDir, expected);
    else if (check == "currency")
        QCOMPARE(frm.Ctx.Currency.CurrencySymbol + ' ' + frm.Ctx.Currency.SubUnitSymbol, expected);
    else if (check == "UserName")
        QCOMPARE(frm.printing()->UserName, expected);
    else if (check == "prompt")
        QCOMPARE(QString::number(frm.PromptForUserName), expected);
    else if (check == "DataDir") {
        QCOMPARE(frm.Ctx.DataDir, expected);
        QCOMPARE(frm.Ctx.ImagesDir, expected + "images/");
        // Its alias list and master database are found inside it.
        QCOMPARE(frm.browse()->Databases1->actions().size(), expected.endsWith("other/") ? 1 : 3);
    }
}

void TestMainFrm::startupErrorsAreShownAndStartupGoesOn_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("menuItems");

    // A missing alias list leaves the database menu empty. A damaged master still lets all three
    // aliases be listed.
    QTest::newRow("alias file missing") << "no alias file" << "Cannot open file" << 0;
    // An empty message part matches any text; the row checks only that exactly one error is shown.
    QTest::newRow("alias file cut short") << "short alias file" << "" << 0;
    QTest::newRow("master header wrong") << "bad header" << "This is not a valid *.mdx data file" << 3;
    QTest::newRow("master cut short") << "short master" << "" << 3;
}

void TestMainFrm::startupErrorsAreShownAndStartupGoesOn()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    QFETCH(int, menuItems);
    if (damage == "no alias file")
        QFile::remove(dataDir() + "DB.dfg");
    else if (damage == "short alias file")
        writeFile(dataDir() + "DB.dfg", QByteArray::fromHex("460c000003000000050000004d61"));
    else if (damage == "bad header")
        writeFile(dataDir() + "masterDB.mdx", QByteArray::fromHex("0400000063647432") + QByteArray(16, '\0'));
    else
        writeFile(dataDir() + "masterDB.mdx", databaseBytes(4, "M").left(60));
    {
        // Inside its own block, so the settings file is closed and complete before the window
        // reads it.
        QFile ini(m_dir->path() + "/Tarvo.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[default user directory]\ndir=/u\n");
    }

    TMainFrm frm;
    // Exactly one message for the damage; nothing after it added another.
    QCOMPARE(m_prompter->count(), 1);
    QCOMPARE(m_prompter->last().kind, Prompter::Kind::Error);
    QVERIFY2(m_prompter->last().text.contains(message), qPrintable(m_prompter->last().text));
    QCOMPARE(frm.browse()->Databases1->actions().size(), menuItems);
    // Nothing half-read is shown; the steps after the database load still ran.
    QCOMPARE(frm.browse()->MatListbox->count(), 0);
    QCOMPARE(frm.browse()->GroupListbox->count(), 0);
    QCOMPARE(frm.windowTitle(), QStringLiteral("Quarrix [untitled]"));
    // The settings file was still read, after the failed load.
    QCOMPARE(frm.Ctx.UserDir, QStringLiteral("/u"));
    QCOMPARE(frm.View, 0);
}

void TestMainFrm::commandLineProject()
{
    const QString missing = m_dir->path() + "/nothere.pjx";
    {
        // A project named on the command line that does not exist.
        TMainFrm frm(missing);
        QCOMPARE(m_prompter->count(), 1);
        QVERIFY(m_prompter->last().text.contains(missing));
        // One message names the missing file. The name is kept as the title, the state stays
        // unchanged new, and the user folder is left unset.
        QCOMPARE(frm.project()->FileName, missing);
        QCOMPARE(frm.windowTitle(), "Quarrix [" + missing + "]");
        QCOMPARE(frm.project()->DocState, quint8(0));
        QCOMPARE(frm.Ctx.UserDir, QString());
    }
    m_prompter->clear();
    const QString present = m_dir->path() + "/projects/work.pjx";
    // An empty project written to disk under the projects folder.
    writeFile(present, ProjectFile::write(ProjectData()));
    TMainFrm frm(present);
    QVERIFY(m_prompter->isEmpty());
    // State 2, saved and unchanged, and the user folder becomes the project's folder.
    QCOMPARE(frm.project()->DocState, quint8(2));
    QCOMPARE(frm.Ctx.UserDir, m_dir->path() + "/projects");
}

void TestMainFrm::windowPreferencesRoundTrip()
{
    const QRect bounds(40, 50, 700, 500);
    {
        TMainFrm frm;
        frm.browse()->Viewer->setDefaultFont("DejaVu Serif", 12);
        // Item 2 of the background menu, the pale yellow 0xE1FFFF.
        frm.browse()->SetViewerBackground(2);
        // Picks the fifth skin by its action, as a click on it would.
        frm.SpTBXSkinGroupItem1SkinChange(frm.SpTBXSkinGroupItem1->actions().at(4));
        frm.setGeometry(bounds);
        // Writes the font, background, skin, maximised flag and position to the stored
        // preferences.
        frm.SaveWindowSettings();
    }
    // Back to the default skin, so the check further on shows the next window restoring the stored
    // one.
    Skins::apply("Default");
    PrefStore key("Orvane", "Tarvo");
    QCOMPARE(key.readString("Fontname"), QStringLiteral("DejaVu Serif"));
    QCOMPARE(key.readInt("FontSize"), 12);
    QCOMPARE(key.readInt("HTMLColor"), 0xE1FFFF);
    QCOMPARE(key.readString("skin"), QStringLiteral("Leopard"));
    QCOMPARE(key.readInt("maximised"), 0);
    // The 700 x 500 window at (40, 50) is stored as right 740 and bottom 550.
    QCOMPARE(key.readBinary("position", 16), rect16(40, 50, 740, 550));

    // A new window reads back everything the first one wrote.
    TMainFrm frm;
    QCOMPARE(frm.browse()->Viewer->defaultFontName(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(frm.browse()->Viewer->defaultFontSize(), 12);
    QCOMPARE(frm.browse()->Viewer->defaultBackgroundValue(), 0xE1FFFFu);
    QCOMPARE(Skins::current(), QStringLiteral("Leopard"));
    QVERIFY(frm.SpTBXSkinGroupItem1->actions().at(4)->isChecked());
    QCOMPARE(frm.geometry(), bounds);
    QVERIFY(!frm.isMaximized());
}

void TestMainFrm::badPreferencesAreIgnored_data()
{
    QTest::addColumn<QVariant>("position");
    // Position values of the wrong length, as text, and with left equal to right, so zero width;
    // each must be ignored.
    QTest::newRow("15 bytes") << QVariant(rect16(10, 10, 500, 400).left(15));
    QTest::newRow("17 bytes") << QVariant(rect16(10, 10, 500, 400) + "x");
    QTest::newRow("text") << QVariant(QStringLiteral("10,10,500,400"));
    QTest::newRow("empty rectangle") << QVariant(rect16(10, 10, 10, 400));
}

void TestMainFrm::badPreferencesAreIgnored()
{
    QFETCH(QVariant, position);
    {
        // QSettings is used directly to write values of the wrong kind.
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Orvane", "Tarvo");
        raw.setValue("position", position);
        raw.setValue("FontSize", "large");
        raw.setValue("HTMLColor", QByteArray("xx"));
        raw.setValue("skin", "No such skin");
    }
    TMainFrm frm;
    QVERIFY(m_prompter->isEmpty());
    // Each bad value falls back to its default with no message shown.
    QCOMPARE(frm.browse()->Viewer->defaultFontSize(), 14);
    QCOMPARE(frm.browse()->Viewer->defaultFontName(), QStringLiteral("Comic Sans MS"));
    QCOMPARE(frm.browse()->Viewer->defaultBackgroundValue(), 0xFFFFFFu);
    QCOMPARE(Skins::current(), QStringLiteral("Default"));
    // Placed by the default rule instead.
    QScreen *screen = frm.screen();
    const QRect area = screen->availableGeometry();
    // FitToWorkArea takes a rectangle with exclusive right and bottom, while QRect's right() and
    // bottom() are inclusive, hence the +1. A 1920 x 1080 work area at (0, 0) gives right 1920 and
    // bottom 1080.
    const auto expected = FitToWorkArea(WinRect{area.left(), area.top(), area.right() + 1, area.bottom() + 1},
                                        screen->geometry().width(), screen->geometry().height());
    QVERIFY(expected.has_value());
    QCOMPARE(frm.geometry(), QRect(expected->Left, expected->Top, expected->width(), expected->height()));
}

void TestMainFrm::maximisedStoresDefaultBounds()
{
    {
        TMainFrm frm;
        // While maximised, the stored position is the GetDefaultBounds rectangle and not the
        // maximised geometry.
        frm.setWindowState(Qt::WindowMaximized);
        frm.SaveWindowSettings();
        const WinRect r = frm.GetDefaultBounds();
        PrefStore key("Orvane", "Tarvo");
        QCOMPARE(key.readInt("maximised"), 1);
        QCOMPARE(key.readBinary("position", 16), rect16(r.Left, r.Top, r.Right, r.Bottom));
    }
    // The next start restores that rectangle, then maximises.
    const PrefStore key("Orvane", "Tarvo");
    const QByteArray stored = key.readBinary("position", 16).value_or(QByteArray());
    TMainFrm frm;
    QVERIFY(frm.isMaximized());
    const QRect normal = frm.normalGeometry();
    // The restored normal geometry, written as exclusive right and bottom, matches the stored
    // bytes exactly.
    QCOMPARE(rect16(normal.left(), normal.top(), normal.left() + normal.width(), normal.top() + normal.height()),
             stored);
}

void TestMainFrm::reopenList()
{
    {
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Orvane", "Tarvo");
        // Five entries are stored, one more than the list keeps.
        for (int i = 1; i <= 5; ++i)
            raw.setValue(QStringLiteral("MRU/%1").arg(i), QStringLiteral("/p/file%1.pjx").arg(i));
    }
    {
        TMainFrm frm;
        // Only the first four are read.
        QCOMPARE(frm.project()->MRUList.items(),
                 QStringList({"/p/file1.pjx", "/p/file2.pjx", "/p/file3.pjx", "/p/file4.pjx"}));
        QCOMPARE(actionTexts(frm.project()->Reopen1),
                 QStringList({"&1 file1.pjx", "&2 file2.pjx", "&3 file3.pjx", "&4 file4.pjx"}));
        // Added newest first, so a.pjx comes before b.pjx.
        frm.project()->MRUList.clear();
        frm.project()->AddToMRU("/p/b.pjx");
        frm.project()->AddToMRU("/p/a.pjx");
        QCOMPARE(actionTexts(frm.project()->Reopen1), QStringList({"&1 a.pjx", "&2 b.pjx"}));
    }
    // Destroying the window wrote two entries and deleted "3" and "4".
    PrefStore mru = PrefStore("Orvane", "Tarvo").subKey("MRU");
    QCOMPARE(mru.readString("1"), QStringLiteral("/p/a.pjx"));
    QCOMPARE(mru.readString("2"), QStringLiteral("/p/b.pjx"));
    QVERIFY(!mru.contains("3"));
    QVERIFY(!mru.contains("4"));

    TMainFrm frm;
    QCOMPARE(frm.project()->MRUList.items(), QStringList({"/p/a.pjx", "/p/b.pjx"}));
    // Opening the File menu enables Re-open because the list is not empty.
    frm.project()->File1Click();
    QVERIFY(frm.project()->Reopen1->isEnabled());
}

void TestMainFrm::recentFilesRule()
{
    RecentFiles list;
    // The newest comes first and only four are kept, so /a.pjx is dropped.
    for (const char *path : {"/a.pjx", "/b.pjx", "/c.pjx", "/d.pjx", "/e.pjx"})
        list.add(QString::fromLatin1(path));
    QCOMPARE(list.items(), QStringList({"/e.pjx", "/d.pjx", "/c.pjx", "/b.pjx"}));
    list.add("/C.PJX"); // already there, compared without regard to case
    // The old entry moves to the front in its new spelling, and nothing is dropped.
    QCOMPARE(list.items(), QStringList({"/C.PJX", "/e.pjx", "/d.pjx", "/b.pjx"}));
    // An empty name is not added.
    list.add(QString());
    QCOMPARE(list.count(), 4);
    // Index 2 becomes "&3", and only the file's name follows it.
    QCOMPARE(RecentFiles::menuCaption(2, "/home/x/my project.pjx"), QStringLiteral("&3 my project.pjx"));
    // The number is the item's key; an "&" of the file's name is shown as written.
    QCOMPARE(QAction(RecentFiles::menuCaption(0, "/x/Tom & Jerry %2.pjx")).iconText(),
             QStringLiteral("1 Tom & Jerry %2.pjx"));
}

void TestMainFrm::confirmClose_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("answer");
    // "written" and "not written" are the save's answers; "error" makes it throw.
    QTest::addColumn<QString>("saveOutcome"); // "written", "not written", "error"
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("saves");
    QTest::addColumn<int>("savesAs");

    // An unchanged file only asks whether to exit the program: Yes closes and No does not.
    QTest::newRow("unchanged new, Yes") << 0 << int(Prompter::ResultYes) << "" << true << 0 << 0;
    QTest::newRow("unchanged saved, No") << 2 << int(Prompter::ResultNo) << "" << false << 0 << 0;
    QTest::newRow("changed new, Yes, saved as") << 1 << int(Prompter::ResultYes) << "written" << true << 0 << 1;
    // Yes on a new file goes to Save As, and cancelling it keeps the window open.
    QTest::newRow("changed new, Yes, Save As cancelled")
        << 1 << int(Prompter::ResultYes) << "not written" << false << 0 << 1;
    QTest::newRow("changed saved, Yes, saved") << 3 << int(Prompter::ResultYes) << "written" << true << 1 << 0;
    // A save that throws keeps the window open and shows its message.
    QTest::newRow("changed saved, Yes, save fails") << 3 << int(Prompter::ResultYes) << "error" << false << 1 << 0;
    QTest::newRow("changed, No") << 1 << int(Prompter::ResultNo) << "" << true << 0 << 0;
    QTest::newRow("changed, Cancel") << 3 << int(Prompter::ResultCancel) << "" << false << 0 << 0;
    // None stands for the box being closed without a button, answered by the Cancel fallback.
    QTest::newRow("changed, box closed") << 3 << int(Prompter::None) << "" << false << 0 << 0;
}

void TestMainFrm::confirmClose()
{
    QFETCH(int, state);
    QFETCH(int, answer);
    QFETCH(QString, saveOutcome);
    QFETCH(bool, closes);
    QFETCH(int, saves);
    QFETCH(int, savesAs);

    ViewerContext ctx;
    FakeViewerWindow window;
    TestProject project(ctx, window);
    project.DocState = DocStateValue(state);
    // Models each save outcome, with a throw standing for a failing write.
    auto outcome = [saveOutcome]() -> bool {
        if (saveOutcome == "error")
            throw Exception(QStringLiteral("Cannot create file \"x\". Disk full"));
        return saveOutcome == "written";
    };
    project.onSave = outcome;
    project.onSaveAs = outcome;
    // For the closed box no answer is queued, so the question gets the fallback.
    if (answer == int(Prompter::None))
        m_prompter->setFallback(Prompter::ResultCancel);
    else
        m_prompter->answer(Prompter::Result(answer));

    QCOMPARE(project.ConfirmClose(), closes);
    QCOMPARE(project.saves, saves);
    QCOMPARE(project.savesAs, savesAs);
    // The first box shown is always the close question.
    const RecordingPrompter::Box &question = m_prompter->boxes().first();
    // Changed files ask about saving; the text breaks the line with '\r'.
    if (state == 1 || state == 3) {
        QCOMPARE(question.kind, Prompter::Kind::Information);
        QCOMPARE(question.text,
                 QStringLiteral("untitled has changed.\rDo you want to save the changes before closing?"));
        QCOMPARE(question.buttons, Prompter::Buttons(Prompter::Yes | Prompter::No | Prompter::Cancel));
    } else {
        QCOMPARE(question.kind, Prompter::Kind::Confirmation);
        QCOMPARE(question.text, QStringLiteral("Exit program"));
        QCOMPARE(question.buttons, Prompter::Buttons(Prompter::Yes | Prompter::No));
    }
    if (saveOutcome == "error") {
        // The save's error is shown as the second box, with the exception's own text.
        QCOMPARE(m_prompter->count(), 2);
        QCOMPARE(m_prompter->last().text, QStringLiteral("Cannot create file \"x\". Disk full"));
    }
}

void TestMainFrm::refusedCloseKeepsWindowOpen()
{
    RecordingFileChooser files; // every file dialog is cancelled
    TMainFrm frm;
    frm.show();
    // Marks the project changed, state 1.
    frm.SetModified();
    QCOMPARE(frm.project()->DocState, quint8(1));
    QVERIFY(frm.project()->SaveFileBtn->isEnabled());
    // Yes to saving; a new file goes to Save As, whose dialog is cancelled.
    m_prompter->answer(Prompter::ResultYes); // then the Save As dialog is cancelled
    // close() returns false when the close is refused, and the window stays.
    QVERIFY(!frm.close());
    // The one file dialog opened was Save As.
    QCOMPARE(files.count(), 1);
    QVERIFY(frm.isVisible());
    QCOMPARE(frm.project()->DocState, quint8(1));

    // Preferences are written only by an accepted close.
    QVERIFY(!PrefStore("Orvane", "Tarvo").contains("position"));
    // No discards the changes, so the close goes ahead and writes the preferences.
    m_prompter->answer(Prompter::ResultNo);
    QVERIFY(frm.close());
    QVERIFY(PrefStore("Orvane", "Tarvo").contains("position"));
}

void TestMainFrm::views_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("searchResults");
    // viewer, cut list, evaluation, groups, materials, sizes, eval toolbars, format/insert,
    // options (browse), options (evaluation), add
    QTest::addColumn<QString>("shown");

    // Browse shows the viewer, groups, materials, sizes and its options menu. Showing search
    // results hides only the groups panel.
    QTest::newRow("browse") << 0 << false << "VgmsB";
    QTest::newRow("browse showing search results") << 0 << true << "VmsB";
    QTest::newRow("cutting list") << 1 << false << "CgmsA";
    // The evaluation view shows its own editor and toolbars, the Format and Insert menus and its
    // options menu, and none of the browse panels.
    QTest::newRow("evaluation") << 2 << false << "ETFO";
}

void TestMainFrm::views()
{
    QFETCH(int, view);
    QFETCH(bool, searchResults);
    QFETCH(QString, shown);
    TMainFrm frm;
    // Set before SetView, so the view is chosen with search results showing.
    frm.browse()->ShowingSearchResults = searchResults;
    frm.SetView(view);
    QCOMPARE(frm.View, view);
    QCOMPARE(!frm.browse()->Viewer->isHidden(), shown.contains('V'));
    QCOMPARE(!frm.cutList()->isHidden(), shown.contains('C'));
    QCOMPARE(!frm.evaluation()->isHidden(), shown.contains('E'));
    QCOMPARE(!frm.browse()->GroupDP->isHidden(), shown.contains('g'));
    QCOMPARE(!frm.browse()->MaterialsDP->isHidden(), shown.contains('m'));
    QCOMPARE(!frm.browse()->SizeDP->isHidden(), shown.contains('s'));
    QCOMPARE(!frm.FileTB->isHidden(), shown.contains('T'));
    QCOMPARE(!frm.TableToolbar->isHidden(), shown.contains('T'));
    QCOMPARE(frm.Format1->menuAction()->isVisible(), shown.contains('F'));
    QCOMPARE(frm.Insert1->menuAction()->isVisible(), shown.contains('F'));
    QCOMPARE(frm.View1->menuAction()->isVisible(), shown.contains('B'));
    QCOMPARE(frm.View2->menuAction()->isVisible(), shown.contains('O'));
    QCOMPARE(frm.Add1->menuAction()->isVisible(), shown.contains('A'));
    // These four menus stay in every view.
    for (QMenu *always : {frm.File1, frm.Appearance1, frm.Edit1, frm.Help1})
        QVERIFY(always->menuAction()->isVisible());

    // Another number changes nothing.
    frm.SetView(7);
    QCOMPARE(frm.View, view);
    QCOMPARE(!frm.browse()->Viewer->isHidden(), shown.contains('V'));
}

void TestMainFrm::viewButtons()
{
    TMainFrm frm;
    // Triggering the button switches to view 1 and moves the tick to it.
    frm.CutListBtn->trigger();
    QCOMPARE(frm.View, 1);
    QVERIFY(frm.CutListBtn->isChecked());
    QVERIFY(!frm.BrowseBtn->isChecked());
    frm.CutListBtn->trigger(); // already down: nothing happens
    QCOMPARE(frm.View, 1);
    QVERIFY(frm.CutListBtn->isChecked());

    // Ticks only the button of view 2.
    frm.CheckViewButtons(2);
    QVERIFY(frm.EvalBtn->isChecked());
    QVERIFY(!frm.CutListBtn->isChecked());
    // 5 names no view, so every button is unticked.
    frm.CheckViewButtons(5);
    for (QAction *b : {frm.BrowseBtn, frm.CutListBtn, frm.EvalBtn})
        QVERIFY(!b->isChecked());

    // A view shown by a command ("Browse results", Open) and then a button pressed: only
    // that button stays down, whichever was down before.
    const QList<QAction *> buttons{frm.BrowseBtn, frm.CutListBtn, frm.EvalBtn};
    // The view numbers, held in each button's data, of the buttons now ticked.
    auto down = [&buttons] {
        QList<int> views;
        for (const QAction *b : buttons)
            if (b->isChecked())
                views << b->data().toInt();
        return views;
    };
    // Every start button, view shown by a command and button pressed: 27 combinations.
    for (int from = 0; from < 3; ++from) {
        for (int shown = 0; shown < 3; ++shown) {
            for (int pressed = 0; pressed < 3; ++pressed) {
                buttons[from]->trigger();
                frm.showView(shown);
                QCOMPARE(down(), QList<int>{shown});
                buttons[pressed]->trigger();
                QCOMPARE(down(), QList<int>{pressed});
                QCOMPARE(int(frm.View), pressed);
            }
        }
    }
    // An unknown view leaves every button unticked, and a button pressed afterwards works as
    // usual.
    frm.showView(7);
    QCOMPARE(down(), QList<int>());
    frm.EvalBtn->trigger();
    QCOMPARE(down(), QList<int>{2});
}

void TestMainFrm::noHoverFrameAfterDialog()
{
    // After a dialog that opened with the pointer on "Evaluation" (the Insert menu's
    // "Table" lies over it), Qt under X11 had the button under the pointer while tracking
    // the pointer elsewhere, and sent it no leave: the button kept its hover frame and
    // looked down beside the view button that is. The next move of the pointer anywhere in
    // the window takes that frame; a button the pointer is on keeps it.
    TMainFrm frm;
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    QWidget *evaluation = frm.MainToolbar->widgetForAction(frm.EvalBtn);
    QVERIFY(evaluation);
    // Sends a pointer move to the window handle with local and global positions, as a real move
    // would arrive.
    auto moveTo = [&frm](const QPoint &global) {
        const QPointF local = frm.windowHandle()->mapFromGlobal(global);
        QMouseEvent move(QEvent::MouseMove, local, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frm.windowHandle(), &move);
    };
    // Reads what the style would draw: initFrom sets State_MouseOver while the widget counts as
    // under the mouse.
    auto framed = [evaluation] {
        QStyleOptionToolButton option;
        option.initFrom(evaluation);
        return bool(option.state & QStyle::State_MouseOver);
    };
    const QPoint centre = frm.mapToGlobal(frm.rect().center());
    moveTo(centre);
    // The window's centre is not on the Evaluation button, so no frame.
    QVERIFY(!framed());
    // The state that the dialog left behind.
    evaluation->setAttribute(Qt::WA_UnderMouse, true);
    QVERIFY(framed());
    // Any move elsewhere in the window clears the stale state.
    moveTo(centre + QPoint(5, 5));
    QVERIFY(!evaluation->underMouse());
    QVERIFY(!framed());

    // Two moves over the button: the frame stays while the pointer is on it.
    moveTo(evaluation->mapToGlobal(evaluation->rect().center()));
    QVERIFY(framed());
    moveTo(evaluation->mapToGlobal(evaluation->rect().center() + QPoint(1, 1)));
    QVERIFY(framed());
}

// At the window's first size on a 1920 x 1080 screen (1387 x 1040), every control of the
// evaluation's formatting toolbar has its place: none waits behind the toolbar's "»".
void TestMainFrm::formatControlsAllShown()
{
    TMainFrm frm;
    // The window's first size given in the comment above.
    frm.resize(1387, 1040);
    frm.show();
    frm.EvalBtn->trigger();
    QCOMPARE(frm.View, 2);
    // Lets the toolbars lay out their controls at the new size.
    QCoreApplication::processEvents();
    for (QToolBar *bar : {frm.FileTB, frm.TextFormatTB}) {
        // Qt's toolbar extension button, shown only when actions overflow.
        const auto *more = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY(more);
        QVERIFY2(!more->isVisible(), qPrintable(bar->objectName()));
        for (QAction *action : bar->actions()) {
            if (action->isSeparator())
                continue;
            const QWidget *control = bar->widgetForAction(action);
            QVERIFY2(control && control->isVisible(), qPrintable(action->objectName() + action->text()));
            // Each control lies wholly inside its toolbar.
            QVERIFY(bar->rect().contains(control->geometry()));
        }
    }
}

void TestMainFrm::databaseMenu()
{
    TMainFrm frm;
    QList<QAction *> items = frm.browse()->Databases1->actions();
    QCOMPARE(items.size(), 3);

    items[0]->trigger(); // the loaded one: nothing
    QVERIFY(m_prompter->isEmpty());
    QCOMPARE(frm.browse()->MatListbox->count(), 4);

    // Loads "Other", whose three materials start with O0.
    items[1]->trigger();
    QVERIFY(m_prompter->isEmpty());
    QCOMPARE(frm.Ctx.CurrentDatabase, 1);
    QCOMPARE(frm.browse()->MatListbox->count(), 3);
    QCOMPARE(frm.MatLabel->text(), QStringLiteral("O0"));
    QCOMPARE(frm.Ctx.MaterialList.Count(), 3);
    // Refreshes the ticks as opening the menu would.
    frm.browse()->Databases1Click();
    QVERIFY(items[1]->isChecked());
    QVERIFY(!items[0]->isChecked());

    // A project named another alias: it is ticked. A click on the alias actually loaded
    // loads nothing and moves the tick back to it; the other one loads.
    frm.Ctx.CurrentDatabase = 0;
    frm.browse()->Databases1Click();
    QVERIFY(items[0]->isChecked());
    items[1]->trigger();
    QCOMPARE(frm.browse()->MatListbox->count(), 3);
    QCOMPARE(frm.Ctx.CurrentDatabase, 1);
    QVERIFY(items[1]->isChecked());
    QVERIFY(!items[0]->isChecked());
    items[0]->trigger();
    QCOMPARE(frm.browse()->MatListbox->count(), 4);
    QCOMPARE(frm.Ctx.CurrentDatabase, 0);
    QCOMPARE(frm.Ctx.LoadedDatabase, 0);

    // A missing file: the error, and nothing changes.
    items[2]->trigger();
    QCOMPARE(m_prompter->count(), 1);
    QVERIFY(m_prompter->last().text.contains("missing.mdx"));
    QCOMPARE(frm.Ctx.CurrentDatabase, 0);
    QCOMPARE(frm.browse()->MatListbox->count(), 4);
    frm.browse()->Databases1Click();
    QVERIFY(items[0]->isChecked());
    QVERIFY(!items[2]->isChecked());
}

// An alias whose file lies outside the data folder, by its name or through a link, is
// refused with a message; the database in memory stays. With "[Data] path" naming a
// folder of another name, "../data/..." leads into a sibling folder named "data": outside.
void TestMainFrm::aliasOutsideTheDataFolderLoadsNothing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("message");
    // %1 is the alias's file name and %2 the data folder.
    QTest::newRow("parent folder") << "../outside.mdx" << "The database file name \"%1\" does not name a file in the data folder \"%2\".";
    QTest::newRow("sibling folder named data") << "../data/other.mdx" << "The database file name \"%1\" does not name a file in the data folder \"%2\".";
    QTest::newRow("link to a file outside") << "link.mdx" << "The database file name \"%1\" leads through a link out of the data folder \"%2\".";
}

void TestMainFrm::aliasOutsideTheDataFolderLoadsNothing()
{
    QFETCH(QString, fileName);
    QFETCH(QString, message);
    // The data folder is "materials"; "data" beside it holds a database of its own.
    const QString materials = m_dir->path() + "/materials/";
    QVERIFY(QDir().mkpath(materials));
    // The data folder is "materials", named in the settings file.
    writeIni("[Data]\npath=" + materials + "\n");
    writeFile(materials + "masterDB.mdx", databaseBytes(4, "M"));
    writeFile(m_dir->path() + "/outside.mdx", databaseBytes(3, "X"));
    // link.mdx sits inside materials but leads to outside.mdx in the program folder.
    QVERIFY(QFile::link(m_dir->path() + "/outside.mdx", materials + "link.mdx"));
    TAliasManager list;
    list.Add("Master", "masterDB.mdx");
    list.Add("Out", fileName);
    writeFile(materials + "DB.dfg", list.SaveToBytes());

    TMainFrm frm;
    QCOMPARE(frm.Ctx.DataDir, materials);
    QVERIFY(m_prompter->isEmpty());
    // The second alias, "Out", holds the row's file name.
    frm.browse()->Databases1->actions().at(1)->trigger();
    QCOMPARE(m_prompter->count(), 1);
    // The message is the row's text with the file name and the data folder filled in.
    QCOMPARE(m_prompter->last().text, message.arg(fileName, materials));
    QCOMPARE(frm.browse()->MatListbox->count(), 4);
    QCOMPARE(frm.Ctx.LoadedDatabase, 0);
}

// A master database, or the alias list, that is a link out of the data folder is not read:
// start-up says why and goes on without it.
void TestMainFrm::dataFolderLinksLeadingOutAreNotRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("master database") << "masterDB.mdx";
    QTest::newRow("alias list") << "DB.dfg";
}

void TestMainFrm::dataFolderLinksLeadingOutAreNotRead()
{
    QFETCH(QString, name);
    const QString outside = m_dir->path() + "/outside";
    // The real file is moved out of the data folder, and a link under its old name is left in its
    // place.
    QVERIFY(QFile::rename(dataDir() + name, outside));
    QVERIFY(QFile::link(outside, dataDir() + name));
    TMainFrm frm;
    QCOMPARE(m_prompter->count(), 1);
    // The message names the full path of the link and the data folder it leads out of.
    QCOMPARE(m_prompter->last().text,
             QStringLiteral("The file \"%1\" leads through a link out of the data folder \"%2\".")
                 .arg(dataDir() + name, dataDir()));
    QCOMPARE(frm.browse()->MatListbox->count(), 0);
}

// The master database loads at start-up even when no alias names it; then no alias
// counts as loaded, so the first alias (another file) loads when chosen.
void TestMainFrm::masterWithoutAliasIsNoAlias()
{
    writeAliases({{"Other", "other.mdx"}});
    TMainFrm frm;
    QCOMPARE(frm.browse()->MatListbox->count(), 4);
    // -1: no alias counts as loaded, though the master's four materials are shown.
    QCOMPARE(frm.Ctx.LoadedDatabase, -1);
    frm.browse()->Databases1->actions().at(0)->trigger();
    QVERIFY(m_prompter->isEmpty());
    QCOMPARE(frm.browse()->MatListbox->count(), 3);
    QCOMPARE(frm.Ctx.LoadedDatabase, 0);
}

void TestMainFrm::failedDatabaseLoadChangesNothing()
{
    // "Other" is cut 7 bytes short, so loading it must fail.
    writeFile(dataDir() + "other.mdx", databaseBytes(3, "O").chopped(7));
    TMainFrm frm;
    // Group index 2 is "Metals", ID 7, which holds M1 and M3.
    frm.browse()->SelectGroup(2); // "Metals"
    frm.browse()->MatListbox->setCurrentRow(1);
    // Row 1 of "Metals" is M3, and the page and labels follow it.
    frm.browse()->MatListboxClick();
    const QString page = frm.browse()->Viewer->toHtml();
    const QString info = frm.InfoLabel->text();
    const QString name = frm.MatLabel->text();
    QCOMPARE(name, QStringLiteral("M3"));

    // The second alias is the damaged file: one error.
    frm.browse()->Databases1->actions().at(1)->trigger();
    QCOMPARE(m_prompter->count(), 1);
    QCOMPARE(m_prompter->last().kind, Prompter::Kind::Error);
    // The groups, selection, page, labels, material list and configuration are all as they were
    // before the failed load.
    QCOMPARE(frm.Ctx.CurrentDatabase, 0);
    QCOMPARE(frm.Ctx.LoadedDatabase, 0);
    QCOMPARE(frm.browse()->GroupListbox->count(), 4);
    QCOMPARE(frm.browse()->GroupListbox->currentRow(), 2);
    QCOMPARE(frm.browse()->MatListbox->count(), 2);
    QCOMPARE(frm.browse()->SelectedMaterial()->Name, name);
    QCOMPARE(frm.browse()->Viewer->toHtml(), page);
    QCOMPARE(frm.InfoLabel->text(), info);
    QCOMPARE(frm.MatLabel->text(), name);
    QCOMPARE(frm.Ctx.MaterialList.Count(), 4);
    QCOMPARE(frm.Ctx.Config->GroupCount(), 3);
}

void TestMainFrm::groupsAndSizeButtons()
{
    TMainFrm frm;
    // The first material is available: "Custom size" follows its per-cubic-metre
    // size; "Stock size" waits for a size to be clicked.
    QVERIFY(!frm.browse()->AddStockBtn->isEnabled());
    QVERIFY(frm.browse()->AddCustomBtn->isEnabled());
    frm.browse()->SizeListbox->setCurrentRow(0);
    frm.browse()->SizeListboxClick();
    QVERIFY(frm.browse()->AddStockBtn->isEnabled());
    // Cost 250 is shown as £2.50.
    QVERIFY(frm.browse()->SizeListbox->item(0)->text().contains(QStringLiteral("\u00A32.50")));

    frm.browse()->SelectGroup(2); // "Metals": not available
    // CurrentGroup holds the group's ID, 7, not its row, 2.
    QCOMPARE(frm.browse()->CurrentGroup, 7);
    QCOMPARE(frm.browse()->MatListbox->count(), 2);
    QCOMPARE(frm.MatLabel->text(), QStringLiteral("M1"));
    // M1 is the second of all four materials.
    QCOMPARE(frm.InfoLabel->text(), QStringLiteral("2 of 4"));
    QVERIFY(frm.AVLabelAction->isVisible());
    QVERIFY(!frm.browse()->AddStockBtn->isEnabled());
    QVERIFY(!frm.browse()->AddCustomBtn->isEnabled());

    const QString page = frm.browse()->Viewer->toHtml();
    frm.browse()->SelectGroup(3); // "Empty": the page and labels stay, both buttons off
    QCOMPARE(frm.browse()->MatListbox->count(), 0);
    QCOMPARE(frm.browse()->Viewer->toHtml(), page);
    QCOMPARE(frm.MatLabel->text(), QStringLiteral("M1"));
    QVERIFY(!frm.browse()->AddStockBtn->isEnabled());
    QVERIFY(!frm.browse()->AddCustomBtn->isEnabled());

    frm.browse()->SelectGroup(0);
    QCOMPARE(frm.browse()->MatListbox->count(), 4);
    QVERIFY(!frm.AVLabelAction->isVisible());
}

void TestMainFrm::panelsFitTheWidestTexts()
{
    // Names whose length is no guide to their width, some out of stock (drawn in italics):
    // the left column is as wide as the widest name measured in the face it is drawn in.
    TConfiguration config;
    config.AddGroup(5, QStringLiteral("Hardwoods"));
    TMaterialList materials;
    // Names of many narrow letters next to shorter names of wide letters, some out of stock, so
    // neither character count nor upright text width picks the widest.
    const QList<QPair<QString, bool>> names = {{"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii", true},
                                               {"WWWWWWWWWWWWWWWWWWWW", false},
                                               {"Oak", true},
                                               {"MMMMMMMMMMMMMMMMMMMM", true},
                                               {"AVAVAVAVAVAVAVAVAVAVA", false}};
    for (const auto &[name, available] : names) {
        auto m = std::make_unique<TXMaterial>();
        m->Name = name;
        m->GroupID = 5;
        m->Available = available;
        materials.Add(name, std::move(m));
    }
    writeFile(dataDir() + "masterDB.mdx", DatabaseFile::serialize(config, materials));

    TMainFrm frm;
    MaterialListView *list = frm.browse()->MatListbox;
    QCOMPARE(list->count(), names.size());
    QFont italic = list->font();
    italic.setItalic(true);
    int widest = 0;
    for (int i = 0; i < list->count(); ++i) {
        // Out-of-stock materials are drawn in italics and measured that way.
        const bool drawnItalic = !list->material(i)->Available;
        widest = qMax(widest, QFontMetrics(drawnItalic ? italic : list->font()).horizontalAdvance(list->text(i)));
    }
    // listWidthFor turns the widest text into the list's width.
    QCOMPARE(frm.browse()->panelWidths().at(0), listWidthFor(list, widest));
    // Within a smaller room the column takes all of it.
    const int most = listWidthFor(list, widest / 2);
    QVERIFY(frm.browse()->panelWidths(most).at(0) >= most);
}

namespace {

// The widths that the side panels need, measured afresh from what the lists show: every
// group name and listed material name (in italics when it is out of stock), and every
// stock-size row of the listed materials.
QList<int> panelWidthsMeasuredAfresh(TMainFrm &frm)
{
    BrowsePanels *browse = frm.browse();
    QFont italic = browse->MatListbox->font();
    italic.setItalic(true);
    const QFontMetrics groupMetrics(browse->GroupListbox->font()), plain(browse->MatListbox->font()),
        slanted(italic), sizeMetrics(browse->SizeListbox->font());
    int names = 0;
    for (int i = 0; i < browse->GroupListbox->count(); ++i)
        names = qMax(names, groupMetrics.horizontalAdvance(browse->GroupListbox->item(i)->text()));
    int sizes = 0;
    for (int i = 0; i < browse->MatListbox->count(); ++i) {
        const TXMaterial *material = browse->MatListbox->material(i);
        names = qMax(names, (material->Available ? plain : slanted).horizontalAdvance(material->Name));
        // Every stock-size row of the listed material, measured in the size list's font.
        for (const StockSizeRow &row : stockSizeRows(*material, *frm.Ctx.Config, frm.Ctx.Currency))
            sizes = qMax(sizes, sizeMetrics.horizontalAdvance(row.Text));
    }
    // The size panel is at least as wide as its toolbar asks for.
    return {listWidthFor(browse->MatListbox, names),
            qMax(browse->StockToolbar->sizeHint().width(), listWidthFor(browse->SizeListbox, sizes))};
}

// Hardwoods (ID 5): a short and a long name, small costs; Metals (ID 7): one short name,
// out of stock, with a large cost; Other (ID 8): one material without sizes.
QByteArray unevenDatabaseBytes()
{
    TConfiguration config;
    config.AddSize(makeSize(10, 1, QStringLiteral("Strip")));
    config.AddGroup(5, QStringLiteral("Hardwoods"));
    config.AddGroup(7, QStringLiteral("Metals"));
    config.AddGroup(8, QStringLiteral("Other"));
    TMaterialList materials;
    const auto add = [&materials](const QString &name, qint32 group, bool available, qint32 cost) {
        auto m = std::make_unique<TXMaterial>();
        m->Name = name;
        m->GroupID = group;
        m->Available = available;
        // A cost of 0 adds no size, so Glue has no rows in the size list.
        if (cost > 0)
            m->AddSize(10, 0, cost);
        materials.Add(name, std::move(m));
    };
    add(QStringLiteral("Oak"), 5, true, 250);
    add(QStringLiteral("Quarter-sawn English brown oak, wide boards"), 5, true, 99);
    // A large cost makes a long size row, and Zn is out of stock, so it is measured in italics.
    add(QStringLiteral("Zn"), 7, false, 12345678);
    add(QStringLiteral("Glue"), 8, true, 0);
    return DatabaseFile::serialize(config, materials);
}

} // namespace

void TestMainFrm::panelWidthsFollowTheLists_data()
{
    QTest::addColumn<QString>("change");
    for (const char *change : {"group", "all materials again", "search results", "restore", "database",
                               "material list font", "group list font", "size list font"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

void TestMainFrm::panelWidthsFollowTheLists()
{
    // The widths are measured once for what the lists hold; whatever changes the lists or
    // their fonts gives the widths of the new contents.
    QFETCH(QString, change);
    writeFile(dataDir() + "masterDB.mdx", unevenDatabaseBytes());
    TMainFrm frm;
    BrowsePanels *browse = frm.browse();
    // Measured once for the lists at start; the next line compares it with a fresh measurement.
    QList<int> before = browse->panelWidths();
    QCOMPARE(before, panelWidthsMeasuredAfresh(frm));
    // A step on the way, measured.
    const auto measuredAt = [&] {
        before = browse->panelWidths();
        QCOMPARE(before, panelWidthsMeasuredAfresh(frm));
    };

    QFont larger = browse->MatListbox->font();
    // A 60 px font, far larger than the default, so any list using it must widen.
    larger.setPixelSize(60);
    if (change == "group") {
        browse->SelectGroup(3); // "Other": a short name, no sizes
    } else if (change == "all materials again") {
        browse->SelectGroup(3);
        measuredAt();
        browse->SelectGroup(0);
    } else if (change == "search results") {
        // Search results holding only Zn, the out-of-stock metal.
        browse->ShowSearchResults({{QStringLiteral("Zn"), frm.Ctx.MaterialList.Objects(2)}});
    } else if (change == "restore") {
        browse->SelectGroup(3);
        browse->ShowSearchResults({{frm.Ctx.MaterialList.Strings(1), frm.Ctx.MaterialList.Objects(1)}});
        measuredAt();
        // Returns from the search results to the group that was listed before them.
        browse->listGroupAgain();
    } else if (change == "database") {
        browse->LoadDatabase(dataDir() + "other.mdx");
    } else if (change == "material list font") {
        browse->MatListbox->setFont(larger);
    } else if (change == "group list font") {
        browse->GroupListbox->setFont(larger);
    } else if (change == "size list font") {
        browse->SizeListbox->setFont(larger);
    }
    const QList<int> after = panelWidthsMeasuredAfresh(frm);
    // Each change must give other widths than before, or the test shows nothing.
    QVERIFY2(after != before, "the change leaves the widths as they were");
    // Measured first within a smaller room (and not beyond it), the names are measured
    // whole when all the room they need is asked for.
    const int most = after[0] / 2;
    // Asked within half the room, the name column still takes at least that half.
    QVERIFY(browse->panelWidths(most).at(0) >= most);
    // Asked twice with no limit, each time giving the widths of the new contents.
    QCOMPARE(browse->panelWidths(), after);
    QCOMPARE(browse->panelWidths(), after);
}

void TestMainFrm::keyboardMovesThroughLists()
{
    TMainFrm frm;
    frm.show();
    frm.activateWindow();
    // Key clicks need the window active.
    QVERIFY(QTest::qWaitForWindowActive(&frm));
    frm.browse()->MatListbox->setFocus();
    // Down from M0 chooses M1, which is not available.
    QTest::keyClick(frm.browse()->MatListbox, Qt::Key_Down);
    QCOMPARE(frm.MatLabel->text(), QStringLiteral("M1"));
    QVERIFY(frm.AVLabelAction->isVisible());
    frm.browse()->GroupListbox->setFocus();
    // Down from "All materials" chooses Hardwoods, ID 5, holding M0 and M2.
    QTest::keyClick(frm.browse()->GroupListbox, Qt::Key_Down);
    QCOMPARE(frm.browse()->CurrentGroup, 5);
    QCOMPARE(frm.browse()->MatListbox->count(), 2);
    frm.hide();
}

void TestMainFrm::materialListByKeyboardMouseAndReader()
{
    // The arrow keys and End choose a material, a click on a row chooses it, and
    // assistive technology reads each row's name, with no tick to read.
    TMainFrm frm;
    frm.show();
    frm.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frm));
    MaterialListView *list = frm.browse()->MatListbox;
    QCOMPARE(list->count(), 4);
    list->setFocus();
    // End chooses the last row, 3, which is M3.
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->currentRow(), 3);
    QVERIFY(list->selectionModel()->isRowSelected(3));
    QCOMPARE(frm.browse()->SelectedMaterial(), frm.Ctx.MaterialList.Objects(3));
    QCOMPARE(frm.MatLabel->text(), QStringLiteral("M3"));
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(frm.MatLabel->text(), QStringLiteral("M2"));
    QVERIFY(!frm.AVLabelAction->isVisible());
    // A click at the centre of row 1 chooses M1.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(frm.MatLabel->text(), QStringLiteral("M1"));
    QVERIFY(frm.AVLabelAction->isVisible()); // M1 is not available

    // What assistive technology is given for the list: one child per row.
    QAccessibleInterface *rows = QAccessible::queryAccessibleInterface(list);
    QVERIFY(rows);
    QCOMPARE(rows->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface *row = rows->child(i);
        QVERIFY(row);
        QCOMPARE(row->text(QAccessible::Name), frm.Ctx.MaterialList.Strings(i));
        // Rows offer no tick, and only the chosen row is selected.
        QVERIFY(!row->state().checkable);
        QCOMPARE(bool(row->state().selected), i == 1);
    }
    frm.hide();
}

void TestMainFrm::listsNamedByTheirCaptions()
{
    // Assistive technology names each list of the browse view by its panel's caption.
    TMainFrm frm;
    BrowsePanels *browse = frm.browse();
    const QList<QPair<QAbstractItemView *, QDockWidget *>> lists = {
        {browse->GroupListbox, browse->GroupDP}, {browse->MatListbox, browse->MaterialsDP},
        {browse->SizeListbox, browse->SizeDP}};
    // Each list's accessible name matches its panel's caption.
    for (const auto &[list, panel] : lists) {
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(list);
        QVERIFY(reader);
        QCOMPARE(reader->text(QAccessible::Name), panel->windowTitle());
    }
    QCOMPARE(browse->SizeDP->windowTitle(), QStringLiteral("Stock sizes"));
}

void TestMainFrm::viewerOptionTicks()
{
    TMainFrm frm;
    auto ticked = [](const QMenu *menu) {
        QStringList names;
        for (const QAction *a : menu->actions())
            if (a->isChecked())
                names << a->text();
        return names;
    };
    // Refreshes the background menu's ticks as opening it would.
    frm.browse()->InfoText1Click();
    QCOMPARE(ticked(frm.browse()->InfoText1), QStringList({"white"}));
    frm.browse()->BlueBgn1->trigger();
    QCOMPARE(frm.browse()->Viewer->defaultBackgroundValue(), 0xFFEAD9u);
    QCOMPARE(ticked(frm.browse()->InfoText1), QStringList({"pale blue"}));
    // 9 names no menu item, so the background stays pale blue.
    frm.browse()->SetViewerBackground(9); // no such item: nothing changes
    QCOMPARE(frm.browse()->Viewer->defaultBackgroundValue(), 0xFFEAD9u);
    // A colour no item has, so no item is ticked.
    frm.browse()->Viewer->setDefaultBackgroundValue(0x123456);
    frm.browse()->InfoText1Click();
    QCOMPARE(ticked(frm.browse()->InfoText1), QStringList());

    frm.browse()->N12point1->trigger();
    QCOMPARE(frm.browse()->Viewer->defaultFontSize(), 12);
    QCOMPARE(ticked(frm.browse()->InformationTextSize1), QStringList({"12 point"}));
    // Replaces the font dialog with a chooser that cancels by returning an empty optional.
    frm.browse()->setFontChooser([](const QFont &) { return std::optional<QFont>(); });
    frm.browse()->UserSize->trigger(); // cancelled
    QCOMPARE(frm.browse()->Viewer->defaultFontSize(), 12);
    // A chooser that keeps the offered font and sets 11 points, a size not listed.
    frm.browse()->setFontChooser([](const QFont &initial) {
        QFont f = initial;
        f.setPointSize(11);
        return std::optional<QFont>(f);
    });
    frm.browse()->UserSize->trigger();
    QCOMPARE(frm.browse()->Viewer->defaultFontSize(), 11);
    QCOMPARE(ticked(frm.browse()->InformationTextSize1), QStringList({"Other.."}));
}

void TestMainFrm::skins()
{
    QCOMPARE(Skins::names(),
             QStringList({"Default", "Dream", "Office 2003", "Office 2007 Blue", "Leopard"}));
    // The five skins' window colours are all different.
    QSet<QRgb> windows;
    for (const QString &name : Skins::names())
        windows.insert(Skins::palette(name).color(QPalette::Window).rgb());
    QCOMPARE(windows.size(), 5);
    // The name is matched regardless of case, and the current skin is reported in the list's
    // spelling.
    QVERIFY(Skins::apply("office 2007 blue"));
    QCOMPARE(Skins::current(), QStringLiteral("Office 2007 Blue"));
    QCOMPARE(QApplication::palette().color(QPalette::Window),
             Skins::palette("Office 2007 Blue").color(QPalette::Window));
    // An unknown skin is refused and the current one stays.
    QVERIFY(!Skins::apply("Aqua"));
    QCOMPARE(Skins::current(), QStringLiteral("Office 2007 Blue"));
}

void TestMainFrm::firstShowingFreesSplashAndSetsUpHelp()
{
    {
        TMainFrm frm;
        // A splash form set in the global before the first showing.
        SplashFrm = new TSplashFrm;
        frm.show();
        // The first showing deletes the splash form and sets the global to null.
        QCOMPARE(SplashFrm, nullptr);
        // No help folder beside the program: the two help commands are off.
        QVERIFY(!frm.Contents1->isEnabled());
        QVERIFY(!frm.SearchforHelpOn1->isEnabled());
        frm.hide();
    }
    // Once a help index exists beside the program, both help commands are enabled.
    writeFile(m_dir->path() + "/help/viewer/index.html", "<html><body>Contents</body></html>");
    TMainFrm frm;
    frm.show();
    QVERIFY(frm.Contents1->isEnabled());
    QVERIFY(frm.SearchforHelpOn1->isEnabled());
    // Every context number of the viewer has a page of the help folder shipped with it.
    for (int context : {210, 1030, 1080, 1090, 1100, 1130, 1990}) {
        // Each context must map to a page present in the help folder kept with the sources, three
        // levels above the test data.
        const QString page = frm.HelpRouter1->pageOf(context);
        QVERIFY2(QFile::exists(QDir::cleanPath(TEST_DATA_DIR "/../../../help/viewer/" + page)), qPrintable(page));
    }
    frm.hide();
}

// File > Exit with the help window open ends the program at once: the help window closes
// with the main window, the event loop ends, and the re-open list is already on disk.
void TestMainFrm::exitWithHelpOpenEndsProgram()
{
    writeFile(m_dir->path() + "/help/viewer/index.html", "<html><body>Contents</body></html>");
    TMainFrm frm;
    frm.show();
    frm.Contents1Click();
    QPointer<HelpWindow> help = frm.HelpRouter1->window();
    QVERIFY(help && help->isVisible());
    frm.project()->AddToMRU(QStringLiteral("/p/kept.pjx"));
    // Answers Yes to "Exit program".
    m_prompter->answer(Prompter::ResultYes); // "Exit program"

    // Exit is queued to run once the event loop below has started.
    QTimer::singleShot(0, &frm, [&frm] { frm.Exit1Click(); });
    QTimer stillRunning;
    stillRunning.setSingleShot(true);
    // Ends the loop with 1 after 5 seconds, so a hang makes the test fail rather than stop the
    // run.
    connect(&stillRunning, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stillRunning.start(5000);
    // An exit code of 0 means Exit itself ended the event loop.
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!frm.isVisible());
    QVERIFY(help && !help->isVisible());
    // The re-open list was written before the loop ended.
    QCOMPARE(PrefStore("Orvane", "Tarvo").subKey("MRU").readString("1"), QStringLiteral("/p/kept.pjx"));
}

void TestMainFrm::doubleClickSelectsWordWithApostrophe_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("selected");
    // Positions in "Please don't cut; isn’t it 'boards' etc": 8 is the 'o' before the apostrophe
    // and 11 the 't' after it.
    QTest::newRow("before the apostrophe") << 8 << "don't";
    QTest::newRow("after the apostrophe") << 11 << "don't";
    // 19 is the 's' of "isn’t", which has a typographic apostrophe.
    QTest::newRow("typographic apostrophe") << 19 << "isn\u2019t";
    // 29 is inside 'boards': the quotes around a word are not part of it.
    QTest::newRow("quote after a word") << 29 << "boards";
    QTest::newRow("plain word") << 1 << "Please";
}

void TestMainFrm::doubleClickSelectsWordWithApostrophe()
{
    QFETCH(int, position);
    QFETCH(QString, selected);
    TMainFrm frm;
    // The evaluation view, whose editor takes the double click.
    frm.SetView(2);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    frm.evaluation()->Editor->setPlainText(QStringLiteral("Please don't cut; isn\u2019t it 'boards' etc"));
    QTextCursor at(frm.evaluation()->Editor->document());
    at.setPosition(position);
    // 2 px right of the cursor, over the character at that position.
    const QPoint point = frm.evaluation()->Editor->cursorRect(at).center() + QPoint(2, 0);
    QTest::mouseDClick(frm.evaluation()->Editor->viewport(), Qt::LeftButton, {}, point);
    QCOMPARE(frm.evaluation()->Editor->textCursor().selectedText(), selected);
    frm.hide();
}

QTEST_MAIN(TestMainFrm)
#include "tst_mainfrm.moc"
