/*
 * Creates the named menu actions and side-panel buttons of the editor window with their hints.
 */
#include "commandaction.h"

#include <QAction>
#include <QPushButton>

QAction *makeCommand(QObject *owner, const QString &text, const QString &name, const QString &hint)
{
    auto *action = new QAction(text, owner);
    action->setObjectName(name);
    // With an empty hint no status tip is set.
    if (!hint.isEmpty())
        action->setStatusTip(hint);
    return action;
}

QPushButton *makePanelButton(const QString &text, const QString &name, const QString &hint, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    // The button never becomes the default, so Enter typed in a panel does not press it.
    button->setAutoDefault(false);
    return button;
}
