#include "alias.h"
#include "browsepanels.h"
#include "configuration.h"
#include "databasefile.h"
#include "dbfixture.h"
#include "mainfrm.h"
#include "material.h"
#include "materiallist.h"
#include "paths.h"
#include "projectcommands.h"
#include "projectfile.h"
#include "recordingfilechooser.h"
#include "testfiles.h"
#include "viewertestfolder.h"

#include <QAction>
#include <QDockWidget>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

using DbFixture::makeSize;

// A database like the sample's: six groups, 34 materials, long size names.
QByteArray databaseBytes()
{
    TConfiguration config;
    config.AddSize(makeSize(1, 1, QStringLiteral("Planed strip 44 x 21 mm")));
    config.AddSize(makeSize(2, 1, QStringLiteral("Planed board 145 x 20 mm")));
    config.AddSize(makeSize(3, 4, QStringLiteral("Turning blank 300 x 75 x 75 mm")));
    config.AddSize(makeSize(4, 4, QStringLiteral("Offcut pack")));
    const QStringList groups = {"Hardwoods", "Softwoods", "Manufactured boards", "Metals", "Plastics", "Glues"};
    for (int g = 0; g < groups.size(); ++g)
        config.AddGroup(g + 1, groups[g]);
    TMaterialList materials;
    for (int i = 0; i < 34; ++i) {
        auto m = std::make_unique<TXMaterial>();
        m->Name = QStringLiteral("Material number %1").arg(i);
        m->GroupID = i % groups.size() + 1;
        m->Available = true;
        m->InfoPage = QStringLiteral("<html><body><p>%1</p></body></html>").arg(m->Name);
        m->AddSize(1, 0, 420);
        m->AddSize(2, 1, 1250);
        m->AddSize(3, 2, 975);
        m->AddSize(4, 3, 600);
        const QString name = m->Name;
        materials.Add(name, std::move(m));
    }
    return DatabaseFile::serialize(config, materials);
}

// Where the side panels stand (an empty rectangle for a hidden one).
struct PanelLayout
{
    QRect groups, materials, sizes;
    bool operator==(const PanelLayout &) const = default;
};

char *toString(const PanelLayout &l)
{
    const auto text = [](const QRect &r) {
        return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return qstrdup(QStringLiteral("groups %1 materials %2 sizes %3")
                       .arg(text(l.groups), text(l.materials), text(l.sizes))
                       .toUtf8()
                       .constData());
}

// The layout once the window has laid out what it was asked to.
PanelLayout panelLayout(TMainFrm &frm)
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents();
    const auto place = [](const QDockWidget *dock) { return dock->isVisible() ? dock->geometry() : QRect(); };
    return {place(frm.browse()->GroupDP), place(frm.browse()->MaterialsDP), place(frm.browse()->SizeDP)};
}

// Every window of a test opens at the same place and size.
void showWindow(TMainFrm &frm, int width)
{
    frm.setGeometry(0, 0, width, 1040);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
}

void pressView(TMainFrm &frm, int view)
{
    QAction *buttons[] = {frm.BrowseBtn, frm.CutListBtn, frm.EvalBtn};
    buttons[view]->trigger();
    QCOMPARE(int(frm.View), view);
}

} // namespace

// The side panels stand as a normal start lays them out, whatever view a project opened
// at start or by File > Open shows, and after any change of view.
class TestMainFrmPanels : public QObject, private ViewerTestFolder
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void panelsAsOnANormalStart_data();
    void panelsAsOnANormalStart();

private:
    // The project of a fresh start, saved in each view.
    void writeProjects(const TMainFrm &frm);
    QString projectInView(int view) const;
};

void TestMainFrmPanels::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestMainFrmPanels::init()
{
    openProgramFolder();
    TAliasManager aliases;
    aliases.Add(QStringLiteral("Master"), QStringLiteral("masterDB.mdx"));
    writeFile(dataDir() + "DB.dfg", aliases.SaveToBytes());
    writeFile(dataDir() + "masterDB.mdx", databaseBytes());
}

