// The manual calculation: one stock sheet at a time, the user runs the
// manual optimiser for it, browses the best candidates and accepts one; the
// accepted layout goes into the result tables (and onto the following
// sheets of the same size when ManualDuplicate is on) and the next sheet
// that can take a remaining part becomes current.
#include "app/Dimension_tools.h"
#include "app/LanguageFile.h"
#include "app/lmoxMain.h"
#include "optimizer/JobRollback.h"
#include "optimizer/Nova.h"
#include "optimizer/Progress.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "platform/CommandState.h"
#include "platform/FormatSettings.h"
#include "platform/PaintBox.h"
#include "settings/SettingsCore.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace {
// Positions 0 to 5 of the scroll bar choose among the best candidates.
constexpr int32_t MaxCandidatePosition = 5;

const QString OutOfMemoryText = QStringLiteral("GenSol - out of memory. Try to close some applications!");

// The Serial of the current sheet as the page shows it; 0 when the caption
// names no sheet of the input.
int32_t CurrentSerial(const TMainForm& f) {
  int32_t serial = 0;
  if (!TryStrToInt(f.Label37->text().trimmed(), serial) || serial < 1 ||
      serial > std::min(f.UsedSheetCount, MaxUsedSheets))
    return 0;
  return serial;
}

int32_t PartRows(const TMainForm& f) {
  return std::clamp(f.PartRowCount, 0, MaxPartRows);
}

// Index of the first sheet from index `from` on that takes a part row with
// pieces left as entered (turning is not tried). -1 when there is none.
int32_t FirstSheetTakingAPart(const TMainForm& f, int32_t from) {
  const int32_t sheets = std::clamp(f.UsedSheetCount, 0, MaxUsedSheets);
  const int32_t rows = PartRows(f);
  for (int32_t i = std::max(from, 0); i < sheets; ++i) {
    const UsedSheetRecord& sheet = f.UsedSheets[i];
    for (int32_t j = 0; j < rows; ++j) {
      const PartTypeRecord& t = f.PartTypes[j];
      if (t.Quantity <= 0)
        continue;
      if (t.Length <= sheet.Length && t.Width <= sheet.Width)
        return i;
    }
  }
  return -1;
}

void MakeCurrentSheet(TMainForm& f, int32_t index) {
  const UsedSheetRecord& sheet = f.UsedSheets[index];
  f.ManualSheetLength = sheet.Length;
  f.ManualSheetWidth = sheet.Width;
  f.Label37->setText(QString::number(index + 1));
  f.Label38->setText(lmoxunittostr(sheet.Length, f.DimStyle, 2));
  f.Label4->setText(lmoxunittostr(sheet.Width, f.DimStyle, 2));
  // The candidates held belong to another sheet now.
  f.ManualPoolSerial = 0;
}

// A rectangle over the whole preview, with the canvas's pen and brush.
void ClearPreview(TMainForm& f) {
  if (f.Image3Canvas)
    f.Image3Canvas->Rectangle(0, 0, f.Image3->width(), f.Image3->height());
}

// The notice that this sheet's run has finished, over the preview's middle.
void ShowFinishedNotice(TMainForm& f) {
  f.Panel3->adjustSize();
  const QRect box = f.Image3->rect();
  f.Panel3->move(std::max(0, box.center().x() - f.Panel3->width() / 2),
                 std::max(0, box.center().y() - f.Panel3->height() / 2));
  f.Panel3->show();
  f.Panel3->raise();
}

// The end of the manual calculation: back to the main page with the results.
void FinishManualCalculation(TMainForm& f) {
  f.ManualPoolSerial = 0;
  f.ScrollBar1->setMaximum(0);
  f.Edit12->setText(QStringLiteral("0.001"));
  ClearPreview(f);
  f.ShowPage(f.TabMain, true);
  f.ShowPage(f.pag3, true);
  f.ShowPage(f.TabManualCalc, false);
  f.ScrollBar2->setValue(0);
  f.ShowResults();
  NovaSolver->Reset();
  f.PageControl1->setCurrentWidget(f.TabMain);
}

