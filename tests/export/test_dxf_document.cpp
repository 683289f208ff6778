// The DXF drawing of hand-made results: frame, layers, placement, texts,
// units, header values, and a well-formed file for every shipped release.
#include "app/Dimension_tools.h"
#include "export/dxf.h"
#include "platform/FormatSettings.h"
#include "support/RegionalFormat.h"
#include "platform/TextFile.h"
#include "support_dxf.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

// Indexed by the item constants such as DxfPartOutline, so the order has to follow them. Settings
// puts each item on the layer named here, and no two names are equal, which lets Entities and
// Texts pick out one item's output by its layer alone. Two equal names would mix two items in
// those checks.
const char* const ItemLayers[DxfItemCount] = {"PartLines",   "PartNames",   "PartSizes",
                                              "OffcutLines", "OffcutSizes", "Headers"};

// A small frame with every line the builder looks for.
DxfSettings Settings(const QString& version = "AutoCAD 2000") {
  DxfSettings s;
  s.Version = version;
  // The value of a variable stands two lines after its name and a second value four lines after;
  // the tests read both at those offsets through After. Letter case varies ($EXTMIN, $extmax,
  // *XVIEW*, *yview*) and one placeholder lacks its closing star, yet the tests expect them to be
  // filled. The block ends inside an open LAYER table, because the layer records follow straight
  // after it.
  s.H1 = QStringList{"0",  "SECTION",
                     "2",  "HEADER",
                     "9",  "$EXTMIN",
                     "10", "x",
                     "20", "x",
                     "30", "0.0",
                     "9",  "$extmax",
                     "10", "x",
                     "20", "x",
                     "30", "0.0",
                     "9",  "$LIMMIN",
                     "10", "x",
                     "20", "x",
                     "9",  "$LIMMAX",
                     "10", "x",
                     "20", "x",
                     "9",  "$INSUNITS",
                     "70", "0",
                     "9",  "$VIEWCTR",
                     "10", "*xcenterview*",
                     "20", "*ycenterview*",
                     "9",  "$VIEWSIZE",
                     "40", "*viewheight",
                     "9",  "$VIEWEXT",
                     "10", "*XVIEW*",
                     "20", "*yview*",
                     "0",  "ENDSEC",
                     "0",  "SECTION",
                     "2",  "TABLES",
                     "0",  "TABLE",
                     "2",  "LAYER",
                     "70", "6"};
  // Closes the layer table and the section that H1 leaves open, then opens ENTITIES, so drawn
  // records land between H2 and H3.
  s.H2 = QStringList{"0", "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"};
  s.H3 = QStringList{"0", "ENDSEC", "0", "EOF"};
  // Name and colour of each entry in the layer table. The colours differ, which shows whether the
  // entries keep their order. The first name does not reach the file: the entry comes out as "0".
  for (int n = 0; n < DxfLayerCount; ++n)
    s.Layers[n] = {QStringLiteral("Layer %1").arg(n), n + 1};
  for (int i = 0; i < DxfItemCount; ++i)
    s.Items[i] = {ItemLayers[i], true};
  return s;
}

// Lengths and positions are whole tenths of a millimetre: 28000 is 2800 mm and the blade width 4
// is 0.4 mm. Parts, offcuts and groups refer to a sheet by the number Sheet returns, counted from
// 1.
struct Job : DxfJob {
  Job() { BladeWith = 4; }
  int32_t Sheet(int32_t length, int32_t width, int32_t row = 1, const QString& description = "Board") {
    // The stored number is computed before the push, hence the + 1, and equals the size returned
    // afterwards. Descriptions hang on the row, so sheets with the same row share the description
    // given last.
    UsedSheets.push_back({length, width, 1, int32_t(UsedSheets.size()) + 1, row});
    SheetDescriptions[row] = description;
    return int32_t(UsedSheets.size());
  }
  void Group(int32_t sheet, int32_t repeat = 1) { LayoutGroups.push_back({sheet, repeat}); }
  void Part(int32_t sheet, int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t row = 1,
            int32_t rotated = 0) {
    // The rotation comes before the row here, the reverse of the parameters above. Swapped, a
    // turned part would take its texts from the wrong row.
    PlacedParts.push_back({sheet, x, y, x1, y1, rotated, row, 0, 0});
  }
  void Offcut(int32_t sheet, int32_t x, int32_t y, int32_t x1, int32_t y1) {
    Offcuts.push_back({sheet, x, y, x1, y1});
  }
  // 600 x 400 with bands 1 mm on the length edges, 2 mm on the width edges.
  void Row(int32_t row, const QString& initials = "AB") {
    // The edge values work in pairs: the first two come off the width, 400 - 1 - 1 = 398, the last
    // two off the length, 600 - 2 - 2 = 596. The letters are appended in the same pairs, "ab" to
    // the length text and "cd" to the width text.
    PartRows[row] = {"600", "400", initials, {"1", "1", "2", "2"}, {"a", "b", "c", "d"}};
  }
};

