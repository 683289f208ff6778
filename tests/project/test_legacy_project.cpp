// The readers of the older text project files and of the older program's
// job files.
#include "project/LegacyProject.h"

#include <gtest/gtest.h>

namespace {
// A text project: header, unit, details, statistics, lists and layout.
QStringList Legacy(const QString& header) {
  QStringList l = {header,    "JEDMERE",  "1", "TABLA1",      "2",  "TABLA2",    "2", "[cover_title]",
                   "Kitchen", "[author]", "0", "[cl_name]",   " 0", "STAT1",     "5", "STAT4",
                   "1,2",     "DUZ_ELEM", "2", "DUZ_VISKOVI", "1",  "DUZ_TABLE", "2"};
  l << "tab_1"
    << "1"
    << "280"
    << "207"
    << "1"
    << "oak"
    << "x"
    << "2"
    << "250"
    << "125"
    << "1"
    << ""
    << "x";
  if (header == "LUMORA 1.5") {
    l << "tab_2";
    l << "1"
      << "60"
      << "40"
      << "3"
      << "A"
      << "0"
      << "u"
      << "v";
    l << "2"
      << "30"
      << "20"
      << "2"
      << "B"
      << "1"
      << "u"
      << "v";
  } else {
    l << "tab_2a";
    for (int p = 0; p < 2; ++p)
      for (int c = 0; c < 18; ++c)
        l << QString("p%1c%2").arg(p).arg(c);
  }
  l << "elem"
    << "1"
    << "100"
    << "50"
    << "600"
    << "350"
    << "0"
    << "3"
    << "0"
    << "0"
    << "2"
    << "0"
    << "0"
    << "10"
    << "20"
    << "1"
    << "1"
    << "0"
    << "0";
  l << "viskovi"
    << "1"
    << "600"
    << "0"
    << "2800"
    << "2070";
  l << "table"
    << "2800"
    << "2070"
    << "1"
    << "1"
    << "1"
    << "2500"
    << "1250"
    << "1"
    << "2"
    << "2";
  l << "xxStat1"
    << "2"
    << "report one"
    << "report two"
    << "xxStat2"
    << "1"
    << "bill one";
  return l;
}

ProjectReadLimits Replacing() {
  return {};
}
ProjectReadLimits Adding() {
  ProjectReadLimits l;
  l.Result = false;
  return l;
}

QByteArray JobFile(const QList<QByteArray>& lines, bool finalLineFeed = true) {
  QByteArray out;
  for (int i = 0; i < lines.size(); ++i) {
    out += lines[i];
    if (i + 1 < lines.size() || finalLineFeed)
      out += "\r\n";
  }
  return out;
}
}  // namespace

TEST(LegacyProject, ReadsAVersionOneFiveFile) {
  const ProjectRead r = ReadLegacyProject(Legacy("LUMORA 1.5"), Replacing(), true, true);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  EXPECT_EQ(r.Job.Measure, 1);
  EXPECT_EQ(r.Job.Details.CoverTitle, "Kitchen");
  EXPECT_EQ(r.Job.Details.Author, "");  // "0" is no text
  EXPECT_EQ(r.Job.Details.ClientName, " 0");
  EXPECT_EQ(r.Job.Details.ClientNote, "");  // missing key
  EXPECT_EQ(r.Job.Stats[0], "5");
  EXPECT_EQ(r.Job.Stats[3], "1,2");
  EXPECT_EQ(r.Job.Stats[1], "0");  // a missing statistic shows "0"
  ASSERT_EQ(r.Job.Sheets.size(), 2u);
  EXPECT_EQ(r.Job.Sheets[1], (SheetRowCells{"2", "250", "125", "1", ""}));
  EXPECT_EQ(r.Job.SheetCellMask, 0x1Fu);
  ASSERT_EQ(r.Job.Parts.size(), 2u);
  const PartRowCells& p = r.Job.Parts[1];
  EXPECT_EQ(p[1], "30");
  EXPECT_EQ(p[5], "1");
  EXPECT_EQ(p[6], "-");
  EXPECT_EQ(p[13], "0");
  EXPECT_EQ(r.Job.PartCellMask, 0x3FFFu);  // no third band values
  EXPECT_EQ(r.PartsToPlace, 5);
  // Result: millimetres become tenths; the second record starts nine lines on.
  ASSERT_TRUE(r.HasResult);
  ASSERT_EQ(r.Job.PlacedParts.size(), 2u);
  const PlacedPartRecord& e = r.Job.PlacedParts[0];
  EXPECT_EQ(std::make_tuple(e.SheetNo, e.X, e.Y, e.X1, e.Y1, e.Rotated, e.PartId),
            std::make_tuple(1, 1000, 500, 6000, 3500, 0, 3));
  EXPECT_EQ(r.Job.PlacedParts[1].SheetNo, 2);
  EXPECT_EQ(r.Job.PlacedParts[1].Y1, 200);
  ASSERT_EQ(r.Job.Offcuts.size(), 1u);
  EXPECT_EQ(r.Job.Offcuts[0].X1, 28000);
  ASSERT_EQ(r.UsedSheets.size(), 2u);
  EXPECT_EQ(r.UsedSheets[1].Length, 25000);
  EXPECT_EQ(r.UsedSheets[1].Serial, 2);
  EXPECT_EQ(r.UsedSheets[1].SheetRow, 2);
  EXPECT_EQ(r.ReportLines, QStringList({"report one", "report two"}));
  EXPECT_EQ(r.BillLines, QStringList({"bill one"}));
}