void AddToAlpha(TMainForm& f, double step) {
  try {
    const double value = StrToFloat(f.Edit12->text(), *f.DotFormatSettings) + step;
    f.Edit12->setText(FloatToStr(value, *f.DotFormatSettings));
  } catch (const EConvertError& e) {
    Application->ShowException(&e);
  }
}

// While a run lets messages through, only Stop may act: the commands that
// would start, reset or read the optimiser again, and every menu and tool
// command, are switched off and given back their state afterwards.
class RunLock {
 public:
  explicit RunLock(TMainForm& f) {
    for (QAction* a : f.MainMenu1->findChildren<QAction*>())
      Lock(a);
    for (QWidget* w :
         std::initializer_list<QWidget*>{f.CoolBar1, f.BtMnCalcStart, f.BtMnCalcAccept, f.Prekini,
                                         f.BtGototManualCalculation, f.BStartAutoCalculation})
      Lock(w);
  }
  ~RunLock() {
    for (auto& [a, enabled] : actions)
      if (a)
        a->setEnabled(enabled);
    for (auto& [w, enabled] : widgets)
      if (w)
        w->setEnabled(enabled);
  }
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

 private:
  // What each command was set to goes back, not what it showed: a hidden
  // recent-file item reads as disabled and would stay dead once shown.
  void Lock(QAction* a) {
    const std::optional<bool> enabled = OwnEnabled(*a);
    if (!enabled)
      return;
    actions.emplace_back(a, *enabled);
    a->setEnabled(false);
  }
  void Lock(QWidget* w) {
    if (!w)
      return;
    widgets.emplace_back(w, OwnEnabled(*w));
    w->setEnabled(false);
  }
  std::vector<std::pair<QPointer<QAction>, bool>> actions;
  std::vector<std::pair<QPointer<QWidget>, bool>> widgets;
};

}  // namespace

namespace {
// The manual page as an accepted candidate changes it: put back with the
// job when the accept is left by an exception, so that the same candidate
// can be accepted again.
class ManualPageGuard {
 public:
  explicit ManualPageGuard(TMainForm& f)
      : f(f),
        poolSerial(f.ManualPoolSerial),
        running(f.ManualRunning),
        candidateMax(f.ScrollBar1->maximum()),
        candidate(f.ScrollBar1->value()),
        alpha(f.Edit12->text()),
        acceptEnabled(OwnEnabled(*f.BtMnCalcAccept)),
        stopEnabled(OwnEnabled(*f.BtMnCalcStop)),
        exceptionsAtStart(std::uncaught_exceptions()) {
    for (int i = 0; i < 5; ++i)
      status[i] = f.StatusPanels[i] ? f.StatusPanels[i]->text() : QString();
  }
  ~ManualPageGuard() {
    if (std::uncaught_exceptions() <= exceptionsAtStart)
      return;
    f.ManualPoolSerial = poolSerial;
    f.ManualRunning = running;
    f.ScrollBar1->setMaximum(candidateMax);
    f.ScrollBar1->setValue(candidate);
    f.Edit12->setText(alpha);
    f.BtMnCalcAccept->setEnabled(acceptEnabled);
    f.BtMnCalcStop->setEnabled(stopEnabled);
    for (int i = 0; i < 5; ++i)
      f.SetStatusPanel(i, status[i]);
  }
  ManualPageGuard(const ManualPageGuard&) = delete;
  ManualPageGuard& operator=(const ManualPageGuard&) = delete;

 private:
  TMainForm& f;
  int32_t poolSerial;
  bool running;
  int candidateMax;
  int candidate;
  QString alpha;
  bool acceptEnabled;
  bool stopEnabled;
  QString status[5];
  int exceptionsAtStart;
};
}  // namespace

