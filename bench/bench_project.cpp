// A project with a 2 MB evaluation (about 50 pages with pictures) and 1,000 cutting-list
// rows: opening it into the shown window (goal under 300 ms), saving it (under 200 ms),
// and a keystroke at the top of the evaluation with pages and live spelling on (under
// 10 ms).

#include "alias.h"
#include "benchmain.h"
#include "cuttinglist.h"
#include "evaluationeditor.h"
#include "evaluationview.h"
#include "mainfrm.h"
#include "noisypicture.h"
#include "paths.h"
#include "projectcommands.h"
#include "projectfile.h"
#include "prompter.h"
#include "richtextpictures.h"
#include "savefile.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

// Makes 980 paragraphs, each with a bold heading and two copies of the sentence, then a 10 x 4
// table. A picture follows where p % 150 == 30 (p = 30, 180, ..., 930: seven in all). Those at 30,
// 330, 630 and 930 float left; the other three are in flow.
QByteArray evaluationBlock()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    const QString sentence = QStringLiteral("Oak is a hard, durable timber with a pronounced grain, suitable for "
                                            "furniture, flooring and joinery; teh finish takes oil well. ");
    for (int p = 0; p < 980; ++p) {
        if (p > 0)
            c.insertBlock();
        c.insertText(QStringLiteral("Section %1. ").arg(p), bold);
        c.insertText(sentence + sentence, plain);
        if (p % 150 == 30) {
            QTextImageFormat image;
            // The seed is p, so each picture differs from the others.
            image.setName(RichTextPictures::addImage(doc, noisyPicture(300, 200, quint32(p))));
            image.setWidth(300);
            image.setHeight(200);
            c.insertBlock();
            c.insertImage(image, p % 300 == 30 ? QTextFrameFormat::FloatLeft : QTextFrameFormat::InFlow);
        }
    }
    c.insertBlock();
    c.insertTable(10, 4);
    return RichTextBlock::save(doc);
}

// No box may wait for an answer while timing: each is answered No at once.
class SilentPrompter : public Prompter
{
public:
    Result show(const Request &) override { return ResultNo; }
};

// Each step that installs the prompter, sets the program folder and the settings path, or writes
// the alias file and the project runs before TMainFrm is constructed.
struct Fixture {
    QTemporaryDir dir;
    QString project;
    SilentPrompter prompter;
    std::unique_ptr<TMainFrm> frm;

    Fixture()
    {
        Prompter::install(&prompter);
        Paths::setProgramFolder(dir.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path() + "/config");
        QDir().mkpath(dir.path() + "/data");
        FileIO::writeAtomically(dir.path() + "/data/DB.dfg", TAliasManager().SaveToBytes());
        ProjectData data;
        data.Evaluation = evaluationBlock();
        data.Title = QStringLiteral("Oak shelf");
        data.TitleFont = {QStringLiteral("Tahoma"), 10, qint32(0xFF000008u)};
        data.GridFont = {QStringLiteral("Tahoma"), 10, qint32(0xFF000008u)};
        // Quantities cycle from 1 to 5 and cost types from 1 to 4, so the 1,000 rows are not all
        // alike.
        for (int i = 0; i < 1000; ++i) {
            auto item = std::make_unique<TCuttingListItem>();
            item->Name = QStringLiteral("Material %1").arg(i);
            item->CostType = 1 + i % 4;
            item->Width = 600;
            item->Length = 2440;
            item->Thickness = 18;
            item->UnitCost = 12.5;
            item->Quantity = 1 + i % 5;
            data.CuttingList->Add(std::move(item));
        }
        data.View = 2;
        project = dir.path() + "/big.pjx";
        ProjectFile::save(project, data);
        frm = std::make_unique<TMainFrm>();
        frm->resize(1200, 900);
        frm->show();
        QApplication::processEvents();
    }
};

Fixture &fixture()
{
    // A function-local static: built on first use and shared by all three benchmarks, which reuse
    // one window.
    static Fixture f;
    return f;
}

// repaint paints the editor's viewport at once; processEvents then runs what is left queued.
void settle(TMainFrm &frm)
{
    frm.evaluation()->Editor->viewport()->repaint();
    QApplication::processEvents();
}

void BM_OpenProject(benchmark::State &state)
{
    Fixture &f = fixture();
    // Each iteration reopens the same file into the same window, and is timed up to the settled
    // paint.
    for (auto _ : state) {
        f.frm->project()->OpenProject(f.project);
        settle(*f.frm);
    }
    state.counters["pages"] = f.frm->evaluation()->Editor->pageCount();
    state.counters["bytes"] = double(QFileInfo(f.project).size());
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);

void BM_SaveProject(benchmark::State &state)
{
    Fixture &f = fixture();
    // The project is opened before the loop, so only saving is timed. Each save writes over the
    // same out path.
    f.frm->project()->OpenProject(f.project);
    const QString out = f.dir.path() + "/saved.pjx";
    for (auto _ : state)
        f.frm->project()->SaveProject(out);
    state.counters["bytes"] = double(QFileInfo(out).size());
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

void BM_KeystrokeAtTop(benchmark::State &state)
{
    Fixture &f = fixture();
    f.frm->project()->OpenProject(f.project);
    f.frm->SetView(ViewEvaluation);
    f.frm->evaluation()->Editor->setFocus();
    f.frm->evaluation()->Editor->moveCursor(QTextCursor::Start);
    settle(*f.frm);
    // Each iteration adds one 'x' at the start, so the document grows by one character per
    // iteration. The page count is read after the last one.
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(f.frm->evaluation()->Editor, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(f.frm->evaluation()->Editor, &release);
        // What the keystroke made dirty is painted, as the event loop does.
        QApplication::processEvents();
    }
    state.counters["pages"] = f.frm->evaluation()->Editor->pageCount();
}
BENCHMARK(BM_KeystrokeAtTop)->Unit(benchmark::kMillisecond);



} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
