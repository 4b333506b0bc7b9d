#pragma once

#include <QDialog>

#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TConfiguration;

// "Edit property": every property of a working copy of the configuration, one at a time.
// A property is stored into the copy when the user leaves it, applies or saves; "Save
// changes" copies the working copy back into the configuration.
class TEditPropFrm : public QDialog
{
    Q_OBJECT
public:
    TEditPropFrm(TConfiguration &Config, QWidget *Owner = nullptr);
    ~TEditPropFrm() override;

    std::unique_ptr<TConfiguration> WorkConfig;
    int LastIndex = -1; // the list position whose property the entries hold

    QListWidget *Listbox = nullptr; // rows carry the property ID (Qt::UserRole)
    QTabWidget *PageControl = nullptr;
    QLineEdit *NameEdit = nullptr;
    QLabel *PropIDLabel = nullptr;
    QGroupBox *PropRG = nullptr;
    QButtonGroup *PropButtons = nullptr; // ids: 0 "2 valued", 1 "3 valued"
    QLineEdit *HiValEdit = nullptr;
    QLineEdit *LowValEdit = nullptr;
    QLabel *IntValLabel = nullptr;
    QLineEdit *IntValEdit = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *ApplyBtn = nullptr;
    QPushButton *CloseBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

    void FillList();
    // Shows and stores by list position, so that two properties sharing an ID stay apart.
    void ShowProperty(int Index);
    void StoreProperty(int Index);
    bool ValuesValid() const;
    // False, after saying why, when an entry holds a character a database cannot store.
    bool EntriesStorable();

public slots:
    void ListboxClick();
    void PropRGClick();
    void ApplyBtnClick();
    void CloseBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();

private:
    TConfiguration &m_config;
};
