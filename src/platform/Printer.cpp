#include "platform/Printer.h"

#include "platform/LanguageText.h"

#include "platform/Dialogs.h"
#include "platform/FreedMemory.h"
#include "platform/SafeFile.h"
#include "platform/Shell.h"

#include <cups/cups.h>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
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

// Where each printed page of a laid-out text begins. The layout leaves a
// line across the foot of a page where it falls; a page ends before such a
// line instead, so that every line is printed whole, on one page.
std::vector<double> PageStarts(const QTextDocument& doc, double pageHeight) {
  std::vector<double> starts{0.0};
  // The layout is made when first asked for; its size makes all of it.
  doc.documentLayout()->documentSize();
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    for (int i = 0; layout && i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const double top = layout->position().y() + line.y();
      if (top + line.height() > starts.back() + pageHeight && top > starts.back())
        starts.push_back(top);
    }
  }
  return starts;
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

// Why the print server would not take a job for the queue: it is not there
// (any more), or it does not accept jobs. Empty when it takes them, and
// when the server cannot be asked (the job then goes its usual way).
QString QueueRefusal(const QString& name) {
  if (name.isEmpty())
    return {};
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toLocal8Bit().constData(), nullptr);
  if (!dest) {
    if (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
      return {};
    return LanguageText(514, QStringLiteral("The printer %1 is not there any more.")).arg(name);
  }
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  const bool refuses = accepting && QByteArray(accepting) == "false";
  cupsFreeDests(1, dest);
  if (refuses)
    return LanguageText(515, QStringLiteral("The printer %1 does not accept jobs.")).arg(name);
  return {};
}
}  // namespace

struct TPrinter::State {
  QPrinter device{QPrinter::HighResolution};
  QPainter painter;
  TPrinterCanvas canvas{painter, device};
  QString printerName;   // the printer chosen before a PDF file took its place
  QString jobPdf;        // the PDF file of the current job; empty: the printer
  bool keepPdf = false;  // the PDF file is the user's choice of output
  bool jobOpen = false;
  bool held = false;     // documents go on into the open output (HoldJob)
  bool docOpen = false;  // between BeginDoc and EndDoc
  int jobId = 0;
  int pageNumber = 0;
  bool failed = false;
  bool cancelled = false;
  QString error;
  QString lastOutput;
  QString projectName;
  QString projectFolder;
  QString printoutName;
  bool marginsChanged = false;
  QMarginsF oldMargins;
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

  // After a PDF that was not the user's choice of output (a test's file,
  // the file asked for without a printer) the printer is the chosen one
  // again, so that the next print dialog starts from it and not from the
  // file.
  void RestorePrinter() {
    if (marginsChanged) {
      device.setPageMargins(oldMargins, QPageLayout::Millimeter);
      marginsChanged = false;
    }
    if (keepPdf || lastOutput.isEmpty() || device.outputFormat() != QPrinter::PdfFormat)
      return;
    device.setOutputFileName(QString());
    if (!printerName.isEmpty())
      device.setPrinterName(printerName);
  }

  // Ends the output of the job: the PDF file written, the job queued.
  bool FinishOutput() {
    // The print server drops a job for a queue removed or refusing jobs
    // without the printer device noticing: it is asked first.
    if (lastOutput.isEmpty() && device.outputFormat() == QPrinter::NativeFormat) {
      const QString refusal = QueueRefusal(device.printerName());
      if (!refusal.isEmpty()) {
        device.abort();
        Fail(LanguageText(30, QStringLiteral("The document did not reach the printer.")) + ' ' + refusal);
      }
    }
    const bool ended = painter.end();
    if (!ended || device.printerState() == QPrinter::Error)
      Fail(lastOutput.isEmpty()
               ? LanguageText(30, QStringLiteral("The document did not reach the printer."))
               : LanguageText(8, QStringLiteral("The file %1 could not be written.")).arg(lastOutput));
    if (pdfFile) {
      std::unique_ptr<SafeFile::Pending> pdf = std::move(pdfFile);
      if (failed) {
        pdf->Cancel();
      } else {
        try {
          // A full disk cuts the document short: its end-of-file mark is missing.
          pdf->Commit([](const QByteArray& bytes) { return bytes.trimmed().endsWith("%%EOF"); });
        } catch (const SafeFile::EWriteError& e) {
          Fail(LanguageText(12, QStringLiteral("The file %1 could not be written: %2"))
                   .arg(lastOutput, e.Reason));
        }
      }
      // The device printed into the temporary file; a file the user chose
      // stays the output under its own name.
      if (keepPdf)
        device.setOutputFileName(lastOutput);
    }
    pageNumber = 0;
    RestorePrinter();
    return !failed;
  }
};

