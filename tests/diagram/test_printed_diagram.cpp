// The printed cutting diagrams on recorded pages: where parts, offcuts,
// sizes, page header and title land, how layouts fill the pages, and the
// cover page.
#include "diagram/PrintedDiagram.h"

#include "app/Dimension_tools.h"
#include "diagram/RecordingPrintSurface.h"
#include "support/RegionalFormat.h"
#include "platform/FormatSettings.h"

#include <gtest/gtest.h>

#include <QMap>
#include <algorithm>

namespace {
class PrintedDiagram : public ::testing::Test {
 protected:
  RegionalFormat point{'.'};
  std::vector<UsedSheetRecord> sheets;
  std::vector<PlacedPartRecord> parts;
  std::vector<OffcutRecord> offcuts;
  std::vector<LayoutGroupRecord> groups;
  QMap<QPair<int, int>, QString> partCells, sheetCells;
  QMap<int, QString> texts;
  PrintJobData data;
  RecordingPrintSurface surface;

  void SetUp() override {
    surface.canvas.Ppi = 144;  // point step 2
    data.DimStyle = 0;                              // mm
    data.AreaStyle = 2;                             // m²
    data.BladeWith = 4;
    data.UsableOffcutMinLength = 600;
    data.LayoutSrafura = 30;
    data.PrnCounter = 7;
    data.CompanyName = "Zelvor Ltd";
    data.CompanyDetails = "Street 1";
    data.DateFormat = "dd/mm/yyyy";
    data.Details.ClientName = "Ann";
    data.Details.ClientSurname = "Smith";
    data.ProjectPath = "C:\\Jobs\\job.lmj";
    data.Now = QDateTime(QDate(2026, 12, 10), QTime(14, 5));
    texts[189] = "Printed";
  }

  // The data as the print job hands it over.
  const PrintJobData& Data() {
    data.LayoutGroups = groups.data();
    data.LayoutGroupCount = int32_t(groups.size());
    data.UsedSheets = sheets.data();
    data.UsedSheetCount = int32_t(sheets.size());
    data.PlacedParts = parts.data();
    data.PlacedPartCount = int32_t(parts.size());
    data.Offcuts = offcuts.data();
    data.OffcutCount = int32_t(offcuts.size());
    data.PartCell = [this](int col, int row) { return partCells.value({col, row}); };
    data.SheetCell = [this](int col, int row) { return sheetCells.value({col, row}); };
    data.Text = [this](int n) { return texts.value(n); };
    return data;
  }

  // A sheet from TableList row `row` (description in column 4).
  int32_t AddSheet(int32_t length, int32_t width, int row, const QString& description) {
    const int32_t serial = int32_t(sheets.size()) + 1;
    sheets.push_back({length, width, 1, serial, row});
    sheetCells[{4, row}] = description;
    return serial;
  }
  void SetPartRow(int row, const QStringList& cells) {  // columns from 1
    for (int i = 0; i < cells.size(); ++i)
      partCells[{i + 1, row}] = cells[i];
  }

  // One layout per sheet, each with one part, described "L<n>".
  void AddSimpleLayouts(int n) {
    SetPartRow(1, {"100", "50", "1", "X"});
    for (int i = 1; i <= n; ++i) {
      const int32_t serial = AddSheet(3000, 2000, i, QStringLiteral("L%1").arg(i));
      parts.push_back({serial, 0, 0, 1004, 504, 0, 1, 0, 0});
      groups.push_back({serial, 1});
    }
  }