// The value `offset` lines after the first line reading `name`.
QString After(const QStringList& doc, const QString& name, int offset) {
  // Compares whole lines including their letter case, so a name has to be spelled as in the
  // template in use. An absent name or a document that ends too early gives "<missing>", which
  // fails the comparison readably instead of reading past the end.
  const int at = int(doc.indexOf(name));
  return at < 0 || at + offset >= doc.size() ? QString("<missing>") : doc[at + offset];
}

// The records between the two templates.
std::vector<DxfRecord> Entities(const QStringList& doc, const QString& layer = QString()) {
  // Walks the records in file order and remembers whether the last SECTION was ENTITIES. The
  // SECTION and ENDSEC records are not returned themselves, so an empty result means that nothing
  // was drawn. An empty `layer` accepts records of any layer.
  std::vector<DxfRecord> out;
  bool inEntities = false;
  for (DxfRecord& r : DxfRecords(doc)) {
    if (r.Type == "SECTION")
      inEntities = r.Value(2) == "ENTITIES";
    else if (r.Type == "ENDSEC")
      inEntities = false;
    else if (inEntities && (layer.isEmpty() || r.Value(8) == layer))
      out.push_back(std::move(r));
  }
  return out;
}

// Coordinates stay as the text found in the file, so a comparison checks the written digits and
// not a rounded number.
struct Text {
  QString text, x, y;
  bool operator==(const Text&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Text& t) {
  return os << '"' << t.text.toStdString() << "\" at (" << t.x.toStdString() << ", " << t.y.toStdString()
            << ")";
}
// Both types count, because the older releases write TEXT where the newer ones write MTEXT.
std::vector<Text> Texts(const QStringList& doc, int item) {
  std::vector<Text> out;
  for (const DxfRecord& r : Entities(doc, ItemLayers[item]))
    if (r.Type == "MTEXT" || r.Type == "TEXT")
      out.push_back({r.Value(1), r.Value(10), r.Value(20)});
  return out;
}

// Formats an expected coordinate with the writer's own function, so R(1.2f) carries the digits the
// float really holds, "1.20000004768372". A double argument is narrowed to float first.
QString R(float value) {
  return DxfReal(value);
}

}  // namespace

TEST(DxfDocument, WithoutAResultTheFileIsTheFrameWithSixLayers) {
  const DxfSettings s = Settings();
  const QStringList doc = BuildDxfDocument(Job(), s);
  EXPECT_TRUE(DxfProblems(doc, true).isEmpty()) << DxfProblems(doc, true).join('\n').toStdString();
  // In the 2000 form a layer takes 11 groups, hence 22 lines. The rest is the three templates,
  // whose line count must not change when values are patched in.
  EXPECT_EQ(doc.size(), s.H1.size() + 6 * 22 + s.H2.size() + s.H3.size());
  EXPECT_TRUE(Entities(doc).empty());
  // H2 has 8 lines and H3 has 4, so the last 12 lines are both templates back to back with nothing
  // drawn between them.
  EXPECT_EQ(doc.mid(doc.size() - 12), s.H2 + s.H3);

  const std::vector<DxfRecord> layers = DxfRecordsOf(doc, "LAYER");
  ASSERT_EQ(layers.size(), 6u);
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(layers[n].Value(2), n == 0 ? QString("0") : QStringLiteral("Layer %1").arg(n));
    EXPECT_EQ(layers[n].Value(62), QString::number(n + 1));
    // Entry handle, then plot-style handle, layer by layer from 00BF.
    EXPECT_EQ(layers[n].Value(5), DxfHandle(191 + 2 * n));
    EXPECT_EQ(layers[n].Value(390), DxfHandle(192 + 2 * n));
  }

  // Header values, names found whatever their letter case.
  const struct {
    // `x` is the line two after the name, `y` the one four after. For a variable with a single
    // value the fourth line is already the next variable's name, so a second value written there
    // by mistake would show.
    const char *name, *x, *y;
  } expected[] = {
      {"$EXTMIN", "0.0", "0.0"},      {"$extmax", "0", "0"},          {"$LIMMIN", "0.0", "0.0"},
      {"$LIMMAX", "0", "0"},          {"$VIEWCTR", "0", "0"},         {"$VIEWEXT", "0", "0"},
      {"$VIEWSIZE", "0", "$VIEWEXT"}, {"$INSUNITS", "4", "$VIEWCTR"},  // the lines after stay
  };
  for (const auto& e : expected) {
    EXPECT_EQ(After(doc, e.name, 2), e.x) << e.name;
    EXPECT_EQ(After(doc, e.name, 4), e.y) << e.name;
  }
}

