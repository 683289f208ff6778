#include "diagram/ListPrintout.h"

#include "app/Dimension_tools.h"

#include <algorithm>
#include <cstdlib>

namespace {
int DecimalsOf(const QString& text) {
  const qsizetype dot = text.indexOf('.');
  return dot < 0 ? 0 : int(text.size() - dot - 1);
}

// Padded to the left to `width`; a longer text is kept whole.
QString PadLeft(const QString& text, int width) {
  return text.rightJustified(width, QChar(' '));
}

QString Blanks(int n) {
  return QString(std::max(n, 0), QChar(' '));
}

// Blanks and control characters off both ends.
QString TrimControls(const QString& text) {
  qsizetype from = 0, to = text.size();
  while (from < to && text[from].unicode() <= 0x20)
    ++from;
  while (to > from && text[to - 1].unicode() <= 0x20)
    --to;
  return text.mid(from, to - from);
}

// The width field and the quantity, shared by both lists.
QString SizeAndQuantity(const ListCell& cell, int row, const ListColumns& c, int32_t dimStyle) {
  return PadLeft(AlignDecimals(cell(2, row), c.WidthDecimals), c.WidthField()) + " " +
         LengthUnitSuffix(dimStyle, true) + " (x" + PadLeft(cell(3, row), c.QuantitySize) + ") ";
}
}  // namespace

ListColumns MeasureListColumns(const ListCell& cell, int rowCount) {
  ListColumns c;
  for (int row = 1; row <= rowCount; ++row) {
    const QString length = cell(1, row), width = cell(2, row), quantity = cell(3, row);
    c.LengthSize = std::max(c.LengthSize, int(length.size()));
    c.LengthDecimals = std::max(c.LengthDecimals, DecimalsOf(length));
    c.WidthSize = std::max(c.WidthSize, int(width.size()));
    c.WidthDecimals = std::max(c.WidthDecimals, DecimalsOf(width));
    c.QuantitySize = std::max(c.QuantitySize, int(quantity.size()));
  }
  return c;
}

QString AlignDecimals(const QString& text, int decimals) {
  QString aligned = text;
  if (!aligned.contains('.') && decimals > 0)
    aligned += '.';
  if (aligned.contains('.'))
    aligned += QString(std::max(0, decimals - DecimalsOf(aligned)), QChar('0'));
  return aligned;
}

QString ListTitleLine(const QString& caption, const QString& unitCaption, int32_t dimStyle,
                      const QString& date) {
  return "   " + caption + "-" + unitCaption + "(" + LengthUnitSuffix(dimStyle, false) + ") " + date;
}

QString ListSeparatorLine() {
  return "   " + QString(83, QChar('-')) + " ";
}

QString SheetListLine(const ListCell& cell, int row, const ListColumns& c, int32_t dimStyle) {
  const QString description = cell(4, row);
  return "   " + PadLeft(QString::number(row), 3) + "." +
         PadLeft(AlignDecimals(cell(1, row), c.LengthDecimals), c.LengthField()) + " x " +
         SizeAndQuantity(cell, row, c, dimStyle) +
         (description.isEmpty() ? QString() : " '" + description + "'");
}

QString PartListLine(const ListCell& cell, int row, const ListColumns& c, int32_t dimStyle) {
  const QString number = QString::number(row);
  const QString initials = cell(4, row);
  QStringList bands;
  for (int col = 6; col <= 9; ++col) {
    const QString code = TrimControls(cell(col, row));
    bands << Blanks(std::abs(6 - int(code.size()))) + code;
  }
  return "   " + Blanks(std::abs(4 - int(number.size()))) + number + "." +
         PadLeft(AlignDecimals(cell(1, row), c.LengthDecimals), c.LengthField()) + " x" +
         SizeAndQuantity(cell, row, c, dimStyle) +
         PadLeft(initials.isEmpty() ? initials : "'" + initials + "'", 9) + " " + bands.join('|');
}

namespace {
// A list printout: the title, the separator, then one line per row.
template <class Line>
QStringList ListPrintout(Line line, const ListCell& cell, int rowCount, const QString& caption,
                         const QString& unitCaption, int32_t dimStyle, const QString& date) {
  const ListColumns columns = MeasureListColumns(cell, rowCount);
  QStringList lines{ListTitleLine(caption, unitCaption, dimStyle, date), ListSeparatorLine()};
  for (int row = 1; row <= rowCount; ++row)
    lines << line(cell, row, columns, dimStyle);
  return lines;
}
}  // namespace

QStringList SheetListPrintout(const ListCell& cell, int rowCount, const QString& caption,
                              const QString& unitCaption, int32_t dimStyle, const QString& date) {
  return ListPrintout(SheetListLine, cell, rowCount, caption, unitCaption, dimStyle, date);
}

QStringList PartListPrintout(const ListCell& cell, int rowCount, const QString& caption,
                             const QString& unitCaption, int32_t dimStyle, const QString& date) {
  return ListPrintout(PartListLine, cell, rowCount, caption, unitCaption, dimStyle, date);
}
