// The archive's totals: which files a folder lists, what each kind of
// stored file adds, the row texts, price edits, the grand total and the
// printout.
#include "app/Dimension_tools.h"
#include "platform/FormatSettings.h"
#include "platform/Xml.h"
#include "support/RegionalFormat.h"
#include "project/Archive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

namespace {
// The macro has to expand to a string literal, because the folder name is joined to it at compile
// time. Tests only read from this folder; those that change permissions work on a copy in a
// temporary directory.
const QString ArchiveData = QStringLiteral(LUMORA_TEST_DATA "/archive");

// Every test runs in a region with a known decimal separator.
class ArchiveTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the point is set again before each body
  // runs, whatever separator an earlier test used. A test that needs the comma declares its own
  // RegionalFormat, which takes over from this one.
  RegionalFormat point{'.'};
};

// ASSERT_TRUE returns from this helper only, so after a failed open the calling test carries on
// and fails later on the missing file. The default content is enough for tests that look at names
// alone.
void Touch(const QString& path, const QByteArray& bytes = "x") {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Builds the smallest project document the reader accepts. The count is a parameter of its own
// instead of the length of the list, so that a test can let the two disagree. The values go in
// unescaped and must not contain markup characters.
QByteArray ProjectXml(const QString& measure, const QString& price, const QString& count,
                      const QStringList& sheets) {
  QString xml = "<lmox_root><job><measure>" + measure + "</measure><price1>" + price +
                "</price1><data><tab_sheets count=\"" + count + "\">";
  for (const QString& sheet : sheets) {
    // Each entry needs three fields, length|width|quantity, since v[0] to v[2] are read without a
    // check: "2800|2070|2" gives len 2800, wid 2070 and qty 2.
    const QStringList v = sheet.split('|');
    xml += "<sheet><len>" + v[0] + "</len><wid>" + v[1] + "</wid><qty>" + v[2] + "</qty></sheet>";
  }
  return (xml + "</tab_sheets></data></job></lmox_root>").toUtf8();
}

// Parses from memory and calls the document reader directly, so neither the file's extension nor
// its permissions play a part in the result.
ArchiveRead ReadXml(const QByteArray& xml) {
  TXMLDocument document;
  document.LoadFromXML(xml);
  return ReadArchiveProjectDocument(document);
}

// The last line gets its line end too, so {"H", "4"} becomes "H\r\n4\r\n". Tests for a file
// without a final line feed chop those two bytes off again.
QByteArray CrLf(const QStringList& lines) {
  return (lines.join("\r\n") + "\r\n").toLatin1();
}
}  // namespace

