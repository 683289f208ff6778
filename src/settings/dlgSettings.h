#pragma once
// The settings dialog. It keeps no copy of the settings: every control
// writes its field of the main form the moment it changes, so there is
// nothing to accept or undo when it closes.
#include "platform/Dialogs.h"

#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QSlider;
class QTabWidget;
class TCanvas;

// A group box of radio buttons, one per item, of which one is selected.
// Click runs when the user picks an item, not when the program selects one.
class TSettingsRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  TSettingsRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);
  int ItemIndex() const;
  // -1 selects nothing.
  void SetItemIndex(int index);
  int ItemCount() const;
  QString ItemText(int index) const;
  void SetItemText(int index, const QString& text);
  QAbstractButton* Item(int index) const;

 signals:
  void Click();

 private:
  QButtonGroup* buttons;
};

class TFSettings : public QDialog {
  Q_OBJECT
 public:
  explicit TFSettings(QWidget* owner);

  // Captions of the language's form code 2.
  void ApplyTexts(const QString* texts);

  // Fills every control from the main form's fields; runs each time the
  // dialog is shown.
  void FormActivate();

  // --- Components (designer names) ---
  QTabWidget* PageControl = nullptr;
  QPushButton* Button1 = nullptr;  // O.K.

  // General
  QWidget* TabSheet1 = nullptr;
  TSettingsRadioGroup* MeasurementRadioGroup = nullptr;
  QGroupBox* areastyle = nullptr;
  QComboBox* areastyle_combo = nullptr;
  QGroupBox* GroupBox10 = nullptr;
  QLineEdit* testera = nullptr;
  QGroupBox* GroupBox5 = nullptr;
  QLabel* Label10 = nullptr;
  QLineEdit* defwidth = nullptr;
  QLabel* Label12 = nullptr;
  QLineEdit* defheight = nullptr;
  QGroupBox* GroupBox7 = nullptr;
  QCheckBox* kantiranje = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QGroupBox* GroupBox6 = nullptr;
  QComboBox* LanguageSelect = nullptr;
  QGroupBox* StyleSelectorBox = nullptr;
  QComboBox* VisualStyleSelect = nullptr;

  // Layout details
  QWidget* TabSheet2 = nullptr;
  QGroupBox* GroupBox11 = nullptr;
  QSlider* TrackBar1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label11 = nullptr;
  QLabel* Label14 = nullptr;
  QLabel* Label16 = nullptr;
  QLabel* Label15 = nullptr;
  QLabel* Label17 = nullptr;
  QCheckBox* chk_manual_duplicate = nullptr;
  QCheckBox* zvuk = nullptr;
  QLineEdit* SoundPath = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QGroupBox* GroupBox12 = nullptr;
  QSlider* TrackBar2 = nullptr;
  QLabel* Label18 = nullptr;
  QLabel* Label19 = nullptr;
  QLabel* Label21 = nullptr;
  QLabel* Label20 = nullptr;
  QLabel* Label22 = nullptr;
  QLabel* Label23 = nullptr;

  // Save/Load/Import
  QWidget* TabSheet3 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QCheckBox* LoadSema = nullptr;
  QCheckBox* LoadReport = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QCheckBox* CheckBox3 = nullptr;
  TSettingsRadioGroup* RadioGroup1 = nullptr;

  // View & report
  QWidget* TabSheet4 = nullptr;
  QGroupBox* GroupBox8 = nullptr;
  QLabel* Label50 = nullptr;
  QLineEdit* cena1 = nullptr;
  QLabel* Label42 = nullptr;
  QLineEdit* cena2 = nullptr;
  QGroupBox* GroupBox9 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* minviska = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* minviska2 = nullptr;
  QLabel* Label61 = nullptr;  // band allowance; the value has no control here
  QGroupBox* GroupBox3 = nullptr;
  QLabel* Label6 = nullptr;
  QLineEdit* CompanyName = nullptr;
  QLabel* Label7 = nullptr;
  QLineEdit* CompanyDetails = nullptr;
  QLabel* Label8 = nullptr;
  QComboBox* ComboBox2 = nullptr;  // date format
  QLabel* Label13 = nullptr;
  QScrollBar* ScrollBar1 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Image1 = nullptr;  // hatch preview
  QPushButton* Button2 = nullptr;
  QLabel* lbl_font = nullptr;
  QCheckBox* chk_print_duplicate = nullptr;

