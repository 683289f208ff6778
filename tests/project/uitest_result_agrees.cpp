// What the job says about its result is the same on screen, in the
// statistics, in a saved file and in that file opened again: a changed part
// list takes every trace of a result away, an exchange file shows the
// figures a project file shows, the archive prices every file alike, and
// bands a job carries are shown.
#include "ProjectFixture.h"

#include "app/Dimension_tools.h"
#include "project/ArchiveBrowse.h"
#include "settings/dlgSettings.h"
#include "support/RegionalFormat.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QTextEdit>
#include <functional>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

class ResultAgreesTest : public ProjectFixture {
 protected:
  QStringList Statistics() const {
    QStringList out;
    for (const QLabel* label :
         {f->Label34, f->Label33, f->Label32, f->Label31, f->Label30, f->Label29, f->Label41, f->Label55})
      out << label->text();
    return out;
  }
  // A quantity typed into the part grid, as its cell editor ends.
  void TypeQuantity(int row, const QString& text) {
    bool canSelect = true;
    f->PartListSelectCell(3, row, canSelect);
    f->PartList->SetCell(3, row, text);
    ASSERT_TRUE(f->ValidatePartCell(3, row));
  }
  // The job as a user sees it after opening the file saved a moment ago.
  struct Said {
    QStringList stats;
    bool preview;
    int32_t placed;
  };
  Said Now() const { return {Statistics(), TabVisible(f->pag3), f->PlacedPartCount}; }
};

// After an automatic, a manual and an empty result, a part row added,
// changed, or the list cleared and entered anew: the result is gone from
// the statistics, the pages, the file and the file opened again. Unchanged,
// it is in all of them.
TEST_F(ResultAgreesTest, AChangedPartListLeavesNoResultAnywhere) {
  struct Result {
    const char* name;
    std::function<void()> make;
  };
  const Result results[] = {
      {"automatic",
       [this] {
         AddSheet("", "2800", "2070", "2");
         AddPart("A", "600", "400", "4");
         AddPart("B", "300", "200", "4");
         f->BStartAutoCalculation->click();
         ASSERT_EQ(f->PlacedPartCount, 8);
       }},
      {"manual",
       [this] {
         AddSheet("", "700", "500", "6");
         AddPart("A", "600", "400", "4");
         AddPart("B", "300", "50", "4");
         CalculateByHand();
         ASSERT_EQ(f->PlacedPartCount, 8);
       }},
      {"empty",
       [this] {
         AddSheet("", "1000", "500", "1");
         AddPart("A", "1500", "600", "4");
         f->BStartAutoCalculation->click();
         ASSERT_EQ(f->PlacedPartCount, 0);
         ASSERT_EQ(f->Label34->text(), "4");
       }},
  };
  struct Change {
    const char* name;
    std::function<void()> make;
    bool withdraws;
  };
  const Change changes[] = {
      {"nothing", [] {}, false},
      {"row added", [this] { AddPart("N", "500", "300", "1"); }, true},
      {"row changed", [this] { TypeQuantity(1, "3"); }, true},
      {"list cleared and entered anew",
       [this] {
         f->BClearPartsListClick();  // its question answered Yes
         ASSERT_EQ(f->PartRowCount, 0);
         TakeMessages();
         AddPart("C", "400", "300", "5");
         AddPart("D", "200", "100", "4");
       },
       true},
  };
  int n = 0;
  for (const Result& result : results) {
    for (const Change& change : changes) {
      SCOPED_TRACE(std::string(result.name) + ", " + change.name);
      NewJob();
      result.make();
      const Said before = Now();
      TakeMessages();
      change.make();
      EXPECT_TRUE(ShownMessages().isEmpty());
      const Said after = Now();
      const QString path = Project(QString("job%1.lmj").arg(++n));
      SaveAs(path);
      const QByteArray file = Bytes(path);
      Open(path);
      const Said opened = Now();
      EXPECT_TRUE(ShownMessages().filter(f->LanguageTexts[20]).isEmpty());
      if (change.withdraws) {
        EXPECT_EQ(after.stats, QStringList(8, QString()));
        EXPECT_FALSE(after.preview);
        EXPECT_EQ(after.placed, 0);
        EXPECT_FALSE(f->BAddSurplus->isEnabled());
        EXPECT_TRUE(file.contains("<elements count=\"0\"")) << file.toStdString();
        EXPECT_TRUE(file.contains("<offcuts count=\"0\""));
        EXPECT_TRUE(file.contains("<parts></parts>"));
        EXPECT_TRUE(file.contains("<used_parts></used_parts>"));
      } else {
        EXPECT_EQ(after.stats, before.stats);
        EXPECT_EQ(after.placed, before.placed);
      }
      // Opened again, the file says what the screen said.
      EXPECT_EQ(opened.stats, after.stats);
      EXPECT_EQ(opened.preview, after.preview);
      EXPECT_EQ(opened.placed, after.placed);
    }
  }
}

