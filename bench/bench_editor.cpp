// The editor window's record browsing on a database of 10,000 materials with 4 KB pages
// and two pictures each: listing "All materials" (goal < 150 ms), choosing a group of
// 2,000 materials (< 50 ms), showing a material with its page (< 40 ms), and Edit
// followed by Update (< 60 ms), with the page editor's live spelling and tools connected.
// Its commands on the same database: sorting the materials with the list refilled
// (< 200 ms), deleting a group of 2,000 (< 200 ms), moving 2,000 ticked materials
// (< 200 ms) and converting every cost (< 20 ms). A keystroke in the page editor on a page
// of 20,000 words (< 5 ms), which marks misspellings, tries the live correction and makes
// the toolbar follow the cursor. Opening databases of 12,500 and 50,000 materials, which
// fills the material list (each row with a tick box): the time grows with the count (about
// four times, not sixteen; < 200 ms for 50,000).

#include "benchmain.h"
#include "configuration.h"
#include "databasefile.h"
#include "generatedmaterials.h"
#include "testeditor.h"
#include "grpdeletefrm.h"
#include "material.h"
#include "materiallist.h"
#include "movefrm.h"
#include "pageviews.h"
#include "paths.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int MaterialCount = 10000;
constexpr int GroupCount = 5; // 2,000 materials each

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<TestEditor> window;
};

Fixture &fixture()
{
    static Fixture *f = [] {
        auto *fx = new Fixture;
        const QString program = fx->dir.path() + QLatin1Char('/');
        QDir(program).mkpath(QStringLiteral("data/images"));
        const QString images = program + QStringLiteral("data/images/");
        for (int p = 0; p < 4; ++p) {
            QImage picture(320, 240, QImage::Format_RGB32);
            picture.fill(QColor(40 * p, 120, 200 - 30 * p));
            picture.save(images + QStringLiteral("pic%1.png").arg(p));
        }

        TConfiguration config;
        TIntegerArray propIDs;
        for (int i = 0; i < 12; ++i) {
            config.AddProperty(i, QStringLiteral("Property %1").arg(i), QStringLiteral("High"),
                               QStringLiteral("Low"), i % 2 ? QStringLiteral("Medium") : QString());
            propIDs.append(i);
        }
        TIntegerArray sizeIDs;
        for (int i = 0; i < 8; ++i) {
            auto size = std::make_unique<TMatSize>();
            size->ID = i;
            size->Name = QStringLiteral("Size %1").arg(i);
            size->CostType = 1 + i % 4;
            size->MaxLength = 2400;
            config.AddSize(std::move(size));
            sizeIDs.append(i);
        }
        for (int g = 1; g <= GroupCount; ++g) {
            config.AddGroup(g, QStringLiteral("Group %1").arg(g), propIDs);
            config.SetGroupSizeIDs(g - 1, sizeIDs);
        }

        const TMaterialList materials = generatedMaterials(MaterialCount, GroupCount);
        DatabaseFile::save(program + QStringLiteral("data/masterDB.mdx"), config, materials);
        TAliasManager aliases;
        aliases.SaveToFile(program + QStringLiteral("data/DB.dfg"));

        Paths::setProgramFolder(program);
        fx->window = std::make_unique<TestEditor>();
        fx->window->resize(1200, 800);
        fx->window->show();
        fx->window->MainPC->setCurrentWidget(fx->window->InfoTab);
        QCoreApplication::processEvents();
        return fx;
    }();
    return *f;
}

TestEditor &window()
{
    return *fixture().window;
}

void chooseGroup(TestEditor &w, int row)
{
    w.MatGroupListbox->setCurrentRow(row);
}

void BM_ListAllMaterials(benchmark::State &state)
{
    TestEditor &w = window();
    for (auto _ : state) {
        state.PauseTiming();
        chooseGroup(w, 1);
        state.ResumeTiming();
        chooseGroup(w, 0);
        benchmark::DoNotOptimize(w.MatListbox->count());
    }
}
BENCHMARK(BM_ListAllMaterials)->Unit(benchmark::kMillisecond);

void BM_ChooseGroup(benchmark::State &state)
{
    TestEditor &w = window();
    int row = 1;
    for (auto _ : state) {
        chooseGroup(w, row);
        row = row == 1 ? 2 : 1;
        benchmark::DoNotOptimize(w.MatListbox->count());
    }
}
BENCHMARK(BM_ChooseGroup)->Unit(benchmark::kMillisecond);

void BM_ShowMaterial(benchmark::State &state)
{
    TestEditor &w = window();
    chooseGroup(w, 0);
    int row = 0;
    for (auto _ : state) {
        w.MatListbox->setCurrentRow(row);
        row = (row + 4099) % MaterialCount;
        // Paint the page, which lays it out and loads its pictures.
        benchmark::DoNotOptimize(w.viewer->grab());
    }
}
BENCHMARK(BM_ShowMaterial)->Unit(benchmark::kMillisecond);

void BM_EditThenUpdate(benchmark::State &state)
{
    TestEditor &w = window();
    chooseGroup(w, 0);
    w.MatListbox->setCurrentRow(17);
    for (auto _ : state) {
        w.EditBtn->trigger();
        w.PostBtn->trigger();
        benchmark::DoNotOptimize(w.Modified);
    }
}
BENCHMARK(BM_EditThenUpdate)->Unit(benchmark::kMillisecond);

