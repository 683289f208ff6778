// The project document: its binding, the writer's mapping of a job and the
// reader's checks.
#include "app/Dimension_tools.h"
#include "platform/FormatSettings.h"
#include "platform/Xml.h"
#include "project/ProjectFile.h"
#include "project/lmoxv13.h"
#include "support/RegionalFormat.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>

namespace {
QByteArray Template() {
  QFile f(QStringLiteral(LUMORA_RESOURCES "/Config/template.lmj"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

TFormatSettings Format(QChar separator) {
  TFormatSettings f;
  f.DecimalSeparator = separator;
  return f;
}

SheetRowCells Sheet(const QString& len, const QString& wid, const QString& qty, const QString& descr) {
  SheetRowCells r;
  r[1] = len;
  r[2] = wid;
  r[3] = qty;
  r[4] = descr;
  return r;
}

PartRowCells Part(const QString& len, const QString& wid, const QString& qty, const QString& ini) {
  PartRowCells r;
  r[1] = len;
  r[2] = wid;
  r[3] = qty;
  r[4] = ini;
  r[5] = "1";
  for (int e = 0; e < 4; ++e) {
    r[size_t(6 + e)] = e == 0 ? "ABS" : "";
    r[size_t(10 + e)] = e == 0 ? "0,4" : "";
    r[size_t(14 + e)] = e == 0 ? "x" : "";
  }
  return r;
}

ProjectJob SampleJob() {
  ProjectJob job;
  job.Details = {"Kitchen", "Ana", "Ivan", "Horvat", "Main St 1", "", "Zagreb", "555-1", "rush & <care>"};
  job.CompanyName = "Joinery";
  job.Price1 = 12.5f;
  job.Measure = 1;
  job.Stats = {"5", "5", "2", "1,23", "81,5", "70", "1234", "---"};
  job.Sheets = {Sheet("280", "207", "2", "oak"), Sheet("250", "125", "0", ""), Sheet("100", "50", "3", "")};
  job.Parts = {Part("60", "40", "3", "A1"), Part("30,5", "20", "2", "")};
  job.PlacedParts = {{1, 0, 0, 604, 404, 0, 1, 0, 0}, {2, 10, 20, 30, 40, 1, 2, 0, 0}};
  job.Offcuts = {{1, 604, 0, 2800, 2070}};
  return job;
}

QByteArray Fill(const ProjectJob& job, const QString& dateTime = "01/02/2024 10:11:12",
                QChar separator = ',') {
  TXMLDocument doc;
  doc.LoadFromXML(Template());
  FillProjectDocument(doc, job, dateTime, Format(separator));
  return doc.SaveToXML();
}

ProjectRead Read(const QByteArray& xml, ProjectReadLimits limits = {}, QChar separator = ',') {
  TXMLDocument doc;
  doc.LoadFromXML(xml);
  return ReadProjectDocument(doc, limits, separator);
}
}  // namespace

TEST(ProjectBinding, GettersOnAnEmptyRootGiveEmptyValuesAndCreateTheElements) {
  TXMLDocument doc;
  doc.LoadFromXML("<lmox_root/>");
  auto root = Getlmox_root(doc);
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->Get_author().isNull());  // no text: null
  EXPECT_EQ(root->Get_job()->Get_measure(), "");
  EXPECT_EQ(root->Get_job()->Get_data()->Get_tab_sheets()->Get_count(), "");
  EXPECT_EQ(doc.SaveToXML(),
            "<lmox_root><author/><job><measure/><data><tab_sheets count=\"\"/></data></job></lmox_root>");
  root->Get_job()->Set_cover_title(QString("T"));
  EXPECT_EQ(root->Get_job()->Get_cover_title().toString(), "T");
}

TEST(ProjectBinding, ItemsCountFromTheFirstInDocumentOrder) {
  TXMLDocument doc;
  doc.LoadFromXML(
      "<lmox_root><job><data><tab_sheets><x/><sheet><len>1</len></sheet></tab_sheets></data></job></"
      "lmox_root>");
  auto sheets = Getlmox_root(doc)->Get_job()->Get_data()->Get_tab_sheets();
  sheets->Add()->Set_len("2");
  EXPECT_EQ(sheets->Count(), 2);
  EXPECT_EQ(sheets->Get_sheet(0)->Get_len(), "1");
  EXPECT_EQ(sheets->Get_sheet(1)->Get_len(), "2");
  sheets->Insert(0)->Set_len("0");
  EXPECT_EQ(sheets->Get_sheet(0)->Get_len(), "0");
  EXPECT_EQ(sheets->Get_sheet(2)->Get_len(), "2");
  EXPECT_EQ(sheets->Get_sheet(1)->Get_len(), "1");  // back before the cursor
  EXPECT_THROW(sheets->Get_sheet(3), EListError);
  EXPECT_THROW(sheets->Get_sheet(-1), EListError);
}

TEST(ProjectBinding, RootOfAnotherNameIsNullAndAnEmptyDocumentGetsOne) {
  TXMLDocument other;
  other.LoadFromXML("<?xml version=\"1.0\"?><lmox_label/>");
  EXPECT_EQ(Getlmox_root(other), nullptr);
  TXMLDocument empty;
  ASSERT_NE(Getlmox_root(empty), nullptr);
  EXPECT_EQ(empty.SaveToXML(), "<lmox_root/>");
  TXMLDocument broken;
  EXPECT_THROW(broken.LoadFromXML("<lmox_root><job></lmox_root>"), EXMLDocError);
}

TEST(ProjectWriter, WritesEveryValueWhereTheFormatPutsIt) {
  const QString xml = QString::fromUtf8(Fill(SampleJob()));
  // The template's declaration and white space stay; new items come unindented.
  EXPECT_TRUE(
      xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lmox_root>\n  <version>1.4</version>\n"))
      << xml.left(120).toStdString();
  for (const char* part :
       {"<type>project</type>", "<author>Ana</author>", "<company>Joinery</company>",
        "<date_time>01/02/2024 10:11:12</date_time>", "<measure>1</measure>",
        "<client_address>Main St 1\n\nZagreb</client_address>",
        "<client_note>rush &amp; &lt;care&gt;</client_note>", "<price1>12,5</price1>", "<price2>0</price2>",
        "<parts>5</parts>", "<part_area>1,23</part_area>", "<banding_length>---</banding_length>",
        "<tab_sheets count=\"3\"><sheet><len>280</len><wid>207</wid><qty>2</qty><descr>oak</descr></sheet>"
        "<sheet><len>250</len><wid>125</wid><qty>0</qty><descr></descr></sheet>",
        "<part><len>60</len><wid>40</wid><qty>3</qty><ini>A1</ini><rot>1</rot>"
        "<bl1 val=\"ABS\" th=\"0,4\" sg=\"x\"/><bl2 val=\"\" th=\"\" sg=\"\"/>",
        "<elements "
        "count=\"2\"><e><tnb>1</tnb><x>0</x><y>0</y><x1>604</x1><y1>404</y1><rot>0</rot><enb>1</enb></e>",
        "<offcuts count=\"1\"><o><tnb>1</tnb><x>604</x><y>0</y><x1>2800</x1><y1>2070</y1></o></offcuts>"})
    EXPECT_TRUE(xml.contains(QString::fromUtf8(part))) << part;
  EXPECT_FALSE(xml.contains("<ini></ini></e>"));  // the e items carry no ini
}

TEST(ProjectWriter, EmptyJobWritesZeroCountsAndTwoLineFeeds) {
  ProjectJob job;
  const QString xml = QString::fromUtf8(Fill(job));
  for (const char* part :
       {"<tab_sheets count=\"0\"/>", "<tab_parts count=\"0\"/>", "<elements count=\"0\"/>",
        "<offcuts count=\"0\"/>", "<client_address>\n\n</client_address>", "<cover_title></cover_title>"})
    EXPECT_TRUE(xml.contains(QString::fromUtf8(part))) << part;
}

TEST(ProjectWriter, PricesInTheGeneralFormat) {
  struct Case {
    float price;
    QChar separator;
    const char* text;
  } cases[] = {{0, ',', "0"},
               {1234.5f, ',', "1234,5"},
               {1234.5f, '.', "1234.5"},
               {0.1f, '.', "0.1"},
               {1e8f, '.', "1E08"},
               {123456789.0f, '.', "1.2345679E08"},
               {0.000001f, '.', "1E-06"},
               {99.99f, '.', "99.989998"}};
  for (const Case& c : cases)
    EXPECT_EQ(ProjectPriceText(c.price, Format(c.separator)), c.text) << c.text;
}

TEST(ProjectWriter, ItemsTheTemplateHeldAreReplaced) {
  TXMLDocument doc;
  doc.LoadFromXML(
      "<lmox_root><job><data><tab_sheets count=\"1\"><sheet><len>9</len></sheet></tab_sheets>"
      "</data></job></lmox_root>");
  ProjectJob job;
  job.Sheets = {Sheet("1", "2", "3", "")};
  FillProjectDocument(doc, job, "", Format('.'));
  const QString xml = QString::fromUtf8(doc.SaveToXML());
  EXPECT_TRUE(xml.contains("<tab_sheets count=\"1\"><sheet><len>1</len>")) << xml.toStdString();
  EXPECT_FALSE(xml.contains("<len>9</len>"));
  TXMLDocument wrong;
  wrong.LoadFromXML("<other/>");
  EXPECT_THROW(FillProjectDocument(wrong, job, "", Format('.')), EXMLDocError);
}

TEST(ProjectReader, ReadsBackWhatWasWritten) {
  const ProjectJob job = SampleJob();
  const ProjectRead read = Read(Fill(job));
  ASSERT_TRUE(read.Ok) << read.Error.toStdString();
  const ProjectJob& got = read.Job;
  EXPECT_EQ(got.Measure, 1);
  EXPECT_EQ(got.Details.CoverTitle, "Kitchen");
  EXPECT_EQ(got.Details.Author, "Ana");
  EXPECT_EQ(got.Details.ClientAddress1, "Main St 1");
  EXPECT_EQ(got.Details.ClientAddress2, "");
  EXPECT_EQ(got.Details.ClientAddress3, "Zagreb");
  EXPECT_EQ(got.Details.ClientNote, "rush & <care>");
  EXPECT_EQ(got.Stats, job.Stats);
  EXPECT_EQ(got.Sheets, job.Sheets);
  EXPECT_EQ(got.Parts, job.Parts);
  ASSERT_EQ(got.PlacedParts.size(), 2u);
  EXPECT_EQ(got.PlacedParts[1].Rotated, 1);
  EXPECT_EQ(got.PlacedParts[1].PartId, 2);
  EXPECT_EQ(got.PlacedParts[1].Y1, 40);
  ASSERT_EQ(got.Offcuts.size(), 1u);
  EXPECT_EQ(got.Offcuts[0].X1, 2800);
  EXPECT_EQ(read.PartsToPlace, 5);
  // Used sheets: rows of quantity 2, 0 and 3 give serials 1 to 5, in the file's unit (cm).
  ASSERT_EQ(read.UsedSheets.size(), 5u);
  EXPECT_EQ(read.UsedSheets[0].Length, 28000);
  EXPECT_EQ(read.UsedSheets[0].RowQuantity, 2);
  EXPECT_EQ(read.UsedSheets[4].Serial, 5);
  EXPECT_EQ(read.UsedSheets[4].SheetRow, 3);
  EXPECT_EQ(read.UsedSheets[4].Width, 5000);
}

TEST(ProjectReader, SavingWhatWasReadGivesTheSameBytes) {
  const QByteArray first = Fill(SampleJob());
  ProjectRead read = Read(first);
  ASSERT_TRUE(read.Ok);
  read.Job.CompanyName = "Joinery";
  read.Job.Price1 = 12.5f;
  EXPECT_EQ(Fill(read.Job), first);
  // Only the date differs between two saves.
  const QByteArray later = Fill(SampleJob(), "02/02/2024 08:00:00");
  EXPECT_NE(later, first);
  QString a = QString::fromUtf8(first), b = QString::fromUtf8(later);
  const QRegularExpression date("<date_time>[^<]*</date_time>");
  EXPECT_EQ(a.replace(date, ""), b.replace(date, ""));
}

TEST(ProjectReader, AppendingReadsRowsButNoResult) {
  ProjectReadLimits limits;
  limits.Result = false;
  const ProjectRead read = Read(Fill(SampleJob()), limits);
  ASSERT_TRUE(read.Ok);
  EXPECT_EQ(read.Job.Sheets.size(), 3u);
  EXPECT_TRUE(read.Job.PlacedParts.empty());
  EXPECT_TRUE(read.UsedSheets.empty());
}

TEST(ProjectReader, ValuesTheFileLeavesOutOrShortensAreToleratedWhereTheyAreTexts) {
  const QByteArray xml =
      "<lmox_root><job><measure>0</measure><client_address>a\r\nb\nc\nd</client_address>"
      "<data><tab_sheets count=\"1\"><sheet><len>1</len><wid>2</wid><qty> "
      "4</qty></sheet><sheet/></tab_sheets>"
      "<tab_parts count=\"1\"><part><qty>1</qty><bl1 th=\"1.2.3\"/><bw2 th=\"0,4\"/></part></tab_parts>"
      "<diagrams><elements count=\"0\"/><offcuts count=\"0\"/></diagrams></data></job></lmox_root>";
  const ProjectRead comma = Read(xml, {}, ',');
  ASSERT_TRUE(comma.Ok) << comma.Error.toStdString();
  EXPECT_EQ(comma.Job.Details.ClientAddress3, "c");  // the fourth line is dropped
  EXPECT_EQ(comma.Job.Details.ClientName, "");       // missing detail
  EXPECT_EQ(comma.Job.Sheets.size(), 1u);            // count, not the items present
  EXPECT_EQ(comma.Job.Sheets[0][4], "");
  EXPECT_EQ(comma.Job.Parts[0][10], "1,2,3");
  EXPECT_EQ(comma.Job.Parts[0][13], "0,4");
  EXPECT_EQ(comma.Job.Parts[0][11], "");
  EXPECT_EQ(comma.Job.Stats[0], "");
  EXPECT_EQ(comma.UsedSheets.size(), 4u);
  const ProjectRead dot = Read(xml, {}, '.');
  ASSERT_TRUE(dot.Ok);
  EXPECT_EQ(dot.Job.Parts[0][13], "0.4");
}

TEST(ProjectReader, AnItemsFieldsCountWhereverTheyStandAndTheFirstOfTwoWins) {
  // Fields in another order than the writer's, a field twice, a comment and
  // white space between them, a band without attributes.
  const QByteArray xml =
      "<lmox_root><job><measure>0</measure><data><tab_sheets count=\"0\"/>"
      "<tab_parts count=\"2\">"
      "<part><bw2 val=\"2\" th=\"0.4\" sg=\"x\"/> <rot>1</rot><!-- note --><ini>B</ini><qty>5</qty>"
      "<wid>300</wid><len>700</len><len>999</len><bl1/><qty>6</qty></part>"
      "<part><len>1</len><wid>2</wid><qty>1</qty></part></tab_parts>"
      "<diagrams><elements count=\"1\"><e><enb>2</enb><y1>5</y1><x>3</x><tnb>1</tnb><x>9</x><rot>0</rot>"
      "<y>4</y><x1>8</x1></e></elements>"
      "<offcuts count=\"1\"><o><y1>7</y1><tnb>1</tnb><x1>6</x1><x>1</x><y>2</y></o></offcuts>"
      "</diagrams></data></job></lmox_root>";
  const ProjectRead read = Read(xml, {}, '.');
  ASSERT_TRUE(read.Ok) << read.Error.toStdString();
  ASSERT_EQ(read.Job.Parts.size(), 2u);
  const PartRowCells& p = read.Job.Parts[0];
  EXPECT_EQ(p[1], "700");
  EXPECT_EQ(p[2], "300");
  EXPECT_EQ(p[3], "5");
  EXPECT_EQ(p[4], "B");
  EXPECT_EQ(p[5], "1");
  EXPECT_EQ(p[6] + p[10] + p[14], "");  // bl1 without attributes
  EXPECT_EQ(p[9], "2");
  EXPECT_EQ(p[13], "0.4");
  EXPECT_EQ(p[17], "x");
  EXPECT_EQ(read.Job.Parts[1][5], "");         // no rot at all
  EXPECT_TRUE(read.Job.Parts[1][4].isNull());  // no ini: a null text, as a missing detail
  EXPECT_EQ(read.PartsToPlace, 6);
  ASSERT_EQ(read.Job.PlacedParts.size(), 1u);
  const PlacedPartRecord& e = read.Job.PlacedParts[0];
  EXPECT_EQ(std::vector<int32_t>({e.SheetNo, e.X, e.Y, e.X1, e.Y1, e.Rotated, e.PartId}),
            std::vector<int32_t>({1, 3, 4, 8, 5, 0, 2}));
  ASSERT_EQ(read.Job.Offcuts.size(), 1u);
  const OffcutRecord& o = read.Job.Offcuts[0];
  EXPECT_EQ(std::vector<int32_t>({o.SheetNo, o.X, o.Y, o.X1, o.Y1}), std::vector<int32_t>({1, 1, 2, 6, 7}));
}

TEST(ProjectReader, RefusesFilesWithBadNumbersOrCounts) {
  const QByteArray good = Fill(SampleJob());
  ASSERT_TRUE(Read(good).Ok);
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    ProjectReadLimits limits;
  } cases[] = {
      {"unit not a number", "<measure>1</measure>", "<measure>cm</measure>", {}},
      {"unit out of range", "<measure>1</measure>", "<measure>-1</measure>", {}},
      {"unit 6", "<measure>1</measure>", "<measure>6</measure>", {}},
      {"sheet count not a number", "<tab_sheets count=\"3\">", "<tab_sheets count=\"three\">", {}},
      {"negative sheet count", "<tab_sheets count=\"3\">", "<tab_sheets count=\"-1\">", {}},
      {"more sheets than items", "<tab_sheets count=\"3\">", "<tab_sheets count=\"4\">", {}},
      {"more parts than items", "<tab_parts count=\"2\">", "<tab_parts count=\"3\">", {}},
      {"sheet rows beyond the list",
       "<tab_sheets count=\"3\">",
       "<tab_sheets count=\"3\">",
       {2, MaxPartRows}},
      {"part rows beyond the list", "<tab_parts count=\"2\">", "<tab_parts count=\"2\">", {MaxSheetRows, 1}},
      {"huge part count", "<tab_parts count=\"2\">", "<tab_parts count=\"99999999999\">", {}},
      {"part quantity empty", "<qty>3</qty><ini>A1</ini>", "<qty></qty><ini>A1</ini>", {}},
      {"sheet quantity not a number", "<qty>2</qty><descr>oak", "<qty>2x</qty><descr>oak", {}},
      {"placed parts beyond the table", "<elements count=\"2\">", "<elements count=\"10001\">", {}},
      {"more placed parts than items", "<elements count=\"2\">", "<elements count=\"3\">", {}},
      {"negative offcut count", "<offcuts count=\"1\">", "<offcuts count=\"-1\">", {}},
      {"record value not a number", "<x1>604</x1>", "<x1>60.4</x1>", {}},
      {"part total beyond 32 bits", "<qty>3</qty><ini>A1</ini>", "<qty>2147483647</qty><ini>A1</ini>", {}},
      {"sheet total beyond 32 bits",
       "<qty>2</qty><descr>oak",
       "<qty>2</qty><descr>oak",
       {MaxSheetRows, MaxPartRows, 2147483646}},
      {"other document element", "<lmox_root>", "<lmox_label>", {}},
  };
  for (const Case& c : cases) {
    QByteArray xml = good;
    ASSERT_TRUE(xml.contains(c.from)) << c.name;
    xml.replace(c.from, c.to);
    if (QByteArray(c.from) == "<lmox_root>")
      xml.replace("</lmox_root>", "</lmox_label>");
    const ProjectRead read = Read(xml, c.limits);
    EXPECT_FALSE(read.Ok) << c.name;
    EXPECT_FALSE(read.Error.isEmpty()) << c.name;
    // Nothing of a refused file comes back.
    EXPECT_TRUE(read.Job.Sheets.empty() && read.Job.Parts.empty() && read.Job.PlacedParts.empty() &&
                read.UsedSheets.empty() && read.Job.Details.Author.isEmpty())
        << c.name;
  }
}

TEST(ProjectFile, WriteAndReadThroughFiles) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/job.lmj";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Template());
  f.close();
  WriteProjectFile(path, SampleJob(), "now", Format(','));
  const ProjectRead read = ReadProjectFile(path, {}, ',');
  ASSERT_TRUE(read.Ok) << read.Error.toStdString();
  EXPECT_EQ(read.Job.Parts, SampleJob().Parts);
  // A missing file, and one that is not XML, read as failures.
  EXPECT_FALSE(ReadProjectFile(dir.path() + "/missing.lmj", {}, ',').Ok);
  QFile bad(dir.path() + "/bad.lmj");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("LUMORA 1.5\r\n");
  bad.close();
  EXPECT_FALSE(ReadProjectFile(dir.path() + "/bad.lmj", {}, ',').Ok);
  EXPECT_THROW(WriteProjectFile(dir.path() + "/missing.lmj", SampleJob(), "", Format(',')), EXMLDocError);
}

TEST(ProjectFile, TheShippedTemplateIsAnEmptyProjectWithoutItems) {
  const ProjectRead read = ReadProjectFile(QStringLiteral(LUMORA_RESOURCES "/Config/template.lmj"), {}, '.');
  ASSERT_TRUE(read.Ok) << read.Error.toStdString();
  EXPECT_TRUE(read.Job.Sheets.empty() && read.Job.Parts.empty() && read.Job.PlacedParts.empty() &&
              read.Job.Offcuts.empty());
  const QByteArray bytes = Template();
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  for (const char* item : {"<sheet", "<part>", "<e>", "<o>"})
    EXPECT_FALSE(bytes.contains(item)) << item;
}

// A file that says UTF-8 but was saved in the Windows code page keeps its
// letters; one that mixes both is refused with the reason, never read with
// letters replaced.
TEST(ProjectFile, ACodePageFileDeclaredUtf8KeepsItsLetters) {
  ProjectJob job = SampleJob();
  job.Details.CoverTitle = QString::fromUtf8("Küche für Müller");
  const QByteArray utf8 = Fill(job);
  QByteArray latin1 = utf8;
  const QString title = QString::fromUtf8("Küche für Müller");
  latin1.replace(title.toUtf8(), title.toLatin1());
  ASSERT_NE(latin1, utf8);
  ASSERT_TRUE(latin1.contains("encoding=\"UTF-8\""));
  for (const bool withMark : {false, true}) {
    const ProjectRead read = Read(withMark ? "\xEF\xBB\xBF" + latin1 : latin1);
    ASSERT_TRUE(read.Ok) << read.Error.toStdString();
    EXPECT_EQ(read.Job.Details.CoverTitle, QString::fromUtf8("Küche für Müller"));
    EXPECT_EQ(read.Job.Parts, job.Parts);
  }

  QTemporaryDir dir;
  const QString path = dir.path() + "/mixed.lmj";
  QByteArray mixed = latin1;
  mixed.replace("Ivan", QString::fromUtf8("Шкаф").toUtf8());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(mixed);
  file.close();
  const ProjectRead refused = ReadProjectFile(path, {}, ',');
  EXPECT_FALSE(refused.Ok);
  EXPECT_TRUE(refused.Error.contains("not UTF-8")) << refused.Error.toStdString();
}

// Lengths and numbers a file stores read the same whichever decimal
// separator the region that wrote it uses.
TEST(ProjectReader, ReadsFilesOfEitherDecimalSeparator) {
  for (const QChar written : {QChar('.'), QChar(',')}) {
    ProjectJob job = SampleJob();
    job.Measure = 0;
    job.Sheets = {Sheet(QString("2800") + written + "5", "2070", "1", "")};
    const QByteArray xml = Fill(job, "now", written);
    for (const QChar region : {QChar('.'), QChar(',')}) {
      const ProjectRead read = Read(xml, {}, region);
      ASSERT_TRUE(read.Ok) << read.Error.toStdString();
      ASSERT_EQ(read.UsedSheets.size(), 1u);
      EXPECT_EQ(read.UsedSheets[0].Length, 28005);
      EXPECT_EQ(read.UsedSheets[0].Width, 20700);
    }
  }
}

namespace {
// A job after the used sheets were taken off the stock: the 1234.5 x 601.1
// row that gave sheet 1 is gone, the 2800 x 2070 row of sheets 2 and 3
// keeps one sheet.
ProjectJob SubtractedJob(int32_t unit) {
  ProjectJob job = SampleJob();
  job.Measure = unit;
  job.Sheets = {Sheet(ExactLengthText(28000, unit), ExactLengthText(20700, unit), "1", "oak")};
  job.PlacedParts = {{1, 0, 0, 604, 404, 0, 1, 0, 0}, {2, 10, 20, 30, 40, 1, 2, 0, 0}};
  job.Offcuts = {{3, 0, 0, 28000, 20700}};
  job.UsedSheets = {{12345, 6011, 1, 1, 0}, {28000, 20700, 2, 2, 1}, {28000, 20700, 2, 3, 1}};
  return job;
}
}  // namespace

TEST(ProjectFile, AResultKeepsTheSheetsItWasCutFromInEveryUnitAndRegion) {
  for (int32_t unit = 0; unit <= 5; ++unit)
    for (const QChar written : {QChar('.'), QChar(',')}) {
      SCOPED_TRACE(QString("unit %1, written with '%2'").arg(unit).arg(written).toStdString());
      QByteArray xml;
      {
        RegionalFormat region(written);
        xml = Fill(SubtractedJob(unit), "now", written);
      }
      EXPECT_TRUE(xml.contains("<cut_sheets count=\"3\">"));
      const QChar other = written == '.' ? ',' : '.';
      RegionalFormat region(other);
      const ProjectRead read = Read(xml, {}, other);
      ASSERT_TRUE(read.Ok) << read.Error.toStdString();
      ASSERT_EQ(read.UsedSheets.size(), 3u);
      const std::vector<UsedSheetRecord> want = SubtractedJob(unit).UsedSheets;
      for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(std::memcmp(&read.UsedSheets[i], &want[i], sizeof(UsedSheetRecord)), 0) << i;
    }
}

TEST(ProjectFile, RowsThatStillExpandToTheResultsSheetsWriteTheFormatAsBefore) {
  // Rows as the calculation left them: the file holds no sheets of its own,
  // and a document that held some from an earlier save loses them.
  ProjectJob job = SubtractedJob(1);
  const QByteArray withOwn = Fill(job);
  job.Sheets = {Sheet(ExactLengthText(12345, 1), ExactLengthText(6011, 1), "1", "birch"),
                Sheet(ExactLengthText(28000, 1), ExactLengthText(20700, 1), "2", "oak")};
  job.UsedSheets = {{12345, 6011, 1, 1, 1}, {28000, 20700, 2, 2, 2}, {28000, 20700, 2, 3, 2}};
  EXPECT_FALSE(Fill(job).contains("cut_sheets"));
  TXMLDocument doc;
  doc.LoadFromXML(withOwn);
  FillProjectDocument(doc, job, "now", Format(','));
  EXPECT_FALSE(doc.SaveToXML().contains("cut_sheets"));
  const ProjectRead read = Read(doc.SaveToXML());
  ASSERT_TRUE(read.Ok) << read.Error.toStdString();
  ASSERT_EQ(read.UsedSheets.size(), 3u);
  EXPECT_EQ(read.UsedSheets[2].SheetRow, 2);
  EXPECT_EQ(read.UsedSheets[2].Length, 28000);
}

TEST(ProjectReader, ASheetsRowLinkHoldsOnlyWhileItsRowHoldsItsSize) {
  const QByteArray xml = Fill(SubtractedJob(0));
  const QByteArray birch = "<len>" + ExactLengthText(12345, 0).toUtf8() + "</len><wid>" +
                           ExactLengthText(6011, 0).toUtf8() + "</wid><qty>1</qty><row>0</row>";
  const QByteArray oak = "<len>2800</len><wid>2070</wid><qty>1</qty>";
  struct Case {
    const char* name;
    QByteArray from;
    QByteArray to;
    int32_t firstRow;
  } cases[] = {
      {"as written", birch, birch, 0},
      {"a row of another size", "<row>0</row>", "<row>1</row>", 0},
      {"a row past the list", "<row>0</row>", "<row>7</row>", 0},
      {"its row's size, not linked", birch, oak + "<row>0</row>", 0},
      {"its row's size, linked", birch, oak + "<row>1</row>", 1},
  };
  for (const Case& c : cases) {
    QByteArray changed = xml;
    ASSERT_TRUE(changed.contains(c.from)) << c.name;
    changed.replace(c.from, c.to);
    const ProjectRead read = Read(changed);
    ASSERT_TRUE(read.Ok) << c.name << ": " << read.Error.toStdString();
    ASSERT_EQ(read.UsedSheets.size(), 3u) << c.name;
    EXPECT_EQ(read.UsedSheets[0].SheetRow, c.firstRow) << c.name;
    EXPECT_EQ(read.UsedSheets[1].SheetRow, 1) << c.name;
  }
}

TEST(ProjectReader, RefusesTheResultsSheetsWithBadNumbersOrCounts) {
  const QByteArray good = Fill(SubtractedJob(0));
  ASSERT_TRUE(Read(good).Ok);
  const struct {
    const char* name;
    const char* from;
    const char* to;
  } cases[] = {
      {"more sheets than items", "<cut_sheets count=\"3\">", "<cut_sheets count=\"4\">"},
      {"beyond the table", "<cut_sheets count=\"3\">", "<cut_sheets count=\"5001\">"},
      {"negative count", "<cut_sheets count=\"3\">", "<cut_sheets count=\"-1\">"},
      {"count not a number", "<cut_sheets count=\"3\">", "<cut_sheets count=\"\">"},
      {"no length", "<len>1234.5</len>", "<len></len>"},
      {"zero width", "<wid>601.1</wid>", "<wid>0</wid>"},
      {"length not a length", "<len>1234.5</len>", "<len>long</len>"},
      {"quantity not a number", "<qty>1</qty><row>0</row>", "<qty>one</qty><row>0</row>"},
      {"row not a number", "<row>0</row>", "<row>first</row>"},
  };
  for (const auto& c : cases) {
    QByteArray xml = good;
    ASSERT_TRUE(xml.contains(c.from)) << c.name;
    xml.replace(c.from, c.to);
    const ProjectRead read = Read(xml);
    EXPECT_FALSE(read.Ok) << c.name;
    EXPECT_FALSE(read.Error.isEmpty()) << c.name;
    EXPECT_TRUE(read.UsedSheets.empty()) << c.name;
  }
  // Read as an added project, the result and its sheets are left out.
  ProjectReadLimits adding;
  adding.Result = false;
  QByteArray bad = good;
  EXPECT_TRUE(Read(bad.replace("<row>0</row>", "<row>first</row>"), adding).Ok);
}

TEST(ProjectFile, TheStockUpdatesAppliedToTheResultAreKept) {
  for (const auto& [taken, added] : {std::pair{true, false}, {false, true}, {true, true}}) {
    ProjectJob job = SampleJob();
    job.SheetsTakenOff = taken;
    job.OffcutsAdded = added;
    const ProjectRead read = Read(Fill(job));
    ASSERT_TRUE(read.Ok) << read.Error.toStdString();
    EXPECT_EQ(read.Job.SheetsTakenOff, taken);
    EXPECT_EQ(read.Job.OffcutsAdded, added);
  }
  // None applied: the format as before, and a document that recorded some
  // loses the record.
  ProjectJob job = SampleJob();
  job.SheetsTakenOff = true;
  TXMLDocument doc;
  doc.LoadFromXML(Fill(job));
  job.SheetsTakenOff = false;
  FillProjectDocument(doc, job, "01/02/2024 10:11:12", Format(','));
  EXPECT_EQ(doc.SaveToXML(), Fill(SampleJob()));

  job.SheetsTakenOff = true;
  const QByteArray good = Fill(job);
  for (const char* bad : {"\"2\"", "\"\"", "\"yes\""}) {
    QByteArray xml = good;
    xml.replace("sheets_taken_off=\"1\"", QByteArray("sheets_taken_off=") + bad);
    const ProjectRead read = Read(xml);
    EXPECT_FALSE(read.Ok) << bad;
    EXPECT_FALSE(read.Error.isEmpty()) << bad;
  }
}

namespace {
// A job long enough to fill several batches and pieces of the writer, with
// texts that must be escaped, control characters and letters beyond ASCII.
ProjectJob LongJob() {
  ProjectJob job = SampleJob();
  const QString odd = QStringLiteral("a&b<c>d\"e'f\tg\nh\x01i \u00e9\u4e2d");
  for (int i = 0; i < 90; ++i)
    job.Sheets.push_back(Sheet(QString::number(2800 - i), "2070", QString::number(i % 3), i % 7 ? "" : odd));
  for (int i = 0; i < 700; ++i) {
    PartRowCells row = Part(QString::number(100 + i), "30,5", "1", i % 5 ? QString::number(i) : odd);
    row[6 + size_t(i % 4)] = i % 11 ? "ABS" : odd;
    row[14 + size_t(i % 4)] = i % 13 ? "" : odd;
    job.Parts.push_back(row);
  }
  for (int i = 0; i < 300; ++i)
    job.PlacedParts.push_back({1 + i / 50, i, -i, i * 7, 2147483647 - i, i % 2, i, 0, 0});
  for (int i = 0; i < 400; ++i)
    job.Offcuts.push_back({1 + i / 40, i, i, -2147483647 - 1 + i, 5});
  return job;
}

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}
}  // namespace

