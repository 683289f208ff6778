#pragma once
// The Excel import without its dialog: reading the selected block into the
// four preview columns, reading the stored column ranges back, and turning
// the preview rows into sheet-list or part-list rows with their checks.
#include "import/SpreadsheetLink.h"
#include "platform/FormatSettings.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

// Columns of a preview: length, width, quantity, description.
constexpr int PreviewColumns = 4;
// The rows of a worksheet; a block that claims more is not a block of cells.
constexpr int64_t MaxPreviewRows = 1048576;

// With `convert`, every comma becomes a point (numbers written with a
// decimal comma, and descriptions alike).
QString ConvertCommas(const QString& text, bool convert);

// Whether the comma option (`option`) rewrites the cells of preview column
// `column` (1 to 4). It is there to make a decimal comma readable where the
// regional decimal separator is a point; where the separator is the comma,
// a point is what the lengths and quantities could not be read with, so
// columns 1 to 3 keep their commas and only the description is rewritten.
bool ConvertsCommas(bool option, int column, const TFormatSettings& format = FormatSettings::Current());

// A cell's value as the preview shows it: a number in the regional format
// ("1000,5" under a decimal comma), as a user sees it in a plain cell; a
// text as it stands.
QString SpreadsheetValueText(const SpreadsheetValue& value,
                             const TFormatSettings& format = FormatSettings::Current());

struct SelectionPreview {
  enum class Outcome {
    Read,
    CountUnreadable,  // the selection has no readable size
    TooManyColumns    // more than PreviewColumns columns
  };
  Outcome outcome = Outcome::Read;
  int32_t cols = 0;
  int32_t rows = 0;
  // Entries 1 to cols: the column's address range, "first:last".
  QString ranges[PreviewColumns + 1];
  // cells[c - 1][r - 1]: the text of column c, row r.
  std::vector<QStringList> cells;
};

// Reads the whole selection before anything is shown, so a read that fails
// half way leaves the preview as it was: an address or a value that cannot
// be read throws ESpreadsheetError.
SelectionPreview ReadSelectionPreview(SpreadsheetRange& selection, bool convertCommas,
                                      const TFormatSettings& format = FormatSettings::Current());

struct StoredColumns {
  bool read[PreviewColumns + 1] = {};
  std::vector<QString> cells[PreviewColumns + 1];  // rows from 1, per column read
  int32_t lastCount = -1;                          // rows of the last column read; -1: none read
};

// Reads the first column of each stored range that is not empty
// (addresses[1] to addresses[4]). A range that cannot be read, or whose size
// is not that of a block of cells, throws ESpreadsheetError.
StoredColumns ReadStoredColumns(SpreadsheetSheet& sheet, const QString (&addresses)[PreviewColumns + 1],
                                bool convertCommas,
                                const TFormatSettings& format = FormatSettings::Current());

enum class ImportList { Sheets, Parts };

// One preview row: length, width, quantity and description as they stand.
using PreviewRow = std::array<QString, PreviewColumns>;

// The first band type, which every imported part gets on all four edges.
struct FirstBandType {
  QString code;
  QString thickness;
  QString third;
};

struct ImportPlan {
  enum class Issue {
    None,
    BadLength,     // a length does not read as a number, or not in the list's unit (col, row)
    BadQuantity,   // a quantity does not read as a whole number (col, row)
    TooManyRows,   // the list cannot take that many rows
    TotalTooLarge  // the list's quantity total would leave the 32-bit range
  };
  Issue issue = Issue::None;
  int32_t col = 0;  // the bad preview cell, from 1
  int32_t row = 0;
  // The new list rows, cells from column 1: 4 for sheets, 17 for parts.
  // Their lengths are the texts of `lengths`, in the regional format of the
  // lists (FormatSettings::Current).
  std::vector<QStringList> rows;
  // The length and the width of each new row, in tenths of a millimetre.
  std::vector<std::array<int32_t, 2>> lengths;
  // Sum of the imported quantities.
  int64_t quantitySum = 0;
};

// Checks every preview row (column 1 completely, then column 2, then 3) and
// that the rows and their quantities fit after `rowsBefore` rows whose
// quantities add up to `totalBefore`; only then builds the rows.
//
// The list shows its lengths in the display unit `unit`. A length cell is
// read in `format` as a length typed into the list is read, and the list
// gets the text of that length, as it shows every length: "396.25" mm
// gives 396.3 mm and "396.3", "71.6" cm "71.60". In the fractional units,
// whose texts are no plain numbers, the number is taken in inches
// ("34.4375" gives "34 7/16\""). A length the list's unit cannot hold is
// refused as a bad length.
ImportPlan PlanImport(ImportList list, const std::vector<PreviewRow>& preview, int32_t rowsBefore,
                      int32_t totalBefore, const FirstBandType& band, int32_t unit,
                      const TFormatSettings& format = FormatSettings::Current());