void TMainForm::ConnectManualPage() {
  ManualCallbacks = std::make_shared<NovaCallbacks>();
  ManualCallbacks->GenerationStarted = [this](int32_t generation, std::size_t poolSize, int32_t bestPi) {
    if (wndProgress) {
      wndProgress->setWindowTitle(LanguageTexts[17]);
      wndProgress->Bar1->setValue(std::clamp(bestPi, 0, 100));
    }
    SetStatusPanel(4, LanguageTexts[4] + QString::number(generation) + " M:" + QString::number(poolSize));
  };
  ManualCallbacks->ProcessMessages = [] { Application->ProcessMessages(); };
  ManualCallbacks->Stopped = [](const QString& caption) {
    if (wndProgress)
      wndProgress->setWindowTitle(caption);
  };

  connect(BtGototManualCalculation, &QPushButton::clicked, this, [this] {
    if (EndListEdits())
      BtGototManualCalculationClick();
  });
  connect(BtMnCalcStart, &QPushButton::clicked, this, [this] { BtMnCalcStartClick(); });
  connect(BtMnCalcStop, &QPushButton::clicked, this, [this] { BtMnCalcStopClick(); });
  connect(BtMnCalcAccept, &QPushButton::clicked, this, [this] { BtMnCalcAcceptClick(); });
  connect(Prekini, &QPushButton::clicked, this, [this] { PrekiniClick(); });
  connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
  connect(BitBtn12, &QPushButton::clicked, this, [this] { BitBtn12Click(); });
  connect(BitBtn13, &QPushButton::clicked, this, [this] { BitBtn13Click(); });
  connect(BitBtn14, &QPushButton::clicked, this, [this] { BitBtn14Click(); });
  connect(Edit12, &QLineEdit::textChanged, this, [this] { Edit12Change(); });
}

void TMainForm::SetStatusPanel(int index, const QString& text) {
  if (index >= 0 && index < 5 && StatusPanels[index])
    StatusPanels[index]->setText(text);
}

void TMainForm::BtGototManualCalculationClick() {
  if (NovaSolver->IsRunning() || CalculationRunning)
    return;
  if (BuildOptimizerInput())
    return;
  // The previous result is gone from the tables: its statistics, report and
  // bill go too, so that a save, a print or a Cancel never shows or stores
  // figures of no layout.
  ClearStatistics();
  RichEdit1.Clear();
  RichEdit2.Clear();
  // A row of quantity 0 gives the optimiser nothing to lay out, so it must
  // not choose the sheet: Start would have no candidate and no way on.
  const int32_t first = FirstSheetTakingAPart(*this, 0);
  if (first < 0) {
    Dialogs::ShowMessage(LanguageTexts[3]);
    return;
  }
  MakeCurrentSheet(*this, first);
  OptimizerRowCount = PartRows(*this);
  PartTypeCount = PartRows(*this);
  ShowPage(TabManualCalc, true);
  ShowPage(TabMain, false);
  ShowPage(pag3, false);
  PageControl1->setCurrentWidget(TabManualCalc);
  ManualRunning = false;
  // O.K. needs a run on this sheet first.
  BtMnCalcAccept->setEnabled(false);
  // The preview keeps its picture between paints; one left by a calculation
  // that another command's results closed is no candidate of this one, and
  // neither is its notice that the sheet's run has finished.
  Panel3->hide();
  ClearPreview(*this);
}

