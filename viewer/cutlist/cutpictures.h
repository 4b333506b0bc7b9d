#pragma once

#include <QPixmap>

// The small illustrations of the entry dialog's pages, drawn by the program itself: a
// length of timber, a sheet, a block and a single item.
namespace CutPictures {

enum class Kind { Length, Sheet, Block, Item };

QPixmap picture(Kind kind);

} // namespace CutPictures
