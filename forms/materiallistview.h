#pragma once

#include <QList>
#include <QListView>
#include <QString>

#include <vector>

class TXMaterial;

// A list of materials, as both programs show one: one row per material with the text it
// shows and its tick, kept in one vector (a list widget makes two allocations of its own
// for every row, which for a database of millions of materials took more memory than the
// materials). The text is the material's name as last listed (in the editor a name being
// edited shows its old text until Update); given the name itself, it shares the name's
// characters. Each row gives its material (not owned) as MaterialRole data.
//
// Rows are checkable as a list widget's items are, unless the list is made without ticks;
// the calls that mirror a list widget's behave as those do.
class MaterialListView : public QListView
{
    Q_OBJECT
public:
    struct Row {
        QString text;
        TXMaterial *material = nullptr;
        Qt::CheckState tick = Qt::Unchecked;
    };

    enum class Ticks { Shown, None };
    // The data role of a row's material: a void pointer to it.
    static constexpr int MaterialRole = Qt::UserRole;

    explicit MaterialListView(QWidget *parent = nullptr, Ticks ticks = Ticks::Shown);

    int count() const;
    int currentRow() const;
    void setCurrentRow(int row);
    // The row's material, text or tick; nullptr, an empty text or Unchecked when there is
    // no such row.
    TXMaterial *material(int row) const;
    QString text(int row) const;
    Qt::CheckState checkState(int row) const;
    void setText(int row, const QString &text);
    // As a click on the row's tick does: rowChanged when the tick changes.
    void setCheckState(int row, Qt::CheckState state);
    // The first row showing exactly text, -1 with none.
    int findRow(const QString &text) const;

    void append(TXMaterial *material, const QString &text, Qt::CheckState tick = Qt::Unchecked);
    // Replaces every row; no row is current then.
    void setRows(std::vector<Row> rows);
    // Replaces every row by one for each material, showing its name, unticked.
    void setMaterials(const QList<TXMaterial *> &materials);
    void removeRow(int row);
    // The row at from goes to to (its index once moved); it stays current if it was.
    void moveRow(int from, int to);
    void clear();

signals:
    void currentRowChanged(int currentRow);
    // The row's text or tick changed (a list widget's itemChanged).
    void rowChanged(int row);

private:
    class Model;
    Model *m_model;
};
