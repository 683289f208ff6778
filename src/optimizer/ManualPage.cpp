// The manual calculation page: the controls of a run on the left, the
// preview of the chosen candidate filling the rest, the run's figures in the
// window's status bar.
#include "app/Dimension_tools.h"
#include "app/lmoxMain.h"
#include "optimizer/Nova.h"
#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "platform/LanguageText.h"
#include "platform/MakeWidget.h"
#include "platform/PaintBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {
// The text goes in before ConnectManualPage attaches any handler, so filling a field here never
// runs Edit12Change.
QLineEdit* MakeEdit(QWidget* parent, const char* name, const char* text) {
  QLineEdit* e = Make<QLineEdit>(parent, name);
  e->setText(QString::fromUtf8(text));
  return e;
}

// An ampersand in the caption marks the shortcut letter: "S&top" answers to Alt+T and "P&rekini"
// to Alt+R, so a new caption needs a letter of its own on this page.
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
  QPushButton* b = Make<QPushButton>(parent, name);
  b->setText(QString::fromUtf8(caption));
  b->setMinimumHeight(26);
  return b;
}

// A panel that reports a click on itself.
class ClickPanel : public QFrame {
 public:
  explicit ClickPanel(QWidget* parent) : QFrame(parent) {}
  std::function<void()> OnClick;

 protected:
  // Qt keeps sending mouse events to the widget that was pressed, so a release can arrive from
  // outside it. The position test lets the user cancel a click by dragging off the panel. OnClick
  // is tested because calling an empty std::function throws.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
      OnClick();
    // The base class runs after the handler, so OnClick may hide the panel but must not delete it.
    QFrame::mouseReleaseEvent(event);
  }
};
}  // namespace

