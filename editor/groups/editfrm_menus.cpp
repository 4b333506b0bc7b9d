// The editor window's "&Edit", "&New" and "Currency" menus and Data > "Sort  A-Z" with
// the rule by which the Edit and New menus enable their items; the buttons and keys of the
// group, material and money commands.

#include "editfrm.h"

#include "configuration.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

// Adds an action carrying the given object name; a status tip is set only when the hint is
// non-empty.
QAction *addItem(QMenu *menu, const QString &text, const QString &name, const QString &hint = {})
{
    QAction *action = menu->addAction(text);
    action->setObjectName(name);
    if (!hint.isEmpty())
        action->setStatusTip(hint);
    return action;
}

} // namespace

// Needs MenuTB, Alias1, the panel buttons and MatListbox to be built already. Data1 may be null,
// and then the Sort menu is left out.
void TEditFrm::createCommands()
{
    // Menu bar order: File, Edit, New, Data, Currency, Alias, Password, Help.
    QAction *afterNew = Data1 ? Data1->menuAction() : Alias1->menuAction();

    // insertMenu puts each menu before afterNew, so Edit1 and then New2 land in that order just
    // before Data, or before Alias when there is no Data menu.
    Edit1 = new QMenu(QStringLiteral("&Edit"), MenuTB);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    MenuTB->insertMenu(afterNew, Edit1);
    EditGrpProps = addItem(Edit1, QStringLiteral("Group properties.."), QStringLiteral("EditGrpProps"),
                           QStringLiteral("Add or remove properties within a group"));
    EditGrpSizes = addItem(Edit1, QStringLiteral("Group sizes.."), QStringLiteral("EditGrpSizes"),
                           QStringLiteral("Add or remove sizes within a group."));
    Groups1 = addItem(Edit1, QStringLiteral("Delete group"), QStringLiteral("Groups1"),
                      QStringLiteral("Delete a materials group."));
    Edit1->addSeparator();
    Properties1 = addItem(Edit1, QStringLiteral("All properties.."), QStringLiteral("Properties1"),
                          QStringLiteral("Edit ant material property"));
    Sizes1 = addItem(Edit1, QStringLiteral("All sizes.."), QStringLiteral("Sizes1"),
                     QStringLiteral("Edit any material size"));
    Deleteproperty1 = addItem(Edit1, QStringLiteral("Delete property"), QStringLiteral("Deleteproperty1"),
                              QStringLiteral("Delete a property"));
    Deletesize1 = addItem(Edit1, QStringLiteral("Delete size"), QStringLiteral("Deletesize1"),
                          QStringLiteral("Delete a size"));
    Edit1->addSeparator();
    Material1 = addItem(Edit1, QStringLiteral("Material.. "), QStringLiteral("Material1"),
                        QStringLiteral("Edit the optional fields in the current material."));
    Deletematerial1 = addItem(Edit1, QStringLiteral("Delete material"), QStringLiteral("Deletematerial1"));
    Moveselected1 = addItem(Edit1, QStringLiteral("Move selected materials.."), QStringLiteral("Moveselected1"));
    // Edit1Click enables the Edit items afresh each time the menu is about to open.
    connect(Edit1, &QMenu::aboutToShow, this, &TEditFrm::Edit1Click);
    connect(EditGrpProps, &QAction::triggered, this, &TEditFrm::EditGrpPropsClick);
    connect(EditGrpSizes, &QAction::triggered, this, &TEditFrm::EditGrpSizesClick);
    connect(Groups1, &QAction::triggered, this, &TEditFrm::Groups1Click);
    connect(Material1, &QAction::triggered, this, &TEditFrm::Material1Click);
    connect(Deletematerial1, &QAction::triggered, this, &TEditFrm::Deletematerial1Click);
    connect(Moveselected1, &QAction::triggered, this, &TEditFrm::Moveselected1Click);

    New2 = new QMenu(QStringLiteral("&New"), MenuTB);
    New2->setObjectName(QStringLiteral("New2"));
    MenuTB->insertMenu(afterNew, New2);
    NewGroup = addItem(New2, QStringLiteral("Group"), QStringLiteral("NewGroup"),
                       QStringLiteral("Create a new materials group."));
    NewMat1 = addItem(New2, QStringLiteral("Material"), QStringLiteral("NewMat1"),
                      QStringLiteral("Create a new material."));
    NewProp1 = addItem(New2, QStringLiteral("Property"), QStringLiteral("NewProp1"),
                       QStringLiteral("Creata new material property."));
    NewSize1 = addItem(New2, QStringLiteral("Size"), QStringLiteral("NewSize1"),
                       QStringLiteral("Creat a new material size."));
    // New2Click likewise recomputes the New items each time that menu opens.
    connect(New2, &QMenu::aboutToShow, this, &TEditFrm::New2Click);
    connect(NewGroup, &QAction::triggered, this, &TEditFrm::NewGroupClick);
    connect(NewMat1, &QAction::triggered, this, &TEditFrm::NewMat1Click);

    // Sort A-Z and its groups2 and materials1 items are created only under a Data menu.
    if (Data1) {
        Data1->addSeparator();
        SortAZ1 = Data1->addMenu(QStringLiteral("Sort  A-Z"));
        SortAZ1->setObjectName(QStringLiteral("SortAZ1"));
        groups2 = addItem(SortAZ1, QStringLiteral("groups"), QStringLiteral("groups2"));
        materials1 = addItem(SortAZ1, QStringLiteral("materials"), QStringLiteral("materials1"));
        connect(groups2, &QAction::triggered, this, &TEditFrm::groups2Click);
        connect(materials1, &QAction::triggered, this, &TEditFrm::materials1Click);
    }

    Currency1 = new QMenu(QStringLiteral("Currency"), MenuTB);
    Currency1->setObjectName(QStringLiteral("Currency1"));
    // Inserted before Alias, so Currency comes after Data, or after New when there is no Data
    // menu.
    MenuTB->insertMenu(Alias1->menuAction(), Currency1);
    Setcurrencyunits1 = addItem(Currency1, QStringLiteral("Set currency units"), QStringLiteral("Setcurrencyunits1"));
    Convertcosts1 = addItem(Currency1, QStringLiteral("Convert costs"), QStringLiteral("Convertcosts1"));
    connect(Setcurrencyunits1, &QAction::triggered, this, &TEditFrm::Setcurrencyunits1Click);
    connect(Convertcosts1, &QAction::triggered, this, &TEditFrm::Convertcosts1Click);

    // Each list's Up and Down buttons share one slot.
    connect(GpUpBtn, &QPushButton::clicked, this, &TEditFrm::GpUpBtnClick);
    connect(GpDnBtn, &QPushButton::clicked, this, &TEditFrm::GpUpBtnClick);
    connect(MatUpBtn, &QPushButton::clicked, this, &TEditFrm::MatUpBtnClick);
    connect(MatDnBtn, &QPushButton::clicked, this, &TEditFrm::MatUpBtnClick);
    connect(AutoCostBtn, &QPushButton::clicked, this, &TEditFrm::AutoCostBtnClick);
    // The Delete key of the material list (materialListKey).
    MatListbox->installEventFilter(this);
}

