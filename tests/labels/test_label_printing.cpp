// Label printing on a recording canvas: which labels a result gives, where
// each lands on which page, what it says, and the style checks before any
// page is begun.
#include "labels/LabelFile.h"
#include "labels/LabelPrinting.h"
#include "platform/FormatSettings.h"
#include "support/RegionalFormat.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cmath>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

LabelPartRow Part(const char* length, const char* width, const char* quantity, const char* initials = "",
                  std::initializer_list<const char*> bands = {"-", "-", "-", "-"}) {
  LabelPartRow row{length, width, quantity, initials, {}};
  int i = 0;
  for (const char* b : bands)
    row.Bands[i++] = b;
  return row;
}

// A content that prints the size line only, 10 points.
LabelKindContent SizeOnly(const char* leading = "") {
  LabelKindContent c;
  c.Fields[int(LabelField::Size)] = {true, 10, false, leading};
  return c;
}

LabelPrintJob BaseJob() {
  LabelPrintJob job;
  job.BandNames[0] = "L1";
  job.BandNames[1] = "L2";
  job.BandNames[2] = "W1";
  job.BandNames[3] = "W2";
  job.DateFormat = "dd/mm/yyyy";
  job.Now = QDateTime(QDate(2026, 12, 10), QTime(14, 45));
  return job;
}

// 254 pixels per inch: 10 device pixels per millimetre.
LabelPrinterMetrics TenPerMm() {
  return {254, 254, 0, 0};
}

// One text drawn, with the page it is on.
struct Drawn {
  int page;
  int x;
  int y;
  QString text;
};

struct Printout {
  std::vector<Drawn> texts;
  std::vector<TCanvasOp> frames;
  int pages = 1;
};

Printout Print(const std::vector<PlannedLabel>& labels, const LabelPrintJob& job,
               const LabelSheetGeometry& sheet, const LabelKindContent (&content)[3],
               const LabelPrinterMetrics& metrics = TenPerMm()) {
  TRecordingCanvas canvas;
  Printout out;
  std::vector<size_t> pageStarts{0};
  DrawLabelPages(
      canvas, [&] { pageStarts.push_back(canvas.Ops.size()); }, labels, job, sheet, content, metrics,
      "Arial");
  out.pages = int(pageStarts.size());
  for (size_t i = 0; i < canvas.Ops.size(); ++i) {
    const int page = int(std::upper_bound(pageStarts.begin(), pageStarts.end(), i) - pageStarts.begin());
    const TCanvasOp& op = canvas.Ops[i];
    if (op.kind == TCanvasOp::Text)
      out.texts.push_back({page, op.rect.Left, op.rect.Top, op.text});
    else if (op.kind == TCanvasOp::FrameRect)
      out.frames.push_back(op);
  }
  return out;
}

// 70 x 37 mm labels, margins 5 and 10, gutters 2 and 3.
LabelSheetGeometry Sheet(int rows, int columns) {
  return {rows, columns, 70, 37, 5, 10, 2, 3};
}

TEST(LabelPrinting, LabelsFillTheGridRowByRowAndPagesOnlyWhenNeeded) {
  LabelPrintJob job = BaseJob();
  job.PartRows = {Part("600", "400", "3", "A"), Part("500", "300", "4")};
  const std::vector<PlannedLabel> labels = PlanLabels(job, true, false, false);
  ASSERT_EQ(labels.size(), 7u);
  const LabelKindContent content[3] = {SizeOnly(), SizeOnly(), SizeOnly()};
  const Printout p = Print(labels, job, Sheet(2, 3), content);

  // Size line, then the band line, on each label; columns at 5, 77, 149 mm,
  // rows at 10 and 50 mm; text 1 mm in.
  ASSERT_EQ(p.texts.size(), 14u);
  const std::vector<Drawn> sizes = {{1, 60, 110, "600 x 400"},   {1, 780, 110, "600 x 400"},
                                    {1, 1500, 110, "600 x 400"}, {1, 60, 510, "500 x 300"},
                                    {1, 780, 510, "500 x 300"},  {1, 1500, 510, "500 x 300"},
                                    {2, 60, 110, "500 x 300"}};
  for (size_t i = 0; i < sizes.size(); ++i) {
    const Drawn& d = p.texts[2 * i];
    EXPECT_EQ(d.page, sizes[i].page) << i;
    EXPECT_EQ(d.x, sizes[i].x) << i;
    EXPECT_EQ(d.y, sizes[i].y) << i;
    EXPECT_EQ(d.text, sizes[i].text) << i;
    // The band line under it: 10 points at 254 per inch are 35 pixels.
    EXPECT_EQ(p.texts[2 * i + 1].y, sizes[i].y + 35) << i;
  }
  EXPECT_EQ(p.texts[1].text, "ini-A ");
  EXPECT_EQ(p.texts[7].text, "");  // no initials, no bands: drawn empty
  EXPECT_EQ(p.pages, 2);           // the seventh label opens page 2, no third page
  EXPECT_TRUE(p.frames.empty());   // no border asked for
}

