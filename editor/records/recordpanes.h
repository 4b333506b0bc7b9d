#pragma once

#include "recordbrowser.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class EditorContext;
class EditorShell;
class PageEditing;
class PageViewer;
class QAction;
class QByteArray;
class QCheckBox;
class MaterialListView;
class QAbstractItemView;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QWidget;
class RecordGridDelegate;
class TXMaterial;

// The record panes of the editor window: the group and material lists, the "Properties"
// and "Sizes" side lists with their buttons, the property and size grids, the information
// page while browsing (the page editor is reached through PageEditing), the record labels
// and edit mode (the toolbar's Edit, Update and Cancel, Data's
// ticks). The window places the lists and grids; the commands reach them through
// RecordBrowser.
//
// Both grids keep row 0 and column 0 as fixed cells: row 0 holds the headers, column 0 the
// IDs. In PropGrid, column 0 of an information row (name, optional fields) is empty and
// holds in Qt::UserRole which text the row shows (RowName, RowField1, RowField2); column 0
// of a property row holds the index of its entry in the material's Props.
class RecordPanes : public QObject, public RecordBrowser
{
    Q_OBJECT
public:
    RecordPanes(EditorContext &context, EditorShell &shell, PageEditing &page, QWidget *owner);
    ~RecordPanes() override;

    enum InfoRow { RowName = 0, RowField1 = 1, RowField2 = 2 };
    enum class Panel { Groups, Materials, Properties, Sizes };

    // What the window places: the list of each side panel and the buttons of it that this
    // class owns, the two grids with the check box above the property grid, the page
    // views, the record labels and the commands of the toolbar and the Data menu.
    QAbstractItemView *panelList(Panel panel) const;
    QList<QPushButton *> panelButtons(Panel panel) const;
    QCheckBox *availableCheck() const { return AvailableChk; }
    QTableWidget *propertyGrid() const { return PropGrid; }
    QTableWidget *sizeGrid() const { return SizeGrid; }
    PageViewer *pageViewer() const { return viewer; }
    QList<QAction *> editCommands() const; // EditBtn, PostBtn, CancelBtn
    QList<QAction *> tickCommands() const; // Checkall1, Uncheckall1
    QLabel *statusLabel() const { return StatusLabel; }
    QList<QLabel *> recordLabels() const; // InfoLabel, MatLabel

    // Empty grids and lists with their headers, before the first database is loaded.
    void prepare();
    // Frees the rows, then every material.
    void clear();
    // The buttons and lists that follow the selection and the edit state.
    void updateButtons();
    // The width the tabs need to show every column of the size grid.
    int gridWidth() const;

    // RecordBrowser
    int SelectedGroupID() const override;
    QString selectedGroupName() const override;
    int currentGroupRow() const override;
    int groupRowCount() const override;
    bool GroupCommandsAllowed() const override;
    void selectGroupRow(int Row) override;
    void appendGroupRow(int GroupID, const QString &Name) override;
    void RenameGroupItem(int GroupID, const QString &Name) override;
    void moveGroupRow(int From, int To) override;
    void refillGroupList() override;
    void MatGroupListboxClick() override;
    void showGroup(int GroupID) override;
    void relistMaterials() override;
    TXMaterial *MaterialOfRow(int Row) const override;
    TXMaterial *SelectedMaterial() const override;
    int currentMaterialRow() const override;
    int materialRowCount() const override;
    void SelectMaterialRow(int Row) override;
    void MatListboxClick() override;
    void appendMaterialRow(TXMaterial *Material) override;
    void renameMaterialRow(const TXMaterial *Material) override;
    void removeMaterialRow(int Row) override;
    void moveMaterialRow(int From, int To) override;
    void clearMaterialRows() override;
    QList<TXMaterial *> checkedMaterials() const override;
    bool AnyChecked() const override;
    void ShowRecord(int Index) override;
    void ShowSizes(int Index) override;
    void ShowEmptyRecord(int GroupID) override;
    void FillPropsList(int GroupID) override;
    void FillSizeList(int GroupID) override;
    int shownGroup() const override { return ShownGroup; }
    void forgetShownGroup() override { ShownGroup = -1; }
    void showDefinitionsAnew() override;
    void SetSizeGridHeaders() override;
    int selectedSizeID() const override;
    int sizeGridRow(int SizeID) const override;
    void setCostCellText(int Row, const QString &Text) override;
    TXMaterial *editBackup() override { return Backup.get(); }
    void showLoadedDatabase() override;

    // Record browsing.
    // The same as MatGroupListboxClick without the buttons. Set FilterGroup to -1 first
    // to refill the same group.
    void GroupChanged();
    // MatListbox := the materials of group GroupID, in master order.
    void FilterMaterials(int GroupID);
    void ShowCheckMarks();
    // A tick of MatListbox changed: the row's material takes it as its Selected flag.
    void MatListboxClickCheck(int Row);
    // The page into the viewer (and, while editing, the page editor).
    void ShowInfoPage(const QString &Page);
    // Repaints the side lists, whose marks follow the shown material.
    void RedrawSideLists();
    void FillGroupList();
    void ClearGroupList();
    void ClearPropsList();
    void ClearSizeList();
    // The grids keep their header row and one empty data row.
    void ClearPropGrid();
    void ClearSizeGrid();
    void SetPropGridHeaders();
    void UpdatePropButtons();
    void UpdateSizeButtons();
    void CheckAll();
    void UncheckAll();
    void Data1Click();

