#pragma once

#include <QObject>

class QLineEdit;

// The key filter of the maximum-size entries: of the keys that type a character only the
// digits, "." and the locale's decimal separator reach the entry (editing and movement
// keys pass). Pasted text is not filtered; the reader refuses what is not a number.
class MaxSizeKeyFilter : public QObject
{
    Q_OBJECT
public:
    explicit MaxSizeKeyFilter(QObject *parent = nullptr) : QObject(parent) {}
    // Installs a filter owned by the entry.
    static void install(QLineEdit *entry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
