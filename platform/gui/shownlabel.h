#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace ShownText {

// A label that shows its text as written: plain text, never read as HTML, so that a name
// such as <img src="..."> is shown as those characters and makes the label read no file.
// Every label whose text comes from a file or the user is one of these; name may be empty.
QLabel *label(QWidget *parent, const QString &name = {}, const QString &text = {});

} // namespace ShownText
