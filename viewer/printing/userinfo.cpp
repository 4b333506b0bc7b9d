/*
 * Builds the name dialog in code: a prompt label, the name field, and Cancel and Apply buttons,
 * with Apply enabled only while the field holds text. Both buttons and reject end the dialog
 * through done, giving 1 for Apply and 2 otherwise, so callers compare exec() with 1.
 */
#include "userinfo.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

TUserInfoFrm::TUserInfoFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UserInfoFrm"));
    setWindowTitle(QStringLiteral("Name"));
    // The fixed-size hint and only title and close buttons leave the window with no minimize or
    // maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("Please enter your name.\nThis will be added to any printouts."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    NameEdit = new QLineEdit(this);
    NameEdit->setObjectName(QStringLiteral("NameEdit"));
    NameEdit->setAccessibleName(QStringLiteral("Name"));
    Label1->setBuddy(NameEdit);
    SpTBXSpeedButton1 = new QPushButton(QStringLiteral("Cancel"), this);
    SpTBXSpeedButton1->setObjectName(QStringLiteral("SpTBXSpeedButton1"));
    // Cancel is not auto-default, so Enter goes to Apply, the default button, rather than to
    // whichever button has focus.
    SpTBXSpeedButton1->setAutoDefault(false);
    OKBtn = new QPushButton(QStringLiteral("Apply"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    // Apply starts disabled because the field starts empty; TitleEditChange enables it from the
    // first typed character.
    OKBtn->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SpTBXSpeedButton1);
    buttons->addWidget(OKBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(NameEdit);
    layout->addLayout(buttons);
    // SetFixedSize keeps the dialog at the size its layout asks for.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(NameEdit, &QLineEdit::textChanged, this, &TUserInfoFrm::TitleEditChange);
    connect(OKBtn, &QPushButton::clicked, this, &TUserInfoFrm::OKBtnClick);
    connect(SpTBXSpeedButton1, &QPushButton::clicked, this, &TUserInfoFrm::CancelBtnClick);
}

void TUserInfoFrm::TitleEditChange()
{
    OKBtn->setEnabled(!NameEdit->text().isEmpty());
}

void TUserInfoFrm::OKBtnClick()
{
    // Accepting only while enabled ties result 1 to a name that is not empty.
    if (OKBtn->isEnabled())
        done(1);
}

void TUserInfoFrm::CancelBtnClick()
{
    done(2);
}

// Escape and the close box come through reject, which gives 2 like Cancel instead of QDialog's
// usual 0.
void TUserInfoFrm::reject()
{
    done(2);
}

void TUserInfoFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on the screen, ready for typing.
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    NameEdit->setFocus();
}

QString TUserInfoFrm::userName() const
{
    return NameEdit->text();
}
