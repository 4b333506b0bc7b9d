#pragma once

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Small builders shared by the property and size dialogs.
namespace DialogParts {

// A button that is never a default button (Enter does not press it), with its name.
QPushButton *button(const QString &text, const QString &name, QWidget *parent);
// A plain-text label (blanks and line breaks kept as written); name may be empty.
QLabel *label(const QString &text, QWidget *parent, const QString &name = {});
// A line edit with its name, announced to assistive technology by the label's text.
QLineEdit *entry(const QString &name, QLabel *buddy, QWidget *parent);
// When a text holds a character that a database cannot store (outside code page 1252),
// says so in an information box and returns true.
bool refuseUnstorable(QWidget *parent, const QStringList &texts);

} // namespace DialogParts
