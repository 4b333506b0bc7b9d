#include "shownastext.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace ShownAsText {

namespace {

QList<QLabel *> allLabels()
{
    QList<QLabel *> labels;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *label = qobject_cast<QLabel *>(window))
            labels << label;
        labels << window->findChildren<QLabel *>();
    }
    return labels;
}

} // namespace

QList<QLabel *> labelsShowing(const QString &marker)
{
    QList<QLabel *> showing;
    for (QLabel *label : allLabels())
        if (label->text().contains(marker))
            showing << label;
    return showing;
}

QStringList readAsHtml(const QList<QLabel *> &labels)
{
    QStringList names;
    for (const QLabel *label : labels)
        if (label->textFormat() != Qt::PlainText)
            names << (label->objectName().isEmpty() ? label->text() : label->objectName());
    return names;
}

void layOutAndPaintAll()
{
    for (QLabel *label : allLabels()) {
        label->sizeHint();
        label->heightForWidth(200);
    }
    for (QWidget *window : QApplication::topLevelWidgets())
        window->grab();
    QApplication::processEvents();
}

} // namespace ShownAsText
