// The edge-band file: five lines per band type, ANSI with CR LF on disk.
#include "app/Dimension_tools.h"
#include "platform/Exception.h"
#include "platform/FormatSettings.h"
#include "settings/BandFile.h"
#include "support/RegionalFormat.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

BandType Band(const QString& code, const QString& thickness, const QString& third, const QString& extra,
              const QString& price) {
  BandType band;
  band.Fields = {code, thickness, third, extra, price};
  return band;
}

QStringList Codes(const BandFile::Contents& contents) {
  QStringList codes;
  for (const BandType& band : contents.Bands)
    codes << band.Code();
  return codes;
}

}  // namespace

TEST(BandFileParse, FiveLinesMakeOneBandTypeAndAnUnfinishedOneIsCounted) {
  struct Case {
    int lines;
    int bands;
    int incomplete;
  };
  for (const Case c : {Case{0, 0, 0}, Case{5, 1, 0}, Case{7, 1, 2}, Case{14, 2, 4}, Case{15, 3, 0}}) {
    QStringList lines;
    for (int i = 0; i < c.lines; ++i)
      lines << QString::number(i);
    const BandFile::Contents contents = BandFile::Parse(lines);
    ASSERT_EQ(contents.Bands.size(), c.bands) << c.lines;
    EXPECT_EQ(contents.IncompleteLines, c.incomplete) << c.lines;
    for (int b = 0; b < c.bands; ++b)
      for (int f = 0; f < BandFile::LinesPerBand; ++f)
        EXPECT_EQ(contents.Bands[b].Fields[f], QString::number(b * 5 + f));
  }
}

TEST(BandFileParse, NumbersReadWithEitherSeparator) {
  // Lengths take the regional separator, the price takes ".".
  struct Case {
    char regional;
    const char* thickness;
    const char* extra;
    const char* price;
    const char* wantThickness;
    const char* wantExtra;
  };
  for (const Case c :
       {Case{'.', "0.4", "20", "0.25", "0.4", "20"}, Case{',', "0.4", "20.5", "0.25", "0,4", "20,5"},
        Case{',', "0,4", "20", "0,25", "0,4", "20"}, Case{'.', "0,4", "1,25", "0,25", "0.4", "1.25"}}) {
    RegionalFormat format(QChar::fromLatin1(c.regional));
    const BandFile::Contents contents = BandFile::Parse({"101", c.thickness, "ABS 0.4 mm", c.extra, c.price});
    ASSERT_EQ(contents.Bands.size(), 1);
    EXPECT_EQ(contents.Bands[0].Fields[BandThickness], c.wantThickness);
    EXPECT_EQ(contents.Bands[0].Fields[BandExtraLength], c.wantExtra);
    // Free text stays as written.
    EXPECT_EQ(contents.Bands[0].Fields[BandThirdValue], "ABS 0.4 mm");
    EXPECT_EQ(contents.Bands[0].Fields[BandPrice], "0.25");
    EXPECT_GT(DimensionTextToInternal(DimensionUnit::Millimetre, contents.Bands[0].Fields[BandThickness]), 0);
  }
}

TEST(BandFileDisk, ReadAndWriteGiveTheSameBytes) {
  QTemporaryDir dir;
  // Windows-1252 letters (é, €, ñ), an empty value, CR LF after every line.
  const QByteArray bytes =
      "-\r\n0\r\n\r\n0\r\n0\r\n"
      "Caf\xE9\r\n0.4\r\n\x80 tape \xF1\r\n20\r\n0.0005\r\n";
  const QString in = dir.filePath("in.lmb");
  const QString out = dir.filePath("out.lmb");
  WriteBytes(in, bytes);

  const BandFile::Contents contents = BandFile::Read(in);
  ASSERT_EQ(contents.Bands.size(), 2);
  EXPECT_EQ(contents.IncompleteLines, 0);
  EXPECT_EQ(contents.Bands[1].Fields,
            (std::array<QString, 5>{u"Café"_s, "0.4", u"€ tape ñ"_s, "20", "0.0005"}));
  EXPECT_TRUE(contents.Bands[0].Fields[BandThirdValue].isEmpty());

  EXPECT_EQ(BandFile::Write(out, contents.Bands), 0);
  EXPECT_EQ(FileBytes(out), bytes);
}

