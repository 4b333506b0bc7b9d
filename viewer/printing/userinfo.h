#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Name": asks for the name that every printout carries. "Apply" (result 1) is enabled
// exactly when the name is not empty; "Cancel", Escape and the close box give 2.
class TUserInfoFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TUserInfoFrm(QWidget *parent = nullptr);

    // The name as entered.
    QString userName() const;

    QLabel *Label1;
    QLineEdit *NameEdit;
    QPushButton *SpTBXSpeedButton1; // "Cancel"
    QPushButton *OKBtn;             // "Apply"

public slots:
    void TitleEditChange();
    void OKBtnClick();
    void CancelBtnClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
};
