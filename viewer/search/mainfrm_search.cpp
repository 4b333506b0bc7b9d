// Search in the main window: the search form and what its two result buttons do, the
// browse view showing the found materials and "Restore", and the search-summary panel of
// the evaluation view with its "Close" and "Add".

#include "mainfrm.h"

#include "browselists.h"
#include "errorguard.h"
#include "searchform.h"
#include "searchsummary.h"
#include "evaluationview.h"

#include <QAction>
#include <QDockWidget>
#include <QFont>
#include <QListWidget>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

void TMainFrm::CreateSearchForm()
{
    // Its lists come from the database that FormCreate has just loaded; every later load
    // gives it the new database's lists.
    SearchFrm = new TSearchFrm(Ctx, this);
    connect(this, &TMainFrm::databaseLoaded, this, &TMainFrm::EndSearchResults);
}

void TMainFrm::EndSearchResults()
{
    // A load drops the results: the form returns to its search pages and the material
    // list, which the load has refilled, no longer shows results.
    if (SearchFrm)
        SearchFrm->ReloadLists();
    ShowingSearchResults = false;
    RestoreBtn->setEnabled(false);
    GroupDP->setVisible(View != ViewEvaluation);
}

void TMainFrm::SearchBtnClick()
{
    guarded(this, [this] {
        const int result = SearchFrm->exec();
        ViewValue target = ViewBrowse;
        QAction *button = nullptr;
        if (result == TSearchFrm::mrOk) {
            target = ViewEvaluation;
            button = EvalBtn;
        } else if (result == TSearchFrm::mrYes) {
            target = ViewBrowse;
            button = BrowseBtn;
        } else {
            return;
        }
        ShowSearchResults(Ctx.SearchResults);
        EvalTW->ShowSearchSummary(SearchFrm->LastSearch, Ctx.SearchResults);
        button->setChecked(true);
        SetView(target);
    });
}

void TMainFrm::ShowSearchResults(const QList<TSearchResult> &List)
{
    GroupDP->setVisible(false);
    RestoreBtn->setEnabled(true);
    QList<TXMaterial *> materials;
    materials.reserve(List.size());
    for (const TSearchResult &result : List)
        materials.append(result.Material);
    FillMaterialListbox(MatListbox, materials);
    if (MatListbox->count() > 0)
        MatListbox->setCurrentRow(0);
    ShowMaterial(0);
    FillStockSizes(0);
    UpdateSizeButtons();
    ShowingSearchResults = true;
}

void TMainFrm::RestoreBtnClick()
{
    // The evaluation view keeps the "Groups" panel hidden; SetView shows it again there.
    if (View != ViewEvaluation)
        GroupDP->setVisible(true);
    RestoreBtn->setEnabled(false);
    // While ShowingSearchResults is still true, SelectGroup lists the group anew.
    SelectGroup(GroupListbox->currentRow());
    ShowingSearchResults = false;
}
