// Search in the main window: the search form and what its two result buttons do, the
// browse view showing the found materials and "Restore", and the search-summary panel of
// the evaluation view with its "Close" and "Add".

#include "mainfrm.h"

#include "browselists.h"
#include "errorguard.h"
#include "searchform.h"
#include "searchsummary.h"
#include "summaryeditor.h"
#include "evaluationeditor.h"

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

void TMainFrm::BuildEvalSplitter()
{
    auto *evalLayout = new QVBoxLayout(EvalTW);
    evalLayout->setContentsMargins(0, 0, 0, 0);
    EvalSplitter = new QSplitter(Qt::Horizontal, EvalTW);
    EvalSplitter->setObjectName(QStringLiteral("EvalSplitter"));
    EvalSplitter->setChildrenCollapsible(false);
    evalLayout->addWidget(EvalSplitter);

    // The summary panel: its toolbar above the summary editor.
    EVLeftPanel = new QWidget(EvalSplitter);
    EVLeftPanel->setObjectName(QStringLiteral("EVLeftPanel"));
    auto *leftLayout = new QVBoxLayout(EVLeftPanel);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    SrchToolbar = new QToolBar(QStringLiteral("Search summary"), EVLeftPanel);
    SrchToolbar->setObjectName(QStringLiteral("SrchToolbar"));
    SrchToolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    CloseSrchBtn = SrchToolbar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                          QStringLiteral("Close"));
    CloseSrchBtn->setObjectName(QStringLiteral("CloseSrchBtn"));
    connect(CloseSrchBtn, &QAction::triggered, this, &TMainFrm::CloseSrchBtnClick);
    AddSearchBtn = SrchToolbar->addAction(style()->standardIcon(QStyle::SP_ArrowRight),
                                          QStringLiteral("Add"));
    AddSearchBtn->setObjectName(QStringLiteral("AddSearchBtn"));
    connect(AddSearchBtn, &QAction::triggered, this, &TMainFrm::AddSrchBtnClick);
    SrchEditor = new SummaryEditor(EVLeftPanel);
    SrchEditor->setObjectName(QStringLiteral("SrchEditor"));
    SrchEditor->setAccessibleName(QStringLiteral("Search summary"));
    SrchEditor->setAcceptRichText(true);
    SrchEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SrchEditor->document()->setDefaultFont(QFont(QStringLiteral("Arial"), 11));
    // Only the user's own changes belong to the project's changes.
    connect(SrchEditor, &SummaryEditor::userChanged, this, &TMainFrm::SetModified);
    leftLayout->addWidget(SrchToolbar);
    leftLayout->addWidget(SrchEditor);

    // The evaluation editor's panel.
    EVRightPanel = new QWidget(EvalSplitter);
    EVRightPanel->setObjectName(QStringLiteral("EVRightPanel"));
    auto *rightLayout = new QVBoxLayout(EVRightPanel);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);

    EvalSplitter->addWidget(EVLeftPanel);
    EvalSplitter->addWidget(EVRightPanel);
    EvalSplitter->setStretchFactor(0, 0);
    EvalSplitter->setStretchFactor(1, 1);
    EvalSplitter->setSizes({260, 740});
    // The hint belongs to the handle: set on the splitter it would show over both panels.
    const QString hint = QStringLiteral("Drag to resize screen area.");
    EvalSplitter->handle(1)->setToolTip(hint);
    EvalSplitter->handle(1)->setStatusTip(hint);
    // Hidden at start; the splitter's handle hides with the panel.
    EVLeftPanel->hide();
}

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
        WriteSearchSummary();
        EVLeftPanel->setVisible(true);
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
    fillMaterialListbox(MatListbox, materials);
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

void TMainFrm::WriteSearchSummary()
{
    // The editor's current font, bold or plain; the summary is not a change of the
    // project.
    const QFont font = SrchEditor->currentCharFormat().font().resolve(SrchEditor->document()->defaultFont());
    SearchSummary::write(*SrchEditor->document(), font, SearchFrm->LastSearch, Ctx.SearchResults);
}

void TMainFrm::View2Click()
{
    ShowSummary1->setChecked(!EVLeftPanel->isHidden());
}

void TMainFrm::ShowSummary1Click()
{
    EVLeftPanel->setVisible(ShowSummary1->isChecked());
}

void TMainFrm::CloseSrchBtnClick()
{
    EVLeftPanel->setVisible(false);
}

void TMainFrm::AddSrchBtnClick()
{
    SearchSummary::appendTo(*Editor->document(), *SrchEditor->document());
    // The evaluation takes the summary's page and is printed across.
    EditorExtras.page = SrchEditorExtras.page;
    EditorExtras.page.landscape = true;
    Editor->extrasChanged();
    SetModified();
}
