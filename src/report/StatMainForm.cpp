#include "report/StatMainForm.h"

#include "app/GivenLength.h"
#include "app/lmoxMain.h"
#include "platform/StringGrid.h"
#include "settings/BandFile.h"
#include "settings/dlgBands.h"

#include <QFontInfo>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <memory>

TextEditReportSink::TextEditReportSink(QTextEdit* box) : box(box) {}

TextEditReportSink::~TextEditReportSink() {
  Finish();
}

namespace {
// Writes the runs at the cursor: one insertion per run, each separator
// starting a new block, as inserting the lines one by one does.
void WriteRuns(QTextCursor& cursor, const std::vector<ReportRun>& runs, const QFont& boxFont,
               int boxPixelSize) {
  for (const ReportRun& run : runs) {
    QFont font = boxFont;
    font.setBold(run.style.Bold);
    font.setPixelSize(std::max(1, boxPixelSize + run.style.HeightDelta));
    QTextCharFormat format;
    format.setFont(font);
    cursor.insertText(run.text, format);
  }
}
}  // namespace

void AppendReportRun(std::vector<ReportRun>& runs, const QString& line, const ReportLineStyle& style) {
  if (runs.empty() || !(style == runs.back().style))
    runs.push_back(ReportRun{QString(), style});
  runs.back().text += line;
  // Like a line ending in CR LF: the box's text always ends with an empty line.
  runs.back().text += QChar::ParagraphSeparator;
}

QTextDocument* MakeReportDocument(QTextEdit* box, const std::vector<ReportRun>& runs, const QFont& font,
                                  int pixelSize) {
  const QTextDocument* shown = box->document();
  auto* fresh = new QTextDocument(box);
  fresh->setDefaultFont(shown->defaultFont());
  fresh->setDefaultTextOption(shown->defaultTextOption());
  fresh->setDocumentMargin(shown->documentMargin());
  fresh->setIndentWidth(shown->indentWidth());
  fresh->setUseDesignMetrics(shown->useDesignMetrics());
  fresh->setDefaultStyleSheet(shown->defaultStyleSheet());
  fresh->setDefaultCursorMoveStyle(shown->defaultCursorMoveStyle());
  // The program's text is not an edit of the user's: undo in the box
  // starts from it and never takes it away.
  fresh->setUndoRedoEnabled(false);
  QTextCursor cursor(fresh);
  cursor.beginEditBlock();
  WriteRuns(cursor, runs, font, pixelSize);
  cursor.endEditBlock();
  fresh->setUndoRedoEnabled(true);
  return fresh;
}

void TextEditReportSink::Clear() {
  Finish();
  font = box->font();
  boxPixelSize = QFontInfo(font).pixelSize();
  runs.clear();
  gathering = true;
}

