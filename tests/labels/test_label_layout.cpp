// The numbers of a label style: unit conversions, the texts the editor
// writes, spin steps, the positions of labels on a sheet, and the sample.
#include "labels/LabelLayout.h"
#include "labels/LabelSample.h"
#include "platform/Canvas.h"
#include "platform/FormatSettings.h"
#include "support/RegionalFormat.h"

#include <gtest/gtest.h>

#include <climits>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

struct ConversionCase {
  const char* text;
  int from;
  int to;
  const char* editor;  // the style editor's result
  const char* print;   // the print's result
};

TEST(LabelLayout, UnitConversionsRoundToThreeDecimals) {
  RegionalFormat point('.');
  const ConversionCase cases[] = {
      {"100", 0, 1, "10", "10"},
      {"10", 1, 2, "3.937", "3.937"},
      {"3.5", 0, 2, "0.138", "0.138"},
      {"7", 2, 1, "17.78", "17.78"},
      {"1", 2, 0, "25.4", "25.4"},
      {"25.4", 0, 2, "1", "1"},
      {"10", 0, 2, "0.394", "0.394"},
      {"0.394", 2, 0, "10.008", "10.008"},  // mm -> inch -> mm drifts by the rounding
      {"4.233", 0, 1, "0.423", "0.423"},
      {"12.3456", 1, 1, "12.3456", "12.3456"},  // same unit: untouched, not rounded
      {"abc", 2, 2, "abc", "abc"},
      {"5", 7, 1, "0", "-1"},  // a unit outside 0 to 2
      {"5", 0, 3, "0", "-1"},
      {"5", -1, 0, "0", "-1"},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.from) + "->" + std::to_string(c.to));
    EXPECT_EQ(ConvertEditorLabelUnit(c.text, c.from, c.to), c.editor);
    EXPECT_EQ(ConvertPrintLabelUnit(c.text, c.from, c.to), c.print);
  }
  EXPECT_THROW(ConvertEditorLabelUnit("abc", 0, 1), EConvertError);
  EXPECT_THROW(ConvertPrintLabelUnit("", 2, 0), EConvertError);
}

TEST(LabelLayout, NumbersFollowTheRegionalDecimalSeparator) {
  RegionalFormat comma(',');
  EXPECT_EQ(ConvertEditorLabelUnit("12,5", 0, 1), "1,25");
  EXPECT_EQ(ConvertPrintLabelUnit("1", 2, 0), "25,4");
  EXPECT_THROW(ConvertEditorLabelUnit("12.5", 0, 1), EConvertError);
  QString out;
  EXPECT_TRUE(NormaliseLabelNumber("12,5", out));
  EXPECT_EQ(out, "12,5");
  EXPECT_FALSE(NormaliseLabelNumber("12.5", out));
}

TEST(LabelLayout, LeavingAFieldNormalisesItsText) {
  RegionalFormat point('.');
  const std::pair<const char*, const char*> cases[] = {
      {"12.3456", "12.346"}, {"1.23456", "1.235"},  {"7.50", "7.5"}, {" 7.5 ", "7.5"},
      {"12.0", "12"},        {"1e3", "1000"},       {"-5", "-5"},    {"0", "0"},
      {"0.0005", "0.001"},   {"-0.0015", "-0.002"},
  };
  for (const auto& [text, expected] : cases) {
    QString out;
    EXPECT_TRUE(NormaliseLabelNumber(text, out)) << text;
    EXPECT_EQ(out, expected) << text;
  }
  for (const char* bad : {"", "abc", "-", "1,5", "1 000", "1e999"}) {
    QString out = "kept";
    EXPECT_FALSE(NormaliseLabelNumber(bad, out)) << bad;
    EXPECT_EQ(out, "kept");
  }
  // What the sample may be drawn from.
  EXPECT_FALSE(IsSampleNumber("-"));
  EXPECT_TRUE(IsSampleNumber("-1"));
  EXPECT_TRUE(IsSampleNumber("3e38"));
  EXPECT_FALSE(IsSampleNumber("1e39"));
}

