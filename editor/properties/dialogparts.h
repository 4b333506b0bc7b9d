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

// The buttons of a paged wizard, Next, Back and Finish disabled.
struct WizardButtons {
    QPushButton *Next = nullptr;
    QPushButton *Back = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *Finish = nullptr;
    QPushButton *Help = nullptr;
    QHBoxLayout *Row = nullptr;
};
// The new-property and new-size wizards: Back Next … Apply ("FinishBtn") Cancel Help.
WizardButtons finishLastWizardButtons(QWidget *dialog);
// The group and material wizards: Help … Back Next Cancel Apply ("ApplyBtn").
WizardButtons helpFirstWizardButtons(QWidget *dialog);

// The buttons of an editor that shows a list beside its tabs.
struct ListEditorButtons {
    QPushButton *Cancel = nullptr;
    QPushButton *Apply = nullptr;
    QPushButton *Close = nullptr;
    QPushButton *Help = nullptr;
};
// The edit-property and edit-size frame: list beside tabs, under them Help … Apply
// "Save changes" ("CloseBtn") Cancel, Apply and Save changes disabled.
ListEditorButtons listEditorFrame(QWidget *dialog, QWidget *list, QWidget *tabs);

} // namespace DialogParts
