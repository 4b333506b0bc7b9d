/*
 * Routes every message box through one replaceable Prompter and implements the QMessageBox one.
 * The static helpers build a Request and hand it to current(), which picks the installed prompter
 * or a MessageBoxPrompter built on first use. information, warning and error are ask() with OK
 * alone, and confirm() is true only for a Yes answer. One table maps each Button flag to its
 * QMessageBox button and its Result; closeResult() and show() both walk it in order, which decides
 * the default button and the answer when a box is closed.
 */
#include "prompter.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Returns a reference to a function-local static so install() can assign through it; null means
// none is installed.
Prompter *&installedPrompter()
{
    static Prompter *prompter = nullptr;
    return prompter;
}

struct ButtonMap
{
    Prompter::Button button;
    QMessageBox::StandardButton standard;
    Prompter::Result result;
};

// Row order is the order buttons are added: the first offered row becomes the default button, and
// closeResult() falls back to it.
constexpr ButtonMap buttonMap[] = {
    {Prompter::Yes, QMessageBox::Yes, Prompter::ResultYes},
    {Prompter::No, QMessageBox::No, Prompter::ResultNo},
    {Prompter::Ok, QMessageBox::Ok, Prompter::ResultOk},
    {Prompter::Cancel, QMessageBox::Cancel, Prompter::ResultCancel},
    {Prompter::Abort, QMessageBox::Abort, Prompter::ResultAbort},
    {Prompter::Retry, QMessageBox::Retry, Prompter::ResultRetry},
    {Prompter::Ignore, QMessageBox::Ignore, Prompter::ResultIgnore},
};

} // namespace

Prompter::~Prompter() = default;

Prompter &Prompter::current()
{
    static MessageBoxPrompter real;
    Prompter *installed = installedPrompter();
    return installed ? *installed : real;
}

Prompter *Prompter::install(Prompter *prompter)
{
    Prompter *previous = installedPrompter();
    installedPrompter() = prompter;
    return previous;
}

void Prompter::information(QWidget *parent, const QString &text, const QString &caption)
{
    ask(parent, Kind::Information, text, Ok, caption);
}

void Prompter::warning(QWidget *parent, const QString &text, const QString &caption)
{
    ask(parent, Kind::Warning, text, Ok, caption);
}

void Prompter::error(QWidget *parent, const QString &text, const QString &caption)
{
    ask(parent, Kind::Error, text, Ok, caption);
}

Prompter::Result Prompter::ask(QWidget *parent, Kind kind, const QString &text, Buttons buttons,
                               const QString &caption)
{
    Request request;
    request.kind = kind;
    request.caption = caption;
    request.text = text;
    request.buttons = buttons;
    request.parent = parent;
    return current().show(request);
}

bool Prompter::confirm(QWidget *parent, const QString &text, Buttons buttons, const QString &caption)
{
    return ask(parent, Kind::Confirmation, text, buttons, caption) == ResultYes;
}

QString Prompter::defaultCaption(Kind kind)
{
    switch (kind) {
    case Kind::Information:
        return QStringLiteral("Information");
    case Kind::Warning:
        return QStringLiteral("Warning");
    case Kind::Error:
        return QStringLiteral("Error");
    case Kind::Confirmation:
        return QStringLiteral("Confirm");
    }
    return QString();
}

QString Prompter::displayText(const QString &text)
{
    QString result = text;
    // The pair is replaced before lone "\r", so "a\r\nb" becomes "a\nb" and not "a\n\nb".
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

Prompter::Result Prompter::closeResult(Buttons buttons)
{
    if (buttons & Cancel)
        return ResultCancel;
    if (buttons & No)
        return ResultNo;
    if (buttons & Ok)
        return ResultOk;
    // Reached only without Cancel, No or OK: Yes|Abort gives ResultYes and Abort|Retry|Ignore
    // gives ResultAbort. No flags at all give None.
    for (const ButtonMap &entry : buttonMap)
        if (buttons & entry.button)
            return entry.result;
    return None;
}

Prompter::Result MessageBoxPrompter::show(const Request &request)
{
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (request.kind) {
    case Kind::Information:
        icon = QMessageBox::Information;
        break;
    case Kind::Warning:
        icon = QMessageBox::Warning;
        break;
    case Kind::Error:
        icon = QMessageBox::Critical;
        break;
    case Kind::Confirmation:
        icon = QMessageBox::Question;
        break;
    }
    QMessageBox box(icon, request.caption.isEmpty() ? defaultCaption(request.kind) : request.caption,
                    displayText(request.text), QMessageBox::NoButton, request.parent);
    // Plain text shows markup-like characters in the text as written.
    box.setTextFormat(Qt::PlainText);
    // A request with no buttons still gets OK, so the shown box can be answered.
    const Buttons buttons = request.buttons ? request.buttons : Buttons(Ok);
    const Result onClose = closeResult(buttons);
    bool first = true;
    for (const ButtonMap &entry : buttonMap) {
        if (!(buttons & entry.button))
            continue;
        QPushButton *button = box.addButton(entry.standard);
        if (first) {
            box.setDefaultButton(button);
            first = false;
        }
        // Example Yes|No: Yes is added first and becomes the default, and No is the close answer
        // and so the escape button.
        if (entry.result == onClose)
            box.setEscapeButton(button);
    }
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // Without a clicked button, as after closing from the title bar, the box answers as Escape
    // would.
    if (!clicked)
        return onClose;
    const QMessageBox::StandardButton standard = box.standardButton(clicked);
    for (const ButtonMap &entry : buttonMap)
        if (entry.standard == standard)
            return entry.result;
    return onClose;
}
