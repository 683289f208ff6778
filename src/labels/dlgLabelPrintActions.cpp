// The label print dialog at work: its choices in the label file, the
// editors it opens, and the printing of the labels.
#include "app/lmoxMain.h"
#include "app/LanguageFile.h"
#include "labels/LabelFile.h"
#include "labels/LabelPrinting.h"
#include "labels/dlgCustomLabel.h"
#include "labels/dlgLabelItemSetup.h"
#include "labels/dlgLabelPrint.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "platform/StringGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

namespace {
void ReportFailure(const QString& what, const Exception& e) {
  Dialogs::MessageDlg(what + QStringLiteral("\n") + e.Message, Dialogs::Kind::Error, Dialogs::mbOK);
}

int Bounded(int32_t count, int capacity) {
  return std::clamp(count, 0, capacity);
}

// The paper, upright, for a label sheet of this size: the printer's own
// when the sheet fits on it, else the first common one that holds it, else
// a paper of the sheet's own size.
QPageSize LabelPaper(const LabelSheetExtent& sheet, const QPageSize& current) {
  // Sheets are measured to the millimetre; a style a little over its paper
  // still belongs on it.
  constexpr double slack = 1.0;
  const auto holds = [&](const QPageSize& paper) {
    const QSizeF size = paper.size(QPageSize::Millimeter);
    const double across = std::min(size.width(), size.height());
    const double down = std::max(size.width(), size.height());
    return paper.isValid() && sheet.Width <= across + slack && sheet.Height <= down + slack;
  };
  if (holds(current))
    return current;
  for (const QPageSize::PageSizeId id :
       {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A3, QPageSize::Tabloid})
    if (holds(QPageSize(id)))
      return QPageSize(id);
  return QPageSize(QSizeF(sheet.Width, sheet.Height), QPageSize::Millimeter, QString(),
                   QPageSize::ExactMatch);
}
}  // namespace

void TfrmLabelPrint::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous())
    FormActivate();
}

void TfrmLabelPrint::FormActivate() {
  btnPrint->setEnabled(MainForm->Print1->isEnabled());
  LoadLabelPrintSettings();
}

QCheckBox* TfrmLabelPrint::KindCheck(int kind) const {
  switch (kind) {
    case LabelKind::Part:
      return chkPart;
    case LabelKind::UsedTable:
      return chkUsedTable;
    default:
      return chkOffcut;
  }
}

namespace {
// A caption as a message names the control: "Parts:" is "Parts".
QString CaptionName(const QLabel* label) {
  QString text = label->text().trimmed();
  while (text.endsWith(QLatin1Char(':')))
    text.chop(1);
  return text.trimmed();
}
}  // namespace

