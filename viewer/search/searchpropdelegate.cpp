/*
 * Paints one row of the search form's property list under one saved painter state: a white fill
 * and a silver divider placed from the view's width, then the property name elided to fit left of
 * the divider, then the row's LevelTextRole text in red to the right of it. A selected name takes
 * its fill and colour from materialItemLookFor, so it matches the material list under the current
 * skin.
 */
#include "searchpropdelegate.h"

#include "browselists.h"
#include "skins.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyle>

SearchPropDelegate::SearchPropDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void SearchPropDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QRect row = opt.rect;
    // The divider stands at a fixed distance from the list's right edge.
    const auto *view = qobject_cast<const QAbstractItemView *>(opt.widget);
    // Without an item view, the row's right edge serves as the width; a viewport 300 pixels wide
    // puts the divider at x 180.
    const int width = view ? view->viewport()->width() : row.left() + row.width();
    const int divider = dividerX(width);

    painter->save();
    painter->fillRect(row, Qt::white);
    painter->setPen(QColor(0xC0, 0xC0, 0xC0));
    // The line reaches one pixel past the row's exclusive bottom, into the top of the next row.
    painter->drawLine(divider, row.top(), divider, row.top() + row.height() + 1);

    QRect nameArea = row;
    nameArea.setRight(divider - 1);
    QColor nameColour = Qt::black;
    if (opt.state.testFlag(QStyle::State_Selected)) {
        // Asked for an available, selected item, the look varies only with the skin: the palette
        // highlight for "Default", the style's item panel otherwise.
        const bool defaultSkin = Skins::current() == QLatin1String("Default");
        const MaterialItemLook look = materialItemLookFor(true, true, defaultSkin, opt.palette);
        if (look.Background == MaterialItemLook::Fill::Highlight) {
            painter->fillRect(nameArea, opt.palette.color(QPalette::Highlight));
        } else {
            QStyleOptionViewItem panel(opt);
            panel.rect = nameArea;
            const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
            style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, opt.widget);
        }
        nameColour = look.Text;
    }

    painter->setFont(opt.font);
    const QFontMetrics metrics(opt.font);
    painter->setPen(nameColour);
    // qMax keeps the elide width at zero when the list is narrower than the level column.
    const QString name = metrics.elidedText(opt.text, Qt::ElideRight, qMax(0, nameArea.width()));
    painter->drawText(nameArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);

    const QString level = index.data(LevelTextRole).toString();
    if (!level.isEmpty()) {
        QRect levelArea = row;
        levelArea.setLeft(divider + LevelTextIndent);
        painter->setPen(QColor(0xFF, 0x00, 0x00));
        painter->drawText(levelArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, level);
    }
    painter->restore();
}
