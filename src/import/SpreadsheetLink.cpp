#include "import/SpreadsheetLink.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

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

namespace {
QString linkLibrary;

using CreateLink = SpreadsheetLink* (*)();

// The library stays loaded to the end: the office's UNO runtime it pulls
// in keeps threads and statics of its own.
CreateLink LoadLinkLibrary() {
  QStringList candidates;
  if (!linkLibrary.isEmpty()) {
    candidates << linkLibrary;
  } else {
    const QString name = QStringLiteral("liblumora_calclink.so");
    const QString programDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!programDir.isEmpty())
      candidates << programDir + QLatin1Char('/') + name;
#ifdef LUMORA_LINK_DIR
    // Programs of the build folder (the tests) take the build's link; an
    // installed program never does, so it cannot pick up a stale build.
    const QString buildDir = QFileInfo(QStringLiteral(LUMORA_LINK_DIR)).canonicalFilePath();
    const QString runDir = QFileInfo(programDir).canonicalFilePath();
    if (programDir.isEmpty() ||
        (!buildDir.isEmpty() && (runDir == buildDir || runDir.startsWith(buildDir + QLatin1Char('/')))))
      candidates << QStringLiteral(LUMORA_LINK_DIR "/") + name;
#endif
  }
  for (const QString& file : candidates) {
    if (!QFileInfo::exists(file))
      continue;
    auto* library = new QLibrary(file);
    if (auto create = reinterpret_cast<CreateLink>(library->resolve("LumoraCreateSpreadsheetLink")))
      return create;
    delete library;
  }
  return nullptr;
}
}  // namespace

void SetSpreadsheetLinkLibrary(const QString& file) {
  linkLibrary = file;
}

std::shared_ptr<SpreadsheetLink> MakeSpreadsheetLink() {
  if (CreateLink create = LoadLinkLibrary())
    if (SpreadsheetLink* link = create())
      return std::shared_ptr<SpreadsheetLink>(link);
  return std::make_shared<AbsentSpreadsheetLink>();
}