TEST(DxfDocument, LayoutsStackUpwardsWithTheirHeadersAndExtents) {
  Job job;
  // There are 60 mm below each sheet: 60 + 2070 = 2130 is the first top edge and 2130 + 60 + 1220
  // = 3410 the second. A part's y runs downwards from the top edge of its sheet, so parts at y 0
  // lie against 2130 and 3410.
  const int32_t a = job.Sheet(28006, 20700, 1, "Oak");
  const int32_t b = job.Sheet(24400, 12200, 2, "Birch");
  job.Row(1);
  job.Part(a, 0, 0, 28006, 10350);  // half of the sheet; right edge 2801.4 mm
  job.Part(b, 0, 0, 24400, 6100);   // half of the sheet
  job.Group(a);
  job.Group(b, 2);
  const QStringList doc = BuildDxfDocument(job, Settings());
  ASSERT_TRUE(DxfProblems(doc, true).isEmpty()) << DxfProblems(doc, true).join('\n').toStdString();

  // The first sheet spans y 60 to 2130 mm, the second 2190 to 3410 mm.
  const std::vector<DxfRecord> outlines = Entities(doc, ItemLayers[DxfPartOutline]);
  ASSERT_EQ(outlines.size(), 2u);
  EXPECT_EQ(outlines[0].Value(20, 0), R(2129.8f));  // top edge, half a kerf below the sheet's
  // Bottom edge, moved up by half a kerf: (21300 - 10350 + 2) / 10 = 1095.2.
  EXPECT_EQ(outlines[0].Value(20, 2), R(1095.2f));
  EXPECT_EQ(outlines[1].Value(20, 0), R(3409.8f));

  // The square sign, like every letter outside ASCII, as its escape.
  const QString area1 = EscapeNonAscii(AreaToText(uint64_t(28006) * 20700, 0, true));
  const QString area2 = EscapeNonAscii(AreaToText(uint64_t(24400) * 12200, 0, true));
  EXPECT_TRUE(area1.endsWith("mm\\U+00B2")) << area1.toStdString();
  // A header stands 30 mm above the top edge of its sheet, 2130 + 30 and 3410 + 30. The percentage
  // is the part area over the sheet area, here 10350 / 20700 = 50. The repeat count closes the
  // text.
  EXPECT_EQ(Texts(doc, DxfLayoutHeader),
            (std::vector<Text>{{"Oak 2800.6x2070=" + area1 + " PI%=50 (x1)", "1", "2160"},
                               {"Birch 2440x1220=" + area2 + " PI%=50 (x2)", "1", "3440"}}));

  // The widest outline sets x: 1 mm of margin plus the right edge less half a kerf, (28006 + 10 -
  // 2) / 10 = 2801.4. The upper sheet's top edge sets y; the header above it, at 3440, does not
  // count.
  EXPECT_EQ(After(doc, "$extmax", 2), "2801.39990234375");
  EXPECT_EQ(After(doc, "$extmax", 4), "3410");
  EXPECT_EQ(After(doc, "$LIMMAX", 4), "3410");
  // The view follows from the extents: its height is the full 3410 and its centre lies at half of
  // both values, 3410 / 2 = 1705.
  EXPECT_EQ(After(doc, "$VIEWSIZE", 2), "3410");
  EXPECT_EQ(After(doc, "$VIEWCTR", 2), R(2801.4f / 2));
  EXPECT_EQ(After(doc, "$VIEWCTR", 4), "1705");
  EXPECT_EQ(After(doc, "$VIEWEXT", 2), "2801.39990234375");
  EXPECT_EQ(After(doc, "$VIEWEXT", 4), "3410");
}