void TMainForm::BtMnCalcStartClick() {
  if (NovaSolver->IsRunning())
    return;
  const int32_t serial = CurrentSerial(*this);
  if (serial == 0)
    return;  // the page has no sheet

  static const int32_t limits[] = {20000, 30000, 40000};
  MaxCombinations = limits[EffectiveManParam(manparam)];
  try {
    const double alpha = StrToFloat(Edit12->text(), *DotFormatSettings);
    Alpha =
        static_cast<float>(std::isnan(alpha) ? alpha : std::clamp(alpha, double(-FLT_MAX), double(FLT_MAX)));
    TargetPercent = StrToInt(Edit15->text());
  } catch (const EConvertError& e) {
    Application->ShowException(&e);
    return;
  }

  BtMnCalcAccept->setEnabled(false);
  BtMnCalcStop->setEnabled(true);
  Panel3->hide();
  StopRequested = false;
  // Positions inside a candidate are 16-bit: say so rather than fail.
  if (ManualSheetLength > NovaOptimizer::MaxSheetSide || ManualSheetWidth > NovaOptimizer::MaxSheetSide) {
    BtMnCalcStop->setEnabled(false);
    // With no later sheet to lay out, the layout ends with the sheets done
    // so far, as when no later sheet takes a part.
    if (!OfferNextManualSheet())
      FinishManualCalculation(*this);
    return;
  }
  if (ManualRunning)
    NovaSolver->Reset();
  ManualPoolSerial = 0;
  NovaSolver->SetCallbacks(*ManualCallbacks);
  NovaSolver->SetStopFlag(&StopRequested);
  bool seeded = false;
  try {
    seeded = NovaSolver->Init(OptimizerRows, uint32_t(std::clamp(OptimizerRowCount, 0, MaxPartRows)),
                              uint32_t(MaxCombinations), Alpha, ManualSheetLength, ManualSheetWidth,
                              uint32_t(TargetPercent));
  } catch (const std::exception& e) {
    // Running out of memory while seeding: give the memory back and say so
    // instead of letting the failure take the program down.
    NovaSolver->Reset();
    Application->ShowException(&e);
    return;
  }
  if (!seeded) {
    Dialogs::ShowMessage(QStringLiteral("Algorithm initialisation error!"));
    return;
  }
  ManualPoolSerial = serial;

  wndProgress->setWindowTitle(LanguageTexts[17]);
  wndProgress->show();
  QString failure;
  bool outOfMemory = false;
  {
    RunLock lock(*this);
    try {
      NovaSolver->GenSol();
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
      failure = NovaSolver->GetErrorText().isEmpty() ? OutOfMemoryText : NovaSolver->GetErrorText();
    } catch (const std::exception& e) {
      failure = QString::fromLocal8Bit(e.what());
    }
  }
  wndProgress->hide();
  if (outOfMemory || !failure.isEmpty()) {
    // What the run left is no candidate set to choose from; its memory goes
    // back at once.
    NovaSolver->Reset();
    ManualPoolSerial = 0;
    if (outOfMemory)
      Dialogs::ShowMessage(failure);
    else
      Application->ShowException(failure);
    return;
  }
  ManualRunning = true;

  const std::size_t poolSize = NovaSolver->PoolSize();
  CandidateMax = poolSize == 0 ? 0 : int32_t(std::min<std::size_t>(MaxCandidatePosition, poolSize - 1));
  ScrollBar1->setMaximum(CandidateMax);
  ScrollBar1->setValue(0);
  ScrollBar1Change();
  if (poolSize > 0) {
    const NovaSolution& best = NovaSolver->PoolAt(0);
    SetStatusPanel(0, QString::number(best.WasteRects.size()));
    SetStatusPanel(1, QString::number(best.Parts.size()) + " off " + QString::number(best.PartCount()));
  }
  SetStatusPanel(3, NovaSolver->ElapsedText());
  SetStatusPanel(4, NovaSolver->StopReasonText());
  StopRequested = false;
  BtMnCalcAccept->setEnabled(poolSize > 0);
  ScrollBar1->setEnabled(true);
  ShowFinishedNotice(*this);
}

void TMainForm::BtMnCalcStopClick() {
  StopRequested = true;
}

void TMainForm::ScrollBar1Change() {
  Panel3->hide();
  if (Image3Surface)
    Image3Surface->Invalidate();
  else
    Image3->update();
}