    // Edit mode: Sender is EditBtn, PostBtn or CancelBtn.
    void DoEditButtonState(QObject *Sender);
    // Closes the open cell editors of both grids, keeping what was typed, and switches
    // in-place editing off.
    void CommitCellEdits();
    // The screen into the material of row R. False, with an information box and nothing
    // changed, when a text cannot be stored or a cost cannot be read.
    bool PostRecord(int R);
    void StoreInfoPage(TXMaterial &Material);
    void StoreSizeCosts(TXMaterial &Material);
    // The buffer holding the picture that Src names in the images folder, or nullptr.
    const QByteArray *viewerImageRequest(QObject *Sender, const QString &Src);

    // Property values and size costs (edit mode).
    void PropGridMouseDown(Qt::MouseButton Button, int Row, int Column);
    // Steps the property value of Row to its next level.
    void CyclePropValue(int Row);
    void PropGridMouseMove(int Row, int Column);
    // Browse mode: the information box. Edit mode: Text (the cell's text) into the material.
    void PropGridKeyPress(int Row, int Column, const QString &Text);
    void SizeGridSelectCell(int Col, int Row);
    // False when the key is dropped.
    bool SizeGridKeyPress(const QString &Key);
    // The current size row's cost cell (or Text, when given) into the material.
    void StoreCurrentCost(const QString *Text = nullptr);
    void AddPropBtnClick();
    void RemovePropBtnClick();
    void AddSizeBtnClick();
    void RemoveSizeBtnClick();
    void PropsListboxClick();
    void SizeListboxClick();

signals:
    // The Delete key in MatListbox.
    void materialDeleteKey();
    // The "Sizes" buttons followed the selection and the edit state.
    void sizeButtonsUpdated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createLists();
    void createGrids();
    void createPageViews();
    // The record display; keepScreen leaves the check box and the page as they are on the
    // screen (a redisplay while editing).
    void showRecord(int Index, bool keepScreen);
    void setPropGridEditing(bool on);
    void setSizeGridEditing(bool on);
    // In edit mode, opens the current cells of both grids for typing as a click on them
    // would (after a refill that CommitCellEdits closed them for).
    void resumeCellEditing();
    void browseModeMessage();
    // The material's text of an information row of PropGrid.
    QString *infoRowText(TXMaterial &Material, int Row) const;
    // The information box for a text that code page 1252 cannot hold; false when there is none.
    bool refuseUnencodable(const QString &Text, int Row);
    bool editing() const;

    EditorContext &Ctx;
    EditorShell &m_shell;
    PageEditing &m_page; // the page editor
    QWidget *m_owner;

    std::unique_ptr<TXMaterial> Backup; // copy of the record being edited
    int EditIndex = -1;
    int ShownGroup = -1;  // group shown by the side lists; -1: refill at the next display
    int FilterGroup = -1; // group listed in MatListbox; -1: refill at the next choice
    // The one buffer through which the page viewer gets its pictures; made on first use.
    std::unique_ptr<QByteArray> ImageStream;

    QListWidget *MatGroupListbox = nullptr; // rows carry the group ID (Qt::UserRole)
    MaterialListView *MatListbox = nullptr;     // checkable rows with their materials
    QListWidget *PropsListbox = nullptr;    // rows carry the property ID (Qt::UserRole)
    QPushButton *AddPropBtn = nullptr;
    QPushButton *RemovePropBtn = nullptr;
    QListWidget *SizeListbox = nullptr; // rows carry the size ID (Qt::UserRole)
    QPushButton *AddSizeBtn = nullptr;
    QPushButton *RemoveSizeBtn = nullptr;
    QCheckBox *AvailableChk = nullptr; // "Available in workshop"
    QTableWidget *PropGrid = nullptr;
    QTableWidget *SizeGrid = nullptr;
    PageViewer *viewer = nullptr;   // the page while browsing
    QAction *EditBtn = nullptr;     // "Edit"
    QAction *PostBtn = nullptr;     // "Update"
    QAction *CancelBtn = nullptr;   // "Cancel"
    QAction *Checkall1 = nullptr;
    QAction *Uncheckall1 = nullptr;
    QLabel *StatusLabel = nullptr;
    QLabel *InfoLabel = nullptr;
    QLabel *MatLabel = nullptr;

    RecordGridDelegate *m_propDelegate = nullptr;
    RecordGridDelegate *m_sizeDelegate = nullptr;
    bool m_propGridEditing = false;
    bool m_sizeGridEditing = false;
    bool m_selectingMaterial = false;
    // The page editor's text when the edit began (or the page was last stored).
    QString m_pageAtEdit;
};