// A project written in millimetres where the decimal separator is a comma,
// read where it is a point, in fractions of an inch: opening it as a project
// and importing the same bytes as an exchange file show the same figures,
// worked out here, whether stored results are shown or not; Save As keeps
// them.
TEST_F(ResultAgreesTest, ImportXmlShowsTheStatisticsOpenShows) {
  const QString lmj = Project("partner.lmj");
  const QString xml = Project("partner.xml");
  QStringList written;
  {
    RegionalFormat comma(',');
    f->AreaStyle = AreaUnit::SquareMetre;
    MakeJob();
    written = Statistics();
    SaveAs(lmj);
  }
  ASSERT_TRUE(written[3].contains(',')) << written[3].toStdString();  // the part area
  Write(xml, Bytes(lmj));
  RegionalFormat point('.');
  for (bool loadSema : {false, true}) {
    SCOPED_TRACE(loadSema ? "stored results not shown" : "stored results shown");
    NewJob();
    f->DimStyle = DimensionUnit::FractionalInch;
    f->LoadSema = loadSema;
    Open(lmj);
    const QStringList opened = Statistics();
    EXPECT_EQ(opened[0], "7");
    EXPECT_FALSE(opened[3].contains(',')) << opened[3].toStdString();
    EXPECT_FALSE(opened[6].contains(',')) << opened[6].toStdString();
    EXPECT_NE(opened[6], written[6]);
    EXPECT_TRUE(opened[6].endsWith(QChar(0x22))) << opened[6].toStdString() << ": not in inches";

    NewJob();
    files << xml;
    f->fromXMLClick();
    EXPECT_EQ(Statistics(), opened);
    EXPECT_EQ(TabVisible(f->pag3), !loadSema);
    const QString saved = Project("saved.lmj");
    SaveAs(saved);
    EXPECT_TRUE(Bytes(saved).contains("<cut_length>" + opened[6].toUtf8() + "</cut_length>"));
  }
}

// The same job saved while the area was shown in m², cm², in² and ft², at
// one price: the archive gives the four files one amount, in every area
// unit it shows.
TEST_F(ResultAgreesTest, TheArchivePricesAJobAlikeInEveryAreaUnit) {
  RegionalFormat point('.');
  AddSheet("Oak", "2800", "2070", "3");
  AddSheet("", "1000", "500", "1");
  AddPart("A", "600", "400", "1");
  const QString folder = ProgramDir() + "/Projects/archive";
  QDir().mkpath(folder);
  f->AreaStyle = AreaUnit::SquareMetre;
  FSettings->areastyle_combo->setCurrentIndex(AreaUnit::SquareMetre);
  f->Price1 = 10;
  const int units[] = {AreaUnit::SquareMetre, AreaUnit::SquareCentimetre, AreaUnit::SquareInch,
                       AreaUnit::SquareFoot};
  for (int unit : units) {
    FSettings->areastyle_combo->setCurrentIndex(unit);
    ASSERT_EQ(f->AreaStyle, unit);
    SaveAs(folder + QString("/job%1.lmj").arg(unit));
  }
  EXPECT_FLOAT_EQ(f->Price1, float(10 * 0.3048 * 0.3048));  // per ft², as the bill prices it
  TakeMessages();
  for (int shown : {0, 1, 2, 3, 4, 5}) {
    SCOPED_TRACE(shown);
    FSettings->areastyle_combo->setCurrentIndex(shown);
    f->PageControl1->setCurrentWidget(f->TabMain);
    f->PageControl1->setCurrentWidget(f->Arhiva);
    f->DirectoryListBox1->SetDirectory(folder);
    QApplication::processEvents();
    ASSERT_EQ(f->ArchiveRowCount, 4);
    for (int r = 1; r <= 4; ++r)
      EXPECT_EQ(f->StringGrid3->Cells(3, r), "178.88") << r;
    EXPECT_EQ(f->Label17->text(), "715.52");
    // The price shown is per the area unit shown, and makes the amount
    // within the rounding of the area shown.
    const double area = StrToFloat(f->StringGrid3->Cells(1, 1).section(' ', 0, 0));
    const double price = StrToFloat(f->StringGrid3->Cells(2, 1));
    EXPECT_NEAR(area * price, 178.88, price * 0.005 + 0.005);
  }
  EXPECT_TRUE(TakeMessages().isEmpty());
}

// With edge banding off, a job whose part rows carry bands is opened or
// imported with its bands shown: the band columns and the band entry.
TEST_F(ResultAgreesTest, BandsAJobCarriesAreShownWithBandingOff) {
  AddSheet("", "2800", "2070", "1");
  AddPart("A", "600", "400", "2");
  AddPart("B", "500", "300", "1");
  f->PartList->SetCell(6, 1, "ABS");
  f->PartList->SetCell(10, 1, "2");
  const QString banded = Project("banded.lmj");
  SaveAs(banded);
  files << Project("banded.xml");
  f->toXMLClick();
  f->PartList->SetCell(6, 1, "-");
  f->PartList->SetCell(10, 1, "0");
  const QString plain = Project("plain.lmj");
  SaveAs(plain);

  struct Case {
    const char* name;
    std::function<void()> open;
    bool bands;
  };
  const Case cases[] = {
      {"a project without bands", [&] { Open(plain); }, false},
      {"a project with bands", [&] { Open(banded); }, true},
      {"an exchange file with bands",
       [&] {
         files << Project("banded.xml");
         f->fromXMLClick();
       },
       true},
      {"a project with bands added to one without",
       [&] {
         Open(plain);
         files << banded;
         f->Dodaj1Click();
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewJob();
    f->EdgeBanding = false;
    f->EnableBandEntry();
    f->LayoutPartList();
    c.open();
    EXPECT_TRUE(ShownMessages().isEmpty());
    EXPECT_EQ(f->EdgeBanding, c.bands);
    EXPECT_EQ(f->Edit16->isVisibleTo(f), c.bands);
    EXPECT_EQ(f->ComboBox2->isEnabled(), c.bands);
    for (int col = 6; col <= 9; ++col)
      EXPECT_EQ(!f->PartList->isColumnHidden(col), c.bands) << col;
  }
}
