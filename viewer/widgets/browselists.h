#pragma once

// What the browse view's three lists (groups, materials, stock sizes) hold: their set-up,
// their fillers, the data their items carry (the group or size ID, the material) and the
// painter of the "Materials" list, which follows the skin.

#include "grouplistentry.h"
#include "stocksizes.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStyledItemDelegate>

class QListView;
class QListWidget;
class QListWidgetItem;
class TConfiguration;
class TMaterialList;
class TXMaterial;

// Data of the group and size lists' items: the group's or size's ID. The material list is
// a MaterialListView, whose rows carry their materials (not owned).
inline constexpr int ItemIdRole = Qt::UserRole;

// The group list: "All materials" with ID 0, then every group in configuration order.
QList<GroupListEntry> groupListEntries(const TConfiguration &config);

// The materials listed for a group, in file order: all of them for ID 0 ("All
// materials"), else those whose GroupID equals groupID.
QList<TXMaterial *> materialsOfGroup(const TMaterialList &materials, qint32 groupID);

// InfoLabel: the material's place in the file and the number of materials, "3 of 40".
QString infoLabelText(const TXMaterial &material, int materialCount);

// Tahoma 13 pixels, items 16 pixels high, one selection.
void setupBrowseListbox(QListView *list);

// The width that a list needs to show a text line of the given width whole: the line,
// the list's frame, its item margins and a vertical scroll bar.
int listWidthFor(const QListView *list, int widestText);

void fillGroupListbox(QListWidget *list, const TConfiguration &config);
void fillGroupListbox(QListWidget *list, const QList<GroupListEntry> &entries);
// Rows with no entry selected afterwards.
void fillSizeListbox(QListWidget *list, const QList<StockSizeRow> &rows);

// The ID an item of the group or size list carries; -1 for none.
qint32 ItemID(const QListWidgetItem *item);

// How a material row is drawn: italic when the material is not available; the
// background is the list's base colour, the highlight when selected with the "Default"
// skin, or the style's selected-item panel with another skin (text then black). An
// unavailable material is red on the base colour; selected, it is white on dark red
// (UnavailableSelectedColour), which reads on any skin.
struct MaterialItemLook
{
    enum class Fill { Base, Highlight, StylePanel, UnavailableSelected };
    bool Italic = false;
    Fill Background = Fill::Base;
    QColor Text;
};
MaterialItemLook materialItemLookFor(bool available, bool selected, bool defaultSkin,
                                     const QPalette &palette);
extern const QColor UnavailableSelectedColour;

class MaterialItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit MaterialItemDelegate(QObject *parent = nullptr);
    void setSkinIsDefault(bool isDefault) { m_defaultSkin = isDefault; }
    bool skinIsDefault() const { return m_defaultSkin; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_defaultSkin = true;
};
