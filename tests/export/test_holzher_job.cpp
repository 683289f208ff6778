// The saw software's job and material files, line by line.
#include "export/HolzherJob.h"
#include "optimizer/OptimizerInput.h"
#include "platform/FormatSettings.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>
#include <tuple>

namespace {
// A part row: sizes and band thicknesses in tenths of a millimetre (-1: an
// empty band cell), then quantity, initials, grain flag and band codes. The
// cells show the lengths in millimetres.
HolzherPartRow Row(int32_t length, int32_t width, const QString& qty, const QString& ini,
                   const QString& grain, const QStringList& codes, const std::array<int32_t, 4>& bands) {
  const auto text = [](int32_t tenths) { return tenths < 0 ? QString() : QString::number(tenths / 10.0); };
  HolzherPartRow row;
  row.Cells = QStringList{"1", text(length), text(width), qty, ini, grain} + codes;
  for (int e = 0; e < 4; ++e) {
    row.Cells << text(bands[size_t(e)]);
    row.Bands[e] = std::max(bands[size_t(e)], 0);
  }
  row.Cells << ""
            << ""
            << ""
            << "";
  row.Length = length;
  row.Width = width;
  return row;
}
const QString Tail =
    " 0.0 0.0 0.0 0.0 5 5 5 5 -1 0 \"\" I\"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" ";
const QString End =
    " v\"\" \"\" 0 0.0 0.0 0.0 h\"\" \"\" 0 0.0 0.0 0.0 l\"\" \"\" 0 0.0 0.0 0.0 r\"\" \"\" 0 0.0 0.0 0.0"
    " W0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0 0 0 0";

// The net length and width a part line gives the saw, in tenths of a
// millimetre.
std::pair<int64_t, int64_t> NetSizes(const QString& line) {
  static const QRegularExpression sizes("\"01000002\" \\S* (-?\\d+\\.\\d) (-?\\d+\\.\\d) ");
  const QRegularExpressionMatch m = sizes.match(line);
  EXPECT_TRUE(m.hasMatch()) << line.toStdString();
  return {std::llround(m.captured(1).toDouble() * 10), std::llround(m.captured(2).toDouble() * 10)};
}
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
      Row(6000, 4000, "2", "AB", "0", {"101", "102", "103", "104"}, {20, 20, 10, 10}),
      Row(5000, 5000, "", "C\"D", "1", {"-", "-", "-", "-"}, {0, 0, 0, 0}),
      Row(4000, 30, "1", "E", "", {"", "", "", ""}, {0, 0, 20, 50}),
  };
  const QStringList lines = HolzherJobLines("01000002", parts, "Ana", "Kos");
  ASSERT_EQ(lines.size(), 11);
  EXPECT_EQ(lines.mid(0, 4), empty.mid(0, 4));
  EXPECT_EQ(lines.mid(7), empty.mid(4));
  // The short edges' bands (columns 12, 13) come off the length, the long
  // edges' (10, 11) off the width; the codes stay where they are.
  EXPECT_EQ(lines[4], "E1 4 \"1\" \"AB d101102 k103104\" \"\" \"01000002\" 2 598.0 396.0 -1 598.0 396.0" +
                          Tail + "\"Ana Kos\"" + End);
  // Equal sides: k before d; any grain other than "0": 0; empty quantity:
  // two blanks; a quote inside the initials is written as it is.
  EXPECT_EQ(lines[5], "E2 4 \"2\" \"C\"D k-- d--\" \"\" \"01000002\"  500.0 500.0 0 500.0 500.0" + Tail +
                          "\"Ana Kos\"" + End);
  EXPECT_EQ(lines[6],
            "E3 4 \"3\" \"E d k\" \"\" \"01000002\" 1 393.0 3.0 0 393.0 3.0" + Tail + "\"Ana Kos\"" + End);
  EXPECT_TRUE(HolzherJobLines("01000002", {parts[0]}, "", "")[4].contains(" \" \" v\"\""));
  // Bands wider than the part: the size is written with its sign.
  EXPECT_EQ(NetSizes(HolzherJobLines("01000002", {Row(30, 400, "1", "", "", {}, {0, 0, 20, 25})}, "", "")[4]),
            std::make_pair(int64_t(-15), int64_t(400)));
}

