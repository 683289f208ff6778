// The records of a DXF drawing in the form of each release: lines and
// handles per record, the exact groups of each form, numbers and handles.
#include "export/dxf.h"
#include "platform/FormatSettings.h"
#include "support/RegionalFormat.h"
#include "support_dxf.h"

#include <gtest/gtest.h>

namespace {
// Lets one table of cases drive all three writers; a failure trace shows the value as a number.
enum class Writer { Rectangle, Text, Layer };

// `handle` holds the last handle issued: a writer raises it first and then writes it, so a start
// of 190 makes the first one 191, 00BF. It goes by reference so that the caller can tell how many
// were drawn.
QStringList Write(Writer writer, const QString& version, int32_t& handle) {
  QStringList lines;
  switch (writer) {
    case Writer::Rectangle:
      WriteDxfRectangle(version, "L", handle, 1, 2, 3, 4, lines);
      break;
    case Writer::Text:
      WriteDxfText(version, "L", "T", handle, 1, 2, 10, lines);
      break;
    case Writer::Layer:
      WriteDxfLayer(version, "L", handle, 7, lines);
      break;
  }
  return lines;
}

// Spreads each group over the two lines it takes in a file, code and then value, so expected
// records can be compared line by line.
QStringList Pairs(std::initializer_list<std::pair<int, const char*>> groups) {
  QStringList lines;
  for (const auto& [code, value] : groups)
    lines << QString::number(code) << QString::fromUtf8(value);
  return lines;
}

}  // namespace

TEST(DxfRecords, LinesAndHandlesPerReleaseAndWriter) {
  // `lines` counts two per group. An R9 rectangle has a POLYLINE of 3 groups, five VERTEX records
  // of 4 and a SEQEND of 2: 25 groups, 50 lines. Where a rectangle draws seven handles, they
  // belong to the POLYLINE, the five vertices and the SEQEND.
  struct Case {
    Writer writer;
    QStringList versions;
    int lines;
    int handles;
  } cases[] = {
      {Writer::Rectangle, {"AutoCAD 2.5", "AutoCAD 2.6", "AutoCAD R9"}, 50, 0},
      {Writer::Rectangle, {"AutoCAD R10", "AutoCAD R11"}, 82, 7},
      {Writer::Rectangle, {"AutoCAD R13"}, 118, 7},
      {Writer::Rectangle, {"AutoCAD R14", "AutoCAD 2000", "AutoCAD 2002", "AutoCAD 2004"}, 32, 1},
      {Writer::Text, {"AutoCAD 2.5", "AutoCAD 2.6", "AutoCAD R9"}, 12, 0},
      {Writer::Text, {"AutoCAD R10", "AutoCAD R11"}, 14, 1},
      {Writer::Text, {"AutoCAD R13", "AutoCAD R14", "AutoCAD 2000", "AutoCAD 2002", "AutoCAD 2004"}, 26, 1},
      {Writer::Layer, {"AutoCAD 2.5", "AutoCAD 2.6", "AutoCAD R9", "AutoCAD R10", "AutoCAD R11"}, 10, 0},
      {Writer::Layer, {"AutoCAD R13", "AutoCAD R14"}, 16, 1},
      {Writer::Layer, {"AutoCAD 2000", "AutoCAD 2002", "AutoCAD 2004"}, 22, 2},
      // Names outside the ten, compared exactly: nothing, or the plain layer.
      {Writer::Rectangle, {"AutoCAD R12", "AutoCAD 2007", "autocad r14", "AutoCAD R14 ", ""}, 0, 0},
      {Writer::Text, {"AutoCAD R12", "AutoCAD 2007", "autocad r14", "AutoCAD R14 ", ""}, 0, 0},
      {Writer::Layer, {"AutoCAD R12", "AutoCAD 2007", "autocad r14", "AutoCAD R14 ", ""}, 10, 0},
  };
  for (const Case& c : cases)
    for (const QString& version : c.versions) {
      int32_t handle = 190;
      const QStringList lines = Write(c.writer, version, handle);
      SCOPED_TRACE(version.toStdString() + " writer " + std::to_string(int(c.writer)));
      EXPECT_EQ(lines.size(), c.lines);
      EXPECT_EQ(handle, 190 + c.handles);
      // Every code line is a bare number; handles are drawn in order.
      int32_t expected = 190;
      // Steps of two visit the code lines only, so a value that happens to read "5" is not taken
      // for a handle code.
      for (int i = 0; i < lines.size(); i += 2) {
        // Converting to a number and back must give the same line, which rules out padding with
        // blanks or zeros.
        EXPECT_EQ(lines[i], QString::number(lines[i].toInt()));
        if (lines[i] == "5" || lines[i] == "390") {
          EXPECT_EQ(lines[i + 1], DxfHandle(++expected));
        }
      }
      // Holds only when each handle drawn from the counter was also written to the file.
      EXPECT_EQ(expected, handle);
    }
}

