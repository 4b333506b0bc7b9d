#pragma once

#include <memory>

class QTextDocument;

// Rich text on paper: printouts and previews lay out a copy of the shown document (the
// screen's selection, spelling marks and zoom stay off the paper).
namespace PaperCopy {

// A copy of doc whose resource requests are answered exactly as doc's are: by doc's
// owner (the text view that shows it), else as a rich-text block's are
// (RichTextPictures::resource). A plain QTextDocument::clone has no owner and would read
// every picture or style sheet reference from the disk itself. The copy must not outlive
// doc's owner.
std::unique_ptr<QTextDocument> of(const QTextDocument &doc);

// Lays doc out as a view shows it, once its page size and margins are set. A document's
// first layout places a table beside a floating picture before it knows the table's
// width (so the table runs past the page edge), while every later layout, which is what
// a view laid out again at each change shows, puts it below the picture: doc is laid out
// a second time.
void settleLayout(QTextDocument &doc);

} // namespace PaperCopy
