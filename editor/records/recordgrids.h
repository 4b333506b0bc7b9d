#pragma once

#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class QTableWidget;

// The cell drawing of the editor's two record grids (`PropGrid`, `SizeGrid`) and their
// cell editors. Row 0 and column 0 are painted as fixed cells; the cells that the user
// changes are drawn red (the property values, the costs). The cost cell's editor admits
// only digits and "." (typed or pasted) and drops Enter and Escape, so that what is typed
// stays in the cell.
class RecordGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    enum class Kind { Properties, Sizes };

    RecordGridDelegate(Kind kind, QTableWidget *grid);

    Kind kind() const { return m_kind; }

    // Whether the cell is drawn red.
    bool isRedCell(int row, int column) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;

    // The cell editor that is open, if any.
    QWidget *openEditor() const { return m_editor; }
    // Puts the open editor's text into its cell and closes it.
    void commitOpenEditor();

    // The character keys that a cost cell takes: digits, "." and Backspace.
    static bool isCostKey(const QString &text);

signals:
    // The text of an open cell editor changed (typing, pasting, deleting).
    void cellTextEdited(int row, int column, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Kind m_kind;
    QTableWidget *m_grid;
    mutable QPointer<QWidget> m_editor;
};

// Makes every column of a record grid at least as wide as its widest text (the header row
// included) needs in the grid's font, drawn as RecordGridDelegate draws it; a column never
// gets narrower than its width in minimumWidths.
void fitColumnsToTexts(QTableWidget *grid, const QList<int> &minimumWidths);

// The drawing of the "Properties" and "Sizes" side lists: the rows that the shown material
// lacks are grey and struck out (struck out and black on the selected row).
class SideListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // has(ID): the shown material has the property (size) with that ID.
    SideListDelegate(std::function<bool(qint32)> has, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    std::function<bool(qint32)> m_has;
};