bool TEditFrm::GroupCommandsAllowed() const
{
    // True only with at least one group row, a current row and no edit in progress; the Edit menu
    // and the group commands both rely on it.
    return MatGroupListbox->count() > 0 && MatGroupListbox->currentRow() >= 0 && !Editing;
}

void TEditFrm::Edit1Click()
{
    // Recomputed on every opening, so the items reflect the lists and the edit state at that
    // moment.
    const bool group = GroupCommandsAllowed();
    for (QAction *item : {EditGrpProps, EditGrpSizes, Groups1, Properties1, Sizes1, Deleteproperty1,
                          Deletesize1, Material1})
        item->setEnabled(group);
    // Deleting a material also needs a current material row.
    Deletematerial1->setEnabled(group && MatListbox->currentRow() >= 0);
    // Moving checked materials needs a current group row past row 0 and at least one checked
    // material, but not GroupCommandsAllowed. With no rows, currentRow is -1 and the item stays
    // off.
    Moveselected1->setEnabled(MatGroupListbox->currentRow() > 0 && AnyChecked() && !Editing);
}

void TEditFrm::New2Click()
{
    // Group needs only a loaded configuration. Material, Property and Size also need at least one
    // group, and the && keeps GroupCount from being called without a configuration.
    const bool loaded = Ctx.Config != nullptr && !Editing;
    NewGroup->setEnabled(loaded);
    const bool withGroups = loaded && Ctx.Config->GroupCount() > 0;
    for (QAction *item : {NewMat1, NewProp1, NewSize1})
        item->setEnabled(withGroups);
}
