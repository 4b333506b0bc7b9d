#pragma once

#include <QObject>

class EditorContext;
class EditorShell;
class QString;
class QWidget;
class RecordBrowser;

// What each command feature of the editor works with: the program's state, the window's
// interface, the record panes' interface, and the window that owns its dialogs and
// message boxes (and, as a QObject, the feature itself).
class EditorFeature : public QObject
{
    Q_OBJECT
protected:
    EditorFeature(const QString &name, EditorContext &context, EditorShell &shell, RecordBrowser &browser,
                  QWidget *owner);

    EditorContext &Ctx;
    EditorShell &m_shell;
    RecordBrowser &m_browser;
    QWidget *m_owner;
};
