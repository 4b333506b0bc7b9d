/*
 * Builds the widgets and layouts that the editor's dialogs share, so that their buttons, labels
 * and frames behave alike. Every button comes from button, which keeps Enter from pressing it. The
 * three frame builders create their buttons through it, hand them back by reference and lay them
 * out with buttonRow and fixedFrame. fixedFrame stacks the body above the buttons and fixes the
 * dialog's size to its contents. refuseUnstorable checks texts with ByteWriter before a dialog
 * stores them.
 */
#include "dialogparts.h"

#include "bytestream.h"
#include "prompter.h"
#include "shownlabel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace DialogParts {

QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Both flags are cleared: autoDefault alone would still let a focused button take Enter.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLabel *label(const QString &text, QWidget *parent, const QString &name)
{
    return ShownText::label(parent, name, text);
}

QLineEdit *entry(const QString &name, QLabel *buddy, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (buddy) {
        buddy->setBuddy(e);
        // The label's text is copied before the replace, so the label keeps its line breaks;
        // "Name\nof group" is announced as "Name of group".
        e->setAccessibleName(QString(buddy->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }
    return e;
}

bool refuseUnstorable(QWidget *parent, const QStringList &texts)
{
    // Only the first text with a problem is reported, so at most one box appears; an empty list
    // returns false.
    for (const QString &text : texts) {
        const QString problem = ByteWriter::unencodableMessage(text);
        if (!problem.isEmpty()) {
            Prompter::information(parent, problem);
            return true;
        }
    }
    return false;
}

QLabel *warningImage(QWidget *parent)
{
    auto *image = new QLabel(parent);
    image->setObjectName(QStringLiteral("WarningImage"));
    // The parent must not be null, because its style supplies the 32 by 32 warning icon.
    image->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    image->setFixedSize(32, 32);
    image->setAccessibleName(QStringLiteral("Warning"));
    return image;
}

QVBoxLayout *addPage(QStackedWidget *pages, const QString &name)
{
    auto *w = new QWidget(pages);
    w->setObjectName(name);
    pages->addWidget(w);
    // The layout is installed on the new page, which owns it.
    return new QVBoxLayout(w);
}

QGroupBox *radioGroup(const QString &title, const QString &name, const QStringList &items,
                      QButtonGroup *buttons, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto *column = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items[i], box);
        // With name "Kind", the radios are Kind0, Kind1 and so on, and their button IDs equal the
        // item index, so checkedId gives the chosen index (-1 when none is checked).
        radio->setObjectName(name + QString::number(i));
        buttons->addButton(radio, i);
        column->addWidget(radio);
    }
    return box;
}

void addFieldRows(QGridLayout *grid, std::initializer_list<std::pair<QWidget *, QWidget *>> rows)
{
    int row = 0;
    // Labels go into column 0 and fields into column 1, so the third pair lands in row 2.
    for (const auto &[label, field] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    }
}

QHBoxLayout *buttonRow(std::initializer_list<QWidget *> left, std::initializer_list<QWidget *> right)
{
    auto *row = new QHBoxLayout;
    for (QWidget *w : left)
        row->addWidget(w);
    // The stretch pushes the right-hand buttons to the far edge.
    row->addStretch();
    for (QWidget *w : right)
        row->addWidget(w);
    return row;
}

void fixedFrame(QWidget *dialog, QWidget *body, QLayout *buttons)
{
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(body);
    layout->addLayout(buttons);
    // SetFixedSize keeps the user from resizing the dialog and makes it follow its contents as
    // they change.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void fixedFrame(QWidget *dialog, QLayout *body, QLayout *buttons)
{
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(body);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void finishLastWizardFrame(QWidget *dialog, QWidget *pages, QPushButton *&Next, QPushButton *&Back,
                           QPushButton *&Cancel, QPushButton *&Finish, QPushButton *&Help)
{
    Next = button(QStringLiteral("Next"), QStringLiteral("NextBtn"), dialog);
    Back = button(QStringLiteral("Back"), QStringLiteral("BackBtn"), dialog);
    Cancel = button(QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), dialog);
    Finish = button(QStringLiteral("Apply"), QStringLiteral("FinishBtn"), dialog);
    Help = button(QStringLiteral("Help"), QStringLiteral("HelpBtn"), dialog);
    // Next, Back and Apply start disabled; the wizard enables them as its pages allow.
    for (QPushButton *b : {Next, Back, Finish})
        b->setEnabled(false);
    fixedFrame(dialog, pages, buttonRow({Back, Next}, {Finish, Cancel, Help}));
}

void helpFirstWizardFrame(QWidget *dialog, QWidget *pages, QPushButton *&Help, QPushButton *&Back,
                          QPushButton *&Next, QPushButton *&Cancel, QPushButton *&Apply)
{
    Help = button(QStringLiteral("Help"), QStringLiteral("HelpBtn"), dialog);
    Back = button(QStringLiteral("Back"), QStringLiteral("BackBtn"), dialog);
    Next = button(QStringLiteral("Next"), QStringLiteral("NextBtn"), dialog);
    Cancel = button(QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), dialog);
    Apply = button(QStringLiteral("Apply"), QStringLiteral("ApplyBtn"), dialog);
    for (QPushButton *b : {Next, Back, Apply})
        b->setEnabled(false);
    // Help stands alone at the left, and Apply comes last at the right.
    fixedFrame(dialog, pages, buttonRow({Help}, {Back, Next, Cancel, Apply}));
}

void listEditorFrame(QWidget *dialog, QWidget *list, QWidget *tabs, QPushButton *&Cancel,
                     QPushButton *&Apply, QPushButton *&Close, QPushButton *&Help)
{
    Cancel = button(QStringLiteral("Cancel"), QStringLiteral("CancelBtn"), dialog);
    Apply = button(QStringLiteral("Apply"), QStringLiteral("ApplyBtn"), dialog);
    Close = button(QStringLiteral("Save changes"), QStringLiteral("CloseBtn"), dialog);
    Help = button(QStringLiteral("Help"), QStringLiteral("HelpBtn"), dialog);
    Apply->setEnabled(false);
    // Apply and Save changes start disabled, leaving only Cancel and Help usable at first.
    Close->setEnabled(false);
    auto *top = new QHBoxLayout;
    top->addWidget(list);
    // The tabs take all the extra width, so the list keeps its own size.
    top->addWidget(tabs, 1);
    fixedFrame(dialog, top, buttonRow({Help}, {Apply, Close, Cancel}));
}

} // namespace DialogParts
