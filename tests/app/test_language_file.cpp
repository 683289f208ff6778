#include "app/LanguageFile.h"
#include "platform/Exception.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

using namespace Qt::StringLiterals;

namespace {

using Texts = QString[LanguageTextCount];

// Marks an entry that no file has set, to tell "set to empty" from "not set".
const QString Unset = QStringLiteral("\x01unset");

void Fill(Texts& texts, const QString& value) {
  for (QString& t : texts)
    t = value;
}

class LanguageFileTest : public ::testing::Test {
 protected:
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // A language file as UTF-8 with a byte-order mark and CR LF line ends.
  QString WriteLines(const QString& name, const QStringList& lines) {
    return Write(name, "\xEF\xBB\xBF" + lines.join(u"\r\n"_s).toUtf8() + "\r\n");
  }
  LanguageFileResult Load(const QStringList& lines) {
    return ReadLanguageFile(WriteLines(u"t.lmt"_s, lines), texts);
  }

  QTemporaryDir dir;
  Texts texts;
};

}  // namespace

TEST_F(LanguageFileTest, KeyAndValueAnywhereOnTheLine) {
  const struct {
    const char* line;
    int number;  // -1: the line is bad
    QString text;
  } cases[] = {
      {"#3# \"Three\"", 3, u"Three"_s},
      {"\"Four\" #4#", 4, u"Four"_s},
      {"before #5# between \"Five\" after", 5, u"Five"_s},
      {"x\"Six\"y#6#z", 6, u"Six"_s},
      {"# 7# \"leading blank\"", 7, u"leading blank"_s},
      {"#8# no quotes at all", 8, QString()},
      {"#9# \"only one quote", 9, QString()},
      {"#10# \"a\" b \"c\"", 10, u"a"_s},
      {"#11# \"  kept as is  \"", 11, u"  kept as is  "_s},
      {"#12##13# \"twelve\"", 12, u"twelve"_s},
      {"#+14# \"plus\"", 14, u"plus"_s},
      {"#$F# \"hex\"", 15, u"hex"_s},
      {"#0x10# \"hex\"", 16, u"hex"_s},
      {"#X11# \"hex\"", 17, u"hex"_s},
      {"#0399# \"last\"", 399, u"last"_s},
      {"#7 # \"trailing blank\"", -1, {}},
      {"#7a# \"letter\"", -1, {}},
      {"## \"empty key\"", -1, {}},
      {"#7 \"one hash\"", -1, {}},
      {"", -1, {}},
      {"// a comment", -1, {}},
      {"#-1# \"negative\"", -1, {}},
      {"#600# \"past the table\"", -1, {}},
      {"#99999999999# \"past 32 bits\"", -1, {}},
      {"#-2147483648# \"smallest int\"", -1, {}},
      {"#0x# \"no digits\"", -1, {}},
      {"#$G# \"no hex digit\"", -1, {}},
      {"#finish line# \"lower case marker\"", -1, {}},
      {"#FINISH LINE # \"marker with blank\"", -1, {}},
  };
  for (const auto& c : cases) {
    Fill(texts, Unset);
    const LanguageFileResult result = Load({QString::fromUtf8(c.line)});
    if (c.number < 0) {
      EXPECT_FALSE(result.Complete) << c.line;
      EXPECT_EQ(result.Message, u"Language file has error"_s) << c.line;
      EXPECT_EQ(result.BadLine, 1) << c.line;
      for (const QString& t : texts)
        ASSERT_EQ(t, Unset) << c.line;
    } else {
      EXPECT_TRUE(result.Complete) << c.line;
      EXPECT_TRUE(result.Message.isEmpty()) << c.line;
      EXPECT_EQ(texts[c.number], c.text) << c.line;
    }
  }
}

TEST_F(LanguageFileTest, KeyConversionLimits) {
  int32_t v = 0;
  EXPECT_TRUE(LanguageKeyToInt(u"2147483647"_s, v));
  EXPECT_EQ(v, 2147483647);
  EXPECT_TRUE(LanguageKeyToInt(u"-2147483648"_s, v));
  EXPECT_EQ(v, INT32_MIN);
  EXPECT_FALSE(LanguageKeyToInt(u"2147483648"_s, v));
  EXPECT_TRUE(LanguageKeyToInt(u"  -$7fffffff"_s, v));
  EXPECT_EQ(v, -0x7fffffff);
  EXPECT_FALSE(LanguageKeyToInt(u"$80000000"_s, v));
  EXPECT_FALSE(LanguageKeyToInt(u"+"_s, v));
  EXPECT_FALSE(LanguageKeyToInt(u"+-1"_s, v));
  EXPECT_FALSE(LanguageKeyToInt(u"\t1"_s, v));
  EXPECT_FALSE(LanguageKeyToInt(u"1.0"_s, v));
}

