/*
 * Backs the list view with a private flat model that holds Row values in one vector. Rows are
 * addressed by index, as in a list widget. Readers check the index through has() and return
 * defaults for missing rows. Changes go through setData, replace, append, remove and move, each
 * wrapped in the model's change notifications so the view stays in step. The constructor turns the
 * selection model's current-row changes into currentRowChanged and the model's dataChanged ranges
 * into rowChanged.
 */
#include "materiallistview.h"

#include "material.h"

#include <QAbstractListModel>

#include <algorithm>

class MaterialListView::Model : public QAbstractListModel
{
public:
    Model(QObject *parent, bool ticks)
        : QAbstractListModel(parent), ticks(ticks)
    {
    }

    std::vector<Row> rows;
    const bool ticks;

    // A negative row is rejected before the cast, so -1 from currentRow() is never read as a huge
    // index.
    bool has(int row) const { return row >= 0 && size_t(row) < rows.size(); }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The list is flat: a valid parent has no child rows.
        return parent.isValid() ? 0 : int(rows.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || !has(index.row()))
            return {};
        const Row &row = rows[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return row.text;
        case Qt::CheckStateRole:
            // A list made without ticks returns no check state, so the view draws no box.
            return ticks ? QVariant(int(row.tick)) : QVariant();
        case MaterialRole:
            // Readers of MaterialRole cast the void pointer back to TXMaterial.
            return QVariant::fromValue(static_cast<void *>(row.material));
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        // What a list widget's item has.
        const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
        // Only a ticked list is user-checkable, so clicks on a box arrive here as CheckStateRole
        // setData calls.
        return ticks ? flags | Qt::ItemIsUserCheckable : flags;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || !has(index.row()))
            return false;
        Row &row = rows[size_t(index.row())];
        QList<int> roles;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            QString text = value.toString();
            // An unchanged text succeeds without dataChanged, so rowChanged fires only on a real
            // change.
            if (row.text == text)
                return true;
            row.text = std::move(text);
            roles = {Qt::DisplayRole, Qt::EditRole};
            break;
        }
        case Qt::CheckStateRole: {
            if (!ticks)
                return false;
            // The value is the check state as an int, for example 2 for Qt::Checked.
            const auto tick = Qt::CheckState(value.toInt());
            if (row.tick == tick)
                return true;
            row.tick = tick;
            roles = {Qt::CheckStateRole};
            break;
        }
        default:
            return false;
        }
        // The constructor's dataChanged handler turns this one-row range into a single rowChanged.
        emit dataChanged(index, index, roles);
        return true;
    }

    void replace(std::vector<Row> fresh)
    {
        // A reset makes views drop the current index and the selection, so no row is current
        // afterwards.
        beginResetModel();
        rows = std::move(fresh);
        endResetModel();
    }

    void append(Row row)
    {
        // The new row's index is the old count.
        const int at = rowCount();
        beginInsertRows({}, at, at);
        rows.push_back(std::move(row));
        endInsertRows();
    }

    void remove(int row)
    {
        // The caller passes a valid row; removeRow checks it.
        beginRemoveRows({}, row, row);
        rows.erase(rows.begin() + row);
        endRemoveRows();
    }

    void move(int from, int to)
    {
        // The destination is the row the moved one goes before, counted before the move.
        if (!beginMoveRows({}, from, from, {}, to > from ? to + 1 : to))
            return;
        // Example with rows A B C D: moving 1 to 3 passes destination 4 and rotates rows 1 to 3
        // into A C D B; moving 3 to 1 passes destination 1 and gives A D B C.
        if (from < to)
            std::rotate(rows.begin() + from, rows.begin() + from + 1, rows.begin() + to + 1);
        else
            std::rotate(rows.begin() + to, rows.begin() + from, rows.begin() + from + 1);
        endMoveRows();
    }
};

MaterialListView::MaterialListView(QWidget *parent, Ticks ticks)
    : QListView(parent), m_model(new Model(this, ticks == Ticks::Shown))
{
    setModel(m_model);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { emit currentRowChanged(current.row()); });
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                    emit rowChanged(row);
            });
}

int MaterialListView::count() const
{
    return int(m_model->rows.size());
}

int MaterialListView::currentRow() const
{
    return currentIndex().row();
}

void MaterialListView::setCurrentRow(int row)
{
    // As a list widget does, by its selection mode.
    const QModelIndex index = m_model->index(row);
    switch (selectionMode()) {
    case SingleSelection:
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        break;
    case NoSelection:
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        break;
    default:
        // Other modes select the row while keeping any existing selection.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::SelectCurrent);
        break;
    }
}

TXMaterial *MaterialListView::material(int row) const
{
    return m_model->has(row) ? m_model->rows[size_t(row)].material : nullptr;
}

QString MaterialListView::text(int row) const
{
    return m_model->has(row) ? m_model->rows[size_t(row)].text : QString();
}

Qt::CheckState MaterialListView::checkState(int row) const
{
    return m_model->has(row) ? m_model->rows[size_t(row)].tick : Qt::Unchecked;
}

void MaterialListView::setText(int row, const QString &text)
{
    // An out-of-range row gives an invalid index, which setData refuses, so nothing happens.
    m_model->setData(m_model->index(row), text, Qt::DisplayRole);
}

void MaterialListView::setCheckState(int row, Qt::CheckState state)
{
    // When ticks are off, setData refuses CheckStateRole and the call does nothing.
    m_model->setData(m_model->index(row), int(state), Qt::CheckStateRole);
}

int MaterialListView::findRow(const QString &text) const
{
    // Linear scan with an exact, case-sensitive comparison.
    for (size_t i = 0; i < m_model->rows.size(); ++i)
        if (m_model->rows[i].text == text)
            return int(i);
    return -1;
}

void MaterialListView::append(TXMaterial *material, const QString &text, Qt::CheckState tick)
{
    m_model->append(Row{text, material, tick});
}

void MaterialListView::setRows(std::vector<Row> rows)
{
    m_model->replace(std::move(rows));
}

void MaterialListView::setMaterials(const QList<TXMaterial *> &materials)
{
    std::vector<Row> rows;
    rows.reserve(size_t(materials.size()));
    for (TXMaterial *material : materials)
        rows.push_back({material->Name, material});
    m_model->replace(std::move(rows));
}

void MaterialListView::removeRow(int row)
{
    // Rows out of range are ignored.
    if (m_model->has(row))
        m_model->remove(row);
}

void MaterialListView::moveRow(int from, int to)
{
    // Out-of-range or equal indices are ignored, so Model::move always gets a valid from and to
    // that differ.
    if (m_model->has(from) && m_model->has(to) && from != to)
        m_model->move(from, to);
}

void MaterialListView::clear()
{
    m_model->replace({});
}
