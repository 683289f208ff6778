// The settings dialog driven as a user drives it: every control writes its
// field of the main window at once, and the unit, language, font and style
// changes reach the main window.
#include "app/Dimension_tools.h"
#include "app/GivenLength.h"
#include "app/lmoxMain.h"
#include "platform/Canvas.h"
#include "platform/FormatSettings.h"
#include "platform/Registry.h"
#include "platform/StringGrid.h"
#include "platform/StyleManager.h"
#include "settings/BandFile.h"
#include "settings/dlgBands.h"
#include "settings/dlgSettings.h"
#include "support/UiFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTextEdit>

#include <array>
#include <vector>

class SettingsDialogTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    TRegistry::SetDefaultStoreFile(ProgramDir() + "/registry.ini");
    StartProgram();
    ASSERT_NE(MainForm, nullptr);
    ASSERT_NE(FSettings, nullptr);
    Open();
  }
  void TearDown() override {
    if (FSettings)
      FSettings->hide();
    UiFixture::TearDown();
    TRegistry::SetDefaultStoreFile(QString());
    StyleManager::SetStyle("Windows");
  }
  // Showing the dialog fills it from the fields, as opening it does.
  void Open() {
    FSettings->hide();
    FSettings->show();
    TakeMessages();
  }
  static void Focus(QLineEdit* edit, QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &event);
  }
  // Enter the edit, type the text, leave it.
  static void Type(QLineEdit* edit, const QString& text) {
    Focus(edit, QEvent::FocusIn);
    edit->setText(text);
    Focus(edit, QEvent::FocusOut);
  }
  QString Text(int n) const { return MainForm->LanguageTexts[n]; }
  QString Decimal(const char* text) const {
    return QString::fromLatin1(text).replace('.', FormatSettings::Current().DecimalSeparator);
  }
};