TPrinter::TPrinter() : d(std::make_unique<State>()) {
  // The PDF engine's page buffers serve page after page.
  KeepFreedMemory();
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

void TPrinter::SetProject(const QString& projectPath, const QString& printout) {
  const QFileInfo project(projectPath);
  // Before any project was opened or saved the path is the projects folder.
  const bool folder = project.isDir() || projectPath.endsWith('/');
  d->projectName = projectPath.isEmpty() || folder ? QString() : project.completeBaseName();
  d->projectFolder = projectPath.isEmpty() ? QString()
                     : folder              ? project.absoluteFilePath()
                                           : project.absolutePath();
  // The name goes into a file name: no folder separators, no line breaks.
  d->printoutName.clear();
  for (const QChar c : printout.simplified())
    d->printoutName += c == '/' || c == '\\' || !c.isPrint() ? QChar('-') : c;
  Title = d->projectName.isEmpty() ? QStringLiteral("Lumora") : d->projectName;
}

void TPrinter::SetOrientation(TPrinterOrientation orientation) {
  // A document keeps the orientation it began with; between the documents
  // of a held job the next one may turn.
  if (d->docOpen)
    return;
  d->device.setPageOrientation(orientation == TPrinterOrientation::Landscape ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
}

TPrinterOrientation TPrinter::Orientation() const {
  return d->device.pageLayout().orientation() == QPageLayout::Landscape ? TPrinterOrientation::Landscape
                                                                        : TPrinterOrientation::Portrait;
}

QString TPrinter::ProposedPdfFile() const {
  const QString folder = d->projectFolder.isEmpty()
                             ? Shell::ProjectsDir()
                             : d->projectFolder;
  QString name = d->projectName.isEmpty() ? QStringLiteral("Lumora") : d->projectName;
  if (!d->printoutName.isEmpty())
    name += QStringLiteral(" - ") + d->printoutName;
  return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

void TPrinter::SetPaper(const QPageSize& paper) {
  if (!d->docOpen && paper.isValid())
    d->device.setPageSize(paper);
}

QPageSize TPrinter::Paper() const {
  return d->device.pageLayout().pageSize();
}

PaperGuard::PaperGuard(TPrinter& printer)
    : printer(printer), paper(printer.Paper()), orientation(printer.Orientation()) {}

PaperGuard::~PaperGuard() {
  printer.SetPaper(paper);
  printer.SetOrientation(orientation);
}

bool TPrinter::StartJob(const QString& pdfFile) {
  d->jobPdf.clear();
  d->keepPdf = false;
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
  // The choice of a file made in a print dialog or in Printer setup: it
  // stays the output until the user chooses a printer again.
  if (d->device.outputFormat() == QPrinter::PdfFormat && !d->device.outputFileName().isEmpty()) {
    d->jobPdf = d->device.outputFileName();
    d->keepPdf = true;
    d->OpenJob();
    return true;
  }
  if (d->device.outputFormat() == QPrinter::NativeFormat && !d->device.printerName().isEmpty())
    d->printerName = d->device.printerName();
  if (AnyPrinterInstalled() && !d->printerName.isEmpty()) {
    d->OpenJob();
    return true;
  }
  // No printer: the printout becomes a PDF file of the user's choice,
  // proposed beside the project under its name.
  Dialogs::FileDialogOptions options;
  options.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
  options.defaultExt = QStringLiteral("pdf");
  const QFileInfo proposed(ProposedPdfFile());
  options.initialDir = proposed.path();
  options.fileName = proposed.fileName();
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
  if (d->docOpen) {
    d->Fail(LanguageText(32, QStringLiteral("A document is already being printed.")));
    return false;
  }
  // The next document of a held job: on a fresh page of the same output.
  if (d->held && Printing()) {
    if (!d->device.newPage())
      d->Fail(LanguageText(13, QStringLiteral("The printer could not start a new page.")));
    d->docOpen = true;
    d->pageNumber = 1;
    return !d->failed;
  }
  d->lastOutput.clear();
  // A document printed without a print dialog is a job of its own.
  if (!d->jobOpen && !StartJob())
    return false;
  QString pdf = qEnvironmentVariable("LUMORA_PRINT_TO_PDF");
  if (pdf.isEmpty())
    pdf = d->jobPdf;
  if (!pdf.isEmpty()) {
    if (d->device.outputFormat() == QPrinter::NativeFormat && !d->device.printerName().isEmpty())
      d->printerName = d->device.printerName();
    try {
      d->pdfFile = std::make_unique<SafeFile::Pending>(pdf);
    } catch (const SafeFile::EWriteError& e) {
      d->Fail(LanguageText(12, QStringLiteral("The file %1 could not be written: %2")).arg(pdf, e.Reason));
      return false;
    }
    d->device.setOutputFormat(QPrinter::PdfFormat);
    d->device.setOutputFileName(d->pdfFile->TempPath());
    d->device.setResolution(PdfResolution);
    d->lastOutput = pdf;
  }
  // A PDF has no unprintable border: a document laid out on the whole
  // paper gets no margins there.
  if (WholePaper && d->device.outputFormat() == QPrinter::PdfFormat) {
    d->oldMargins = d->device.pageLayout().margins(QPageLayout::Millimeter);
    d->marginsChanged = d->device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  }
  d->device.setDocName(Title);
  d->device.setCopyCount(1);
  if (!d->painter.begin(&d->device)) {
    d->Fail(d->lastOutput.isEmpty()
                ? LanguageText(7, QStringLiteral("The printer could not be opened."))
                : LanguageText(8, QStringLiteral("The file %1 could not be written.")).arg(d->lastOutput));
    d->pdfFile.reset();
    d->RestorePrinter();
    return false;
  }
  d->docOpen = true;
  d->pageNumber = 1;
  return true;
}

void TPrinter::NewPage() {
  if (!d->docOpen)
    return;
  if (!d->device.newPage())
    d->Fail(LanguageText(13, QStringLiteral("The printer could not start a new page.")));
  ++d->pageNumber;
}

bool TPrinter::EndDoc() {
  if (!d->docOpen)
    return false;
  d->docOpen = false;
  d->pageNumber = 0;
  if (d->held)
    return !d->failed;
  return d->FinishOutput();
}

void TPrinter::HoldJob() {
  d->held = true;
}

bool TPrinter::EndJob() {
  d->held = false;
  if (d->docOpen) {
    Abort();
    return false;
  }
  if (!Printing())
    return !d->failed;
  return d->FinishOutput();
}

QPoint TPrinter::PrintableOffset() {
  return d->device.pageLayout().paintRectPixels(d->device.resolution()).topLeft();
}

void TPrinter::Abort() {
  d->held = false;
  d->docOpen = false;
  if (!Printing())
    return;
  d->device.abort();
  d->painter.end();
  if (d->pdfFile && d->keepPdf)
    d->device.setOutputFileName(d->lastOutput);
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
  Dialogs::MessageDlg(LanguageText(6, QStringLiteral("Printing failed. %1")).arg(d->error),
                      Dialogs::Kind::Error, Dialogs::mbOK);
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

  const std::vector<double> starts = PageStarts(*doc, page.height());
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, Qt::black);
  for (int copy = 0; copy < std::max(1, copies) && !d->failed; ++copy) {
    for (size_t i = 0; i < starts.size() && !d->failed; ++i) {
      if (copy > 0 || i > 0)
        NewPage();
      const double top = starts[i];
      const double height =
          i + 1 < starts.size() ? std::min(starts[i + 1] - top, page.height()) : page.height();
      d->painter.save();
      d->painter.scale(scale, scale);
      d->painter.translate(0, -top);
      d->painter.setClipRect(QRectF(0, top, page.width(), height));
      // The layout draws a line that only touches the area too (the next
      // page's first line, the last one of the page before): a PDF would
      // then hold it twice, once outside the printable area. Half a dot in
      // from either edge, only this page's own lines are drawn.
      context.clip = QRectF(0, top + 0.5, page.width(), std::max(0.0, height - 1.0));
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

void TPrintDialog::showEvent(QShowEvent* event) {
  QPrintDialog::showEvent(event);
  // A printout without pages to choose (a list, the report, labels) offers
  // no page range: the dialog would show one all the same, which the
  // printout would not follow.
  if (!testOption(PrintPageRange) && !testOption(PrintSelection) && !testOption(PrintCurrentPage))
    if (auto* range = findChild<QWidget*>(QStringLiteral("gbPrintRange")))
      range->hide();
}

bool TPrintDialog::Execute() {
  // Whatever the caller's options, the user may print to a file and set
  // the printer's properties.
  setOption(QAbstractPrintDialog::PrintToFile);
  setOption(QAbstractPrintDialog::PrintShowPageSize);
  // A PDF file not chosen before is proposed where the other print roads
  // propose it, not in the home folder. Where one was chosen (for another
  // printout, or in Printer setup), its folder is kept but the name is this
  // printout's: the part list must not be proposed the diagrams' file.
  const QString chosen = printer()->outputFileName();
  QString proposed = Printer()->ProposedPdfFile();
  if (!chosen.isEmpty()) {
    proposed = QFileInfo(chosen).dir().filePath(QFileInfo(proposed).fileName());
    if (printer()->outputFormat() == QPrinter::PdfFormat)
      printer()->setOutputFileName(proposed);
  }
  if (auto* file = findChild<QLineEdit*>(QStringLiteral("filename")))
    file->setText(proposed);
  QString pdfFile;
  if (Dialogs::RunPrintDialog(this, pdfFile) != Dialogs::mrOk) {
    // Cancelled: the file chosen before stays the output.
    if (!chosen.isEmpty() && printer()->outputFormat() == QPrinter::PdfFormat)
      printer()->setOutputFileName(chosen);
    return false;
  }
  // The printouts repeat their own pages; a printer making copies as well
  // would multiply them.
  copies = std::clamp(printer()->copyCount(), 1, 999);
  printer()->setCopyCount(1);
  return Printer()->StartJob(pdfFile);
}
