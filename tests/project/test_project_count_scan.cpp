// The pass that finds the list counts of a project file before its
// document is built, and the read that refuses a count beyond the lists by
// it.
#include "optimizer/ResultTables.h"
#include "project/ProjectCountScan.h"
#include "project/ProjectFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>

namespace {
using Count = std::optional<QString>;

std::string Text(const Count& c) {
  return c ? '"' + c->toStdString() + '"' : std::string("none");
}

ProjectFileCounts Scan(const QByteArray& bytes) {
  return ScanProjectFileCounts(bytes.constData(), bytes.constData() + bytes.size());
}

QByteArray Template() {
  QFile f(QStringLiteral(LUMORA_RESOURCES "/Config/template.lmj"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

QByteArray Project(const QByteArray& data) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lmox_root><job><measure>0</measure><data>" + data +
         "</data></job></lmox_root>";
}
}  // namespace

// The pass answers with what the document reader would read, and gives no
// answer wherever it cannot be sure of it.
TEST(ProjectCountScan, FindsTheCountsTheReaderReadsAndNoOther) {
  const QByteArray lists =
      "<tab_sheets count=\"3\"/><tab_parts count='12'><part/></tab_parts>"
      "<diagrams><elements count=\"7\"></elements><offcuts count=\"5\"/></diagrams>";
  struct Case {
    const char* name;
    QByteArray bytes;
    Count sheets, parts, placed, offcuts, used;
  } cases[] = {
      {"the shipped template", Template(), "0", "0", "0", "0", {}},
      {"every list", Project(lists), "3", "12", "7", "5", {}},
      {"markup in comments, texts and instructions",
       Project("<!-- <tab_parts count=\"99\"> --><![CDATA[<tab_parts count=\"98\">]]>"
               "<?tab_parts count=\"97\"?><stats><tab_parts count=\"96\"/></stats>x &lt; y > z" +
               lists),
       "3",
       "12",
       "7",
       "5",
       {}},
      {"the first list of a name, its first count",
       Project("<tab_parts count=\"8\" count=\"9\"/><tab_parts count=\"10\"/>"),
       {},
       "8",
       {},
       {},
       {}},
      {"lists under a second job or data are not read",
       "<lmox_root><job><data/></job><job><data><tab_parts count=\"5\"/></data></job></lmox_root>",
       {},
       {},
       {},
       {},
       {}},
      {"a list without a count", Project("<tab_parts/>"), {}, "", {}, {}, {}},
      {"a count that is not a number is found as it stands",
       Project("<tab_parts count=\"-x 1\"/>"),
       {},
       "-x 1",
       {},
       {},
       {}},
      {"a count with a reference or a line break",
       Project("<tab_parts count=\"1&#48;\"/><tab_sheets count=\"1\n\"/>"),
       {},
       {},
       {},
       {},
       {}},
      {"white space inside the tags",
       Project("<tab_parts\n  count = \"4\" ></tab_parts ><diagrams><cut_sheets count=\"2\"/></diagrams>"),
       {},
       "4",
       {},
       {},
       "2"},
      {"an instruction named as the result's sheets comes first",
       Project("<diagrams><?cut_sheets?><cut_sheets count=\"2\"/></diagrams>"),
       {},
       {},
       {},
       {},
       {}},
      {"the last element of the document is the one read",
       Project("<tab_parts count=\"4\"/>") +
           "<lmox_root><job><data><tab_parts count=\"6\"/></data></job></lmox_root>",
       {},
       "6",
       {},
       {},
       {}},
      {"a last element of another name", Project(lists) + "<other/>", {}, {}, {}, {}, {}},
      {"a NUL ends the document",
       Project("<tab_parts count=\"4\"/>") + QByteArray("\0<other/>", 9),
       {},
       "4",
       {},
       {},
       {}},
      {"a code-page file",
       "<?xml version=\"1.0\" "
       "encoding=\"windows-1252\"?><lmox_root><author>\xe9</author><job><data><tab_parts "
       "count=\"2\"/></data></job></lmox_root>",
       {},
       "2",
       {},
       {},
       {}},
      {"a byte-order mark", "\xEF\xBB\xBF" + Project(lists), "3", "12", "7", "5", {}},
      // What only the document reader can judge.
      {"a document type", "<!DOCTYPE lmox_root>" + Project(lists), {}, {}, {}, {}, {}},
      {"UTF-16", QByteArray("<\0l\0", 4) + Project(lists), {}, {}, {}, {}, {}},
      {"an element left open", Project(lists).chopped(12), {}, {}, {}, {}, {}},
      {"tags that do not match", Project("<a></b>" + lists), {}, {}, {}, {}, {}},
      {"a broken attribute", Project("<tab_parts count=4/>"), {}, {}, {}, {}, {}},
      {"another document element",
       "<lmox_label><job><data><tab_parts count=\"4\"/></data></job></lmox_label>",
       {},
       {},
       {},
       {},
       {}},
      {"nothing", "", {}, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    const ProjectFileCounts found = Scan(c.bytes);
    EXPECT_EQ(Text(found.Sheets), Text(c.sheets)) << c.name;
    EXPECT_EQ(Text(found.Parts), Text(c.parts)) << c.name;
    EXPECT_EQ(Text(found.PlacedParts), Text(c.placed)) << c.name;
    EXPECT_EQ(Text(found.Offcuts), Text(c.offcuts)) << c.name;
    EXPECT_EQ(Text(found.UsedSheets), Text(c.used)) << c.name;
  }
}

// A file that asks for more rows or records than the lists and result
// tables hold is refused with the reason the document reader gives, before
// its document is read: here the file could not even be read as a project
// (its unit is no number), yet its count is what the message names. A file
// the pass cannot follow is the document reader's to refuse, as before.
TEST(ProjectCountScan, ACountBeyondTheListsIsRefusedBeforeTheDocumentIsRead) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/damaged.lmj";
  auto readWith = [&](const QByteArray& bytes, const ProjectReadLimits& limits = {}) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    return ReadProjectFile(path, limits, ',');
  };
  const QByteArray badUnit = "<measure>cm</measure>";
  struct Case {
    const char* name;
    QByteArray data;
    ProjectReadLimits limits;
    const char* reason;
  } cases[] = {
      {"parts",
       "<tab_parts count=\"1000000\"><part/></tab_parts>",
       {},
       "the part count 1000000 is outside 0 to 10000"},
      {"sheets", "<tab_sheets count=\"10001\"/>", {}, "the sheet count 10001 is outside 0 to 10000"},
      {"sheets an add cannot take",
       "<tab_sheets count=\"5\"/>",
       {4, MaxPartRows, 0, 0, false},
       "the sheet count 5 is outside 0 to 4"},
      {"placed parts",
       "<diagrams><elements count=\"10001\"/></diagrams>",
       {},
       "the placed part count 10001 is outside 0 to 10000"},
      {"offcuts",
       "<diagrams><offcuts count=\"-1\"/></diagrams>",
       {},
       "the offcut count -1 is outside 0 to 15000"},
      {"the result's sheets",
       "<diagrams><cut_sheets count=\"5001\"/></diagrams>",
       {},
       "the used sheet count 5001 is outside 0 to 5000"},
      {"a count beyond 32 bits",
       "<tab_parts count=\"99999999999\"/>",
       {},
       "the part count is not a whole number: \"99999999999\""},
  };
  for (const Case& c : cases) {
    QByteArray bytes = Project(c.data);
    bytes.replace("<measure>0</measure>", badUnit);
    const ProjectRead read = readWith(bytes, c.limits);
    EXPECT_FALSE(read.Ok) << c.name;
    EXPECT_EQ(read.Error.toStdString(), c.reason) << c.name;
    EXPECT_TRUE(read.Job.Parts.empty() && read.Job.Sheets.empty()) << c.name;
  }
  // Adding a file reads no result: its counts are not asked for.
  const QByteArray added = Project(
      "<tab_sheets count=\"0\"/><tab_parts count=\"0\"/><diagrams><elements count=\"10001\"/></diagrams>");
  EXPECT_TRUE(readWith(added, {MaxSheetRows, MaxPartRows, 0, 0, false}).Ok);
  // The pass cannot follow a document type: the document reader refuses
  // the same file by its unit.
  const ProjectRead typed = readWith(Project("<tab_parts count=\"1000000\"/>")
                                         .replace("<measure>0</measure>", badUnit)
                                         .replace("<lmox_root>", "<!DOCTYPE lmox_root><lmox_root>"));
  EXPECT_FALSE(typed.Ok);
  EXPECT_EQ(typed.Error.toStdString(), "measure is not a whole number: \"cm\"");
}

// A file is read a megabyte at a time: markup that lies across two reads
// is found as in one piece, wherever the reads divide it.
TEST(ProjectCountScan, MarkupAcrossTheReadsOfAFileIsFoundWhole) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/long.lmj";
  const QByteArray head = "<lmox_root><job><data>";
  const QByteArray lists =
      "<!-- <tab_parts count=\"9\"> --><?pi x?><tab_parts\n count='12' ><part>1</part></tab_parts >"
      "<diagrams><![CDATA[<elements count=\"8\">]]><elements count=\"7\"/></diagrams>";
  const qsizetype megabyte = 1 << 20;
  for (qsizetype shift = 0; shift <= lists.size() + 2; ++shift) {
    const QByteArray padding(megabyte - head.size() - lists.size() + shift, ' ');
    const QByteArray bytes = head + padding + lists + "</data></job></lmox_root>";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    const ProjectFileCounts read = ScanProjectFileCounts(path);
    EXPECT_EQ(Text(read.Parts), "\"12\"") << shift;
    EXPECT_EQ(Text(read.PlacedParts), "\"7\"") << shift;
    EXPECT_EQ(Text(read.Sheets), "none") << shift;
  }
  // A comment longer than two reads is followed too.
  const QByteArray comment = "<!--" + QByteArray(3 * megabyte, '-').replace("--", "- ") + "-->";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(head + comment + lists + "</data></job></lmox_root>");
  f.close();
  EXPECT_EQ(Text(ScanProjectFileCounts(path).Parts), "\"12\"");
}
