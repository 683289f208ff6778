// The spreadsheet link on LibreOffice Calc, reached over UNO through a named
// pipe. Built as a library of its own and loaded by the import dialog when
// it first needs it, so the program runs without LibreOffice installed.
//
// The running office of the current user is asked to listen on a pipe of
// ours by running soffice with --accept: a second soffice of the same user
// profile hands the request to the office already running and ends. Every
// office failure leaves here as ESpreadsheetError.
#include "import/SpreadsheetLink.h"

#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSheetCellCursor.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/sheet/XUsedAreaCursor.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <osl/file.hxx>
#include <rtl/ustring.hxx>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <dlfcn.h>
#include <unistd.h>

using namespace css;
using rtl::OUString;
using uno::Reference;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;

namespace {

QString Q(const OUString& s) {
  return QString(reinterpret_cast<const QChar*>(s.getStr()), s.getLength());
}
OUString O(const QString& s) {
  return OUString(reinterpret_cast<const sal_Unicode*>(s.utf16()), s.size());
}

[[noreturn]] void Fail(const QString& what, const uno::Exception* e = nullptr) {
  QString text = what;
  if (e && !e->Message.isEmpty())
    text += QStringLiteral(" (") + Q(e->Message) + QLatin1Char(')');
  throw ESpreadsheetError(text);
}

// Runs one office call; its failure becomes ESpreadsheetError.
template <class F>
auto Call(const char* what, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const uno::Exception& e) {
    Fail(QString::fromUtf8(what), &e);
  }
}

// The office's program folder: where the UNO libraries were loaded from.
QString OfficeProgramDir() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&rtl_uString_new), &info) && info.dli_fname)
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalPath();
  return QStringLiteral("/usr/lib/libreoffice/program");
}

QString SofficePath() {
  const QString beside = OfficeProgramDir() + QStringLiteral("/soffice");
  if (QFileInfo(beside).isExecutable())
    return beside;
  return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

// The pipe is the user's own (its file carries the user id); the name also
// follows the home folder, and with it the office profile, so an office of
// another profile is never taken for the user's.
QString PipeName() {
  const QByteArray hash =
      QCryptographicHash::hash(QDir::homePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  return QStringLiteral("lumora_") + QString::fromLatin1(hash);
}

QString AcceptArgument() {
  return QStringLiteral("--accept=pipe,name=") + PipeName() +
         QStringLiteral(";urp;StarOffice.ComponentContext");
}

// The office's own process, of this user; the launcher around it is not
// counted.
int32_t CountOfficeProcesses() {
  const QDir proc(QStringLiteral("/proc"));
  if (!proc.exists())
    return 1;
  const uid_t me = getuid();
  int32_t count = 0;
  for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool isPid = false;
    entry.toInt(&isPid);
    if (!isPid)
      continue;
    if (QFileInfo(proc.filePath(entry)).ownerId() != me)
      continue;
    QFile comm(proc.filePath(entry + QStringLiteral("/comm")));
    if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "soffice.bin")
      ++count;
  }
  return count;
}

QString ColumnName(int32_t col) {  // 0-based
  QString name;
  for (int32_t c = col + 1; c > 0; c = (c - 1) / 26)
    name.prepend(QChar('A' + (c - 1) % 26));
  return name;
}

// Numbers go to the program as numbers, which writes them in the regional
// format as a user sees them.
SpreadsheetValue CellValueOf(const uno::Any& value) {
  SpreadsheetValue out;
  switch (value.getValueTypeClass()) {
    case uno::TypeClass_STRING:
      out.text = Q(*static_cast<const OUString*>(value.getValue()));
      break;
    case uno::TypeClass_DOUBLE:
      out.isNumber = true;
      out.number = *static_cast<const double*>(value.getValue());
      break;
    default: {
      double d = 0;
      if (value >>= d) {
        out.isNumber = true;
        out.number = d;
      }
      break;
    }
  }
  return out;
}

// A block of cells, read from the office in one call when its first value
// is wanted.
class CalcRange : public SpreadsheetRange {
 public:
  CalcRange(Reference<table::XCellRange> range, const table::CellRangeAddress& address)
      : range(std::move(range)), address(address) {}

