// Behaviours of the report writer beyond the two golden results: the
// aligned tables, empty results, yields, banding, failures and totals
// beyond 32 bits.
#include "support_report.h"

#include "app/Dimension_tools.h"
#include "report/ReportText.h"

#include <gtest/gtest.h>

namespace {

struct Outcome {
  TestSource source;
  uint32_t placed = 0;
  QStringList Report() const { return source.report.Texts(); }
  QStringList Bill() const { return source.bill.Texts(); }
};

void Build(Outcome& run, const ReportInput& input) {
  run.source.input = input;
  ReportWriter writer(run.source);
  writer.Build();
  run.placed = writer.PlacedCount;
}

// The lines of the report that start with `prefix`.
QStringList Starting(const QStringList& lines, const QString& prefix) {
  QStringList found;
  for (const QString& line : lines)
    if (line.startsWith(prefix))
      found << line;
  return found;
}

TEST(ReportHeader, AlignedRowsInCentimetres) {
  JobBuilder job(1, 1);
  job.input.SheetRows = {{"280.5", "207", "Oak"}, {"10", "10", "unused"}, {"183.25", "92.5", ""}};
  job.input.SheetRowUseCount = {2, 0, 1};
  Outcome run;
  Build(run, job.input);
  const QStringList report = run.Report();
  ASSERT_GE(report.size(), 7);
  EXPECT_EQ(report.mid(0, 7), QStringList({"  T39", " ", "  T52", "  ----------------",
                                           "    1.   280.50 x  207.0 cm (x2)  'Oak'",
                                           "    2.   183.25 x   92.5 cm (x1) ", " "}));
  // Title and heading are bold and raised; bold stays, heights come back.
  const auto& lines = run.source.report.lines;
  EXPECT_EQ(lines[0].style, (ReportLineStyle{true, 3}));
  EXPECT_EQ(lines[1].style, (ReportLineStyle{true, 0}));
  EXPECT_EQ(lines[2].style, (ReportLineStyle{true, 2}));
  EXPECT_EQ(lines[4].style, (ReportLineStyle{true, 0}));
}

TEST(ReportHeader, RowNumbersBeyondThreeDigitsGetNoBlank) {
  JobBuilder job(0, 0);
  for (int i = 0; i < 1000; ++i) {
    job.input.SheetRows.push_back({"100", "50", ""});
    job.input.SheetRowUseCount.push_back(1);
  }
  Outcome run;
  Build(run, job.input);
  EXPECT_EQ(run.Report().value(4 + 998), "  999. 100 x  50 mm (x1) ");
  EXPECT_EQ(run.Report().value(4 + 999), "  1000. 100 x  50 mm (x1) ");
}

TEST(ReportBuild, NoLayoutWritesHeaderSummaryAndEmptyStatistics) {
  JobBuilder job(0, 2);
  job.SheetRow(28000, 20700, "", 0);
  job.BandType("-", 0, 0, "0");
  job.BandType("101", 20, 0, "1");
  job.PartRow(6000, 4000, 2, "", {"-", "-", "-", "-"});
  job.input.PartsToPlace = 2;
  Outcome run;
  Build(run, job.input);
  EXPECT_EQ(run.placed, 0u);
  EXPECT_EQ(run.Report(), QStringList({"  T39", " ", "  T52", "  ----------------", " ", " ",
                                       "  T46:", "  " + QString(51, '-'), "  T50 2", "  T51 0", "  T52 0",
                                       QString::fromUtf8("  T53 0 m²"), "  T54 %", "  T55  %", "  T56 0 mm",
                                       "  T57 0 mm"}));
  EXPECT_EQ(run.Bill(), QStringList({"  T48", "  -------------------",
                                     QString::fromUtf8("  (0 m² - 0 m²) * 0 = 0"), " "}));
  const ReportStatistics& s = run.source.statistics;
  EXPECT_EQ(s.Label30, "");
  EXPECT_EQ(s.Label29, "");
  EXPECT_EQ(s.Label55, "0");
  EXPECT_EQ(s.Label41, "0");
}

// Rows 4 and 7 on a layout cut three times; row 7 banded on its length edges.
TEST(ReportParts, RowsInListOrderWithNetSizes) {
  JobBuilder job(0, 0);
  job.SheetRow(28000, 20700, "", 3);
  for (int r = 1; r <= 7; ++r)
    job.PartRow(1000, 1000, 1, "");
  job.input.PartRows[3] = {"600.0", "400.0", "2", "AB", {"-", "-", "-", "-"}, {"0", "0", "0", "0"}};
  job.input.PartRows[6] = {"1200.0", "80.5", "1", "", {"b", "b", "-", "-"}, {"2.0", "2.0", "0", "0"}};
  for (int i = 0; i < 3; ++i)
    job.UsedSheet(1);
  job.Place(1, 7);
  job.Place(1, 4, 2);
  job.Place(1, 99);  // no such part row: ignored
  job.Group(1, 3);
  Outcome run;
  Build(run, job.input);
  const QStringList parts = Starting(run.Report(), "      ");
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts[0], "      1.   600.0 x  400.0 mm (x2)     'AB'");
  EXPECT_EQ(parts[1], "      2.  1200.0 x   80.5 mm (x1)" + QString(9, ' '));
  EXPECT_EQ(run.placed, 9u);
  // Part area of one sheet times three, and the cut length from the perimeters.
  const uint64_t area = 2ull * 6000 * 4000 + 12000ull * 765;
  EXPECT_EQ(run.source.statistics.Label31, AreaToText(area * 3, 0, false));
  const int64_t edges = 2 * (6000 + 4000) * 2 * 3 + 2 * (12000 + 765) * 1 * 3;
  EXPECT_EQ(run.source.statistics.Label41, lmoxunittostr(int32_t(edges / 2 - 3 * (28000 + 20700)), 0, 2));
}

