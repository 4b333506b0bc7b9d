#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The password dialog: verifies the stored password (ChangeMode false) or sets a new one
// (ChangeMode true). What is typed is turned into lower case and never shown: a new
// password is typed twice, and the two must agree. Only a hash of the password is ever
// written to the settings file.
class TPWFrm : public QDialog
{
    Q_OBJECT
public:
    TPWFrm(QWidget *Owner, bool ChangeMode);

    QString StoredPassword; // the stored value (a hash, or a plain value of an older file)
    bool ChangeMode = false;

    QLabel *PWLabel = nullptr;
    QLineEdit *PWEdit = nullptr;
    // Change mode only: the new password typed again.
    QLabel *PWRepeatLabel = nullptr;
    QLineEdit *PWRepeatEdit = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *Button2 = nullptr;

    bool PasswordMatches() const;
    // Writes a hash of the typed password as the stored password.
    void SavePassword();

public slots:
    void OKBtnClick();
    void Button2Click();
    void PWEditChange();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