void TMainForm::BtMnCalcAcceptClick() {
  if (NovaSolver->IsRunning())
    return;
  // A failure on the way (a report that cannot be written) leaves the job
  // and the page as they were; the page guard goes back last.
  ManualPageGuard page(*this);
  JobRollback rollback(*this);
  // Only a candidate of a run on the current sheet can be accepted.
  int32_t s = CurrentSerial(*this);
  const int position = ScrollBar1->value();
  if (s == 0 || ManualPoolSerial != s || position < 0 || std::size_t(position) >= NovaSolver->PoolSize())
    return;
  const NovaSolution& c = NovaSolver->PoolAt(std::size_t(position));
  const int32_t L = NovaSolver->GetSheetLength();
  const int32_t W = NovaSolver->GetSheetWidth();

  const int32_t types = std::clamp(PartTypeCount, 0, MaxPartRows);
  for (const NovaPlacedPart& piece : c.Parts)
    if (piece.PartId < 1 || piece.PartId > types)
      return;  // not a part of this input; nothing is written
  const int64_t strips = (c.Length < L ? 1 : 0) + (c.Height < W ? 1 : 0);
  if (int64_t(PlacedPartCount) + int64_t(c.Parts.size()) > MaxPlacedParts ||
      int64_t(OffcutCount) + int64_t(c.WasteRects.size()) + strips > MaxOffcuts) {
    Dialogs::ShowMessage(
        LanguageText(180,
                     QStringLiteral("The result is full: it holds at most %1 placed parts and %2 offcuts. "
                                    "This layout cannot be added."))
            .arg(MaxPlacedParts)
            .arg(MaxOffcuts));
    return;
  }

  Panel3->hide();
  for (int i = 0; i < 5; ++i)
    SetStatusPanel(i, QString());
  BtMnCalcAccept->setEnabled(false);
  BtMnCalcStop->setEnabled(false);

  for (const NovaPlacedPart& piece : c.Parts) {
    PartTypeRecord& t = PartTypes[piece.PartId - 1];
    const OptimizerPartRow& row = OptimizerRows[piece.PartId - 1];
    PlacedPartRecord& rec = PlacedParts[PlacedPartCount];
    rec.SheetNo = s;
    rec.X = piece.X;
    rec.Y = piece.Y;
    rec.X1 = piece.X + (piece.Rotated ? t.Width : t.Length);
    rec.Y1 = piece.Y + (piece.Rotated ? t.Length : t.Width);
    rec.Rotated = piece.Rotated ? 1 : 0;
    rec.PartId = piece.PartId;
    rec.Spare1 = row.Spare1;
    rec.Spare2 = row.Spare2;
    ++PlacedPartCount;
    --t.Quantity;
  }
  for (const WasteRect& w : c.WasteRects)
    Offcuts[OffcutCount++] = {s, w.X, w.Y, w.X1, w.Y1};
  // The sheet beside and above the candidate.
  if (c.Length < L)
    Offcuts[OffcutCount++] = {s, c.Length, 0, L, c.Height};
  if (c.Height < W)
    Offcuts[OffcutCount++] = {s, 0, c.Height, L, W};

  if (s == UsedSheetCount) {
    Dialogs::ShowMessage(LanguageTexts[10]);
    FinishManualCalculation(*this);
    return;
  }
  if (ManualDuplicate && RepeatAcceptedLayout(s) && s == UsedSheetCount) {
    Dialogs::ShowMessage(LanguageTexts[10]);
    FinishManualCalculation(*this);
    return;
  }

  const int32_t next = FirstSheetTakingAPart(*this, s);
  if (next < 0) {
    FinishManualCalculation(*this);
    return;
  }
  MakeCurrentSheet(*this, next);
  OptimizerRowCount = 0;
  PartsRemaining = 0;
  int64_t remaining = 0;
  for (int32_t j = 0; j < types; ++j)
    remaining += std::max(0, PartTypes[j].Quantity);
  if (remaining == 0) {
    Dialogs::ShowMessage(LanguageTexts[11]);
    FinishManualCalculation(*this);
    return;
  }
  // The part rows of the next sheet: what remains. The rows' two trailing
  // words stay as they were.
  for (int32_t j = 0; j < types; ++j) {
    const PartTypeRecord& t = PartTypes[j];
    if (t.Quantity <= 0)
      continue;
    OptimizerPartRow& row = OptimizerRows[OptimizerRowCount++];
    row.Length = t.Length;
    row.Width = t.Width;
    row.Quantity = t.Quantity;
    row.PartId = t.PartId;
    row.NoRotate = t.NoRotate;
    PartsRemaining += t.Quantity;
  }
  ClearPreview(*this);
  BtMnCalcStart->setFocus();
  BtMnCalcAccept->setEnabled(false);
  ManualRunning = true;
  ScrollBar1->setMaximum(0);
}