// Net area of one 1000 x 500 mm part by its band thickness cells (columns 10 to 13).
TEST(ReportParts, BandPairsWithEmptyOrUnreadableCells) {
  struct Case {
    QString thickness[4];
    const char* area;  // mm²
  };
  const Case cases[] = {
      {{"2.0", "2.0", "0", "0"}, "496000"},  // the width loses both length-edge bands
      {{"2.0", "", "0", "0"}, "498000"},     // an empty cell is an edge without band
      {{"2.0", "x", "0", "0"}, "500000"},    // an unreadable cell drops its pair
      {{"0", "0", "1.5", "1.5"}, "498500"},  // the length loses the width-edge bands
  };
  for (const Case& c : cases) {
    JobBuilder job(0, 0);
    job.SheetRow(28000, 20700, "", 1);
    job.PartRow(10000, 5000, 1, "");
    for (int e = 0; e < 4; ++e)
      job.input.PartRows[0].BandThickness[e] = c.thickness[e];
    job.UsedSheet(1);
    job.Place(1, 1);
    job.Group(1, 1);
    Outcome run;
    Build(run, job.input);
    EXPECT_EQ(run.source.statistics.Label31, c.area) << c.thickness[1].toStdString();
  }
}

TEST(ReportParts, WideCountAndInitialsGetNoBlank) {
  JobBuilder job(0, 0);
  job.SheetRow(28000, 20700, "", 1);
  job.PartRow(2000, 1000, 100, "ABCDEFGHIJ");
  job.UsedSheet(1);
  job.Place(1, 1, 100);
  job.Group(1, 1);
  Outcome run;
  Build(run, job.input);
  EXPECT_EQ(Starting(run.Report(), "      "), QStringList({"      1. 200 x 100 mm(x100)'ABCDEFGHIJ'"}));
}

// The area column is one wider than its longest text, decimals not counted in.
TEST(ReportOffcuts, DecimalAlignmentOnlyWithADecimalPoint) {
  for (QChar separator : {QChar('.'), QChar(',')}) {
    RegionalFormat scope(separator);
    JobBuilder job(0, 0);
    job.SheetRow(28000, 20700, "", 1);
    job.PartRow(2000, 1000, 1, "");
    job.UsedSheet(1);
    job.Place(1, 1);
    job.Offcut(1, 0, 0, 125, 1005);
    job.Offcut(1, 0, 0, 1000, 1000);
    job.Group(1, 1);
    job.input.UsableOffcutMinLength = 1000;
    Outcome run;
    Build(run, job.input);
    const QStringList offcuts = Starting(run.Report(), "      ");
    ASSERT_EQ(offcuts.size(), 3);
    if (separator == '.') {
      EXPECT_EQ(offcuts[1], QString::fromUtf8("      1.  12.5 x  100.5 mm = 1256.25 mm²"));
      EXPECT_EQ(offcuts[2], QString::fromUtf8("      2. 100.0 x  100.0 mm =10000.00 mm²T44"));
    } else {
      EXPECT_EQ(offcuts[1], QString::fromUtf8("      1. 12,5 x 100,5 mm = 1256,25 mm²"));
      EXPECT_EQ(offcuts[2], QString::fromUtf8("      2.  100 x   100 mm =   10000 mm²T44"));
    }
  }
}

