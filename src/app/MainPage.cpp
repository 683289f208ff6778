// The input page: the sheet entry row and list on the left, the part entry
// row and list on the right, the calculation and statistics below them.
#include "app/MainImages.h"
#include "platform/AutoSelect.h"
#include "platform/MakeWidget.h"
#include "app/lmoxMain.h"
#include "platform/KeyEvents.h"
#include "platform/StringGrid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// An entry field: typing after Tab or a move by the program replaces its
// text, so that a default (the initials' blank) never stays in front.
QLineEdit* MakeEdit(QWidget* parent, const char* name, int maxLength, const char* text) {
  QLineEdit* e = Make<QLineEdit>(parent, name);
  e->setMaxLength(maxLength);
  e->setText(QString::fromUtf8(text));
  AutoSelect(e);
  return e;
}
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
  QPushButton* b = Make<QPushButton>(parent, name);
  b->setText(QString::fromUtf8(caption));
  return b;
}
// A small button that shows only its glyph; the language texts give it a hint.
QPushButton* MakeGlyphButton(QWidget* parent, const char* name, const QPixmap& glyph) {
  QPushButton* b = Make<QPushButton>(parent, name);
  b->setIcon(QIcon(glyph));
  b->setIconSize(QSize(16, 16));
  b->setFixedSize(28, 24);
  b->setFocusPolicy(Qt::TabFocus);
  return b;
}
QFont GridFont() {
  QFont f(QStringLiteral("Verdana"));
  f.setPixelSize(11);
  return f;
}
void SetUpGrid(TStringGrid* grid, int cols, const std::initializer_list<int>& widths) {
  grid->setFont(GridFont());
  grid->horizontalHeader()->setFont(GridFont());
  grid->SetColCount(cols);
  grid->SetRowCount(100);
  grid->SetDefaultRowHeight(16);
  grid->SetEditable(true);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  int c = 0;
  for (int w : widths)
    grid->SetColWidth(c++, w);
}

// Runs a handler whenever a widget receives an event of one type.
class EventWatch : public QObject {
 public:
  EventWatch(QWidget* widget, QEvent::Type type, std::function<void()> handler)
      : QObject(widget), type(type), handler(std::move(handler)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type)
      handler();
    return false;
  }

 private:
  QEvent::Type type;
  std::function<void()> handler;
};
}  // namespace

