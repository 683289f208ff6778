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

// A length in tenths of a millimetre as the saw software reads it:
// millimetres with one decimal after `point` ("720.0", "719.2", "-1.5"), so
// that the saw cuts the size every other output of the job gives.
QString HolzherLengthText(int64_t tenths, QChar point);

// One part list row. The texts are copied into the file as they are; the
// lengths are the exact ones the cells keep (tenths of a millimetre), so
// that no display unit changes what the saw cuts.
struct HolzherPartRow {
  QStringList Cells;  // columns 0 to 17 (missing ones read empty)
  // Columns 1 and 2; -1 when the cell does not read as a length.
  int32_t Length = -1;
  int32_t Width = -1;
  // Columns 10 to 13: 10 and 11 the bands of the two long edges, 12 and 13
  // those of the two short edges. 0 for an edge without band, -1 for a
  // cell that does not read.
  int32_t Bands[4] = {0, 0, 0, 0};
};

// The stock sheet a layout is cut from: its size, and the quantity and the
// description of its row (the row's own quantity and no description once
// the list no longer holds the row).
struct HolzherSheetRow {
  QString LengthText;   // the length as shown
  QString WidthText;    // the width as shown
  int32_t Length = -1;  // the exact lengths; -1 when they do not read
  int32_t Width = -1;
  QString Quantity;     // column 3
  QString Description;  // column 4
};

// The .HHA lines: header, one line per part row (row numbers from 1),
// trailer. Each part's net sizes are its cut sizes, as the optimiser, the
// diagrams and the labels have them: the length less the bands of the two
// short edges, the width less those of the two long edges. Throws
// EConvertError "'<text>' is not a valid integer value" naming the first
// length, width or band thickness cell that does not read; no line is
// returned then.
QStringList HolzherJobLines(const QString& job, const std::vector<HolzherPartRow>& parts,
                            const QString& clientName, const QString& clientSurname);

// The .HHM lines: header and one line per layout, in layout order. Throws
// EConvertError as above for a sheet length or width.
QStringList HolzherMaterialLines(const std::vector<HolzherSheetRow>& layoutSheets);