TEST_F(SettingsDialogTest, EveryCheckBoxWritesItsField) {
  TFSettings& d = *FSettings;
  struct Case {
    QCheckBox* box;
    bool TMainForm::*field;
  } cases[] = {
      {d.kantiranje, &TMainForm::EdgeBanding},
      {d.CheckBox1, &TMainForm::frmpos},
      {d.zvuk, &TMainForm::NotificationSound},
      {d.chk_manual_duplicate, &TMainForm::ManualDuplicate},
      {d.LoadSema, &TMainForm::LoadSema},
      {d.LoadReport, &TMainForm::LoadReport},
      {d.CheckBox2, &TMainForm::XlConvComma},
      {d.CheckBox3, &TMainForm::XlAppend},
      {d.chk_print_duplicate, &TMainForm::PrintDuplicate},
  };
  for (const Case& c : cases) {
    const std::string name = c.box->objectName().toStdString();
    EXPECT_EQ(c.box->isChecked(), MainForm->*c.field) << name;
    const bool before = MainForm->*c.field;
    c.box->click();
    EXPECT_EQ(MainForm->*c.field, !before) << name;
    c.box->click();
    EXPECT_EQ(MainForm->*c.field, before) << name;
  }
  EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(SettingsDialogTest, TheOtherControlsWriteTheirFields) {
  TFSettings& d = *FSettings;
  TMainForm& m = *MainForm;
  d.TrackBar1->setValue(0);
  EXPECT_EQ(m.manparam, 0);
  d.TrackBar2->setValue(1);
  EXPECT_EQ(m.autoparam, 1);
  d.CompanyName->setText("Joinery");
  EXPECT_EQ(m.CompanyName, "Joinery");
  d.CompanyDetails->setText("Main Street 1");
  EXPECT_EQ(m.CompanyDetails, "Main Street 1");
  d.ComboBox2->setCurrentIndex(3);
  EXPECT_EQ(m.DateFormat, "mm/dd/yyyy");
  d.ComboBox2->setEditText("yyyy-mm-dd");
  EXPECT_EQ(m.DateFormat, "yyyy-mm-dd");
  d.ScrollBar1->setValue(20);
  EXPECT_EQ(m.LayoutSrafura, 20);
  EXPECT_EQ(d.Label9->text(), "20");
  d.cena1->setText(Decimal("2.5"));
  EXPECT_EQ(m.Price1, 2.5f);
  d.cena2->setText(Decimal("12.25"));
  EXPECT_EQ(m.Price2, 12.25f);
  // The Excel choice has one item and always means 2.
  m.XlAutoPref = 0;
  d.RadioGroup1->Item(0)->click();
  EXPECT_EQ(m.XlAutoPref, 2);
  d.areastyle_combo->setCurrentIndex(3);
  EXPECT_EQ(m.AreaStyle, 3);
  EXPECT_TRUE(TakeMessages().isEmpty());

  // A sound file chosen in the open dialog.
  answer = [](const Dialogs::Request& r) {
    Dialogs::Response response;
    response.fileName = "/usr/share/ding.wav";
    (void)r;
    response.result = Dialogs::mrOk;
    return response;
  };
  d.BitBtn1->click();
  EXPECT_EQ(d.SoundPath->text(), "/usr/share/ding.wav");
  EXPECT_EQ(m.SoundPath, "/usr/share/ding.wav");
}

TEST_F(SettingsDialogTest, LengthEditsStoreWhatTheyReadAndRefuseTheRest) {
  TFSettings& d = *FSettings;
  TMainForm& m = *MainForm;
  ASSERT_EQ(m.DimStyle, 1);  // cm
  struct Case {
    QLineEdit* edit;
    int32_t TMainForm::*field;
  } cases[] = {
      {d.minviska, &TMainForm::UsableOffcutMinLength},
      {d.minviska2, &TMainForm::UsableOffcutMinWidth},
      {d.defwidth, &TMainForm::DefSheetWidth},
      {d.defheight, &TMainForm::DefSheetHeight},
  };
  for (const Case& c : cases) {
    Type(c.edit, "12");
    EXPECT_EQ(m.*c.field, 1200) << c.edit->objectName().toStdString();
    EXPECT_EQ(c.edit->text(), lmoxunittostr(1200, 1, 2));
  }
  Type(d.testera, Decimal("0.3"));
  EXPECT_EQ(m.BladeWith, 30);
  EXPECT_TRUE(TakeMessages().isEmpty());

  // Enter checks at once.
  Focus(d.defwidth, QEvent::FocusIn);
  d.defwidth->setText("250");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QCoreApplication::sendEvent(d.defwidth, &enter);
  EXPECT_EQ(m.DefSheetWidth, 25000);

  // Text that is no length: the message the reader gives, and the edit gets
  // back what it held when it was entered.
  QString ignored;
  const int32_t code = NormalizeDimensionText("abc", ignored, 1, 2);
  ASSERT_GT(code, 0);
  Focus(d.minviska, QEvent::FocusIn);
  d.minviska->setText("abc");
  Focus(d.minviska, QEvent::FocusOut);
  EXPECT_EQ(TakeMessages(), QStringList({Text(code)}));
  EXPECT_EQ(d.minviska->text(), lmoxunittostr(1200, 1, 2));
  EXPECT_EQ(m.UsableOffcutMinLength, 1200);

  // A kerf the 16-bit field cannot hold is refused rather than cut short.
  Type(d.testera, "700");
  EXPECT_EQ(TakeMessages(), QStringList({Text(296)}));
  EXPECT_EQ(m.BladeWith, 30);
}

TEST_F(SettingsDialogTest, ALengthLeftAsItWasShownKeepsItsExactValue) {
  // In fractional inches a 4 mm kerf shows as 3/16" (4.76 mm) and 2800 mm
  // as 110 1/4": passing through the edits must not store those.
  TFSettings& d = *FSettings;
  TMainForm& m = *MainForm;
  m.DimStyle = 4;
  m.BladeWith = 40;
  m.DefSheetWidth = 28000;
  Open();
  ASSERT_NE(DimensionTextToInternal(4, d.testera->text()), 40);
  ASSERT_NE(DimensionTextToInternal(4, d.defwidth->text()), 28000);
  for (QLineEdit* edit : {d.testera, d.defwidth}) {
    Focus(edit, QEvent::FocusIn);
    Focus(edit, QEvent::FocusOut);
    Focus(edit, QEvent::FocusIn);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QCoreApplication::sendEvent(edit, &enter);
  }
  EXPECT_EQ(m.BladeWith, 40);
  EXPECT_EQ(m.DefSheetWidth, 28000);
  // A length typed, even the one shown, is what the text reads.
  Type(d.testera, "1/8\"");
  EXPECT_EQ(m.BladeWith, DimensionTextToInternal(4, "1/8\""));
  EXPECT_TRUE(TakeMessages().isEmpty());
}

// A result laid out with one kerf is not drawn, exported or taken off the
// stock with another: a new kerf takes it away; the kerf left as it was
// keeps it.
TEST_F(SettingsDialogTest, ANewKerfTakesAwayTheResultLaidOutWithTheOldOne) {
  TFSettings& d = *FSettings;
  TMainForm& m = *MainForm;
  m.PlacedPartCount = 1;
  m.Print1->setEnabled(true);
  Focus(d.testera, QEvent::FocusIn);
  Focus(d.testera, QEvent::FocusOut);
  EXPECT_EQ(m.PlacedPartCount, 1);
  Type(d.testera, Decimal("0.3"));
  EXPECT_EQ(m.BladeWith, 30);
  EXPECT_EQ(m.PlacedPartCount, 0);
  EXPECT_FALSE(m.Print1->isEnabled());
  EXPECT_TRUE(TakeMessages().isEmpty());

  // A result of a manual layout goes the same way once its page is closed
  // (the manual candidates may still be there).
  m.PlacedPartCount = 1;
  m.ManualRunning = true;
  Type(d.testera, Decimal("0.4"));
  EXPECT_EQ(m.BladeWith, 40);
  EXPECT_EQ(m.PlacedPartCount, 0);

  // While a manual layout is under way its sheets keep their kerf: refused.
  m.ShowPage(m.TabManualCalc, true);
  m.PlacedPartCount = 1;
  Type(d.testera, Decimal("0.5"));
  EXPECT_EQ(TakeMessages(), QStringList({Text(517)}));
  EXPECT_EQ(m.BladeWith, 40);
  EXPECT_EQ(d.testera->text(), Decimal("0.40"));  // as it was entered, in its length's text
  EXPECT_EQ(m.PlacedPartCount, 1);
  m.ShowPage(m.TabManualCalc, false);
}

TEST_F(SettingsDialogTest, MessagesOfTheDialogAppearAtItsFixedPlace) {
  FSettings->cena1->setText("");
  ASSERT_EQ(Dialogs::History().size(), 1u);
  const Dialogs::Request& r = Dialogs::History().front();
  EXPECT_EQ(r.kind, Dialogs::Kind::Warning);
  EXPECT_EQ(r.text, Text(296));
  EXPECT_TRUE(r.hasPos);
  EXPECT_EQ(r.pos, QPoint(580, 625));
}

TEST_F(SettingsDialogTest, AnUnreadablePriceIsRefusedAndTheStoredOneShownAgain) {
  TMainForm& m = *MainForm;
  FSettings->cena1->setText(Decimal("0.1"));
  ASSERT_EQ(m.Price1, 0.1f);
  for (const char* bad : {"", "abc", "1e999"}) {
    FSettings->cena1->setText(bad);
    EXPECT_EQ(TakeMessages(), QStringList({Text(296)})) << bad;
    EXPECT_EQ(m.Price1, 0.1f) << bad;
    // Shown again with all the digits the stored value has.
    EXPECT_EQ(FSettings->cena1->text(), Decimal("0.100000001490116")) << bad;
  }
}

TEST_F(SettingsDialogTest, ASoundFileThatDoesNotExistGivesTheDefaultName) {
  FSettings->SoundPath->setText(ProgramDir() + "/missing.wav");
  Focus(FSettings->SoundPath, QEvent::FocusOut);
  EXPECT_EQ(TakeMessages(), QStringList({Text(243)}));
  EXPECT_EQ(MainForm->SoundPath, ProgramDir() + "/sound.wav");
  EXPECT_EQ(FSettings->SoundPath->text(), ProgramDir() + "/sound.wav");
  // An existing file is taken as it is.
  WriteFile("ding.wav", "RIFF");
  FSettings->SoundPath->setText(ProgramDir() + "/ding.wav");
  Focus(FSettings->SoundPath, QEvent::FocusOut);
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(MainForm->SoundPath, ProgramDir() + "/ding.wav");
}

TEST_F(SettingsDialogTest, OpeningFillsEveryControlFromTheFieldsAndWritesNothingBack) {
  TMainForm& m = *MainForm;
  m.DimStyle = 0;
  m.AreaStyle = 2;
  m.BladeWith = 32;
  m.Price1 = 1234.5678f;
  m.LayoutSrafura = 3;
  m.XlAutoPref = 0;
  m.manparam = 0;
  m.EdgeBanding = true;
  m.DefFont = "Courier";
  m.StatFontSize = 11;
  m.Language = "Espanol";
  m.move(50, 60);
  Open();
  TFSettings& d = *FSettings;
  EXPECT_EQ(d.windowTitle(), Text(49));
  EXPECT_EQ(d.MeasurementRadioGroup->ItemIndex(), 0);
  EXPECT_EQ(d.areastyle_combo->currentIndex(), 2);
  EXPECT_EQ(d.testera->text(), lmoxunittostr(32, 0, 2));
  EXPECT_EQ(d.cena1->text(), Decimal("1234.57"));
  EXPECT_EQ(m.Price1, 1234.5678f);  // showing it rounded does not store it rounded
  EXPECT_EQ(d.TrackBar1->value(), 0);
  EXPECT_TRUE(d.kantiranje->isChecked());
  EXPECT_EQ(d.lbl_font->text(), "Courier 11 pt");
  EXPECT_EQ(d.FontDialog1.family(), "Courier");
  EXPECT_EQ(d.RadioGroup1->ItemIndex(), 0);
  EXPECT_EQ(m.XlAutoPref, 0);
  // The hatch spacing is held within 5 to 50, and stored so.
  EXPECT_EQ(d.ScrollBar1->value(), 5);
  EXPECT_EQ(m.LayoutSrafura, 5);
  EXPECT_EQ(d.Label9->text(), "5");
  // The language files of the program, the current one selected.
  QStringList languages;
  for (int i = 0; i < d.LanguageSelect->count(); ++i)
    languages << d.LanguageSelect->itemText(i);
  EXPECT_EQ(languages, QStringList({"English", "Espanol"}));
  EXPECT_EQ(d.LanguageSelect->currentText(), "Espanol");
  EXPECT_EQ(d.VisualStyleSelect->currentText(), "Windows");
  EXPECT_EQ(d.pos(), QPoint(m.x() + 100, m.y() + 100));
  EXPECT_TRUE(TakeMessages().isEmpty());

  // A language no file has selects nothing.
  m.Language = "Klingon";
  Open();
  EXPECT_EQ(d.LanguageSelect->currentIndex(), -1);
  EXPECT_EQ(m.Language, "Klingon");
}

TEST_F(SettingsDialogTest, TheHatchPreviewDrawsTheDiagonalsAtTheChosenSpacing) {
  TRecordingCanvas canvas;
  FSettings->Image1Canvas = &canvas;
  FSettings->ScrollBar1->setValue(50);
  FSettings->Image1Canvas = nullptr;
  ASSERT_EQ(FSettings->Image1->size(), QSize(138, 61));
  QStringList lines;
  for (const TCanvasOp& op : canvas.OfKind(TCanvasOp::Line))
    lines << QString("%1,%2-%3,%4").arg(op.rect.Left).arg(op.rect.Top).arg(op.rect.Right).arg(op.rect.Bottom);
  EXPECT_EQ(lines, QStringList({"0,0-0,0", "50,0-0,50", "100,0-39,61", "138,12-89,61"}));
  EXPECT_EQ(canvas.OfKind(TCanvasOp::Rectangle).size(), 1u);
  EXPECT_EQ(MainForm->LayoutSrafura, 50);
}

TEST_F(SettingsDialogTest, EdgeBandingSwitchesTheBandEntryAndColumns) {
  TMainForm& m = *MainForm;
  ASSERT_FALSE(m.EdgeBanding);
  FSettings->kantiranje->click();
  EXPECT_TRUE(m.ComboBox2->isEnabled());
  EXPECT_TRUE(m.Edit16->isEnabled());
  EXPECT_TRUE(m.Edit17->isEnabled());
  EXPECT_FALSE(m.PartList->isColumnHidden(6));
  FSettings->kantiranje->click();
  EXPECT_FALSE(m.ComboBox2->isEnabled());
  EXPECT_FALSE(m.Edit16->isEnabled());
  EXPECT_TRUE(m.PartList->isColumnHidden(6));
}

TEST_F(SettingsDialogTest, TheReportFontReachesTheReportBoxes) {
  answer = [](const Dialogs::Request& r) {
    Dialogs::Response response;
    (void)r;
    response.result = Dialogs::mrOk;
    response.font = QFont("Courier", 12);
    return response;
  };
  FSettings->Button2->click();
  TMainForm& m = *MainForm;
  EXPECT_EQ(m.DefFont, "Courier");
  EXPECT_EQ(m.StatFontSize, 12);
  EXPECT_EQ(m.RichEdit1->font().pointSize(), 12);
  EXPECT_EQ(m.RichEdit2->font().pointSize(), 12);
  EXPECT_EQ(FSettings->lbl_font->text(), "Courier 12 pt");

  // Cancelled, nothing changes.
  answer = [](const Dialogs::Request&) {
    Dialogs::Response response;
    response.result = Dialogs::mrCancel;
    response.font = QFont("Serif", 20);
    return response;
  };
  FSettings->Button2->click();
  EXPECT_EQ(m.DefFont, "Courier");
  EXPECT_EQ(m.StatFontSize, 12);
}

TEST_F(SettingsDialogTest, AStyleIsAppliedAndOneThatFailsChangesNothing) {
  TFSettings& d = *FSettings;
  const int fusion = d.VisualStyleSelect->findText("Fusion");
  ASSERT_GE(fusion, 0);
  d.VisualStyleSelect->setCurrentIndex(fusion);
  EXPECT_EQ(MainForm->Theme, "Fusion");
  EXPECT_EQ(StyleManager::ActiveStyle(), "Fusion");
  d.VisualStyleSelect->addItem("NoSuchStyle");
  d.VisualStyleSelect->setCurrentIndex(d.VisualStyleSelect->count() - 1);
  EXPECT_EQ(MainForm->Theme, "Fusion");
  EXPECT_TRUE(TakeMessages().isEmpty());

  // "Windows" is offered once and gives back the desktop's own look, not
  // Qt's old style of that name.
  EXPECT_EQ(StyleManager::StyleNames().filter("windows", Qt::CaseInsensitive), QStringList({"Windows"}));
  const int windows = d.VisualStyleSelect->findText("Windows");
  ASSERT_GE(windows, 0);
  d.VisualStyleSelect->setCurrentIndex(windows);
  EXPECT_EQ(StyleManager::ActiveStyle(), "Windows");
  ASSERT_FALSE(StyleManager::DesktopStyleName().isEmpty());
  EXPECT_EQ(QApplication::style()->name(), StyleManager::DesktopStyleName());
}

TEST_F(SettingsDialogTest, ALanguageChangeTranslatesEveryWindowAndKeepsTheCounts) {
  TMainForm& m = *MainForm;
  m.SheetListTotal = 3;
  m.PartListTotal = 7;
  const int espanol = FSettings->LanguageSelect->findText("Espanol");
  ASSERT_GE(espanol, 0);
  FSettings->LanguageSelect->setCurrentIndex(espanol);
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(m.Language, "Espanol");
  EXPECT_EQ(Text(130), "Tableros");
  EXPECT_EQ(m.Label15->text(), Text(130) + " (3)");
  EXPECT_EQ(m.Label21->text(), Text(131) + " (7)");
  EXPECT_EQ(m.Label26->text(), Text(53) + " (" + AreaUnitSuffix(m.AreaStyle) + ")");
  EXPECT_EQ(m.Label40->text(), Text(56) + " (" + LengthUnitSuffix(m.DimStyle, false) + ")");
  EXPECT_EQ(m.Label27->text(), Text(54) + " (%)");
  EXPECT_EQ(FSettings->windowTitle(), Text(91));
  EXPECT_EQ(FSettings->Button1->text(), Text(247));
  EXPECT_EQ(FSettings->MeasurementRadioGroup->ItemText(3), Text(300));
  EXPECT_EQ(FSettings->areastyle_combo->currentIndex(), m.AreaStyle);
  EXPECT_EQ(Bands->windowTitle(), Text(304));

  // A language whose file went away: the error is shown, the language stays.
  FSettings->LanguageSelect->addItem("Gone");
  FSettings->LanguageSelect->setCurrentIndex(FSettings->LanguageSelect->count() - 1);
  EXPECT_EQ(TakeMessages().size(), 1);
  EXPECT_EQ(m.Language, "Espanol");
}

class UnitChangeTest : public SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    // Settings and band types in millimetres.
    StopProgram();
    QFile shipped(QString(LUMORA_RESOURCES) + "/Config/bands.lmb");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    WriteFile("Config/bands.lmb", shipped.readAll());
    WriteFile("Config/lmox_settings.ini", "[General]\r\nDimStyle=0\r\n");
    StartProgram();
    TMainForm& m = *MainForm;
    ASSERT_EQ(m.DimStyle, 0);
    // The lists as entered in millimetres.
    m.TableList->SetRowCount(3);
    m.TableList->SetCell(1, 1, "2800");
    m.TableList->SetCell(2, 1, "2070");
    m.TableList->SetCell(1, 2, "1830.5");
    m.TableList->SetCell(2, 2, "1220");
    m.SheetRowCount = 2;
    m.PartList->SetRowCount(2);
    const char* part[] = {"600", "400", "0.4", "2", "0.4", "0"};
    const int columns[] = {1, 2, 10, 11, 12, 13};
    for (int i = 0; i < 6; ++i)
      m.PartList->SetCell(columns[i], 1, part[i]);
    m.PartRowCount = 1;
    Open();
  }
  QStringList Lists() const {
    QStringList cells;
    for (int r = 1; r <= 2; ++r)
      cells << MainForm->TableList->Cells(1, r) << MainForm->TableList->Cells(2, r);
    for (int c : {1, 2, 10, 11, 12, 13})
      cells << MainForm->PartList->Cells(c, 1);
    return cells;
  }
  QStringList BandLengths() const {
    QStringList cells;
    for (int r = 1; r < Bands->BandRowCount; ++r)
      cells << Bands->StringGrid1->Cells(1, r) << Bands->StringGrid1->Cells(3, r);
    return cells;
  }
  void Select(int unit) { FSettings->MeasurementRadioGroup->Item(unit)->click(); }
};

