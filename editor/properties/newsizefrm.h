#pragma once

#include "configuration.h"
#include "sizeentries.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

// The wizard "Create a new size": groups, name, cost type and maximum sizes, then a
// summary page where "Create size" adds the size to the run's list of new sizes. The
// dialog owns those sizes until the editor takes them on Apply.
class TNewSizeFrm : public QDialog
{
    Q_OBJECT
public:
    TNewSizeFrm(const TConfiguration &Config, QWidget *Owner = nullptr);
    ~TNewSizeFrm() override;

    QStackedWidget *PageControl = nullptr;
    // Page 0: groups.
    QListWidget *GroupListbox = nullptr; // checkable rows carry the group ID (Qt::UserRole)
    QLabel *SizeIDLabel = nullptr;
    // Page 1: name.
    QLineEdit *NameEdit = nullptr;
    // Page 2: cost.
    QGroupBox *CostRG = nullptr;
    QButtonGroup *CostButtons = nullptr; // ids: the SizeEntries::CostItem values
    // Page 3: maximum sizes.
    QLabel *MaxLengthLabel = nullptr;
    QLineEdit *MaxLengthEdit = nullptr;
    QLabel *MaxWidthLabel = nullptr;
    QLineEdit *MaxWidthEdit = nullptr;
    // Page 4: summary.
    QLineEdit *GroupNameEdit = nullptr;
    QLabel *SizeNameLabel = nullptr;
    QLabel *CostLabel = nullptr;
    QLabel *MaxSizeLabel = nullptr;
    QPushButton *CreateBtn = nullptr;
    QPushButton *UpdateBtn = nullptr;
    QPushButton *RepeatBtn = nullptr;
    QListWidget *NewSizeListbox = nullptr; // row i shows the i-th new size
    // Buttons.
    QPushButton *NextBtn = nullptr;
    QPushButton *BackBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *FinishBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

    // The ID the next created size gets; never decreases.
    qint32 NextNewSizeID = 0;

    int PageIndex() const;
    // The chosen cost item (SizeEntries::CostItem), -1 for none.
    int CostItem() const;
    bool AnyGroupTicked() const;
    bool MaxSizesValid() const;
    TSizeInfo GetSizeInfo() const;
    void ShowSummary();
    void AddNewSize();
    void UpdateNewSize();
    void ShowNewSize(int Index);
    void ClearNewSizes();
    // The new sizes, in list order (owned by the dialog).
    int NewSizeCount() const { return int(m_newSizes.size()); }
    const TMatSize *NewSize(int Index) const;
    // Hands the new sizes to the caller and empties the list.
    std::vector<std::unique_ptr<TMatSize>> TakeNewSizes();
    // The IDs of the ticked groups, in list order.
    TIntegerArray TickedGroupIDs() const;

public slots:
    void GroupListboxClickCheck();
    void NameEditChange();
    void NameEditKeyPress();
    void CostRGClick();
    void MaxWidthEditChange();
    void NextBtnClick();
    void BackBtnClick();
    void CreateBtnClick();
    void UpdateBtnClick();
    void RepeatBtnClick();
    void NewSizeListboxClick();
    // The Delete key of the new-size list (eventFilter).
    void NewSizeListboxKeyDown();
    void FinishBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showIDLabel();
    // The summary's cost and maximum-size texts; nothing changes without a summary.
    void showCostTexts(const std::optional<SizeEntries::Summary> &summary);
    static constexpr int LastPage = 4;
    static constexpr int MaxSizesPage = 3;
    static constexpr int CostPage = 2;
    std::vector<std::unique_ptr<TMatSize>> m_newSizes;
};
