// The saw software's job and material files, line by line.
#include "export/HolzherJob.h"
#include "platform/FormatSettings.h"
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
  const QStringList empty = HolzherJobLines("01000002", {}, "", "");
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
  const QStringList lines = HolzherJobLines("01000002", parts, "Ana", "Kos");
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
  EXPECT_TRUE(HolzherJobLines("01000002", {parts[0]}, "", "")[4].contains(" \" \" v\"\""));
}

TEST(HolzherJob, ACellThatIsNotAWholeNumberStopsTheJob) {
  struct Case {
    HolzherPartRow row;
    const char* message;
  } cases[] = {
      {Row("600.5", "400", "1", "A", "0", {"", "", "", ""}, {"0", "0", "0", "0"}),
       "'600.5' is not a valid integer value"},
      {Row("600", "400", "1", "A", "0", {"", "", "", ""}, {"0", "x", "0", ""}),
       "'x' is not a valid integer value"},
      {Row("", "400", "1", "A", "0", {"", "", "", ""}, {"0", "0", "0", "0"}),
       "'' is not a valid integer value"},
      {Row("24\"", "400", "1", "A", "0", {"", "", "", ""}, {"0", "0", "0", "1"}),
       "'24\"' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    try {
      HolzherJobLines("01000001", {c.row}, "", "");
      ADD_FAILURE() << c.message;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, c.message);
    }
  }
}

TEST(HolzherJob, MaterialFileHasOneLinePerLayout) {
  EXPECT_EQ(HolzherMaterialLines({}),
            QStringList({"\"HHOS VS1.0.4.0e\" 4",
                         "OO250,0 250,0 0,250 0,0 0,0 0,0 0,0 1 2 4 1 0 0 0 0 0 0 22,0 0 0,00 0,0"}));
  const HolzherSheetRow board = {"2800", "2070", "5", "Board"};
  const QStringList lines = HolzherMaterialLines({board, board, {"2440.5", "1220", "", ""}});
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[2], "M0 \"Board\" 2800,0 2070,0 5 0 100 15,0 15,0 15,0 15,0 -1 0 0 0");
  EXPECT_EQ(lines[3], lines[2]);
  EXPECT_EQ(lines[4], "M0 \"\" 2440.5,0 1220,0  0 100 15,0 15,0 15,0 15,0 -1 0 0 0");
}
