/*
 * Sends each input handler through byUser, which counts nesting in m_userDepth. The textChanged
 * connection sets m_changed only while that depth is above zero. The outermost byUser then emits
 * userChanged once if anything changed. Edits made by code outside these handlers leave the depth
 * at zero, so they emit nothing.
 */
#include "summaryeditor.h"

#include "documentbounds.h"
#include "richtextpictures.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextDocument>

#include <memory>

SummaryEditor::SummaryEditor(QWidget *parent)
    : QTextEdit(parent)
{
    setMinimumWidth(DocumentBounds::NarrowestView);
    // The lambda runs on this object's own signal, so it sees m_userDepth as it is while the edit
    // happens.
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (m_userDepth > 0)
            m_changed = true;
    });
}

template <typename Handler>
void SummaryEditor::byUser(Handler &&handler)
{
    ++m_userDepth;
    // Only the outermost call clears the flag, so a nested handler cannot erase a change that was
    // already recorded.
    if (m_userDepth == 1)
        m_changed = false;
    handler();
    --m_userDepth;
    // One signal per outermost handler, however many edits it makes; for example, a paste that
    // replaces a selection emits once.
    if (m_userDepth == 0 && m_changed) {
        m_changed = false;
        emit userChanged();
    }
}

void SummaryEditor::keyPressEvent(QKeyEvent *event)
{
    byUser([&] { QTextEdit::keyPressEvent(event); });
}

void SummaryEditor::inputMethodEvent(QInputMethodEvent *event)
{
    byUser([&] { QTextEdit::inputMethodEvent(event); });
}

void SummaryEditor::insertFromMimeData(const QMimeData *source)
{
    byUser([&] { QTextEdit::insertFromMimeData(source); });
}

void SummaryEditor::dropEvent(QDropEvent *event)
{
    byUser([&] { QTextEdit::dropEvent(event); });
}

void SummaryEditor::mouseReleaseEvent(QMouseEvent *event)
{
    // A middle click pastes the selection.
    byUser([&] { QTextEdit::mouseReleaseEvent(event); });
}

void SummaryEditor::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu runs here, so that its Undo, Cut, Paste and Delete count as the user's.
    std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    if (!menu)
        return;
    // exec blocks until the menu closes, so the chosen action's edit happens inside byUser.
    byUser([&] { menu->exec(event->globalPos()); });
}

QVariant SummaryEditor::loadResource(int type, const QUrl &name)
{
    return RichTextPictures::resource(type, name);
}
