/*
 * Implements a two-page group editor: page 1 lists the configuration's groups, and page 2 shows
 * one group's property or size IDs as an Actual list beside the Available IDs the group lacks.
 * SetMode chooses properties or sizes and must come before SelectGroup or Next, since showGroup
 * reads m_mode to pick the fill routine. The arrow buttons move rows between and within the two
 * lists and record MovedIn, MovedOut or Reordered flags in m_changes, but only for a group that
 * had rows when shown. Apply checks the name, warns about removals and reorders, and accepts;
 * m_config is held const, so nothing in it is changed here.
 */
#include "groupeditfrm.h"

#include "configuration.h"
#include "dialogparts.h"
#include "editorhelp.h"
#include "grouplist.h"
#include "helprouter.h"
#include "prompter.h"
#include "bytestream.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Appends a row that shows text and carries id under Qt::UserRole, which GetPropIDs reads back
// when it builds the result.
QListWidgetItem *addRow(QListWidget *list, const QString &text, qint32 id)
{
    auto *item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, id);
    list->addItem(item);
    return item;
}

// Makes a tool button with a standard arrow icon taken from the parent's style, and uses the text
// as both tooltip and accessible name. The button starts disabled; the list selection handlers
// enable it.
QToolButton *arrowButton(QWidget *parent, QStyle::StandardPixmap pixmap, const QString &name,
                         const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(pixmap));
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->setEnabled(false);
    return button;
}

} // namespace

