#pragma once
// The sheet-list and part-list printouts as fixed-width text lines: a title
// with the unit and the date, a separator, and one line per row with the
// sizes aligned on their decimal points.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// Widths measured over the rows of one printout.
struct ListColumns {
  int LengthSize = 0;      // characters of the longest length text
  int LengthDecimals = 0;  // most characters behind a length's first "."
  int WidthSize = 0;
  int WidthDecimals = 0;
  int QuantitySize = 0;
  int LengthField() const { return LengthSize + 1 + LengthDecimals; }
  int WidthField() const { return WidthSize + 1 + WidthDecimals; }
};

// Cell text of a list by (column, row); rows count from 1.
using ListCell = std::function<QString(int, int)>;

// Columns 1 (length), 2 (width) and 3 (quantity) of rows 1 to rowCount.
ListColumns MeasureListColumns(const ListCell& cell, int rowCount);
// A size with exactly `decimals` characters behind its ".", when either it
// has a "." or decimals is above 0.
QString AlignDecimals(const QString& text, int decimals);

// "   <caption>-<unit caption>(<unit>) <date>".
QString ListTitleLine(const QString& caption, const QString& unitCaption, int32_t dimStyle,
                      const QString& date);
// Three blanks, 83 dashes and a blank.
QString ListSeparatorLine();

// One row of the sheet list (columns 1 to 4) and of the part list (columns
// 1 to 4 and the band codes of columns 6 to 9).
QString SheetListLine(const ListCell& cell, int row, const ListColumns& columns, int32_t dimStyle);
QString PartListLine(const ListCell& cell, int row, const ListColumns& columns, int32_t dimStyle);

// The whole printouts: title, separator and a line per row 1 to rowCount.
QStringList SheetListPrintout(const ListCell& cell, int rowCount, const QString& caption,
                              const QString& unitCaption, int32_t dimStyle, const QString& date);
QStringList PartListPrintout(const ListCell& cell, int rowCount, const QString& caption,
                             const QString& unitCaption, int32_t dimStyle, const QString& date);
