// The settings dialog's handlers: each writes its field of the main form at
// once, and the changes that show on the main window refresh it.
#include "app/Dimension_tools.h"
#include "app/GivenLength.h"
#include "app/LanguageFile.h"
#include "app/lmoxMain.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/FormatSettings.h"
#include "platform/Shell.h"
#include "platform/StringGrid.h"
#include "platform/StyleManager.h"
#include "settings/dlgBands.h"
#include "settings/dlgSettings.h"
#include "settings/UnitPrices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {
// A focus change caused by another window (a message box coming or going)
// is no entering or leaving of the edit.
bool UserFocusChange(const QEvent* event) {
  const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
  return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
}  // namespace

template <class F>
void TFSettings::Guarded(F&& work) {
  try {
    work();
  } catch (const std::exception& e) {
    Application->ShowException(&e);
  }
}

void TFSettings::Connect() {
  // While FormActivate fills the controls their change handlers stay quiet.
  auto on = [this](void (TFSettings::*handler)()) {
    return [this, handler] {
      if (!filling)
        (this->*handler)();
    };
  };
  connect(MeasurementRadioGroup, &TSettingsRadioGroup::Click, this,
          on(&TFSettings::MeasurementRadioGroupClick));
  connect(areastyle_combo, &QComboBox::currentIndexChanged, this, on(&TFSettings::areastyle_comboChange));
  connect(kantiranje, &QCheckBox::clicked, this, on(&TFSettings::kantiranjeClick));
  connect(CheckBox1, &QCheckBox::clicked, this, on(&TFSettings::CheckBox1Click));
  connect(LanguageSelect, &QComboBox::currentIndexChanged, this, on(&TFSettings::LanguageSelectChange));
  connect(VisualStyleSelect, &QComboBox::currentIndexChanged, this, on(&TFSettings::VisualStyleSelectChange));
  connect(TrackBar1, &QSlider::valueChanged, this, on(&TFSettings::TrackBar1Change));
  connect(TrackBar2, &QSlider::valueChanged, this, on(&TFSettings::TrackBar2Change));
  connect(zvuk, &QCheckBox::clicked, this, on(&TFSettings::zvukClick));
  connect(SoundPath, &QLineEdit::textChanged, this, on(&TFSettings::SoundPathChange));
  connect(BitBtn1, &QPushButton::clicked, this, on(&TFSettings::BitBtn1Click));
  connect(chk_manual_duplicate, &QCheckBox::clicked, this, on(&TFSettings::chk_manual_duplicateClick));
  connect(LoadSema, &QCheckBox::clicked, this, on(&TFSettings::LoadSemaClick));
  connect(LoadReport, &QCheckBox::clicked, this, on(&TFSettings::LoadReportClick));
  connect(CheckBox2, &QCheckBox::clicked, this, on(&TFSettings::CheckBox2Click));
  connect(RadioGroup1, &TSettingsRadioGroup::Click, this, on(&TFSettings::RadioGroup1Click));
  connect(CheckBox3, &QCheckBox::clicked, this, on(&TFSettings::CheckBox3Click));
  connect(cena1, &QLineEdit::textChanged, this, on(&TFSettings::cena1Change));
  connect(cena2, &QLineEdit::textChanged, this, on(&TFSettings::cena2Change));
  connect(CompanyName, &QLineEdit::textChanged, this, on(&TFSettings::CompanyNameChange));
  connect(CompanyDetails, &QLineEdit::textChanged, this, on(&TFSettings::CompanyDetailsChange));
  connect(ComboBox2, &QComboBox::editTextChanged, this, on(&TFSettings::ComboBox2Change));
  connect(ScrollBar1, &QScrollBar::valueChanged, this, on(&TFSettings::ScrollBar1Change));
  connect(Button2, &QPushButton::clicked, this, on(&TFSettings::Button2Click));
  connect(chk_print_duplicate, &QCheckBox::clicked, this, on(&TFSettings::chk_print_duplicateClick));
  connect(Button1, &QPushButton::clicked, this, on(&TFSettings::Button1Click));
  // The preview is drawn anew whenever its page comes up.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] {
    if (!filling && PageControl->currentWidget() == TabSheet4)
      ScrollBar1Change();
  });
  for (QLineEdit* edit : LengthEdits())
    edit->installEventFilter(this);
  SoundPath->installEventFilter(this);
}

