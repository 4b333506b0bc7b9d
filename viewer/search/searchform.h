#pragma once

#include "searchprop.h"
#include "searchsummary.h"

#include <QDialog>
#include <QList>

class MaterialListView;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTabWidget;
class SearchPropDelegate;
class QWidget;
class ViewerContext;

// "Search the database": a search by name or by property values over the loaded
// database, with a page of results. Made once, after the main window, and kept for the
// whole run; shown modally by the main window's "Search". Its modal results: 6 "Browse
// results", 1 "Evaluation + summary", 2 "Cancel" (also Escape and the close box).
class TSearchFrm : public QDialog
{
    Q_OBJECT

public:
    // Modal results of exec().
    enum { mrOk = 1, mrCancel = 2, mrYes = 6 };

    // Pages of PC.
    enum { NamePage = 0, PropertyPage = 1, ResultsPage = 2 };

    explicit TSearchFrm(ViewerContext &ctx, QWidget *parent = nullptr);
    ~TSearchFrm() override;

    ViewerContext &Ctx;

    // 1 when the last search was by name, 2 by property, 0 before the first search.
    qint32 SearchKind = 0;
    // What the last search asked for, kept when it ran: the summary is written from it.
    TSearchSummary LastSearch;

    // Components (objectName = member name).
    QTabWidget *PC;
    QWidget *Tab1, *Tab2, *Tab3;
    QLabel *Label1, *Label2, *NFoundLabel;
    QLineEdit *NameEdit;
    QListWidget *SearchListbox, *GroupListbox;
    MaterialListView *FoundListbox;
    QSplitter *SpTBXSplitter1;
    SearchPropDelegate *SearchListboxDrawItem;
    QPushButton *DoBrowseBtn, *DoEvalBtn, *ResearchBtn;
    QPushButton *DoSearchBtn, *ClearBtn, *CancelBtn, *HelpBtn;

    // The property rows of SearchListbox, in list order.
    const QList<TSearchProp> &Props() const { return m_props; }

    void ClearGroups();
    void ClearProps();
    void FillGroups();
    void FillProps(qint32 GroupID);
    bool AnyLevelChosen() const;
    void SearchByName(const QString &UpperText);
    void SearchByProperty();
    // The lists of the loaded database, "All materials" selected; the results of before
    // are dropped and the search pages come back with "Search by name" active.
    void ReloadLists();

    // The level of a property row after a click on it (any mouse button, or Space).
    void CycleLevel(int row);

public slots:
    void NameEditChange();
    void PCActiveTabChange(int TabIndex);
    void GroupListBoxClick();
    void SpTBXSplitter1Moved();
    void ClearBtnClick();
    void DoSearchBtnClick();
    void DoBrowseBtnClick();
    void DoEvalBtnClick();
    void ResearchBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();

    // Escape and the close box give "Cancel".
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void ShowPages(bool searchPages, bool resultsPage, int active);
    // The keyboard focus to the first field of the page on show.
    void FocusFirstField();
    void UpdateLevelButtons();
    void ShowResults();

    QList<TSearchProp> m_props;
};