  // Layout titles of page n with their positions: "x,y L<k>".
  QStringList Titles(int page) const {
    QStringList titles;
    for (const QString& t : surface.Texts(page)) {
      const QStringList words = t.split(' ');
      if (words.size() > 1 && words[1].startsWith('L'))
        titles << words[0] + " " + words[1];
    }
    return titles;
  }
};

TEST_F(PrintedDiagram, PartsOffcutsSizesFurnitureAndTitle) {
  const int32_t serial = AddSheet(3000, 2000, 1, "Oak");
  groups.push_back({serial, 3});
  // Bands of 2 mm on both width edges take 4 mm off the length shown.
  SetPartRow(1, {"100", "50", "1", " AB ", "0", "", "", "", "", "0", "0", "2", "2", "a", "b", "c", ""});
  SetPartRow(2, {"100", "80", "1", ""});
  parts.push_back({serial, 0, 0, 1004, 504, 0, 1, 0, 0});
  parts.push_back({serial, 1004, 0, 1808, 1004, 1, 2, 0, 0});  // turned
  parts.push_back({serial + 1, 0, 0, 10, 10, 0, 2, 0, 0});     // another sheet
  offcuts.push_back({serial, 1808, 0, 3000, 2000});            // reaches both far edges
  offcuts.push_back({serial, 0, 1104, 1808, 2000});            // ends inside along its length
  offcuts.push_back({serial, 0, 504, 1004, 1104});             // 600 high: no sizes
  const DiagramPageGeometry page = MakeDiagramPageGeometry(1000, 800, 144);
  EXPECT_EQ(page.UW, 900);
  EXPECT_EQ(page.UH, 720);
  EXPECT_EQ(page.MX, 50);
  EXPECT_EQ(page.MY, 80);
  EXPECT_EQ(page.P, 2);

  TRecordingCanvas& c = surface.canvas;
  ASSERT_TRUE(DrawPrintedLayout(c, Data(), 0, 0, 50, 80, page, 1));

  // Scale 0.3 (the length governs): the parts' frames and texts.
  QStringList frames;
  for (const TCanvasOp& op : c.OfKind(TCanvasOp::FrameRect))
    frames << QStringLiteral("%1,%2,%3,%4")
                  .arg(op.rect.Left)
                  .arg(op.rect.Top)
                  .arg(op.rect.Right)
                  .arg(op.rect.Bottom);
  EXPECT_EQ(Joined(frames), Joined({"50,80,351,231", "351,80,592,381", "592,80,950,680", "50,411,592,680",
                                    "50,231,351,411", "0,16,900,40"}));
  const QString area = AreaToText(6000000, 2, true);
  EXPECT_EQ(Joined(surface.Texts(0)),
            Joined({// part 1: length less the two width bands, marks behind
                    "188,81 96ab", "51,155 50c", "319,215 AB",
                    // part 2 is turned: its width runs along the top
                    "465,81 80", "352,230 100", "560,365 ",
                    // offcut 1 in full, offcut 2 one kerf shorter in length
                    "766,84 119.2", "597,380 200", "316,415 180.4", "55,545 89.6",
                    // header, date line, footer, title
                    "0,16 ID-01000007 Ann Smith Zelvor Ltd Street 11 -job.lmj",
                    "2,40  Printed 10/12/2026  -  14:05 ", "680,760  Lumora ",
                    "50,52 Oak 300x200=" + area + " PI%=21.89 (x3)"}));

  // Font sizes: parts 8, offcuts 6, header 12, date and footer 8, title 7;
  // texts on an opaque white ground.
  QList<int> sizes;
  for (const TCanvasOp& op : c.OfKind(TCanvasOp::Text)) {
    sizes << op.font.Size;
    EXPECT_EQ(op.brush.Style, TBrushStyle::Solid);
    EXPECT_EQ(op.brush.Color, Colors::White);
  }
  EXPECT_EQ(sizes, QList<int>({8, 8, 8, 8, 8, 8, 6, 6, 6, 6, 12, 8, 8, 7}));
  for (const TCanvasOp& op : c.OfKind(TCanvasOp::FrameRect))
    EXPECT_EQ(op.brush.Color, Colors::Black);

  // Hatch lines 30 pixels apart, dotted and black, over the three offcuts.
  const auto lines = c.OfKind(TCanvasOp::Line);
  EXPECT_EQ(lines.size(), 32u + 28u + 17u);
  for (const TCanvasOp& op : lines) {
    EXPECT_EQ(op.pen.Style, TPenStyle::Dot);
    EXPECT_EQ(op.pen.Color, Colors::Black);
  }
}

TEST_F(PrintedDiagram, HatchSpacingBelowOneStillEnds) {
  const int32_t serial = AddSheet(3000, 2000, 1, "");
  groups.push_back({serial, 1});
  SetPartRow(1, {"100", "50"});
  parts.push_back({serial, 0, 0, 1004, 504, 0, 1, 0, 0});
  offcuts.push_back({serial, 1808, 0, 3000, 2000});
  const DiagramPageGeometry page = MakeDiagramPageGeometry(1000, 800, 144);
  for (int spacing : {0, -5}) {
    data.LayoutSrafura = spacing;
    surface.canvas.Clear();
    DrawPrintedLayout(surface.canvas, Data(), 0, 0, 50, 80, page, 1);
    EXPECT_EQ(surface.canvas.OfKind(TCanvasOp::Line).size(), 32u) << spacing;  // the default 30
  }
}

TEST_F(PrintedDiagram, YieldAndJobNumberTexts) {
  struct Case {
    std::vector<PlacedPartRecord> parts;
    int32_t counter;
    QString title, header;
  } cases[] = {
      {{{1, 0, 0, 8000, 10000, 0, 1, 0, 0}}, 7, " PI%=80 (x1)", "ID-01000007 "},
      {{{1, 0, 0, 8745, 10000, 0, 1, 0, 0}, {1, 0, 0, 670, 10, 0, 1, 0, 0}},
       1234567,
       " PI%=87.46 (x1)",
       "ID-011234567 "},
  };
  const DiagramPageGeometry page = MakeDiagramPageGeometry(1000, 800, 144);
  for (const Case& test : cases) {
    sheets.clear();
    groups.clear();
    const int32_t serial = AddSheet(10000, 10000, 1, "");
    groups.push_back({serial, 1});
    parts = test.parts;
    data.PrnCounter = test.counter;
    surface.canvas.Clear();
    ASSERT_TRUE(DrawPrintedLayout(surface.canvas, Data(), 0, 0, 50, 80, page, 1));
    const QStringList shown = surface.Texts(0);
    EXPECT_TRUE(shown.last().endsWith(test.title)) << shown.last().toStdString();
    EXPECT_TRUE(shown[shown.size() - 4].section(' ', 1).startsWith(test.header))
        << shown[shown.size() - 4].toStdString();
  }
}

TEST_F(PrintedDiagram, NothingDrawnForAnEmptyOrDamagedGroup) {
  const int32_t serial = AddSheet(3000, 2000, 1, "");
  AddSheet(0, 2000, 2, "");  // a sheet without size
  offcuts.push_back({serial, 0, 0, 3000, 2000});
  groups = {{serial, 1}, {99, 1}, {2, 1}};
  const DiagramPageGeometry page = MakeDiagramPageGeometry(1000, 800, 144);
  // A sheet without parts (never a layout group of a sound result), a group
  // of no sheet, a sheet without size, a group beyond the table.
  for (int32_t j : {0, 1, 2, 3, -1}) {
    EXPECT_FALSE(DrawPrintedLayout(surface.canvas, Data(), j, 0, 50, 80, page, 1)) << j;
    EXPECT_TRUE(surface.canvas.Ops.empty()) << j;
  }
}

TEST_F(PrintedDiagram, SlotsAndScalesOfTheThreeModes) {
  AddSimpleLayouts(1);
  const DiagramPageGeometry page = MakeDiagramPageGeometry(1000, 800, 144);
  struct Case {
    int mode, slot;
    QString origin, frame;
  } cases[] = {
      // one per page: scale 0.3; two: 608 / 4000 = 0.152; four: 900 / 6000 = 0.15
      {0, 0, "50,80", "50,80,351,231"},     {1, 1, "50,456", "50,456,202,532"},
      {2, 1, "500,80", "500,80,650,155"},   {2, 2, "50,456", "50,456,200,531"},
      {2, 3, "500,456", "500,456,650,531"},
  };
  for (const Case& test : cases) {
    const SlotOrigin o = DiagramSlotOrigin(test.mode, test.slot, page);
    EXPECT_EQ(QStringLiteral("%1,%2").arg(o.X).arg(o.Y), test.origin);
    surface.canvas.Clear();
    DrawPrintedLayout(surface.canvas, Data(), 0, test.mode, int(o.X), int(o.Y), page, 1);
    const TCanvasOp frame = surface.canvas.OfKind(TCanvasOp::FrameRect).front();
    EXPECT_EQ(QStringLiteral("%1,%2,%3,%4")
                  .arg(frame.rect.Left)
                  .arg(frame.rect.Top)
                  .arg(frame.rect.Right)
                  .arg(frame.rect.Bottom),
              test.frame)
        << test.mode << "/" << test.slot;
  }
}

TEST_F(PrintedDiagram, LayoutsFillPagesAndCopiesStartOnFreshPages) {
  AddSimpleLayouts(5);
  struct Case {
    int first, last, mode, copies;
    std::vector<QStringList> pages;
  } cases[] = {
      // all five, four per page: four on the first page, one on the second
      {0, 4, 2, 1, {{"50,52 L1", "500,52 L2", "50,428 L3", "500,428 L4"}, {"50,52 L5"}}},
      // pages 2 to 3, two per page: one page, layout 2 on top, 3 below
      {1, 2, 1, 1, {{"50,52 L2", "50,428 L3"}}},
      // two copies of three layouts, two per page
      {0, 2, 1, 2, {{"50,52 L1", "50,428 L2"}, {"50,52 L3"}, {"50,52 L1", "50,428 L2"}, {"50,52 L3"}}},
      // one per page: no empty page after the last
      {3, 4, 0, 1, {{"50,52 L4"}, {"50,52 L5"}}},
      // a range beyond the layouts is held to them
      {-2, 9, 2, 1, {{"50,52 L1", "500,52 L2", "50,428 L3", "500,428 L4"}, {"50,52 L5"}}},
  };
  for (const Case& test : cases) {
    surface = RecordingPrintSurface();
    surface.canvas.Ppi = 144;
    PrintDiagramPages(surface, Data(), test.first, test.last, test.mode, test.copies);
    ASSERT_EQ(surface.Pages(), int(test.pages.size()))
        << test.first << ".." << test.last << " mode " << test.mode;
    for (int p = 0; p < surface.Pages(); ++p) {
      EXPECT_EQ(Joined(Titles(p)), Joined(test.pages[size_t(p)])) << "page " << p;
      // The header carries the page's number in the document.
      EXPECT_TRUE(surface.Texts(p).filter(QStringLiteral("Street 1%1 -").arg(p + 1)).size() >= 1) << p;
    }
  }
}

TEST_F(PrintedDiagram, ALayoutWithoutPartsTakesNoSlotAndLeavesNoEmptyPage) {
  AddSimpleLayouts(2);
  const int32_t empty = AddSheet(3000, 2000, 3, "L3");
  offcuts.push_back({empty, 0, 0, 3000, 2000});
  groups.insert(groups.begin() + 1, {empty, 1});
  PrintDiagramPages(surface, Data(), 0, 2, 1, 1);
  EXPECT_EQ(surface.Pages(), 1);
  EXPECT_EQ(Joined(Titles(0)), Joined({"50,52 L1", "50,428 L2"}));
  EXPECT_TRUE(surface.canvas.OfKind(TCanvasOp::Line).empty());  // its offcut is not drawn either

  // No layout in the range: no page is printed on.
  surface = RecordingPrintSurface();
  PrintDiagramPages(surface, Data(), 2, 1, 0, 3);
  EXPECT_EQ(surface.Pages(), 1);
  EXPECT_TRUE(surface.canvas.Ops.empty());
}

TEST_F(PrintedDiagram, CoverPagePrintsEveryLabelAlsoWithoutDetails) {
  surface.Width = 1000;
  surface.Height = 1400;
  texts[24] = "Date";
  texts[255] = "Author";
  texts[259] = "Address";
  texts[260] = "Phone";
  texts[261] = "Note";
  texts[264] = "Client";
  texts[266] = "Company";
  data.Details.CoverTitle = "Kitchen";
  data.Details.ClientAddress1 = "Road 5";
  data.Details.ClientAddress2 = "Town";
  data.Details.ClientName.clear();
  data.Details.ClientSurname.clear();
  data.CompanyName.clear();
  PrintCoverPage(surface, Data());
  EXPECT_EQ(Joined(surface.Texts(0)),
            Joined({"142,350 Kitchen", "142,458 Client:", "284,458  ", "142,506 Address:", "284,506 Road 5",
                    "284,537 Town", "284,568 ", "142,616 Phone:", "284,616 ", "142,664 Note:", "284,664 ",
                    "142,1050 Author:", "284,1050 ", "142,1098 Company:", "284,1098 ", "142,1146 Date",
                    "284,1146 10/12/2026  -  14:05 "}));
  const auto ops = surface.canvas.OfKind(TCanvasOp::Text);
  EXPECT_EQ(ops[0].font.Size, 18);
  EXPECT_EQ(ops[0].font.Style, FontStyle::Bold);
  EXPECT_EQ(ops[1].font.Size, 12);
  EXPECT_EQ(ops[1].font.Style, 0);
}

// Details longer than the page is wide go on in further lines inside the
// margins, nothing lost; a word wider than a line is broken; the page
// header of a diagram is shortened to its frame, its page number and file
// kept.
TEST_F(PrintedDiagram, LongDetailsStayOnThePage) {
  surface.Width = 1000;
  surface.Height = 1400;
  data.Details.CoverTitle = QString("Kitchen ").repeated(20).trimmed();
  data.Details.ClientNote = QString("ring ").repeated(30).trimmed();
  data.Details.ClientAddress1 = QString("x").repeated(150);
  PrintCoverPage(surface, Data());
  const int right = 1000 - 1000 / 7;
  QString title, note, address;
  for (const TCanvasOp& op : surface.canvas.OfKind(TCanvasOp::Text)) {
    EXPECT_LE(op.rect.Left + surface.canvas.TextWidth(op.text), right) << op.text.toStdString();
    if (op.text.startsWith("Kitchen"))
      title += (title.isEmpty() ? "" : " ") + op.text;
    else if (op.text.startsWith("ring"))
      note += (note.isEmpty() ? "" : " ") + op.text;
    else if (op.text.startsWith("x"))
      address += op.text;
  }
  EXPECT_EQ(title.toStdString(), data.Details.CoverTitle.toStdString());
  EXPECT_EQ(note.toStdString(), data.Details.ClientNote.toStdString());
  EXPECT_EQ(address.toStdString(), data.Details.ClientAddress1.toStdString());

  // A note longer than three lines: the third ends with "...".
  surface = RecordingPrintSurface();
  surface.Width = 1000;
  surface.Height = 1400;
  data.Details.ClientNote = QString("ring ").repeated(80).trimmed();
  PrintCoverPage(surface, Data());
  const QStringList lines = surface.Texts(0).filter(" ring");
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines.back().endsWith("...")) << lines.back().toStdString();