bool TFSettings::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit && LengthEdits().contains(edit)) {
    if (event->type() == QEvent::FocusIn && UserFocusChange(event)) {
      LengthEditEnter(edit);
    } else if (event->type() == QEvent::FocusOut && UserFocusChange(event)) {
      LengthEditExit(edit);
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter)
        LengthEditExit(edit);  // the key goes on to the edit
    }
  } else if (watched == SoundPath && event->type() == QEvent::FocusOut && UserFocusChange(event)) {
    SoundPathExit();
  }
  return QDialog::eventFilter(watched, event);
}

// --- Messages ------------------------------------------------------------------

void TFSettings::Warning(int textNumber) {
  Dialogs::MessageDlgPos(MainForm->LanguageTexts[textNumber], Dialogs::Kind::Warning, Dialogs::mbOK,
                         SettingsMsgLeft, SettingsMsgTop);
}

void TFSettings::ErrorBox(int textNumber) {
  const QString text =
      textNumber >= 0 && textNumber < LanguageTextCount ? MainForm->LanguageTexts[textNumber] : QString();
  Dialogs::MessageDlgPos(text, Dialogs::Kind::Error, Dialogs::mbOK, SettingsMsgLeft, SettingsMsgTop);
}

// --- Units ---------------------------------------------------------------------

void TFSettings::RefreshResults() {
  TMainForm& m = *MainForm;
  // A result is laid out (and no manual layout under way, whose sheets are
  // not displayed yet): it is displayed again. Statistics without one (an
  // opened job that keeps only its figures, a calculation that placed
  // nothing) are worked out again without a display, which would only say
  // that the parts were not placed. Nothing shown, nothing redone.
  if (m.PlacedPartCount > 0 && !m.ManualPageOpen())
    Guarded([&] { m.ShowResults(); });
  else if (m.StatisticsShown())
    Guarded([&] { m.RebuildStatistics(); });
}

void TFSettings::RefreshResultsKeepingPreviewTab() {
  TMainForm& m = *MainForm;
  const int pag3Index = m.PageControl1->indexOf(m.pag3);
  const bool pag3Visible = m.PageControl1->isTabVisible(pag3Index);
  RefreshResults();
  m.PageControl1->setTabVisible(pag3Index, pag3Visible);
}

namespace {
// The cells of one unit change that do not read in the old unit. However
// many there are, one message names the first and counts them all.
struct UnreadableCells {
  int Count = 0;
  int Warning = 0;  // the text of the first cell's grid
  int Row = 0;
  QString Column;

  void Add(int warning, const TStringGrid* grid, int col, int row) {
    if (Count++ > 0)
      return;
    Warning = warning;
    Row = row;
    Column = grid->Cells(col, 0).trimmed();
    if (Column.isEmpty())
      Column = QString::number(col);
  }
};

// Re-expresses the cells of one grid column by column, each from the exact
// length it keeps; an unreadable cell keeps its text. A cell that holds
// nothing (an edge without band, as earlier versions store it) holds no
// length to convert and stays empty.
void ConvertCells(TStringGrid* grid, int firstRow, int lastRow, std::initializer_list<int> columns,
                  int oldUnit, int newUnit, int warning, UnreadableCells& unreadable) {
  for (int row = firstRow; row <= lastRow; ++row)
    for (int col : columns)
      if (!ConvertCellLength(grid, col, row, oldUnit, newUnit) && !grid->Cells(col, row).trimmed().isEmpty())
        unreadable.Add(warning, grid, col, row);
}
}  // namespace

bool TFSettings::WriteDisplayUnit(int unit) {
  try {
    MainForm->StoreDisplayUnit(unit);
    return true;
  } catch (const std::exception& e) {
    Application->ShowException(&e);
    return false;
  }
}