// The long lists go to the file a batch at a time, beside the rest of the
// document: the file holds the very bytes of the whole document printed at
// once, whatever order the template keeps the lists in, and whether the
// part rows come from the job or one at a time.
TEST(ProjectFile, ListsWrittenAsTheyArePrintedGiveTheBytesOfTheWholeDocument) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/job.lmj";
  QByteArray reordered = Template();
  // Parts before sheets, offcuts before elements, and white space in a list.
  reordered.replace("<tab_sheets count=\"0\"/>", "<tab_parts count=\"0\">\n  </tab_parts>");
  reordered.replace("      <tab_parts count=\"0\"/>", "      <tab_sheets count=\"0\"/>");
  reordered.replace("<elements count=\"0\"/>", "<offcuts count=\"0\"/>");
  reordered.replace("        <offcuts count=\"0\"/>\n      </diagrams>",
                    "        <elements count=\"0\"/>\n      </diagrams>");
  ASSERT_LT(reordered.indexOf("<tab_parts"), reordered.indexOf("<tab_sheets"));
  ASSERT_LT(reordered.indexOf("<offcuts"), reordered.indexOf("<elements"));
  // A template with a byte-order mark keeps it.
  const QByteArray marked = "\xEF\xBB\xBF" + Template();
  for (const QByteArray& templateXml : {Template(), reordered, marked}) {
    for (const ProjectJob& job : {LongJob(), SampleJob(), ProjectJob{}}) {
      TXMLDocument whole;
      whole.LoadFromXML(templateXml);
      FillProjectDocument(whole, job, "now", Format(','));
      const QByteArray expected = whole.SaveToXML();

      WriteProjectFile(path, templateXml, job, "now", Format(','));
      EXPECT_EQ(FileBytes(path), expected);

      ProjectJob withoutRows = job;
      withoutRows.Parts.clear();
      PartRowSource rows{job.Parts.size(), [&](size_t i, PartRowCells& row) { row = job.Parts[i]; }};
      WriteProjectFile(path, templateXml, withoutRows, rows, "now", Format(','));
      EXPECT_EQ(FileBytes(path), expected);
    }
  }
  // Filling a file in place works the same way.
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reordered);
  file.close();
  WriteProjectFile(path, LongJob(), "now", Format('.'));
  TXMLDocument whole;
  whole.LoadFromXML(reordered);
  FillProjectDocument(whole, LongJob(), "now", Format('.'));
  EXPECT_EQ(FileBytes(path), whole.SaveToXML());
  const ProjectRead read = ReadProjectFile(path, {}, ',');
  ASSERT_TRUE(read.Ok) << read.Error.toStdString();
  EXPECT_EQ(read.Job.Parts.size(), LongJob().Parts.size());
  EXPECT_EQ(read.Job.Offcuts.size(), LongJob().Offcuts.size());
}

// A row that cannot be had while the file is written ends the save: the
// previous file stays as it was and nothing is left beside it.
TEST(ProjectFile, ASaveThatFailsWhileWritingTheListsKeepsThePreviousFile) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/job.lmj";
  WriteProjectFile(path, Template(), SampleJob(), "now", Format(','));
  const QByteArray before = FileBytes(path);
  const ProjectJob job = LongJob();
  PartRowSource rows{job.Parts.size(), [&](size_t i, PartRowCells& row) {
                       if (i == 600)
                         throw EXMLDocError(QStringLiteral("no row"));
                       row = job.Parts[i];
                     }};
  EXPECT_THROW(WriteProjectFile(path, Template(), ProjectJob{}, rows, "now", Format(',')), EXMLDocError);
  EXPECT_EQ(FileBytes(path), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"job.lmj"});
}