TEST(DxfDocument, PartOutlineShrinksByHalfAKerfAndCarriesItsTexts) {
  // The outline's x is the part's edge moved inwards by half the kerf, plus 1 mm of margin. Kerf 4
  // gives (0 + 10 + 2) / 10 = 1.2 and (6004 + 10 - 2) / 10 = 601.2; kerf 5 halves to the same 2;
  // kerf 0 leaves 1.0 and 601.4.
  struct Case {
    int32_t kerf;
    float x1, x2;  // outline in millimetres
    int32_t rotated;
    const char *horizontal, *vertical;
  } cases[] = {
      {4, 1.2f, 601.2f, 0, "596ab", "398cd"},
      {5, 1.2f, 601.2f, 0, "596ab", "398cd"},  // an odd kerf halves down
      {0, 1.0f, 601.4f, 0, "596ab", "398cd"},
      {4, 1.2f, 601.2f, 1, "398cd", "596ab"},  // turned: the width runs along the sheet
  };
  for (const Case& c : cases) {
    // The trace joins kerf and rotation in one number: 41 is kerf 4, turned.
    SCOPED_TRACE(c.kerf * 10 + c.rotated);
    Job job;
    job.BladeWith = c.kerf;
    // The part's cells are in row 7 while the sheet uses row 1, so the texts can only be right
    // when they are looked up through the part's own row.
    job.Row(7);
    job.Group(job.Sheet(28000, 20700));
    job.Part(1, 0, 0, 6004, 4004, 7, c.rotated);
    const QStringList doc = BuildDxfDocument(job, Settings());
    const std::vector<DxfRecord> outline = Entities(doc, ItemLayers[DxfPartOutline]);
    ASSERT_EQ(outline.size(), 1u);
    const int k = c.kerf / 2;
    // 21300 is the top edge of the sheet in tenths, 600 + 20700. With kerf 4 the outline runs from
    // 2129.8 down to (21300 - 4004 + 2) / 10 = 1729.8.
    const float top = float((21300 - k) / 10.0), bottom = float((21300 - 4004 + k) / 10.0);
    // The nth code 10 and code 20 belong to the nth corner: 0 is top left, 1 top right, 2 bottom
    // right, 3 bottom left.
    EXPECT_EQ(outline[0].Value(10, 0), R(c.x1));
    EXPECT_EQ(outline[0].Value(20, 0), R(top));
    EXPECT_EQ(outline[0].Value(10, 1), R(c.x2));
    EXPECT_EQ(outline[0].Value(20, 2), R(bottom));
    EXPECT_EQ(outline[0].Value(10, 3), R(c.x1));

    const float x1 = c.x1, x2 = c.x2;
    // Text positions are cut to whole millimetres. Kerf 4 gives 1.2 + 600 / 2 = 301.2 and kerf 0
    // gives 1.0 + 600.4 / 2 = 301.2, so 301 holds for all cases. With kerf 4 the horizontal size
    // sits at y 2128, the vertical one at (2, 1929) and the name at (581, 1749).
    const QString midX = R(std::trunc(x1 + (x2 - x1) / 2));
    EXPECT_EQ(midX, "301");
    EXPECT_EQ(
        Texts(doc, DxfPartDimension),
        (std::vector<Text>{{c.horizontal, midX, R(std::trunc(top - 1))},
                           {c.vertical, R(std::trunc(x1 + 1)), R(std::trunc(top + (bottom - top) / 2))}}));
    EXPECT_EQ(Texts(doc, DxfPartName),
              (std::vector<Text>{{"AB", R(std::trunc(x2 - 20)), R(std::trunc(bottom + 20))}}));
  }
}

TEST(DxfDocument, PartTextsFromTheListCells) {
  struct Case {
    // The cells are length, width, initials, four edge values and four texts to append. In the
    // second case the blank fourth edge cancels the whole length pair, so 600 stays, while the
    // width still loses 1 + 1 and reads 398.
    DxfPartRow row;
    const char *horizontal, *vertical, *name;
  } cases[] = {
      // A pair with a cell that does not read is not subtracted.
      {{"600", "400", "AB", {"x", "1", "2", "2"}, {}}, "596", "400", "AB"},
      {{"600", "400", "AB", {"1", "1", "2", ""}, {}}, "600", "398", "AB"},
      // Blanks and control characters around the initials go.
      {{"600", "400", " \tC-12\r\n ", {"0", "0", "0", "0"}, {}}, "600", "400", "C-12"},
      {{"600", "400", "", {"0", "0", "0", "0"}, {}}, "600", "400", ""},
  };
  for (const Case& c : cases) {
    Job job;
    job.PartRows[1] = c.row;
    job.Group(job.Sheet(28000, 20700));
    job.Part(1, 0, 0, 6004, 4004);
    const QStringList doc = BuildDxfDocument(job, Settings());
    const std::vector<Text> sizes = Texts(doc, DxfPartDimension);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0].text, c.horizontal);
    EXPECT_EQ(sizes[1].text, c.vertical);
    // Empty initials still produce a text record, so the count is one in the last case too.
    ASSERT_EQ(Texts(doc, DxfPartName).size(), 1u);
    EXPECT_EQ(Texts(doc, DxfPartName)[0].text, c.name);
  }
}