bool TfrmLabelPrint::LoadLabelPrintSettings() {
  // A file that does not read leaves the controls as they are; none of
  // them then counts as read, so only what the user sets is ever written.
  ShownSettings read;
  read.Active = cmbLabelStyle->currentIndex();
  for (int kind = LabelKind::Part; kind <= LabelKind::Offcut; ++kind)
    read.Output[kind - 1] = KindCheck(kind)->isChecked();
  QStringList unread;
  try {
    TLabelFileSession file(XMLDocument, MainForm->ConfigDir);
    // Each value on its own, the list and its choice first: what reads is
    // shown, what does not is shown off (no style chosen) and named.
    const std::shared_ptr<IXMLlmox_label_Labels> labels = file.Root().Get_Labels();
    QStringList names;
    int count = 0;
    try {
      count = LabelStyleCount(*labels);
      for (int i = 0; i < count; ++i)
        names << labels->Get_Label(i)->Get_Name();
      read.StylesRead = true;
    } catch (const ELabelFileError& e) {
      unread << QStringLiteral("%1 (%2)").arg(CaptionName(lblLabelStyle), e.Message);
    }
    cmbLabelStyle->clear();
    cmbLabelStyle->addItems(names);
    read.Active = -1;
    if (read.StylesRead) {
      try {
        read.Active = LabelActiveIndex(*labels, count);  // -1 when it names no style
      } catch (const ELabelFileError&) {
        read.Active = -1;  // missing, or not a whole number
      }
      read.ActiveRead = read.Active >= 0;
      if (!read.ActiveRead)
        unread << CaptionName(lblLabelStyle);
    }
    cmbLabelStyle->setCurrentIndex(read.Active);

    const std::shared_ptr<IXMLlmox_label_Content> content = file.Root().Get_Content();
    const QLabel* captions[3] = {lblPart, lblUsedTable, lblOffcut};
    for (int kind = LabelKind::Part; kind <= LabelKind::Offcut; ++kind) {
      bool& output = read.Output[kind - 1];
      output = false;
      try {
        output = ContentKind(*content, kind)->Get_output();
        read.OutputRead[kind - 1] = true;
      } catch (const EConvertError&) {
        unread << CaptionName(captions[kind - 1]);
      }
      KindCheck(kind)->setChecked(output);
    }
  } catch (const Exception& e) {
    shown = read;
    ReportFailure(LanguageText(320, QStringLiteral("The label print settings cannot be shown.")), e);
    return false;
  }
  shown = read;
  if (unread.isEmpty())
    return true;
  Dialogs::MessageDlg(
      LanguageText(560, QStringLiteral("These print settings are missing from the label file or "
                                       "cannot be read: %1. They are shown off or with no style "
                                       "chosen; O.K. and Print write them only if you set them."))
          .arg(unread.join(QStringLiteral(", "))),
      Dialogs::Kind::Warning, Dialogs::mbOK);
  return false;
}

bool TfrmLabelPrint::SaveLabelPrintSettings() {
  // What the load read goes back as the dialog holds it; what it did not
  // read only once the user has set it.
  bool writeOutput[3] = {};
  bool anything = false;
  for (int kind = LabelKind::Part; kind <= LabelKind::Offcut; ++kind) {
    const int k = kind - 1;
    writeOutput[k] = shown.OutputRead[k] || KindCheck(kind)->isChecked() != shown.Output[k];
    anything = anything || writeOutput[k];
  }
  const int chosen = cmbLabelStyle->currentIndex();
  const bool writeActive = shown.StylesRead && chosen >= 0 && (shown.ActiveRead || chosen != shown.Active);
  if (!anything && !writeActive)
    return true;  // nothing the file gave, nothing set: the file stays as it is
  try {
    TLabelFileSession file(XMLDocument, MainForm->ConfigDir);
    const std::shared_ptr<IXMLlmox_label_Content> content = file.Root().Get_Content();
    for (int kind = LabelKind::Part; kind <= LabelKind::Offcut; ++kind)
      if (writeOutput[kind - 1])
        ContentKind(*content, kind)->Set_output(KindCheck(kind)->isChecked());
    if (writeActive) {
      // The file may have lost styles since the list was read.
      const std::shared_ptr<IXMLlmox_label_Labels> labels = file.Root().Get_Labels();
      if (chosen >= LabelStyleCount(*labels))
        throw ELabelFileError(
            LanguageText(561, QStringLiteral("The chosen label style is no longer in the label file.")));
      labels->Set_active(QString::number(chosen));
    }
    file.Save();
  } catch (const Exception& e) {
    ReportFailure(LanguageText(388, QStringLiteral("The label print settings were not saved.")), e);
    return false;
  }
  return true;
}

void TfrmLabelPrint::btnCustomizeLabelClick() {
  Dialogs::ShowModal(cstLabel);
  // Styles may have been added, deleted or renamed meanwhile.
  LoadLabelPrintSettings();
}

void TfrmLabelPrint::EditContent(int kind, int caption) {
  LabelKind = kind;
  frmLabelItemSetup->setWindowTitle(MainForm->LanguageTexts[caption]);
  Dialogs::ShowModal(frmLabelItemSetup);
  // Coming back shows the file's choices again, as on every activation.
  LoadLabelPrintSettings();
}