TEST(ReportOffcuts, UsableFromTheLengthThresholdOnBothSides) {
  JobBuilder job(0, 2);
  job.SheetRow(28000, 20700, "", 1);
  job.PartRow(2000, 1000, 1, "");
  job.UsedSheet(1);
  job.Place(1, 1);
  job.Offcut(1, 0, 0, 600, 600);
  job.Offcut(1, 0, 0, 599, 600);
  job.Offcut(1, 0, 0, 600, 599);
  job.Group(1, 2);
  job.input.UsableOffcutMinLength = 600;
  Outcome run;
  Build(run, job.input);
  const QStringList offcuts = Starting(run.Report(), "      ").mid(1);
  ASSERT_EQ(offcuts.size(), 3);
  EXPECT_TRUE(offcuts[0].endsWith("T44"));
  EXPECT_FALSE(offcuts[1].endsWith("T44"));
  EXPECT_FALSE(offcuts[2].endsWith("T44"));
  // Only the usable one, counted on both sheets of the layout, leaves the bill's net area.
  EXPECT_TRUE(run.Bill()[2].contains(QString::fromUtf8("- 0.007 m²)")));
}

// A result written out of sheet order: each layout lists its own parts and
// offcuts, the offcuts in the order they were written, whether the sheet
// numbers lie close together or far apart.
TEST(ReportOffcuts, EachLayoutListsItsOwnInTheOrderWritten) {
  for (const int32_t farSheet : {2, 100000}) {
    SCOPED_TRACE(farSheet);
    JobBuilder job(0, 0);
    job.SheetRow(28000, 20700, "", 1);
    job.PartRow(2000, 1000, 1, "");
    job.PartRow(500, 500, 1, "");
    for (int32_t s = 1; s <= farSheet; ++s)
      job.UsedSheet(1);
    job.Place(farSheet, 2);
    job.Place(1, 1);
    job.Offcut(farSheet, 0, 0, 3000, 3000);
    job.Offcut(1, 0, 0, 1000, 1000);
    job.Offcut(farSheet, 0, 0, 2000, 2000);
    job.Offcut(1, 0, 0, 4000, 4000);
    job.Group(1, 1);
    job.Group(farSheet, 1);
    Outcome run;
    Build(run, job.input);
    QStringList lines;
    for (const QString& line : Starting(run.Report(), "      "))
      lines << line.simplified().section(' ', 1, 3);
    EXPECT_EQ(lines,
              QStringList({"200 x 100", "100 x 100", "400 x 400", "50 x 50", "300 x 300", "200 x 200"}));
  }
}

// Yield of a layout: part area over the whole sheet, exact, whatever the repeat count.
TEST(ReportYield, ExactAndIndependentOfTheRepeatCount) {
  struct Case {
    int32_t sheetLength, sheetWidth, partLength, partWidth, repeat;
    const char* yield;
  };
  const Case cases[] = {
      {28500, 20700, 30000, 15000, 1, "76.28"},  // 4,500,000 mm² on 2850 x 2070 mm
      {28500, 20700, 30000, 15000, 5, "76.28"},
      {28500, 20700, 28500, 20700, 1, "100"},  // a full sheet
      {30, 30, 30, 30, 2, "100"},              // smaller than the old 1000-unit scale
      {0, 0, 30, 30, 1, "0"},                  // a sheet without area gives no division by zero
  };
  for (const Case& c : cases) {
    JobBuilder job(0, 0);
    job.SheetRow(c.sheetLength, c.sheetWidth, "", c.repeat);
    job.PartRow(c.partLength, c.partWidth, 1, "");
    job.UsedSheet(1);
    job.Place(1, 1);
    job.Group(1, c.repeat);
    Outcome run;
    Build(run, job.input);
    EXPECT_EQ(run.source.statistics.Label29, c.yield) << c.sheetLength << " " << c.repeat;
    EXPECT_EQ(run.source.statistics.Label30, c.yield);
  }
}