TEST(DxfDocument, OffcutsShowTheirCutSizeAndAMergedLayoutOnlyItsFirstSheet) {
  Job job;
  for (int n = 0; n < 3; ++n)
    job.Sheet(28000, 20700);
  job.Row(1);
  // One group stands for three sheets, and its drawing comes from sheet 1 alone. The parts on
  // sheets 2 and 3 and the offcut on sheet 2 must therefore not appear.
  job.Group(1, 3);
  // A printed size is the extent less one kerf, 10000 - 4 = 9996 or 999.6 mm. A side that ends at
  // the sheet's far edge gets the kerf back: 20700 reads 2070, and 28000 - 20004 = 7996 reads
  // 799.6.
  job.Offcut(1, 0, 0, 10000, 20700);      // the kerf is taken off the length only
  job.Offcut(1, 20004, 0, 28000, 10000);  // reaches the far end: the kerf comes back
  for (int sheet = 1; sheet <= 3; ++sheet)
    job.Part(sheet, 10004, 10004, 20000, 20700);
  job.Offcut(2, 0, 0, 500, 500);
  // Strips the blade takes away: thinner than it, and thinner than it at
  // the far edge (a size of its own, but no room for an outline).
  job.Offcut(1, 20000, 10004, 20003, 20700);
  job.Offcut(1, 27997, 10004, 28000, 20700);
  const QStringList doc = BuildDxfDocument(job, Settings());

  EXPECT_EQ(Entities(doc, ItemLayers[DxfPartOutline]).size(), 1u);
  ASSERT_EQ(Entities(doc, ItemLayers[DxfOffcutOutline]).size(), 2u);
  const std::vector<Text> sizes = Texts(doc, DxfOffcutDimension);
  ASSERT_EQ(sizes.size(), 4u);
  // Each drawn offcut gives two texts, first the size along the sheet's length, then the one
  // across it.
  EXPECT_EQ(sizes[0].text, "999.6");
  EXPECT_EQ(sizes[1].text, "2070");
  EXPECT_EQ(sizes[2].text, "799.6");
  EXPECT_EQ(sizes[3].text, "999.6");
  EXPECT_EQ(sizes[0].x, "501");  // halfway along the outline, 1.2 to 1000.2
  ASSERT_EQ(Texts(doc, DxfLayoutHeader).size(), 1u);
  EXPECT_TRUE(Texts(doc, DxfLayoutHeader)[0].text.endsWith(" (x3)"));
  EXPECT_TRUE(Texts(doc, DxfLayoutHeader)[0].text.contains(" PI%=18.45 "));  // 9996 x 10696 of 28000 x 20700
}

TEST(DxfDocument, DrawingUnitFollowsTheDisplayUnit) {
  // Styles 0 to 2 give a drawing in millimetres, 3 to 5 one in inches. Inches are tenths of a
  // millimetre over 254: the left edge is 12 / 254 and the top 21300 / 254 = 83.858. The text
  // height drops from 10 to 1 along with the unit.
  struct Case {
    int32_t dimStyle;
    QString version;
    float x1;          // left edge of the part outline
    int32_t height;    // text height
    QString headerX;   // x of the layout header
    QString insunits;  // "$INSUNITS" after the patches
    QString extentY;   // y of "$EXTMAX"
  } cases[] = {
      {0, "AutoCAD 2000", 1.2f, 10, "1", "4", "2130"},
      {1, "AutoCAD 2002", 1.2f, 10, "1", "4", "2130"},
      {2, "AutoCAD 2004", 1.2f, 10, "1", "4", "2130"},
      {3, "AutoCAD 2000", float(12 / 254.0), 1, "0", "1", "83.8582677165354"},
      {4, "AutoCAD 2004", float(12 / 254.0), 1, "0", "1", "83.8582677165354"},
      {5, "AutoCAD 2002", float(12 / 254.0), 1, "0", "1", "83.8582677165354"},
      {4, "AutoCAD R14", float(12 / 254.0), 1, "0", "0",
       "83.8582677165354"},  // R14 keeps its template's value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dimStyle);
    Job job;
    job.DimStyle = c.dimStyle;
    job.Row(1);
    // Row fills in millimetre numbers, so the cells are replaced by texts in the display unit of
    // the case. With zero edges and nothing to append, the size text has to equal the length
    // itself.
    job.PartRows[1].Length = lmoxunittostr(6000, c.dimStyle, 2);
    job.PartRows[1].Width = lmoxunittostr(4000, c.dimStyle, 2);
    job.PartRows[1].Thickness[0] = job.PartRows[1].Thickness[1] = "0";
    job.PartRows[1].Thickness[2] = job.PartRows[1].Thickness[3] = "0";
    job.PartRows[1].Extra[0] = job.PartRows[1].Extra[1] = job.PartRows[1].Extra[2] =
        job.PartRows[1].Extra[3] = "";
    job.Group(job.Sheet(28000, 20700));
    job.Part(1, 0, 0, 6004, 4004);
    job.Offcut(1, 0, 4004, 10000, 20700);
    const QStringList doc = BuildDxfDocument(job, Settings(c.version));
    EXPECT_EQ(Entities(doc, ItemLayers[DxfPartOutline])[0].Value(10), R(c.x1));
    const DxfRecord header = Entities(doc, ItemLayers[DxfLayoutHeader])[0];
    EXPECT_EQ(header.Value(40), QString::number(c.height));
    EXPECT_EQ(header.Value(10), c.headerX);
    EXPECT_EQ(After(doc, "$INSUNITS", 2), c.insunits);
    EXPECT_EQ(After(doc, "$extmax", 4), c.extentY);
    // Every size text in the display unit, as the lists and diagrams show
    // it, whatever the unit of the drawing.
    const int32_t length = DimensionTextToInternal(c.dimStyle, job.PartRows[1].Length);
    // The expected text takes the same way as the cell, into internal units and back, so rounding
    // in the display unit cannot cause a mismatch.
    EXPECT_EQ(Texts(doc, DxfPartDimension)[0].text, lmoxunittostr(length, c.dimStyle, 2));
    EXPECT_EQ(Texts(doc, DxfOffcutDimension)[0].text, lmoxunittostr(9996, c.dimStyle, 2));
    EXPECT_TRUE(header.Value(1).startsWith("Board " + lmoxunittostr(28000, c.dimStyle, 2) + "x" +
                                           lmoxunittostr(20700, c.dimStyle, 2) + "="));
  }
}