void TMainForm::BuildMainPage() {
  auto* pageLayout = new QGridLayout(TabMain);
  pageLayout->setContentsMargins(8, 8, 8, 8);
  pageLayout->setHorizontalSpacing(12);
  pageLayout->setVerticalSpacing(6);

  // Sheet entry and list.
  auto* sheetHead = new QHBoxLayout;
  Label15 = MakeLabel(TabMain, "Label15", "Table");
  QFont captionFont = Label15->font();
  captionFont.setBold(true);
  Label15->setFont(captionFont);
  BitBtn3 = MakeGlyphButton(TabMain, "BitBtn3", MainImages::ClearListGlyph());
  BitBtn1 = MakeGlyphButton(TabMain, "BitBtn1", MainImages::PrintListGlyph());
  sheetHead->addWidget(Label15, 1);
  sheetHead->addWidget(BitBtn3);
  sheetHead->addWidget(BitBtn1);

  panMainSheet = Make<QWidget>(TabMain, "panMainSheet");
  auto* sheetPanel = new QVBoxLayout(panMainSheet);
  sheetPanel->setContentsMargins(0, 0, 0, 0);
  sheetPanel->setSpacing(6);
  auto* sheetEntry = new QGridLayout;
  sheetEntry->setHorizontalSpacing(6);
  sheetEntry->setVerticalSpacing(1);
  Label1 = MakeLabel(panMainSheet, "Label1", "OPIS");
  Label2 = MakeLabel(panMainSheet, "Label2", "DUZINA");
  Label6 = MakeLabel(panMainSheet, "Label6", "VISINA");
  Label3 = MakeLabel(panMainSheet, "Label3", "KOM");
  Edit1 = MakeEdit(panMainSheet, "Edit1", 20, "");
  Edit2 = MakeEdit(panMainSheet, "Edit2", 20, "");
  Edit3 = MakeEdit(panMainSheet, "Edit3", 20, "");
  Edit4 = MakeEdit(panMainSheet, "Edit4", 4, "1");
  QLabel* sheetLabels[] = {Label1, Label2, Label6, Label3};
  QLineEdit* sheetEdits[] = {Edit1, Edit2, Edit3, Edit4};
  const int sheetStretch[] = {4, 3, 3, 2};
  for (int i = 0; i < 4; ++i) {
    sheetEntry->addWidget(sheetLabels[i], 0, i);
    sheetEntry->addWidget(sheetEdits[i], 1, i);
    sheetEntry->setColumnStretch(i, sheetStretch[i]);
    sheetEdits[i]->setMinimumWidth(30);
  }
  TableList = Make<TStringGrid>(panMainSheet, "TableList");
  SetUpGrid(TableList, 5, {2, 70, 68, 32, 90});
  sheetPanel->addLayout(sheetEntry);
  sheetPanel->addWidget(TableList, 1);
  // The panel is as wide as the grid's columns beside its scroll bar; the
  // look (and so the scroll bar) may change after the design is built.
  auto fitSheetPanel = [this] {
    panMainSheet->setFixedWidth(2 + 70 + 68 + 32 + 90 + 2 * TableList->frameWidth() +
                                TableList->verticalScrollBar()->sizeHint().width() + 1);
  };
  fitSheetPanel();
  new EventWatch(TableList, QEvent::StyleChange, fitSheetPanel);
  // The tab order of the panel: the grid first, then the entry row.
  setTabOrder(TableList, Edit1);
  setTabOrder(Edit1, Edit2);
  setTabOrder(Edit2, Edit3);
  setTabOrder(Edit3, Edit4);

  // Part entry and list. The entry row and the grid are placed by
  // LayoutPartList and panMainPartResize.
  auto* partHead = new QHBoxLayout;
  Label21 = MakeLabel(TabMain, "Label21", "Elementi");
  Label21->setFont(captionFont);
  BitBtn16 = MakeGlyphButton(TabMain, "BitBtn16", MainImages::ImageList2(10));
  BClearPartsList = MakeGlyphButton(TabMain, "BClearPartsList", MainImages::ClearListGlyph());
  BtnPrintPartsList = MakeGlyphButton(TabMain, "BtnPrintPartsList", MainImages::PrintListGlyph());
  partHead->addWidget(Label21, 1);
  partHead->addWidget(BitBtn16);
  partHead->addWidget(BClearPartsList);
  partHead->addWidget(BtnPrintPartsList);

  panMainPart = Make<QWidget>(TabMain, "panMainPart");
  panMainPart->setMinimumSize(420, 160);
  PartList = Make<TStringGrid>(panMainPart, "PartList");
  SetUpGrid(PartList, 18, {2, 62, 62, 28, 27, 26, 41, 44, 41, 41, 25, 25, 25, 25, 25, 25, 25, 25});
  Label10 = MakeLabel(panMainPart, "Label10", "INICIJALI ELEM.");
  Label11 = MakeLabel(panMainPart, "Label11", "DUZINA");
  Label48 = MakeLabel(panMainPart, "Label48", "KD");
  Label52 = MakeLabel(panMainPart, "Label52", "VISINA");
  Label53 = MakeLabel(panMainPart, "Label53", "KV");
  Label12 = MakeLabel(panMainPart, "Label12", "KOM");
  Label42 = MakeLabel(panMainPart, "Label42", "Band");
  EditPartsIni = MakeEdit(panMainPart, "EditPartsIni", 6, " ");
  Edit6 = MakeEdit(panMainPart, "Edit6", 20, "");
  Edit16 = MakeEdit(panMainPart, "Edit16", 1, "0");
  Image13 = Make<QLabel>(panMainPart, "Image13");
  Image13->setPixmap(MainImages::TimesSign(Image13->palette().color(QPalette::WindowText)));
  Image13->setFixedSize(16, 16);
  Edit7 = MakeEdit(panMainPart, "Edit7", 20, "");
  Edit17 = MakeEdit(panMainPart, "Edit17", 1, "0");
  EPartNumber = MakeEdit(panMainPart, "EPartNumber", 4, "1");
  ComboBox2 = Make<QComboBox>(panMainPart, "ComboBox2");
  ComboBox2->setEditable(true);
  ComboBox2->setInsertPolicy(QComboBox::NoInsert);
  // The count fields take digits only.
  for (QLineEdit* count : {Edit16, Edit17}) {
    count->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]?"), count));
    count->setAlignment(Qt::AlignCenter);
  }
  ComboBox1 = Make<QComboBox>(panMainPart, "ComboBox1");
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->hide();
  CheckBox1 = Make<QCheckBox>(panMainPart, "CheckBox1");
  CheckBox1->hide();
  for (QLabel* l : {Label10, Label11, Label48, Label52, Label53, Label12, Label42})
    l->adjustSize();
  setTabOrder(PartList, EditPartsIni);
  setTabOrder(EditPartsIni, Edit6);
  setTabOrder(Edit6, Edit16);
  setTabOrder(Edit16, Edit7);
  setTabOrder(Edit7, Edit17);
  setTabOrder(Edit17, EPartNumber);
  setTabOrder(EPartNumber, ComboBox2);
  new EventWatch(panMainPart, QEvent::Resize, [this] { panMainPartResize(); });

  // Calculation and stock updates.
  auto* calcBox = Make<QGroupBox>(TabMain, "panMainCalc");
  auto* calcLayout = new QVBoxLayout(calcBox);
  calcLayout->setContentsMargins(8, 8, 8, 8);
  BStartAutoCalculation = MakeButton(calcBox, "BStartAutoCalculation", "Automatski");
  BtGototManualCalculation = MakeButton(calcBox, "BtGototManualCalculation", "Manuelno");
  BAddSurplus = MakeButton(calcBox, "BAddSurplus", "DOBAR VISAK");
  TableMinus = MakeButton(calcBox, "TableMinus", "ODUZIMANJE TABLI");
  BAddSurplus->setEnabled(false);
  TableMinus->setEnabled(false);
  for (QPushButton* b : {BStartAutoCalculation, BtGototManualCalculation, BAddSurplus, TableMinus})
    b->setMinimumHeight(26);
  QFont calcFont = BStartAutoCalculation->font();
  calcFont.setBold(true);
  BStartAutoCalculation->setFont(calcFont);
  BtGototManualCalculation->setFont(calcFont);
  calcLayout->addWidget(BStartAutoCalculation);
  calcLayout->addWidget(BtGototManualCalculation);
  calcLayout->addSpacing(10);
  calcLayout->addWidget(BAddSurplus);
  calcLayout->addWidget(TableMinus);
  calcLayout->addStretch();

  // Statistics: title and value side by side.
  auto* statBox = Make<QGroupBox>(TabMain, "panMainStat");
  auto* stats = new QGridLayout(statBox);
  stats->setContentsMargins(8, 6, 8, 6);
  stats->setHorizontalSpacing(12);
  stats->setVerticalSpacing(2);
  QLabel** statLabels[] = {&Label23, &Label24, &Label25, &Label26, &Label27, &Label28, &Label40, &Label54};
  const char* statNames[] = {"Label23", "Label24", "Label25", "Label26",
                             "Label27", "Label28", "Label40", "Label54"};
  QLabel** statValues[] = {&Label34, &Label33, &Label32, &Label31, &Label30, &Label29, &Label41, &Label55};
  const char* valueNames[] = {"Label34", "Label33", "Label32", "Label31",
                              "Label30", "Label29", "Label41", "Label55"};
  for (int i = 0; i < 8; ++i) {
    *statLabels[i] = MakeLabel(statBox, statNames[i], "");
    *statValues[i] = MakeLabel(statBox, valueNames[i], StatisticPlaceholder);
    (*statValues[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (*statValues[i])->setMinimumWidth(90);
    stats->addWidget(*statLabels[i], i, 0);
    stats->addWidget(*statValues[i], i, 1);
  }
  stats->setColumnStretch(0, 1);
  stats->setRowStretch(8, 1);

  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(12);
  bottom->addWidget(calcBox, 2);
  bottom->addWidget(statBox, 3);

  pageLayout->addLayout(sheetHead, 0, 0);
  pageLayout->addWidget(panMainSheet, 1, 0, 2, 1);
  pageLayout->addLayout(partHead, 0, 1);
  pageLayout->addWidget(panMainPart, 1, 1);
  pageLayout->addLayout(bottom, 2, 1);
  pageLayout->setColumnStretch(1, 1);
  pageLayout->setRowStretch(1, 1);

  ConnectMainPage();
}

void TMainForm::ConnectMainPage() {
  // Entry fields.
  TKeyEvents::On(Edit1)->OnKeyDown = [this](int k) { Edit1KeyDown(k); };
  TKeyEvents* e2 = TKeyEvents::On(Edit2);
  e2->OnKeyPress = [this](int k) { Edit2KeyPress(k); };
  e2->OnKeyDown = [this](int k) { Edit2KeyDown(k); };
  e2->OnExit = [this] { Edit2Exit(); };
  TKeyEvents* e3 = TKeyEvents::On(Edit3);
  e3->OnKeyPress = [this](int k) { Edit3KeyPress(k); };
  e3->OnKeyDown = [this](int k) { Edit3KeyDown(k); };
  e3->OnExit = [this] { Edit3Exit(); };
  TKeyEvents::On(Edit4)->OnKeyPress = [this](int k) { Edit4KeyPress(k); };
  TKeyEvents::On(EditPartsIni)->OnKeyPress = [this](int k) { EditPartsIniKeyPress(k); };
  TKeyEvents* e6 = TKeyEvents::On(Edit6);
  e6->OnKeyPress = [this](int k) { Edit6KeyPress(k); };
  e6->OnExit = [this] { Edit6Exit(); };
  TKeyEvents* e7 = TKeyEvents::On(Edit7);
  e7->OnKeyPress = [this](int k) { Edit7KeyPress(k); };
  e7->OnExit = [this] { Edit7Exit(); };
  TKeyEvents* e16 = TKeyEvents::On(Edit16);
  e16->OnKeyPress = [this](int k) { Edit16KeyPress(k); };
  e16->OnExit = [this] { Edit16Exit(); };
  TKeyEvents* e17 = TKeyEvents::On(Edit17);
  e17->OnKeyPress = [this](int k) { Edit17KeyPress(k); };
  e17->OnExit = [this] { Edit17Exit(); };
  TKeyEvents::On(EPartNumber)->OnKeyPress = [this](int k) { EPartNumberKeyPress(k); };
  connect(BitBtn16, &QPushButton::clicked, this, [this] { BitBtn16Click(); });
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
  connect(BClearPartsList, &QPushButton::clicked, this, [this] { BClearPartsListClick(); });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (now && PageControl1->isAncestorOf(now) && !(old && PageControl1->isAncestorOf(old)))
      PageControl1Enter();
  });

  // Grids.
  TableList->OnSelectCell = [this](int c, int r, bool& can) { TableListSelectCell(c, r, can); };
  TableList->OnGetEditText = [this](int c, int r, QString& t) { TableListGetEditText(c, r, t); };
  TableList->OnSetEditText = [this](int c, int r, const QString& t) { TableListSetEditText(c, r, t); };
  TableList->OnMouseDown = [this](Qt::MouseButton b, int x, int y) { TableListMouseDown(b, x, y); };
  TableList->OnCheckEdit = [this](int c, int r) { return ValidateSheetCell(c, r); };
  PartList->OnSelectCell = [this](int c, int r, bool& can) { PartListSelectCell(c, r, can); };
  PartList->OnGetEditText = [this](int c, int r, QString& t) { PartListGetEditText(c, r, t); };
  PartList->OnSetEditText = [this](int c, int r, const QString& t) { PartListSetEditText(c, r, t); };
  PartList->OnMouseDown = [this](Qt::MouseButton b, int x, int y) { PartListMouseDown(b, x, y); };
  PartList->OnCheckEdit = [this](int c, int r) { return ValidatePartCell(c, r); };
  PartList->OnDrawCell = [this](QPainter& p, int c, int r, const QRect& rect, bool selected) {
    PartListDrawCell(p, c, r, rect, selected);
  };
  PartList->OnTopLeftChanged = [this] { PartListTopLeftChanged(); };
  connect(Deleterow1, &QAction::triggered, this, [this] { Deleterow1Click(); });
  connect(Deleterow2, &QAction::triggered, this, [this] { Deleterow2Click(); });
  // A choice from the list, or typed text.
  connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
  connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, [this] { ComboBox1Change(); });
  TKeyEvents::On(ComboBox1)->OnExit = [this] { ComboBox1Exit(); };
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });

  // Stock updates.
  connect(BAddSurplus, &QPushButton::clicked, this, [this] {
    if (EndListEdits())
      BAddSurplusClick();
  });
  connect(TableMinus, &QPushButton::clicked, this, [this] {
    if (EndListEdits())
      TableMinusClick();
  });

  // A page whose tab is hidden is never the one shown.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    if (index >= 0 && !PageControl1->isTabVisible(index))
      ShowFirstVisiblePage();
  });
}

bool TMainForm::EndListEdits() {
  return TableList->EndEdit() && PartList->EndEdit();
}

void TMainForm::ShowInputPage() {
  PageControl1->setTabVisible(PageControl1->indexOf(TabMain), true);
  PageControl1->setCurrentWidget(TabMain);
}

void TMainForm::ShowFirstVisiblePage() {
  for (int i = 0; i < PageControl1->count(); ++i)
    if (PageControl1->isTabVisible(i)) {
      PageControl1->setCurrentIndex(i);
      return;
    }
  ShowInputPage();
}
