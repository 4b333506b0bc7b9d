/*
 * Stores the shared state, window, record-pane and owner references that each command feature
 * uses, and names its QObject.
 */
#include "editorfeature.h"

#include <QWidget>

EditorFeature::EditorFeature(const QString &name, EditorContext &context, EditorShell &shell,
                             RecordBrowser &browser, QWidget *owner)
    : QObject(owner), Ctx(context), m_shell(shell), m_browser(browser), m_owner(owner)
{
    setObjectName(name);
}
