#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

// Small builders shared by the editor's dialogs (properties, sizes, groups, materials).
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

// The warning sign of a dialog that asks for caution ("WarningImage").
QLabel *warningImage(QWidget *parent);
// A named page added to a wizard's pages; returns the page's column layout.
QVBoxLayout *addPage(QStackedWidget *pages, const QString &name);
// A titled, named box of radio buttons, one per item (named name0, name1, …), each added
// to buttons with its item index as ID.
QGroupBox *radioGroup(const QString &title, const QString &name, const QStringList &items,
                      QButtonGroup *buttons, QWidget *parent);
// Puts label and field pairs into grid, one pair a row from row 0.
void addFieldRows(QGridLayout *grid, std::initializer_list<std::pair<QWidget *, QWidget *>> rows);
// A row of buttons: the left ones, a stretch, then the right ones.
QHBoxLayout *buttonRow(std::initializer_list<QWidget *> left, std::initializer_list<QWidget *> right);
// The dialog's layout: body above the button row, the dialog sized to its contents.
void fixedFrame(QWidget *dialog, QWidget *body, QLayout *buttons);
void fixedFrame(QWidget *dialog, QLayout *body, QLayout *buttons);

// The frame of a paged wizard: its pages above the button row, Next, Back and the
// finishing "Apply" disabled; the buttons come back through the references.
// The new-property and new-size wizards: Back Next … Apply ("FinishBtn") Cancel Help.
void finishLastWizardFrame(QWidget *dialog, QWidget *pages, QPushButton *&Next, QPushButton *&Back,
                           QPushButton *&Cancel, QPushButton *&Finish, QPushButton *&Help);
// The group and material wizards: Help … Back Next Cancel Apply ("ApplyBtn").
void helpFirstWizardFrame(QWidget *dialog, QWidget *pages, QPushButton *&Help, QPushButton *&Back,
                          QPushButton *&Next, QPushButton *&Cancel, QPushButton *&Apply);
// The edit-property and edit-size frame: list beside tabs, under them Help … Apply
// "Save changes" ("CloseBtn") Cancel, Apply and Save changes disabled.
void listEditorFrame(QWidget *dialog, QWidget *list, QWidget *tabs, QPushButton *&Cancel,
                     QPushButton *&Apply, QPushButton *&Close, QPushButton *&Help);

} // namespace DialogParts
