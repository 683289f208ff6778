#include "import/SpreadsheetLink.h"

namespace {
[[noreturn]] void NotAttached() {
  throw ESpreadsheetError(QStringLiteral("No spreadsheet application is attached."));
}
}  // namespace

int32_t AbsentSpreadsheetLink::ProcessCount() {
  return 0;
}

SpreadsheetLink::AttachResult AbsentSpreadsheetLink::Attach() {
  return AttachResult::NotRunning;
}

void AbsentSpreadsheetLink::Start() {
  throw ESpreadsheetError(QStringLiteral("No spreadsheet application can be started on this system."));
}

void AbsentSpreadsheetLink::Release() {}

void AbsentSpreadsheetLink::SetInteractive(bool) {
  NotAttached();
}
void AbsentSpreadsheetLink::SetVisible(bool) {
  NotAttached();
}
QString AbsentSpreadsheetLink::ActiveWorkbookPath() {
  NotAttached();
}
QString AbsentSpreadsheetLink::ActiveSheetName() {
  NotAttached();
}
std::unique_ptr<SpreadsheetRange> AbsentSpreadsheetLink::Selection() {
  NotAttached();
}
std::unique_ptr<SpreadsheetSheet> AbsentSpreadsheetLink::OpenWorksheet(const QString&, const QString&) {
  NotAttached();
}

std::shared_ptr<SpreadsheetLink> MakeSpreadsheetLink() {
  return std::make_shared<AbsentSpreadsheetLink>();
}