  AddSimpleLayouts(1);
  data.CompanyName = QString("Zelvor ").repeated(40);
  surface = RecordingPrintSurface();
  PrintDiagramPages(surface, Data(), 0, 0, 0, 1);
  const QStringList header = surface.Texts(0).filter("ID-01000007");
  ASSERT_EQ(header.size(), 1);
  EXPECT_TRUE(header[0].endsWith("...1 -job.lmj")) << header[0].toStdString();
  const DiagramPageGeometry page =
      MakeDiagramPageGeometry(surface.PageWidth(), surface.PageHeight(), surface.canvas.PixelsPerInch());
  EXPECT_LE(surface.canvas.TextWidth(header[0].section(' ', 1)), page.UW);
}

TEST(PrintedDiagramTexts, JobIdAndProjectFileName) {
  EXPECT_EQ(PrintJobId(7), "ID-01000007");
  EXPECT_EQ(PrintJobId(1234567), "ID-011234567");
  EXPECT_EQ(PrintJobId(0), "ID-01000000");
  EXPECT_EQ(ProjectFileName("C:\\Jobs\\job.lmj"), "job.lmj");
  EXPECT_EQ(ProjectFileName("/home/a/b.xml"), "b.xml");
  EXPECT_EQ(ProjectFileName(""), "");
  // 600 dots per inch give a point step of 8, 96 a step of 1.
  EXPECT_EQ(MakeDiagramPageGeometry(6000, 4000, 600).P, 8);
  EXPECT_EQ(MakeDiagramPageGeometry(6000, 4000, 96).P, 1);
}
}  // namespace
