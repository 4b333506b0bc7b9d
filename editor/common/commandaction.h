#pragma once

#include <QString>

class QAction;
class QObject;

// A command of the editor's features (a menu item or a toolbar button), owned by owner,
// with its object name and, when given, a status-bar hint.
QAction *makeCommand(QObject *owner, const QString &text, const QString &name, const QString &hint = {});

class QPushButton;
class QWidget;

// A button of a side panel of the editor window: never a default button, with its object
// name and its hint as tool tip and status-bar hint.
QPushButton *makePanelButton(const QString &text, const QString &name, const QString &hint, QWidget *parent);
