/*
 * Builds the small widgets shared by the editor's dialogs. Each widget is given the passed parent,
 * so Qt deletes it along with its dialog. refuseUnstorable checks the texts in order and stops at
 * the first one that ByteWriter reports as unencodable.
 */
#include "dialogparts.h"

#include "bytestream.h"
#include "prompter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace DialogParts {

QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Both flags are cleared so that pressing Enter in an entry never clicks this button, not even
    // when it has focus inside a QDialog.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLabel *label(const QString &text, QWidget *parent, const QString &name)
{
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QLineEdit *entry(const QString &name, QLabel *buddy, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (buddy) {
        buddy->setBuddy(e);
        // Line breaks in the label become blanks so the accessible name reads as one phrase; for
        // example "Maximum\nlength" becomes "Maximum length".
        e->setAccessibleName(QString(buddy->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }
    return e;
}

bool refuseUnstorable(QWidget *parent, const QStringList &texts)
{
    for (const QString &text : texts) {
        const QString problem = ByteWriter::unencodableMessage(text);
        // An empty message means the text can be stored; only the first failing text is reported,
        // so the user sees a single box.
        if (!problem.isEmpty()) {
            Prompter::information(parent, problem);
            return true;
        }
    }
    return false;
}

} // namespace DialogParts