TEST(LegacyProject, OtherHeadersReadEighteenLinesPerPart) {
  const ProjectRead r = ReadLegacyProject(Legacy("LUMORA 1.6"), Replacing(), true, true);
  ASSERT_TRUE(r.Ok) << r.Error.toStdString();
  ASSERT_EQ(r.Job.Parts.size(), 2u);
  EXPECT_EQ(r.Job.Parts[1][0], "p1c0");
  EXPECT_EQ(r.Job.Parts[1][17], "p1c17");
  EXPECT_EQ(r.Job.PartCellMask, 0x3FFFFu);
  EXPECT_EQ(r.Job.PlacedParts.size(), 2u);
}

TEST(LegacyProject, SettingsAndAddingLeaveOutTheLayoutAndReport) {
  const ProjectRead noLayout = ReadLegacyProject(Legacy("LUMORA 1.5"), Replacing(), false, true);
  ASSERT_TRUE(noLayout.Ok);
  EXPECT_TRUE(noLayout.HasResult);  // the result tables are emptied, not left stale
  EXPECT_TRUE(noLayout.Job.PlacedParts.empty() && noLayout.Job.Offcuts.empty() &&
              noLayout.UsedSheets.empty());
  EXPECT_EQ(noLayout.ReportLines.size(), 2);
  const ProjectRead noReport = ReadLegacyProject(Legacy("LUMORA 1.5"), Replacing(), true, false);
  EXPECT_FALSE(noReport.HasReport);
  EXPECT_EQ(noReport.Job.PlacedParts.size(), 2u);
  const ProjectRead added = ReadLegacyProject(Legacy("LUMORA 1.5"), Adding(), true, true);
  ASSERT_TRUE(added.Ok);
  EXPECT_FALSE(added.HasResult);
  EXPECT_FALSE(added.HasReport);
  EXPECT_EQ(added.Job.Sheets.size(), 2u);
  EXPECT_EQ(added.Job.Details.CoverTitle, "Kitchen");
}

TEST(LegacyProject, KeysAreFoundFromTheTop) {
  QStringList lines = Legacy("LUMORA 1.5");
  // A description "table" above the real key is taken as the key.
  lines[lines.indexOf("oak")] = "table";
  // the used-sheet records start with the line "x" after it.
  const ProjectRead r = ReadLegacyProject(lines, Replacing(), true, false);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Error, "table is not a whole number: \"x\"");
  EXPECT_EQ(ReadLegacyValue({"A", "KEY", "v"}, " KEY "), "v");
  EXPECT_EQ(ReadLegacyValue({"A"}, "KEY"), "0");
  EXPECT_THROW(ReadLegacyValue({"A", "KEY"}, "KEY"), std::exception);
}

