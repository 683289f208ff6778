#include "platform/Exception.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using TextFile::Encoding;

using namespace Qt::StringLiterals;

namespace {

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (int v : values)
    bytes.append(static_cast<char>(v));
  return bytes;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

}  // namespace

TEST(TextFileDecode, ByteOrderMarkChoosesEncodingAndIsNotText) {
  struct Case {
    const char* name;
    QByteArray bytes;
    Encoding encoding;
    QString text;
  };
  const Case cases[] = {
      {"utf8", Bytes({0xEF, 0xBB, 0xBF, 'A', 0xC3, 0xB1, 0xE2, 0x82, 0xAC}), Encoding::Utf8, u"Añ€"_s},
      {"utf16le", Bytes({0xFF, 0xFE, 'A', 0, 0xF1, 0, 0xAC, 0x20}), Encoding::Utf16LE, u"Añ€"_s},
      {"utf16be", Bytes({0xFE, 0xFF, 0, 'A', 0, 0xF1, 0x20, 0xAC}), Encoding::Utf16BE, u"Añ€"_s},
      // An odd last byte of UTF-16 is no character.
      {"utf16le odd", Bytes({0xFF, 0xFE, 'A', 0, 'B'}), Encoding::Utf16LE, u"A"_s},
      {"ansi", Bytes({'A', 0xF1, 0x80}), Encoding::Ansi, u"Añ€"_s},
      // Only the complete mark counts: EF BB alone is two ANSI characters.
      {"half mark", Bytes({0xEF, 0xBB, 'A'}), Encoding::Ansi, u"ï»A"_s},
      {"empty", QByteArray(), Encoding::Ansi, QString()},
      {"mark only", Bytes({0xEF, 0xBB, 0xBF}), Encoding::Utf8, QString()},
      // Marked UTF-8 but saved in the code page: the letters stay.
      {"mark, code page", Bytes({0xEF, 0xBB, 0xBF, 'K', 0xFC, 'c', 0x80}), Encoding::Ansi, u"Küc€"_s},
  };
  for (const Case& c : cases) {
    Encoding found = Encoding::Ansi;
    EXPECT_EQ(TextFile::Decode(c.bytes, &found), c.text) << c.name;
    EXPECT_EQ(found, c.encoding) << c.name;
  }
}

TEST(TextFileDecode, MarkedUtf8MixedWithCodePageBytesIsRefused) {
  // "ñ" in UTF-8, then a code-page "ü": no reading keeps both letters.
  const QByteArray mixed = Bytes({0xEF, 0xBB, 0xBF, 0xC3, 0xB1, 'x', 0xFC});
  try {
    TextFile::Decode(mixed);
    FAIL() << "read";
  } catch (const EFileError& e) {
    EXPECT_TRUE(e.Message.contains("byte 6 is not UTF-8")) << e.Message.toStdString();
  }
}

TEST(TextFileDecode, NulEndsTheTextInEveryEncoding) {
  EXPECT_EQ(TextFile::Decode(Bytes({'a', 'b', 0, 'c', '\r', '\n', 'd'})), u"ab"_s);
  EXPECT_EQ(TextFile::Decode(Bytes({0xEF, 0xBB, 0xBF, 'a', 0, 'c'})), u"a"_s);
  // In UTF-16 a zero byte is not NUL; a zero code unit is.
  EXPECT_EQ(TextFile::Decode(Bytes({0xFF, 0xFE, 'a', 0, 0, 0, 'c', 0})), u"a"_s);
  EXPECT_EQ(TextFile::Decode(Bytes({0xFE, 0xFF, 0, 'a', 0, 0, 0, 'c'})), u"a"_s);
}

TEST(TextFileAnsi, Windows1252TableBothWays) {
  const struct {
    int byte;
    char16_t ch;
  } table[] = {
      {0x41, u'A'},      {0x80, u'€'},      {0x81, 0x0081}, {0x82, u'‚'},      {0x83, u'ƒ'},
      {0x84, u'„'},      {0x85, u'…'},      {0x86, u'†'},   {0x87, u'‡'},      {0x88, u'ˆ'},
      {0x89, u'‰'},      {0x8A, u'Š'},      {0x8B, u'‹'},   {0x8C, u'Œ'},      {0x8D, 0x008D},
      {0x8E, u'Ž'},      {0x8F, 0x008F},    {0x90, 0x0090}, {0x91, u'\u2018'}, {0x92, u'\u2019'},
      {0x93, u'\u201C'}, {0x94, u'\u201D'}, {0x95, u'•'},   {0x96, u'–'},      {0x97, u'—'},
      {0x98, u'˜'},      {0x99, u'™'},      {0x9A, u'š'},   {0x9B, u'›'},      {0x9C, u'œ'},
      {0x9D, 0x009D},    {0x9E, u'ž'},      {0x9F, u'Ÿ'},   {0xA0, 0x00A0},    {0xE9, u'é'},
      {0xFF, u'ÿ'},
  };
  for (const auto& e : table) {
    const QByteArray one(1, static_cast<char>(e.byte));
    EXPECT_EQ(TextFile::DecodeWindows1252(one), QString(QChar(e.ch))) << std::hex << e.byte;
    EXPECT_EQ(TextFile::EncodeWindows1252(QString(QChar(e.ch))), one) << std::hex << e.byte;
  }
  // Every byte reads back as itself.
  QByteArray all;
  for (int b = 0; b < 256; ++b)
    all.append(static_cast<char>(b));
  int replaced = -1;
  EXPECT_EQ(TextFile::EncodeWindows1252(TextFile::DecodeWindows1252(all), &replaced), all);
  EXPECT_EQ(replaced, 0);
}

