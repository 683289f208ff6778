#pragma once
// The small images of the main page, drawn in code.
#include <QPixmap>

namespace MainImages {
// Images of the main form's image list by their numbers: 10 and 11 the
// glyphs of the grain-for-all button (10: parts may be turned, 11: parts
// keep their orientation), 14 the grain icon "keeps its orientation" (a
// circle crossed by a stroke), 15 the grain icon "may be turned" (a circular
// arrow); the grid draws 14 and 15 in its text colour `ink`, so they read on
// a dark palette too. Any other number gives an empty pixmap.
QPixmap ImageList2(int index, const QColor& ink = Qt::black);
// Glyphs of the list buttons.
QPixmap ClearListGlyph();
QPixmap PrintListGlyph();
// The multiplication sign between a part's length and width, in the text
// colour of the palette it stands on.
QPixmap TimesSign(const QColor& ink);
}  // namespace MainImages
