/*
 * Connects the toolbar's "Search" and "Restore" to the search form, the material list and the
 * summary view. CreateSearchForm must run before the first "Search", and buildButtons before any
 * click or EndSearchResults, since both pointers are used without a check. After a search that
 * ends in one of the form's two result buttons, the list and summary get Ctx.SearchResults and the
 * window changes view. "Restore" and a database load hand the list back to its group.
 */
#include "searchcommands.h"

#include "actionitems.h"
#include "errorguard.h"
#include "searchform.h"
#include "searchresultslist.h"
#include "searchsummaryview.h"
#include "viewerwindow.h"

#include <QAction>
#include <QStyle>
#include <QToolBar>

SearchCommands::SearchCommands(ViewerContext &ctx, ViewerWindow &window, SearchResultsList &list,
                               SearchSummaryView &summary, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_window(window), m_list(list), m_summary(summary)
{
}

SearchCommands::~SearchCommands()
{
    // Deleting a null pointer does nothing, so this also holds when CreateSearchForm never ran.
    delete SearchFrm;
}

void SearchCommands::buildButtons(QToolBar *bar)
{
    SearchBtn = addToolButton(bar, "SearchBtn", QStringLiteral("Search"), QString(), QStyle::SP_FileDialogContentsView);
    connect(SearchBtn, &QAction::triggered, this, &SearchCommands::SearchBtnClick);
    RestoreBtn = addToolButton(bar, "RestoreBtn", QStringLiteral("Restore"), QStringLiteral("List all materials"),
                               QStyle::SP_BrowserReload);
    // There are no results to leave yet; a search enables it.
    RestoreBtn->setEnabled(false);
    connect(RestoreBtn, &QAction::triggered, this, &SearchCommands::RestoreBtnClick);
}

void SearchCommands::CreateSearchForm()
{
    SearchFrm = new TSearchFrm(m_ctx, m_window.frame());
}

void SearchCommands::EndSearchResults()
{
    if (SearchFrm)
        SearchFrm->ReloadLists();
    RestoreBtn->setEnabled(false);
    m_list.EndSearchResults();
}

void SearchCommands::SearchBtnClick()
{
    guarded(m_window.frame(), [this] {
        const int result = SearchFrm->exec();
        ViewValue target = ViewBrowse;
        // The form returns mrOk from "Evaluation + summary" and mrYes from "Browse results"; any
        // other result, such as Cancel or closing, returns here and changes nothing.
        if (result == TSearchFrm::mrOk)
            target = ViewEvaluation;
        else if (result == TSearchFrm::mrYes)
            target = ViewBrowse;
        else
            return;
        // Enabled only once a result button was chosen, so "Restore" always has results to leave.
        RestoreBtn->setEnabled(true);
        m_list.ShowSearchResults(m_ctx.SearchResults);
        m_summary.showSearchSummary(SearchFrm->LastSearch, m_ctx.SearchResults);
        m_window.showView(target);
    });
}

void SearchCommands::RestoreBtnClick()
{
    RestoreBtn->setEnabled(false);
    m_list.listGroupAgain();
}
