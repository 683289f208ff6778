#pragma once
// The job and material files of the saw's optimisation software: the lines
// of <job>.HHA from the part list and of <job>.HHM from the stock sheets of
// the result's layouts. The formats are the other party's; every fixed
// field is written exactly as that software expects it.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// "01" followed by the counter, at least six digits.
QString HolzherJobNumber(int32_t counter);

// The saw software reads whole millimetres. A length cell (display text in
// the list's unit) as the nearest whole millimetre; throws EConvertError
// "'<text>' is not a valid integer value" when the text is not a length.
int64_t HolzherMillimetres(const QString& text, int32_t unit);
// A band thickness cell the same way; an empty cell is an edge without
// band (0), and a band thinner than half a millimetre still takes 1, so a
// banded edge is never cut as if it had none.
int64_t HolzherBandMillimetres(const QString& text, int32_t unit);

// The cells of one part list row, columns 0 to 17 (missing ones read empty).
using HolzherPartRow = QStringList;

// The cells of the stock sheet row a layout is cut from.
struct HolzherSheetRow {
  QString Length;       // column 1
  QString Width;        // column 2
  QString Quantity;     // column 3
  QString Description;  // column 4
};

// The .HHA lines: header, one line per part row (row numbers from 1),
// trailer. Lengths are read in the display unit `unit`. Throws
// EConvertError when a length, width or band thickness cell does not read;
// no line is returned then.
QStringList HolzherJobLines(const QString& job, const std::vector<HolzherPartRow>& parts, int32_t unit,
                            const QString& clientName, const QString& clientSurname);

// The .HHM lines: header and one line per layout, in layout order. Throws
// EConvertError as above for a sheet length or width.
QStringList HolzherMaterialLines(const std::vector<HolzherSheetRow>& layoutSheets, int32_t unit);