  int64_t ColumnCount() override { return int64_t(address.EndColumn) - address.StartColumn + 1; }
  int64_t RowCount() override { return int64_t(address.EndRow) - address.StartRow + 1; }
  QString CellAddress(int32_t row, int32_t col) override {
    return QLatin1Char('$') + ColumnName(address.StartColumn + col - 1) + QLatin1Char('$') +
           QString::number(int64_t(address.StartRow) + row);
  }
  SpreadsheetValue CellValue(int32_t row, int32_t col) override {
    Load();
    if (row < 1 || col < 1 || row > int64_t(data.size()))
      return {};
    const std::vector<SpreadsheetValue>& line = data[size_t(row - 1)];
    return size_t(col) <= line.size() ? line[size_t(col - 1)] : SpreadsheetValue{};
  }

 private:
  void Load() {
    if (loaded)
      return;
    const uno::Sequence<uno::Sequence<uno::Any>> block = Call("The cells cannot be read", [&] {
      Reference<sheet::XCellRangeData> cells(range, UNO_QUERY_THROW);
      return cells->getDataArray();
    });
    data.reserve(size_t(block.getLength()));
    for (const uno::Sequence<uno::Any>& line : block) {
      std::vector<SpreadsheetValue> values;
      values.reserve(size_t(line.getLength()));
      for (const uno::Any& v : line)
        values.push_back(CellValueOf(v));
      data.push_back(std::move(values));
    }
    loaded = true;
  }

  Reference<table::XCellRange> range;
  table::CellRangeAddress address;
  bool loaded = false;
  std::vector<std::vector<SpreadsheetValue>> data;
};

// A selection that is no single block (several blocks, a drawing): it has
// no size to read, as the preview expects of such a selection.
class NoBlock : public SpreadsheetRange {
 public:
  int64_t ColumnCount() override { Fail(); }
  int64_t RowCount() override { Fail(); }
  QString CellAddress(int32_t, int32_t) override { Fail(); }
  SpreadsheetValue CellValue(int32_t, int32_t) override { Fail(); }

 private:
  [[noreturn]] static void Fail() {
    throw ESpreadsheetError(QStringLiteral("The selection is not one block of cells."));
  }
};

std::unique_ptr<SpreadsheetRange> MakeRange(const Reference<uno::XInterface>& object) {
  Reference<sheet::XCellRangeAddressable> addressable(object, UNO_QUERY);
  Reference<table::XCellRange> range(object, UNO_QUERY);
  if (!addressable.is() || !range.is())
    throw ESpreadsheetError(QStringLiteral("The selection is not one block of cells."));
  return std::make_unique<CalcRange>(range, addressable->getRangeAddress());
}

class CalcSheet : public SpreadsheetSheet {
 public:
  explicit CalcSheet(Reference<sheet::XSpreadsheet> sheet) : sheet(std::move(sheet)) {}
  std::unique_ptr<SpreadsheetRange> Range(const QString& address) override {
    return Call("The range cannot be read", [&] { return MakeRange(sheet->getCellRangeByName(O(address))); });
  }

 private:
  Reference<sheet::XSpreadsheet> sheet;
};

// The local UNO environment, made once per process.
Reference<uno::XComponentContext> LocalContext() {
  static Reference<uno::XComponentContext> context = [] {
    // The office's own start-up settings, as its Python bridge takes them;
    // read once, so the office programs we start do not inherit them.
    const QByteArray ini =
        "vnd.sun.star.pathname:" + QFile::encodeName(OfficeProgramDir()) + "/fundamentalrc";
    const bool had = qEnvironmentVariableIsSet("URE_BOOTSTRAP");
    const QByteArray before = qgetenv("URE_BOOTSTRAP");
    qputenv("URE_BOOTSTRAP", ini);
    Reference<uno::XComponentContext> made;
    try {
      made = cppu::defaultBootstrap_InitialComponentContext();
    } catch (...) {
      had ? qputenv("URE_BOOTSTRAP", before) : qunsetenv("URE_BOOTSTRAP");
      throw;
    }
    had ? qputenv("URE_BOOTSTRAP", before) : qunsetenv("URE_BOOTSTRAP");
    return made;
  }();
  return context;
}