// Runs once, with TabManualCalc and StatusBar1 already made. Creation order matters: the panel
// needs Image3 as its parent, the canvas attaches to Image3, and the signals are connected last,
// when each control they name exists.
void TMainForm::BuildManualPage() {
  // The controls and the preview side by side, the status bar below them.
  auto* outerLayout = new QVBoxLayout(TabManualCalc);
  outerLayout->setContentsMargins(0, 0, 0, 0);
  outerLayout->setSpacing(0);
  auto* pageLayout = new QHBoxLayout;
  pageLayout->setContentsMargins(6, 6, 6, 6);
  pageLayout->setSpacing(8);
  outerLayout->addLayout(pageLayout, 1);
  outerLayout->addWidget(StatusBar1);

  auto* side = Make<QFrame>(TabManualCalc, "panManualCtrl");
  side->setFrameShape(QFrame::StyledPanel);
  side->setFixedWidth(220);
  auto* grid = new QGridLayout(side);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(6);
  // The last item of a grid row advances the counter, the ones before it do not: Label36 and
  // Label37 share row 0, the size line takes row 1 and the empty gap row 2.
  int row = 0;

  // The current sheet: its number and its size.
  Label36 = MakeLabel(side, "Label36", "Br.Table:");
  // This caption is also data: CurrentSerial and OfferNextManualSheet read the sheet's number,
  // counted from 1, back from it. It must stay a bare number; the initial "0" names no sheet, so
  // Start returns at once.
  Label37 = MakeLabel(side, "Label37", "0");
  QFont big = Label37->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.4);
  Label37->setFont(big);
  grid->addWidget(Label36, row, 0);
  grid->addWidget(Label37, row++, 1);
  auto* size = new QHBoxLayout;
  size->setSpacing(4);
  Label38 = MakeLabel(side, "Label38", "0x0");
  Label8 = MakeLabel(side, "Label8", "x");
  Label4 = MakeLabel(side, "Label4", "0x0");
  QFont sizeFont = Label38->font();
  sizeFont.setBold(true);
  for (QLabel* l : {Label38, Label8, Label4})
    l->setFont(sizeFont);
  size->addWidget(Label38);
  size->addWidget(Label8);
  size->addWidget(Label4);
  size->addStretch();
  grid->addLayout(size, row++, 0, 1, 2);
  grid->setRowMinimumHeight(row++, 6);

  // Parameters of a run.
  Label43 = MakeLabel(side, "Label43", "P.I.(%)");
  Edit15 = MakeEdit(side, "Edit15", "92");
  grid->addWidget(Label43, row, 0);
  grid->addWidget(Edit15, row++, 1);
  Label19 = MakeLabel(side, "Label19", "Alpha");
  // Start and the step buttons parse this with DotFormatSettings, so the decimal sign is a point
  // whatever the locale. Prekini and the end of the calculation put the same 0.001 back.
  Edit12 = MakeEdit(side, "Edit12", "0.001");
  grid->addWidget(Label19, row, 0);
  grid->addWidget(Edit12, row++, 1);
  auto* steps = new QHBoxLayout;
  steps->setSpacing(4);
  BitBtn12 = MakeButton(side, "BitBtn12", "+0.001");
  BitBtn13 = MakeButton(side, "BitBtn13", "+0.005");
  BitBtn14 = MakeButton(side, "BitBtn14", "+0.010");
  for (QPushButton* b : {BitBtn12, BitBtn13, BitBtn14}) {
    b->setMinimumWidth(0);
    steps->addWidget(b);
  }
  grid->addLayout(steps, row++, 0, 1, 2);
  Label20 = MakeLabel(side, "Label20", "Max.Komb.");
  // Hidden but still read: each edit of Edit12 copies this number to MaxCombinations. Start then
  // sets MaxCombinations from its own table, so this value does not limit a manual run.
  Edit13 = MakeEdit(side, "Edit13", "40000");
  Label20->hide();
  Edit13->hide();
  grid->addWidget(Label20, row, 0);
  grid->addWidget(Edit13, row++, 1);
  grid->setRowMinimumHeight(row++, 6);

  // The run and the choice of a candidate.
  BtMnCalcStart = MakeButton(side, "BtMnCalcStart", "&Start");
  BtMnCalcStop = MakeButton(side, "BtMnCalcStop", "S&top");
  QFont startFont = BtMnCalcStart->font();
  startFont.setBold(true);
  BtMnCalcStart->setFont(startFont);
  grid->addWidget(BtMnCalcStart, row, 0);
  grid->addWidget(BtMnCalcStop, row++, 1);
  Label35 = MakeLabel(side, "Label35", "Izabrani");
  Edit14 = MakeEdit(side, "Edit14", "----");
  Edit14->setReadOnly(true);
  grid->addWidget(Label35, row, 0);
  grid->addWidget(Edit14, row++, 1);
  ScrollBar1 = Make<QScrollBar>(side, "ScrollBar1");
  ScrollBar1->setOrientation(Qt::Horizontal);
  // A single position until a run has candidates. Start then sets the maximum to the smaller of 5
  // and the pool size less one: 3 candidates give positions 0 to 2, 10 give 0 to 5.
  ScrollBar1->setRange(0, 0);
  ScrollBar1->setPageStep(1);
  ScrollBar1->setMinimumHeight(22);
  ScrollBar1->setEnabled(false);
  grid->addWidget(ScrollBar1, row++, 0, 1, 2);
  BtMnCalcAccept = MakeButton(side, "BtMnCalcAccept", "&O.K.");
  BtMnCalcAccept->setFont(startFont);
  BtMnCalcAccept->setEnabled(false);
  grid->addWidget(BtMnCalcAccept, row++, 0, 1, 2);
  // This empty row takes the spare height and so keeps Prekini at the bottom, away from O.K.
  grid->setRowStretch(row++, 1);
  Prekini = MakeButton(side, "Prekini", "P&rekini");
  grid->addWidget(Prekini, row++, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  // Each call places its second widget after its first, so the pairs must run from the front of
  // the chain to its end.
  setTabOrder(Edit15, Edit12);
  setTabOrder(Edit12, BtMnCalcStart);
  setTabOrder(BtMnCalcStart, BtMnCalcStop);
  setTabOrder(BtMnCalcStop, ScrollBar1);
  setTabOrder(ScrollBar1, BtMnCalcAccept);

  // The preview, with the notice that a sheet's run has finished over it.
  Image3 = Make<TPaintBox>(TabManualCalc, "Image3");
  // Without tracking, Qt reports moves only while a button is held, and the finished notice would
  // not go away when the pointer merely crosses the preview.
  Image3->setMouseTracking(true);
  Image3->setMinimumSize(200, 150);
  Image3->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // A child of the preview outside any layout, so that ShowFinishedNotice can centre it in the
  // preview's own coordinates.
  auto* panel = new ClickPanel(Image3);
  panel->setObjectName("Panel3");
  panel->setFrameShape(QFrame::Box);
  // A child widget does not paint its background by default; without this the candidate's drawing
  // would show through the notice.
  panel->setAutoFillBackground(true);
  QPalette notice = panel->palette();
  notice.setColor(QPalette::Window, QColor(255, 255, 225));
  panel->setPalette(notice);
  auto* noticeLayout = new QVBoxLayout(panel);
  noticeLayout->setContentsMargins(16, 12, 16, 12);
  Label66 = MakeLabel(panel, "Label66", "GOTOV PRORACUN TABLE.");
  Label67 = MakeLabel(panel, "Label67", "Pritisni START za ponovo racunanje ove table");
  Label68 = MakeLabel(panel, "Label68", "Pritisni O.K. za racunanje sledece table");
  QFont noticeFont = Label66->font();
  noticeFont.setBold(true);
  Label66->setFont(noticeFont);
  for (QLabel* l : {Label66, Label67, Label68}) {
    l->setAlignment(Qt::AlignCenter);
    noticeLayout->addWidget(l);
  }
  panel->OnClick = [this] { Panel3Click(); };
  panel->hide();
  Panel3 = panel;

  pageLayout->addWidget(side);
  pageLayout->addWidget(Image3, 1);

  Image3Surface = TControlCanvas::Attach(Image3);
  // Both names mean one object: ScrollBar1Change invalidates it through Image3Surface,
  // ClearPreview draws on it through Image3Canvas.
  Image3Canvas = Image3Surface;
  Image3->OnPaint = [this](QPainter& painter) { Image3Surface->Paint(painter, [this] { Image3Paint(); }); };
  Image3->OnMouseMove = [this](int x, int y) { Image3MouseMove(x, y); };

  // The five panels of the status bar: figures of the run and of the shown
  // candidate.
  const char* panelTexts[5] = {"Visak :", "Elem.:", "Komb:", "T:", "Status:"};
  // Width 0 marks the panel that stretches over what the others leave. SetStatusPanel later
  // replaces a panel's whole text, its caption included.
  const int panelWidths[5] = {120, 150, 90, 220, 0};
  for (int i = 0; i < 5; ++i) {
    auto* label = new QLabel(QString::fromUtf8(panelTexts[i]), StatusBar1);
    label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setContentsMargins(4, 0, 4, 0);
    if (panelWidths[i] > 0)
      label->setMinimumWidth(panelWidths[i]);
    StatusBar1->addWidget(label, panelWidths[i] > 0 ? 0 : 1);
    StatusPanels[i] = label;
  }

  ConnectManualPage();
}

