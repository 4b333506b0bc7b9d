#pragma once

#include "helpwindow.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// Help of one program: context numbers and topics map to pages of an HTML help folder
// beside the programs (program folder + "help/<name>/", e.g. "help/viewer/"), shown in a
// help window. A missing help folder or page is said in an information box.
//
// F1: once installed (install()), F1 shows the page of the nearest widget, from the focus
// widget up through its parents to its window, that carries a help context
// (setHelpContext); with none, the contents page.
class HelpRouter : public QObject
{
    Q_OBJECT
public:
    // folderName: the program's folder under "help/" ("viewer", "editor").
    explicit HelpRouter(const QString &folderName, QObject *parent = nullptr);
    ~HelpRouter() override;

    // The help folder with a trailing "/"; setFolder points it elsewhere (tests, or a
    // second book such as a tutorial).
    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);
    bool folderExists() const;

    // The page of a context number, relative to the help folder ("cutting-list.html").
    void mapContext(int context, const QString &page);
    QString pageOf(int context) const { return m_pages.value(context); }
    // The contents page ("index.html" unless set).
    void setContentsPage(const QString &page) { m_contentsPage = page; }
    QString contentsPage() const { return m_contentsPage; }
    // True when the folder and its contents page exist (the Help menu enables its
    // Contents and Search items with this).
    bool isAvailable() const;

    // Each shows the page in the help window and returns true, or says in an
    // information box why it cannot and returns false.
    bool showContext(int context, QWidget *parent = nullptr);
    bool showPage(const QString &page, QWidget *parent = nullptr);
    bool showContents(QWidget *parent = nullptr);
    // The contents page with the window's search field focused, holding keyword.
    bool showSearch(const QString &keyword = {}, QWidget *parent = nullptr);

    // The help window (null until a page was shown).
    HelpWindow *window() const { return m_window; }
    // Closes the help window, if open (the program's main window closes).
    void closeWindow();

    // The router of this program: F1 goes to it. Passing null uninstalls.
    static void install(HelpRouter *router);
    static HelpRouter *installed();

    // The help context of a widget (0: none; F1 asks its parent).
    static void setHelpContext(QWidget *widget, int context);
    static int helpContext(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool showFile(const QString &page, QWidget *parent, const QString &keyword, bool search);
    bool checkFolder(QWidget *parent) const;

    QString m_folderName;
    QString m_folder;
    QString m_contentsPage = QStringLiteral("index.html");
    QHash<int, QString> m_pages;
    QPointer<HelpWindow> m_window;
};
