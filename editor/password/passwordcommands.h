#pragma once

#include <QList>
#include <QObject>

class QAction;
class QWidget;

// The password lock: the "use password" setting, the password asked for at start-up, and
// Password > "Change password" and "Use password".
class PasswordCommands : public QObject
{
    Q_OBJECT
public:
    explicit PasswordCommands(QWidget *owner);

    // What the window places: the items of the Password menu (Changepassword1, Usepassword1).
    QList<QAction *> passwordItems() const;

    // The "use password" setting: read at start-up, written by "Use password".
    bool ReadUsePassword() const;
    void WriteUsePassword(bool Value);
    // Reads the setting into PasswordRequired.
    void FormCreate();
    bool PasswordRequired() const { return m_required; }
    // Asks for the password; true when the right one was given.
    bool Unlock();

public slots:
    void Password1Click();
    void Changepassword1Click();
    void Usepassword1Click();

private:
    QWidget *m_owner;
    bool m_required = false;
    QAction *Changepassword1 = nullptr;
    QAction *Usepassword1 = nullptr;
};