  // Not shown: the language files of the program's Lang folder.
  QListWidget* FileListBox2 = nullptr;

  // Non-visual: the sound file dialog and the report font dialog's font.
  Dialogs::FileDialogOptions OpenDialog1;
  QFont FontDialog1;

  // The preview's picture; tests may draw it on a canvas of their own.
  QImage Image1Picture;
  TCanvas* Image1Canvas = nullptr;

  // Text of the length edit that last received the focus.
  QString EditTextOnEnter;

  // --- Handlers ---
  void MeasurementRadioGroupClick();
  void areastyle_comboChange();
  void LengthEditEnter(QLineEdit* edit);
  void LengthEditExit(QLineEdit* edit);
  // Shows the five lengths of the dialog in `unit`, each kept exactly.
  void ShowLengths(int unit);
  void kantiranjeClick();
  void CheckBox1Click();
  void LanguageSelectChange();
  void VisualStyleSelectChange();
  void TrackBar1Change();
  void TrackBar2Change();
  void zvukClick();
  void SoundPathChange();
  void SoundPathExit();
  void BitBtn1Click();
  void chk_manual_duplicateClick();
  void LoadSemaClick();
  void LoadReportClick();
  void CheckBox2Click();
  void RadioGroup1Click();
  void CheckBox3Click();
  void cena1Change();
  void cena2Change();
  void CompanyNameChange();
  void CompanyDetailsChange();
  void ComboBox2Change();
  void ScrollBar1Change();
  void Button2Click();
  void chk_print_duplicateClick();
  void Button1Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildGeneralPage();
  void BuildLayoutPage();
  void BuildImportPage();
  void BuildReportPage();
  void Connect();
  // Re-expresses every shown length in the new unit, and the band prices
  // per unit with them; the band file and the display unit in the settings
  // file are written together. False when either could not be written, and
  // then nothing has changed.
  bool ConvertShownLengths(int oldUnit, int newUnit);
  // Writes the display unit to the settings file at once; false (with the
  // message shown) when it cannot be written.
  bool WriteDisplayUnit(int unit);
  // The sheet price per area unit follows a change of the area unit.
  void ConvertSheetPrice(int oldUnit, int newUnit);
  // The field a length edit writes; BladeWith is handled apart.
  int32_t* LengthField(QLineEdit* edit);
  void PriceChange(QLineEdit* edit, float& price);
  void DrawHatchPreview(TCanvas& canvas, int width, int height, int spacing);
  void Warning(int textNumber);
  void ErrorBox(int textNumber);
  // The main form's results again, in the units and font now in force,
  // where there are any.
  void RefreshResults();
  // The same, keeping pag3's tab as it was.
  void RefreshResultsKeepingPreviewTab();
  // Runs the main form's work of a handler; what it throws goes to the
  // application's exception display.
  template <class F>
  void Guarded(F&& work);
  QList<QLineEdit*> LengthEdits() const;
  bool filling = false;  // FormActivate is writing the controls
  // The sheet price as it was given, in the area unit it was given in, so
  // that changing the area unit there and back gives it exactly again. In
  // force while Price1 is still the price the last change made of it.
  struct GivenPrice {
    float Value = 0;
    int32_t Unit = -1;
    float Shown = 0;
  } givenPrice1;
};

// Top-left corner of every message box of the dialog, fixed at creation.
extern int32_t SettingsMsgLeft;
extern int32_t SettingsMsgTop;

extern TFSettings* FSettings;
