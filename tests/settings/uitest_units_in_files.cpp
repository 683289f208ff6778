// The band file and the settings file keep what a user entered, exactly:
// across unit changes and restarts (closed or not), in every display unit,
// where the decimal separator is a point and where it is a comma.
#include "SettingsFixture.h"
#include "app/Dimension_tools.h"
#include "app/GivenLength.h"
#include "app/lmoxMain.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/StringGrid.h"
#include "platform/StyleManager.h"
#include "settings/BandFile.h"
#include "settings/UnitPrices.h"
#include "settings/dlgBands.h"
#include "settings/dlgSettings.h"
#include "support/RegionalFormat.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>

namespace {

// Band types as a millimetre shop enters them, and the lengths (tenths of a
// millimetre) they stand for. The first is a real band too: every row is
// written, so every row must change unit.
struct Band {
  const char* code;
  const char* thickness;
  const char* extra;
  const char* price;  // per millimetre
  int32_t thicknessValue;
  int32_t extraValue;
};
const Band MmBands[] = {
    {"F1", "0.5", "3.3", "0.2", 5, 33},    {"101", "0.4", "20", "0.0005", 4, 200},
    {"102", "1", "25.5", "0.35", 10, 255}, {"103", "2", "720.5", "1.25", 20, 7205},
    {"104", "0.8", "0.1", "12", 8, 1},
};

QByteArray MmBandFile() {
  QByteArray bytes;
  for (const Band& b : MmBands)
    for (const char* line : {b.code, b.thickness, "PVC", b.extra, b.price})
      bytes += QByteArray(line) + "\r\n";
  return bytes;
}

QString Regional(const char* text) {
  return QString::fromLatin1(text).replace('.', FormatSettings::Current().DecimalSeparator);
}

class UnitsInFilesTest : public SettingsFixture {
 protected:
  // A job's settings and band types in millimetres, with no unit kept
  // for a band file written before.
  void WriteMmSettings() {
    WriteFile("Config/lmox_settings.ini", "[General]\r\nDimStyle=0\r\n[Calculation]\r\nEdgeBanding=1\r\n");
    WriteFile("Config/bands.lmb", MmBandFile());
    QFile::remove(ConfigDir() + "/bands.lmb.unit");
  }
  QString SettingsValue(const char* section, const char* key) const {
    return TIniFile(ConfigDir() + "/lmox_settings.ini").ReadString(section, key, "<missing>");
  }
  void Select(int unit) {
    FSettings->show();
    FSettings->MeasurementRadioGroup->Item(unit)->click();
  }
  static void Type(QLineEdit* edit, const QString& text) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &in);
    edit->setText(text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
  }
  // The band table of the main form holds every band type at its length,
  // priced per unit as it was per millimetre.
  void ExpectBandsAsEntered(int unit) const {
    const TMainForm& m = *MainForm;
    for (int b = 0; b < int(std::size(MmBands)); ++b) {
      const Band& band = MmBands[b];
      SCOPED_TRACE(band.code);
      ASSERT_EQ(m.BandTable[b][0], band.code);
      EXPECT_EQ(DimensionTextToInternal(unit, m.BandTable[b][1]), band.thicknessValue)
          << m.BandTable[b][1].toStdString();
      EXPECT_EQ(DimensionTextToInternal(unit, m.BandTable[b][3]), band.extraValue)
          << m.BandTable[b][3].toStdString();
      double perUnit = 0;
      double perMm = 0;
      ASSERT_TRUE(UnitPrices::ReadBandPrice(m.BandTable[b][4], perUnit)) << m.BandTable[b][4].toStdString();
      ASSERT_TRUE(UnitPrices::ReadBandPrice(band.price, perMm));
      EXPECT_NEAR(perUnit, perMm * UnitPrices::LengthUnitTenths(unit) / 10, perMm * 1e-12);
    }
  }
  // In millimetres the band table holds the texts as they were typed.
  void ExpectMmTexts() const {
    const TMainForm& m = *MainForm;
    for (int b = 0; b < int(std::size(MmBands)); ++b) {
      EXPECT_EQ(m.BandTable[b][1], Regional(MmBands[b].thickness));
      EXPECT_EQ(m.BandTable[b][3], Regional(MmBands[b].extra));
      EXPECT_EQ(m.BandTable[b][4], MmBands[b].price);
    }
  }
};

}  // namespace

