// A change of unit, area unit or report font shows the results again only
// where there are results: an opened job without one stays quiet, and a job
// with one is shown in the new unit, its statistics, report and bill in one
// unit, a band price that does not read named and priced as 0.
#include "SettingsFixture.h"
#include "app/Dimension_tools.h"
#include "app/lmoxMain.h"
#include "platform/StringGrid.h"
#include "report/ReportText.h"
#include "settings/BandFile.h"
#include "settings/dlgSettings.h"
#include "support/Files.h"
#include "support/RegionalFormat.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>

namespace {

QByteArray RealWindowData(const char* name) {
  return ReadAll(QStringLiteral(LUMORA_SOURCE_DIR "/tests/realwindow/data/") + name);
}

class UnitResultsTest : public SettingsFixture {
 protected:
  void StartInMm(const QStringList& arguments = {}) {
    WriteFile("Config/lmox_settings.ini", "[General]\r\nDimStyle=0\r\nAreaStyle=2\r\n[IO]\r\nLoadSema=0\r\n");
    StartProgram(arguments);
    ASSERT_NE(MainForm, nullptr);
    ASSERT_EQ(MainForm->DimStyle, 0);
  }
  // Options > Settings, the change, O.K.
  void InSettings(const std::function<void(TFSettings&)>& change) { ChangeInSettingsDialog(change); }
  static void Unit(TFSettings& s, int unit) { s.MeasurementRadioGroup->Item(unit)->click(); }
  static void AreaUnit(TFSettings& s, int unit) { s.areastyle_combo->setCurrentIndex(unit); }
  // File > Open with the file chosen in the file dialog.
  void OpenFromMenu(const QString& path) {
    answer = [path](const Dialogs::Request& r) {
      Dialogs::Response response;
      if (r.kind == Dialogs::Kind::OpenFile)
        response.fileName = path;
      return response;
    };
    MainForm->Ucitaj1Click();
    answer = nullptr;
  }
  bool TabShown(QWidget* page) const {
    return MainForm->PageControl1->isTabVisible(MainForm->PageControl1->indexOf(page));
  }
  // What the user sees of the statistics: every title and value.
  QStringList Statistics() const {
    const TMainForm& m = *MainForm;
    QStringList shown;
    for (const QLabel* l : {m.Label34, m.Label33, m.Label32, m.Label31, m.Label26, m.Label30, m.Label27,
                            m.Label29, m.Label28, m.Label41, m.Label40, m.Label55, m.Label54})
      shown << l->text();
    return shown;
  }
  // Message boxes shown since the last call (no dialogs or forms).
  QStringList Boxes() {
    QStringList shown;
    for (const Dialogs::Request& r : Dialogs::History())
      if (r.kind <= Dialogs::Kind::Plain)
        shown << r.text;
    Dialogs::ClearHistory();
    return shown;
  }
};

}  // namespace

// An opened job with parts and stored statistics but no layout: no unit,
// area unit or font change says that its parts could not be placed.
TEST_F(UnitResultsTest, AJobWithoutAResultIsNotDisplayedAgain) {
  WriteFile("Projects/job.lmj", RealWindowData("banded.lmj"));
  const QString path = ProgramDir() + "/Projects/job.lmj";
  StartInMm({path});
  TMainForm& m = *MainForm;
  for (int opened = 0; opened < 2; ++opened) {
    SCOPED_TRACE(opened == 0 ? "from the command line" : "from File > Open");
    if (opened == 1) {
      InSettings([](TFSettings& s) { Unit(s, 0); });
      OpenFromMenu(path);
    }
    ASSERT_EQ(m.PartRowCount, 2);
    ASSERT_EQ(m.PlacedPartCount, 0);
    TakeMessages();
    InSettings([](TFSettings& s) {
      Unit(s, 1);
      AreaUnit(s, 1);
      Unit(s, 4);
      AreaUnit(s, 4);
    });
    EXPECT_EQ(Boxes(), QStringList());
    EXPECT_EQ(m.DimStyle, 4);
    // The stored figures are worked out in the units now in force.
    EXPECT_EQ(m.Label34->text(), "6");
    EXPECT_EQ(m.Label40->text(), m.LanguageTexts[56] + " (in)");
    EXPECT_EQ(m.Label26->text(), m.LanguageTexts[53] + " (" + AreaUnitSuffix(4) + ")");
    EXPECT_FALSE(TabShown(m.pag3));
  }
  // The report font too.
  TakeMessages();
  answer = [](const Dialogs::Request& r) {
    Dialogs::Response response;
    if (r.kind == Dialogs::Kind::Font) {
      response.font = QFont("Courier New", 11);
      response.result = Dialogs::mrOk;
    }
    return response;
  };
  FSettings->Button2->click();
  answer = nullptr;
  EXPECT_EQ(m.StatFontSize, 11);
  EXPECT_EQ(Boxes(), QStringList());
}

