#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class TConfiguration;

// The dialog that chooses a property (mode 1) or a size (mode 2) to delete from the whole
// database. It changes nothing itself; the editor deletes the chosen definition.
class TDelPropSizeFrm : public QDialog
{
    Q_OBJECT
public:
    TDelPropSizeFrm(const TConfiguration &Config, QWidget *Owner = nullptr);

    int Mode = 0; // 1 property, 2 size

    QListWidget *Listbox = nullptr; // rows carry the ID (Qt::UserRole)
    QLabel *TitleLabel = nullptr;
    QLabel *DeleteLabel = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *WarnLabel = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *ApplyBtn = nullptr;
    QPushButton *helpBtn = nullptr;

    // Sets the captions and fills the list for mode 1 or 2; any other mode sets nothing.
    void SetMode(int NewMode);
    void FillPropertyList();
    void FillSizeList();
    // The ID of the selected row; -1 with none.
    qint32 SelectedID() const;

public slots:
    void ListBoxClick();
    void ApplyBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();

private:
    const TConfiguration &m_config;
};