TEST_F(LanguageFileTest, EndMarkerStopsReading) {
  Fill(texts, Unset);
  const QStringList lines{u"#0# \"Zero\""_s, u"#1# \"One\""_s, u"#FINISH LINE#"_s, u"anything at all"_s,
                          u"#2# \"after the end\""_s};
  LanguageFileResult result = Load(lines);
  EXPECT_TRUE(result.Complete);
  EXPECT_EQ(texts[0], u"Zero"_s);
  EXPECT_EQ(texts[1], u"One"_s);
  EXPECT_EQ(texts[2], Unset);
  // The marker is optional: without it the file is read to its end.
  Fill(texts, Unset);
  result = Load(lines.mid(0, 2));
  EXPECT_TRUE(result.Complete);
  EXPECT_EQ(texts[1], u"One"_s);
  // The marker may carry text around its key.
  Fill(texts, Unset);
  EXPECT_TRUE(Load({u"x #FINISH LINE# \"y\""_s, u"bad"_s}).Complete);
}

TEST_F(LanguageFileTest, BadLineKeepsTextsReadSoFarAndUsesNothingAfter) {
  Fill(texts, u"old"_s);
  const LanguageFileResult result =
      Load({u"#20# \"first\""_s, u"#21# \"second\""_s, u""_s, u"#22# \"after\""_s, u"#FINISH LINE#"_s});
  EXPECT_FALSE(result.Complete);
  EXPECT_EQ(result.BadLine, 3);
  EXPECT_EQ(result.Message, LanguageFileErrorText);
  EXPECT_EQ(texts[20], u"first"_s);
  EXPECT_EQ(texts[21], u"second"_s);
  EXPECT_EQ(texts[22], u"old"_s);
}

TEST_F(LanguageFileTest, LaterLineWinsAndSecondLanguageKeepsUnsetNumbers) {
  Fill(texts, QString());
  ASSERT_TRUE(Load({u"#12# \"early\""_s, u"#12# \"late\""_s, u"#5# \"five\""_s, u"#6# \"six\""_s}).Complete);
  EXPECT_EQ(texts[12], u"late"_s);
  ASSERT_TRUE(Load({u"#6# \"seis\""_s}).Complete);
  EXPECT_EQ(texts[5], u"five"_s);
  EXPECT_EQ(texts[6], u"seis"_s);
  EXPECT_EQ(texts[12], u"late"_s);
}

TEST_F(LanguageFileTest, MissingFileThrowsAndChangesNothing) {
  Fill(texts, u"kept"_s);
  EXPECT_THROW(ReadLanguageFile(dir.filePath(u"Klingon.lmt"_s), texts), EFileError);
  for (const QString& t : texts)
    ASSERT_EQ(t, u"kept"_s);
}

TEST_F(LanguageFileTest, EveryEncodingAndLineEnd) {
  const QString content = u"#1# \"Añadir € ü\"\r\n#2# \"Größe\"\n#3# \"x\"\r#FINISH LINE#"_s;
  QByteArray utf16le("\xFF\xFE", 2), utf16be("\xFE\xFF", 2);
  for (QChar c : content) {
    const char lo = static_cast<char>(c.unicode() & 0xFF), hi = static_cast<char>(c.unicode() >> 8);
    utf16le.append(lo).append(hi);
    utf16be.append(hi).append(lo);
  }
  const struct {
    const char* name;
    QByteArray bytes;
  } files[] = {
      {"utf8 bom", "\xEF\xBB\xBF" + content.toUtf8()},
      {"utf16le", utf16le},
      {"utf16be", utf16be},
      {"ansi", QByteArray("#1# \"A\xF1"
                          "adir \x80 \xFC\"\r\n#2# \"Gr\xF6\xDF"
                          "e\"\n#3# \"x\"\r#FINISH LINE#")},
  };
  for (const auto& f : files) {
    Fill(texts, Unset);
    const LanguageFileResult result = ReadLanguageFile(Write(u"enc.lmt"_s, f.bytes), texts);
    EXPECT_TRUE(result.Complete) << f.name;
    EXPECT_EQ(texts[1], u"Añadir € ü"_s) << f.name;
    EXPECT_EQ(texts[2], u"Größe"_s) << f.name;
    EXPECT_EQ(texts[3], u"x"_s) << f.name;
  }
  // A NUL ends the text: the lines after it are not read.
  Fill(texts, Unset);
  EXPECT_TRUE(
      ReadLanguageFile(Write(u"nul.lmt"_s, QByteArray("#1# \"a\"\r\n\0#2# \"b\"\r\n", 20)), texts).Complete);
  EXPECT_EQ(texts[1], u"a"_s);
  EXPECT_EQ(texts[2], Unset);
}

