/*
 * Builds and fills the browse view's lists and decides how material rows are drawn.
 * groupListEntries and materialsOfGroup turn the configuration and the material list into plain
 * lists. The fill functions put entries into QListWidgets through refill and store each group's or
 * size's ID under ItemIdRole, which ItemID reads back. materialItemLookFor picks a material row's
 * fill and text colour from availability, selection and skin; MaterialItemDelegate paints with it
 * at a fixed row height, and the search form's delegate uses the same function. listWidthFor adds
 * frame, margins and scroll bar to a text width.
 */
#include "browselists.h"

#include "listfill.h"

#include "configuration.h"
#include "material.h"
#include "materiallist.h"
#include "materiallistview.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QStyle>

namespace {

// The height that sizeHint returns for every material row, whatever the font.
constexpr int ItemHeight = 16;

} // namespace

QList<GroupListEntry> groupListEntries(const TConfiguration &config)
{
    QList<GroupListEntry> entries;
    // One slot more than the groups, for the leading "All materials" entry whose ID 0
    // materialsOfGroup reads as no filter.
    entries.reserve(config.GroupCount() + 1);
    entries.append({QStringLiteral("All materials"), 0});
    for (int i = 0; i < config.GroupCount(); ++i)
        entries.append({config.GroupName(i), config.GroupID(i)});
    return entries;
}

QList<TXMaterial *> materialsOfGroup(const TMaterialList &materials, qint32 groupID)
{
    QList<TXMaterial *> result;
    // Only the unfiltered case knows its size in advance: 40 materials reserve 40 slots.
    if (groupID == 0)
        result.reserve(materials.Count());
    for (const auto &entry : materials) {
        if (groupID == 0 || entry.Object->GroupID == groupID)
            result.append(entry.Object.get());
    }
    return result;
}

QString infoLabelText(const TXMaterial &material, int materialCount)
{
    // The zero-based ListIndex is shifted by one in 64-bit arithmetic: index 2 among 40 materials
    // reads "3 of 40".
    return QString::number(qint64(material.ListIndex) + 1) + QLatin1String(" of ")
           + QString::number(materialCount);
}

void setupBrowseListbox(QListView *list)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    list->setFont(font);
    // Uniform sizes let the view measure one row for all of them; fillSizeListbox turns this off
    // for its own list.
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
}

namespace {

// Replaces the list's items by count new ones made by makeItem(i), with painting held
// back until the list is complete; no entry is selected afterwards.
template <typename MakeItem>
void refill(QListWidget *list, int count, MakeItem makeItem)
{
    list->clear();
    ListFill::append(list, count, makeItem);
    list->setCurrentRow(-1);
}

} // namespace

void fillGroupListbox(QListWidget *list, const TConfiguration &config)
{
    fillGroupListbox(list, groupListEntries(config));
}

void fillGroupListbox(QListWidget *list, const QList<GroupListEntry> &entries)
{
    refill(list, int(entries.size()), [&](int i) {
        auto *item = new QListWidgetItem(entries[i].Name);
        // This ID is what ItemID returns for the item; 0 marks "All materials".
        item->setData(ItemIdRole, entries[i].ID);
        return item;
    });
}

void fillSizeListbox(QListWidget *list, const QList<StockSizeRow> &rows)
{
    // Size texts differ much in length and the list is short: every row is measured, so
    // that a long row gets a scroll bar instead of losing its price to an ellipsis.
    list->setUniformItemSizes(false);
    refill(list, int(rows.size()), [&](int i) {
        auto *item = new QListWidgetItem(rows[i].Text);
        item->setData(ItemIdRole, rows[i].SizeID);
        return item;
    });
}

qint32 ItemID(const QListWidgetItem *item)
{
    if (!item)
        return -1;
    bool ok = false;
    // Data that is missing or does not convert to an int gives -1, as a null item does.
    const qint32 id = item->data(ItemIdRole).toInt(&ok);
    return ok ? id : -1;
}

const QColor UnavailableSelectedColour(0xA0, 0x00, 0x00);

MaterialItemLook materialItemLookFor(bool available, bool selected, bool defaultSkin,
                                     const QPalette &palette)
{
    MaterialItemLook look;
    // Italic depends on availability alone, whatever the selection or skin.
    look.Italic = !available;
    if (!selected) {
        look.Background = MaterialItemLook::Fill::Base;
        look.Text = palette.color(QPalette::Text);
    } else if (defaultSkin) {
        look.Background = MaterialItemLook::Fill::Highlight;
        look.Text = palette.color(QPalette::HighlightedText);
    } else {
        look.Background = MaterialItemLook::Fill::StylePanel;
        look.Text = QColor(Qt::black);
    }
    // Availability is applied after the selection look and overrides it: red on the base fill when
    // not selected, white on UnavailableSelected when selected, on any skin.
    if (!available && !selected) {
        look.Text = QColor(Qt::red);
    } else if (!available) {
        // Red on the selection colour is hard to read.
        look.Background = MaterialItemLook::Fill::UnavailableSelected;
        look.Text = QColor(Qt::white);
    }
    return look;
}

MaterialItemDelegate::MaterialItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void MaterialItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // A row with no material attached is painted as available.
    const auto *material = static_cast<const TXMaterial *>(index.data(MaterialListView::MaterialRole).value<void *>());
    const bool available = !material || material->Available;
    const bool selected = opt.state.testFlag(QStyle::State_Selected);
    const MaterialItemLook look = materialItemLookFor(available, selected, m_defaultSkin, opt.palette);

    painter->save();
    switch (look.Background) {
    case MaterialItemLook::Fill::Base:
        painter->fillRect(opt.rect, opt.palette.color(QPalette::Base));
        break;
    case MaterialItemLook::Fill::Highlight:
        painter->fillRect(opt.rect, opt.palette.color(QPalette::Highlight));
        break;
    case MaterialItemLook::Fill::UnavailableSelected:
        painter->fillRect(opt.rect, UnavailableSelectedColour);
        break;
    case MaterialItemLook::Fill::StylePanel: {
        const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);
        break;
    }
    }
    QFont font = opt.font;
    font.setItalic(look.Italic);
    painter->setFont(font);
    painter->setPen(look.Text);
    const QFontMetrics metrics(font);
    // The rectangle's bottom edge as an exclusive coordinate, as the item is laid out.
    const int bottom = opt.rect.top() + opt.rect.height();
    // The font's line box is centred in the row: at top 0 with height 16 and a 15-pixel line, y is
    // (0 + 16 - 15) / 2 = 0 by integer division, and the baseline then sits one ascent below y, 2
    // pixels in from the left.
    const int y = (opt.rect.top() + bottom - metrics.height()) / 2;
    painter->drawText(QPoint(opt.rect.left() + 2, y + metrics.ascent()), opt.text);
    painter->restore();
}

QSize MaterialItemDelegate::sizeHint(const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The width still comes from the base class; only the height is forced.
    size.setHeight(ItemHeight);
    return size;
}

int listWidthFor(const QListView *list, int widestText)
{
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // The item's own margins on both sides, as the view's style draws them.
    const int itemMargins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 2);
    // For example text 200, margins 6, a 1-pixel frame on both sides and a 16-pixel scroll bar
    // give 224.
    return widestText + itemMargins + 2 * list->frameWidth() + scrollBar;
}