bool TFSettings::ConvertShownLengths(int oldUnit, int newUnit) {
  TMainForm& m = *MainForm;
  UnreadableCells unreadable;
  const auto report = [&] {
    if (unreadable.Count == 0)
      return;
    const QString where = LanguageText(470, QStringLiteral("The first is in row %1, column %2; %3 cells keep "
                                                           "their text."))
                              .arg(unreadable.Row)
                              .arg(unreadable.Column)
                              .arg(unreadable.Count);
    Dialogs::MessageDlgPos(MainForm->LanguageTexts[unreadable.Warning] + " " + where, Dialogs::Kind::Warning,
                           Dialogs::mbOK, SettingsMsgLeft, SettingsMsgTop);
  };

  // The band types go first: their file is written in the new unit, the
  // unit goes to the settings file at the same moment, and only then do the
  // lists follow. A failed write leaves
  // the grid, the file, the lists and the unit as they were.
  if (Bands) {
    TStringGrid* bandGrid = Bands->StringGrid1;
    // Every row the save writes, the first band type's too: a row left out
    // here would reach the file in the old unit.
    const int lastBandRow = Bands->BandRowCount - 1;
    std::vector<std::pair<QString, QVariant>> before;
    for (int row = 1; row <= lastBandRow; ++row)
      for (int col : {1, 3, 4})
        before.emplace_back(bandGrid->Cells(col, row), bandGrid->CellTag(col, row));
    ConvertCells(bandGrid, 1, lastBandRow, {1, 3}, oldUnit, newUnit, 295, unreadable);
    // A band price is per length unit: it follows the lengths, so the bill
    // stays what it was.
    for (int row = 1; row <= lastBandRow; ++row)
      bandGrid->SetCell(4, row, UnitPrices::BandPriceInUnit(bandGrid->Cells(4, row), oldUnit, newUnit));
    bool saved = false;
    Guarded([&] { saved = Bands->SaveBandFile(newUnit); });
    if (!saved || !WriteDisplayUnit(newUnit)) {
      size_t i = 0;
      for (int row = 1; row <= lastBandRow; ++row)
        for (int col : {1, 3, 4}) {
          bandGrid->SetCell(col, row, before[i].first);
          bandGrid->SetCellTag(col, row, before[i].second);
          ++i;
        }
      // The file goes back to the unit the settings file still names.
      if (saved)
        Guarded([&] { Bands->SaveBandFile(oldUnit); });
      report();
      return false;
    }
    Guarded([&] { m.LoadBandTable(newUnit); });
  } else if (!WriteDisplayUnit(newUnit)) {
    return false;
  }

  ShowLengths(newUnit);
  // The default sheet goes to the sheet entry as its exact length.
  SetEditLength(m.Edit2, m.DefSheetWidth, newUnit);
  SetEditLength(m.Edit3, m.DefSheetHeight, newUnit);
  // A part length typed and not yet added is a length too; one that does
  // not read is left for the field's own check.
  for (QLineEdit* edit : {m.Edit6, m.Edit7})
    if (!edit->text().isEmpty())
      ConvertEditLength(edit, oldUnit, newUnit);

  TStringGrid::Batch sheetCells(m.TableList), partCells(m.PartList);
  ConvertCells(m.TableList, 1, std::min(m.SheetRowCount, MaxSheetRows), {1, 2}, oldUnit, newUnit, 293,
               unreadable);
  ConvertCells(m.PartList, 1, std::min(m.PartRowCount, MaxPartRows), {1, 10, 12, 2, 11, 13}, oldUnit, newUnit,
               294, unreadable);
  sheetCells.End();
  partCells.End();
  report();
  return true;
}

void TFSettings::MeasurementRadioGroupClick() {
  TMainForm& m = *MainForm;
  const int newUnit = MeasurementRadioGroup->ItemIndex();
  if (newUnit < 0 || newUnit == m.DimStyle)
    return;
  if (!ConvertShownLengths(m.DimStyle, newUnit)) {
    MeasurementRadioGroup->SetItemIndex(m.DimStyle);
    return;
  }
  m.DimStyle = newUnit;
  // The manual page's current sheet is shown in the new unit too.
  if (m.ManualSheetLength > 0) {
    m.Label38->setText(lmoxunittostr(m.ManualSheetLength, newUnit, 2));
    m.Label4->setText(lmoxunittostr(m.ManualSheetWidth, newUnit, 2));
  }
  RefreshResultsKeepingPreviewTab();
}

void TFSettings::ConvertSheetPrice(int oldUnit, int newUnit) {
  float& price = MainForm->Price1;
  // A price typed or loaded since the last change is the one given now.
  if (givenPrice1.Unit < 0 || price != givenPrice1.Shown)
    givenPrice1 = GivenPrice{price, oldUnit, price};
  const double converted = givenPrice1.Unit == newUnit
                               ? double(givenPrice1.Value)
                               : UnitPrices::AreaPriceInUnit(givenPrice1.Value, givenPrice1.Unit, newUnit);
  if (std::fabs(converted) <= std::numeric_limits<float>::max())
    price = static_cast<float>(converted);
  givenPrice1.Shown = price;
  const QSignalBlocker quiet(cena1);
  cena1->setText(FloatToStrF(price, TFloatFormat::General, 6, 2));
}

void TFSettings::areastyle_comboChange() {
  const int newUnit = areastyle_combo->currentIndex();
  if (newUnit < 0)
    return;
  // The sheet price is per unit of the area the bill shows: it follows the
  // unit, so the bill stays what it was.
  ConvertSheetPrice(MainForm->AreaStyle, newUnit);
  MainForm->AreaStyle = newUnit;
  RefreshResultsKeepingPreviewTab();
}

// --- Length edits --------------------------------------------------------------

