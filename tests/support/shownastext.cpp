/*
 * Checks that text from files reaches the screen only as plain text. allLabels gathers every
 * QLabel of every top-level window, and labelsShowing filters them by a marker. readAsHtml names
 * those whose format lets Qt read the text as HTML. check() combines the two, then forces layout
 * and painting so that any file a rich label names would be opened, and finally compares the
 * caller's list of opened files against empty.
 */
#include "shownastext.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <QtTest>

namespace ShownAsText {

namespace {

// Each once: a dialog is a window of its own and a child of its owner's window too.
QList<QLabel *> allLabels()
{
    QList<QLabel *> labels;
    // A top-level window that is itself a QLabel is added next to its children. The contains()
    // check drops labels met again under a second window.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        QList<QLabel *> found = window->findChildren<QLabel *>();
        if (auto *label = qobject_cast<QLabel *>(window))
            found << label;
        for (QLabel *label : found)
            if (!labels.contains(label))
                labels << label;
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
        // Both results are discarded. The calls are there to make each label lay out its text, at
        // its own size hint and at 200 px wide.
        label->sizeHint();
        label->heightForWidth(200);
    }
    for (QWidget *window : QApplication::topLevelWidgets())
        window->grab();
    QApplication::processEvents();
}

void check(const QString &marker, const QString &expected, const std::function<QStringList()> &opened)
{
    const QList<QLabel *> labels = labelsShowing(marker);
    const QStringList html = readAsHtml(labels);
    // On failure QVERIFY2 returns from check(), so the steps after it are skipped.
    QVERIFY2(html.isEmpty(), qPrintable(QStringLiteral("read as HTML: ") + html.join(QStringLiteral(", "))));
    QStringList texts;
    for (const QLabel *label : labels)
        texts << label->text();
    QVERIFY2(expected.isEmpty() || texts.contains(expected), qPrintable(texts.join(QLatin1Char('\n'))));
    layOutAndPaintAll();
    // opened() is only called after layout and painting, so a file read during either of them is
    // caught.
    QCOMPARE(opened(), QStringList());
}

} // namespace ShownAsText
