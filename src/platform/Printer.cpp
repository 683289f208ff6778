#include "platform/Printer.h"

#include "platform/Dialogs.h"
#include "platform/SafeFile.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

namespace {
// PDF pages are made at the resolution of a common office printer.
constexpr int PdfResolution = 600;
// A text too wide for the page is set at most this much smaller.
constexpr double SmallestTextScale = 0.7;

// The canvas of the printer: draws while a document is open; measures texts
// with the printer's resolution at any time.
class TPrinterCanvas : public TQtCanvas {
 public:
  TPrinterCanvas(QPainter& painter, QPrinter& device) : painter(painter), device(device) {}

 protected:
  QPainter* ActivePainter() override { return painter.isActive() ? &painter : nullptr; }
  QPaintDevice* MetricsDevice() override { return &device; }

 private:
  QPainter& painter;
  QPrinter& device;
};

bool AnyPrinterInstalled() {
  return !QPrinterInfo::availablePrinterNames().isEmpty();
}

// Screen pixels per inch: what the sizes of fonts given in pixels mean.
double ScreenPixelsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96.0;
}

// A font size given in screen pixels, as points. On a printer a pixel is a
// printer dot, so such a text would come out a few times too small.
bool PixelsToPoints(QTextCharFormat& format, double ppi) {
  if (!format.hasProperty(QTextFormat::FontPixelSize))
    return false;
  const int pixels = format.intProperty(QTextFormat::FontPixelSize);
  format.clearProperty(QTextFormat::FontPixelSize);
  if (pixels > 0)
    format.setFontPointSize(pixels * 72.0 / ppi);
  return true;
}

void FontSizesInPoints(QTextDocument& doc) {
  const double ppi = ScreenPixelsPerInch();
  QFont font = doc.defaultFont();
  if (font.pixelSize() > 0) {
    font.setPointSizeF(font.pixelSize() * 72.0 / ppi);
    doc.setDefaultFont(font);
  }
  struct Change {
    int from, to;
    QTextCharFormat format;
  };
  std::vector<Change> changes;
  std::vector<std::pair<int, QTextCharFormat>> blockChanges;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    QTextCharFormat blockFormat = block.charFormat();
    if (PixelsToPoints(blockFormat, ppi))
      blockChanges.emplace_back(block.position(), blockFormat);
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      QTextCharFormat format = fragment.charFormat();
      if (PixelsToPoints(format, ppi))
        changes.push_back({fragment.position(), fragment.position() + fragment.length(), format});
    }
  }
  QTextCursor cursor(&doc);
  for (const auto& [position, format] : blockChanges) {
    cursor.setPosition(position);
    cursor.setBlockCharFormat(format);
  }
  for (const Change& change : changes) {
    cursor.setPosition(change.from);
    cursor.setPosition(change.to, QTextCursor::KeepAnchor);
    cursor.setCharFormat(change.format);
  }
}

// The n-th document of a job sent to one PDF file: "out.pdf", "out-2.pdf", ...
QString NumberedFile(const QString& file, int index) {
  if (index <= 0)
    return file;
  const QFileInfo info(file);
  const QString suffix = info.suffix();
  const QString stem = suffix.isEmpty() ? file : file.left(file.size() - suffix.size() - 1);
  return stem + "-" + QString::number(index + 1) + (suffix.isEmpty() ? QString() : "." + suffix);
}
}  // namespace

struct TPrinter::State {
  QPrinter device{QPrinter::HighResolution};
  QPainter painter;
  TPrinterCanvas canvas{painter, device};
  QString printerName;  // the printer chosen before a PDF file took its place
  QString jobPdf;       // the PDF file of the current job; empty: the printer
  int jobDocuments = 0;
  bool jobOpen = false;
  int jobId = 0;
  int pageNumber = 0;
  bool failed = false;
  bool cancelled = false;
  QString error;
  QString lastOutput;
  // A PDF is printed into a temporary file beside its target and put in
  // place only when complete.
  std::unique_ptr<SafeFile::Pending> pdfFile;

  void Fail(const QString& text) {
    failed = true;
    if (error.isEmpty())
      error = text;
  }

  // A job lasts while the command that started it runs: once the program
  // is back in its event loop, the next document starts a job of its own
  // (and does not land in an earlier job's file).
  void OpenJob() {
    jobOpen = true;
    const int id = ++jobId;
    if (QCoreApplication::instance())
      QTimer::singleShot(0, QCoreApplication::instance(), [this, id] {
        if (jobId == id)
          jobOpen = false;
      });
  }