TEST(LanguageFilePathTest, ProgramFolderLangAndName) {
  EXPECT_EQ(LanguageFilePath(u"/opt/lumora"_s, u"English"_s), u"/opt/lumora/Lang/English.lmt"_s);
  EXPECT_EQ(LanguageFilePath(u"/opt/lumora/"_s, u"Espanol"_s), u"/opt/lumora/Lang/Espanol.lmt"_s);
}

// ---- The shipped language files ----

namespace {

// Every text number the program shows, as ranges.
const std::pair<int, int> UsedTextRanges[] = {
    {2, 4},     {9, 11},    {14, 29},   {31, 31},   {34, 39},   {40, 41},   {44, 46},   {48, 93},
    {97, 110},  {113, 114}, {120, 139}, {142, 147}, {148, 156}, {163, 168}, {174, 177}, {179, 179},
    {184, 195}, {197, 212}, {214, 220}, {222, 232}, {234, 240}, {242, 269}, {271, 277}, {279, 286},
    {288, 319}, {321, 387}, {389, 389}, {112, 112}, {115, 115}, {116, 118}, {540, 540},
};
// Messages fetched with LanguageText.
const std::pair<int, int> MessageTextRanges[] = {
    {158, 162}, {169, 173}, {178, 178}, {180, 183}, {196, 196}, {213, 213}, {221, 221},
    {233, 233}, {241, 241}, {270, 270}, {278, 278}, {287, 287}, {320, 320}, {388, 388},
    {390, 399}, {5, 5},     {42, 43},   {157, 157}, {6, 8},     {12, 13},   {30, 30},
    {32, 32},   {490, 495}, {400, 400}, {541, 541}, {470, 470}, {420, 421}, {510, 517},
    {531, 533}, {535, 535}, {545, 546}, {550, 550}, {555, 555}, {560, 561}, {565, 565},
    {585, 585},
};

std::set<int> UsedTextNumbers() {
  std::set<int> numbers;
  for (auto [first, last] : UsedTextRanges)
    for (int n = first; n <= last; ++n)
      numbers.insert(n);
  for (auto [first, last] : MessageTextRanges)
    for (int n = first; n <= last; ++n)
      numbers.insert(n);
  return numbers;
}

const char* const ShippedLanguages[] = {"English", "Espanol"};

// The numbers a shipped file sets, with their texts.
std::map<int, QString> ShippedTexts(const char* language) {
  Texts texts;
  Fill(texts, Unset);
  const LanguageFileResult result = ReadLanguageFile(
      LanguageFilePath(QStringLiteral(LUMORA_RESOURCES), QString::fromLatin1(language)), texts);
  EXPECT_TRUE(result.Complete) << language << " line " << result.BadLine;
  std::map<int, QString> set;
  for (int n = 0; n < LanguageTextCount; ++n)
    if (texts[n] != Unset)
      set[n] = texts[n];
  return set;
}

}  // namespace

TEST(ShippedLanguageFiles, SetEveryUsedNumberAndNoOther) {
  const std::set<int> used = UsedTextNumbers();
  for (const char* language : ShippedLanguages) {
    std::set<int> defined;
    for (const auto& [n, text] : ShippedTexts(language)) {
      defined.insert(n);
      EXPECT_FALSE(text.trimmed().isEmpty()) << language << " text " << n;
    }
    EXPECT_EQ(defined, used) << language;
  }
}

