/*
 * Builds the "Size not available" warning: a plain-text message, a fixed question and two buttons
 * whose clicks end the modal loop with ChangeSize or UseAnyway. Escape and the close box go
 * through reject, which ends it with Closed instead.
 */
#include "badsize.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TBadSizeFrm::TBadSizeFrm(QWidget *parent, const QString &message)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("BadSizeFrm"));
    setWindowTitle(QStringLiteral("Size not available"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    QString shown = message;
    // The "\r\n" pairs are replaced first so that each pair gives one line break, not two; a lone
    // "\r", as in "larger than \rthe maximum", then also starts a new line.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Label1->setText(shown);
    Label2 = new QLabel(QStringLiteral(" What would you like to do?"), this);
    Label2->setObjectName(QStringLiteral("Label2"));

    SpTBXSpeedButton1 = new QPushButton(QStringLiteral("Change the size"), this);
    SpTBXSpeedButton1->setObjectName(QStringLiteral("SpTBXSpeedButton1"));
    SpTBXSpeedButton2 = new QPushButton(QStringLiteral("Use this size anyway"), this);
    SpTBXSpeedButton2->setObjectName(QStringLiteral("SpTBXSpeedButton2"));
    // Neither button is default or auto-default, so pressing Enter does not choose an answer for
    // the user.
    for (QPushButton *b : {SpTBXSpeedButton1, SpTBXSpeedButton2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(SpTBXSpeedButton1, &QPushButton::clicked, this, [this] { done(ChangeSize); });
    connect(SpTBXSpeedButton2, &QPushButton::clicked, this, [this] { done(UseAnyway); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SpTBXSpeedButton1);
    buttons->addWidget(SpTBXSpeedButton2);
    auto *layout = new QVBoxLayout(this);
    // Room around the message, so that no text runs up to the frame.
    layout->setContentsMargins(TextMargin, TextMargin, TextMargin, TextMargin);
    layout->setSpacing(TextMargin / 2);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addLayout(buttons);
    // With a fixed size constraint the window takes the layout's size hint and cannot be resized,
    // so it grows to fit a long message.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TBadSizeFrm::reject()
{
    done(Closed);
}
