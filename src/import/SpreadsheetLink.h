#pragma once
// What the Excel import needs of a running spreadsheet application: attach
// to it (or start one), the active workbook and worksheet, the selected
// block of cells, and a stored range of a workbook opened by its path.
//
// Every call that the application does not answer throws
// ESpreadsheetError, as a failing automation call would.
//
// The link the program uses (MakeSpreadsheetLink) reaches LibreOffice Calc
// through a library of its own, loaded on first use. Where that library or
// LibreOffice is missing, the link finds no application running and can
// start none; the import dialog then says so with its own messages.
#include "platform/Exception.h"

#include <QString>
#include <cstdint>
#include <memory>

class ESpreadsheetError : public Exception {
 public:
  using Exception::Exception;
};

// One cell's value: a number cell gives its number, any other cell its
// text (an empty cell gives empty text).
struct SpreadsheetValue {
  bool isNumber = false;
  double number = 0;
  QString text;
};

// A block of cells. Rows and columns count from 1 at its top-left cell.
class SpreadsheetRange {
 public:
  virtual ~SpreadsheetRange() = default;
  virtual int64_t ColumnCount() = 0;
  virtual int64_t RowCount() = 0;
  // The absolute address of one cell of the block ("$A$1").
  virtual QString CellAddress(int32_t row, int32_t col) = 0;
  // The cell's value; the import writes numbers in the regional format.
  virtual SpreadsheetValue CellValue(int32_t row, int32_t col) = 0;
};

// A worksheet of an open workbook.
class SpreadsheetSheet {
 public:
  virtual ~SpreadsheetSheet() = default;
  // The block at an address as the preview wrote it ("$A$1:$A$9").
  virtual std::unique_ptr<SpreadsheetRange> Range(const QString& address) = 0;
};

class SpreadsheetLink {
 public:
  virtual ~SpreadsheetLink() = default;

  // Running spreadsheet-application processes; 1 when they cannot be listed.
  virtual int32_t ProcessCount() = 0;

  enum class AttachResult {
    Attached,    // the running application answers
    NotRunning,  // none runs (a new one may be started)
    Failed       // one may run but cannot be reached
  };
  // Attaches to the running application; a failed attempt keeps the
  // application attached before, if any.
  virtual AttachResult Attach() = 0;
  // Starts a new application and attaches to it.
  virtual void Start() = 0;
  // Lets go of the application (it keeps running with its workbooks).
  virtual void Release() = 0;

  virtual void SetInteractive(bool on) = 0;
  virtual void SetVisible(bool on) = 0;
  // Full path of the active workbook; throws when no workbook is open.
  virtual QString ActiveWorkbookPath() = 0;
  // Tab name of the worksheet in the active window.
  virtual QString ActiveSheetName() = 0;
  // The current selection, on whatever sheet is active.
  virtual std::unique_ptr<SpreadsheetRange> Selection() = 0;
  // Opens the workbook at the path (it may be open already) and finds its
  // worksheet by name.
  virtual std::unique_ptr<SpreadsheetSheet> OpenWorksheet(const QString& path, const QString& sheetName) = 0;
};

// The link of this platform: no spreadsheet application can be reached.
class AbsentSpreadsheetLink : public SpreadsheetLink {
 public:
  int32_t ProcessCount() override;
  AttachResult Attach() override;
  void Start() override;
  void Release() override;
  void SetInteractive(bool on) override;
  void SetVisible(bool on) override;
  QString ActiveWorkbookPath() override;
  QString ActiveSheetName() override;
  std::unique_ptr<SpreadsheetRange> Selection() override;
  std::unique_ptr<SpreadsheetSheet> OpenWorksheet(const QString& path, const QString& sheetName) override;
};

// The link the import dialog starts with: the LibreOffice link when its
// library loads, otherwise the absent one.
std::shared_ptr<SpreadsheetLink> MakeSpreadsheetLink();
// The library file of the LibreOffice link; empty: beside the program, then
// in the build folder (tests).
void SetSpreadsheetLinkLibrary(const QString& file);
