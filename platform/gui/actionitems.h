#pragma once

#include <QString>
#include <QStyle>

class QAction;
class QIcon;
class QMenu;
class QObject;
class QPoint;
class QToolBar;
class QToolButton;

// Menu items and toolbar buttons with the object names that tests and assistive
// technology find them by. A hint is the button's tooltip (the caption when there is
// none) and its status-bar text; QStyle::SP_CustomBase stands for no icon.

QAction *addMenuItem(QMenu *menu, const char *objectName, const QString &caption);
QMenu *addSubMenu(QMenu *parent, const char *objectName, const QString &caption);
QAction *addToolButton(QToolBar *bar, const char *objectName, const QString &caption, const QString &hint,
                       QStyle::StandardPixmap icon = QStyle::SP_CustomBase);
QAction *addToolButton(QToolBar *bar, const char *objectName, const QString &caption, const QString &hint,
                       const QIcon &icon);
// A command that its owner keeps and the window puts into its menus and toolbars.
QAction *namedAction(QObject *parent, const char *objectName, const QString &caption, const QString &hint = {},
                     QStyle::StandardPixmap icon = QStyle::SP_CustomBase);

// Takes the hover frame from a toolbar button that the pointer (global position) is not
// on. After a menu or a dialog that opened from the button, Qt under X11 sends it no
// leave when the pointer has moved on: it keeps its frame, and a drop-down button looks
// pressed, until the pointer passes over it again. A button the pointer is on keeps it.
void dropStaleHover(QToolButton *button, const QPoint &pointer);