TEST_F(UnitChangeTest, ToInchesAndBackKeepsEveryLength) {
  TMainForm& m = *MainForm;
  const QStringList before = Lists();
  const QStringList bandsBefore = BandLengths();
  ASSERT_GE(Bands->BandRowCount, 3);

  Select(3);
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(m.DimStyle, 3);
  EXPECT_EQ(m.TableList->Cells(1, 1), lmoxunittostr(28000, 3, 2));
  EXPECT_EQ(m.PartList->Cells(10, 1), lmoxunittostr(4, 3, 2));
  EXPECT_EQ(m.Edit2->text(), lmoxunittostr(m.DefSheetWidth, 3, 2));
  EXPECT_EQ(FSettings->defheight->text(), lmoxunittostr(m.DefSheetHeight, 3, 2));
  EXPECT_EQ(FSettings->testera->text(), lmoxunittostr(m.BladeWith, 3, 2));
  // Every band type is in the new unit, in the grid and in the file.
  const QStringList bandsInches = BandLengths();
  for (qsizetype i = 0; i < bandsBefore.size(); ++i)
    EXPECT_EQ(DimensionTextToInternal(3, bandsInches[i]), DimensionTextToInternal(0, bandsBefore[i])) << i;
  EXPECT_EQ(bandsInches[2], lmoxunittostr(DimensionTextToInternal(0, bandsBefore[2]), 3, 2));
  const BandFile::Contents file = BandFile::Read(ConfigDir() + "/bands.lmb");
  ASSERT_EQ(file.Bands.size(), Bands->BandRowCount - 1);
  EXPECT_EQ(file.Bands[1].Fields[BandThickness], bandsInches[2]);
  EXPECT_EQ(m.BandTable[1][1], bandsInches[2]);

  Select(0);
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(m.DimStyle, 0);
  EXPECT_EQ(Lists(), before);
  EXPECT_EQ(BandLengths(), bandsBefore);
  // No result was shown: the preview page stays hidden and print stays off.
  EXPECT_FALSE(m.PageControl1->isTabVisible(m.PageControl1->indexOf(m.pag3)));
  EXPECT_FALSE(m.Print1->isEnabled());
}