TEST(LabelPrinting, KindsFollowOneAnotherInTheNextCell) {
  LabelPrintJob job = BaseJob();
  job.SheetRows = {{"2800", "2070", "Oak"}, {"2440", "1220", "Birch"}};
  job.UsedSheets = {{2800, 2070, 1, 1, 1}, {2800, 2070, 1, 2, 1}, {2440, 1220, 1, 3, 2}};
  job.Groups = {{1, 2}, {3, 1}};
  const LabelKindContent content[3] = {SizeOnly("P "), SizeOnly("S "), SizeOnly()};

  struct Case {
    const char* quantity;
    std::vector<int> pages;  // page of each used-sheet label
    std::vector<int> xs;
  };
  const Case cases[] = {
      {"4", {1, 1, 2}, {780, 1500, 60}},  // parts end mid-page: the same page goes on
      {"6", {2, 2, 2}, {60, 780, 1500}},  // parts fill page 1: used sheets on page 2
  };
  for (const Case& c : cases) {
    job.PartRows = {Part("600", "400", c.quantity)};
    const Printout p = Print(PlanLabels(job, true, true, false), job, Sheet(2, 3), content);
    std::vector<Drawn> sheets;
    for (const Drawn& d : p.texts)
      if (d.text.startsWith("S "))
        sheets.push_back(d);
    ASSERT_EQ(sheets.size(), 3u) << c.quantity;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(sheets[i].page, c.pages[i]) << c.quantity << " " << i;
      EXPECT_EQ(sheets[i].x, c.xs[i]) << c.quantity << " " << i;
    }
    EXPECT_EQ(sheets[0].text, "S 2800 x 2070");  // a layout cut twice: two labels
    EXPECT_EQ(sheets[1].text, "S 2800 x 2070");
    EXPECT_EQ(sheets[2].text, "S 2440 x 1220");
  }
}

TEST(LabelPrinting, LabelCountsFollowQuantitiesRepeatsAndUsableOffcuts) {
  LabelPrintJob job = BaseJob();
  job.PartRows = {Part("1", "1", "3"), Part("1", "1", "0"), Part("1", "1", " 2")};
  job.UsedSheets = {{704, 500, 1, 1, 1}};
  job.Groups = {{1, 4}};
  job.BladeWith = 4;
  job.UsableOffcutMinLength = 600;
  job.UsableOffcutMinWidth = 100;
  job.Offcuts = {
      {1, 100, 0, 704, 104},  // on the far end in length: 604 x 100, usable
      {1, 100, 0, 703, 104},  // 599 x 100: one short in length
      {1, 100, 0, 704, 103},  // 604 x 99: one short in width
      {1, 0, 0, 2, 500},      // a sliver narrower than the kerf
      {1, 0, 396, 604, 500},  // reaches the far end in width: 600 x 104
      {9, 0, 0, 604, 104},    // no such sheet: both kerfs off, 600 x 100
  };
  const std::vector<PlannedLabel> expected = {
      {LabelKind::Part, 1},      {LabelKind::Part, 1},      {LabelKind::Part, 1},
      {LabelKind::Part, 3},      {LabelKind::Part, 3},      {LabelKind::UsedTable, 0},
      {LabelKind::UsedTable, 0}, {LabelKind::UsedTable, 0}, {LabelKind::UsedTable, 0},
      {LabelKind::Offcut, 0},    {LabelKind::Offcut, 4},    {LabelKind::Offcut, 5}};
  EXPECT_EQ(PlanLabels(job, true, true, true), expected);
  EXPECT_EQ(PlanLabels(job, false, false, true).size(), 3u);
  EXPECT_TRUE(PlanLabels(job, false, false, false).empty());

  const OffcutLabelSize s = OffcutSizeForLabel(job.Offcuts[0], &job.UsedSheets[0], 4);
  EXPECT_EQ(s.Length, 604);
  EXPECT_EQ(s.Width, 100);
  EXPECT_EQ(OffcutSizeForLabel({1, 100, 0, 704, 104}, nullptr, 4).Length, 600);

  job.PartRows.push_back(Part("1", "1", "two"));
  EXPECT_THROW(PlanLabels(job, true, false, false), ELabelFileError);
  EXPECT_NO_THROW(PlanLabels(job, false, true, true));  // parts not asked for: not read
  job.PartRows.back().Quantity = "200000";
  EXPECT_THROW(PlanLabels(job, true, false, false), ELabelFileError);
}