class CalcLink : public SpreadsheetLink {
 public:
  ~CalcLink() override {
    try {
      Disconnect();
    } catch (...) {
    }
  }

  int32_t ProcessCount() override { return CountOfficeProcesses(); }

  AttachResult Attach() override {
    if (Alive())
      return AttachResult::Attached;
    if (Connect())
      return AttachResult::Attached;
    if (CountOfficeProcesses() == 0)
      return AttachResult::NotRunning;
    // An office runs: ask it to listen on our pipe. It answers within a
    // fraction of a second, unless it is still starting.
    if (!Launch({}) || !WaitForOffice(15000))
      return AttachResult::Failed;
    return AttachResult::Attached;
  }

  void Start() override {
    if (!Launch({QStringLiteral("--calc")}))
      throw ESpreadsheetError(QStringLiteral("LibreOffice cannot be started."));
    // A first start makes the user's profile, which takes a while.
    if (!WaitForOffice(90000))
      throw ESpreadsheetError(QStringLiteral("LibreOffice was started but does not answer."));
  }

  void Release() override { Disconnect(); }

  // Calc takes input whenever its window shows; there is nothing to switch.
  void SetInteractive(bool) override { Need(); }

  void SetVisible(bool on) override {
    Need();
    Call("The spreadsheet window cannot be shown", [&] {
      Reference<frame::XFrame> frame = desktop->getCurrentFrame();
      if (frame.is()) {
        Reference<awt::XWindow> window = frame->getContainerWindow();
        if (window.is())
          window->setVisible(on);
      }
    });
  }

  QString ActiveWorkbookPath() override {
    Reference<frame::XModel> model = ActiveModel();
    return Call("The workbook cannot be read", [&] {
      const OUString url = model->getURL();
      if (url.isEmpty()) {
        // Never saved: its title stands for it, as it shows in the window.
        Reference<frame::XTitle> title(model, UNO_QUERY);
        return title.is() ? Q(title->getTitle()) : QString();
      }
      OUString path;
      if (osl::FileBase::getSystemPathFromFileURL(url, path) != osl::FileBase::E_None)
        return Q(url);
      return Q(path);
    });
  }

  QString ActiveSheetName() override {
    Reference<frame::XModel> model = ActiveModel();
    return Call("The worksheet cannot be read", [&] {
      Reference<sheet::XSpreadsheetView> view(model->getCurrentController(), UNO_QUERY_THROW);
      Reference<container::XNamed> named(view->getActiveSheet(), UNO_QUERY_THROW);
      return Q(named->getName());
    });
  }

  std::unique_ptr<SpreadsheetRange> Selection() override {
    Reference<frame::XModel> model = ActiveModel();
    return Call("The selection cannot be read", [&]() -> std::unique_ptr<SpreadsheetRange> {
      Reference<view::XSelectionSupplier> selector(model->getCurrentController(), UNO_QUERY_THROW);
      Reference<uno::XInterface> selected(selector->getSelection(), UNO_QUERY);
      Reference<sheet::XCellRangeAddressable> addressable(selected, UNO_QUERY);
      if (!addressable.is())
        return std::make_unique<NoBlock>();
      table::CellRangeAddress a = addressable->getRangeAddress();
      Reference<sheet::XSpreadsheetView> view(model->getCurrentController(), UNO_QUERY_THROW);
      Reference<sheet::XSpreadsheet> sheet = view->getActiveSheet();
      // Whole columns end at the last used row: a million empty rows help
      // nobody.
      if (a.StartRow == 0 && a.EndRow >= 1048575) {
        Reference<sheet::XSheetCellCursor> cursor = sheet->createCursor();
        Reference<sheet::XUsedAreaCursor> used(cursor, UNO_QUERY_THROW);
        used->gotoEndOfUsedArea(false);
        Reference<sheet::XCellRangeAddressable> end(cursor, UNO_QUERY_THROW);
        a.EndRow = std::max<sal_Int32>(0, end->getRangeAddress().EndRow);
      }
      Reference<table::XCellRange> range =
          sheet->getCellRangeByPosition(a.StartColumn, a.StartRow, a.EndColumn, a.EndRow);
      return std::make_unique<CalcRange>(range, a);
    });
  }