TGroupEditFrm::TGroupEditFrm(const TConfiguration &Config, QWidget *Owner)
    : QDialog(Owner), m_config(Config)
{
    setObjectName(QStringLiteral("GroupEditFrm"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    PageControl = new QStackedWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    // Page 1: the chooser.
    ChooserPage = new QWidget(PageControl);
    ChooserPage->setObjectName(QStringLiteral("ChooserPage"));
    auto *chooserHint = new QLabel(QStringLiteral("1. Select the group that you want to edit from the list."), ChooserPage);
    GroupListbox = new QListWidget(ChooserPage);
    GroupListbox->setObjectName(QStringLiteral("GroupListbox"));
    chooserHint->setBuddy(GroupListbox);
    GroupLabel = DialogParts::label(QString(), ChooserPage, QStringLiteral("GroupLabel"));
    auto *chooserLayout = new QVBoxLayout(ChooserPage);
    chooserLayout->addWidget(chooserHint);
    chooserLayout->addWidget(GroupListbox);
    chooserLayout->addWidget(GroupLabel);
    PageControl->addWidget(ChooserPage);

    // Page 2: the group's list.
    EditPage = new QWidget(PageControl);
    EditPage->setObjectName(QStringLiteral("EditPage"));
    AvailableLabel = new QLabel(EditPage);
    AvailableLabel->setObjectName(QStringLiteral("AvailableLabel"));
    AvailableListbox = new QListWidget(EditPage);
    AvailableListbox->setObjectName(QStringLiteral("AvailableListbox"));
    AvailableLabel->setBuddy(AvailableListbox);
    ActualLabel = new QLabel(EditPage);
    ActualLabel->setObjectName(QStringLiteral("ActualLabel"));
    ActualListbox = new QListWidget(EditPage);
    ActualListbox->setObjectName(QStringLiteral("ActualListbox"));
    ActualLabel->setBuddy(ActualListbox);
    MoveRtBtn = arrowButton(EditPage, QStyle::SP_ArrowRight, QStringLiteral("MoveRtBtn"),
                            QStringLiteral("Add to the group"));
    MoveLeftBtn = arrowButton(EditPage, QStyle::SP_ArrowLeft, QStringLiteral("MoveLeftBtn"),
                              QStringLiteral("Remove from the group"));
    MoveUpBtn = arrowButton(EditPage, QStyle::SP_ArrowUp, QStringLiteral("MoveUpBtn"),
                            QStringLiteral("Move selected item up"));
    MoveDownBtn = arrowButton(EditPage, QStyle::SP_ArrowDown, QStringLiteral("MoveDownBtn"),
                              QStringLiteral("Move selected item down"));
    IDLabel = DialogParts::label(QString(), EditPage, QStringLiteral("IDLabel"));
    auto *renameLabel = new QLabel(QStringLiteral("If you want to rename the group,\nenter the new name here."), EditPage);
    NameEdit = new QLineEdit(EditPage);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    renameLabel->setBuddy(NameEdit);
    NameEdit->setAccessibleName(QStringLiteral("Group name"));

    auto *arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(MoveRtBtn);
    arrows->addWidget(MoveLeftBtn);
    arrows->addSpacing(12);
    arrows->addWidget(MoveUpBtn);
    arrows->addWidget(MoveDownBtn);
    arrows->addStretch();
    auto *lists = new QGridLayout;
    lists->addWidget(AvailableLabel, 0, 0);
    lists->addWidget(ActualLabel, 0, 2);
    lists->addWidget(AvailableListbox, 1, 0);
    lists->addLayout(arrows, 1, 1);
    lists->addWidget(ActualListbox, 1, 2);
    auto *editLayout = new QVBoxLayout(EditPage);
    editLayout->addLayout(lists);
    editLayout->addWidget(IDLabel);
    editLayout->addWidget(renameLabel);
    editLayout->addWidget(NameEdit);
    PageControl->addWidget(EditPage);

    // Adds the Help, Back, Next, Cancel and Apply buttons around PageControl; the connects below
    // use those buttons, so this call has to come first.
    DialogParts::helpFirstWizardFrame(this, PageControl, HelpBtn, BackBtn, NextBtn, CancelBtn, ApplyBtn);

    connect(GroupListbox, &QListWidget::itemSelectionChanged, this, &TGroupEditFrm::GroupListboxClick);
    connect(NextBtn, &QPushButton::clicked, this, &TGroupEditFrm::NextBtnClick);
    connect(BackBtn, &QPushButton::clicked, this, &TGroupEditFrm::BackBtnClick);
    connect(AvailableListbox, &QListWidget::itemSelectionChanged, this, &TGroupEditFrm::AvailableListboxClick);
    connect(ActualListbox, &QListWidget::itemSelectionChanged, this, &TGroupEditFrm::ActualListboxClick);
    connect(MoveRtBtn, &QToolButton::clicked, this, &TGroupEditFrm::MoveRtBtnClick);
    // Both arrows share one slot, and MoveRtBtnClick tells them apart by sender(); the Up and Down
    // pair below works the same way.
    connect(MoveLeftBtn, &QToolButton::clicked, this, &TGroupEditFrm::MoveRtBtnClick);
    connect(MoveUpBtn, &QToolButton::clicked, this, &TGroupEditFrm::MoveUpBtnClick);
    connect(MoveDownBtn, &QToolButton::clicked, this, &TGroupEditFrm::MoveUpBtnClick);
    connect(NameEdit, &QLineEdit::textChanged, this, &TGroupEditFrm::NameEditChange);
    connect(ApplyBtn, &QPushButton::clicked, this, &TGroupEditFrm::ApplyBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TGroupEditFrm::CancelBtnClick);
    connect(HelpBtn, &QPushButton::clicked, this, &TGroupEditFrm::HelpBtnClick);

    // FormCreate
    FillGroups();
    GroupLabel->clear();
    m_changes = 0;
    // Set so that the textChanged raised when showLists first puts the group's name into NameEdit
    // does not enable Apply; NameEditChange clears it.
    m_suppressNameChange = true;
    PageControl->setCurrentWidget(ChooserPage);
}

void TGroupEditFrm::SetListCaptions(const QString &Available, const QString &Actual)
{
    AvailableLabel->setText(Available);
    ActualLabel->setText(Actual);
}

QString TGroupEditFrm::GroupName() const
{
    return NameEdit->text();
}

void TGroupEditFrm::SetMode(int Mode)
{
    m_mode = Mode;
    // The help topic follows the mode: 2 gives the sizes topic and any other value the properties
    // topic, just as in HelpBtnClick.
    HelpRouter::setHelpContext(this, m_mode == 2 ? EditorHelp::GroupSizes : EditorHelp::GroupProperties);
}

void TGroupEditFrm::SelectGroup(qint32 GroupID)
{
    // With no group given the chooser stays on show; otherwise the wizard steps are hidden, so the
    // dialog opens straight on the group's page and Back cannot leave it.
    if (GroupID == 0) {
        PageControl->setCurrentWidget(ChooserPage);
        NextBtn->setVisible(true);
        BackBtn->setVisible(true);
        GroupListbox->setFocus();
        return;
    }
    showGroup(GroupID);
    PageControl->setCurrentWidget(EditPage);
    NextBtn->setVisible(false);
    BackBtn->setVisible(false);
}

void TGroupEditFrm::showGroup(qint32 GroupID)
{
    // Mode 1 fills properties; any other mode, 2 included, fills sizes.
    if (m_mode == 1)
        ShowGroupProps(GroupID);
    else
        ShowGroupSizes(GroupID);
}

void TGroupEditFrm::ShowGroupProps(qint32 GroupID)
{
    showLists(GroupID, &TGroupEditFrm::fillPropertyLists);
}

void TGroupEditFrm::ShowGroupSizes(qint32 GroupID)
{
    showLists(GroupID, &TGroupEditFrm::fillSizeLists);
}

void TGroupEditFrm::showLists(qint32 GroupID, void (TGroupEditFrm::*fill)(int))
{
    AvailableListbox->clear();
    ActualListbox->clear();
    IDLabel->setText(QStringLiteral("Group ID: ") + QString::number(GroupID));
    // The name and both lists are looked up by configuration index, not by ID, and fill receives
    // that same index.
    const int index = m_config.IndexOfGroup(GroupID);
    NameEdit->setText(m_config.GroupName(index));
    (this->*fill)(index);
    // Recorded before any move, so a group that starts empty never collects change flags (see
    // addChange) and Apply shows no warning for it.
    m_groupWasEmpty = ActualListbox->count() == 0;
    m_shownGroup = GroupID;
    // Changes are counted per shown group: going Back and then Next to another group starts again
    // at 0.
    m_changes = 0;
    // No row is selected in the freshly filled lists, so all four arrows start disabled until a
    // selection handler enables them.
    MoveRtBtn->setEnabled(false);
    MoveLeftBtn->setEnabled(false);
    MoveUpBtn->setEnabled(false);
    MoveDownBtn->setEnabled(false);
}

void TGroupEditFrm::fillPropertyLists(int index)
{
    // The group's list in its stored order (each defined property once); the other
    // properties in configuration order.
    QList<qint32> listed;
    // Example: stored IDs 5, 3, 5, 9, where 9 is no longer defined, give Actual rows 5 and 3.
    // Duplicates and undefined IDs are dropped, so GetPropIDs later returns the cleaned list.
    for (qint32 id : m_config.GetGroupPropIDs(index)) {
        if (listed.contains(id) || m_config.IndexOfProperty(id) < 0)
            continue;
        listed.append(id);
        addRow(ActualListbox, m_config.PropertyNameByID(id), id);
    }
    // Continuing the example: if the configuration holds properties 1, 3, 5 and 7, the Available
    // rows are 1 and 7.
    for (int i = 0; i < m_config.PropertyCount(); ++i) {
        qint32 id = -1;
        QString name;
        m_config.GetProperty(i, id, name);
        // id starts at -1, and a property whose id is still -1 after GetProperty is not offered.
        if (id == -1 || listed.contains(id))
            continue;
        addRow(AvailableListbox, name, id);
    }
}

// Runs the same two passes as fillPropertyLists, over the configuration's sizes. First come the
// group's sizes in stored order, without duplicates or undefined sizes; then every other size
// whose ID is not -1.
void TGroupEditFrm::fillSizeLists(int index)
{
    QList<qint32> listed;
    for (qint32 id : m_config.GetGroupSizeIDs(index)) {
        if (listed.contains(id) || m_config.IndexOfSize(id) < 0)
            continue;
        listed.append(id);
        addRow(ActualListbox, m_config.SizeNameByID(id), id);
    }
    for (int i = 0; i < m_config.SizeCount(); ++i) {
        const qint32 id = m_config.SizeID(i);
        if (id == -1 || listed.contains(id))
            continue;
        addRow(AvailableListbox, m_config.SizeName(i), id);
    }
}

TIntegerArray TGroupEditFrm::GetPropIDs() const
{
    TIntegerArray ids;
    // Row order is result order, so moves made with Up and Down decide the stored order;
    // GetSizeIDs reads the size list the same way.
    ids.reserve(ActualListbox->count());
    for (int i = 0; i < ActualListbox->count(); ++i)
        ids.append(ActualListbox->item(i)->data(Qt::UserRole).toInt());
    return ids;
}

bool TGroupEditFrm::CheckName()
{
    if (NameEdit->text().isEmpty()) {
        Prompter::information(this, QStringLiteral("The group must have a name"));
        return false;
    }
    // A non-empty message from ByteWriter means the name cannot be encoded; the message is shown
    // as is and the name refused, as in the new-group dialog.
    const QString problem = ByteWriter::unencodableMessage(NameEdit->text());
    if (!problem.isEmpty()) {
        Prompter::information(this, problem);
        return false;
    }
    return true;
}

void TGroupEditFrm::FillGroups()
{
    GroupList::fill(GroupListbox, m_config);
}

void TGroupEditFrm::GroupListboxClick()
{
    // Selection changes also fire when the selection is cleared, so a missing or unselected
    // current item leaves Next and the label as they were.
    const QListWidgetItem *item = GroupListbox->currentItem();
    if (!item || !item->isSelected())
        return;
    NextBtn->setEnabled(true);
    GroupLabel->setText(QStringLiteral("Group selected: ") + item->text());
}

void TGroupEditFrm::NextBtnClick()
{
    const QListWidgetItem *item = GroupListbox->currentItem();
    if (!item || !item->isSelected())
        return;
    // The group ID comes from the row's Qt::UserRole, as set by GroupList::fill, not from the
    // row's position.
    showGroup(item->data(Qt::UserRole).toInt());
    BackBtn->setEnabled(true);
    PageControl->setCurrentWidget(EditPage);
    // Next is disabled on the group page here, and Back is disabled on the chooser in
    // BackBtnClick.
    NextBtn->setEnabled(false);
    AvailableListbox->setFocus();
}

void TGroupEditFrm::BackBtnClick()
{
    // Going back keeps the shown lists and m_changes; they are replaced only when Next shows a
    // group again.
    PageControl->setCurrentWidget(ChooserPage);
    NextBtn->setEnabled(true);
    BackBtn->setEnabled(false);
    GroupListbox->setFocus();
}

void TGroupEditFrm::AvailableListboxClick()
{
    // currentRow can be valid while its item is unselected, so both conditions are needed before
    // Add is offered.
    MoveRtBtn->setEnabled(AvailableListbox->currentRow() >= 0
                          && AvailableListbox->currentItem()->isSelected());
}

void TGroupEditFrm::ActualListboxClick()
{
    const QListWidgetItem *item = ActualListbox->currentItem();
    // s is -1 unless the current row is also selected. Example with 3 rows: s = 2 enables Remove
    // and Up but not Down, and s = 0 enables Remove and Down only.
    const int s = item && item->isSelected() ? ActualListbox->currentRow() : -1;
    const int n = ActualListbox->count();
    MoveLeftBtn->setEnabled(s != -1);
    MoveUpBtn->setEnabled(s > 0);
    MoveDownBtn->setEnabled(s != -1 && s < n - 1);
}

bool TGroupEditFrm::moveRow(QListWidget *from, QListWidget *to)
{
    QListWidgetItem *item = from->currentItem();
    if (!item || !item->isSelected())
        return false;
    // takeItem detaches the row and addItem appends it to the other list with its text and ID, so
    // a moved row always lands at the end of to.
    to->addItem(from->takeItem(from->row(item)));
    return true;
}

void TGroupEditFrm::MoveRtBtnClick()
{
    // The slot serves both arrows; any sender other than MoveLeftBtn counts as Add.
    const bool left = sender() == MoveLeftBtn;
    if (left) {
        if (!moveRow(ActualListbox, AvailableListbox))
            return;
        addChange(MovedOut);
    } else {
        if (!moveRow(AvailableListbox, ActualListbox))
            return;
        addChange(MovedIn);
    }
    // After a move, Apply is offered only while the name box is not empty; CheckName still tests
    // the name when Apply is pressed.
    ApplyBtn->setEnabled(!NameEdit->text().isEmpty());
    // After a real edit, the next name change may also enable Apply.
    m_suppressNameChange = false;
}

void TGroupEditFrm::MoveUpBtnClick()
{
    // Any sender other than MoveDownBtn moves the row up.
    MoveItem(sender() == MoveDownBtn);
}

void TGroupEditFrm::MoveItem(bool Down)
{
    QListWidgetItem *item = ActualListbox->currentItem();
    if (item && item->isSelected()) {
        const int s = ActualListbox->row(item);
        const int n = ActualListbox->count();
        // Example: with 3 rows and row 1 selected, Down gives target 2. The row is re-inserted
        // there and kept current; then Up is enabled (2 > 0) and Down is disabled (2 is not below
        // 2).
        const int target = Down ? s + 1 : s - 1;
        // A target outside 0..n-1 moves nothing, and the buttons are then set from that target.
        if (target >= 0 && target < n) {
            ActualListbox->takeItem(s);
            ActualListbox->insertItem(target, item);
            ActualListbox->setCurrentItem(item);
        }
        MoveUpBtn->setEnabled(target > 0);
        MoveDownBtn->setEnabled(target < n - 1);
        ApplyBtn->setEnabled(!NameEdit->text().isEmpty());
        m_suppressNameChange = false;
    }
    addChange(Reordered);
}

void TGroupEditFrm::addChange(int flag)
{
    // Flags only accumulate by OR, and for a group that was empty when shown, m_changes stays 0.
    // Example: removing one row and then reordering gives 2 | 4 = 6.
    if (!m_groupWasEmpty)
        m_changes |= flag;
}

void TGroupEditFrm::NameEditChange()
{
    // Apply follows the name box only after the suppressed first change, and clearing the box
    // disables Apply.
    if (!m_suppressNameChange)
        ApplyBtn->setEnabled(!NameEdit->text().isEmpty());
    m_suppressNameChange = false;
}

void TGroupEditFrm::ApplyBtnClick()
{
    if (!CheckName())
        return;
    QString warning;
    // Warnings concern only a group that had rows when shown, and adding rows (MovedIn) never
    // warns. With Changes 6 in mode 1, both the removal text and the order text come before the
    // question.
    if (!m_groupWasEmpty) {
        if (m_mode == 1) {
            if (m_changes & MovedOut)
                warning = QStringLiteral("Removing a group property will delete this\rproperty from all materials in the group.\r\r");
            if (m_changes & Reordered)
                warning += QStringLiteral("Changing the order of properties will change") + QStringLiteral("\r")
                           + QStringLiteral("the display order for all materials in the group.") + QStringLiteral("\r")
                           + QStringLiteral("\r");
        } else {
            if (m_changes & MovedOut)
                warning = QStringLiteral("Removing a size will delete this size\rfrom all materials in the group.\r\r");
            if (m_changes & Reordered)
                warning += QStringLiteral("Changing the order of sizes will change the") + QStringLiteral("\r")
                           + QStringLiteral("display order for all materials in the group.") + QStringLiteral("\r")
                           + QStringLiteral("\r");
        }
    }
    // Cancel keeps the dialog open on the same page with the edits intact; any other answer falls
    // through to accept.
    if (!warning.isEmpty()
        && Prompter::ask(this, Prompter::Kind::Confirmation,
                         warning + QStringLiteral("Are you sure you want to do this?"),
                         Prompter::Yes | Prompter::Cancel)
               == Prompter::ResultCancel)
        return;
    // Accepting only closes the dialog; the result stays in the lists and name box for GetPropIDs,
    // GroupName and Changes.
    accept();
}

void TGroupEditFrm::CancelBtnClick()
{
    reject();
}

void TGroupEditFrm::HelpBtnClick()
{
    // Without an installed router, Help does nothing.
    if (HelpRouter *router = HelpRouter::installed())
        router->showContext(m_mode == 2 ? EditorHelp::GroupSizes : EditorHelp::GroupProperties, this);
}
