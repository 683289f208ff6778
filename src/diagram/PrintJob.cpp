// The print command and the print job: one dialog with the options panel in
// it, then the cover page, the report and the diagrams of the chosen
// layouts, each a document of its own on fresh pages of one print job.
#include "app/GivenLength.h"
#include "app/lmoxMain.h"
#include "diagram/PrintDialogEx.h"
#include "diagram/PrintedDiagram.h"
#include "diagram/lmoxprnsetup.h"
#include "platform/Dialogs.h"
#include "platform/LanguageText.h"
#include "platform/Printer.h"
#include "platform/StringGrid.h"

#include <QButtonGroup>
#include <QScrollBar>
#include <QTextEdit>
#include <algorithm>
#include <vector>

namespace {
const QString NothingToPrint = QStringLiteral("Nothing to print!");

// Prints one document drawn by `draw`; false (after saying why) when the
// printer failed.
template <class Draw>
bool PrintDocument(TPrinter& printer, Draw draw) {
  if (!printer.BeginDoc()) {
    printer.ReportFailure();
    return false;
  }
  draw();
  if (!printer.EndDoc()) {
    printer.ReportFailure();
    return false;
  }
  return true;
}
}  // namespace

PrintJobData TMainForm::MakePrintJobData() const {
  PrintJobData data;
  data.LayoutGroups = LayoutGroups;
  data.LayoutGroupCount = LayoutGroupCount;
  data.UsedSheets = UsedSheets;
  data.UsedSheetCount = UsedSheetCount;
  data.PlacedParts = PlacedParts;
  data.PlacedPartCount = PlacedPartCount;
  data.Offcuts = Offcuts;
  data.OffcutCount = OffcutCount;
  const TStringGrid* parts = PartList;
  const TStringGrid* sheets = TableList;
  data.PartCell = [parts, unit = DimStyle](int col, int row) {
    return parts && row >= 1 && row <= MaxPartRows ? PartCellExact(parts, col, row, unit) : QString();
  };
  // Only the rows the result's sheets still come from: a row that has moved
  // or changed since the calculation describes another sheet.
  std::vector<char> held(size_t(std::clamp(SheetRowCount, 0, MaxSheetRows)) + 1, 0);
  for (const UsedSheetRecord& sheet : ResultSheets())
    if (sheet.SheetRow >= 1)
      held[size_t(sheet.SheetRow)] = 1;
  data.SheetCell = [sheets, held = std::move(held)](int col, int row) {
    return sheets && row >= 1 && size_t(row) < held.size() && held[size_t(row)] ? sheets->Cells(col, row)
                                                                                : QString();
  };
  const QString* texts = LanguageTexts;
  data.Text = [texts](int n) { return n >= 0 && n < LanguageTextCount ? texts[n] : QString(); };
  data.DimStyle = DimStyle;
  data.AreaStyle = AreaStyle;
  data.BladeWith = BladeWith;
  data.UsableOffcutMinLength = UsableOffcutMinLength;
  data.LayoutSrafura = LayoutSrafura;
  data.PrnCounter = PrnCounter;
  data.CompanyName = CompanyName;
  data.CompanyDetails = CompanyDetails;
  data.DateFormat = DateFormat;
  data.Details = Details();
  data.ProjectPath = ProjectPath;
  data.Now = QDateTime::currentDateTime();
  return data;
}

void TMainForm::Print1Click() {
  if (LayoutGroupCount <= 0) {
    Dialogs::ShowMessage(NothingToPrint);
    return;
  }
  // The PrintDuplicate setting of this moment decides the layouts.
  GroupLayouts();
  if (LayoutGroupCount <= 0) {
    Dialogs::ShowMessage(NothingToPrint);
    return;
  }
  ScrollBar2->setValue(0);
  ScrollBar2->setMinimum(0);
  ScrollBar2->setMaximum(LayoutGroupCount - 1);
  PrintJob();
}

void TMainForm::BitBtn8Click() {
  PrintJob();
}

void TMainForm::PrintJob() {
  TPrinter& printer = *Printer();
  // The printer's canvas starts in the face the language names.
  static bool fontInitialised = false;
  if (!fontInitialised) {
    printer.Canvas().SetFontName(PrinterFontName);
    fontInitialised = true;
  }
  printer.Canvas().SetFontName(DefFont);
  // The dialog's pages are layouts: without any there is nothing to choose.
  if (LayoutGroupCount <= 0) {
    Dialogs::ShowMessage(NothingToPrint);
    return;
  }

  // Every document of the job is titled with the project's name, and a PDF
  // file is proposed beside the project, named after it and the diagrams.
  printer.SetProject(ProjectPath, LanguageText(545, QStringLiteral("Cutting diagrams")));
  int32_t first = 0, last = -1;
  int mode = 0, copies = 1;
  {
    TPrintDialogEx dialog(this);
    dialog.SetExtraPanel(PrnEx);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection);
    const int position = ScrollBar2->value();
    dialog.setMinMax(1, ScrollBar2->maximum() + 1);
    dialog.setFromTo(position + 1, position + 1);
    // The printer keeps the last choice; a new dialog starts at all pages.
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    if (!dialog.Execute())
      return;
    switch (dialog.printRange()) {
      case QAbstractPrintDialog::PageRange:
        first = dialog.fromPage() - 1;
        last = dialog.toPage() - 1;
        break;
      case QAbstractPrintDialog::Selection:
      case QAbstractPrintDialog::CurrentPage:
        first = last = ScrollBar2->value();
        break;
      default:
        first = dialog.minPage() - 1;
        last = dialog.maxPage() - 1;
        break;
    }
    if (PrnEx && PrnEx->RadioGroup1Items)
      mode = PrnEx->RadioGroup1Items->checkedId();
    if (mode < 0 || mode > 2)
      mode = 0;
    copies = dialog.Copies();
  }

  const PrintJobData data = MakePrintJobData();
  OpenDocumentGuard guard(printer);
  // One print command, one job: one PDF file, one job in the queue.
  printer.HoldJob();
  if (PrintCover) {
    printer.SetOrientation(TPrinterOrientation::Portrait);
    if (!PrintDocument(printer, [&] { PrintCoverPage(printer, data); }))
      return;
  }
  // An empty report would only be a blank sheet.
  if (PrintReport && RichEdit1 && !RichEdit1->document()->toPlainText().trimmed().isEmpty()) {
    printer.SetOrientation(TPrinterOrientation::Portrait);
    if (!printer.PrintText(*RichEdit1->document())) {
      printer.ReportFailure();
      return;
    }
  }
  printer.SetOrientation(mode == 1 ? TPrinterOrientation::Portrait : TPrinterOrientation::Landscape);
  if (!PrintDocument(printer, [&] { PrintDiagramPages(printer, data, first, last, mode, copies); }))
    return;
  if (!printer.EndJob())
    printer.ReportFailure();
}