TEST(DxfRecords, R13RectangleCarriesSevenHandlesInWritingOrder) {
  int32_t handle = 190;
  QStringList lines;
  WriteDxfRectangle("AutoCAD R13", "Parts", handle, 0, 10, 20, 0, lines);
  EXPECT_EQ(handle, 197);
  const std::vector<DxfRecord> records = DxfRecords(lines);
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records[0].Type, "POLYLINE");
  EXPECT_EQ(records[0].Value(5), "00BF");
  // The POLYLINE takes 191, so vertex v has 191 + v, from 00C0 to 00C4, and the SEQEND follows
  // with 197.
  for (int v = 1; v <= 5; ++v) {
    EXPECT_EQ(records[v].Type, "VERTEX");
    EXPECT_EQ(records[v].Value(5), DxfHandle(190 + v + 1));
    // Value counts from 0, so these are the second and third code-100 groups of the vertex.
    EXPECT_EQ(records[v].Value(100, 1), "AcDbVertex");
    EXPECT_EQ(records[v].Value(100, 2), "AcDb2dVertex");
    EXPECT_EQ(records[v].Value(30), "0");
  }
  EXPECT_EQ(records[6].Type, "SEQEND");
  EXPECT_EQ(records[6].Value(5), "00C5");
  // Corners clockwise from (x1, y1), the first repeated.
  const char* corners[][2] = {{"0", "10"}, {"20", "10"}, {"20", "0"}, {"0", "0"}, {"0", "10"}};
  for (int v = 0; v < 5; ++v) {
    EXPECT_EQ(records[v + 1].Value(10), corners[v][0]);
    EXPECT_EQ(records[v + 1].Value(20), corners[v][1]);
  }
  // Handle and entity marker before the layer, the subclass after it.
  EXPECT_EQ(lines.mid(0, 12), Pairs({{0, "POLYLINE"},
                                     {5, "00BF"},
                                     {100, "AcDbEntity"},
                                     {8, "Parts"},
                                     {100, "AcDb2dPolyline"},
                                     {66, "1"}}));
  // Flag 70 with value 1 marks the outline as closed, although the first corner is also written
  // again as a fifth vertex.
  EXPECT_EQ(lines.mid(12, 8), Pairs({{10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {70, "1"}}));
}

TEST(DxfRecords, OldestReleasesCloseByTheFifthVertexR11ByTheFlag) {
  int32_t handle = 190;
  QStringList r9;
  WriteDxfRectangle("AutoCAD R9", "L", handle, 1, 2, 3, 4, r9);
  // R9 gets no closing flag, no z and no handles, which leaves the repeated first corner to close
  // the outline.
  for (int i = 0; i < r9.size(); i += 2) {
    EXPECT_NE(r9[i], "70");
    EXPECT_NE(r9[i], "30");
    EXPECT_NE(r9[i], "5");
  }
  EXPECT_EQ(r9.mid(0, 6), Pairs({{0, "POLYLINE"}, {8, "L"}, {66, "1"}}));
  EXPECT_EQ(r9.mid(r9.size() - 12),
            Pairs({{0, "VERTEX"}, {8, "L"}, {10, "1"}, {20, "2"}, {0, "SEQEND"}, {8, "L"}}));

  QStringList r11;
  WriteDxfRectangle("AutoCAD R11", "L", handle, 1, 2, 3, 4, r11);
  // The R9 call drew no handles, so the counter still stands at 190 and this record gets 00BF. The
  // layer comes before the handle here, while R13 writes the handle first.
  EXPECT_EQ(r11.mid(0, 16), Pairs({{0, "POLYLINE"},
                                   {8, "L"},
                                   {5, "00BF"},
                                   {66, "1"},
                                   {10, "0.0"},
                                   {20, "0.0"},
                                   {30, "0.0"},
                                   {70, "1"}}));
  EXPECT_EQ(r11.mid(16, 12), Pairs({{0, "VERTEX"}, {8, "L"}, {5, "00C0"}, {10, "1"}, {20, "2"}, {30, "0"}}));
  EXPECT_EQ(r11.mid(r11.size() - 6), Pairs({{0, "SEQEND"}, {8, "L"}, {5, "00C5"}}));
}