TEST(DxfDocument, RealValuesKeepThePointUnderADecimalComma) {
  RegionalFormat comma(',');
  Job job;
  job.Row(1);
  // The width 20705 makes the extent fractional, (600 + 20705) / 10 = 2130.5. A whole number would
  // not reveal a comma in the file.
  job.Group(job.Sheet(28000, 20705));
  job.Part(1, 0, 0, 6004, 4004);
  job.Offcut(1, 0, 4004, 10000, 20705);
  QStringList doc = BuildDxfDocument(job, Settings());
  EXPECT_TRUE(DxfProblems(doc, true).isEmpty()) << DxfProblems(doc, true).join('\n').toStdString();
  EXPECT_EQ(After(doc, "$extmax", 4), "2130.5");
  EXPECT_EQ(After(doc, "$VIEWSIZE", 2), "2130.5");
  EXPECT_EQ(Entities(doc, ItemLayers[DxfPartOutline])[0].Value(10), "1.20000004768372");
  // Drawn texts are display texts, in the regional format.
  EXPECT_EQ(Texts(doc, DxfOffcutDimension)[0].text, "999,6");
  EXPECT_TRUE(Texts(doc, DxfLayoutHeader)[0].text.contains(" PI%=4,147 "));

  job.DimStyle = 3;
  // 600 mm in inches, written with a comma because the list cells follow the regional format. The
  // drawn size keeps that comma, while the extent 21305 / 254 in the header uses a point.
  job.PartRows[1] = {"23,6220472440945", "10", "AB", {"0", "0", "0", "0"}, {}};
  doc = BuildDxfDocument(job, Settings());
  EXPECT_EQ(After(doc, "$extmax", 4), "83.8779527559055");
  EXPECT_EQ(Entities(doc, ItemLayers[DxfPartOutline])[0].Value(10), R(float(12 / 254.0)));
  EXPECT_EQ(Texts(doc, DxfPartDimension)[0].text, "23,6220472440945");
}

TEST(DxfDocument, SwitchedOffItemsDrawNothingButStillSetTheExtents) {
  Job job;
  job.Row(1);
  job.Group(job.Sheet(28000, 20700));
  job.Part(1, 0, 0, 6004, 4004);
  // The offcut ends at the sheet's right edge, so its outline sets the extent although it is not
  // drawn: (28000 + 10 - 2) / 10 = 2800.8.
  job.Offcut(1, 6004, 0, 28000, 20700);
  DxfSettings s = Settings();
  for (DxfItemSetting& item : s.Items)
    item.Output = false;
  const QStringList doc = BuildDxfDocument(job, s);
  EXPECT_TRUE(Entities(doc).empty());
  EXPECT_EQ(After(doc, "$extmax", 2), R(2800.8f));
  EXPECT_EQ(After(doc, "$extmax", 4), "2130");

  // Each switch on its own.
  for (int only = 0; only < DxfItemCount; ++only) {
    DxfSettings one = Settings();
    for (int i = 0; i < DxfItemCount; ++i)
      one.Items[i].Output = i == only;
    const QStringList d = BuildDxfDocument(job, one);
    // When the total equals the count on one layer, none of the other items has drawn anything.
    EXPECT_EQ(Entities(d).size(), Entities(d, ItemLayers[only]).size());
    // In the order of ItemLayers. Part sizes and offcut sizes are two texts each, horizontal and
    // vertical.
    const size_t expected[] = {1, 1, 2, 1, 2, 1};
    EXPECT_EQ(Entities(d).size(), expected[only]) << only;
  }
}

