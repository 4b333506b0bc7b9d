#pragma once

#include <QTextEdit>

// The search-summary editor of the evaluation view. It tells changes that the user makes
// (typing, pasting, dropping, the context menu's commands) from changes made by code
// (a new summary, a loaded project): only the first kind emit userChanged.
class SummaryEditor : public QTextEdit
{
    Q_OBJECT
public:
    explicit SummaryEditor(QWidget *parent = nullptr);

signals:
    void userChanged();

protected:
    // Pictures only from the text itself (RichTextPictures::resource).
    QVariant loadResource(int type, const QUrl &name) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Runs an input handler; a change of the document inside it is the user's.
    template <typename Handler>
    void byUser(Handler &&handler);

    int m_userDepth = 0;
    bool m_changed = false;
};
