/*
 * Provides in-place editing for the cutting-list grid. CutGrid is a table widget that can close
 * its open cell editor, with or without taking its text, and it signals every mouse press.
 * QuantityEditor is a line edit whose up and down buttons and keys step a quantity within 1 to the
 * largest qint32. CutGridDelegate makes a QuantityEditor for the quantity column and a plain line
 * edit for other editable cells, and it remembers the editor it made last. It reports edits
 * through signals and writes only non-quantity text to the model. CutGrid reaches the open editor
 * through openEditor, so its two closing methods act only when the item delegate is a
 * CutGridDelegate.
 */
#include "cutgrid.h"

#include "keyfilter.h"
#include "numberentry.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>
#include <limits>

CutGrid::CutGrid(QWidget *parent)
    : QTableWidget(parent)
{
}

void CutGrid::finishEditing()
{
    // qobject_cast gives null when the item delegate is of another type, and the method then does
    // nothing.
    auto *delegate = qobject_cast<CutGridDelegate *>(itemDelegate());
    // openEditor is a QPointer, so it is already null once the editor widget has been destroyed;
    // the state check adds that an edit is actually in progress.
    if (state() != EditingState || !delegate || !delegate->openEditor())
        return;
    QWidget *editor = delegate->openEditor();
    // commitData runs the delegate's setModelData first. For the quantity column that emits
    // quantityEntered instead of writing to the model.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void CutGrid::discardEditing()
{
    auto *delegate = qobject_cast<CutGridDelegate *>(itemDelegate());
    if (state() != EditingState || !delegate || !delegate->openEditor())
        return;
    // Without commitData, setModelData never runs. Description keystrokes have already gone out
    // one by one through descriptionEdited, so they are not undone here.
    closeEditor(delegate->openEditor(), QAbstractItemDelegate::NoHint);
}

void CutGrid::mousePressEvent(QMouseEvent *event)
{
    // The base class runs first so the current cell and selection have moved before listeners
    // react to mousePressed.
    QTableWidget::mousePressEvent(event);
    emit mousePressed();
}

// ---------------------------------------------------------------------------------------

QuantityEditor::QuantityEditor(QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(QStringLiteral("GridQuantityEdit"));
    setAccessibleName(QStringLiteral("no. off"));
    setFrame(false);
    // Both buttons are children laid over the right end of the text. The right text margin set
    // below keeps typed text from running under them.
    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("GridQuantityUp"));
    m_up->setArrowType(Qt::UpArrow);
    m_up->setAccessibleName(QStringLiteral("One more"));
    m_down = new QToolButton(this);
    m_down->setObjectName(QStringLiteral("GridQuantityDown"));
    m_down->setArrowType(Qt::DownArrow);
    m_down->setAccessibleName(QStringLiteral("One fewer"));
    for (QToolButton *b : {m_up, m_down}) {
        // Without focus, a click on a button leaves keyboard focus in the text.
        b->setFocusPolicy(Qt::NoFocus);
        // Holding a button down repeats clicked, and so repeats the step.
        b->setAutoRepeat(true);
        b->setCursor(Qt::ArrowCursor);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
    setTextMargins(0, 0, ButtonWidth, 0);
}

void QuantityEditor::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    // Height is split between the buttons; for a height of 21 the up button gets 10 pixels and the
    // down button the remaining 11.
    const int half = height() / 2;
    m_up->setGeometry(width() - ButtonWidth, 0, ButtonWidth, half);
    m_down->setGeometry(width() - ButtonWidth, half, ButtonWidth, height() - half);
}

void QuantityEditor::step(int by)
{
    // A number in the text is the starting point; otherwise the stored quantity is. For example,
    // text "7" stepped by -1 gives 6, while text "abc" with a stored 4 stepped by 1 gives 5.
    const std::optional<qint32> typed = NumberEntry::readQuantity(text());
    const qint64 from = typed ? *typed : m_stored;
    // The sum is taken in qint64 so that stepping up from the largest qint32 cannot overflow
    // before the clamp.
    const qint64 to = std::clamp<qint64>(from + by, 1, std::numeric_limits<qint32>::max());
    // At a bound the step changes nothing: text "1" stepped down clamps to 1, so it returns
    // without a signal. Untyped text is still replaced, for example by "1" from a stored 1.
    if (typed && to == *typed)
        return;
    m_stored = int(to);
    setText(QString::number(to));
    // Selecting the new number means the next keystroke replaces it.
    selectAll();
    emit stepped(int(to));
}

void QuantityEditor::keyPressEvent(QKeyEvent *event)
{
    // Up and Down are handled here and not passed to QLineEdit::keyPressEvent, so they step the
    // number rather than taking their usual meaning.
    if (event->key() == Qt::Key_Up) {
        step(1);
        return;
    }
    if (event->key() == Qt::Key_Down) {
        step(-1);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------

CutGridDelegate::CutGridDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *CutGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    // Row and column are captured by value, so the signals carry the cell the editor was made for.
    const int row = index.row();
    const int column = index.column();
    // createEditor is const, but emitting the delegate's signals needs a non-const object.
    auto *self = const_cast<CutGridDelegate *>(this);
    if (column == QuantityColumn) {
        auto *editor = new QuantityEditor(parent);
        editor->setFont(option.font);
        connect(editor, &QuantityEditor::stepped, self,
                [self, row](int value) { emit self->quantityStepped(row, value); });
        // textChanged also fires on text set from code, such as by setEditorData or step, so the
        // column also widens for those.
        connect(editor, &QLineEdit::textChanged, self, [self, editor, column](const QString &text) {
            emit self->editorTextChanged(column, text, editor);
        });
        // Only the latest editor is kept; the QPointer turns null once that widget is deleted.
        m_editor = editor;
        return editor;
    }
    auto *editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("GridTextEdit"));
    editor->setFrame(false);
    editor->setFont(option.font);
    if (column == DescriptionColumn) {
        editor->setAccessibleName(QStringLiteral("description"));
        // A project file keeps descriptions in code page 1252.
        new KeyFilter(editor, KeyFilter::isAnsi);
        // textEdited fires only for user edits, so the text loaded by setEditorData does not count
        // as a description change.
        connect(editor, &QLineEdit::textEdited, self,
                [self, row](const QString &text) { emit self->descriptionEdited(row, text); });
    }
    connect(editor, &QLineEdit::textChanged, self, [self, editor, column](const QString &text) {
        emit self->editorTextChanged(column, text, editor);
    });
    m_editor = editor;
    return editor;
}

void CutGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    // The stored quantity is set only when the cell text parses; otherwise it keeps its default of
    // 1.
    if (auto *quantity = qobject_cast<QuantityEditor *>(editor)) {
        if (const auto stored = NumberEntry::readQuantity(text))
            quantity->setStoredQuantity(*stored);
        quantity->setText(text);
        quantity->selectAll();
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(text);
    }
}

void CutGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                   const QModelIndex &index) const
{
    // The quantity is never written to the model. The listener of quantityEntered decides what the
    // cell shows.
    if (qobject_cast<QuantityEditor *>(editor)) {
        emit const_cast<CutGridDelegate *>(this)->quantityEntered(index.row(),
                                                                  static_cast<QLineEdit *>(editor)->text());
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        model->setData(index, line->text(), Qt::EditRole);
    }
}

void CutGridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                           const QModelIndex &) const
{
    // The editor covers the whole cell rectangle.
    editor->setGeometry(option.rect);
}