TEST_F(UnitChangeTest, TheCurrentUnitChangesNothingAndUnreadableCellsWarnOnce) {
  TMainForm& m = *MainForm;
  const QString bands = QString::fromLatin1(ReadFile("Config/bands.lmb"));
  Select(0);
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(QString::fromLatin1(ReadFile("Config/bands.lmb")), bands);

  m.TableList->SetCell(2, 1, "abc");
  m.TableList->SetCell(1, 2, "x");
  m.PartList->SetCell(12, 1, "");
  m.PartList->SetCell(13, 1, "?");
  Select(1);
  // One message: the first cell, by row and column, and how many there are.
  // The empty cell holds no length and stays empty without a word.
  const QString where = Text(470).arg(1).arg(m.TableList->Cells(2, 0).trimmed()).arg(3);
  EXPECT_EQ(TakeMessages(), QStringList({Text(293) + " " + where}));
  EXPECT_EQ(m.DimStyle, 1);
  EXPECT_EQ(m.TableList->Cells(2, 1), "abc");
  EXPECT_EQ(m.PartList->Cells(12, 1), "");
  EXPECT_EQ(m.PartList->Cells(13, 1), "?");
  EXPECT_EQ(m.TableList->Cells(1, 1), lmoxunittostr(28000, 1, 2));
}

