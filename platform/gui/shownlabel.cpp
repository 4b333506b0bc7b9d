/*
 * Builds plain-text QLabels under a parent; an empty name leaves the object name unset.
 */
#include "shownlabel.h"

#include <QLabel>

namespace ShownText {

QLabel *label(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

} // namespace ShownText
