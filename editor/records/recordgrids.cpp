/*
 * Paints and edits the cells of the property and size grids, and paints the rows of the two side
 * lists. RecordGridDelegate draws row 0 and column 0 as header sections and picks red text through
 * isRedCell. It tracks the last line editor it created, so commitOpenEditor can push that editor's
 * text into its cell and close it. The size grid's editor is fenced twice: a validator checks
 * whole texts and an event filter checks typed keys, both following isCostKey's rule.
 * fitColumnsToTexts sizes columns with the same inset that paint uses, and SideListDelegate asks a
 * callback, once per row, whether the shown material has that ID.
 */
#include "recordgrids.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableWidget>

#include <algorithm>

namespace {

// Text colour of the cells that isRedCell picks.
const QColor Red(255, 0, 0);
// Text colour of side list rows that the material lacks, when they are not selected.
const QColor Grey(128, 128, 128);
// Pixels left free on each side of a cell's text; fitColumnsToTexts counts them twice in a
// column's width.
constexpr int TextInset = 2;

} // namespace

RecordGridDelegate::RecordGridDelegate(Kind kind, QTableWidget *grid)
    : QStyledItemDelegate(grid)
    , m_kind(kind)
    , m_grid(grid)
{
}

// Only body rows of column 2 qualify. In the size grid every such cell is red. In the property
// grid only rows with a non-empty ID cell are red, which are the property value rows, so Name and
// the optional field rows stay black.
bool RecordGridDelegate::isRedCell(int row, int column) const
{
    if (row <= 0 || column != 2)
        return false;
    if (m_kind == Kind::Sizes)
        return true;
    const QTableWidgetItem *id = m_grid->item(row, 0);
    return id && !id->text().isEmpty();
}

void RecordGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const int row = index.row();
    const int column = index.column();
    // A cell in row 0 or column 0 is drawn as a raised header section: horizontal for row 0,
    // vertical for column 0 below it. All other cells get a plain white background.
    const bool fixed = row == 0 || column == 0;
    const QRect rect = option.rect;
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();

    painter->save();
    if (fixed) {
        QStyleOptionHeader header;
        header.rect = rect;
        header.palette = option.palette;
        header.state = QStyle::State_Enabled | QStyle::State_Raised;
        header.orientation = row == 0 ? Qt::Horizontal : Qt::Vertical;
        style->drawControl(QStyle::CE_HeaderSection, &header, painter, option.widget);
    } else {
        painter->fillRect(rect, Qt::white);
    }

    const bool red = isRedCell(row, column);
    // Header texts and red property values are centred; everything else, red costs included, is
    // left aligned.
    const bool centred = fixed || (red && m_kind == Kind::Properties);
    const QRect textRect = rect.adjusted(TextInset, 0, -TextInset, 0);
    painter->setFont(option.font);
    painter->setPen(red ? Red : QColor(Qt::black));
    const QString text = index.data(Qt::DisplayRole).toString();
    // Text too wide for the inset rectangle ends in an ellipsis instead of running into the next
    // cell.
    const QString shown = option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::TextSingleLine | Qt::AlignVCenter
                                    | (centred ? Qt::AlignHCenter : Qt::AlignLeft),
                      shown);

    if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
        // The dotted frame of the selected cell.
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        // Shrunk so that the one pixel dotted pen stays inside the cell's rectangle.
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