TEST_F(UnitsInFilesTest, BandsAndSettingsComeBackExactAcrossRestartsInEveryUnitAndSeparator) {
  for (int unit = 0; unit <= 5; ++unit) {
    for (const QChar first : {QChar('.'), QChar(',')}) {
      const QChar second = first == '.' ? ',' : '.';
      SCOPED_TRACE("unit " + std::to_string(unit) + ", written with '" + char(first.unicode()) + "'");
      WriteMmSettings();
      int32_t sheetWidth = 0;
      {
        RegionalFormat format(first);
        StartProgram();
        ASSERT_NE(FSettings, nullptr);
        Select(unit);
        ASSERT_EQ(MainForm->DimStyle, unit);
        EXPECT_TRUE(TakeMessages().isEmpty());
        ExpectBandsAsEntered(unit);
        // Prices typed in the regional format, a length in the unit.
        FSettings->cena1->setText(Regional("12.5"));
        FSettings->cena2->setText(Regional("0.35"));
        Type(FSettings->defwidth, lmoxunittostr(28004, unit, 2));
        sheetWidth = MainForm->DefSheetWidth;
        EXPECT_NEAR(sheetWidth, 28004, 16);
        EXPECT_TRUE(TakeMessages().isEmpty());
        MainForm->close();
        StopProgram();
      }
      {
        RegionalFormat format(second);
        StartProgram();
        ASSERT_NE(MainForm, nullptr);
        EXPECT_TRUE(TakeMessages().isEmpty());
        EXPECT_EQ(MainForm->DimStyle, unit);
        EXPECT_EQ(MainForm->Price1, 12.5f);
        EXPECT_EQ(MainForm->Price2, 0.35f);
        EXPECT_EQ(MainForm->DefSheetWidth, sheetWidth);
        ExpectBandsAsEntered(unit);
        // Back in millimetres, without closing: the band file alone holds
        // what the next start reads.
        Select(0);
        ExpectMmTexts();
        StopProgram();
      }
      {
        RegionalFormat format(first);
        StartProgram();
        ASSERT_NE(MainForm, nullptr);
        EXPECT_EQ(MainForm->DimStyle, 0);
        ExpectMmTexts();
        EXPECT_EQ(MainForm->Price1, 12.5f);
        StopProgram();
      }
    }
  }
}

// Options > Settings, another unit, O.K.; then the program ends without
// closing its window (killed, or the power goes).
TEST_F(UnitsInFilesTest, AUnitChangeWritesTheUnitWithTheBandFile) {
  WriteMmSettings();
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  ChangeInSettingsDialog([](TFSettings& settings) {
    settings.MeasurementRadioGroup->Item(DimensionUnit::FractionalInch)->click();
  });
  EXPECT_EQ(TakeMessages(), QStringList({"FSettings"}));
  EXPECT_EQ(SettingsValue("General", "DimStyle"), "4");
  const BandFile::Contents file = BandFile::Read(ConfigDir() + "/bands.lmb");
  ASSERT_EQ(file.Bands.size(), qsizetype(std::size(MmBands)));
  EXPECT_EQ(DimensionTextToInternal(4, file.Bands[3].Fields[BandThickness]), 20);

  StopProgram();
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_EQ(MainForm->DimStyle, 4);
  ExpectBandsAsEntered(4);
  // A part given the 2 mm band is planned with 2 mm.
  TMainForm& m = *MainForm;
  m.SetPartBandCells(6, 3, 1);
  EXPECT_EQ(CellLength(m.PartList, 10, 1, 4), 20);
}

