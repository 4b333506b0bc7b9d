#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;

// The dialog of Currency > "Convert costs": the factor by which every cost is multiplied.
class TMCFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TMCFrm(QWidget *Owner = nullptr);

    QLineEdit *ConEdit = nullptr;
    QPushButton *OKBtn = nullptr;        // "Apply"
    QPushButton *SpTBXButton2 = nullptr; // "Cancel"

    // The factor typed, as a float; empty when the text is not a finite number.
    std::optional<float> Factor() const;

public slots:
    void ConEditChange();
    void OkBtnClick();
    void SpeedButton2Click();
};