TEST(LabelPrinting, LinesCarryTheFieldsInOrder) {
  LabelPrintJob job = BaseJob();
  job.PartRows = {Part("600", "400", "1", "A", {"101", "-", "-", "-"})};
  job.CompanyName = "Joinery";
  job.Details.CoverTitle = "Kitchen";
  job.Details.Author = "Ann";
  job.Details.ClientName = "Bo";
  job.Details.ClientSurname = "Lind";
  job.Details.ClientAddress1 = "Street 1";
  job.Details.ClientAddress2 = "Town";
  job.Details.ClientAddress3 = "Land";
  job.Details.ClientPhone = "555";
  job.Details.ClientNote = "fragile";
  job.UsedSheets = {{2000, 1000, 1, 1, 1}};
  job.Offcuts = {{1, 0, 0, 2000, 300}};
  job.DimStyle = 1;  // centimetres
  job.BladeWith = 4;

  LabelKindContent all;
  for (int f = 0; f < LabelFieldCount; ++f)
    all.Fields[f] = {true, 8, f == 0, f == 1 ? "Name: " : ""};
  all.Fields[int(LabelField::Address)].Text = "At ";
  auto texts = [](const std::vector<LabelLine>& lines) {
    QStringList out;
    for (const LabelLine& l : lines)
      out << (l.Draw ? l.Text : QStringLiteral("<taken>")) + (l.MovesDown ? "" : "<stays>");
    return out;
  };
  const QStringList part = texts(LabelLines({LabelKind::Part, 1}, job, all));
  EXPECT_EQ(part,
            QStringList({"600 x 400", "ini-A L1-101 ", "Name: A", "Joinery", "Kitchen", "Ann", "Bo Lind",
                         "At Street 1", " Town", " Land", "555", "fragile", "10/12/2026  -  14:45 "}));
  const std::vector<LabelLine> lines = LabelLines({LabelKind::Part, 1}, job, all);
  EXPECT_TRUE(lines[0].Bold);
  EXPECT_EQ(lines[1].FontSize, 9);  // the band line, regular
  EXPECT_FALSE(lines[1].Bold);

  // An offcut: its size in the display unit, a name line taken but empty.
  const QStringList offcut = texts(LabelLines({LabelKind::Offcut, 0}, job, all));
  EXPECT_EQ(offcut.mid(0, 2), QStringList({"20 x 2.96", "<taken>"}));

  // Fields that are off take no line; the band line stays where it is when empty.
  LabelKindContent none;
  job.PartRows[0] = Part("600", "400", "1");
  EXPECT_EQ(texts(LabelLines({LabelKind::Part, 1}, job, none)), QStringList({"<stays>"}));
  // An empty band cell is an edge without band, as "-" is.
  job.PartRows[0].Bands[0] = "";
  job.PartRows[0].Bands[2] = " ";
  job.PartRows[0].Bands[3] = "102";
  EXPECT_EQ(texts(LabelLines({LabelKind::Part, 1}, job, none)), QStringList({"W2-102 "}));
}

// More lines than the label holds, and lines wider than it: what is printed
// stays on the label (1 mm in from its sides), never on the next one.
TEST(LabelPrinting, TextStaysOnItsLabel) {
  LabelPrintJob job = BaseJob();
  job.PartRows = {Part("600", "400", "1", "A"), Part("500", "300", "1", "B")};
  job.CompanyName = QString("Joinery and kitchens ").repeated(8);
  LabelKindContent content;
  for (int f = 0; f < LabelFieldCount; ++f)
    content.Fields[f] = {true, 12, false, ""};
  const LabelKindContent kinds[3] = {content, content, content};
  const LabelSheetGeometry sheet{2, 1, 70, 37, 0, 0, 0, 0};  // two labels, one above the other
  TRecordingCanvas canvas;
  DrawLabelPages(
      canvas, [] {}, PlanLabels(job, true, false, false), job, sheet, kinds, {254, 254, 0, 0}, "Arial");
  const int perMm = 10;
  int onFirst = 0;
  for (const TCanvasOp& op : canvas.OfKind(TCanvasOp::Text)) {
    const int label = op.rect.Top < 37 * perMm ? 0 : 1;
    EXPECT_LE(op.rect.Top + 12 * 254 / 72, (label + 1) * 37 * perMm) << op.text.toStdString();
    EXPECT_LE(op.rect.Left + canvas.TextWidth(op.text), 69 * perMm) << op.text.toStdString();
    onFirst += label == 0;
  }
  EXPECT_GT(onFirst, 3);
  const QStringList company = canvas.Log().filter("Joinery");
  ASSERT_FALSE(company.isEmpty());
  EXPECT_TRUE(company.front().contains("...")) << company.front().toStdString();
}