TEST(LabelLayout, SpinStepsStayAboveZeroGoingDown) {
  RegionalFormat point('.');
  struct Case {
    const char* text;
    const char* up;
    const char* down;  // nullptr: Down changes nothing
  };
  const Case cases[] = {
      {"0.1", "0.2", nullptr}, {"0.15", "0.25", "0.05"}, {"0.05", "0.15", nullptr}, {"-1", "-0.9", nullptr},
      {"10", "10.1", "9.9"},   {"9.9", "10", "9.8"},     {"0", "0.1", nullptr},     {"2.0004", "2.1", "1.9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LabelSpinUp(c.text), c.up) << c.text;
    QString stepped = "untouched";
    EXPECT_EQ(LabelSpinDown(c.text, stepped), c.down != nullptr) << c.text;
    EXPECT_EQ(stepped, c.down ? QString(c.down) : QString("untouched")) << c.text;
  }
  QString stepped;
  EXPECT_THROW(LabelSpinUp("abc"), EConvertError);
  EXPECT_THROW(LabelSpinDown("", stepped), EConvertError);
}

TEST(LabelLayout, LabelCornersFollowTheExactGeometry) {
  struct Case {
    LabelSheetGeometry sheet;
    std::vector<double> columns;
    std::vector<double> rows;
  };
  const Case cases[] = {
      // 1.5 inch labels: the tenth row lies at 9 x 38.1 mm, nothing cut off.
      {{10, 1, 63.5f, 38.1f, 0, 0, 0, 0},
       {0},
       {0, 38.1, 76.2, 114.3, 152.4, 190.5, 228.6, 266.7, 304.8, 342.9}},
      {{2, 3, 70, 37, 5, 10, 2, 3}, {5, 77, 149}, {10, 50}},
      {{1, 4, 63.5f, 38.1f, 4.9f, 0.5f, 2.5f, 0}, {4.9, 70.9, 136.9, 202.9}, {0.5}},
      {{0, 3, 70, 37, 0, 0, 0, 0}, {0, 70, 140}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<double> columns = LabelColumnPositions(c.sheet), rows = LabelRowPositions(c.sheet);
    ASSERT_EQ(columns.size(), c.columns.size());
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t i = 0; i < columns.size(); ++i)
      EXPECT_NEAR(columns[i], c.columns[i], 1e-4) << i;
    for (size_t i = 0; i < rows.size(); ++i)
      EXPECT_NEAR(rows[i], c.rows[i], 1e-4) << i;
  }
}

TEST(LabelLayout, PositionsLoseThePrintersUnprintableBorder) {
  // 254 pixels per inch: 10 pixels per millimetre; 42 pixels are 4.2 mm.
  const double px = 254 / 25.4;
  EXPECT_EQ(LabelDevicePixel(10, px, 42), 58);
  EXPECT_EQ(LabelDevicePixel(3, px, 42), -12);  // in the unprintable border: cut off, never moved
  EXPECT_EQ(LabelDevicePixel(10, px, 0), 100);
  EXPECT_EQ(LabelDevicePixel(38.14, px, 0), 381);  // to the nearest pixel
  EXPECT_EQ(LabelDevicePixel(38.16, px, 0), 382);
  EXPECT_EQ(LabelDevicePixel(1e12, px, 0), 1000000000);
}

TEST(LabelLayout, LabelsFillPagesRowByRow) {
  const LabelCell expected[] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 1, 0}, {0, 1, 1}, {0, 1, 2}, {1, 0, 0}};
  for (int n = 0; n < 7; ++n)
    EXPECT_EQ(LabelCellOf(n, 2, 3), expected[n]) << n;
}

// --- The sample sheet ---

