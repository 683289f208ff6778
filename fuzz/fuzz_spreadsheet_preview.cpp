// The import preview of a spreadsheet selection. The input stands for the
// selection: lines are rows, tabs part the cells; the first two bytes give
// the block's size as the link reports it (which may disagree with the
// cells, as a broken link's would). A cell "=x" is a number cell of the
// number x (any text: "=nan", "=1e400"). The preview goes into the lists
// of every display unit.
#include "FuzzSupport.h"
#include "import/ExcelImport.h"
#include "import/SpreadsheetLink.h"

#include <algorithm>

namespace {
class FuzzRange : public SpreadsheetRange {
 public:
  FuzzRange(int64_t cols, int64_t rows, QList<QStringList> cells)
      : cols(cols), rows(rows), cells(std::move(cells)) {}
  int64_t ColumnCount() override { return cols; }
  int64_t RowCount() override { return rows; }
  QString CellAddress(int32_t row, int32_t col) override {
    return QStringLiteral("$%1$%2").arg(QChar('A' + (col - 1) % 26)).arg(row);
  }
  SpreadsheetValue CellValue(int32_t row, int32_t col) override {
    if (row < 1 || row > cells.size())
      throw ESpreadsheetError(QStringLiteral("no row"));
    const QStringList& line = cells.at(row - 1);
    const QString text = col >= 1 && col <= line.size() ? line.at(col - 1) : QString();
    if (text.startsWith(QLatin1Char('=')))
      return {true, text.mid(1).toDouble(), QString()};
    return {false, 0, text};
  }

 private:
  int64_t cols, rows;
  QList<QStringList> cells;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2)
    return 0;
  // Sizes around the limits: 0 to 7 columns, rows up to a little beyond the text.
  const int64_t cols = data[0] % 8;
  QList<QStringList> cells;
  for (const QString& line : Fuzz::Lines(data + 2, size - 2))
    cells.append(line.split(QLatin1Char('\t')));
  const int64_t rows = data[1] == 0xFF ? -1 : std::min<int64_t>(data[1], cells.size() + 2);
  for (bool convert : {false, true})
    Fuzz::Refusable([&] {
      FuzzRange range(cols, rows, cells);
      const SelectionPreview preview = ReadSelectionPreview(range, convert);
      if (preview.outcome != SelectionPreview::Outcome::Read)
        return;
      std::vector<PreviewRow> previewRows(size_t(std::max(0, preview.rows)));
      for (int c = 0; c < std::min(preview.cols, PreviewColumns); ++c)
        for (int r = 0; r < preview.rows && r < preview.cells[size_t(c)].size(); ++r)
          previewRows[size_t(r)][size_t(c)] = preview.cells[size_t(c)].at(r);
      for (ImportList list : {ImportList::Sheets, ImportList::Parts})
        for (int32_t unit = 0; unit <= 5; ++unit)
          (void)PlanImport(list, previewRows, 0, 0,
                           FirstBandType{QStringLiteral("-"), QStringLiteral("0"), QString()}, unit);
    });
  return 0;
}
