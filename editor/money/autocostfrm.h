#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The dialog of the "Cost" button: width and thickness of a strip whose cost per metre is
// worked out from the material's cost per cubic metre.
class TAutoCostFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TAutoCostFrm(QWidget *Owner = nullptr);

    QLineEdit *WidthEdit = nullptr;
    QLineEdit *HeightEdit = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *OKBtn = nullptr; // "Add to costs"

    // True when both texts are 32-bit integers.
    bool SizesValid() const;
    // The typed width and thickness (0 when not valid).
    qint32 Width() const;
    qint32 Thickness() const;

public slots:
    void WidthEditChange();
    void OKBtnClick();
    void CancelBtnClick();
};