int32_t* TFSettings::LengthField(QLineEdit* edit) {
  TMainForm& m = *MainForm;
  if (edit == minviska)
    return &m.UsableOffcutMinLength;
  if (edit == minviska2)
    return &m.UsableOffcutMinWidth;
  if (edit == defwidth)
    return &m.DefSheetWidth;
  if (edit == defheight)
    return &m.DefSheetHeight;
  return nullptr;
}

void TFSettings::ShowLengths(int unit) {
  const TMainForm& m = *MainForm;
  SetEditLength(testera, m.BladeWith, unit);
  SetEditLength(minviska, m.UsableOffcutMinLength, unit);
  SetEditLength(minviska2, m.UsableOffcutMinWidth, unit);
  SetEditLength(defwidth, m.DefSheetWidth, unit);
  SetEditLength(defheight, m.DefSheetHeight, unit);
}

void TFSettings::LengthEditEnter(QLineEdit* edit) {
  EditTextOnEnter = edit->text();
}

void TFSettings::LengthEditExit(QLineEdit* edit) {
  TMainForm& m = *MainForm;
  // A length left as it was shown keeps its exact value: a fractional
  // unit shows it rounded (a 4 mm kerf as 3/16", which reads as 4.8 mm).
  if (EditKeepsLength(edit))
    return;
  QString normalised;
  const int32_t code = NormalizeDimensionText(edit->text(), normalised, m.DimStyle, 2);
  if (code > 0) {
    ErrorBox(code);
    edit->setText(EditTextOnEnter);
    return;
  }
  edit->setText(normalised);
  const int32_t v = DimensionTextToInternal(m.DimStyle, normalised);
  // The saw kerf is a 16-bit field: a wider one would be stored cut short.
  const bool fits = edit != testera || v <= std::numeric_limits<uint16_t>::max();
  if (v < 0 || !fits) {
    Warning(296);
    return;
  }
  if (edit == testera) {
    if (v != m.BladeWith && m.ManualPageOpen()) {
      // The sheets of the manual layout under way keep the kerf they were
      // laid out with; the rest would be laid out with another.
      Warning(517);
      edit->setText(EditTextOnEnter);
      return;
    }
    // The result was laid out with the old kerf: its offcuts, outlines and
    // stock updates would be worked out with the new one.
    if (v != m.BladeWith && m.PlacedPartCount > 0)
      m.WithdrawResult();
    m.BladeWith = static_cast<uint16_t>(v);
  } else if (int32_t* field = LengthField(edit))
    *field = v;
}

// --- Options -------------------------------------------------------------------

void TFSettings::kantiranjeClick() {
  MainForm->EdgeBanding = kantiranje->isChecked();
  MainForm->EnableBandEntry();
  MainForm->LayoutPartList();
}

void TFSettings::CheckBox1Click() {
  MainForm->frmpos = CheckBox1->isChecked();
}

void TFSettings::LanguageSelectChange() {
  TMainForm& m = *MainForm;
  const QString name = LanguageSelect->currentText();
  Guarded([&] {
    m.LoadLanguageFile(name);
    m.ApplyLanguage(1);
    const QString* t = m.LanguageTexts;
    m.Label26->setText(t[53] + " (" + AreaUnitSuffix(m.AreaStyle) + ")");
    m.Label27->setText(t[54] + " (%)");
    m.Label28->setText(t[55] + " (%)");
    m.Label40->setText(t[56] + " (" + LengthUnitSuffix(m.DimStyle, false) + ")");
    m.Label54->setText(t[57] + " (" + LengthUnitSuffix(m.DimStyle, false) + ")");
    m.UpdateListCaptions();
    {
      const QSignalBlocker quiet(areastyle_combo);
      areastyle_combo->setCurrentIndex(
          m.AreaStyle >= 0 && m.AreaStyle < areastyle_combo->count() ? m.AreaStyle : -1);
    }
    for (int code : {2, 5, 6, 7, 8, 9, 10, 11, 12, 13})
      m.ApplyLanguage(code);
    m.Language = name;
  });
}

void TFSettings::VisualStyleSelectChange() {
  const QString name = VisualStyleSelect->currentText();
  try {
    StyleManager::SetStyle(name);
    MainForm->Theme = name;
  } catch (...) {
    // A style that cannot be set changes nothing, without a word.
  }
}

void TFSettings::TrackBar1Change() {
  MainForm->manparam = TrackBar1->value();
}
void TFSettings::TrackBar2Change() {
  MainForm->autoparam = TrackBar2->value();
}
void TFSettings::zvukClick() {
  MainForm->NotificationSound = zvuk->isChecked();
}
void TFSettings::SoundPathChange() {
  MainForm->SoundPath = SoundPath->text();
}