TEST(BandFileDisk, ByteOrderMarksAndAnyLineEndAreRead) {
  QTemporaryDir dir;
  const QString utf16 = u"101\n0.4\r\nBand ü\r1\r\n2.5"_s;  // last line without an end
  QByteArray utf16le("\xFF\xFE", 2);
  for (QChar c : utf16) {
    utf16le.append(char(c.unicode() & 0xFF));
    utf16le.append(char(c.unicode() >> 8));
  }
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"utf-8",
       "\xEF\xBB\xBF"
       "101\n0.4\nBand \xC3\xBC\n1\n2.5\n"},
      {"utf-16le", utf16le},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    WriteBytes(path, c.bytes);
    const BandFile::Contents contents = BandFile::Read(path);
    ASSERT_EQ(contents.Bands.size(), 1) << c.name;
    EXPECT_EQ(contents.Bands[0].Fields, (std::array<QString, 5>{"101", "0.4", u"Band ü"_s, "1", "2.5"}))
        << c.name;
  }
}

TEST(BandFileDisk, WriteKeepsOneLinePerValue) {
  QTemporaryDir dir;
  const QString path = dir.filePath("bands.lmb");
  // A pasted line break must not shift the band types that follow.
  BandFile::Write(path, {Band("1\r\n01", "0.4", "a\nb", "2\r0", "1"), Band("102", "1", "", "20", "2")});
  EXPECT_EQ(FileBytes(path), QByteArray("1 01\r\n0.4\r\na b\r\n2 0\r\n1\r\n102\r\n1\r\n\r\n20\r\n2\r\n"));
  EXPECT_EQ(Codes(BandFile::Read(path)), QStringList({"1 01", "102"}));

  // No band types: an empty file, not a missing one.
  BandFile::Write(path, {});
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_TRUE(FileBytes(path).isEmpty());
}

TEST(BandFileDisk, MissingFileNamesTheFile) {
  QTemporaryDir dir;
  const QString path = BandFile::PathIn(dir.path());
  EXPECT_EQ(path, dir.path() + "/bands.lmb");
  try {
    BandFile::Read(path);
    FAIL() << "no error";
  } catch (const EFileError& e) {
    EXPECT_TRUE(e.Message.contains(path)) << e.Message.toStdString();
  }
}

TEST(BandFileShipped, NoBandFirstThenTapesInCanonicalMillimetres) {
  const QString path = QString(LUMORA_RESOURCES) + "/Config/bands.lmb";
  const QByteArray bytes = FileBytes(path);
  ASSERT_FALSE(bytes.isEmpty());
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
  EXPECT_EQ(bytes.count('\r'), bytes.count('\n'));

  RegionalFormat pointFormat('.');
  const BandFile::Contents contents = BandFile::Read(path);
  EXPECT_EQ(contents.IncompleteLines, 0);
  ASSERT_GE(contents.Bands.size(), 4);
  // Short marks after a banded edge's size: "2100=".
  for (const BandType& band : contents.Bands)
    EXPECT_LE(band.Fields[BandThirdValue].size(), 1) << band.Code().toStdString();
  EXPECT_EQ(contents.Bands[0].Code(), "-");
  EXPECT_EQ(contents.Bands[0].Fields[BandThickness], "0");
  QTemporaryDir dir;
  BandFile::Write(dir.filePath("copy.lmb"), contents.Bands);
  EXPECT_EQ(FileBytes(dir.filePath("copy.lmb")), bytes);

  // Shipped lengths are written with '.', the separator of a default system.
  const TFormatSettings dot;
  const TFormatSettings regional = FormatSettings::Current();
  FormatSettings::SetCurrent(dot);
  for (const BandType& band : contents.Bands) {
    EXPECT_FALSE(band.Code().isEmpty());
    for (int f : {BandThickness, BandExtraLength}) {
      QString canonical;
      EXPECT_EQ(NormalizeDimensionText(band.Fields[f], canonical, DimensionUnit::Millimetre, 2), 0);
      EXPECT_EQ(canonical, band.Fields[f]) << band.Code().toStdString();
    }
    double price = -1;
    EXPECT_TRUE(TryStrToFloat(band.Fields[BandPrice], price, dot)) << band.Code().toStdString();
    EXPECT_GE(price, 0);
  }
  FormatSettings::SetCurrent(regional);
}

