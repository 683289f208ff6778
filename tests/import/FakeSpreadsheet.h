#pragma once
// A spreadsheet application in memory: workbooks by path, worksheets of
// cells, an active workbook and sheet and a selection on it. Each failure
// the import guards against can be switched on.
#include "import/SpreadsheetLink.h"

#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

// Cells of one worksheet, rows[r - 1][c - 1]; cells outside are empty. A
// cell holding a double is a number cell, any other holds its text.
using FakeSheet = QVector<QVariantList>;

struct FakeFailures {
  bool counts = false;    // the size of a block cannot be read
  bool cells = false;     // cell values cannot be read
  int64_t colCount = -1;  // a size the block claims instead of its own (-1: its own)
  int64_t rowCount = -1;
};

inline QString FakeColumnName(int col) {
  QString name;
  for (int c = col; c > 0; c = (c - 1) / 26)
    name.prepend(QChar('A' + (c - 1) % 26));
  return name;
}

class FakeRange : public SpreadsheetRange {
 public:
  FakeRange(const FakeSheet& sheet, int top, int left, int rows, int cols, FakeFailures failures)
      : sheet(sheet), top(top), left(left), rows(rows), cols(cols), failures(failures) {}
  int64_t ColumnCount() override {
    if (failures.counts)
      throw ESpreadsheetError("no column count");
    return failures.colCount >= 0 ? failures.colCount : cols;
  }
  int64_t RowCount() override {
    if (failures.counts)
      throw ESpreadsheetError("no row count");
    return failures.rowCount >= 0 ? failures.rowCount : rows;
  }
  QString CellAddress(int32_t row, int32_t col) override {
    return "$" + FakeColumnName(left + col - 1) + "$" + QString::number(top + row - 1);
  }
  SpreadsheetValue CellValue(int32_t row, int32_t col) override {
    if (failures.cells)
      throw ESpreadsheetError("no cell value");
    const int r = top + row - 2;
    const int c = left + col - 2;
    if (r < 0 || r >= sheet.size() || c < 0 || c >= sheet[r].size())
      return {};
    const QVariant& cell = sheet[r][c];
    if (cell.typeId() == QMetaType::Double)
      return {true, cell.toDouble(), QString()};
    return {false, 0, cell.toString()};
  }

 private:
  FakeSheet sheet;
  int top, left, rows, cols;
  FakeFailures failures;
};

class FakeWorksheet : public SpreadsheetSheet {
 public:
  explicit FakeWorksheet(const FakeSheet& sheet) : sheet(sheet) {}
  // "$A$1:$B$9" or "$A$1".
  std::unique_ptr<SpreadsheetRange> Range(const QString& address) override {
    static const QRegularExpression cell("^\\$?([A-Z]+)\\$?([0-9]+)$");
    const QStringList ends = address.split(':');
    if (ends.size() > 2)
      throw ESpreadsheetError("bad range " + address);
    int pos[2][2] = {};
    for (int i = 0; i < 2; ++i) {
      const QRegularExpressionMatch m = cell.match(ends[qMin(i, int(ends.size()) - 1)]);
      if (!m.hasMatch())
        throw ESpreadsheetError("bad range " + address);
      int col = 0;
      for (QChar ch : m.captured(1))
        col = col * 26 + (ch.unicode() - 'A' + 1);
      pos[i][0] = m.captured(2).toInt();
      pos[i][1] = col;
    }
    return std::make_unique<FakeRange>(sheet, pos[0][0], pos[0][1], pos[1][0] - pos[0][0] + 1,
                                       pos[1][1] - pos[0][1] + 1, FakeFailures{});
  }

 private:
  FakeSheet sheet;
};

class FakeSpreadsheetLink : public SpreadsheetLink {
 public:
  // Workbooks by full path: sheets by name.
  QMap<QString, QMap<QString, FakeSheet>> books;
  QString activeBook;  // empty: no workbook open
  QString activeSheet;
  // The selection on the active sheet.
  int selTop = 1, selLeft = 1, selRows = 1, selCols = 1;
  FakeFailures selectionFailures;

  int32_t processes = 1;
  AttachResult attachResult = AttachResult::Attached;
  bool startable = true;
  bool failRelease = false;

  // What the dialog did.
  bool attached = false;
  bool interactive = false;
  bool visible = false;
  int starts = 0;
  int releases = 0;
  QStringList opened;

  int32_t ProcessCount() override { return processes; }
  AttachResult Attach() override {
    if (attachResult == AttachResult::Attached)
      attached = true;
    return attachResult;
  }
  void Start() override {
    ++starts;
    if (!startable)
      throw ESpreadsheetError("cannot start");
    attached = true;
  }
  void Release() override {
    if (failRelease)
      throw ESpreadsheetError("release failed");
    ++releases;
    attached = false;
  }
  void SetInteractive(bool on) override {
    Need();
    interactive = on;
  }
  void SetVisible(bool on) override {
    Need();
    visible = on;
  }
  QString ActiveWorkbookPath() override {
    Need();
    if (activeBook.isEmpty())
      throw ESpreadsheetError("no workbook");
    return activeBook;
  }
  QString ActiveSheetName() override {
    Need();
    if (!books.value(activeBook).contains(activeSheet))
      throw ESpreadsheetError("no sheet");
    return activeSheet;
  }
  std::unique_ptr<SpreadsheetRange> Selection() override {
    Need();
    return std::make_unique<FakeRange>(books.value(activeBook).value(activeSheet), selTop, selLeft, selRows,
                                       selCols, selectionFailures);
  }
  std::unique_ptr<SpreadsheetSheet> OpenWorksheet(const QString& path, const QString& sheetName) override {
    Need();
    if (!books.contains(path))
      throw ESpreadsheetError("cannot open " + path);
    opened << path;
    if (!books[path].contains(sheetName))
      throw ESpreadsheetError("no sheet " + sheetName);
    return std::make_unique<FakeWorksheet>(books[path][sheetName]);
  }

 private:
  void Need() const {
    if (!attached)
      throw ESpreadsheetError("not attached");
  }
};