void TFSettings::SoundPathExit() {
  if (QFileInfo(SoundPath->text()).isFile())
    return;
  Warning(243);
  SoundPath->setText(Shell::ProgramDir() + "/sound.wav");
  MainForm->SoundPath = SoundPath->text();
}

void TFSettings::BitBtn1Click() {
  QString fileName;
  if (!Dialogs::OpenFile(OpenDialog1, fileName))
    return;
  SoundPath->setText(fileName);
  MainForm->SoundPath = SoundPath->text();
}

void TFSettings::chk_manual_duplicateClick() {
  MainForm->ManualDuplicate = chk_manual_duplicate->isChecked();
}
void TFSettings::LoadSemaClick() {
  MainForm->LoadSema = LoadSema->isChecked();
}
void TFSettings::LoadReportClick() {
  MainForm->LoadReport = LoadReport->isChecked();
}
void TFSettings::CheckBox2Click() {
  MainForm->XlConvComma = CheckBox2->isChecked();
}
// The only choice there is.
void TFSettings::RadioGroup1Click() {
  MainForm->XlAutoPref = 2;
}
void TFSettings::CheckBox3Click() {
  MainForm->XlAppend = CheckBox3->isChecked();
}

// --- Report --------------------------------------------------------------------

void TFSettings::PriceChange(QLineEdit* edit, float& price) {
  double value = 0;
  // A price beyond the 32-bit field is no price either.
  if (TryStrToFloat(edit->text(), value) && std::fabs(value) <= std::numeric_limits<float>::max()) {
    price = static_cast<float>(value);
    return;
  }
  Warning(296);
  const QSignalBlocker quiet(edit);
  edit->setText(FloatToStr(price));
}

void TFSettings::cena1Change() {
  PriceChange(cena1, MainForm->Price1);
}
void TFSettings::cena2Change() {
  PriceChange(cena2, MainForm->Price2);
}
void TFSettings::CompanyNameChange() {
  MainForm->CompanyName = CompanyName->text();
}
void TFSettings::CompanyDetailsChange() {
  MainForm->CompanyDetails = CompanyDetails->text();
}
void TFSettings::ComboBox2Change() {
  MainForm->DateFormat = ComboBox2->currentText();
}

void TFSettings::DrawHatchPreview(TCanvas& canvas, int width, int height, int spacing) {
  canvas.Pen.Color = Colors::Black;
  canvas.Pen.Style = TPenStyle::Solid;
  canvas.Brush.Color = Colors::White;
  canvas.Brush.Style = TBrushStyle::Solid;
  canvas.Rectangle(0, 0, width, height);
  canvas.Pen.Style = TPenStyle::Dot;
  // The diagonals x + y = d, clipped to the picture.
  for (int d = 0; d <= width + height; d += spacing) {
    canvas.MoveTo(std::min(d, width), std::max(0, d - width));
    canvas.LineTo(std::max(0, d - height), std::min(d, height));
  }
}

void TFSettings::ScrollBar1Change() {
  // The scroll bar's minimum keeps the step at 5 or more.
  const int spacing = std::max(1, ScrollBar1->value());
  Label9->setText(QString::number(spacing));
  const int width = Image1->width();
  const int height = Image1->height();
  if (Image1Canvas) {
    DrawHatchPreview(*Image1Canvas, width, height, spacing);
  } else {
    if (Image1Picture.size() != QSize(width, height))
      Image1Picture = QImage(width, height, QImage::Format_RGB32);
    QPainter painter(&Image1Picture);
    TPainterCanvas canvas(painter);
    DrawHatchPreview(canvas, width, height, spacing);
    painter.end();
    Image1->setPixmap(QPixmap::fromImage(Image1Picture));
  }
  MainForm->LayoutSrafura = spacing;
}

void TFSettings::Button2Click() {
  TMainForm& m = *MainForm;
  if (!Dialogs::ChooseFont(FontDialog1))
    return;
  const QString name = FontDialog1.family();
  const int size = FontDialog1.pointSize() > 0 ? FontDialog1.pointSize() : m.StatFontSize;
  if (m.Image5Canvas)
    m.Image5Canvas->SetFontName(name);
  m.DefFont = name;
  m.StatFontSize = size;
  m.ApplyReportFontSize();
  RefreshResults();
  lbl_font->setText(name + " " + QString::number(size) + " pt");
}

void TFSettings::chk_print_duplicateClick() {
  MainForm->PrintDuplicate = chk_print_duplicate->isChecked();
}

void TFSettings::Button1Click() {
  done(QDialog::Accepted);
}