TEST_F(UnitChangeTest, TenThousandRowsWithUnreadableBandCellsGiveOneMessage) {
  TMainForm& m = *MainForm;
  m.PartList->SetRowCount(MaxPartRows + 1);
  for (int r = 1; r <= MaxPartRows; ++r) {
    m.PartList->SetCell(1, r, "600");
    m.PartList->SetCell(2, r, "400");
    m.PartList->SetCell(3, r, "1");
    for (int c = 10; c <= 13; ++c)
      m.PartList->SetCell(c, r, "");
  }
  m.PartRowCount = MaxPartRows;
  // Rows without bands, their band cells empty: nothing to say.
  Select(3);
  EXPECT_EQ(TakeMessages(), QStringList());
  EXPECT_EQ(m.PartList->Cells(10, MaxPartRows), "");
  for (int r = 1; r <= MaxPartRows; ++r)
    for (int c = 10; c <= 13; ++c)
      m.PartList->SetCell(c, r, "x");
  Select(4);
  const QStringList shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.front().startsWith(Text(294))) << shown.front().toStdString();
  EXPECT_TRUE(shown.front().contains(QString::number(4 * MaxPartRows))) << shown.front().toStdString();
  // The run went on: the unit changed and the lengths with it.
  EXPECT_EQ(m.DimStyle, 4);
  EXPECT_EQ(m.PartList->Cells(1, MaxPartRows), lmoxunittostr(6000, 4, 2));
}

