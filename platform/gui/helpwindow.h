#pragma once

#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;

// The window that shows pages of an HTML help folder, with Back, Forward and Contents
// buttons and a search field that lists the pages holding a word. Escape closes it. It
// never keeps its program running: closing the program's main window ends the program.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    void setFolder(const QString &folder, const QString &contentsPage);
    // Shows path (a file of the help folder, optionally with "#anchor").
    void showFile(const QString &path);
    // Lists the pages whose text holds keyword (all pages for an empty keyword).
    void search(const QString &keyword);

    QTextBrowser *browser() const { return m_browser; }
    QLineEdit *searchEdit() const { return m_searchEdit; }
    QListWidget *resultList() const { return m_results; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_folder;
    QString m_contentsPage;
    QTextBrowser *m_browser;
    QLineEdit *m_searchEdit;
    QListWidget *m_results;
    QToolButton *m_backButton;
    QToolButton *m_forwardButton;
};