// The unit goes beside the band file, which stays as every reader of it
// knows it; a band file written since by a program that keeps no unit (an
// older version, a hand edit) has none.
TEST(BandFileDisk, TheUnitIsKeptBesideTheFileForItsBytesOnly) {
  QTemporaryDir dir;
  const QString path = dir.filePath("bands.lmb");
  const QVector<BandType> inches = {Band("101", "1/64\"", "PVC", "25/32\"", "12.7")};
  BandFile::Write(path, inches, DimensionUnit::FractionalInch);
  EXPECT_EQ(FileBytes(path), "101\r\n1/64\"\r\nPVC\r\n25/32\"\r\n12.7\r\n");
  EXPECT_EQ(BandFile::Read(path).Unit, DimensionUnit::FractionalInch);
  EXPECT_FALSE(BandFile::Read(path).UnitKeptForOtherBytes);

  // Read in millimetres: the lengths and the price per millimetre.
  const BandFile::Contents mm = BandFile::ReadInUnit(path, DimensionUnit::Millimetre);
  ASSERT_EQ(mm.Bands.size(), 1);
  EXPECT_EQ(DimensionTextToInternal(DimensionUnit::Millimetre, mm.Bands[0].Fields[BandThickness]), 4);
  EXPECT_EQ(DimensionTextToInternal(DimensionUnit::Millimetre, mm.Bands[0].Fields[BandExtraLength]), 198);
  EXPECT_EQ(mm.Bands[0].Fields[BandPrice], "0.5");
  EXPECT_EQ(mm.Unit, DimensionUnit::Millimetre);

  // Another program writes the band file: the kept unit is no longer its.
  WriteBytes(path, "101\r\n0.4\r\nPVC\r\n20\r\n0.5\r\n");
  EXPECT_EQ(BandFile::Read(path).Unit, BandFile::NoUnit);
  EXPECT_TRUE(BandFile::Read(path).UnitKeptForOtherBytes);
  EXPECT_EQ(BandFile::ReadInUnit(path, DimensionUnit::Millimetre).Bands[0].Fields[BandThickness], "0.4");
  // Once taken in a unit, it is read in that unit.
  BandFile::KeepUnit(path, BandFile::FingerprintOf(path), DimensionUnit::Millimetre);
  EXPECT_EQ(BandFile::Read(path).Unit, DimensionUnit::Millimetre);
  EXPECT_FALSE(BandFile::Read(path).UnitKeptForOtherBytes);
  // A record that does not read is no unit either.
  BandFile::Write(path, inches, DimensionUnit::Centimetre);
  WriteBytes(BandFile::UnitPathOf(path), "Unit=9\r\nBands=" + BandFile::FingerprintOf(path) + "\r\n");
  EXPECT_EQ(BandFile::Read(path).Unit, BandFile::NoUnit);
  // Written with no unit, the record goes.
  BandFile::Write(path, inches);
  EXPECT_FALSE(QFile::exists(BandFile::UnitPathOf(path)));
  EXPECT_FALSE(BandFile::Read(path).UnitKeptForOtherBytes);
}

// Another copy saved its band types after this one read them: each copy's
// additions, changes and deletions are kept; where both changed one band
// type, the question decides.
TEST(BandFileMerge, EachCopysChangesAreKept) {
  const BandType a = Band("A", "0.4", "PVC", "20", "1");
  const BandType b = Band("B", "1", "ABS", "25", "2");
  const BandType c = Band("C", "2", "ABS", "30", "3");
  const BandType a2 = Band("A", "0.5", "PVC", "20", "1");
  const BandType a3 = Band("A", "0.8", "PVC", "20", "1");
  const BandType d = Band("D", "1", "", "10", "4");
  const BandType e = Band("E", "1", "", "10", "5");
  const QVector<BandType> base = {a, b, c};
  struct Case {
    const char* name;
    QVector<BandType> mine, theirs;
    bool answer;
    QStringList expected;  // code and thickness
    QStringList asked;
  };
  const Case cases[] = {
      {"no change here", base, {a2, b, c, e}, true, {"A0.5", "B1", "C2", "E1"}, {}},
      {"each adds one", {a, b, d, c}, {a, b, c, e}, true, {"A0.4", "B1", "D1", "C2", "E1"}, {}},
      {"each changes another", {a2, b, c}, {a, b, Band("C", "3", "ABS", "30", "3")}, true,
       {"A0.5", "B1", "C3"}, {}},
      {"each deletes another", {a, c}, {a, b}, true, {"A0.4"}, {}},
      {"same change, written otherwise", {Band("A", "0.50", "PVC", "20.0", "1.0"), b, c}, {a2, b, c}, true,
       {"A0.50", "B1", "C2"}, {}},
      {"both change one: mine", {a2, b, c}, {a3, b, c}, true, {"A0.5", "B1", "C2"}, {"A"}},
      {"both change one: theirs", {a2, b, c}, {a3, b, c}, false, {"A0.8", "B1", "C2"}, {"A"}},
      {"changed here, deleted there", {a2, b, c}, {b, c}, true, {"A0.5", "B1", "C2"}, {"A"}},
      {"deleted here, changed there", {b, c}, {a3, b, c}, false, {"A0.8", "B1", "C2"}, {"A"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    QStringList asked;
    const QVector<BandType> merged =
        BandFile::Merge(base, k.mine, k.theirs, DimensionUnit::Millimetre, [&](const QString& code) {
          asked << code;
          return k.answer;
        });
    QStringList got;
    for (const BandType& band : merged)
      got << band.Code() + band.Fields[BandThickness];
    EXPECT_EQ(got, k.expected);
    EXPECT_EQ(asked, k.asked);
  }
}
