#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// "Size not available": asks whether to change the entered size or use it anyway.
// Modal results: ChangeSize (4), UseAnyway (1); Escape and the close box give 2, which
// the entry dialog treats as "use it anyway".
class TBadSizeFrm : public QDialog
{
    Q_OBJECT
public:
    enum Result { UseAnyway = 1, Closed = 2, ChangeSize = 4 };
    // The space between the texts and the window's edge.
    static constexpr int TextMargin = 18;

    // message: the text of the warning; a "\r" in it breaks the line.
    TBadSizeFrm(QWidget *parent, const QString &message);

    QLabel *Label1, *Label2;
    QPushButton *SpTBXSpeedButton1, *SpTBXSpeedButton2;

public slots:
    void reject() override;
};