TEST(ShippedLanguageFiles, Utf8WithMarkCrLfAndEndMarker) {
  for (const char* language : ShippedLanguages) {
    QFile file(LanguageFilePath(QStringLiteral(LUMORA_RESOURCES), QString::fromLatin1(language)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << language;
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << language;
    EXPECT_TRUE(bytes.endsWith("#FINISH LINE#\r\n")) << language;
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << language;
    EXPECT_EQ(bytes.count("\r"), bytes.count("\r\n")) << language;
    const QByteArray body = bytes.mid(3);
    EXPECT_EQ(QString::fromUtf8(body).toUtf8(), body) << language << ": not valid UTF-8";
  }
}

TEST(ShippedLanguageFiles, CoverEveryNumberTheSourcesRead) {
  const QRegularExpression use(QStringLiteral(R"(LanguageTexts\s*\[\s*(\d+)\s*\])"));
  std::map<int, QString> found;  // number -> first file using it
  QDirIterator it(QStringLiteral(LUMORA_SOURCE_DIR "/src"), {u"*.cpp"_s, u"*.h"_s}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString source = QString::fromUtf8(file.readAll());
    for (auto m = use.globalMatch(source); m.hasNext();)
      found.emplace(m.next().captured(1).toInt(), file.fileName());
  }
  for (const char* language : ShippedLanguages) {
    const std::map<int, QString> texts = ShippedTexts(language);
    for (const auto& [n, where] : found) {
      const auto t = texts.find(n);
      EXPECT_TRUE(t != texts.end() && !t->second.isEmpty())
          << language << " lacks text " << n << " used in " << where.toStdString();
    }
  }
}

// Messages given as LanguageText(number, English text): each shipped file
// sets the number, the English file with exactly the text the source falls
// back to, every language with the same placeholders.
TEST(ShippedLanguageFiles, MessagesOfThePureUnitsInEveryLanguage) {
  const QRegularExpression call(
      QStringLiteral(R"re(LanguageText\((\d+),\s*QString(?:Literal)?\(((?:\s*"(?:[^"\\]|\\.)*")+)\s*\))re"));
  const QRegularExpression piece(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
  const QRegularExpression placeholder(QStringLiteral("%\\d"));
  std::map<int, QString> english;  // number -> the source's text
  QDirIterator it(QStringLiteral(LUMORA_SOURCE_DIR "/src"), {u"*.cpp"_s, u"*.h"_s}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString source = QString::fromUtf8(file.readAll());
    for (auto m = call.globalMatch(source); m.hasNext();) {
      const QRegularExpressionMatch found = m.next();
      QString text;
      for (auto p = piece.globalMatch(found.captured(2)); p.hasNext();)
        text += p.next().captured(1);
      text.replace(u"\\\""_s, u"\""_s).replace(u"\\\\"_s, u"\\"_s);
      const int n = found.captured(1).toInt();
      const auto [at, fresh] = english.emplace(n, text);
      EXPECT_EQ(at->second, text) << "text " << n << " has two English forms";
    }
  }
  ASSERT_GE(english.size(), 35u);
  const auto placeholders = [&](const QString& text) {
    std::multiset<QString> set;
    for (auto m = placeholder.globalMatch(text); m.hasNext();)
      set.insert(m.next().captured(0));
    return set;
  };
  for (const char* language : ShippedLanguages) {
    const std::map<int, QString> texts = ShippedTexts(language);
    for (const auto& [n, source] : english) {
      const auto t = texts.find(n);
      ASSERT_TRUE(t != texts.end()) << language << " lacks text " << n;
      if (QString::fromLatin1(language) == u"English"_s)
        EXPECT_EQ(t->second, source) << "text " << n;
      else
        EXPECT_NE(t->second, source) << language << " text " << n << " is not translated";
      EXPECT_EQ(placeholders(t->second), placeholders(source)) << language << " text " << n;
    }
  }
}

TEST(LanguageTextLookup, TheTableInForceElseTheEnglishText) {
  Texts table;
  Fill(table, QString());
  table[160] = u"Demasiados tableros: %1 (como m\u00E1ximo %2)."_s;
  EXPECT_EQ(LanguageText(160, u"Too many: %1"_s), u"Too many: %1"_s);
  SetLanguageTextTable(&table);
  EXPECT_EQ(LanguageText(160, u"Too many: %1"_s), table[160]);
  EXPECT_EQ(LanguageText(161, u"Unset"_s), u"Unset"_s);  // the file left it empty
  EXPECT_EQ(LanguageText(-1, u"Outside"_s), u"Outside"_s);
  EXPECT_EQ(LanguageText(LanguageTextCount, u"Outside"_s), u"Outside"_s);
  SetLanguageTextTable(nullptr);
  EXPECT_EQ(LanguageText(160, u"Too many: %1"_s), u"Too many: %1"_s);
}
