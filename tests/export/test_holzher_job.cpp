// The saw software's job and material files, line by line.
#include "app/Dimension_tools.h"
#include "export/HolzherJob.h"
#include "platform/FormatSettings.h"
#include "support/RegionalFormat.h"
#include "support_dxf.h"

#include <gtest/gtest.h>

namespace {
// A part row: sizes, quantity, initials, grain flag, band codes, thicknesses.
HolzherPartRow Row(const QString& length, const QString& width, const QString& qty, const QString& ini,
                   const QString& grain, const QStringList& codes, const QStringList& thick) {
  return HolzherPartRow{"1", length, width, qty, ini, grain} + codes + thick + QStringList{"", "", "", ""};
}
const QString Tail =
    " 0.0 0.0 0.0 0.0 5 5 5 5 -1 0 \"\" I\"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" ";
const QString End =
    " v\"\" \"\" 0 0.0 0.0 0.0 h\"\" \"\" 0 0.0 0.0 0.0 l\"\" \"\" 0 0.0 0.0 0.0 r\"\" \"\" 0 0.0 0.0 0.0"
    " W0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0 0 0 0";
}  // namespace

TEST(HolzherJob, JobNumberIsTheCounterAfterZeroOne) {
  EXPECT_EQ(HolzherJobNumber(2), "01000002");
  EXPECT_EQ(HolzherJobNumber(999999), "01999999");
  EXPECT_EQ(HolzherJobNumber(1000000), "011000000");  // grows rather than repeating a job
}

TEST(HolzherJob, JobFileHasHeaderPartLinesAndTrailer) {
  const QStringList empty = HolzherJobLines("01000002", {}, DimensionUnit::Millimetre, "", "");
  EXPECT_EQ(empty,
            QStringList({"\"HHOS 1.0.5.2 \" 6", "OA4.4 4200.0 4200.0 1 0 0 0 -1 0 10.0 0 0 \"\"",
                         "OE-1 -1 -1", "OM-1 -1 0 0 -1 -1 0", "M\"01000002\" 0 -1 -1",
                         "SOO250.0 250.0 0.333 0.0 0.0 0.0 0.0 1 2 4 2 -1 -1 0 -1 0 0 0.0 3 0.00 0.0 0",
                         "SOE0 15.0 15.0 15.0 15.0 \"\" \"\" \"\" \"\" \"\"",
                         "SOM-1 -1 -1 -1 0 20.0 0 4000 4000 -1 0 0 -1 -1 20.0 1.0 -1 10.0 19.0 -1"}));

  const std::vector<HolzherPartRow> parts = {
      Row("600", "400", "2", "AB", "0", {"101", "102", "103", "104"}, {"2", "2", "1", "1"}),
      Row("500", "500", "", "C\"D", "1", {"-", "-", "-", "-"}, {"0", "0", "0", "0"}),
      Row("3", "400", "1", "E", "", {"", "", "", ""}, {"2", "5", "0", "0"}),
  };
  const QStringList lines = HolzherJobLines("01000002", parts, DimensionUnit::Millimetre, "Ana", "Kos");
  ASSERT_EQ(lines.size(), 11);
  EXPECT_EQ(lines.mid(0, 4), empty.mid(0, 4));
  EXPECT_EQ(lines.mid(7), empty.mid(4));
  EXPECT_EQ(lines[4], "E1 4 \"1\" \"AB d101102 k103104\" \"\" \"01000002\" 2 596.0 398.0 -1 596.0 398.0" +
                          Tail + "\"Ana Kos\"" + End);
  // Equal sides: k before d; any grain other than "0": 0; empty quantity:
  // two blanks; a quote inside the initials is written as it is.
  EXPECT_EQ(lines[5], "E2 4 \"2\" \"C\"D k-- d--\" \"\" \"01000002\"  500.0 500.0 0 500.0 500.0" + Tail +
                          "\"Ana Kos\"" + End);
  EXPECT_EQ(lines[6],
            "E3 4 \"3\" \"E k d\" \"\" \"01000002\" 1 -4.0 400.0 0 -4.0 400.0" + Tail + "\"Ana Kos\"" + End);
  EXPECT_TRUE(
      HolzherJobLines("01000002", {parts[0]}, DimensionUnit::Millimetre, "", "")[4].contains(" \" \" v\"\""));
}

