// The record display of the editor window as far as loading a database needs it: the
// labels of the shown material, the side lists of its group, the buttons and the ticks.

#include "editfrm.h"

#include "configuration.h"
#include "material.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>

namespace {

TXMaterial *materialOf(const QListWidgetItem *item)
{
    return item ? static_cast<TXMaterial *>(item->data(Qt::UserRole).value<void *>()) : nullptr;
}

} // namespace

void TEditFrm::ShowRecord(int Index)
{
    if (Index < 0 || Ctx.Materials.IsEmpty() || Index >= MatListbox->count())
        return;
    const TXMaterial *material = materialOf(MatListbox->item(Index));
    if (!material || !Ctx.Config)
        return;
    if (ShownGroup != material->GroupID) {
        ClearPropsList();
        ClearSizeList();
        const int group = Ctx.Config->IndexOfGroup(material->GroupID);
        if (material->GroupID != 0 && group >= 0) {
            for (qint32 id : Ctx.Config->GetGroupPropIDs(group)) {
                auto *item = new QListWidgetItem(Ctx.Config->PropertyNameByID(id), PropsListbox);
                item->setData(Qt::UserRole, id);
            }
            for (qint32 id : Ctx.Config->GetGroupSizeIDs(group)) {
                auto *item = new QListWidgetItem(Ctx.Config->SizeNameByID(id), SizeListbox);
                item->setData(Qt::UserRole, id);
            }
        }
    }
    ShownGroup = material->GroupID;
    InfoLabel->setText(QString::number(material->ListIndex + 1) + QStringLiteral(" of ")
                       + QString::number(Ctx.Materials.Count()));
    MatLabel->setText(material->Name);
}

void TEditFrm::ShowSizes(int Index)
{
    Q_UNUSED(Index);
}

void TEditFrm::UpdateButtons()
{
    const int rows = MatListbox->count();
    OpenFileBtn->setEnabled(!Editing);
    SaveFileBtn->setEnabled(!Editing && rows > 0);
    MatListbox->setEnabled(!Editing);
    MatGroupListbox->setEnabled(!Editing);
}

void TEditFrm::UpdatePropButtons()
{
}

void TEditFrm::UpdateSizeButtons()
{
}

void TEditFrm::ClearGroupList()
{
    MatGroupListbox->clear();
}

void TEditFrm::ClearPropsList()
{
    PropsListbox->clear();
}

void TEditFrm::ClearSizeList()
{
    SizeListbox->clear();
}

bool TEditFrm::AnyChecked() const
{
    for (int i = 0; i < MatListbox->count(); ++i) {
        if (MatListbox->item(i)->checkState() == Qt::Checked)
            return true;
    }
    return false;
}

void TEditFrm::MatListboxClickCheck(QListWidgetItem *Item)
{
    if (TXMaterial *material = materialOf(Item))
        material->Selected = Item->checkState() == Qt::Checked;
    UpdateButtons();
}
