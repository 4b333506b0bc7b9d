/*
 * Builds menu items, submenus, toolbar actions and standalone commands, each given the object name
 * passed in. Toolbar actions, and commands given a hint, get their tooltip and status tip through
 * setHint. dropStaleHover clears a toolbar button's hover mark when the pointer is elsewhere.
 */
#include "actionitems.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// The tooltip falls back to the caption when hint is empty, while the status tip takes hint as it
// is, so an empty hint leaves the status bar blank.
void setHint(QAction *action, const QString &caption, const QString &hint)
{
    action->setToolTip(hint.isEmpty() ? caption : hint);
    action->setStatusTip(hint);
}

} // namespace

QAction *addMenuItem(QMenu *menu, const char *objectName, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(objectName));
    return action;
}

QMenu *addSubMenu(QMenu *parent, const char *objectName, const QString &caption)
{
    QMenu *menu = parent->addMenu(caption);
    menu->setObjectName(QLatin1String(objectName));
    return menu;
}

QAction *addToolButton(QToolBar *bar, const char *objectName, const QString &caption, const QString &hint,
                       QStyle::StandardPixmap icon)
{
    // SP_CustomBase is read as no icon, so the action gets its caption alone; any other value asks
    // the bar's style for that standard icon.
    QAction *action = icon == QStyle::SP_CustomBase ? bar->addAction(caption)
                                                    : bar->addAction(bar->style()->standardIcon(icon), caption);
    action->setObjectName(QLatin1String(objectName));
    setHint(action, caption, hint);
    return action;
}

QAction *addToolButton(QToolBar *bar, const char *objectName, const QString &caption, const QString &hint,
                       const QIcon &icon)
{
    QAction *action = bar->addAction(icon, caption);
    action->setObjectName(QLatin1String(objectName));
    setHint(action, caption, hint);
    return action;
}

QAction *namedAction(QObject *parent, const char *objectName, const QString &caption, const QString &hint,
                     QStyle::StandardPixmap icon)
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(QLatin1String(objectName));
    if (icon != QStyle::SP_CustomBase)
        action->setIcon(QApplication::style()->standardIcon(icon));
    // Unlike the toolbar helpers, setHint runs only for a non-empty hint, so a command without one
    // keeps the tooltip and status tip QAction gives it by itself.
    if (!hint.isEmpty())
        setHint(action, caption, hint);
    return action;
}

void dropStaleHover(QToolButton *button, const QPoint &pointer)
{
    if (!button)
        return;
    // The global pointer is mapped into the button's coordinates. Only a button Qt still marks as
    // under the mouse, whose rectangle misses the pointer, loses the mark; update() then repaints
    // it without the frame.
    if (button->testAttribute(Qt::WA_UnderMouse) && !button->rect().contains(button->mapFromGlobal(pointer))) {
        button->setAttribute(Qt::WA_UnderMouse, false);
        button->update();
    }
}