// The saw cuts each part to the size the optimiser placed: the net sizes
// are the cut sizes of the optimiser's input, to the tenth of a millimetre.
TEST(HolzherJob, NetSizesAreTheCutSizesOfTheResult) {
  const uint16_t blade = 32;
  struct Case {
    const char* name;
    std::array<int32_t, 4> bands;  // columns 10 to 13
  } cases[] = {
      {"one long edge", {10, 0, 0, 0}},      {"one short edge", {0, 0, 20, 0}},
      {"all round", {20, 10, 20, 10}},       {"long edges, thin tape", {4, 4, 0, 0}},
      {"short edges, 0.5 mm", {0, 0, 5, 0}}, {"no band", {0, 0, 0, 0}},
  };
  std::vector<HolzherPartRow> rows;
  std::vector<PartRowValues> values;
  for (const Case& c : cases) {
    rows.push_back(Row(7200, 5600, "1", c.name, "0", {"101", "101", "102", "102"}, c.bands));
    PartRowValues v;
    v.Length = 7200;
    v.Width = 5600;
    v.Quantity = 1;
    std::copy(c.bands.begin(), c.bands.begin() + 2, v.LengthEdgeBands);
    std::copy(c.bands.begin() + 2, c.bands.end(), v.WidthEdgeBands);
    values.push_back(v);
  }
  const OptimizerInput input = MakeOptimizerInput({{28000, 20700, 1}}, values, blade);
  const QStringList lines = HolzherJobLines("01000002", rows, "", "");
  ASSERT_EQ(input.PartRows.size(), std::size(cases));
  for (size_t i = 0; i < input.PartRows.size(); ++i) {
    const size_t given = size_t(input.PartOrder[i]);
    SCOPED_TRACE(cases[given].name);
    const auto [length, width] = NetSizes(lines[4 + int(given)]);
    EXPECT_EQ(length, input.PartRows[i].Length - blade);
    EXPECT_EQ(width, input.PartRows[i].Width - blade);
  }
  EXPECT_EQ(NetSizes(lines[4]), std::make_pair(int64_t(7200), int64_t(5590)));
  EXPECT_EQ(NetSizes(lines[5]), std::make_pair(int64_t(7180), int64_t(5600)));
  EXPECT_EQ(NetSizes(lines[6]), std::make_pair(int64_t(7170), int64_t(5570)));
  // Thin tape: 560 - 2 x 0.4 mm is cut 559.2, not 559.
  EXPECT_TRUE(lines[7].contains(" 720.0 559.2 ")) << lines[7].toStdString();
}

TEST(HolzherJob, LengthsAreMillimetresWithTheirTenth) {
  const std::tuple<int64_t, QChar, const char*> cases[] = {
      {6010, '.', "601.0"}, {6005, '.', "600.5"}, {6004, ',', "600,4"}, {0, '.', "0.0"},
      {4, ',', "0,4"},      {-44, '.', "-4.4"},   {-40, ',', "-4,0"},   {28000, ',', "2800,0"}};
  for (const auto& [tenths, point, text] : cases)
    EXPECT_EQ(HolzherLengthText(tenths, point), text) << tenths;
}

TEST(HolzherJob, ACellThatIsNotALengthStopsTheJob) {
  HolzherPartRow unreadable = Row(6000, 4000, "1", "A", "0", {"", "", "", ""}, {0, 0, 0, 0});
  unreadable.Cells[1] = "abc";
  unreadable.Length = -1;
  HolzherPartRow badBands = Row(6000, 4000, "1", "A", "0", {"", "", "", ""}, {0, 0, 0, 0});
  badBands.Cells[11] = "x";
  badBands.Bands[1] = -1;
  badBands.Cells[13] = "y";
  badBands.Bands[3] = -1;
  HolzherPartRow empty = Row(6000, 4000, "1", "A", "0", {"", "", "", ""}, {0, 0, 0, 0});
  empty.Cells[2] = "";
  empty.Width = -1;
  const std::pair<HolzherPartRow, const char*> cases[] = {
      {unreadable, "'abc' is not a valid integer value"},
      {badBands, "'x' is not a valid integer value"},
      {empty, "'' is not a valid integer value"},
  };
  for (const auto& [row, message] : cases) {
    try {
      HolzherJobLines("01000001", {row}, "", "");
      ADD_FAILURE() << message;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, message);
    }
  }
  HolzherSheetRow sheet{"2800", "24\"", 28000, -1, "1", ""};
  EXPECT_THROW(HolzherMaterialLines({sheet}), EConvertError);
}

TEST(HolzherJob, MaterialFileHasOneLinePerLayout) {
  EXPECT_EQ(HolzherMaterialLines({}),
            QStringList({"\"HHOS VS1.0.4.0e\" 4",
                         "OO250,0 250,0 0,250 0,0 0,0 0,0 0,0 1 2 4 1 0 0 0 0 0 0 22,0 0 0,00 0,0"}));
  const HolzherSheetRow board = {"2800", "2070", 28000, 20700, "5", "Board"};
  const QStringList lines = HolzherMaterialLines({board, board, {"2440.5", "1220", 24405, 12200, "", ""}});
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[2], "M0 \"Board\" 2800,0 2070,0 5 0 100 15,0 15,0 15,0 15,0 -1 0 0 0");
  EXPECT_EQ(lines[3], lines[2]);
  EXPECT_EQ(lines[4], "M0 \"\" 2440,5 1220,0  0 100 15,0 15,0 15,0 15,0 -1 0 0 0");
}
