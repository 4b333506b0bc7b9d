#pragma once

#include <QStyledItemDelegate>

// Paints the rows of the search form's property list: a white row, a silver divider 120
// pixels left of the list's right edge, the property's name before it (a selected name
// painted as the material list paints a selected material under the current skin) and
// the wanted level's text in red 10 pixels right of it.
class SearchPropDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The level text of a row (item data).
    static constexpr int LevelTextRole = Qt::UserRole + 10;
    // Distance of the divider from the list's right edge, and of the level text from it.
    static constexpr int LevelColumnWidth = 120;
    static constexpr int LevelTextIndent = 10;

    explicit SearchPropDelegate(QObject *parent = nullptr);

    // The divider's x for a list whose rows are width pixels wide.
    static int dividerX(int width) { return width - LevelColumnWidth; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