void TextEditReportSink::AppendLine(const QString& line, const ReportLineStyle& style) {
  if (!gathering && !appending) {
    // Onto the text the box has: its pending text first.
    MakePendingText(box);
    font = box->font();
    boxPixelSize = QFontInfo(font).pixelSize();
    runs.clear();
    cursor = QTextCursor(box->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    appending = true;
  }
  AppendReportRun(runs, line, style);
}

void TextEditReportSink::Finish() {
  if (appending) {
    appending = false;
    WriteRuns(cursor, runs, font, boxPixelSize);
    runs.clear();
    cursor.endEditBlock();
    cursor = QTextCursor();
    return;
  }
  if (!gathering)
    return;
  gathering = false;
  // Every run ends a line.
  const bool endsLines = !runs.empty();
  SetPendingText(
      box,
      [box = box, runs = std::move(runs), font = font, pixels = boxPixelSize] {
        return MakeReportDocument(box, runs, font, pixels);
      },
      endsLines);
  runs.clear();
}

namespace {
// A count from the form, within what its table can hold.
size_t Bounded(int32_t count, int32_t capacity) {
  return size_t(std::clamp(count, 0, capacity));
}
}  // namespace

namespace {
void TakePartRows(const TMainForm& form, std::vector<ReportPartRow>& rows) {
  const size_t partRows = Bounded(form.PartRowCount, MaxPartRows);
  rows.resize(partRows);
  form.PartList->ReadRows(1, int(partRows), 1, 13, [&](int r) {
    ReportPartRow& row = rows[size_t(r - 1)];
    row.Length = form.PartList->Cells(1, r);
    row.Width = form.PartList->Cells(2, r);
    row.Quantity = form.PartList->Cells(3, r);
    row.Initials = form.PartList->Cells(4, r);
    for (int e = 0; e < 4; ++e) {
      row.BandName[e] = form.PartList->Cells(6 + e, r);
      row.BandThickness[e] = form.PartList->Cells(10 + e, r);
      row.BandThicknessValue[e] = CellKeptLength(form.PartList, 10 + e, r);
    }
    // The lengths the optimiser read, which a unit change may show rounded.
    row.LengthValue = CellKeptLength(form.PartList, 1, r);
    row.WidthValue = CellKeptLength(form.PartList, 2, r);
  });
}

// Part rows read ahead, with the list they were read from.
struct RowsAhead {
  const TMainForm* form = nullptr;
  TStringGrid::Contents list;
  int32_t rowCount = 0;
  std::vector<ReportPartRow> rows;
};
RowsAhead& Ahead() {
  static RowsAhead ahead;
  return ahead;
}
}  // namespace

void ReadReportRowsAhead(const TMainForm& form) {
  RowsAhead& ahead = Ahead();
  ahead = RowsAhead();
  try {
    TakePartRows(form, ahead.rows);
  } catch (...) {
    ahead = RowsAhead();  // read again when needed
    return;
  }
  ahead.form = &form;
  ahead.list = form.PartList->TakeContents();
  ahead.rowCount = form.PartRowCount;
}

void DropReportRowsAhead() {
  Ahead() = RowsAhead();
}

namespace {
// The language texts as one list. Each display keeps a copy with its
// input; while the form's texts are the ones the last list was made from
// (the same strings, not only equal ones), that list is shared.
QStringList SharedTexts(const QString (&texts)[LanguageTextCount]) {
  static QStringList shared;
  const bool same =
      shared.size() == LanguageTextCount &&
      std::equal(std::begin(texts), std::end(texts), shared.cbegin(), [](const QString& a, const QString& b) {
        return a.constData() == b.constData() && a.size() == b.size();
      });
  if (!same)
    shared = QStringList(std::begin(texts), std::end(texts));
  return shared;
}
}  // namespace

void TakeReportInput(const TMainForm& form, ReportInput& input) {
  const size_t sheetRows = Bounded(form.SheetRowCount, MaxSheetRows);
  input.SheetRows.resize(sheetRows);
  input.SheetRowUseCount.resize(sheetRows);
  for (size_t r = 1; r <= sheetRows; ++r) {
    ReportSheetRow& row = input.SheetRows[r - 1];
    row.Length = form.TableList->Cells(1, int(r));
    row.Width = form.TableList->Cells(2, int(r));
    row.Description = form.TableList->Cells(4, int(r));
    input.SheetRowUseCount[r - 1] = form.SheetRowUseCount[r];
  }
  RowsAhead& ahead = Ahead();
  if (ahead.form == &form && ahead.rowCount == form.PartRowCount && form.PartList->Holds(ahead.list))
    input.PartRows = std::move(ahead.rows);
  else
    TakePartRows(form, input.PartRows);
  ahead = RowsAhead();
  const LayoutGroupRecord* groups = form.LayoutGroups;
  input.LayoutGroups.assign(groups, groups + Bounded(form.LayoutGroupCount, MaxLayoutGroups));
  input.UsedSheets = form.ResultSheets();  // no description for a row that has left the list
  input.PlacedParts.assign(form.PlacedParts,
                           form.PlacedParts + Bounded(form.PlacedPartCount, MaxPlacedParts));
  input.Offcuts.assign(form.Offcuts, form.Offcuts + Bounded(form.OffcutCount, MaxOffcuts));
  input.BandTypes.clear();
  // The table's lengths and prices are in the unit it was read in; the bill
  // reads them in the display unit, which may have been set since.
  const bool otherUnit = form.BandTableUnit >= 0 && form.BandTableUnit != form.DimStyle;
  for (int b = 0; b < MaxBandTypes && !form.BandTable[b][0].isEmpty(); ++b) {
    if (otherUnit) {
      QVector<BandType> band(1);
      for (int f = 0; f < BandFile::LinesPerBand; ++f)
        band[0].Fields[size_t(f)] = form.BandTable[b][f];
      BandFile::ConvertUnit(band, form.BandTableUnit, form.DimStyle);
      input.BandTypes.push_back(
          {band[0].Fields[BandCode], band[0].Fields[BandExtraLength], band[0].Fields[BandPrice], -1});
      continue;
    }
    input.BandTypes.push_back({form.BandTable[b][0], form.BandTable[b][3], form.BandTable[b][4],
                               Bands ? KeptLength(Bands->BandLengthTag(b, 3)) : -1});
  }
  input.LanguageTexts = SharedTexts(form.LanguageTexts);
  input.PartsToPlace = form.PartsToPlace;
  input.DimStyle = form.DimStyle;
  input.AreaStyle = form.AreaStyle;
  input.UsableOffcutMinLength = form.UsableOffcutMinLength;
  input.Price1 = form.Price1;
}

void ShowReportStatistics(TMainForm& form, const ReportStatistics& s) {
  const std::pair<QLabel*, const QString*> captions[] = {
      {form.Label34, &s.Label34}, {form.Label33, &s.Label33}, {form.Label32, &s.Label32},
      {form.Label31, &s.Label31}, {form.Label26, &s.Label26}, {form.Label30, &s.Label30},
      {form.Label27, &s.Label27}, {form.Label29, &s.Label29}, {form.Label28, &s.Label28},
      {form.Label41, &s.Label41}, {form.Label40, &s.Label40}, {form.Label55, &s.Label55},
      {form.Label54, &s.Label54}};
  for (const auto& [label, caption] : captions) {
    if (label) {
      label->setText(*caption);
    }
  }
}

MainFormReport::MainFormReport(TMainForm& form)
    : form(form), report(form.RichEdit1.Raw()), bill(form.RichEdit2.Raw()) {}

void MainFormReport::PrepareInput(ReportInput& input) {
  form.GroupLayouts();
  TakeReportInput(form, input);
  prepared = true;
}

namespace {
// Keeps the lines of one box.
class RunSink : public ReportSink {
 public:
  void Clear() override { runs.clear(); }
  void AppendLine(const QString& line, const ReportLineStyle& style) override {
    AppendReportRun(runs, line, style);
  }
  std::vector<ReportRun> runs;
};

// The text of one display, written once for both boxes from the input
// the display was made from.
class LaterReport : public ReportSource {
 public:
  explicit LaterReport(ReportInput input) : input(std::move(input)) {}
  void PrepareInput(ReportInput& in) override { in = std::move(input); }
  ReportSink& ReportBox() override { return report; }
  ReportSink& BillBox() override { return bill; }
  void ShowStatistics(const ReportStatistics&) override {}
  void Write() {
    if (written)
      return;
    written = true;
    ReportWriter writer(*this);
    try {
      writer.Build();
    } catch (...) {
      // The numbers of the same input were worked out without a fault; a
      // text that fails anyway keeps what was written.
    }
  }
  RunSink report;
  RunSink bill;

 private:
  ReportInput input;
  bool written = false;
};
}  // namespace

void MainFormReport::WriteTextLater(ReportInput input) {
  if (!prepared)
    return;
  prepared = false;
  auto later = std::make_shared<LaterReport>(std::move(input));
  for (const auto& [box, sink] :
       {std::pair{form.RichEdit1.Raw(), &later->report}, {form.RichEdit2.Raw(), &later->bill}}) {
    if (!box)
      continue;
    // The box's font as it stands now; its size in pixels is looked up
    // when the text is made.
    // The report's title comes first, before anything that can fail.
    const bool endsLines = sink == &later->report;
    SetPendingText(
        box,
        [box = box, sink = sink, later, font = box->font()] {
          later->Write();
          return MakeReportDocument(box, sink->runs, font, QFontInfo(font).pixelSize());
        },
        endsLines);
  }
}

void MainFormReport::ShowStatistics(const ReportStatistics& statistics) {
  ShowReportStatistics(form, statistics);
}