// A window of its own on the same database, for commands that change it.
std::unique_ptr<TestEditor> freshWindow()
{
    fixture();
    auto w = std::make_unique<TestEditor>();
    w->resize(1200, 800);
    return w;
}

void BM_SortMaterials(benchmark::State &state)
{
    TestEditor &w = window();
    chooseGroup(w, 0);
    for (auto _ : state) {
        state.PauseTiming();
        // Reverse the master list so that every run has the same work to do.
        for (int i = 0, j = w.Ctx.Materials.Count() - 1; i < j; ++i, --j)
            w.Ctx.Materials.Exchange(i, j);
        state.ResumeTiming();
        w.materials1Click();
        benchmark::DoNotOptimize(w.MatListbox->count());
    }
}
BENCHMARK(BM_SortMaterials)->Unit(benchmark::kMillisecond);

void BM_DeleteGroup(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto w = freshWindow();
        TGrpDeleteFrm dialog(*w->Ctx.Config);
        dialog.GroupListbox->setCurrentRow(2);
        state.ResumeTiming();
        w->groups->DeleteGroup(dialog);
        benchmark::DoNotOptimize(w->MatListbox->count());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteGroup)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MoveTickedMaterials(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto w = freshWindow();
        chooseGroup(*w, 1);
        w->records->CheckAll();
        state.ResumeTiming();
        w->materials->MoveSelected(TMoveFrm::DropExtras, 1, 2);
        benchmark::DoNotOptimize(w->MatListbox->count());
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoveTickedMaterials)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ConvertCosts(benchmark::State &state)
{
    TestEditor &w = window();
    chooseGroup(w, 0);
    w.MatListbox->setCurrentRow(17);
    for (auto _ : state) {
        w.money->ConvertCosts(1.0f);
        w.money->RefreshSizes();
        benchmark::DoNotOptimize(w.Ctx.Materials.Objects(0)->Sizes[0].Cost);
    }
}
BENCHMARK(BM_ConvertCosts)->Unit(benchmark::kMillisecond);

void BM_PageKeystroke(benchmark::State &state)
{
    TestEditor &w = window();
    chooseGroup(w, 0);
    w.MatListbox->setCurrentRow(23);
    w.EditBtn->trigger();
    // 200 paragraphs of 100 words, a few of them misspelt.
    const QStringList words = QStringLiteral("the oak board was planed smooth and finished with "
                                             "a clear wax so that its grain shows recieve well")
                                  .split(QLatin1Char(' '));
    QString page = QStringLiteral("<html><body>");
    for (int p = 0; p < 200; ++p) {
        page += QStringLiteral("<p>");
        for (int i = 0; i < 100; ++i)
            page += words[(p + i) % words.size()] + QLatin1Char(' ');
        page += QStringLiteral("</p>");
    }
    page += QStringLiteral("</body></html>");
    w.RTEditor->setHtml(page);
    QTextCursor middle(w.RTEditor->document());
    middle.setPosition(w.RTEditor->document()->characterCount() / 2);
    middle.movePosition(QTextCursor::EndOfWord);
    w.RTEditor->setTextCursor(middle);
    const auto type = [&w](int key, const QString &text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(w.RTEditor, &press);
        QApplication::sendEvent(w.RTEditor, &release);
    };
    const int length = w.RTEditor->document()->characterCount();
    type(Qt::Key_S, QStringLiteral("s"));
    if (w.RTEditor->document()->characterCount() != length + 1) {
        state.SkipWithError("the page editor took no key");
        return;
    }
    type(Qt::Key_Backspace, QString(QChar(8)));
    bool letter = true;
    for (auto _ : state) {
        // A letter, then a backspace: the page stays the same size.
        if (letter)
            type(Qt::Key_S, QStringLiteral("s"));
        else
            type(Qt::Key_Backspace, QString(QChar(8)));
        letter = !letter;
        benchmark::DoNotOptimize(w.RTEditor->document()->characterCount());
    }
    w.CancelBtn->trigger();
}
BENCHMARK(BM_PageKeystroke)->Unit(benchmark::kMillisecond);

// A database of count materials with short pages in a folder of its own.
QString largeDatabase(int count)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large%1.mdx").arg(count));
    if (QFileInfo::exists(path))
        return path;
    TConfiguration config;
    for (int g = 1; g <= 20; ++g)
        config.AddGroup(g, QStringLiteral("Group %1").arg(g), {});
    TMaterialList materials;
    materials.Reserve(count);
    for (int i = 0; i < count; ++i) {
        auto m = std::make_unique<TXMaterial>();
        m->Name = QStringLiteral("Material %1").arg(i);
        m->GroupID = 1 + i % 20;
        materials.Add(std::move(m));
    }
    DatabaseFile::save(path, config, materials);
    return path;
}

void BM_OpenLargeDatabase(benchmark::State &state)
{
    const QString path = largeDatabase(int(state.range(0)));
    auto w = freshWindow();
    for (auto _ : state) {
        w->files->LoadDatabase(path);
        benchmark::DoNotOptimize(w->MatListbox->count());
    }
    state.counters["rows"] = w->MatListbox->count();
}
BENCHMARK(BM_OpenLargeDatabase)->Arg(12500)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