TEST(DxfRecords, ExactFormsOfLwpolylineTextMtextAndLayers) {
  int32_t handle = 190;
  QStringList lines;
  WriteDxfRectangle("AutoCAD 2004", "Parts", handle, 1, 2, 3, 4, lines);
  // A single record holds four corners; the closing flag replaces the repeated one. The first two
  // corners share y1, the last two y2.
  EXPECT_EQ(lines, Pairs({{0, "LWPOLYLINE"},
                          {5, "00BF"},
                          {100, "AcDbEntity"},
                          {8, "Parts"},
                          {100, "AcDbPolyline"},
                          {90, "4"},
                          {70, "1"},
                          {43, "0.0"},
                          {10, "1"},
                          {20, "2"},
                          {10, "3"},
                          {20, "2"},
                          {10, "3"},
                          {20, "4"},
                          {10, "1"},
                          {20, "4"}}));

  lines.clear();
  WriteDxfText("AutoCAD R10", "Names", "AB", handle, 5, 6, 10, lines);
  // The counter runs on from the rectangle, hence 00C0 here and 00C1 for the R14 text.
  EXPECT_EQ(lines,
            Pairs({{0, "TEXT"}, {8, "Names"}, {5, "00C0"}, {10, "5"}, {20, "6"}, {40, "10"}, {1, "AB"}}));

  lines.clear();
  WriteDxfText("AutoCAD R14", "Names", "", handle, -5, 0, 10, lines);
  // An empty text still writes its code-1 group with an empty value line, which keeps codes and
  // values paired.
  EXPECT_EQ(lines, Pairs({{0, "MTEXT"},
                          {5, "00C1"},
                          {100, "AcDbEntity"},
                          {8, "Names"},
                          {100, "AcDbMText"},
                          {10, "-5"},
                          {20, "0"},
                          {30, "0"},
                          {40, "10"},
                          {41, "500"},
                          {71, "1"},
                          {72, "5"},
                          {1, ""}}));

  lines.clear();
  handle = 190;
  WriteDxfLayer("AutoCAD 2000", "Cut", handle, 7, lines);
  EXPECT_EQ(lines, Pairs({{0, "LAYER"},
                          {5, "00BF"},
                          {100, "AcDbSymbolTableRecord"},
                          {100, "AcDbLayerTableRecord"},
                          {2, "Cut"},
                          {70, "0"},
                          {62, "7"},
                          {6, "CONTINUOUS"},
                          {290, "1"},
                          {370, "-3"},
                          {390, "00C0"}}));
  // Two handles were drawn, 191 for code 5 and 192 for code 390.
  EXPECT_EQ(handle, 192);

  lines.clear();
  WriteDxfLayer("AutoCAD R9", "", handle, -2, lines);
  // The negative colour and the empty name are written as given.
  EXPECT_EQ(lines, Pairs({{0, "LAYER"}, {2, ""}, {70, "0"}, {62, "-2"}, {6, "CONTINUOUS"}}));
}

TEST(DxfRecords, NumbersAndHandles) {
  // Upper-case hexadecimal, filled up to four digits; a larger number takes a fifth digit and is
  // not cut.
  EXPECT_EQ(DxfHandle(191), "00BF");
  EXPECT_EQ(DxfHandle(256), "0100");
  EXPECT_EQ(DxfHandle(65536), "10000");
  int32_t handle = 65535;
  QStringList lines;
  WriteDxfText("AutoCAD 2000", "L", "T", handle, 0, 0, 1, lines);
  EXPECT_EQ(lines[3], "10000");

  // Reals are the float's own value to 15 digits, always with a point.
  RegionalFormat comma(',');
  // 123.4 has no exact float, and these are the first 15 digits of the value stored. Whole numbers
  // below get neither a point nor trailing zeros.
  EXPECT_EQ(DxfReal(123.4f), "123.400001525879");
  EXPECT_EQ(DxfReal(2801.4f), "2801.39990234375");
  EXPECT_EQ(DxfReal(2800), "2800");
  EXPECT_EQ(DxfReal(10.5f), "10.5");
  EXPECT_EQ(DxfReal(0), "0");
  EXPECT_EQ(DxfReal(-0.25f), "-0.25");
  lines.clear();
  WriteDxfRectangle("AutoCAD R10", "L", handle, 123.4f, 0, 10.5f, 0, lines);
  EXPECT_EQ(DxfRecordsOf(lines, "VERTEX")[0].Value(10), "123.400001525879");
  EXPECT_EQ(DxfRecordsOf(lines, "VERTEX")[1].Value(10), "10.5");
  // The POLYLINE's own point is the fixed text "0.0"; DxfReal would have given "0".
  EXPECT_EQ(DxfRecordsOf(lines, "POLYLINE")[0].Value(10), "0.0");
}

TEST(DxfRecords, ALineBreakInsideAValueKeepsTheGroupsPaired) {
  for (const QString& version : {QString("AutoCAD R9"), QString("AutoCAD 2000")}) {
    int32_t handle = 190;
    QStringList lines;
    // A break left in a value would add a line, and from there on codes and values would change
    // places. "\r\n" becomes one space, as do a lone "\r" and a lone "\n". The two releases cover
    // both TEXT and MTEXT.
    WriteDxfText(version, "A\nB", "first\r\nsecond\rthird", handle, 0, 0, 10, lines);
    WriteDxfLayer(version, "X\nY", handle, 1, lines);
    const std::vector<DxfRecord> records = DxfRecords(lines);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Value(1), "first second third");
    EXPECT_EQ(records[0].Value(8), "A B");
    EXPECT_EQ(records[1].Value(2), "X Y");
  }
}