// The saw reads whole millimetres: every unit gives the nearest one, and a
// band of a fraction of a millimetre still takes one off its edge.
TEST(HolzherJob, LengthsAreWholeMillimetresInEveryUnit) {
  const RegionalFormat format(',');
  struct Case {
    int32_t unit;
    QString text;
    int64_t mm;
    int64_t band;
  } cases[] = {
      {DimensionUnit::Millimetre, "600", 600, 600},
      {DimensionUnit::Millimetre, "600,5", 601, 601},
      {DimensionUnit::Millimetre, "600,4", 600, 600},
      {DimensionUnit::Millimetre, "0,4", 0, 1},
      {DimensionUnit::Millimetre, "0", 0, 0},
      {DimensionUnit::Centimetre, "60,05", 601, 601},
      {DimensionUnit::Metre, "2,8", 2800, 2800},
      {DimensionUnit::DecimalInch, "24", 610, 610},
      {DimensionUnit::FractionalInch, "24 1/2\"", 622, 622},
      {DimensionUnit::FeetAndInches, "8' 0\"", 2438, 2438},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HolzherMillimetres(c.text, c.unit), c.mm) << c.text.toStdString();
    EXPECT_EQ(HolzherBandMillimetres(c.text, c.unit), c.band) << c.text.toStdString();
  }
  EXPECT_EQ(HolzherBandMillimetres("", DimensionUnit::Millimetre), 0);  // no band

  // The same part in millimetres and in inches gives the same line.
  const auto line = [](int32_t unit) {
    const QStringList thick = {lmoxunittostr(4, unit, 2), lmoxunittostr(4, unit, 2),
                               lmoxunittostr(20, unit, 2), ""};
    const HolzherPartRow row{
        "1", lmoxunittostr(6096, unit, 2), lmoxunittostr(4064, unit, 2), "1", "A", "0", "101", "101", "102",
        ""};
    return HolzherJobLines("01000002", {row + thick + QStringList{"", "", "", ""}}, unit, "", "")[4];
  };
  EXPECT_TRUE(line(DimensionUnit::Millimetre).contains(" 1 608.0 404.0 -1 608.0 404.0 "))
      << line(DimensionUnit::Millimetre).toStdString();
  EXPECT_EQ(line(DimensionUnit::DecimalInch), line(DimensionUnit::Millimetre));
}

TEST(HolzherJob, ACellThatIsNotALengthStopsTheJob) {
  struct Case {
    HolzherPartRow row;
    const char* message;
  } cases[] = {
      {Row("abc", "400", "1", "A", "0", {"", "", "", ""}, {"0", "0", "0", "0"}),
       "'abc' is not a valid integer value"},
      {Row("600", "400", "1", "A", "0", {"", "", "", ""}, {"0", "x", "0", "y"}),
       "'x' is not a valid integer value"},
      {Row("", "400", "1", "A", "0", {"", "", "", ""}, {"0", "0", "0", "0"}),
       "'' is not a valid integer value"},
      {Row("600", "-4", "1", "A", "0", {"", "", "", ""}, {"0", "0", "0", "1"}),
       "'-4' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    try {
      HolzherJobLines("01000001", {c.row}, DimensionUnit::Millimetre, "", "");
      ADD_FAILURE() << c.message;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, c.message);
    }
  }
  EXPECT_THROW(HolzherMaterialLines({{"2800", "24\"", "1", ""}}, DimensionUnit::Millimetre), EConvertError);
}

TEST(HolzherJob, MaterialFileHasOneLinePerLayout) {
  const RegionalFormat format('.');
  EXPECT_EQ(HolzherMaterialLines({}, DimensionUnit::Millimetre),
            QStringList({"\"HHOS VS1.0.4.0e\" 4",
                         "OO250,0 250,0 0,250 0,0 0,0 0,0 0,0 1 2 4 1 0 0 0 0 0 0 22,0 0 0,00 0,0"}));
  const HolzherSheetRow board = {"2800", "2070", "5", "Board"};
  const QStringList lines =
      HolzherMaterialLines({board, board, {"2440.5", "1220", "", ""}}, DimensionUnit::Millimetre);
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[2], "M0 \"Board\" 2800,0 2070,0 5 0 100 15,0 15,0 15,0 15,0 -1 0 0 0");
  EXPECT_EQ(lines[3], lines[2]);
  EXPECT_EQ(lines[4], "M0 \"\" 2441,0 1220,0  0 100 15,0 15,0 15,0 15,0 -1 0 0 0");
  // Sheets in inches are written in millimetres too.
  EXPECT_EQ(HolzherMaterialLines({{"96", "48", "2", "Ply"}}, DimensionUnit::DecimalInch)[2],
            "M0 \"Ply\" 2438,0 1219,0 2 0 100 15,0 15,0 15,0 15,0 -1 0 0 0");
}
