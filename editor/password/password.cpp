/*
 * This file builds the password dialog in two modes. In check mode, OKBtnClick compares the typed
 * text with the stored value read at construction, and it replaces a plain stored value with its
 * hash once it matches. In change mode, the repeat box must agree before the hash of the new
 * password is written. Both boxes lower-case what is typed. Return and Enter are swallowed, so
 * only a click on a button ends the dialog with a result.
 */
#include "password.h"

#include "errorguard.h"
#include "passwordhash.h"
#include "prompter.h"
#include "sharedsettings.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A masked box showing "*" for each character typed, which turns what is typed into
// lower case.
QLineEdit *makePasswordEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    // textEdited fires only for the user's edits, not for setText, so replacing the text here does
    // not run this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString lower = text.toLower();
        // Text already in lower case is left alone, so ordinary typing is not disturbed. Otherwise
        // the cursor is put back where it was after the replacement.
        if (lower != text) {
            const int cursor = edit->cursorPosition();
            edit->setText(lower);
            edit->setCursorPosition(cursor);
        }
    });
    return edit;
}

} // namespace

TPWFrm::TPWFrm(QWidget *Owner, bool ChangeMode)
    : QDialog(Owner), ChangeMode(ChangeMode)
{
    setObjectName(QStringLiteral("PWFrm"));
    setWindowTitle(QStringLiteral("Password"));
    // The whole dialog uses an 8-point font, which every child label, box and button inherits.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    PWLabel = new QLabel(QStringLiteral("Enter the password in the box below."), this);
    PWLabel->setObjectName(QStringLiteral("PWLabel"));
    PWEdit = makePasswordEdit(this, QStringLiteral("PWEdit"));
    PWLabel->setBuddy(PWEdit);
    OKBtn = new QPushButton(QStringLiteral("verify password"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    Button2 = new QPushButton(QStringLiteral("cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Enter in the box does nothing: no button is pressed by it.
    for (QPushButton *button : {OKBtn, Button2}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PWLabel);
    layout->addWidget(PWEdit);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized, including after the two
    // change-mode rows are inserted.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Without a settings file, StoredPassword stays empty, and matches then lets only an empty
    // entry pass.
    if (SharedSettings::fileExists())
        StoredPassword = PasswordHash::normalizeStored(SharedSettings::storedPassword());

    if (ChangeMode) {
        setWindowTitle(QStringLiteral("Change password"));
        PWLabel->setText(QStringLiteral("Enter the new password in the box below"));
        // A new password is never shown: it is typed twice instead.
        PWRepeatLabel = new QLabel(QStringLiteral("Enter it again to confirm"), this);
        PWRepeatLabel->setObjectName(QStringLiteral("PWRepeatLabel"));
        PWRepeatEdit = makePasswordEdit(this, QStringLiteral("PWRepeatEdit"));
        PWRepeatLabel->setBuddy(PWRepeatEdit);
        // Positions 2 and 3 put the repeat label and box between the first box and the button row.
        layout->insertWidget(2, PWRepeatLabel);
        layout->insertWidget(3, PWRepeatEdit);
        setTabOrder(PWEdit, PWRepeatEdit);
        setTabOrder(PWRepeatEdit, OKBtn);
        OKBtn->setText(QStringLiteral("Apply"));
        // Apply starts disabled, and PWEditChange enables it once the first box holds text. An
        // empty repeat box is caught by the comparison instead.
        OKBtn->setEnabled(false);
    }

    connect(PWEdit, &QLineEdit::textChanged, this, &TPWFrm::PWEditChange);
    connect(OKBtn, &QPushButton::clicked, this, &TPWFrm::OKBtnClick);
    connect(Button2, &QPushButton::clicked, this, &TPWFrm::Button2Click);
}

bool TPWFrm::PasswordMatches() const
{
    return PasswordHash::matches(StoredPassword, PWEdit->text());
}

void TPWFrm::SavePassword()
{
    SharedSettings::writePassword(PasswordHash::hashPassword(PWEdit->text()));
}

void TPWFrm::OKBtnClick()
{
    if (ChangeMode) {
        // On a mismatch, only the repeat box is cleared, so the user retypes just the
        // confirmation.
        if (PWRepeatEdit->text() != PWEdit->text()) {
            Prompter::information(this, QStringLiteral("The two entries differ. Please type the new password twice."));
            PWRepeatEdit->clear();
            PWRepeatEdit->setFocus();
            return;
        }
        // The dialog is accepted only when guarded reports that the write went through. Otherwise
        // it stays open with both entries.
        if (guarded(this, [this] { SavePassword(); }))
            accept();
        return;
    }
    if (PasswordMatches()) {
        // A password an older settings file keeps in the clear gives way to its hash. A
        // failed write is shown; the user, who knew the password, still gets in.
        if (!StoredPassword.isEmpty() && !PasswordHash::isHash(StoredPassword))
            guarded(this, [this] { SavePassword(); });
        accept();
    } else {
        Prompter::information(this, QStringLiteral("Incorrect password"));
        // The next attempt starts from an empty box.
        PWEdit->clear();
        PWEdit->setFocus();
    }
}

void TPWFrm::Button2Click()
{
    reject();
}

void TPWFrm::PWEditChange()
{
    // In check mode, the button stays enabled whatever the box holds.
    if (ChangeMode)
        OKBtn->setEnabled(!PWEdit->text().isEmpty());
}

void TPWFrm::keyPressEvent(QKeyEvent *event)
{
    // Accepting these keys here stops QDialog's own handling from acting on them. Every other key,
    // including Escape, goes on to QDialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