// A job with a result is shown again in the new unit: the figures under
// titles of the same unit, the commands a result enables still on, the
// preview tab as it was.
TEST_F(UnitResultsTest, AJobWithAResultIsShownInTheNewUnit) {
  WriteFile("Projects/result.lmj", RealWindowData("banded_result.lmj"));
  StartInMm({ProgramDir() + "/Projects/result.lmj"});
  TMainForm& m = *MainForm;
  ASSERT_GT(m.PlacedPartCount, 0);
  ASSERT_TRUE(TabShown(m.pag3));
  EXPECT_EQ(Boxes(), QStringList());
  const QString cutMm = m.Label41->text();
  const int64_t cut = DimensionTextToInternal(0, cutMm);
  ASSERT_GT(cut, 0);
  m.PageControl1->setTabVisible(m.PageControl1->indexOf(m.pag3), false);
  m.Print1->setEnabled(false);

  InSettings([](TFSettings& s) { Unit(s, 1); });
  EXPECT_EQ(Boxes(), QStringList());
  EXPECT_EQ(m.Label41->text(), ReportText::LengthText(cut, 1));
  EXPECT_EQ(m.Label40->text(), m.LanguageTexts[56] + " (cm)");
  EXPECT_TRUE(m.Print1->isEnabled());
  EXPECT_FALSE(TabShown(m.pag3));
  EXPECT_TRUE(m.RichEdit1->toPlainText().contains(ReportText::LengthText(cut, 1) + " cm"));

  m.Print1->setEnabled(false);
  InSettings([](TFSettings& s) { AreaUnit(s, 0); });
  EXPECT_EQ(m.Label26->text(), m.LanguageTexts[53] + " (" + AreaUnitSuffix(0) + ")");
  EXPECT_TRUE(m.Print1->isEnabled());
  EXPECT_FALSE(TabShown(m.pag3));
}

// Edges without band stored as empty cells, as earlier versions write them:
// a unit change and back says nothing and leaves the empty cells empty, and
// the saved file holds every other length exactly, in every unit and with
// either decimal separator.
TEST_F(UnitResultsTest, EmptyBandCellsConvertToEmptyCellsWithoutAWord) {
  const QByteArray original = ReadAll(QStringLiteral(LUMORA_TEST_DATA "/empty_band_cells.lmj"));
  // Every length of a project file, read in the unit the file names.
  const auto lengths = [](const QByteArray& bytes) {
    const QString xml = QString::fromUtf8(bytes);
    const int unit = QRegularExpression("<measure>(\\d)</measure>").match(xml).captured(1).toInt();
    QStringList texts;
    QRegularExpressionMatchIterator it =
        QRegularExpression("<(?:len|wid)>([^<]*)<|th=\"([^\"]*)\"").globalMatch(xml);
    while (it.hasNext()) {
      const QRegularExpressionMatch match = it.next();
      const QString text = match.captured(1) + match.captured(2);
      texts << (text.isEmpty() ? "<empty>"
                               : QString::number(FileDimensionTextToInternal(
                                     unit, QString(text).replace("&quot;", "\""))));
    }
    return texts;
  };
  const QStringList expected = lengths(original);
  ASSERT_EQ(expected.size(), 16);
  ASSERT_EQ(expected.count("<empty>"), 6);
  ASSERT_EQ(expected.count("-1"), 0);

  for (const QChar separator : {QChar('.'), QChar(',')}) {
    RegionalFormat format(separator);
    for (int unit = 1; unit <= 5; ++unit) {
      SCOPED_TRACE("unit " + std::to_string(unit) + ", '" + char(separator.unicode()) + "'");
      WriteFile("Projects/job.lmj", original);
      StartInMm({ProgramDir() + "/Projects/job.lmj"});
      TMainForm& m = *MainForm;
      TakeMessages();
      InSettings([unit](TFSettings& s) { Unit(s, unit); });
      EXPECT_EQ(Boxes(), QStringList());
      EXPECT_EQ(m.PartList->Cells(10, 1), "");
      EXPECT_EQ(m.PartList->Cells(12, 2), "");
      m.SaveToFileLMOX(ProgramDir() + "/Projects/in_unit.lmj", m.ProjectTemplate());
      EXPECT_EQ(lengths(ReadFile("Projects/in_unit.lmj")), expected);

      InSettings([](TFSettings& s) { Unit(s, 0); });
      EXPECT_EQ(Boxes(), QStringList());
      m.SaveToFileLMOX(ProgramDir() + "/Projects/back.lmj", m.ProjectTemplate());
      EXPECT_EQ(lengths(ReadFile("Projects/back.lmj")), expected);
      EXPECT_EQ(m.PartList->Cells(1, 1), QString("600.5").replace('.', separator));
      StopProgram();
    }
  }
}

