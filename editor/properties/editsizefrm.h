#pragma once

#include "configuration.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

// "Edit sizes": every size of a working copy of the configuration, one at a time: its
// name and maximum sizes (the cost type stays). A size is stored into the copy when the
// user leaves it, applies or saves; "Save changes" copies the working copy back.
class TEditSizeFrm : public QDialog
{
    Q_OBJECT
public:
    TEditSizeFrm(TConfiguration &Config, QWidget *Owner = nullptr);
    ~TEditSizeFrm() override;

    std::unique_ptr<TConfiguration> WorkConfig;
    int LastIndex = -1;   // the list position whose size the entries hold
    qint32 CurCostType = 0; // the cost type of the size shown

    QListWidget *Listbox = nullptr; // rows carry the size ID (Qt::UserRole)
    QTabWidget *PageControl = nullptr;
    QLineEdit *NameEdit = nullptr;
    QLabel *SizeIDLabel = nullptr;
    QLabel *CTLabel = nullptr;
    QLabel *MaxLengthLabel = nullptr;
    QLineEdit *MaxLengthEdit = nullptr;
    QLabel *MaxWidthLabel = nullptr;
    QLineEdit *MaxWidthEdit = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *ApplyBtn = nullptr;
    QPushButton *CloseBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

    void FillList();
    // Shows and stores by list position, so that two sizes sharing an ID stay apart.
    void ShowSize(int Index);
    void ShowMaxFields();
    // The cost type and maxima the entries give; nullopt when a maximum that counts does
    // not read as a number of metres.
    std::optional<TSizeInfo> ReadSizeEntries() const;
    // True when the entries can be stored (or still hold what ShowSize wrote); else says
    // why in an information box and gives false.
    bool CheckEntries();
    // Stores the entries into the size at Index unless they still hold what ShowSize
    // wrote. False, after CheckEntries said why, when they cannot be stored.
    bool StoreSize(int Index);

public slots:
    void ListBoxClick();
    void ApplyBtnClick();
    void CloseBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // True while the name and both entries hold what ShowSize wrote.
    bool entriesUntouched() const;
    void FormShow();

    TConfiguration &m_config;
    bool m_shown = false;
    // What ShowSize put into the entries.
    TSizeInfo m_shownInfo;
    QString m_shownName;
    QString m_shownWidth;
    QString m_shownLength;
};