  std::unique_ptr<SpreadsheetSheet> OpenWorksheet(const QString& path, const QString& sheetName) override {
    Need();
    return Call("The workbook cannot be opened", [&]() -> std::unique_ptr<SpreadsheetSheet> {
      OUString url;
      if (osl::FileBase::getFileURLFromSystemPath(O(QFileInfo(path).absoluteFilePath()), url) !=
          osl::FileBase::E_None)
        throw ESpreadsheetError(QStringLiteral("The workbook cannot be opened: ") + path);
      Reference<sheet::XSpreadsheetDocument> document(FindOpen(url), UNO_QUERY);
      if (!document.is()) {
        Reference<frame::XComponentLoader> loader(desktop, UNO_QUERY_THROW);
        document.set(loader->loadComponentFromURL(url, "_blank", 0, {}), UNO_QUERY);
      }
      if (!document.is())
        throw ESpreadsheetError(QStringLiteral("The file is not a spreadsheet: ") + path);
      Reference<sheet::XSpreadsheets> sheets = document->getSheets();
      if (!sheets->hasByName(O(sheetName)))
        throw ESpreadsheetError(QStringLiteral("The workbook has no worksheet ") + sheetName);
      Reference<sheet::XSpreadsheet> sheet(sheets->getByName(O(sheetName)), UNO_QUERY_THROW);
      return std::make_unique<CalcSheet>(sheet);
    });
  }

 private:
  void Need() const {
    if (!desktop.is())
      throw ESpreadsheetError(QStringLiteral("No spreadsheet application is attached."));
  }

  Reference<frame::XModel> ActiveModel() {
    Need();
    return Call("The active workbook cannot be read", [&] {
      Reference<frame::XModel> model(desktop->getCurrentComponent(), UNO_QUERY);
      Reference<sheet::XSpreadsheetDocument> calc(model, UNO_QUERY);
      if (!calc.is())
        throw ESpreadsheetError(QStringLiteral("No spreadsheet is active."));
      return model;
    });
  }

  Reference<uno::XInterface> FindOpen(const OUString& url) {
    Reference<container::XEnumeration> e = desktop->getComponents()->createEnumeration();
    while (e->hasMoreElements()) {
      Reference<frame::XModel> model(e->nextElement(), UNO_QUERY);
      if (model.is() && model->getURL() == url)
        return model;
    }
    return {};
  }

  bool Alive() {
    if (!desktop.is())
      return false;
    try {
      desktop->getCurrentComponent();
      return true;
    } catch (const uno::Exception&) {
      Disconnect();
      return false;
    }
  }

  bool Connect() {
    try {
      Reference<uno::XComponentContext> local = LocalContext();
      Reference<connection::XConnection> pipe =
          connection::Connector::create(local)->connect(O(QStringLiteral("pipe,name=") + PipeName()));
      bridge = bridge::BridgeFactory::create(local)->createBridge("", "urp", pipe, nullptr);
      Reference<uno::XComponentContext> remote(bridge->getInstance("StarOffice.ComponentContext"),
                                               UNO_QUERY_THROW);
      desktop = frame::Desktop::create(remote);
      return true;
    } catch (const uno::Exception&) {
      Disconnect();
      return false;
    }
  }

  void Disconnect() {
    desktop.clear();
    Reference<lang::XComponent> component(bridge, UNO_QUERY);
    bridge.clear();
    if (component.is()) {
      try {
        component->dispose();
      } catch (const uno::Exception&) {
      }
    }
  }

  static bool Launch(QStringList arguments) {
    const QString soffice = SofficePath();
    if (soffice.isEmpty())
      return false;
    arguments << QStringLiteral("--norestore") << AcceptArgument();
    return QProcess::startDetached(soffice, arguments);
  }

  bool WaitForOffice(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!Connect()) {
      if (timer.elapsed() > milliseconds)
        return false;
      QThread::msleep(50);
    }
    return true;
  }

  Reference<bridge::XBridge> bridge;
  Reference<frame::XDesktop2> desktop;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) SpreadsheetLink* LumoraCreateSpreadsheetLink() {
  try {
    return new CalcLink;
  } catch (...) {
    return nullptr;
  }
}