  // After a PDF document the printer is the chosen one again, so that the
  // next print dialog starts from it and not from the file.
  void RestorePrinter() {
    if (lastOutput.isEmpty() || device.outputFormat() != QPrinter::PdfFormat)
      return;
    device.setOutputFileName(QString());
    if (!printerName.isEmpty())
      device.setPrinterName(printerName);
  }
};

TPrinter::TPrinter() : d(std::make_unique<State>()) {
  d->device.setCreator(QStringLiteral("Lumora"));
  d->device.setCopyCount(1);
  d->printerName = d->device.printerName();
}

TPrinter::~TPrinter() {
  if (d->painter.isActive())
    d->painter.end();
}

TPrinter* Printer() {
  // Goes with the application object: a printer outliving it would be torn
  // down after the print system it belongs to.
  static TPrinter* printer = nullptr;
  if (!printer) {
    printer = new TPrinter;
    qAddPostRoutine([] {
      delete printer;
      printer = nullptr;
    });
  }
  return printer;
}

QPrinter* TPrinter::Device() {
  return &d->device;
}

void TPrinter::SetOrientation(TPrinterOrientation orientation) {
  if (Printing())
    return;
  d->device.setPageOrientation(orientation == TPrinterOrientation::Landscape ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
}

TPrinterOrientation TPrinter::Orientation() const {
  return d->device.pageLayout().orientation() == QPageLayout::Landscape ? TPrinterOrientation::Landscape
                                                                        : TPrinterOrientation::Portrait;
}

bool TPrinter::StartJob(const QString& pdfFile) {
  d->jobDocuments = 0;
  d->jobPdf.clear();
  d->jobOpen = false;
  d->cancelled = false;
  if (!qEnvironmentVariable("LUMORA_PRINT_TO_PDF").isEmpty()) {
    d->OpenJob();
    return true;
  }
  if (!pdfFile.isEmpty()) {
    d->jobPdf = pdfFile;
    d->OpenJob();
    return true;
  }
  // The dialog's own choice of a file.
  if (d->device.outputFormat() == QPrinter::PdfFormat && !d->device.outputFileName().isEmpty()) {
    d->jobPdf = d->device.outputFileName();
    d->OpenJob();
    return true;
  }
  if (d->device.outputFormat() == QPrinter::NativeFormat && !d->device.printerName().isEmpty())
    d->printerName = d->device.printerName();
  if (AnyPrinterInstalled() && !d->printerName.isEmpty()) {
    d->OpenJob();
    return true;
  }
  // No printer: the printout becomes a PDF file of the user's choice.
  Dialogs::FileDialogOptions options;
  options.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
  options.defaultExt = QStringLiteral("pdf");
  options.fileName = (Title.isEmpty() ? QStringLiteral("Lumora") : Title) + ".pdf";
  QString chosen;
  if (!Dialogs::SaveFile(options, chosen)) {
    d->cancelled = true;
    return false;
  }
  d->jobPdf = chosen;
  d->OpenJob();
  return true;
}

bool TPrinter::BeginDoc() {
  d->failed = false;
  d->cancelled = false;
  d->error.clear();
  d->lastOutput.clear();
  if (Printing()) {
    d->Fail(QStringLiteral("A document is already being printed."));
    return false;
  }
  // A document printed without a print dialog is a job of its own.
  if (!d->jobOpen && !StartJob())
    return false;
  QString pdf = qEnvironmentVariable("LUMORA_PRINT_TO_PDF");
  if (pdf.isEmpty())
    pdf = d->jobPdf;
  if (!pdf.isEmpty()) {
    const QString file = NumberedFile(pdf, d->jobDocuments++);
    if (d->device.outputFormat() == QPrinter::NativeFormat && !d->device.printerName().isEmpty())
      d->printerName = d->device.printerName();
    try {
      d->pdfFile = std::make_unique<SafeFile::Pending>(file);
    } catch (const SafeFile::EWriteError& e) {
      d->Fail(QStringLiteral("The file %1 could not be written: %2").arg(file, e.Reason));
      return false;
    }
    d->device.setOutputFormat(QPrinter::PdfFormat);
    d->device.setOutputFileName(d->pdfFile->TempPath());
    d->device.setResolution(PdfResolution);
    d->lastOutput = file;
  }
  d->device.setDocName(Title);
  d->device.setCopyCount(1);
  if (!d->painter.begin(&d->device)) {
    d->Fail(d->lastOutput.isEmpty() ? QStringLiteral("The printer could not be opened.")
                                    : QStringLiteral("The file %1 could not be written.").arg(d->lastOutput));
    d->pdfFile.reset();
    d->RestorePrinter();
    return false;
  }
  d->pageNumber = 1;
  return true;
}

void TPrinter::NewPage() {
  if (!Printing())
    return;
  if (!d->device.newPage())
    d->Fail(QStringLiteral("The printer could not start a new page."));
  ++d->pageNumber;
}

bool TPrinter::EndDoc() {
  if (!Printing())
    return false;
  const bool ended = d->painter.end();
  if (!ended || d->device.printerState() == QPrinter::Error)
    d->Fail(d->lastOutput.isEmpty() ? QStringLiteral("The document did not reach the printer.")
                                    : QStringLiteral("The file %1 could not be written.").arg(d->lastOutput));
  if (d->pdfFile) {
    std::unique_ptr<SafeFile::Pending> pdf = std::move(d->pdfFile);
    if (d->failed) {
      pdf->Cancel();
    } else {
      try {
        // A full disk cuts the document short: its end-of-file mark is missing.
        pdf->Commit([](const QByteArray& bytes) { return bytes.trimmed().endsWith("%%EOF"); });
      } catch (const SafeFile::EWriteError& e) {
        d->Fail(QStringLiteral("The file %1 could not be written: %2").arg(d->lastOutput, e.Reason));
      }
    }
  }
  d->pageNumber = 0;
  d->RestorePrinter();
  return !d->failed;
}

void TPrinter::Abort() {
  if (!Printing())
    return;
  d->device.abort();
  d->painter.end();
  d->pdfFile.reset();
  d->pageNumber = 0;
  d->RestorePrinter();
}

bool TPrinter::Printing() const {
  return d->painter.isActive();
}

bool TPrinter::Cancelled() const {
  return d->cancelled;
}

QString TPrinter::ErrorText() const {
  return d->error;
}

void TPrinter::ReportFailure() const {
  if (d->cancelled)
    return;
  Dialogs::MessageDlg(QStringLiteral("Printing failed. ") + d->error, Dialogs::Kind::Error, Dialogs::mbOK);
}

TCanvas& TPrinter::Canvas() {
  return d->canvas;
}

int TPrinter::PageWidth() {
  return d->device.width();
}

int TPrinter::PageHeight() {
  return d->device.height();
}

int TPrinter::PageNumber() {
  return d->pageNumber;
}

int TPrinter::Resolution() {
  return d->device.resolution();
}

QString TPrinter::LastOutputFile() const {
  return d->lastOutput;
}

bool TPrinter::PrintText(const QTextDocument& source, int copies) {
  if (!BeginDoc())
    return false;
  std::unique_ptr<QTextDocument> doc(source.clone());
  doc->setDefaultFont(source.defaultFont());
  FontSizesInPoints(*doc);
  doc->documentLayout()->setPaintDevice(&d->device);
  doc->setDocumentMargin(0);
  const double pageWidth = std::max(1, PageWidth()), pageHeight = std::max(1, PageHeight());

  // The widest line as it stands decides how much smaller the text is set.
  QTextOption option = doc->defaultTextOption();
  const QTextOption::WrapMode wrap = option.wrapMode();
  option.setWrapMode(QTextOption::NoWrap);
  doc->setDefaultTextOption(option);
  doc->setTextWidth(-1);
  const double natural = doc->idealWidth();
  const double scale = natural > pageWidth ? std::max(SmallestTextScale, pageWidth / natural) : 1.0;
  option.setWrapMode(wrap == QTextOption::NoWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : wrap);
  doc->setDefaultTextOption(option);
  const QSizeF page(pageWidth / scale, pageHeight / scale);
  doc->setPageSize(page);

  const int pages = std::max(1, doc->pageCount());
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, Qt::black);
  for (int copy = 0; copy < std::max(1, copies) && !d->failed; ++copy) {
    for (int i = 0; i < pages && !d->failed; ++i) {
      if (copy > 0 || i > 0)
        NewPage();
      d->painter.save();
      d->painter.scale(scale, scale);
      d->painter.translate(0, -i * page.height());
      context.clip = QRectF(0, i * page.height(), page.width(), page.height());
      d->painter.setClipRect(context.clip);
      doc->documentLayout()->draw(&d->painter, context);
      d->painter.restore();
    }
  }
  return EndDoc();
}

// --- The print dialog ---

TPrintDialog::TPrintDialog(QWidget* owner) : QPrintDialog(Printer()->Device(), owner) {
  setObjectName(QStringLiteral("PrintDialog"));
}

bool TPrintDialog::Execute() {
  QString pdfFile;
  if (Dialogs::RunPrintDialog(this, pdfFile) != Dialogs::mrOk)
    return false;
  // The printouts repeat their own pages; a printer making copies as well
  // would multiply them.
  copies = std::clamp(printer()->copyCount(), 1, 999);
  printer()->setCopyCount(1);
  return Printer()->StartJob(pdfFile);
}
