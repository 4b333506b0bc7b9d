/*
 * Routes help requests to pages of one help folder and shows them in a single HelpWindow, which
 * the router creates on first use and deletes with itself. Every public show call checks the
 * folder first. showFile then resolves the page, keeping any "#anchor" aside while it checks the
 * file, and hands the full path to the window. One router per process can be installed as an
 * application-wide event filter, which turns a plain F1 into showContext for the nearest widget
 * with a help context, or into showContents when no widget has one.
 */
#include "helprouter.h"

#include "helpwindow.h"
#include "paths.h"
#include "prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace {

const char helpContextProperty[] = "helpContext";

// Returns a reference so that install can both read and replace the one installed router; it
// starts as null.
HelpRouter *&installedRouter()
{
    static HelpRouter *router = nullptr;
    return router;
}

} // namespace

HelpRouter::HelpRouter(const QString &folderName, QObject *parent)
    : QObject(parent)
    , m_folderName(folderName)
    , m_folder(Paths::asFolder(Paths::resolveIn(Paths::programFolder(), QStringLiteral("help/") + folderName)))
{
}

HelpRouter::~HelpRouter()
{
    // Uninstalling first stops qApp from passing events to an object that is being destroyed.
    if (installedRouter() == this)
        install(nullptr);
    // m_window is a QPointer, so this does nothing when the window is already gone, for example
    // with a dialog that owned it.
    delete m_window;
}

void HelpRouter::setFolder(const QString &folder)
{
    m_folder = Paths::asFolder(Paths::resolve(folder));
}

bool HelpRouter::folderExists() const
{
    return QFileInfo(m_folder).isDir();
}

void HelpRouter::mapContext(int context, const QString &page)
{
    m_pages.insert(context, page);
}

bool HelpRouter::isAvailable() const
{
    // m_contentsPage is relative, so it is resolved against the folder before the file check.
    return folderExists() && QFileInfo(Paths::resolveIn(m_folder, m_contentsPage)).isFile();
}

bool HelpRouter::checkFolder(QWidget *parent) const
{
    if (folderExists())
        return true;
    Prompter::information(parent, QStringLiteral("The help folder \"%1\" was not found.")
                                      .arg(QDir::toNativeSeparators(QDir::cleanPath(m_folder))));
    return false;
}

bool HelpRouter::showContext(int context, QWidget *parent)
{
    if (!checkFolder(parent))
        return false;
    // Only contexts registered with mapContext have a page; any other number ends in the message
    // below.
    const auto page = m_pages.constFind(context);
    if (page == m_pages.constEnd()) {
        Prompter::information(parent, QStringLiteral("There is no help topic for context %1.").arg(context));
        return false;
    }
    return showFile(*page, parent, QString(), false);
}

bool HelpRouter::showPage(const QString &page, QWidget *parent)
{
    return checkFolder(parent) && showFile(page, parent, QString(), false);
}

bool HelpRouter::showContents(QWidget *parent)
{
    return showPage(m_contentsPage, parent);
}

bool HelpRouter::showSearch(const QString &keyword, QWidget *parent)
{
    return checkFolder(parent) && showFile(m_contentsPage, parent, keyword, true);
}

bool HelpRouter::showFile(const QString &page, QWidget *parent, const QString &keyword, bool search)
{
    // For example, "tools.html#cut" gives the name "tools.html" for the checks, and "#cut" is
    // appended to the path again for the window.
    const qsizetype hash = page.indexOf(u'#');
    const QString name = hash < 0 ? page : page.left(hash);
    const QString path = Paths::resolveIn(m_folder, name);
    if (name.isEmpty() || !Paths::isInside(m_folder, path) || !QFileInfo(path).isFile()) {
        Prompter::information(parent, QStringLiteral("The help page \"%1\" was not found.")
                                          .arg(QDir::toNativeSeparators(QDir::cleanPath(m_folder + name))));
        return false;
    }
    // Under a modal dialog the help window belongs to that dialog, so that it takes input
    // while the dialog is open (and closes with it).
    QWidget *owner = QApplication::activeModalWidget();
    // Reparenting with Qt::Window keeps it a top-level window and only changes its owner; a null
    // owner makes it ownerless again.
    if (m_window && m_window->parentWidget() != owner)
        m_window->setParent(owner, Qt::Window);
    if (!m_window)
        m_window = new HelpWindow(owner);
    // The folder is passed on every show, so the window's Contents button and search follow a
    // later setFolder.
    m_window->setFolder(m_folder, m_contentsPage);
    m_window->showFile(hash < 0 ? path : path + page.mid(hash));
    if (search) {
        m_window->searchEdit()->setText(keyword);
        m_window->search(keyword);
        m_window->searchEdit()->setFocus();
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return true;
}

void HelpRouter::closeWindow()
{
    if (m_window)
        m_window->close();
}

void HelpRouter::install(HelpRouter *router)
{
    HelpRouter *&current = installedRouter();
    // Installing the router that is already installed returns here and adds no second filter.
    if (current == router)
        return;
    // Without an application object only the pointer changes.
    if (current && qApp)
        qApp->removeEventFilter(current);
    current = router;
    if (router && qApp)
        qApp->installEventFilter(router);
}

HelpRouter *HelpRouter::installed()
{
    return installedRouter();
}

void HelpRouter::setHelpContext(QWidget *widget, int context)
{
    if (widget)
        widget->setProperty(helpContextProperty, context);
}

int HelpRouter::helpContext(const QWidget *widget)
{
    return widget ? widget->property(helpContextProperty).toInt() : 0;
}

bool HelpRouter::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses aimed at widgets are considered; every other event passes on untouched.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // The walk stops at the first window, so F1 in a dialog never takes a context from the window
    // behind it.
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        // A context of 0 means none, so the walk goes on to the parent.
        if (const int context = helpContext(w)) {
            showContext(context, widget->window());
            return true;
        }
    }
    // F1 is consumed even when no widget carries a context.
    showContents(widget->window());
    return true;
}