void RecordGridDelegate::commitOpenEditor()
{
    // m_editor is a QPointer, so an editor that has already been destroyed reads as null and
    // nothing is committed.
    QWidget *editor = m_editor;
    if (!editor)
        return;
    // Cleared before the signals go out, so a second call made while they are handled finds no
    // editor and returns.
    m_editor = nullptr;
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool RecordGridDelegate::isCostKey(const QString &text)
{
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    // Backspace arrives as the single character 8. Every other text, including an empty one or one
    // longer than a character, is refused.
    return (c >= u'0' && c <= u'9') || c == u'.' || c == QChar(8);
}

QWidget *RecordGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    auto *editor = qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(parent, option, index));
    // A base editor that is not a QLineEdit gives no editor at all, so the cell cannot be edited.
    if (!editor)
        return nullptr;
    editor->setObjectName(m_kind == Kind::Sizes ? QStringLiteral("CostEditor") : QStringLiteral("CellEditor"));
    editor->setFrame(false);
    if (m_kind == Kind::Sizes) {
        // Pasted or dropped text passes the same filter as typed keys. The locale's decimal
        // separator, in which costs are shown, may stay in the text but cannot be typed.
        const QString point = QLocale().decimalPoint();
        // Example: where the decimal point is a comma, the pattern becomes (?:[0-9.]|,)*, so
        // "12,50" passes the validator while the event filter still drops a typed comma.
        const QString pattern = point == QLatin1String(".")
                                    ? QStringLiteral("[0-9.]*")
                                    : QStringLiteral("(?:[0-9.]|%1)*").arg(QRegularExpression::escape(point));
        editor->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), editor));
        // The filter is this delegate's own eventFilter; only the size grid's editor gets it.
        editor->installEventFilter(const_cast<RecordGridDelegate *>(this));
    }
    const int row = index.row();
    const int column = index.column();
    // Remembered for openEditor and commitOpenEditor; the member is mutable because createEditor
    // is const.
    m_editor = editor;
    auto *self = const_cast<RecordGridDelegate *>(this);
    // textEdited fires on the user's changes but not on setText, so filling the editor from the
    // cell reports nothing. Row and column are fixed when the editor opens.
    connect(editor, &QLineEdit::textEdited, self,
            [self, row, column](const QString &text) { emit self->cellTextEdited(row, column, text); });
    return editor;
}

void RecordGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The editor keeps what is being typed: a refresh of the model while it is open must
    // not reset it.
    auto *line = qobject_cast<QLineEdit *>(editor);
    // An editor the user has not yet changed is still filled from the cell as usual.
    if (line && line->isModified())
        return;
    QStyledItemDelegate::setEditorData(editor, index);
}

bool RecordGridDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (m_kind == Kind::Sizes && event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Shortcuts such as paste pass so that the validator can judge their text; Tab and Backtab
        // pass so that focus can leave.
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool navigation = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (!shortcut && !navigation && !key->text().isEmpty() && !isCostKey(key->text())) {
            // Letters, signs, the comma, Enter and Escape never reach the cost cell.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------

void fitColumnsToTexts(QTableWidget *grid, const QList<int> &minimumWidths)
{
    const QFontMetrics metrics(grid->font());
    // The insets on both sides, the grid line, and a little room so that no text touches
    // the cell's edge.
    const int margin = 2 * TextInset + (grid->showGrid() ? 1 : 0) + 4;
    for (int c = 0; c < grid->columnCount(); ++c) {
        // value() gives 0 for a column beyond the list, so such a column fits its texts alone.
        // Starting from the minimum each time also lets a column shrink back once its long texts
        // are gone.
        int width = minimumWidths.value(c);
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (const QTableWidgetItem *item = grid->item(r, c); item && !item->text().isEmpty())
                width = std::max(width, metrics.horizontalAdvance(item->text()) + margin);
        }
        // Set only on a change, so refitting a grid whose widths already match changes nothing.
        if (grid->columnWidth(c) != width)
            grid->setColumnWidth(c, width);
    }
}

// ---------------------------------------------------------------------------------------

SideListDelegate::SideListDelegate(std::function<bool(qint32)> has, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_has(std::move(has))
{
}

void SideListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    // Without a callback every row counts as missing. The row's ID is read from Qt::UserRole.
    const bool has = m_has && m_has(index.data(Qt::UserRole).toInt());
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect, selected ? option.palette.color(QPalette::Highlight) : QColor(Qt::white));
    QFont font = option.font;
    font.setStrikeOut(!has);
    painter->setFont(font);
    // The selected row stays black on the highlight colour even when it is struck out.
    painter->setPen(selected || has ? QColor(Qt::black) : Grey);
    const QFontMetrics metrics(font);
    const QString text = index.data(Qt::DisplayRole).toString();
    // The text is centred by hand: a 20 pixel row with a 14 pixel font height puts the text box 3
    // pixels below the top.
    const int top = option.rect.top() + (option.rect.height() - metrics.height()) / 2;
    const QRect textRect(option.rect.left() + 2, top, option.rect.width() - 2, metrics.height());
    painter->drawText(textRect, Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop,
                      metrics.elidedText(text, Qt::ElideRight, textRect.width()));
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}