TEST_F(UnitChangeTest, ABandFileThatCannotBeSavedLeavesTheUnitAndTheLists) {
  TMainForm& m = *MainForm;
  const QStringList before = Lists();
  const QStringList bandsBefore = BandLengths();
  // Running as root: a folder in the file's place stops the write.
  ASSERT_TRUE(QFile::remove(ConfigDir() + "/bands.lmb"));
  ASSERT_TRUE(QDir().mkpath(ConfigDir() + "/bands.lmb"));
  Select(3);
  EXPECT_FALSE(TakeMessages().isEmpty());  // the band save says why
  EXPECT_EQ(m.DimStyle, 0);
  EXPECT_EQ(FSettings->MeasurementRadioGroup->ItemIndex(), 0);
  EXPECT_EQ(Lists(), before);
  EXPECT_EQ(BandLengths(), bandsBefore);
  EXPECT_EQ(FSettings->testera->text(), lmoxunittostr(m.BladeWith, 0, 2));
}

TEST_F(SettingsDialogTest, AUnitChangeConvertsEveryBandRowTheSaveWrites) {
  // A band file edited by hand may hold more band types than the table
  // takes; the save writes them all, so all of them must change unit.
  QVector<BandType> bands;
  for (int i = 0; i < MaxBandTypes + 3; ++i) {
    BandType band;
    band.Fields = {QString::number(101 + i), "2", "", "3", "0.5"};
    bands << band;
  }
  BandFile::Write(ConfigDir() + "/bands.lmb", bands);
  StopProgram();
  StartProgram();
  Open();
  ASSERT_EQ(MainForm->DimStyle, 1);  // cm
  ASSERT_EQ(Bands->BandRowCount, MaxBandTypes + 4);

  FSettings->MeasurementRadioGroup->Item(0)->click();
  EXPECT_EQ(MainForm->DimStyle, 0);
  const BandFile::Contents file = BandFile::Read(ConfigDir() + "/bands.lmb");
  ASSERT_EQ(file.Bands.size(), MaxBandTypes + 3);
  for (qsizetype b = 0; b < file.Bands.size(); ++b) {
    EXPECT_EQ(file.Bands[b].Fields[BandThickness], lmoxunittostr(200, 0, 2)) << b;
    EXPECT_EQ(file.Bands[b].Fields[BandExtraLength], lmoxunittostr(300, 0, 2)) << b;
  }
}

TEST_F(UnitChangeTest, WithAResultShownTheResultsAreRedrawnAndThePreviewTabKept) {
  TMainForm& m = *MainForm;
  // A report text alone is no result: nothing is displayed.
  m.RichEdit1->setPlainText("report\nsecond line");
  Select(1);
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_FALSE(m.Print1->isEnabled());
  FSettings->areastyle_combo->setCurrentIndex(0);
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_FALSE(m.Print1->isEnabled());

  m.PartList->SetCell(3, 1, "2");
  m.TableList->SetCell(3, 1, "1");
  m.TableList->SetCell(3, 2, "1");
  m.BStartAutoCalculation->click();
  ASSERT_GT(m.PlacedPartCount, 0);
  TakeMessages();
  m.PageControl1->setTabVisible(m.PageControl1->indexOf(m.pag3), false);
  m.Print1->setEnabled(false);
  Select(0);
  // The results display ran: the commands it enables are on.
  EXPECT_TRUE(m.Print1->isEnabled());
  EXPECT_FALSE(m.PageControl1->isTabVisible(m.PageControl1->indexOf(m.pag3)));

  // An area unit change redraws too, and keeps the tab.
  m.Print1->setEnabled(false);
  FSettings->areastyle_combo->setCurrentIndex(2);
  EXPECT_EQ(m.AreaStyle, 2);
  EXPECT_TRUE(m.Print1->isEnabled());
  EXPECT_FALSE(m.PageControl1->isTabVisible(m.PageControl1->indexOf(m.pag3)));
  EXPECT_TRUE(TakeMessages().isEmpty());
}

