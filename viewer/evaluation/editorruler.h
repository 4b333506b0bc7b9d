#pragma once

#include <QWidget>

class EvaluationEditor;

// A ruler beside the evaluation editor: centimetres at the editor's zoom, following its
// scrolling, with the page margins shaded. Horizontal above the text, vertical beside it.
class EditorRuler : public QWidget
{
    Q_OBJECT

public:
    EditorRuler(Qt::Orientation orientation, EvaluationEditor *editor, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int Thickness = 20;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    EvaluationEditor *m_editor;
};