std::vector<TRect> Frames(const TRecordingCanvas& canvas) {
  std::vector<TRect> out;
  for (const TCanvasOp& op : canvas.OfKind(TCanvasOp::FrameRect))
    out.push_back(op.rect);
  return out;
}

TEST(LabelSample, DrawsThePageTheLabelsTheCutsAndTheMarginLine) {
  TRecordingCanvas canvas;
  LabelSampleValues v;
  v.Rows = 2;
  v.Columns = 3;
  v.Width = 37;
  v.Length = 70;
  v.MarginRight = 5;
  v.MarginBottom = 2.5f;
  v.GutterVertical = 1.5f;
  DrawLabelSample(canvas, 257, 313, v);

  const std::vector<TRect> frames = Frames(canvas);
  const std::vector<TRect> expected = {
      {23, 8, 233, 305},                                          // the page
      {24, 9, 94, 46},   {94, 9, 164, 46},  {164, 9, 234, 46},    // first row
      {24, 47, 94, 84},  {94, 47, 164, 84}, {164, 47, 234, 84}};  // 9 + 37 + 1.5, truncated
  EXPECT_EQ(frames, expected);

  const std::vector<TCanvasOp> fills = canvas.OfKind(TCanvasOp::FillRect);
  ASSERT_EQ(fills.size(), 6u);
  EXPECT_EQ(fills[0].rect, (TRect{25, 10, 235, 307}));  // shadow
  EXPECT_EQ(fills[0].brush.Color, Colors::Black);
  EXPECT_EQ(fills[2].rect, (TRect{228, 9, 232, 304}));   // right margin cut
  EXPECT_EQ(fills[3].rect, (TRect{24, 302, 232, 304}));  // bottom margin cut
  EXPECT_EQ(fills[4].rect, (TRect{235, 1, 256, 312}));
  EXPECT_EQ(fills[5].rect, (TRect{1, 307, 256, 312}));
  for (size_t i = 2; i < fills.size(); ++i)
    EXPECT_EQ(fills[i].brush.Color, Colors::White);

  const std::vector<TCanvasOp> lines = canvas.OfKind(TCanvasOp::Line);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].rect, (TRect{23, 8, 228, 8}));
  EXPECT_EQ(lines[1].rect, (TRect{228, 8, 228, 302}));
  EXPECT_EQ(lines[3].rect, (TRect{23, 302, 23, 8}));
  EXPECT_EQ(lines[0].pen.Style, TPenStyle::Dot);
  EXPECT_EQ(lines[0].pen.Color, MakeColor(128, 128, 128));
  EXPECT_EQ(canvas.Pen.Style, TPenStyle::Solid);
  EXPECT_EQ(canvas.Brush.Color, Colors::Black);
}

TEST(LabelSample, AbsurdStylesEndQuickly) {
  struct Case {
    LabelSampleValues v;
    size_t labelFrames;
  };
  Case cases[4];
  cases[0].v.Rows = 0;  // no rows: page and margin line only
  cases[0].v.Columns = 5;
  cases[0].v.Length = 10;
  cases[0].labelFrames = 0;
  cases[1].v.Rows = INT32_MAX;  // labels of no size never move
  cases[1].v.Columns = INT32_MAX;
  cases[1].labelFrames = 1;
  for (int i : {2, 3}) {
    cases[i].v.Rows = INT32_MAX;  // 10 mm labels: only those that can show
    cases[i].v.Columns = INT32_MAX;
    cases[i].v.Width = 10;
    cases[i].v.Length = 10;
  }
  cases[2].labelFrames = 31 * 24;  // rows at 9 to 309, columns at 24 to 254
  cases[3].v.MarginLeft = 3e38f;   // far off the box: one column per row
  cases[3].labelFrames = 31;
  for (const Case& c : cases) {
    TRecordingCanvas canvas;
    DrawLabelSample(canvas, 257, 313, c.v);
    EXPECT_EQ(Frames(canvas).size(), 1 + c.labelFrames);
  }
}

}  // namespace
