#pragma once

#include <QObject>

class QAction;
class QToolBar;
class SearchResultsList;
class SearchSummaryView;
class TSearchFrm;
class ViewerContext;
class ViewerWindow;

// "Search" and "Restore" of the main toolbar: the search form, the found materials in the
// material list with their summary, and the return to the group's materials.
class SearchCommands : public QObject
{
    Q_OBJECT

public:
    // list shows the found materials, summary what the search asked for.
    SearchCommands(ViewerContext &ctx, ViewerWindow &window, SearchResultsList &list,
                   SearchSummaryView &summary, QObject *parent = nullptr);
    ~SearchCommands() override;

    // Puts "Search" and "Restore" on the bar.
    void buildButtons(QToolBar *bar);
    // Makes the search form; its lists come from the database loaded at that time.
    void CreateSearchForm();

    // "Search the database": made after start-up, kept until the window goes.
    TSearchFrm *SearchFrm = nullptr;
    QAction *SearchBtn = nullptr;
    QAction *RestoreBtn = nullptr;

public slots:
    void SearchBtnClick();
    void RestoreBtnClick();
    // A load drops the results: the form returns to its search pages with the new
    // database's lists and the material list no longer shows results.
    void EndSearchResults();

private:
    ViewerContext &m_ctx;
    ViewerWindow &m_window;
    SearchResultsList &m_list;
    SearchSummaryView &m_summary;
};
