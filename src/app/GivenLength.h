#pragma once
// A length kept exactly with a grid cell or an entry field across unit
// changes: converting shows the length in the new unit, and converting back
// shows the user's own text again, so no unit change moves a length (a
// fractional inch holds 720 mm only as 720.7 mm).
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <cstdint>

class QLineEdit;
class TStringGrid;

struct GivenLength {
  int32_t Value = 0;  // tenths of a millimetre
  int32_t Unit = 0;   // the display unit the user gave it in
  QString Text;       // the user's own text, in that unit
};
Q_DECLARE_METATYPE(GivenLength)

// The exact length a cell's tag holds; -1 when it holds none.
int32_t KeptLength(const QVariant& tag);
// The exact length a grid cell keeps; -1 when it keeps none.
int32_t CellKeptLength(const TStringGrid* grid, int col, int row);

// The text of a given length in `unit`: the user's own text in the unit it
// was given in, else the length written in `unit`.
QString GivenLengthText(const GivenLength& length, int32_t unit);

// The length of a grid cell: the exact length it keeps, else its text read
// in `unit`; -1 when the text does not read.
int32_t CellLength(const TStringGrid* grid, int col, int row, int32_t unit);
// Shows a cell's length in `newUnit`, keeping its exact length with it;
// false (and the cell as it was) when its text does not read in `oldUnit`.
bool ConvertCellLength(TStringGrid* grid, int col, int row, int32_t oldUnit, int32_t newUnit);
// Copies a cell's text, and the exact length it keeps, to another cell.
void CopyCell(TStringGrid* grid, int fromCol, int fromRow, int toCol, int toRow);

// Shows a typed length in its canonical text and keeps the exact length of
// what was typed with it: "1/32" shows as 1/16" but stays 0.8 mm.
void SetCellTyped(TStringGrid* grid, int col, int row, const QString& typed, const QString& shown,
                  int32_t unit);
// Shows a length in `unit` and keeps it exactly: lengths read from files.
void SetCellLength(TStringGrid* grid, int col, int row, int32_t value, int32_t unit);
// The text of a cell as a file stores it in `unit`: its exact length, or
// the text as it stands when it holds none.
QString CellFileText(const TStringGrid* grid, int col, int row, int32_t unit);
// A part list cell for what is worked out from it: the lengths (columns 1
// and 2, the band thicknesses 10 to 13) as CellFileText gives them, so that
// a size less its bands is not worked out from rounded texts; any other
// cell as it stands.
QString PartCellExact(const TStringGrid* grid, int col, int row, int32_t unit);

// The same for an entry field that holds a length.
int32_t EditLength(const QLineEdit* edit, int32_t unit);
bool ConvertEditLength(QLineEdit* edit, int32_t oldUnit, int32_t newUnit);
void SetEditTyped(QLineEdit* edit, const QString& typed, const QString& shown, int32_t unit);
// True when the field shows a length it keeps exactly.
bool EditKeepsLength(const QLineEdit* edit);
// Shows a length from a setting in an entry field, kept exactly.
void SetEditLength(QLineEdit* edit, int32_t value, int32_t unit);
// Writes an entry field's text into a cell, with the exact length the field
// keeps.
void CopyEditToCell(const QLineEdit* edit, TStringGrid* grid, int col, int row);