void TestMainFrmPanels::cleanup()
{
    closeProgramFolder();
}

void TestMainFrmPanels::writeProjects(const TMainFrm &frm)
{
    for (int view = 0; view < 3; ++view) {
        ProjectData data = frm.project()->GatherProject();
        data.View = view;
        writeFile(projectInView(view), ProjectFile::write(data));
    }
}

QString TestMainFrmPanels::projectInView(int view) const
{
    return m_dir->path() + QStringLiteral("/view%1.pjx").arg(view);
}

void TestMainFrmPanels::panelsAsOnANormalStart_data()
{
    // start: the view of the project named on the command line (-1: none); steps: views
    // pressed ('0' to '2') and projects opened by File > Open ('a' to 'c' for a project
    // saved in view 0 to 2), in order. The layout afterwards is the one of a normal start
    // that shows the same view.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("steps");

    QTest::newRow("evaluation project at start, then cutting list") << 1440 << 2 << "1";
    QTest::newRow("evaluation project at start, then browse") << 1440 << 2 << "0";
    QTest::newRow("cutting-list project at start") << 1440 << 1 << "";
    QTest::newRow("cutting-list project at start, then browse") << 1440 << 1 << "0";
    QTest::newRow("cutting list, evaluation, cutting list") << 1440 << -1 << "121";
    QTest::newRow("browse, evaluation, browse") << 1440 << -1 << "020";
    QTest::newRow("evaluation and back, twice") << 1440 << -1 << "2121";
    QTest::newRow("open an evaluation project, then browse") << 1440 << -1 << "c0";
    QTest::newRow("open an evaluation project, then cutting list") << 1440 << -1 << "c1";
    QTest::newRow("in the evaluation view open a browse project") << 1440 << -1 << "2a";
    QTest::newRow("in the evaluation view open a cutting-list project") << 1440 << -1 << "2b";
    // A window too narrow for the panels' texts and the grid beside them.
    QTest::newRow("narrow: evaluation project at start, then cutting list") << 800 << 2 << "1";
    QTest::newRow("narrow: cutting list, evaluation, cutting list") << 800 << -1 << "121";
    QTest::newRow("narrow: cutting list, evaluation, browse") << 800 << -1 << "120";
    QTest::newRow("narrow: open a cutting-list project, then evaluation and browse") << 800 << -1 << "b20";
}

void TestMainFrmPanels::panelsAsOnANormalStart()
{
    QFETCH(int, width);
    QFETCH(int, start);
    QFETCH(QString, steps);

    // A normal start, in each view the panels show.
    QList<PanelLayout> normal;
    {
        TMainFrm frm;
        showWindow(frm, width);
        writeProjects(frm);
        normal << panelLayout(frm);
        pressView(frm, 1);
        normal << panelLayout(frm);
    }
    // The group list stands above the material list, as tall as its entries.
    QVERIFY(normal[0].sizes.width() > 0);
    QCOMPARE(normal[0].groups.height(), 16 * 7 + 30);
    QCOMPARE(normal[1].groups.height(), 16 * 7 + 30);

    TMainFrm frm(start >= 0 ? projectInView(start) : QString());
    showWindow(frm, width);
    RecordingFileChooser chooser;
    for (const QChar step : steps) {
        if (step.isDigit()) {
            pressView(frm, step.digitValue());
        } else {
            const int view = step.unicode() - 'a';
            chooser.answer(projectInView(view));
            frm.project()->Open1Click();
            QCOMPARE(int(frm.View), view);
        }
    }
    if (frm.View == 2) {
        const PanelLayout none;
        QCOMPARE(panelLayout(frm), none);
    } else {
        QCOMPARE(panelLayout(frm), normal[frm.View]);
    }
}

QTEST_MAIN(TestMainFrmPanels)
#include "tst_mainfrm_panels.moc"