// A settings file made by the program (no file yet, or the older
// registry settings imported) names a display unit of its own; the shipped
// band file, in millimetres, follows it.
TEST_F(UnitsInFilesTest, ASettingsFileMadeAtStartBringsTheBandFileIntoItsUnit) {
  QFile older(QString(LUMORA_TEST_DATA) + "/older_registry.ini");
  ASSERT_TRUE(older.open(QIODevice::ReadOnly));
  QByteArray registry = older.readAll();
  registry.replace("Jezik=sz:Deutsch", "Jezik=sz:English");
  registry.replace("JedMere=dword:00000000", "JedMere=dword:00000005");
  struct Case {
    const char* name;
    QByteArray registry;  // empty: none
    int unit;
  } cases[] = {{"first start", {}, DimensionUnit::Centimetre}, {"older settings", registry, 5}};
  for (const Case& c : cases) {
    for (const QChar separator : {QChar('.'), QChar(',')}) {
      SCOPED_TRACE(std::string(c.name) + " '" + char(separator.unicode()) + "'");
      RegionalFormat format(separator);
      QFile::remove(ConfigDir() + "/lmox_settings.ini");
      QFile::remove(ProgramDir() + "/registry.ini");
      if (!c.registry.isEmpty())
        WriteFile("registry.ini", c.registry);
      // The shipped band file, with no unit kept beside it.
      QFile::remove(ConfigDir() + "/bands.lmb.unit");
      WriteFile("Config/bands.lmb", MmBandFile());
      StartProgram();
      ASSERT_NE(MainForm, nullptr);
      EXPECT_TRUE(TakeMessages().isEmpty());
      EXPECT_EQ(MainForm->DimStyle, c.unit);
      ExpectBandsAsEntered(c.unit);
      // The next start finds the two in agreement and converts nothing.
      const QByteArray converted = ReadFile("Config/bands.lmb");
      StopProgram();
      StartProgram();
      EXPECT_EQ(ReadFile("Config/bands.lmb"), converted);
      ExpectBandsAsEntered(c.unit);
      StopProgram();
    }
  }
}

// A settings reset: the window closed in any unit, the settings file
// deleted, the program started. The band file keeps the unit it was
// written in, so its band types read as they were, in the new settings'
// unit, in the dialog as in the lists.
TEST_F(UnitsInFilesTest, ASettingsResetReadsTheBandTypesAsTheyWere) {
  for (int unit = DimensionUnit::Millimetre; unit <= DimensionUnit::FeetAndInches; ++unit) {
    for (const QChar separator : {QChar('.'), QChar(',')}) {
      SCOPED_TRACE(QString("unit %1, separator %2").arg(unit).arg(separator).toStdString());
      RegionalFormat format(separator);
      WriteMmSettings();
      QFile::remove(ConfigDir() + "/bands.lmb.unit");
      StartProgram();
      ASSERT_NE(MainForm, nullptr);
      if (unit != DimensionUnit::Millimetre)
        Select(unit);
      FSettings->hide();
      MainForm->close();
      TakeMessages();
      StopProgram();

      QFile::remove(ConfigDir() + "/lmox_settings.ini");
      StartProgram();
      ASSERT_NE(MainForm, nullptr);
      EXPECT_TRUE(TakeMessages().isEmpty());
      const int now = MainForm->DimStyle;
      ExpectBandsAsEntered(now);
      for (int b = 0; b < int(std::size(MmBands)); ++b)
        for (const int f : {1, 3, 4})
          EXPECT_EQ(Bands->StringGrid1->Cells(f, b + 1), MainForm->BandTable[b][f]) << b << " " << f;
      StopProgram();
    }
  }
}

// Where the settings cannot be kept, the next start would meet the band
// file converted once more: the display unit is the band file's instead.
TEST_F(UnitsInFilesTest, SettingsThatCannotBeKeptTakeTheBandFilesUnit) {
  WriteFile("Config/bands.lmb", MmBandFile());
  ASSERT_TRUE(QDir().mkpath(ConfigDir() + "/lmox_settings.ini"));
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_EQ(TakeMessages().size(), 1);  // the write error
  EXPECT_EQ(MainForm->DimStyle, BandFile::ShippedUnit);
  EXPECT_EQ(ReadFile("Config/bands.lmb"), MmBandFile());
  ExpectBandsAsEntered(BandFile::ShippedUnit);
}

