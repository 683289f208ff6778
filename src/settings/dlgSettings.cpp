// The settings dialog: its pages and controls, the language texts, and the
// filling of the controls each time it opens. The handlers are in
// SettingsHandlers.cpp.
#include "settings/dlgSettings.h"
#include "platform/MakeWidget.h"

#include "app/Dimension_tools.h"
#include "app/lmoxMain.h"
#include "platform/FormatSettings.h"
#include "platform/Shell.h"
#include "platform/StyleManager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

TFSettings* FSettings = nullptr;
int32_t SettingsMsgLeft = 0;
int32_t SettingsMsgTop = 0;

// --- TSettingsRadioGroup -----------------------------------------------------

TSettingsRadioGroup::TSettingsRadioGroup(const QString& caption, const QStringList& items, int columns,
                                         QWidget* parent)
    : QGroupBox(caption, parent), buttons(new QButtonGroup(this)) {
  auto* grid = new QGridLayout(this);
  const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    buttons->addButton(button, i);
    grid->addWidget(button, i % rows, i / rows);
  }
  connect(buttons, &QButtonGroup::idClicked, this, [this] { emit Click(); });
}

int TSettingsRadioGroup::ItemIndex() const {
  return buttons->checkedId();
}

void TSettingsRadioGroup::SetItemIndex(int index) {
  if (QAbstractButton* button = buttons->button(index)) {
    button->setChecked(true);
    return;
  }
  // An exclusive group cannot uncheck its last button.
  buttons->setExclusive(false);
  for (QAbstractButton* b : buttons->buttons())
    b->setChecked(false);
  buttons->setExclusive(true);
}

int TSettingsRadioGroup::ItemCount() const {
  return static_cast<int>(buttons->buttons().size());
}

QString TSettingsRadioGroup::ItemText(int index) const {
  QAbstractButton* b = buttons->button(index);
  return b ? b->text() : QString();
}

void TSettingsRadioGroup::SetItemText(int index, const QString& text) {
  if (QAbstractButton* b = buttons->button(index))
    b->setText(text);
}

QAbstractButton* TSettingsRadioGroup::Item(int index) const {
  return buttons->button(index);
}

// --- Construction --------------------------------------------------------------

namespace {
QGroupBox* MakeGroup(QWidget* parent, const char* name, const char* caption) {
  QGroupBox* g = Make<QGroupBox>(parent, name);
  g->setTitle(QString::fromUtf8(caption));
  return g;
}
QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* caption) {
  QCheckBox* c = Make<QCheckBox>(parent, name);
  c->setText(QString::fromUtf8(caption));
  return c;
}
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
  QPushButton* b = Make<QPushButton>(parent, name);
  b->setText(QString::fromUtf8(caption));
  // Enter in a length edit checks the edit; it must not close the dialog.
  b->setAutoDefault(false);
  return b;
}
// An effort track bar, positions 0 to 2 with the marks above.
QSlider* MakeTrackBar(QWidget* parent, const char* name) {
  QSlider* s = Make<QSlider>(parent, name);
  s->setOrientation(Qt::Horizontal);
  s->setRange(0, 2);
  s->setPageStep(1);
  s->setValue(1);
  s->setTickPosition(QSlider::TicksAbove);
  s->setTickInterval(1);
  return s;
}
constexpr int DesignLeft = 480;
constexpr int DesignTop = 525;
constexpr int PreviewWidth = 138;
constexpr int PreviewHeight = 61;
}  // namespace