TEST(DxfDocument, HandlesCountOnFromTheLayersPerRelease) {
  struct Case {
    // Counting starts after 190. Six layers with two handles each bring AutoCAD 2000 to 202, so
    // the first entity gets 203, 00CB. R13 and R14 use one per layer and go on with 197, 00C5. R11
    // layers take none, which leaves 00BF. R9 writes no handles, and Value returns an empty text.
    QString version;
    QString firstEntity;
  } cases[] = {{"AutoCAD 2000", "00CB"},
               {"AutoCAD R13", "00C5"},
               {"AutoCAD R14", "00C5"},
               {"AutoCAD R11", "00BF"},
               {"AutoCAD R9", ""}};
  for (const Case& c : cases) {
    Job job;
    job.Row(1);
    job.Group(job.Sheet(28000, 20700));
    job.Part(1, 0, 0, 6004, 4004);
    const QStringList doc = BuildDxfDocument(job, Settings(c.version));
    EXPECT_EQ(Entities(doc)[0].Value(5), c.firstEntity) << c.version.toStdString();
    EXPECT_TRUE(DxfProblems(doc, true).isEmpty()) << c.version.toStdString();
  }
}

TEST(DxfDocument, OnlyTemplateLinesArePatched) {
  // A part named like a header variable stays as it is, and a name the
  // template lacks is simply not patched.
  Job job;
  job.Row(1, "$EXTMIN");
  job.Group(job.Sheet(28000, 20700));
  job.Part(1, 0, 0, 6004, 4004);
  DxfSettings s = Settings();
  // This frame has no header variables, so the single "$EXTMIN" in the drawing is the name of the
  // part.
  s.H1 = QStringList{"0", "SECTION", "2", "HEADER", "0", "ENDSEC", "0",  "SECTION",
                     "2", "TABLES",  "0", "TABLE",  "2", "LAYER",  "70", "6"};
  s.H3 = QStringList{"0", "ENDSEC", "9", "$EXTMAX", "0", "EOF"};  // cut short: nothing to patch past the end
  const QStringList doc = BuildDxfDocument(job, s);
  EXPECT_EQ(Texts(doc, DxfPartName)[0].text, "$EXTMIN");
  const int at = int(doc.lastIndexOf("$EXTMAX"));
  // Patching goes by position: the line two after the name receives x, (6004 + 10 - 2) / 10 =
  // 601.2, even though it held "EOF". The place for y, four lines after the name, lies past the
  // end and is skipped.
  EXPECT_EQ(doc.mid(at - 1), QStringList({"9", "$EXTMAX", "0", R(601.2f)}));
}

TEST(DxfDocument, AGroupWithoutItsSheetIsLeftOut) {
  Job job;
  job.Row(1);
  job.Group(job.Sheet(28000, 20700));
  job.Group(7);  // no such sheet in the result
  job.Group(0);
  job.Part(1, 0, 0, 6004, 4004);
  const QStringList doc = BuildDxfDocument(job, Settings());
  EXPECT_EQ(Texts(doc, DxfLayoutHeader).size(), 1u);
  // The skipped groups take up no height either: the top is still 60 + 2070.
  EXPECT_EQ(After(doc, "$extmax", 4), "2130");
}