// Options > Edge bands in fractional inches: a band typed finer than the
// sixteenths the unit shows is the band typed.
TEST_F(UnitsInFilesTest, ABandLengthTypedInTheDialogKeepsItsValue) {
  WriteFile("Config/lmox_settings.ini", "[General]\r\nDimStyle=4\r\n[Calculation]\r\nEdgeBanding=1\r\n");
  WriteFile("Config/bands.lmb", "-\r\n0\r\n\r\n0\r\n0\r\n101\r\n1/16\"\r\nPVC\r\n1\"\r\n0.5\r\n");
  StartProgram();
  ASSERT_NE(Bands, nullptr);
  TakeMessages();
  TStringGrid* grid = Bands->StringGrid1;
  const auto key = [](QWidget* w, int k, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
  };
  answer = [&](const Dialogs::Request& r) {
    Dialogs::Response response;
    if (r.kind != Dialogs::Kind::Modal)
      return response;
    response.interact = [&](QDialog* dialog) {
      dialog->show();
      QApplication::processEvents();
      // Row 2 is the band "101"; its thickness, typed anew.
      grid->FocusCell(1, 2);
      key(grid, Qt::Key_F2);
      key(grid->InplaceEditor(), Qt::Key_Backspace);
      for (const QChar c : QString("1/32"))
        key(grid->InplaceEditor(), 0, QString(c));
      key(grid->InplaceEditor(), Qt::Key_Return);
      // Shown as the unit writes it, kept as typed.
      EXPECT_EQ(grid->Cells(1, 2), "1/16\"");
      EXPECT_EQ(CellLength(grid, 1, 2, 4), 8);
      Bands->btnBandSave->click();
      return dialog->result() == QDialog::Accepted ? Dialogs::mrOk : Dialogs::mrCancel;
    };
    return response;
  };
  MainForm->Kantiranje1Click();
  answer = nullptr;
  EXPECT_EQ(TakeMessages(), QStringList({"Bands"}));
  TMainForm& m = *MainForm;
  EXPECT_EQ(DimensionTextToInternal(4, m.BandTable[1][1]), 8);  // 1/32" is 0.79 mm
  EXPECT_EQ(DimensionTextToInternal(4, m.BandTable[1][3]), 254);

  // The next start reads the band as it was typed; a part takes it so.
  StopProgram();
  StartProgram();
  EXPECT_EQ(DimensionTextToInternal(4, MainForm->BandTable[1][1]), 8);
  MainForm->PartList->SetCell(1, 1, "10\"");
  MainForm->SetPartBandCells(6, 1, 1);
  EXPECT_EQ(CellLength(MainForm->PartList, 10, 1, 4), 8);
}

// The default sheet size shown at start is the stored size: a sheet added
// with it is 2800 x 2070 mm in every unit, not its rounded text (110 1/4"
// is 2800.35 mm).
TEST_F(UnitsInFilesTest, ASheetAddedWithTheDefaultSizeIsTheDefaultSheetInEveryUnit) {
  for (int unit = 0; unit <= 5; ++unit) {
    WriteFile("Config/lmox_settings.ini", QStringLiteral("[General]\r\nDimStyle=%1\r\n[Calculation]\r\n"
                                                         "DefSheetWidth=28000\r\nDefSheetHeight=20700\r\n")
                                              .arg(unit)
                                              .toLatin1());
    StartProgram();
    ASSERT_NE(MainForm, nullptr);
    TMainForm& m = *MainForm;
    EXPECT_EQ(m.Edit2->text(), lmoxunittostr(28000, unit, 2)) << unit;
    m.Edit4->setText("1");
    m.Edit4KeyPress(13);  // Enter
    ASSERT_EQ(m.SheetRowCount, 1) << unit;
    EXPECT_EQ(CellLength(m.TableList, 1, 1, unit), 28000) << unit;
    EXPECT_EQ(CellLength(m.TableList, 2, 1, unit), 20700) << unit;
    EXPECT_TRUE(TakeMessages().isEmpty()) << unit;
    StopProgram();
  }
}