void TfrmLabelPrint::btnPartSettingsClick() {
  EditContent(LabelKind::Part, 385);
}

void TfrmLabelPrint::btnUsedTableSettingsClick() {
  EditContent(LabelKind::UsedTable, 386);
}

void TfrmLabelPrint::btnOffcutSettingsClick() {
  EditContent(LabelKind::Offcut, 387);
}

void TfrmLabelPrint::btnPrintClick() {
  if (!SaveLabelPrintSettings())
    return;
  if (PrintLabelPages(chkPart->isChecked(), chkOffcut->isChecked(), chkUsedTable->isChecked()))
    accept();
}

void TfrmLabelPrint::btnOKClick() {
  if (SaveLabelPrintSettings())
    accept();
}

void TfrmLabelPrint::btnCancelClick() {
  reject();
}

QString TfrmLabelPrint::ConvertLabelUnit(const QString& value, int fromUnit, int toUnit) const {
  return ConvertPrintLabelUnit(value, fromUnit, toUnit);
}

LabelPrintJob TfrmLabelPrint::MakeLabelPrintJob() const {
  const TMainForm& m = *MainForm;
  LabelPrintJob job;
  const int partRows = Bounded(m.PartRowCount, MaxPartRows);
  job.PartRows.reserve(size_t(partRows));
  for (int r = 1; r <= partRows; ++r) {
    LabelPartRow row;
    row.Length = m.PartList->Cells(1, r);
    row.Width = m.PartList->Cells(2, r);
    row.Quantity = m.PartList->Cells(3, r);
    row.Initials = m.PartList->Cells(4, r);
    for (int e = 0; e < 4; ++e)
      row.Bands[e] = m.PartList->Cells(6 + e, r);
    job.PartRows.push_back(row);
  }
  job.UsedSheets = m.ResultSheets();
  job.Groups.assign(m.LayoutGroups, m.LayoutGroups + Bounded(m.LayoutGroupCount, MaxLayoutGroups));
  job.Offcuts.assign(m.Offcuts, m.Offcuts + Bounded(m.OffcutCount, MaxOffcuts));
  // The stock rows the used sheets still come from.
  const int sheetRows = Bounded(m.SheetRowCount, MaxSheetRows);
  job.SheetRows.reserve(size_t(sheetRows));
  for (int r = 1; r <= sheetRows; ++r)
    job.SheetRows.push_back({m.TableList->Cells(1, r), m.TableList->Cells(2, r), m.TableList->Cells(4, r)});
  job.BladeWith = m.BladeWith;
  job.UsableOffcutMinLength = m.UsableOffcutMinLength;
  job.UsableOffcutMinWidth = m.UsableOffcutMinWidth;
  job.DimStyle = m.DimStyle;
  job.CompanyName = m.CompanyName;
  job.Details = m.Details();
  job.DateFormat = m.DateFormat;
  job.Now = QDateTime::currentDateTime();
  for (int e = 0; e < 4; ++e)
    job.BandNames[e] = m.LanguageTexts[184 + e];
  return job;
}

