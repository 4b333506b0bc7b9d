/*
 * Filters typed characters for the maximum-size entries. install parents a filter to its entry,
 * and eventFilter swallows printable key presses that are not one digit or a decimal separator.
 */
#include "maxsizekeyfilter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

void MaxSizeKeyFilter::install(QLineEdit *entry)
{
    // The entry is the filter's parent, so Qt deletes the filter along with the entry.
    entry->installEventFilter(new MaxSizeKeyFilter(entry));
}

bool MaxSizeKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool passes = text.size() == 1
                                && ((text.at(0) >= u'0' && text.at(0) <= u'9') || text == QStringLiteral(".")
                                    || text == QLocale().decimalPoint());
            // Returning true consumes the key, so typing "a" never reaches the entry, while "7"
            // goes on to the default handling.
            if (!passes)
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
