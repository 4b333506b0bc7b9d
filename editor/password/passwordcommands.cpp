/*
 * This file holds the Password menu's two actions and a cached "use password" flag. FormCreate
 * loads the flag into m_required, Password1Click sets the check mark from it, Unlock runs a
 * check-mode TPWFrm, and Changepassword1Click runs a change-mode one.
 */
#include "passwordcommands.h"

#include "commandaction.h"
#include "errorguard.h"
#include "password.h"
#include "sharedsettings.h"

#include <QAction>
#include <QWidget>

PasswordCommands::PasswordCommands(QWidget *owner)
    : QObject(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("PasswordCommands"));
    Changepassword1 = makeCommand(this, QStringLiteral("Change password"), QStringLiteral("Changepassword1"));
    Usepassword1 = makeCommand(this, QStringLiteral("Use password"), QStringLiteral("Usepassword1"));
    Usepassword1->setCheckable(true);
    connect(Changepassword1, &QAction::triggered, this, &PasswordCommands::Changepassword1Click);
    connect(Usepassword1, &QAction::triggered, this, &PasswordCommands::Usepassword1Click);
}

QList<QAction *> PasswordCommands::passwordItems() const
{
    return {Changepassword1, Usepassword1};
}

bool PasswordCommands::ReadUsePassword() const
{
    // Without a settings file, the lock counts as off.
    return SharedSettings::fileExists() && SharedSettings::usePassword();
}

void PasswordCommands::WriteUsePassword(bool Value)
{
    SharedSettings::writeUsePassword(Value);
}

void PasswordCommands::FormCreate()
{
    m_required = ReadUsePassword();
}

bool PasswordCommands::Unlock()
{
    TPWFrm dialog(m_owner, false);
    return dialog.exec() == QDialog::Accepted;
}

void PasswordCommands::Password1Click()
{
    Usepassword1->setChecked(m_required);
}

void PasswordCommands::Changepassword1Click()
{
    TPWFrm dialog(m_owner, true);
    // The result is not read: the dialog itself writes the new hash before it accepts.
    dialog.exec();
}

void PasswordCommands::Usepassword1Click()
{
    const bool value = !m_required;
    // m_required changes only after the write succeeds. The check mark that QAction toggled on its
    // own is then reset from it, so a failed write leaves both as they were.
    guarded(m_owner, [&] {
        WriteUsePassword(value);
        m_required = value;
    });
    Usepassword1->setChecked(m_required);
}