TEST(LabelPrinting, BordersMarginsAndFontsOnThePrinter) {
  LabelPrintJob job = BaseJob();
  job.PartRows = {Part("600", "400", "1")};
  LabelKindContent framed = SizeOnly();
  framed.Border = true;
  framed.Fields[int(LabelField::Size)].Bold = true;
  const LabelKindContent content[3] = {framed, framed, framed};
  // The printable area starts 4.2 mm in (42 pixels): the label lies where the
  // style puts it on the paper, 10 mm in, so 58 pixels into the printable area.
  const LabelSheetGeometry sheet{1, 1, 63.5f, 38.1f, 10, 10, 0, 0};
  TRecordingCanvas canvas;
  DrawLabelPages(
      canvas, [] {}, PlanLabels(job, true, false, false), job, sheet, content, {254, 254, 42, 42}, "Verdana");
  const std::vector<TCanvasOp> frames = canvas.OfKind(TCanvasOp::FrameRect);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].rect, (TRect{58, 58, 693, 439}));  // the exact size: 63.5 x 38.1 mm
  EXPECT_EQ(frames[0].brush.Color, Colors::Black);
  const std::vector<TCanvasOp> texts = canvas.OfKind(TCanvasOp::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].rect.Left, 68);  // 1 mm in
  EXPECT_EQ(texts[0].rect.Top, 68);
  EXPECT_EQ(texts[0].font.Name, "Verdana");
  EXPECT_EQ(texts[0].font.Size, 10);
  EXPECT_EQ(texts[0].font.Style, FontStyle::Bold);
  EXPECT_EQ(texts[0].brush.Style, TBrushStyle::Clear);  // no white box over the line above
  EXPECT_EQ(texts[1].font.Style, 0);
}

TEST(LabelPrinting, LinesStandOneFontHeightApart) {
  // At 300 pixels per inch 15 points are 62.5 pixels: the font is sized 63
  // high, and the next line starts 63 lower; 8 points are 33.3, so 33.
  LabelPrintJob job = BaseJob();
  job.PartRows = {Part("600", "400", "1", "A")};
  LabelKindContent content = SizeOnly();
  content.Fields[int(LabelField::Size)].FontSize = 15;
  content.Fields[int(LabelField::Name)] = {true, 8, false, ""};
  content.Fields[int(LabelField::Company)] = {true, 8, false, ""};
  const LabelKindContent kinds[3] = {content, content, content};
  const Printout p = Print(PlanLabels(job, true, false, false), job, Sheet(1, 1), kinds, {300, 300, 0, 0});
  ASSERT_EQ(p.texts.size(), 4u);
  const int first = int(std::lround(11 * 300 / 25.4));  // 1 mm below the row at 10 mm
  EXPECT_EQ(p.texts[0].y, first);
  EXPECT_EQ(p.texts[1].y, first + 63);            // the band line, 9 points: 37.5, so 38
  EXPECT_EQ(p.texts[2].y, first + 63 + 38);       // the name
  EXPECT_EQ(p.texts[3].y, first + 63 + 38 + 33);  // the company
}

// --- The style and content as the print reads them ---