bool TMainForm::RepeatAcceptedLayout(int32_t& sheetSerial) {
  const int32_t a = sheetSerial;
  const int32_t sheets = std::clamp(UsedSheetCount, 0, MaxUsedSheets);
  if (a < 1 || a > sheets)
    return false;
  const int32_t np = std::clamp(PlacedPartCount, 0, MaxPlacedParts);
  const int32_t no = std::clamp(OffcutCount, 0, MaxOffcuts);
  const int32_t rows = PartRows(*this);

  std::vector<int32_t> counts(std::size_t(rows), 0);
  int32_t pieces = 0;
  for (int32_t i = 0; i < np; ++i) {
    const PlacedPartRecord& p = PlacedParts[i];
    if (p.SheetNo != a)
      continue;
    if (p.PartId < 1 || p.PartId > rows)
      return false;  // a piece of no part row cannot be counted out
    ++counts[std::size_t(p.PartId - 1)];
    ++pieces;
  }
  if (pieces == 0)
    return false;
  int32_t offcuts = 0;
  for (int32_t i = 0; i < no; ++i)
    if (Offcuts[i].SheetNo == a)
      ++offcuts;

  const UsedSheetRecord& accepted = UsedSheets[a - 1];
  bool repeated = false;
  for (int32_t k = a;
       k < sheets && UsedSheets[k].Length == accepted.Length && UsedSheets[k].Width == accepted.Width; ++k) {
    bool enough = true;
    for (int32_t j = 0; j < rows && enough; ++j)
      enough = counts[std::size_t(j)] <= PartTypes[j].Quantity;
    if (!enough)
      break;
    // A copy that the result cannot hold is not begun.
    if (PlacedPartCount + pieces > MaxPlacedParts || OffcutCount + offcuts > MaxOffcuts)
      break;
    repeated = true;
    for (int32_t i = 0; i < np; ++i) {
      const PlacedPartRecord& p = PlacedParts[i];
      if (p.SheetNo != a)
        continue;
      PlacedPartRecord& copy = PlacedParts[PlacedPartCount++];
      copy.SheetNo = k + 1;
      copy.X = p.X;
      copy.Y = p.Y;
      copy.X1 = p.X1;
      copy.Y1 = p.Y1;
      copy.Rotated = p.Rotated;
      copy.PartId = p.PartId;
      --PartTypes[p.PartId - 1].Quantity;
    }
    for (int32_t i = 0; i < no; ++i) {
      const OffcutRecord o = Offcuts[i];
      if (o.SheetNo == a)
        Offcuts[OffcutCount++] = {k + 1, o.X, o.Y, o.X1, o.Y1};
    }
    ++sheetSerial;
  }
  return repeated;
}

void TMainForm::PrekiniClick() {
  if (NovaSolver->IsRunning())
    return;
  Edit12->setText(QStringLiteral("0.001"));
  if (ManualRunning)
    NovaSolver->Reset();
  ManualPoolSerial = 0;
  ClearPreview(*this);
  BtMnCalcAccept->setEnabled(false);
  Print1->setEnabled(false);
  ToolButton8->setEnabled(false);
  // Nor are the sheets and offcuts of a layout left unfinished offered to
  // the stock, whatever result was on view before.
  BAddSurplus->setEnabled(false);
  TableMinus->setEnabled(false);
  // The sheets laid out so far stay in the tables: exports and labels
  // count their layouts, not those of the result before.
  GroupLayouts();
  RichEdit1.Clear();
  RichEdit2.Clear();
  ShowPage(TabMain, true);
  ShowPage(TabManualCalc, false);
  ShowPage(pag3, false);
  PageControl1->setCurrentWidget(TabMain);
}

void TMainForm::BitBtn12Click() {
  AddToAlpha(*this, 0.001);
}
void TMainForm::BitBtn13Click() {
  AddToAlpha(*this, 0.005);
}
void TMainForm::BitBtn14Click() {
  AddToAlpha(*this, 0.01);
}

void TMainForm::Edit12Change() {
  int32_t limit = 0;
  if (TryStrToInt(Edit13->text(), limit))
    MaxCombinations = limit;
}

void TMainForm::Panel3Click() {
  Panel3->hide();
}

void TMainForm::Image3MouseMove(int, int) {
  if (Panel3->isHidden())
    return;
  Panel3->hide();
  ScrollBar1Change();
}