TEST(ReportYield, AverageIsThePlainMeanOverDistinctLayouts) {
  JobBuilder job(0, 0);
  job.SheetRow(10000, 10000, "", 4);
  job.PartRow(9000, 10000, 3, "");
  job.PartRow(6000, 10000, 1, "");
  for (int i = 0; i < 4; ++i)
    job.UsedSheet(1);
  job.Place(1, 1);
  job.Place(4, 2);
  job.Group(1, 3);
  job.Group(4, 1);
  Outcome run;
  Build(run, job.input);
  EXPECT_EQ(run.source.statistics.Label30, "75");
  EXPECT_EQ(run.source.statistics.Label29, "60");
  EXPECT_TRUE(run.Report().contains("  T54 75 %"));
  EXPECT_TRUE(run.Report().contains("  T55 60 %"));
}

// Band amounts are rounded to cents, half away from zero.
TEST(ReportBill, BandLengthsAndAmounts) {
  struct Case {
    int32_t length, quantity, extra;
    const char* price;
    const char* line;
  };
  const Case cases[] = {
      {6000, 3, 200, "1", "  T190: 101 3720 * 1 = 3720"},  // 3 x 2 x 620 mm
      {6000, 3, 200, "0.0125", "  T190: 101 3720 * 0.0125 = 46.5"},
      {50, 1, 0, "0.0125", "  T190: 101 10 * 0.0125 = 0.13"},
      {50, 1, 0, "0.004", "  T190: 101 10 * 0.004 = 0.04"},
      {50, 1, 0, "0.0004", "  T190: 101 10 * 0.0004 = 0"},
      {6000, 3, 200, "0,0125", "  T190: 101 3720 * 0,0125 = 46.5"},  // written with a comma
  };
  for (const Case& c : cases) {
    JobBuilder job(0, 0);
    job.BandType("-", 0, 0, "0");
    job.BandType("101", 20, c.extra, c.price);
    job.PartRow(c.length, 1000, c.quantity, "", {"101", "101", "-", "-"});
    Outcome run;
    Build(run, job.input);
    EXPECT_EQ(run.Bill().mid(4), QStringList({"  T57", "  -------------------", c.line})) << c.price;
  }
}

// The sheet line prices the area it shows: the price is per unit of that
// area, square metres or square feet alike.
TEST(ReportBill, SheetLineIsTheAreaShownTimesThePrice) {
  struct Case {
    int32_t areaStyle;
    const char* line;
  };
  const Case cases[] = {
      {AreaUnit::SquareMetre, "  (2.977 m² - 0.149 m²) * 2.5 = 7.07"},
      {AreaUnit::SquareFoot, "  (32.04 ft² - 1.6 ft²) * 2.5 = 76.1"},
  };
  for (const Case& c : cases) {
    JobBuilder job(0, c.areaStyle);
    job.SheetRow(24400, 12200, "", 1);
    job.PartRow(12000, 12000, 1, "");
    job.UsedSheet(1);
    job.Place(1, 1);
    job.Offcut(1, 0, 0, 4000, 3725);
    job.Group(1, 1);
    job.input.UsableOffcutMinLength = 600;
    job.input.Price1 = 2.5f;
    Outcome run;
    Build(run, job.input);
    EXPECT_EQ(run.Bill().value(2), QString::fromUtf8(c.line));
  }
}

TEST(ReportBill, NoBandTypeAndUnusedTypesWriteNoBanding) {
  JobBuilder job(0, 0);
  job.BandType("-", 0, 0, "0");
  job.BandType("101", 20, 0, "1");
  job.PartRow(6000, 4000, 2, "");  // every edge "-", the no-band type
  Outcome run;
  Build(run, job.input);
  EXPECT_EQ(run.Bill().size(), 4);
  EXPECT_EQ(run.source.statistics.Label55, "0");
}