// Tells whether the tab is shown at all, not whether it is the current one.
bool TMainForm::ManualPageOpen() const {
  return PageControl1->isTabVisible(PageControl1->indexOf(TabManualCalc));
}

// Returns false, with nothing changed, while a run is active; otherwise no candidate is left to
// accept.
bool TMainForm::EndManualCalculation() {
  // The optimiser cannot be reset under a run that lets messages through.
  if (NovaSolver->IsRunning())
    return false;
  if (ManualPageOpen())
    PrekiniClick();
  else if (ManualRunning || ManualPoolSerial != 0)
    NovaSolver->Reset();  // candidates of a page that a result display closed
  // Cleared only now: PrekiniClick tests ManualRunning to decide whether to reset the optimiser,
  // and does not clear it.
  ManualRunning = false;
  ManualPoolSerial = 0;
  BtMnCalcAccept->setEnabled(false);
  return true;
}

// Returns true when a later sheet became current, false when none is suitable; Start then finishes
// the calculation. The message is shown either way.
bool TMainForm::OfferNextManualSheet() {
  // Built before the search, while ManualSheetLength and ManualSheetWidth still hold the sheet
  // being refused.
  QString text = LanguageTexts[147]
                     .arg(lmoxunittostr(ManualSheetLength, DimStyle, 2))
                     .arg(lmoxunittostr(ManualSheetWidth, DimStyle, 2))
                     .arg(lmoxunittostr(NovaOptimizer::MaxSheetSide, DimStyle, 2));
  // The next sheet after the current one that takes a part row with pieces
  // left, as entered, and whose sides the optimiser's positions can reach.
  bool ok = false;
  // The caption counts from 1 and the array from 0, so the number is already the index of the
  // following sheet: "2" starts the search at UsedSheets[2], the third sheet. An unreadable
  // caption starts it at the end, and nothing is found.
  const int32_t current = Label37->text().trimmed().toInt(&ok);
  const int32_t sheets = std::clamp(UsedSheetCount, 0, MaxUsedSheets);
  const int32_t rows = std::clamp(PartRowCount, 0, MaxPartRows);
  int32_t next = -1;
  for (int32_t i = ok ? std::max(current, 0) : sheets; i < sheets && next < 0; ++i) {
    const UsedSheetRecord& sheet = UsedSheets[i];
    if (sheet.Length > NovaOptimizer::MaxSheetSide || sheet.Width > NovaOptimizer::MaxSheetSide)
      continue;
    for (int32_t j = 0; j < rows; ++j) {
      const PartTypeRecord& t = PartTypes[j];
      if (t.Quantity > 0 && t.Length <= sheet.Length && t.Width <= sheet.Width) {
        next = i;
        break;
      }
    }
  }
  if (next >= 0) {
    // The sheet that is too large stays empty; the next one waits for Start.
    const UsedSheetRecord& sheet = UsedSheets[next];
    // The same steps as MakeCurrentSheet, which is local to ManualCalc.cpp; a change to one
    // belongs in the other too.
    ManualSheetLength = sheet.Length;
    ManualSheetWidth = sheet.Width;
    Label37->setText(QString::number(next + 1));
    Label38->setText(lmoxunittostr(sheet.Length, DimStyle, 2));
    Label4->setText(lmoxunittostr(sheet.Width, DimStyle, 2));
    ManualPoolSerial = 0;
    ScrollBar1->setMaximum(0);
    // Lowering the maximum signals a change only if the value had to move. With the bar already at
    // 0 this call is what redraws the preview.
    ScrollBar1Change();
    text += "\n" + LanguageText(420, QStringLiteral("Sheet %1 (%2 x %3) is now the current sheet."))
                       .arg(next + 1)
                       .arg(Label38->text(), Label4->text());
  }
  Dialogs::ShowMessage(text);
  BtMnCalcStart->setFocus();
  return next >= 0;
}
