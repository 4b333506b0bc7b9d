#pragma once

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QLineEdit>
#include <QWidget>

class QToolButton;

// The grid of the cutting-list view. Table row r shows item r of the list; the last
// row is the Total row (or the one empty row of an empty list). The horizontal header
// holds the captions.
class CutGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit CutGrid(QWidget *parent = nullptr);

    // Ends the edit of a cell, if one is open, keeping what was typed.
    void finishEditing();
    // Closes the editor of a cell, if one is open, without taking what it holds.
    void discardEditing();

signals:
    // A mouse button was pressed in the grid (after the grid has moved its selection).
    void mousePressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// The quantity cell's editor: a line edit with up and down buttons at its right end
// (and the Up and Down keys), which step the number by one, never below 1.
class QuantityEditor : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr int ButtonWidth = 14;

    explicit QuantityEditor(QWidget *parent = nullptr);

    // The quantity that stepping starts from while the text is not a number.
    void setStoredQuantity(int quantity) { m_stored = quantity; }
    void step(int by);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    // A step changed the value.
    void stepped(int value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_up;
    QToolButton *m_down;
    int m_stored = 1;
};

// Editors of the grid: a line edit for the description (column 1), the quantity editor
// for "no. off" (column 3).
class CutGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int DescriptionColumn = 1;
    static constexpr int QuantityColumn = 3;

    explicit CutGridDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // The editor open now, or null.
    QWidget *openEditor() const { return m_editor; }

signals:
    // Every change the user makes to a description (each keystroke).
    void descriptionEdited(int row, const QString &text);
    // A step of the quantity editor: the new value.
    void quantityStepped(int row, int value);
    // The quantity editor closed with this text.
    void quantityEntered(int row, const QString &text);
    // The text of an editor changed (the grid widens the column to fit).
    void editorTextChanged(int column, const QString &text, QWidget *editor);

private:
    mutable QPointer<QWidget> m_editor;
};