QByteArray TwoStyles() {
  QFile f(QStringLiteral(LUMORA_TEST_DATA "/two_styles.xml"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

TEST(LabelPrinting, StylesAreConvertedToMillimetresAndChecked) {
  TXMLDocument doc;
  doc.LoadFromXML(TwoStyles());
  auto labels = GetLabelTemplate(doc)->Get_Labels();
  EXPECT_EQ(LabelStyleCount(*labels), 2);
  EXPECT_EQ(LabelActiveIndex(*labels, 2), 1);
  const LabelSheetGeometry g = ReadPrintStyle(*labels->Get_Label(1));  // cm, inch, cm
  EXPECT_EQ(g.Rows, 7);
  EXPECT_EQ(g.Columns, 3);
  EXPECT_FLOAT_EQ(g.SizeWidth, 38.1f);
  EXPECT_FLOAT_EQ(g.SizeLength, 63.5f);
  EXPECT_FLOAT_EQ(g.MarginLeft, 6.35f);
  EXPECT_FLOAT_EQ(g.MarginTop, 12.7f);
  EXPECT_FLOAT_EQ(g.GutterHorizontal, 2.5f);

  struct Bad {
    const char* element;
    const char* value;
  };
  const Bad bad[] = {{"LayoutRows", "0"},       {"LayoutColumns", "201"}, {"LayoutRows", "x"},
                     {"SizeWidth", "0"},        {"SizeLength", "-3"},     {"SizeUnit", "3"},
                     {"MarginUnit", "1.5"},     {"MarginLeft", "abc"},    {"MarginTop", "-1"},
                     {"GutterVertical", "1;5"}, {"GutterHorizontal", ""}, {"SizeWidth", "1e39"}};
  for (const Bad& b : bad) {
    TXMLDocument d;
    d.LoadFromXML(TwoStyles());
    auto style = GetLabelTemplate(d)->Get_Labels()->Get_Label(0);
    style->ChildNode(b.element)->SetText(b.value);
    EXPECT_THROW(ReadPrintStyle(*style), ELabelFileError) << b.element << "=" << b.value;
  }
}

TEST(LabelPrinting, AStyleReadsWhicheverDecimalSeparatorTheRegionThatWroteItUses) {
  // The file holds the numbers of the region that wrote it: a style made
  // where the decimal separator is "," prints and edits where it is ".",
  // and the other way round.
  for (const QChar decimal : {QChar('.'), QChar(',')}) {
    RegionalFormat region(decimal);
    const QString shown = QStringLiteral("2") + decimal + QStringLiteral("625");
    for (const QString& written : {QStringLiteral("2.625"), QStringLiteral("2,625")}) {
      EXPECT_EQ(LabelStyleNumberText(written), shown) << written.toStdString();
      TXMLDocument d;
      d.LoadFromXML(TwoStyles());
      auto style = GetLabelTemplate(d)->Get_Labels()->Get_Label(1);  // sizes in cm
      style->ChildNode("SizeLength")->SetText(written);
      EXPECT_FLOAT_EQ(ReadPrintStyle(*style).SizeLength, 26.25f) << written.toStdString();
    }
    EXPECT_EQ(LabelStyleNumberText("1;5"), "1;5");  // refused later, as written
  }
}

TEST(LabelPrinting, FileCountsAndContentAreChecked) {
  TXMLDocument doc;
  doc.LoadFromXML(TwoStyles());
  auto root = GetLabelTemplate(doc);
  auto labels = root->Get_Labels();
  labels->Set_active("7");
  EXPECT_EQ(LabelActiveIndex(*labels, 2), -1);  // names no style
  labels->Set_active("-1");
  EXPECT_EQ(LabelActiveIndex(*labels, 2), -1);
  labels->Set_active("one");
  EXPECT_THROW(LabelActiveIndex(*labels, 2), ELabelFileError);
  labels->Set_count("3");  // more than the file holds
  EXPECT_THROW(LabelStyleCount(*labels), ELabelFileError);
  labels->Set_count("");
  EXPECT_THROW(LabelStyleCount(*labels), ELabelFileError);

  const LabelKindContent used = ReadKindContent(*root->Get_Content(), LabelKind::UsedTable, true);
  EXPECT_TRUE(used.Border);
  EXPECT_EQ(used.Fields[0].FontSize, 12);
  EXPECT_TRUE(used.Fields[2].Output);
  EXPECT_FALSE(used.Fields[3].Output);
  EXPECT_EQ(ReadKindContent(*root->Get_Content(), LabelKind::Part, true).Fields[1].Text, "Name: ");

  auto date = root->Get_Content()->Get_Offcut()->Get_Item()->Get_Date();
  date->Set_fontsize(0);
  EXPECT_THROW(ReadKindContent(*root->Get_Content(), LabelKind::Offcut, true), ELabelFileError);
  EXPECT_EQ(ReadKindContent(*root->Get_Content(), LabelKind::Offcut, false).Fields[9].FontSize, 0);
  date->SetAttribute("bold", "");
  EXPECT_THROW(ReadKindContent(*root->Get_Content(), LabelKind::Offcut, false), ELabelFileError);
}

}  // namespace