// The band price of band type 101 mistyped in the band file, a project in
// fractional inches with a result opened at the start in millimetres: the
// box names the band type and the file, the statistics are figures of the
// unit their titles name, the report and the bill are whole.
TEST_F(UnitResultsTest, AnUnreadableBandPriceIsNamedAndTheReportIsWhole) {
  QByteArray bands = ReadAll(QStringLiteral(LUMORA_RESOURCES "/Config/bands.lmb"));
  ASSERT_TRUE(bands.contains("\r\n0.0005\r\n"));
  bands.replace("\r\n0.0005\r\n", "\r\n0;0005\r\n");
  WriteFile("Config/bands.lmb", bands);
  WriteFile("Projects/inch.lmj", RealWindowData("inch_result.lmj"));
  StartInMm({ProgramDir() + "/Projects/inch.lmj"});
  TMainForm& m = *MainForm;
  ASSERT_GT(m.PlacedPartCount, 0);

  const QStringList shown = Boxes();
  ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
  EXPECT_EQ(shown[0], m.LanguageTexts[555].arg("101", QDir::toNativeSeparators(BandFile::PathIn(m.ConfigDir)),
                                               "0;0005"));
  EXPECT_TRUE(TabShown(m.pag3));
  // Titles and figures in millimetres; none of the file's inches is left.
  for (const QLabel* value : {m.Label41, m.Label55}) {
    EXPECT_FALSE(value->text().contains('"')) << value->text().toStdString();
    EXPECT_GT(DimensionTextToInternal(0, value->text()), 0) << value->text().toStdString();
  }
  EXPECT_EQ(m.Label40->text(), m.LanguageTexts[56] + " (mm)");
  EXPECT_EQ(m.Label54->text(), m.LanguageTexts[57] + " (mm)");
  // The report ends with its summary, the bill prices the band as 0.
  const QString report = m.RichEdit1->toPlainText();
  EXPECT_TRUE(report.contains(m.LanguageTexts[46] + ":")) << report.toStdString();
  EXPECT_TRUE(report.trimmed().endsWith(m.LanguageTexts[57] + " " + m.Label55->text() + " mm"))
      << report.toStdString();
  const QString bill = m.RichEdit2->toPlainText();
  EXPECT_TRUE(bill.contains(m.LanguageTexts[190] + ": 101 " + m.Label55->text() + " * 0;0005 = 0"))
      << bill.toStdString();

  // Every later display names it again and shows whole figures.
  const QString cut = m.Label41->text();
  InSettings([](TFSettings& s) { AreaUnit(s, 4); });
  EXPECT_EQ(Boxes(), shown);
  EXPECT_EQ(m.Label26->text(), m.LanguageTexts[53] + " (" + AreaUnitSuffix(4) + ")");
  EXPECT_EQ(m.Label41->text(), cut);
  EXPECT_TRUE(m.RichEdit1->toPlainText().contains(m.LanguageTexts[46] + ":"));
}