TEST(LegacyProject, RefusesBadNumbersAndShortFiles) {
  struct Case {
    const char* name;
    std::function<void(QStringList&)> change;
  } cases[] = {
      {"unit not a number", [](QStringList& l) { l[2] = "mm"; }},
      {"unit out of range", [](QStringList& l) { l[2] = "7"; }},
      {"negative count", [](QStringList& l) { l[l.indexOf("DUZ_ELEM") + 1] = "-1"; }},
      {"placed parts beyond the table", [](QStringList& l) { l[l.indexOf("DUZ_ELEM") + 1] = "10001"; }},
      {"used sheets beyond the table", [](QStringList& l) { l[l.indexOf("DUZ_TABLE") + 1] = "5001"; }},
      {"record value not a number", [](QStringList& l) { l[l.indexOf("elem") + 2] = "1.5"; }},
      {"length beyond 32 bits", [](QStringList& l) { l[l.indexOf("elem") + 2] = "2000000000"; }},
      {"section longer than the file", [](QStringList& l) { l[l.indexOf("DUZ_TABLE") + 1] = "3"; }},
      {"report longer than the file", [](QStringList& l) { l[l.indexOf("xxStat2") + 1] = "2"; }},
      {"key on the last line",
       [](QStringList& l) {
         l << "STAT8";
         l.removeAt(l.indexOf("STAT1"));
         l.removeAt(l.indexOf("5"));
       }},
  };
  for (const Case& c : cases) {
    QStringList lines = Legacy("LUMORA 1.5");
    c.change(lines);
    const ProjectRead r = ReadLegacyProject(lines, Replacing(), true, true);
    EXPECT_FALSE(r.Ok) << c.name;
    EXPECT_TRUE(r.Job.Sheets.empty() && r.Job.PlacedParts.empty()) << c.name;
  }
  ProjectReadLimits full;
  full.SheetRows = 1;  // the list takes one more row only
  EXPECT_FALSE(ReadLegacyProject(Legacy("LUMORA 1.5"), full, true, true).Ok);
}

TEST(JobFile, ReadsSheetAndPartRecords) {
  const QByteArray file = JobFile({"h0", "h1",   "h2", "h3", "tab_1", "1", "280", "207", "2", "oak",
                                   "x",  "part", "1",  "60", "40",    "3", "AB",  "1",   "u", "v"});
  for (bool lineFeed : {true, false}) {
    QByteArray bytes = file;
    if (!lineFeed)
      bytes.chop(2);
    const ProjectRead r = ReadJobFile(bytes, {});
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    EXPECT_EQ(r.Job.Measure, 1);
    EXPECT_FALSE(r.HasDetails);
    ASSERT_EQ(r.Job.Sheets.size(), 1u);
    EXPECT_EQ(r.Job.Sheets[0], (SheetRowCells{"1", "280", "207", "2", "oak"}));
    ASSERT_EQ(r.Job.Parts.size(), 1u) << lineFeed;
    EXPECT_EQ(r.Job.Parts[0][4], "AB");
    EXPECT_EQ(r.Job.Parts[0][5], "1");
    EXPECT_EQ(r.Job.Parts[0][9], "-");
    EXPECT_EQ(r.Job.Parts[0][12], "0");
    EXPECT_EQ(r.Job.Parts[0][14], "");
  }
}

TEST(JobFile, PiecesOfTwentyCharactersShiftLongLines) {
  // A 25-character description is two pieces: the next record starts one
  // piece later, so its marker is "x" and it is read as a part.
  const QByteArray file =
      JobFile({"h0", "h1", "h2", "h3", "tab_1", "1", "280", "207", "2", "abcdefghijklmnopqrstuvwxy", "x",
               "tab_1", "2", "100", "50", "1", "", "x"});
  const ProjectRead r = ReadJobFile(file, {});
  ASSERT_TRUE(r.Ok);
  ASSERT_EQ(r.Job.Sheets.size(), 1u);
  EXPECT_EQ(r.Job.Sheets[0][4], "abcdefghijklmnopqrst");
  ASSERT_EQ(r.Job.Parts.size(), 1u);
  EXPECT_EQ(r.Job.Parts[0][0], "tab_1");
  EXPECT_EQ(r.Job.Parts[0][1], "2");
}

TEST(JobFile, ShortFilesAddNothingAndHugeOnesAreRefused) {
  for (const QByteArray& bytes : {QByteArray(), JobFile({"h0", "h1", "h2", "h3", "tab_1", "1"})}) {
    const ProjectRead r = ReadJobFile(bytes, {});
    EXPECT_TRUE(r.Ok);
    EXPECT_TRUE(r.Job.Sheets.empty() && r.Job.Parts.empty());
  }
  EXPECT_FALSE(ReadJobFile(QByteArray(10001, '\n'), {}).Ok);
  ProjectReadLimits limits;
  limits.SheetRows = 0;
  EXPECT_FALSE(
      ReadJobFile(JobFile({"h0", "h1", "h2", "h3", "tab_1", "1", "2", "3", "4", "5", "6"}), limits).Ok);
}