TFSettings::TFSettings(QWidget* owner) : QDialog(owner) {
  setObjectName("FSettings");
  setWindowTitle(QStringLiteral("Opcije"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint);

  auto* formLayout = new QVBoxLayout(this);
  PageControl = Make<QTabWidget>(this, "PageControl");
  formLayout->addWidget(PageControl, 1);
  BuildGeneralPage();
  BuildLayoutPage();
  BuildImportPage();
  BuildReportPage();
  PageControl->setCurrentWidget(TabSheet1);

  auto* buttonRow = new QHBoxLayout;
  Button1 = MakeButton(this, "Button1", "O.K.");
  Button1->setMinimumWidth(90);
  buttonRow->addStretch();
  buttonRow->addWidget(Button1);
  formLayout->addLayout(buttonRow);

  FileListBox2 = Make<QListWidget>(this, "FileListBox2");
  FileListBox2->setVisible(false);

  OpenDialog1.filter = QStringLiteral("Sound files|*.wav");

  resize(437, 339);
  move(DesignLeft, DesignTop);
  Connect();

  EditTextOnEnter.clear();
  MainForm->ApplyLanguage(2);
  // Message boxes keep this place whatever the dialog's later position.
  SettingsMsgLeft = DesignLeft + 100;
  SettingsMsgTop = DesignTop + 100;
}

void TFSettings::BuildGeneralPage() {
  TabSheet1 = Make<QWidget>(PageControl, "TabSheet1");
  PageControl->addTab(TabSheet1, QStringLiteral("General"));
  auto* grid = new QGridLayout(TabSheet1);

  MeasurementRadioGroup = new TSettingsRadioGroup(QStringLiteral("Jedinica mere"),
                                                  {"m", "cm", "m", "dec i", "i", "f & i"}, 2, TabSheet1);
  MeasurementRadioGroup->setObjectName("MeasurementRadioGroup");

  areastyle = MakeGroup(TabSheet1, "areastyle", "Display area as square");
  areastyle_combo = Make<QComboBox>(areastyle, "areastyle_combo");
  areastyle_combo->addItems({QString::fromUtf8("Milimeter (mm ²)"), QString::fromUtf8("Centimeter (cm ²)"),
                             QString::fromUtf8("Meter (m ²)"), QString::fromUtf8("Inch (in ²)"),
                             QString::fromUtf8("Foot (ft ²)"), QString::fromUtf8("Yard (yd ²)")});
  (new QVBoxLayout(areastyle))->addWidget(areastyle_combo);

  GroupBox10 = MakeGroup(TabSheet1, "GroupBox10", "Testera");
  testera = Make<QLineEdit>(GroupBox10, "testera");
  (new QVBoxLayout(GroupBox10))->addWidget(testera);

  GroupBox5 = MakeGroup(TabSheet1, "GroupBox5", "Default table dimensions");
  auto* sizes = new QGridLayout(GroupBox5);
  Label10 = MakeLabel(GroupBox5, "Label10", "Length");
  defwidth = Make<QLineEdit>(GroupBox5, "defwidth");
  Label12 = MakeLabel(GroupBox5, "Label12", "Width");
  defheight = Make<QLineEdit>(GroupBox5, "defheight");
  sizes->addWidget(Label10, 0, 0);
  sizes->addWidget(defwidth, 0, 1);
  sizes->addWidget(Label12, 1, 0);
  sizes->addWidget(defheight, 1, 1);

  GroupBox7 = MakeGroup(TabSheet1, "GroupBox7", "Options");
  kantiranje = MakeCheck(GroupBox7, "kantiranje", "Kantovanje");
  (new QVBoxLayout(GroupBox7))->addWidget(kantiranje);

  GroupBox4 = MakeGroup(TabSheet1, "GroupBox4", "Autosave options");
  CheckBox1 = MakeCheck(GroupBox4, "CheckBox1", "Window position");
  (new QVBoxLayout(GroupBox4))->addWidget(CheckBox1);

  GroupBox6 = MakeGroup(TabSheet1, "GroupBox6", "Language");
  LanguageSelect = Make<QComboBox>(GroupBox6, "LanguageSelect");
  (new QVBoxLayout(GroupBox6))->addWidget(LanguageSelect);

  StyleSelectorBox = MakeGroup(TabSheet1, "StyleSelectorBox", "Themes");
  VisualStyleSelect = Make<QComboBox>(StyleSelectorBox, "VisualStyleSelect");
  (new QVBoxLayout(StyleSelectorBox))->addWidget(VisualStyleSelect);

  // Units on the left, the rest on the right.
  grid->addWidget(MeasurementRadioGroup, 0, 0);
  grid->addWidget(areastyle, 1, 0);
  grid->addWidget(GroupBox10, 2, 0);
  grid->addWidget(GroupBox6, 3, 0);
  grid->addWidget(GroupBox5, 0, 1);
  grid->addWidget(GroupBox7, 1, 1);
  grid->addWidget(GroupBox4, 2, 1);
  grid->addWidget(StyleSelectorBox, 3, 1);
  grid->setRowStretch(4, 1);
}

void TFSettings::BuildLayoutPage() {
  TabSheet2 = Make<QWidget>(PageControl, "TabSheet2");
  PageControl->addTab(TabSheet2, QStringLiteral("Layout details"));
  auto* page = new QVBoxLayout(TabSheet2);

  // The three marks of a track bar, each with its level and speed.
  auto addMarks = [](QGridLayout* grid, int row, QLabel* const(&levels)[3], QLabel* const(&speeds)[3]) {
    const Qt::Alignment align[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int i = 0; i < 3; ++i) {
      grid->addWidget(levels[i], row, i, align[i]);
      grid->addWidget(speeds[i], row + 1, i, align[i]);
    }
  };

  GroupBox11 = MakeGroup(TabSheet2, "GroupBox11", "Manual calculation");
  auto* manual = new QGridLayout(GroupBox11);
  Label1 = MakeLabel(GroupBox11, "Label1", "Min. optimisation");
  Label11 = MakeLabel(GroupBox11, "Label11", "Fastest speed");
  Label14 = MakeLabel(GroupBox11, "Label14", "Medium optimisation");
  Label16 = MakeLabel(GroupBox11, "Label16", "Normal speed");
  Label15 = MakeLabel(GroupBox11, "Label15", "Max. optimisation");
  Label17 = MakeLabel(GroupBox11, "Label17", "Slowest speed");
  TrackBar1 = MakeTrackBar(GroupBox11, "TrackBar1");
  addMarks(manual, 0, {Label1, Label14, Label15}, {Label11, Label16, Label17});
  manual->addWidget(TrackBar1, 2, 0, 1, 3);
  chk_manual_duplicate =
      MakeCheck(GroupBox11, "chk_manual_duplicate", "Repeat the layout on identical sheets");
  manual->addWidget(chk_manual_duplicate, 3, 0, 1, 3);
  zvuk = MakeCheck(GroupBox11, "zvuk", "Zvuk");
  SoundPath = Make<QLineEdit>(GroupBox11, "SoundPath");
  BitBtn1 = MakeButton(GroupBox11, "BitBtn1", "...");
  BitBtn1->setFixedWidth(32);
  auto* sound = new QHBoxLayout;
  sound->addWidget(zvuk);
  sound->addWidget(SoundPath, 1);
  sound->addWidget(BitBtn1);
  manual->addLayout(sound, 4, 0, 1, 3);

  GroupBox12 = MakeGroup(TabSheet2, "GroupBox12", "Automatic calculation");
  auto* automatic = new QGridLayout(GroupBox12);
  Label18 = MakeLabel(GroupBox12, "Label18", "Min. optimisation");
  Label19 = MakeLabel(GroupBox12, "Label19", "Fastest speed");
  Label21 = MakeLabel(GroupBox12, "Label21", "Medium optimisation");
  Label20 = MakeLabel(GroupBox12, "Label20", "Normal speed");
  Label22 = MakeLabel(GroupBox12, "Label22", "Max. optimisation");
  Label23 = MakeLabel(GroupBox12, "Label23", "Slowest speed");
  TrackBar2 = MakeTrackBar(GroupBox12, "TrackBar2");
  addMarks(automatic, 0, {Label18, Label21, Label22}, {Label19, Label20, Label23});
  automatic->addWidget(TrackBar2, 2, 0, 1, 3);

  page->addWidget(GroupBox11);
  page->addWidget(GroupBox12);
  page->addStretch();
}

void TFSettings::BuildImportPage() {
  TabSheet3 = Make<QWidget>(PageControl, "TabSheet3");
  PageControl->addTab(TabSheet3, QStringLiteral("Save/Load/Import"));
  auto* page = new QVBoxLayout(TabSheet3);

  GroupBox1 = MakeGroup(TabSheet3, "GroupBox1", "Save/Load (extra parameters)");
  auto* io = new QVBoxLayout(GroupBox1);
  LoadSema = MakeCheck(GroupBox1, "LoadSema", "Semu rezanja");
  LoadReport = MakeCheck(GroupBox1, "LoadReport", "Izvestaje");
  io->addWidget(LoadSema);
  io->addWidget(LoadReport);

  GroupBox2 = MakeGroup(TabSheet3, "GroupBox2", "Excel import");
  auto* excel = new QVBoxLayout(GroupBox2);
  CheckBox2 = MakeCheck(GroupBox2, "CheckBox2", "Automatically convert commas to dots when loading data");
  CheckBox3 = MakeCheck(GroupBox2, "CheckBox3", "Append imported data from Excel");
  RadioGroup1 =
      new TSettingsRadioGroup(QStringLiteral("Excel"), {"Do not load and leave Excel visible"}, 1, GroupBox2);
  RadioGroup1->setObjectName("RadioGroup1");
  excel->addWidget(CheckBox2);
  excel->addWidget(CheckBox3);
  excel->addWidget(RadioGroup1);

  page->addWidget(GroupBox1);
  page->addWidget(GroupBox2);
  page->addStretch();
}

void TFSettings::BuildReportPage() {
  TabSheet4 = Make<QWidget>(PageControl, "TabSheet4");
  PageControl->addTab(TabSheet4, QStringLiteral("View&&report"));
  auto* page = new QGridLayout(TabSheet4);

  GroupBox8 = MakeGroup(TabSheet4, "GroupBox8", "Prices");
  // Labels above their edits: the translated captions are long.
  auto* prices = new QVBoxLayout(GroupBox8);
  Label50 = MakeLabel(GroupBox8, "Label50", "M2 TABLE");
  cena1 = Make<QLineEdit>(GroupBox8, "cena1");
  Label42 = MakeLabel(GroupBox8, "Label42", "DUZINI REZANJA (M)");
  cena2 = Make<QLineEdit>(GroupBox8, "cena2");
  prices->addWidget(Label50);
  prices->addWidget(cena1);
  prices->addWidget(Label42);
  prices->addWidget(cena2);

  GroupBox9 = MakeGroup(TabSheet4, "GroupBox9", "Visak koji ostaje firmi");
  auto* offcuts = new QGridLayout(GroupBox9);
  Label2 = MakeLabel(GroupBox9, "Label2", "Length");
  minviska = Make<QLineEdit>(GroupBox9, "minviska");
  Label3 = MakeLabel(GroupBox9, "Label3", "Width");
  minviska2 = Make<QLineEdit>(GroupBox9, "minviska2");
  Label61 = MakeLabel(GroupBox9, "Label61", "Nadmera");
  Label61->setVisible(false);
  offcuts->addWidget(Label2, 0, 0);
  offcuts->addWidget(minviska, 0, 1);
  offcuts->addWidget(Label3, 1, 0);
  offcuts->addWidget(minviska2, 1, 1);

  GroupBox3 = MakeGroup(TabSheet4, "GroupBox3", "Report");
  auto* report = new QGridLayout(GroupBox3);
  Label6 = MakeLabel(GroupBox3, "Label6", "Company name");
  CompanyName = Make<QLineEdit>(GroupBox3, "CompanyName");
  Label7 = MakeLabel(GroupBox3, "Label7", "Company details");
  CompanyDetails = Make<QLineEdit>(GroupBox3, "CompanyDetails");
  Label8 = MakeLabel(GroupBox3, "Label8", "Date format");
  ComboBox2 = Make<QComboBox>(GroupBox3, "ComboBox2");
  ComboBox2->setEditable(true);
  ComboBox2->setInsertPolicy(QComboBox::NoInsert);
  ComboBox2->addItems(
      {"dd/mm/yyyy", "ddd/mm/yyyy", "ddd/mmm/yyyy", "mm/dd/yyyy", "mmm/dd/yyyy", "mmm/ddd/yyyy"});
  Label13 = MakeLabel(GroupBox3, "Label13", "Hatching");
  ScrollBar1 = Make<QScrollBar>(GroupBox3, "ScrollBar1");
  ScrollBar1->setOrientation(Qt::Horizontal);
  ScrollBar1->setRange(5, 50);
  Label9 = MakeLabel(GroupBox3, "Label9", "5");
  Label9->setMinimumWidth(20);
  Image1 = Make<QLabel>(GroupBox3, "Image1");
  Image1->setFixedSize(PreviewWidth, PreviewHeight);
  Image1Picture = QImage(PreviewWidth, PreviewHeight, QImage::Format_RGB32);
  Image1Picture.fill(Qt::white);
  Button2 = MakeButton(GroupBox3, "Button2", "Font");
  lbl_font = MakeLabel(GroupBox3, "lbl_font", "");
  chk_print_duplicate = MakeCheck(GroupBox3, "chk_print_duplicate", "Print identical layouts once");
  report->addWidget(Label6, 0, 0);
  report->addWidget(CompanyName, 0, 1, 1, 2);
  report->addWidget(Label7, 1, 0);
  report->addWidget(CompanyDetails, 1, 1, 1, 2);
  report->addWidget(Label8, 2, 0);
  report->addWidget(ComboBox2, 2, 1, 1, 2);
  report->addWidget(Label13, 3, 0);
  report->addWidget(ScrollBar1, 3, 1);
  report->addWidget(Label9, 3, 2);
  report->addWidget(Image1, 4, 1, 1, 2);
  report->addWidget(Button2, 5, 0);
  report->addWidget(lbl_font, 5, 1, 1, 2);
  report->addWidget(chk_print_duplicate, 6, 0, 1, 3);

  page->addWidget(GroupBox8, 0, 0);
  page->addWidget(GroupBox9, 1, 0);
  page->addWidget(GroupBox3, 0, 1, 3, 1);
  page->setRowStretch(2, 1);
}

QList<QLineEdit*> TFSettings::LengthEdits() const {
  return {testera, minviska, minviska2, defwidth, defheight};
}

void TFSettings::ApplyTexts(const QString* t) {
  setWindowTitle(t[91]);
  PageControl->setTabText(PageControl->indexOf(TabSheet1), t[249]);
  PageControl->setTabText(PageControl->indexOf(TabSheet2), t[250]);
  PageControl->setTabText(PageControl->indexOf(TabSheet3), t[251]);
  PageControl->setTabText(PageControl->indexOf(TabSheet4), t[252]);
  Button1->setText(t[247]);
  MeasurementRadioGroup->setTitle(t[164]);
  for (int i = 0; i < 6; ++i) {
    MeasurementRadioGroup->SetItemText(i, t[297 + i]);
    areastyle_combo->setItemText(i, t[306 + i]);
  }
  GroupBox6->setTitle(t[145]);
  GroupBox7->setTitle(t[224]);
  GroupBox5->setTitle(t[195]);
  Label10->setText(t[106]);
  Label12->setText(t[107]);
  GroupBox10->setTitle(t[136]);
  areastyle->setTitle(t[303]);
  GroupBox4->setTitle(t[267]);
  CheckBox1->setText(t[271]);
  Label2->setText(t[165]);
  Label3->setText(t[166]);
  zvuk->setText(t[146]);
  chk_manual_duplicate->setText(t[313]);
  kantiranje->setText(t[144]);
  GroupBox9->setTitle(t[142]);
  Label61->setText(t[143]);
  GroupBox11->setTitle(t[225]);
  GroupBox12->setTitle(t[226]);
  Label1->setText(t[227]);
  Label18->setText(t[227]);
  Label11->setText(t[228]);
  Label19->setText(t[228]);
  Label14->setText(t[229]);
  Label21->setText(t[229]);
  Label16->setText(t[230]);
  Label20->setText(t[230]);
  Label15->setText(t[231]);
  Label22->setText(t[231]);
  Label17->setText(t[232]);
  Label23->setText(t[232]);
  GroupBox1->setTitle(t[197]);
  LoadReport->setText(t[198]);
  LoadSema->setText(t[199]);
  CheckBox2->setText(t[212]);
  CheckBox3->setText(t[240]);
  RadioGroup1->setTitle(t[218]);
  RadioGroup1->SetItemText(0, t[214]);
  GroupBox2->setTitle(t[222]);
  GroupBox8->setTitle(t[137]);
  Label50->setText(t[138]);
  Label42->setText(t[139]);
  GroupBox3->setTitle(t[200]);
  Label6->setText(t[201]);
  Label7->setText(t[202]);
  Label8->setText(t[203]);
  Label13->setText(t[204]);
  Button2->setText(t[67]);
  chk_print_duplicate->setText(t[312]);
}

void TFSettings::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TFSettings::FormActivate() {
  TMainForm& m = *MainForm;
  filling = true;

  // The language files of the program folder; the current one selected.
  LanguageSelect->clear();
  FileListBox2->clear();
  const QStringList files =
      QDir(Shell::ProgramDir() + "/Lang")
          .entryList({QStringLiteral("*.lmt")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& file : files) {
    FileListBox2->addItem(file);
    const QString name = file.left(file.size() - 4);
    LanguageSelect->addItem(name);
    if (name == m.Language)
      LanguageSelect->setCurrentIndex(LanguageSelect->count() - 1);
  }
  if (LanguageSelect->findText(m.Language, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
    LanguageSelect->setCurrentIndex(-1);

  setWindowTitle(m.LanguageTexts[49]);
  MeasurementRadioGroup->SetItemIndex(m.DimStyle);
  areastyle_combo->setCurrentIndex(m.AreaStyle >= 0 && m.AreaStyle < areastyle_combo->count() ? m.AreaStyle
                                                                                              : -1);

  ShowLengths(m.DimStyle);

  zvuk->setChecked(m.NotificationSound);
  cena1->setText(FloatToStrF(m.Price1, TFloatFormat::General, 6, 2));
  cena2->setText(FloatToStrF(m.Price2, TFloatFormat::General, 6, 2));

  TrackBar1->setValue(m.manparam);
  TrackBar2->setValue(m.autoparam);
  kantiranje->setChecked(m.EdgeBanding);
  LoadSema->setChecked(m.LoadSema);
  LoadReport->setChecked(m.LoadReport);
  chk_print_duplicate->setChecked(m.PrintDuplicate);
  chk_manual_duplicate->setChecked(m.ManualDuplicate);

  lbl_font->setText(m.DefFont + " " + QString::number(m.StatFontSize) + " pt");
  CompanyName->setText(m.CompanyName);
  CompanyDetails->setText(m.CompanyDetails);
  ComboBox2->setEditText(m.DateFormat);

  // The scroll bar holds the spacing within its range; the preview and the
  // field follow it.
  ScrollBar1->setValue(m.LayoutSrafura);
  ScrollBar1Change();

  move(m.x() + 100, m.y() + 100);

  CheckBox2->setChecked(m.XlConvComma);
  RadioGroup1->SetItemIndex(0);
  CheckBox3->setChecked(m.XlAppend);
  SoundPath->setText(m.SoundPath);
  CheckBox1->setChecked(m.frmpos);

  FontDialog1 = QFont(m.DefFont);
  if (m.StatFontSize > 0)
    FontDialog1.setPointSize(m.StatFontSize);

  VisualStyleSelect->setUpdatesEnabled(false);
  try {
    VisualStyleSelect->clear();
    for (const QString& style : StyleManager::StyleNames()) {
      VisualStyleSelect->addItem(style);
      if (style == m.Theme)
        VisualStyleSelect->setCurrentIndex(VisualStyleSelect->count() - 1);
    }
    if (VisualStyleSelect->findText(m.Theme, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
      VisualStyleSelect->setCurrentIndex(-1);
  } catch (...) {
    // The list keeps what it has; the dialog opens all the same.
  }
  VisualStyleSelect->setUpdatesEnabled(true);

  filling = false;
}