TEST(TextFileAnsi, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  int replaced = 0;
  // Č, Ж and an emoji (a surrogate pair, one character) have no byte.
  const QString text = u"aČЖ\U0001F600b€"_s;
  EXPECT_EQ(TextFile::EncodeWindows1252(text, &replaced), QByteArray("a???b\x80"));
  EXPECT_EQ(replaced, 3);
  // A lone surrogate is one unmappable character too.
  EXPECT_EQ(TextFile::EncodeWindows1252(QString(QChar(0xD800)) + u"x"_s, &replaced), QByteArray("?x"));
  EXPECT_EQ(replaced, 1);
}

TEST(TextFileLines, EveryLineEndAndNoExtraLastLine) {
  const struct {
    QString text;
    QStringList lines;
  } cases[] = {
      {u""_s, {}},
      {u"a"_s, {u"a"_s}},
      {u"a\r\n"_s, {u"a"_s}},
      {u"a\n"_s, {u"a"_s}},
      {u"a\r"_s, {u"a"_s}},
      {u"a\r\nb"_s, {u"a"_s, u"b"_s}},
      {u"a\rb\nc\r\nd"_s, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
      {u"\r\n"_s, {u""_s}},
      {u"\r\n\r\n"_s, {u""_s, u""_s}},
      // LF then CR is two breaks, not one.
      {u"a\n\rb"_s, {u"a"_s, u""_s, u"b"_s}},
      {u"  x  \r\n\t"_s, {u"  x  "_s, u"\t"_s}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextFile::SplitLines(c.text), c.lines) << c.text.toStdString();
}

TEST(TextFileRead, ReadsLinesOfAFileAndReportsItsEncoding) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"t.txt"_s);
  WriteBytes(path, Bytes({0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0, 0xF1, 0, '\r', 0}));
  Encoding found = Encoding::Ansi;
  EXPECT_EQ(TextFile::ReadLines(path, &found), (QStringList{u"a"_s, u"ñ"_s}));
  EXPECT_EQ(found, Encoding::Utf16LE);
}

TEST(TextFileRead, MissingFileOrFolderThrowsFileError) {
  QTemporaryDir dir;
  const QString missing = dir.filePath(u"none.txt"_s);
  try {
    TextFile::ReadLines(missing);
    FAIL() << "no exception";
  } catch (const EFileError& e) {
    EXPECT_TRUE(e.Message.contains(missing)) << e.Message.toStdString();
  }
  EXPECT_THROW(TextFile::ReadLines(dir.path()), EFileError);
}

TEST(TextFileWrite, AnsiWithCrLfAfterEveryLineByteForByte) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"bands.lmb"_s);
  const QStringList lines{u"101"_s, u"0.4"_s, u""_s, u"Añadir € «x»"_s, u"  spaced  "_s};
  EXPECT_EQ(TextFile::WriteAnsiLines(path, lines), 0);
  const QByteArray expected = QByteArray(
      "101\r\n0.4\r\n\r\nA\xF1"
      "adir \x80 \xABx\xBB\r\n  spaced  \r\n");
  EXPECT_EQ(FileBytes(path), expected);
  Encoding found = Encoding::Utf8;
  EXPECT_EQ(TextFile::ReadLines(path, &found), lines);
  EXPECT_EQ(found, Encoding::Ansi);
  // The file read back and written again is the same file.
  TextFile::WriteAnsiLines(path, TextFile::ReadLines(path));
  EXPECT_EQ(FileBytes(path), expected);
}

TEST(TextFileWrite, ReplacesWholeFileAndCountsLostCharacters) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"f.txt"_s);
  WriteBytes(path, QByteArray(1000, 'x'));
  EXPECT_EQ(TextFile::WriteAnsiLines(path, {u"Ж"_s, u"ok"_s}), 1);
  EXPECT_EQ(FileBytes(path), QByteArray("?\r\nok\r\n"));
  TextFile::WriteAnsiLines(path, {});
  EXPECT_EQ(FileBytes(path), QByteArray());
  // Nothing but the target is left in the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"f.txt"_s});
}

TEST(TextFileWrite, UnwritablePlaceThrowsAndKeepsNothingHalfWritten) {
  QTemporaryDir dir;
  EXPECT_THROW(TextFile::WriteAnsiLines(dir.filePath(u"no/such/folder/f.txt"_s), {u"a"_s}), EFileError);
  // A folder standing where the file should be is not replaced.
  const QString folder = dir.filePath(u"sub"_s);
  ASSERT_TRUE(QDir().mkdir(folder));
  EXPECT_THROW(TextFile::WriteAnsiLines(folder, {u"a"_s}), EFileError);
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}
