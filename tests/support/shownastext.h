#pragma once

#include <QList>
#include <QStringList>

#include <functional>

class QLabel;

// Checks that text from a file is shown as text by the labels of the application's windows.
namespace ShownAsText {

// The labels of every window of the application (the windows and everything in them,
// shown or not) whose text holds marker.
QList<QLabel *> labelsShowing(const QString &marker);

// The object names (or texts) of those of labels that take their text for HTML, as
// Qt::AutoText and Qt::RichText do: empty when each shows its text as written.
QStringList readAsHtml(const QList<QLabel *> &labels);

// Lays out every label of the application's windows and paints every window, shown or not,
// as the screen would: a label that takes its text for HTML reads the files it names then.
void layOutAndPaintAll();

// Where texts holding marker are shown: every label showing one shows it as written, among
// them one whose whole text is expected (unless that is empty); then, with everything laid
// out and painted, opened() (the files opened that must not be) is still empty.
void check(const QString &marker, const QString &expected, const std::function<QStringList()> &opened);

} // namespace ShownAsText