// A job entered in millimetres, with bands, taken through unit changes.
class ExactLengthTest : public SettingsDialogTest {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    TRegistry::SetDefaultStoreFile(ProgramDir() + "/registry.ini");
    WriteFile("Config/lmox_settings.ini", "[General]\r\nDimStyle=0\r\n[Calculation]\r\nEdgeBanding=1\r\n");
    WriteFile("Config/bands.lmb",
              "-\r\n0\r\n\r\n0\r\n0\r\n"
              "101\r\n0.4\r\nPVC\r\n20\r\n0.5\r\n"
              "102\r\n2\r\nABS\r\n25.5\r\n0.8\r\n");
    StartProgram();
    ASSERT_NE(FSettings, nullptr);
    TMainForm& m = *MainForm;
    ASSERT_EQ(m.DimStyle, 0);
    m.AutoSeed = 20261212;
    m.autoparam = 0;
    m.BladeWith = 40;
    struct Row {
      const char* length;
      const char* width;
      const char* quantity;
    };
    const Row sheets[] = {{"2800", "2070", "2"}, {"1830.5", "1220", "1"}};
    m.TableList->SetRowCount(4);
    for (int r = 1; r <= 2; ++r) {
      m.TableList->SetCell(1, r, sheets[r - 1].length);
      m.TableList->SetCell(2, r, sheets[r - 1].width);
      m.TableList->SetCell(3, r, sheets[r - 1].quantity);
      m.TableList->SetCell(4, r, "Board");
    }
    m.SheetRowCount = 2;
    // Band types per edge (columns 6 to 9): 0 is no band.
    const Row parts[] = {{"720", "50", "4"}, {"600", "400", "2"}, {"1830.5", "49.2", "1"}};
    const int bands[][4] = {{1, 1, 0, 0}, {2, 2, 2, 2}, {0, 0, 1, 0}};
    m.PartList->SetRowCount(5);
    for (int r = 1; r <= 3; ++r) {
      m.PartList->SetCell(1, r, parts[r - 1].length);
      m.PartList->SetCell(2, r, parts[r - 1].width);
      m.PartList->SetCell(3, r, parts[r - 1].quantity);
      m.PartList->SetCell(4, r, "P");
      m.PartList->SetCell(5, r, "0");
      for (int e = 0; e < 4; ++e)
        m.SetPartBandCells(6 + e, bands[r - 1][e], r);
    }
    m.PartRowCount = 3;
    m.Edit6->setText("720");
    m.Edit7->setText("50");
    Open();
  }
  QStringList Cells() const {
    const TMainForm& m = *MainForm;
    QStringList cells;
    for (int r = 1; r <= m.SheetRowCount; ++r)
      for (int c = 1; c <= 4; ++c)
        cells << m.TableList->Cells(c, r);
    for (int r = 1; r <= m.PartRowCount; ++r)
      for (int c = 1; c <= 17; ++c)
        cells << m.PartList->Cells(c, r);
    cells << m.Edit6->text() << m.Edit7->text();
    for (int r = 1; r < Bands->BandRowCount; ++r)
      for (int c = 0; c < 5; ++c)
        cells << Bands->StringGrid1->Cells(c, r);
    return cells;
  }
  // What the optimiser was given, as the calculation leaves it.
  std::vector<std::array<int32_t, 5>> Calculate() {
    TMainForm& m = *MainForm;
    m.BStartAutoCalculation->click();
    std::vector<std::array<int32_t, 5>> input;
    for (int i = 0; i < m.PartTypeCount; ++i) {
      const PartTypeRecord& t = m.PartTypes[i];
      input.push_back({t.Length, t.Width, t.Quantity, t.PartId, t.NoRotate});
    }
    for (int i = 0; i < m.UsedSheetCount; ++i) {
      const UsedSheetRecord& s = m.UsedSheets[i];
      input.push_back({s.Length, s.Width, s.RowQuantity, s.Serial, s.SheetRow});
    }
    return input;
  }
  void Select(int unit) { FSettings->MeasurementRadioGroup->Item(unit)->click(); }
};