TEST(ReportBill, LoopEndsAtTheTableEnd) {
  JobBuilder job(0, 0);
  for (int b = 0; b <= MaxBandTypes; ++b)
    job.BandType("B" + QString::number(b), 0, 0, "1");
  job.PartRow(6000, 4000, 1, "", {"B49", "-", "B50", "-"});
  Outcome run;
  Build(run, job.input);
  EXPECT_EQ(Starting(run.Bill(), "  T190"), QStringList({"  T190: B49 600 * 1 = 600"}));
}

TEST(ReportBill, UnreadableQuantityStopsTheRest) {
  JobBuilder job(0, 0);
  job.BandType("101", 20, 0, "1");
  job.PartRow(6000, 4000, 1, "", {"101", "-", "-", "-"});
  job.input.PartRows[0].Quantity = "2x";
  Outcome run;
  run.source.input = job.input;
  ReportWriter writer(run.source);
  EXPECT_THROW(writer.Build(), EConvertError);
  EXPECT_FALSE(run.source.statisticsShown);
  EXPECT_TRUE(Starting(run.Report(), "  T46").isEmpty());  // no summary
  EXPECT_EQ(run.Bill().value(0), "  T48");
}

// A band price that does not read is priced as 0 and named; the bill, the
// summary and the statistics are written whole. A band type nobody uses is
// not read, so not named.
TEST(ReportBill, UnreadablePriceIsPricedAsZeroAndNamed) {
  for (const bool withText : {true, false}) {
    JobBuilder job(0, 0);
    job.BandType("101", 20, 0, "0;0005");
    job.BandType("102", 20, 0, "0.35 EUR");
    job.BandType("103", 20, 0, "2");
    job.PartRow(6000, 4000, 1, "", {"101", "-", "103", "-"});
    Outcome run;
    run.source.input = job.input;
    ReportWriter writer(run.source);
    writer.WithText = withText;
    writer.Build();
    ASSERT_EQ(writer.UnreadBandPrices.size(), 1u);
    EXPECT_EQ(writer.UnreadBandPrices[0].Code, "101");
    EXPECT_EQ(writer.UnreadBandPrices[0].Price, "0;0005");
    EXPECT_TRUE(run.source.statisticsShown);
    EXPECT_EQ(run.source.statistics.Label55, "1000");
    if (!withText)
      continue;
    EXPECT_EQ(Starting(run.Bill(), "  T190"),
              QStringList({"  T190: 101 600 * 0;0005 = 0", "  T190: 103 400 * 2 = 800"}));
    EXPECT_EQ(Starting(run.Report(), "  T57"), QStringList({"  T57 1000 mm"}));
  }
}

// Cut lengths and band lengths beyond the 32-bit range keep their value.
TEST(ReportTotals, CutLengthBeyond32Bits) {
  JobBuilder job(0, 0);
  job.SheetRow(28000, 20700, "", 5000);
  job.PartRow(28000, 207, 100, "");
  for (int i = 0; i < 5000; ++i)
    job.UsedSheet(1);
  job.Place(1, 1, 100);
  job.Group(1, 5000);
  Outcome run;
  Build(run, job.input);
  EXPECT_EQ(run.placed, 500000u);
  EXPECT_EQ(run.source.statistics.Label41, "1386000000");
  EXPECT_EQ(run.source.statistics.Label32, "5000");
}

TEST(ReportText, LengthsBeyond32BitsFollowTheUnitRules) {
  const int64_t half = 2540000127;  // 10,000,000.5 inches
  struct Case {
    int64_t length;
    int32_t unit;
    const char* text;
  };
  const Case cases[] = {
      {half, 0, "254000012.7"},      {half, 1, "25400001.27"},       {half, 2, "254000.0127"},
      {half, 3, "10000000.5"},       {half, 4, "10000000 1/2\""},    {half, 5, "833333' 4 1/2\""},
      {half - 127, 4, "10000000\""}, {half - 127, 5, "833333' 4\""}, {2540000000 - 4 * 254, 5, "833333' "},
      {12345, 4, "48 5/8\""},        {-2540000000, 0, "-254000000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReportText::LengthText(c.length, c.unit), QString::fromUtf8(c.text))
        << c.length << " " << c.unit;
}

}  // namespace