TEST(DxfDocument, EveryShippedReleaseGivesAWellFormedFile) {
  for (const QString& release : DxfReleaseNames()) {
    SCOPED_TRACE(release.toStdString());
    const DxfTemplates t = ShippedTemplates(release);
    // Stops here when a release has no templates, before the frame is replaced by empty lists and
    // the later checks fail for a less obvious reason.
    ASSERT_FALSE(t.H1.isEmpty());
    DxfSettings s = Settings(release);
    s.H1 = t.H1;
    s.H2 = t.H2;
    s.H3 = t.H3;
    Job job;
    job.Row(1);
    job.Row(2, "CD");
    job.Group(job.Sheet(28000, 20700));
    job.Group(job.Sheet(24400, 12200, 2, ""));
    job.Part(1, 0, 0, 6004, 4004, 1);
    job.Part(1, 6004, 0, 12008, 4004, 2, 1);
    job.Part(2, 0, 0, 6004, 4004, 2);
    job.Offcut(1, 0, 4004, 28000, 20700);
    job.Offcut(2, 6004, 0, 24400, 12200);
    const QStringList doc = BuildDxfDocument(job, s);
    // Handles have to be unique over the whole file, since a handle inside a shipped template
    // could clash with those counted up from 00BF for layers and entities.
    const QStringList problems = DxfProblems(doc, true);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    // Every placeholder and header point was filled.
    for (const QString& line : doc)
      EXPECT_FALSE(line.startsWith('*') && line.endsWith('*') && line.size() > 2) << line.toStdString();
    EXPECT_EQ(DxfRecordsOf(doc, "LAYER").size(), 6u);
    EXPECT_EQ(After(doc, "$EXTMAX", 4), "3410");
    EXPECT_EQ(After(doc, "$LIMMAX", 4), "3410");
    // The prefix covers 2000, 2002 and 2004 but not "AutoCAD 2.5" or "AutoCAD 2.6", where a point
    // follows the 2.
    const bool r2000 = release.startsWith("AutoCAD 20");
    EXPECT_EQ(doc.contains("$INSUNITS"), r2000);
    if (r2000) {
      EXPECT_EQ(After(doc, "$INSUNITS", 2), "4");
    }
  }
}

// Texts outside ASCII written by every release, read back by a real DXF
// reader: each comes back as it was typed.
TEST(DxfDocument, TextsOutsideAsciiReadBackInEveryRelease) {
  // One Latin name with an umlaut, one Cyrillic and one Chinese, so the escapes are tested over
  // very different code ranges.
  const QString names[] = {QStringLiteral("K\u00fcche"), QStringLiteral("\u0428\u043a\u0430\u0444"),
                           QStringLiteral("\u53a8\u623f")};
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList files;
  for (const QString& release : DxfReleaseNames()) {
    const DxfTemplates t = ShippedTemplates(release);
    DxfSettings s = Settings(release);
    s.H1 = t.H1;
    s.H2 = t.H2;
    s.H3 = t.H3;
    // Sizes and headers are switched off so that the reader finds the three names and no other
    // text.
    for (int i = 0; i < DxfItemCount; ++i)
      s.Items[i].Output = i == DxfPartName;
    Job job;
    job.Group(job.Sheet(28000, 20700));
    for (int n = 0; n < 3; ++n) {
      job.Row(n + 1, names[n]);
      job.Part(1, n * 6004, 0, (n + 1) * 6004, 4004, n + 1);
    }
    const QStringList doc = BuildDxfDocument(job, s);
    for (const QString& line : doc)
      for (QChar c : line)
        ASSERT_LT(c.unicode(), 0x80) << release.toStdString() << ": " << line.toStdString();
    const QString file = dir.filePath(QString(release).replace(' ', '_') + ".dxf");
    // The lines are plain ASCII by now, so the ANSI code page has no influence on the bytes
    // written.
    TextFile::WriteAnsiLines(file, doc);
    files << file;
  }
  // Prints the texts of each file, one line each, as UTF-8.
  const QString script = QStringLiteral(
      "import sys, ezdxf\n"
      "from ezdxf import recover\n"
      "sys.stdout.reconfigure(encoding='utf-8')\n"
      "for name in sys.argv[1:]:\n"
      "    doc, auditor = ezdxf.recover.readfile(name)\n"
      "    texts = [e.dxf.text for e in doc.modelspace() if e.dxftype() in ('TEXT', 'MTEXT')]\n"
      "    print('|'.join(texts))\n");
  QProcess reader;
  // What follows the script text arrives in sys.argv[1:], so one process reads the files in
  // release order.
  reader.start(QStringLiteral("/usr/bin/python3"), QStringList{"-c", script} + files);
  // The minute covers all files together. The wait also returns false when the interpreter cannot
  // be started; a missing ezdxf module or an unreadable file shows as a non-zero exit code
  // instead.
  ASSERT_TRUE(reader.waitForFinished(60000));
  ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  // Skipping empty parts removes the piece after the last line break. A file without texts loses
  // its line too, and the count below catches that.
  const QStringList read = QString::fromUtf8(reader.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(read.size(), files.size());
  const QString expected = QStringList{names[0], names[1], names[2]}.join('|');
  // Files were written and printed in the order of DxfReleaseNames, so the index also names the
  // release.
  for (int n = 0; n < read.size(); ++n)
    EXPECT_EQ(read[n], expected) << DxfReleaseNames()[n].toStdString();
}