// A folder of one project of each kind and a damaged one: every readable
// file gives its row, the damaged one is not read (and so adds nothing).
TEST_F(ArchiveTest, TotalsOverAFolderOfStoredProjects) {
  // A writable copy: the archive reads only files it could write, and a
  // checkout may be read-only.
  QTemporaryDir copy;
  const QString folder = copy.path();
  for (const QString& name : QDir(ArchiveData).entryList(QDir::Files)) {
    ASSERT_TRUE(QFile::copy(QDir(ArchiveData).filePath(name), QDir(folder).filePath(name)));
    // QFile::copy carries the permissions over, so a copy from a read-only checkout would be
    // refused by the archive until its owner may write it.
    QFile::setPermissions(QDir(folder).filePath(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  // An empty filter lists the stored projects of both extensions. The listing goes by name alone,
  // which is why broken.lmj appears here although reading it fails below.
  const QStringList names = ListFolderFiles(folder, ArchivePatterns(QString()));
  ASSERT_EQ(names,
            QStringList({"abc_hall.lmj", "broken.lmj", "kitchen.lmj", "kitchen_legacy.lmj", "workshop.pel"}));

  // Areas are whole numbers of squared tenths of a millimetre: 250 x 125 cm x 4 is 25000 x 12500 x
  // 4 = 1'250'000'000, and 100'000'000 of these make one square metre.
  struct Expected {
    const char* name;
    uint64_t area;
    const char* areaText;
    const char* price;
    const char* amount;
  };
  // The .lmj prices count per square metre, 12.5 x 20 = 250.00. The price of the .pel file counts
  // per square centimetre and is shown unconverted even in a square metre row: 115920 cm2 x 0.001
  // = 115.92.
  const Expected expected[] = {
      {"abc_hall.lmj", 1'250'000'000, "12.5 m\u00B2", "20.00", "250.00"},          // 250 x 125 cm x 4
      {"kitchen.lmj", 1'209'200'000, "12.092 m\u00B2", "12.50", "151.15"},         // two sheet entries
      {"kitchen_legacy.lmj", 1'788'800'000, "17.888 m\u00B2", "10.00", "178.88"},  // older text project
      {"workshop.pel", 1'159'200'000, "11.592 m\u00B2", "0.001", "115.92"},        // parts before sheets
  };
  QStringList amounts;
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const ArchiveRead read = ReadArchiveFile(QDir(folder).filePath(e.name));
    ASSERT_TRUE(read.Ok) << read.Error.toStdString();
    EXPECT_EQ(read.Totals.Area, e.area);
    const ArchiveRow row = MakeArchiveRow(e.name, read.Totals, AreaUnit::SquareMetre);
    EXPECT_EQ(row.Name, e.name);
    EXPECT_EQ(row.Area, QString::fromUtf8(e.areaText));
    EXPECT_EQ(row.Price, e.price);
    EXPECT_EQ(row.Amount, e.amount);
    amounts << row.Amount;
  }
  EXPECT_FALSE(ReadArchiveFile(QDir(folder).filePath("broken.lmj")).Ok);
  // The total is summed from the row texts, not from the areas: 250.00 + 151.15 + 178.88 + 115.92
  // = 695.95. The damaged file has no row and so no part in it.
  EXPECT_EQ(ArchiveTotalText(SumArchiveAmounts(amounts)), "695.95");
}

TEST_F(ArchiveTest, RegionalSeparatorInPricesAndAmountsAndEitherInFiles) {
  const RegionalFormat comma(',');
  // The decimal comma comes from the file here, and the region has the same one. 28000 x 20700 x 2
  // is 11.592 square metres, and times 12.5 that makes 144.90.
  const ArchiveRead read = ReadXml(ProjectXml("0", "12,5", "1", {"2800|2070|2"}));
  ASSERT_TRUE(read.Ok);
  const ArchiveRow row = MakeArchiveRow("a.lmj", read.Totals, AreaUnit::SquareMetre);
  EXPECT_EQ(row.Area, QString::fromUtf8("11,592 m\u00B2"));
  EXPECT_EQ(row.Price, "12,50");
  EXPECT_EQ(row.Amount, "144,90");
  // Under the decimal comma the point becomes the thousands separator, and the third decimal is
  // rounded away.
  EXPECT_EQ(ArchiveTotalText(1234567.891), "1.234.567,89");
  // A file written under the other separator reads the same.
  const ArchiveRead dotted = ReadXml(ProjectXml("0", "12.5", "1", {"2800.0|2070|2"}));
  ASSERT_TRUE(dotted.Ok);
  EXPECT_EQ(MakeArchiveRow("a.lmj", dotted.Totals, AreaUnit::SquareMetre).Amount, "144,90");
}

// A project keeps its price per square metre: every area unit shows the
// price of its own unit and the same amount.
TEST_F(ArchiveTest, AProjectsAmountIsTheSameInEveryAreaUnit) {
  const RegionalFormat point('.');
  const ArchiveRead read = ReadXml(ProjectXml("0", "10", "2", {"2800|2070|3", "1000|500|1"}));
  ASSERT_TRUE(read.Ok);
  // The price is scaled by the size of the unit: 10 per square metre is 10 x 0.00064516 =
  // 0.0064516 per square inch. The amount has to come from the unscaled values, 17.888 x 10 =
  // 178.88, or rounding of the shown price could creep into it.
  const struct {
    int unit;
    const char* price;
  } cases[] = {
      {AreaUnit::SquareMillimetre, "0.00001"}, {AreaUnit::SquareCentimetre, "0.001"},
      {AreaUnit::SquareMetre, "10.00"},        {AreaUnit::SquareInch, "0.0064516"},
      {AreaUnit::SquareFoot, "0.9290304"},     {AreaUnit::SquareYard, "8.3612736"},
  };
  for (const auto& c : cases) {
    const ArchiveRow row = MakeArchiveRow("a.lmj", read.Totals, c.unit);
    EXPECT_EQ(row.Price, c.price) << c.unit;
    EXPECT_EQ(row.Amount, "178.88") << c.unit;
  }
}

// Numbers of a project document are checked before they count.
TEST_F(ArchiveTest, ProjectDocumentValuesAreChecked) {
  struct Case {
    const char* what;
    QByteArray xml;
    bool ok;
    uint64_t area;
  };
  // Lengths are turned into tenths of a millimetre before they are multiplied, so 100 x 100 mm
  // gives 1'000'000 and 1' 0" gives 3048. The overflow pair lies on both sides of the 64-bit limit
  // of about 1.84e19: 2e9 x 2e9 x 4 is 1.6e19 and fits, while x 8 is 3.2e19 and must be refused
  // rather than wrap round to a plausible area.
  const Case cases[] = {
      {"count below the items reads count items", ProjectXml("0", "1", "1", {"100|100|1", "100|100|1"}), true,
       1'000'000},
      {"empty list", ProjectXml("2", "0", "0", {}), true, 0},
      {"count above the items", ProjectXml("0", "1", "3", {"100|100|1"}), false, 0},
      {"negative count", ProjectXml("0", "1", "-1", {}), false, 0},
      {"count not a number", ProjectXml("0", "1", "two", {}), false, 0},
      {"price not a number", ProjectXml("0", "ten", "0", {}), false, 0},
      {"price missing", ProjectXml("0", "", "0", {}), false, 0},
      {"unit outside 0 to 5", ProjectXml("6", "1", "0", {}), false, 0},
      {"length that does not read", ProjectXml("0", "1", "1", {"abc|100|1"}), false, 0},
      {"negative length", ProjectXml("0", "1", "1", {"-100|100|1"}), false, 0},
      {"quantity not whole", ProjectXml("0", "1", "1", {"100|100|1.5"}), false, 0},
      {"negative quantity", ProjectXml("0", "1", "1", {"100|100|-2"}), false, 0},
      {"area beyond 64 bits", ProjectXml("0", "1", "1", {"200000000|200000000|8"}), false, 0},
      {"large area within 64 bits", ProjectXml("0", "1", "1", {"200000000|200000000|4"}), true,
       4ull * 2'000'000'000ull * 2'000'000'000ull},
      {"feet and inches", ProjectXml("5", "1", "1", {"1' 0\"|1' 0\"|1"}), true, 3048ull * 3048ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ArchiveRead read = ReadXml(c.xml);
    EXPECT_EQ(read.Ok, c.ok) << read.Error.toStdString();
    // The area is compared only for documents that read; the 0 in the refused cases is a filler.
    if (c.ok) {
      EXPECT_EQ(read.Totals.Area, c.area);
    }
  }
  // Well-formed XML is not enough: a document without the project's elements is refused as well.
  EXPECT_FALSE(ReadXml("<other><job/></other>").Ok);
}

TEST_F(ArchiveTest, OlderTextProjects) {
  // A key's value stands on the line after it: JEDMERE is the unit, CENA1 the price and TABLA1 the
  // number of sheet records in a section. After tab_1 come the record's number, length, width,
  // quantity, description and one more line. Unit 1 is centimetres, so 280 reads as 28000 tenths
  // of a millimetre.
  const QStringList legacyLines = {"LUMORA 1.5", "JEDMERE", "1",   "CENA1", "2.5", "TABLA1", "1",
                                   "tab_1",      "1",       "280", "207",   "3",   "Oak",    "0"};
  ArchiveRead read = ReadArchiveLegacyLines(legacyLines);
  ASSERT_TRUE(read.Ok);
  EXPECT_EQ(read.Totals.Area, 28000ull * 20700ull * 3ull);
  EXPECT_DOUBLE_EQ(read.Totals.Price, 2.5);

  // Missing keys read as "0": no sheets, millimetres, no price.
  read = ReadArchiveLegacyLines({"LUMORA 1.6"});
  ASSERT_TRUE(read.Ok);
  EXPECT_EQ(read.Totals.Area, 0u);
  EXPECT_EQ(read.Totals.Price, 0.0);

  // Changes one line of a fresh copy, so each refusal below has a single cause. The index counts
  // from 0: 2 is the unit, 4 the price, 6 the record count, 9 the length and 11 the quantity.
  auto with = [&](int index, const QString& value) {
    QStringList lines = legacyLines;
    lines[index] = value;
    return lines;
  };
  EXPECT_FALSE(ReadArchiveLegacyLines(with(6, "2")).Ok) << "a section shorter than TABLA1";
  EXPECT_FALSE(ReadArchiveLegacyLines(with(2, "9")).Ok) << "unit outside 0 to 5";
  EXPECT_FALSE(ReadArchiveLegacyLines(with(4, "x")).Ok) << "price not a number";
  EXPECT_FALSE(ReadArchiveLegacyLines(with(9, "")).Ok) << "length that does not read";
  EXPECT_FALSE(ReadArchiveLegacyLines(with(11, "three")).Ok) << "quantity not a number";
  EXPECT_FALSE(ReadArchiveLegacyLines({"LUMORA 1.5", "JEDMERE"}).Ok) << "key on the last line";
  // Every section of the project is totalled; a description that reads
  // "tab_1" inside a record starts none.
  QStringList twice = legacyLines;
  // This second section's description is itself "tab_1". Its record adds 100 x 100 cm once, 10000
  // x 10000; a reader that searched for the marker line by line would start a third section there.
  twice << "tab_1"
        << "2"
        << "100"
        << "100"
        << "1"
        << "tab_1"
        << "0";
  EXPECT_EQ(ReadArchiveLegacyLines(twice).Totals.Area, 28000ull * 20700ull * 3ull + 10000ull * 10000ull);
  // The added section ends after its width, before the quantity that its one record needs. The
  // whole project is then refused, not just this section.
  twice << "tab_1"
        << "3"
        << "200"
        << "100";
  EXPECT_FALSE(ReadArchiveLegacyLines(twice).Ok) << "a later section shorter than TABLA1";
}

TEST_F(ArchiveTest, JobFilePieces) {
  QStringList pieces;
  // A line of 25 characters makes two pieces; the end of the file without a
  // line feed ends the last piece.
  ASSERT_TRUE(SplitJobPieces("a\r\n" + QByteArray(25, 'b') + "\r\n  c  ", pieces));
  EXPECT_EQ(pieces, QStringList({"a", QString(20, 'b'), "bbbbb", "c"}));
  // A piece holds at most 20 characters, and the carriage return counts among them until it is
  // trimmed. 18 characters plus the return leave room, so the line feed ends that piece. 19 plus
  // the return fill it, and the line feed left over makes an empty piece of its own.
  ASSERT_TRUE(SplitJobPieces(QByteArray(18, 'x') + "\r\n" + QByteArray(19, 'y') + "\r\n", pieces));
  EXPECT_EQ(pieces, QStringList({QString(18, 'x'), QString(19, 'y'), ""}));
  ASSERT_TRUE(SplitJobPieces("", pieces));
  EXPECT_TRUE(pieces.isEmpty());

  QByteArray many;
  for (int i = 0; i < MaxJobPieces; ++i)
    many += "1\n";
  // Exactly MaxJobPieces pieces are still accepted. One more character after the last line feed
  // starts another piece, and the file is refused whole instead of being cut off at the limit.
  EXPECT_TRUE(SplitJobPieces(many, pieces));
  EXPECT_FALSE(SplitJobPieces(many + "1", pieces));
  EXPECT_FALSE(ReadArchiveJobBytes(many + "1").Ok);
}

TEST_F(ArchiveTest, JobFileRecords) {
  // The header takes four pieces, the second of them the price. In a sheet record the length,
  // width and quantity are the third to fifth pieces, in centimetres, so 100 x 50 x 3 gives 10000
  // x 5000 x 3.
  const QStringList header = {"PELMAR", "2", "", ""};
  const QStringList part = {"tab_2", "1", "60", "40", "2", "A", "0", "0", "0"};
  // With its carriage return the description is 26 characters long and splits into two pieces. It
  // comes after the quantity, so the figures of this sheet are already in place when the shift
  // begins.
  const QStringList sheet = {"tab_1", "1", "100", "50", "3", "description of 25 chars..", "0"};
  // The long description shifts the records after it by one piece; the
  // sheet itself still counts.
  ArchiveRead read = ReadArchiveJobBytes(CrLf(header + part + sheet + part));
  ASSERT_TRUE(read.Ok);
  EXPECT_EQ(read.Totals.Area, 10000ull * 5000ull * 3ull);
  EXPECT_EQ(MakeArchiveRow("j.pel", read.Totals, AreaUnit::SquareMetre).Amount, "30000.00");  // 15000 cm2 x 2

  // A file ending with and without a line feed gives the same total.
  QByteArray bytes = CrLf(header + sheet);
  EXPECT_EQ(ReadArchiveJobBytes(bytes).Totals.Area, ReadArchiveJobBytes(bytes.chopped(2)).Totals.Area);
  // Fewer than 7 pieces: no record.
  read = ReadArchiveJobBytes(CrLf({"H", "4", "", "", "tab_1", "1"}));
  ASSERT_TRUE(read.Ok);
  EXPECT_EQ(read.Totals.Area, 0u);

  EXPECT_FALSE(ReadArchiveJobBytes(CrLf({"H", "four", "", ""})).Ok) << "price not a number";
  EXPECT_FALSE(ReadArchiveJobBytes({}).Ok) << "empty file has no price";
  // A sheet record cut short by the end of the file has no quantity.
  EXPECT_FALSE(ReadArchiveJobBytes(CrLf(header + QStringList{"tab_1", "1", "100", "50"})).Ok);
  EXPECT_FALSE(ReadArchiveJobBytes(CrLf(header + QStringList{"tab_1", "1", "1m", "50", "1", "", ""})).Ok);
}

TEST_F(ArchiveTest, ListingFollowsTheFilter) {
  QTemporaryDir dir;
  for (const char* name : {"abc_kitchen.lmj", "old_ABC.PEL", "zabc.txt", "other.lmj", "xabcx.lmj.bak",
                           ".abc.lmj", "job.pel", "Mixed.Lmj"})
    Touch(dir.filePath(name));
  // A folder whose name fits the pattern must not be listed as a project.
  ASSERT_TRUE(QDir(dir.path()).mkdir("abc_folder.lmj"));

  EXPECT_EQ(ListFolderFiles(dir.path(), ArchivePatterns("abc")),
            QStringList({"abc_kitchen.lmj", "old_ABC.PEL"}));
  // The order ignores case, which puts Mixed.Lmj between job.pel and old_ABC.PEL. The hidden
  // .abc.lmj is left out although its extension fits.
  EXPECT_EQ(ListFolderFiles(dir.path(), ArchivePatterns("")),
            QStringList({"abc_kitchen.lmj", "job.pel", "Mixed.Lmj", "old_ABC.PEL", "other.lmj"}));
  EXPECT_EQ(ListFolderFiles(dir.path(), ArchivePatterns("o?d")), QStringList({"old_ABC.PEL"}));
  EXPECT_TRUE(ListFolderFiles(dir.path() + "/missing", ArchivePatterns("")).isEmpty());

  // Only the two spellings of each extension name a kind the archive reads.
  EXPECT_EQ(ArchiveKindOf("old_ABC.PEL"), ArchiveFileKind::Job);
  EXPECT_EQ(ArchiveKindOf("a.lmj"), ArchiveFileKind::Project);
  // Listing ignores case but the kind does not, so Mixed.Lmj appears in the list above and still
  // has no kind to be read as.
  EXPECT_EQ(ArchiveKindOf("Mixed.Lmj"), ArchiveFileKind::None);
  EXPECT_FALSE(ReadArchiveFile(dir.filePath("Mixed.Lmj")).Ok);
}

// A pattern has to cover the whole name, so a.lmj.x does not fit *.lmj. A star may stand for
// nothing, as the second one does in a;b.lmj, while a question mark needs exactly one character.
TEST_F(ArchiveTest, NamePatterns) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"a.lmj", "*.lmj", true},       {"A.LMJ", "*.lmj", true},     {"a.lmj.x", "*.lmj", false},
      {"abc.pel", "*b*.pel", true},   {"ac.pel", "*b*.pel", false}, {"a;b.lmj", "*;b*.lmj", true},
      {"[x].lmj", "*[x]*.lmj", true}, {"ab.lmj", "a?.lmj", true},   {"a.lmj", "a?.lmj", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesNamePattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST_F(ArchiveTest, ReadOnlyFileIsNotRead) {
  if (geteuid() == 0)
    GTEST_SKIP() << "the superuser may write a read-only file";
  QTemporaryDir dir;
  const QString path = dir.filePath("locked.lmj");
  QFile::copy(QDir(ArchiveData).filePath("kitchen.lmj"), path);
  QFile::setPermissions(path, QFileDevice::ReadOwner);
  // The same kitchen.lmj reads well as a writable copy in the folder test, so the permission is
  // what makes the difference here.
  EXPECT_FALSE(ReadArchiveFile(path).Ok);
}

TEST_F(ArchiveTest, PriceEdit) {
  const QString area = QString::fromUtf8("12.5 m\u00B2");
  // The area is taken back from the row's text, as the number before the blank: 12.5 x 2 = 25.00.
  // Amounts have at least two digits before the separator, hence 06.25, and an empty price counts
  // as 0.
  EXPECT_EQ(ArchiveAmountForPrice(area, "2"), "25.00");
  EXPECT_EQ(ArchiveAmountForPrice(area, "0.5"), "06.25");
  EXPECT_EQ(ArchiveAmountForPrice(area, ""), "00.00");
  EXPECT_EQ(ArchiveAmountForPrice("1500 cm2", "1.5"), "2250.00");
  EXPECT_THROW(ArchiveAmountForPrice(area, "abc"), EConvertError);
  EXPECT_THROW(ArchiveAmountForPrice("12.5", "2"), EConvertError);  // no blank: no area number
  EXPECT_THROW(ArchiveAmountForPrice("", "2"), EConvertError);

  EXPECT_DOUBLE_EQ(SumArchiveAmounts({"25.00", "06.25", "0.10"}), 31.35);
  // One amount that does not read stops the whole sum with an exception; it is not skipped as 0.
  EXPECT_THROW(SumArchiveAmounts({"25.00", "n/a"}), EConvertError);
  EXPECT_EQ(ArchiveTotalText(178.88), "178.88");
  EXPECT_EQ(ArchiveTotalText(1234567.891), "1,234,567.89");
}

TEST_F(ArchiveTest, PrintLines) {
  const QString longName = QString(56, 'n') + ".lmj";  // 60 characters
  const QStringList lines = ArchivePrintLines(
      "List of ", "/data/jobs", "   Date: ", "12/03/2024", "Project   Area",
      {{" kitchen.lmj ", "12.5 m\u00B2", "20.00", "250.00"}, {longName, "1 m\u00B2", "1", "1.00"}});
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], "List of /data/jobs   Date: 12/03/2024");
  EXPECT_EQ(lines[1], " ");
  EXPECT_EQ(lines[2], "Project   Area");
  EXPECT_EQ(lines[3], QString(83, '-') + " ");
  // The trimmed name is filled with dashes to 50 characters: 11 of the name and 39 dashes. A blank
  // and 32 characters for area, price and amount bring the line to 83, the length of the ruled
  // line without its closing blank.
  EXPECT_EQ(lines[4], "kitchen.lmj" + QString(39, '-') + " " + QString::fromUtf8("12.5 m\u00B2") +
                          "    20.00      250.00    ");
  EXPECT_EQ(lines[4].size(), 83);
  EXPECT_TRUE(lines[5].startsWith(longName + " 1 m"));
  // A name longer than its column is printed in full and pushes the rest to the right: 60
  // characters are 10 more than 50, so the line grows from 83 to 93.
  EXPECT_EQ(lines[5].size(), 93);
}