bool TfrmLabelPrint::PrintLabelPages(bool parts, bool offcuts, bool usedSheets) {
  if (!parts && !offcuts && !usedSheets)
    return true;

  // The style, the contents and the labels are settled before the printer
  // is asked for, so that a style that cannot be printed begins no document.
  const LabelPrintJob job = MakeLabelPrintJob();
  LabelSheetGeometry sheet;
  LabelKindContent content[3];
  std::vector<PlannedLabel> labels;
  try {
    TLabelFileSession file(XMLDocument, MainForm->ConfigDir);
    const std::shared_ptr<IXMLlmox_label_Labels> styles = file.Root().Get_Labels();
    const int count = LabelStyleCount(*styles);
    const int chosen = cmbLabelStyle->currentIndex();
    if (chosen < 0 || chosen >= count)
      throw ELabelFileError(LanguageText(221, QStringLiteral("No label style is chosen.")));
    sheet = ReadPrintStyle(*styles->Get_Label(chosen));
    const bool wanted[3] = {parts, usedSheets, offcuts};
    for (int kind = 1; kind <= 3; ++kind)
      if (wanted[kind - 1])
        content[kind - 1] = ReadKindContent(*file.Root().Get_Content(), kind, true);
    labels = PlanLabels(job, parts, usedSheets, offcuts);
  } catch (const Exception& e) {
    ReportFailure(LanguageText(287, QStringLiteral("The labels cannot be printed.")), e);
    return false;
  }
  if (labels.empty()) {
    Dialogs::MessageDlg(LanguageText(233, QStringLiteral("There are no labels to print.")),
                        Dialogs::Kind::Information, Dialogs::mbOK);
    return true;
  }

  TPrinter& printer = *Printer();
  // Titled with the project's name; a PDF file is proposed beside it,
  // named after the project and the labels.
  printer.SetProject(MainForm->ProjectPath, LanguageText(546, QStringLiteral("Labels")));
  // Label sheets are upright, on paper that holds the sheet, whatever the
  // printout before left; the next one gets the printer's own back.
  const PaperGuard paperGuard(printer);
  printer.SetOrientation(TPrinterOrientation::Portrait);
  printer.SetPaper(LabelPaper(LabelSheetSize(sheet), printer.Paper()));
  TPrintDialog PrintDialog1(this);
  PrintDialog1.setOptions(QAbstractPrintDialog::PrintDialogOptions());
  PrintDialog1.setPrintRange(QAbstractPrintDialog::AllPages);
  if (!PrintDialog1.Execute())
    return true;
  // The paper the print dialog settled on (the user's choice, or a size of
  // its own where it could not keep one made for the sheet) may not hold
  // every label: asked, rather than labels left off without a word.
  const QSizeF paper = printer.Paper().size(QPageSize::Millimeter);
  const double across = std::min(paper.width(), paper.height());
  const double down = std::max(paper.width(), paper.height());
  if (!LabelsFitOnPaper(sheet, int64_t(labels.size()), across, down)) {
    const LabelSheetExtent extent = LabelSheetSize(sheet);
    const QString question =
        LanguageText(512,
                     QStringLiteral("The label sheet (%1 x %2 mm) does not fit on the paper (%3 x %4 mm): "
                                    "the labels beyond its edge would not be printed. Print all the same?"))
            .arg(FormatFloat(QStringLiteral("0.#"), extent.Width),
                 FormatFloat(QStringLiteral("0.#"), extent.Height),
                 FormatFloat(QStringLiteral("0.#"), across), FormatFloat(QStringLiteral("0.#"), down));
    if (Dialogs::MessageDlg(question, Dialogs::Kind::Warning, Dialogs::mbYes | Dialogs::mbNo) !=
        Dialogs::mrYes)
      return false;  // the dialog stays, for another style
  }
  printer.SetOrientation(TPrinterOrientation::Portrait);
  // The label sheet is measured from the paper's edge.
  printer.WholePaper = true;
  const bool begun = printer.BeginDoc();
  printer.WholePaper = false;
  if (!begun) {
    printer.ReportFailure();
    return printer.Cancelled();
  }
  {
    OpenDocumentGuard guard(printer);
    LabelPrinterMetrics metrics;
    metrics.LogPixelsX = metrics.LogPixelsY = printer.Resolution();
    const QPoint printable = printer.PrintableOffset();
    metrics.PhysicalOffsetX = printable.x();
    metrics.PhysicalOffsetY = printable.y();
    // Each copy from a fresh page: the printer itself makes no copies.
    for (int copy = 0; copy < PrintDialog1.Copies(); ++copy) {
      if (copy > 0)
        printer.NewPage();
      DrawLabelPages(
          printer.Canvas(), [&printer] { printer.NewPage(); }, labels, job, sheet, content, metrics,
          MainForm->DefFont);
    }
    if (!printer.EndDoc()) {
      printer.ReportFailure();
      return false;
    }
  }
  return true;
}