TEST_F(ExactLengthTest, UnitChangesMoveNoLength) {
  TMainForm& m = *MainForm;
  const auto input = Calculate();
  ASSERT_FALSE(input.empty());
  const QStringList shown = TakeMessages();
  ASSERT_TRUE(shown.isEmpty()) << shown.join(" | ").toStdString();
  // The calculation puts the rows in its order; from here on they stay.
  const QStringList cells = Cells();
  const QString bill = m.RichEdit2->toPlainText();
  const QString report = m.RichEdit1->toPlainText();
  const QByteArray bandFile = ReadFile("Config/bands.lmb");
  // Areas and yields do not depend on the length unit.
  const auto statistics = [&] {
    return QStringList{m.Label29->text(), m.Label30->text(), m.Label31->text()};
  };
  const QStringList areas = statistics();

  // In fractional inches every length shows, none is empty, and the
  // optimiser still gets the lengths as they were entered.
  Select(4);
  EXPECT_TRUE(TakeMessages().isEmpty());
  ASSERT_EQ(m.DimStyle, 4);
  EXPECT_EQ(m.Edit6->text(), "28 3/8\"");
  for (int r = 1; r <= m.PartRowCount; ++r)
    for (int c : {1, 2, 10, 11, 12, 13})
      EXPECT_FALSE(m.PartList->Cells(c, r).isEmpty()) << c << "," << r;
  // Every band type is kept, the 0.4 mm band as an exact fraction.
  const BandFile::Contents inches = BandFile::Read(ConfigDir() + "/bands.lmb");
  ASSERT_EQ(inches.Bands.size(), 3);
  EXPECT_EQ(DimensionTextToInternal(4, inches.Bands[1].Fields[BandThickness]), 4);
  EXPECT_EQ(m.BandTable[2][0], "102");
  EXPECT_EQ(m.ComboBox2->count(), 3);
  EXPECT_EQ(Calculate(), input);
  EXPECT_EQ(statistics(), areas);

  for (int unit : {0, 1, 0})
    Select(unit);
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(Cells(), cells);
  EXPECT_EQ(ReadFile("Config/bands.lmb"), bandFile);
  EXPECT_EQ(Calculate(), input);
  EXPECT_EQ(m.RichEdit2->toPlainText(), bill);
  EXPECT_EQ(m.RichEdit1->toPlainText(), report);

  // A length typed in fractional inches is that length; one shown there
  // and added from the entry row keeps the length it was given.
  Select(4);
  m.EditPartsIni->setText("Q");
  m.EPartNumber->setText("1");
  m.EPartNumberKeyPress(13);
  const int r = m.PartRowCount;
  EXPECT_EQ(m.PartList->Cells(1, r), "28 3/8\"");
  m.PartList->SetCell(2, r, "1 31/32\"");
  Select(0);
  EXPECT_EQ(m.PartList->Cells(1, r), "720");
  EXPECT_EQ(m.PartList->Cells(2, r), "50");
  Select(4);
  EXPECT_EQ(m.PartList->Cells(2, r), "1 31/32\"");
  // A band given to a part in fractional inches is the band as it was
  // entered: 0.4 mm, not the nearest sixteenth.
  m.SetPartBandCells(6, 1, r);
  EXPECT_EQ(CellLength(m.PartList, 10, r, 4), 4);
}

namespace {
// The amount of every bill line that has one, in the order of the lines.
std::vector<double> BillAmounts(const QString& bill) {
  std::vector<double> amounts;
  for (const QString& line : bill.split('\n'))
    if (line.contains(" = "))
      amounts.push_back(StrToFloat(line.section(" = ", -1).trimmed()));
  return amounts;
}
}  // namespace

// The bill of a job is the same in every display unit: the band prices go
// with the length unit, the sheet price with the area unit, and the sheet
// line is the area it shows times the price.
TEST_F(ExactLengthTest, TheBillIsTheSameInEveryUnit) {
  TMainForm& m = *MainForm;
  FSettings->areastyle_combo->setCurrentIndex(AreaUnit::SquareMetre);
  FSettings->cena1->setText(Decimal("12.5"));
  ASSERT_FALSE(Calculate().empty());
  ASSERT_TRUE(TakeMessages().isEmpty());
  const QString bill = m.RichEdit2->toPlainText();
  const std::vector<double> amounts = BillAmounts(bill);
  ASSERT_EQ(amounts.size(), 3u);  // the sheets and two band types
  ASSERT_GT(amounts[0], 0);

  for (int unit : {1, 2, 3, 4, 5}) {
    Select(unit);
    EXPECT_EQ(BillAmounts(m.RichEdit2->toPlainText()), amounts) << "unit " << unit;
  }
  Select(0);
  const QRegularExpression sheetLine(R"(\((\S+) \S+ - (\S+) \S+\) \* (\S+) = (\S+))");
  for (int area : {0, 1, 3, 4, 5, 2}) {
    FSettings->areastyle_combo->setCurrentIndex(area);
    EXPECT_EQ(FSettings->cena1->text(), FloatToStrF(m.Price1, TFloatFormat::General, 6, 2));
    const QRegularExpressionMatch line = sheetLine.match(m.RichEdit2->toPlainText());
    ASSERT_TRUE(line.hasMatch()) << area;
    const double gross = StrToFloat(line.captured(1));
    const double offcuts = StrToFloat(line.captured(2));
    const double price = StrToFloat(line.captured(3));
    const double amount = StrToFloat(line.captured(4));
    // It adds up, to the last digit of the areas shown (areas are worked
    // out in single precision)...
    EXPECT_NEAR(amount, (gross - offcuts) * price, price * 0.01 + amount * 1e-6) << area;
    // ...and costs what it cost in square metres.
    EXPECT_NEAR(amount, amounts[0], price * 0.005 + 12.5 * 0.0005 + amount * 1e-6) << area;
  }
  // Back in square metres the price is the one typed, and the bill as it was.
  EXPECT_EQ(m.Price1, 12.5f);
  EXPECT_EQ(m.RichEdit2->toPlainText(), bill);
}
