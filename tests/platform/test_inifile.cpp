#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path = dir.filePath("test.ini");
};

TEST_F(IniFileTest, WritesReachTheFileAtOnceInOrder) {
  TIniFile ini(path);
  EXPECT_FALSE(QFile::exists(path));  // opening creates nothing
  ini.WriteString("General", "Language", "English");
  EXPECT_EQ(ReadAll(path), "[General]\nLanguage=English\n");
  ini.WriteInteger("Report", "PrnCounter", 7);
  ini.WriteBool("General", "frmpos", true);  // joins its section, before [Report]
  ini.WriteBool("Report", "PrintCover", false);
  ini.WriteString("General", "Language", "Deutsch");  // replaced in place
  EXPECT_EQ(ReadAll(path),
            "[General]\nLanguage=Deutsch\nfrmpos=1\n\n"
            "[Report]\nPrnCounter=7\nPrintCover=0\n");
}

TEST_F(IniFileTest, KeepsUnknownLinesOrderAndLineEnds) {
  WriteAll(path,
           "; made by hand\r\n[Excel]\r\nXlAppend=0\r\n\r\n[IO]\r\nrp6=/old.lmj\r\n"
           "rp1 = /a.lmj \r\n# note\r\n");
  TIniFile ini(path);
  ini.WriteString("IO", "RP1", "/b.lmj");  // names match without regard to case
  ini.WriteString("IO", "rp2", "/c.lmj");
  EXPECT_EQ(ReadAll(path),
            "; made by hand\r\n[Excel]\r\nXlAppend=0\r\n\r\n[IO]\r\nrp6=/old.lmj\r\n"
            "rp1=/b.lmj\r\n# note\r\nrp2=/c.lmj\r\n");
  EXPECT_TRUE(ini.SectionExists("excel"));
  EXPECT_FALSE(ini.SectionExists("ImportExcel"));
  EXPECT_TRUE(ini.ValueExists("io", "RP6"));
  EXPECT_FALSE(ini.ValueExists("IO", "rp3"));
}

TEST_F(IniFileTest, StringsTakeTheDefaultOnlyWhenMissing) {
  WriteAll(path, "[A]\nEmpty=\nPadded=  two words  \nDup=first\nDup=second\n[A]\nLater=x\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("A", "Missing", "def"), "def");
  EXPECT_EQ(ini.ReadString("A", "Empty", "def"), "");
  EXPECT_EQ(ini.ReadString("A", "Padded", ""), "two words");
  EXPECT_EQ(ini.ReadString("A", "Dup", ""), "first");
  // Only the first section of a name counts.
  EXPECT_EQ(ini.ReadString("A", "Later", "def"), "def");
  EXPECT_EQ(ini.ReadString("B", "Empty", "def"), "def");
}

TEST_F(IniFileTest, IntegerAndBooleanTexts) {
  struct Case {
    const char* text;
    int32_t expected;  // 99 = the default
  };
  const Case cases[] = {{"12", 12},
                        {" -7 ", -7},
                        {"+5", 5},
                        {"0x3", 3},
                        {"0X1f", 31},
                        {"0xFFFFFFFF", -1},
                        {"0x", 99},
                        {"0x123456789", 99},
                        {"abc", 99},
                        {"", 99},
                        {"1.5", 99},
                        {"12abc", 99},
                        {"2147483647", INT_MAX},
                        {"-2147483648", INT_MIN},
                        {"2147483648", 99}};
  TIniFile ini(path);
  for (const Case& c : cases) {
    ini.WriteString("N", "v", c.text);
    EXPECT_EQ(ini.ReadInteger("N", "v", 99), c.expected) << c.text;
  }
  ini.WriteString("N", "b", "5");
  EXPECT_TRUE(ini.ReadBool("N", "b", false));
  ini.WriteString("N", "b", "0x0");
  EXPECT_FALSE(ini.ReadBool("N", "b", true));
  ini.WriteString("N", "b", "true");  // a word is no number: the default
  EXPECT_FALSE(ini.ReadBool("N", "b", false));
  EXPECT_TRUE(ini.ReadBool("N", "b", true));
  ini.WriteInteger("N", "i", INT_MIN);
  EXPECT_EQ(ini.ReadString("N", "i", ""), "-2147483648");
}

// Floats are written with the regional separator and read with either, so
// a settings file keeps its prices when the region changes.
TEST_F(IniFileTest, FloatsAreWrittenRegionallyAndReadWithEitherSeparator) {
  TIniFile ini(path);
  ini.SetDecimalSeparator(',');
  ini.WriteFloat("R", "Price1", 2.5);
  ini.WriteFloat("R", "Price2", static_cast<double>(0.1f));
  ini.WriteFloat("R", "Price3", 1e20);
  EXPECT_EQ(ini.ReadString("R", "Price1", ""), "2,5");
  EXPECT_EQ(ini.ReadString("R", "Price2", ""), "0,100000001490116");
  EXPECT_EQ(ini.ReadString("R", "Price3", ""), "1E20");
  EXPECT_DOUBLE_EQ(ini.ReadFloat("R", "Price1", -1), 2.5);

  ini.SetDecimalSeparator('.');
  EXPECT_DOUBLE_EQ(ini.ReadFloat("R", "Price1", -1), 2.5);
  ini.WriteString("R", "Price1", "12,5");
  EXPECT_DOUBLE_EQ(ini.ReadFloat("R", "Price1", -1), 12.5);
  for (const char* bad : {"", "abc", "1.5.2", "1,5.2", "1.234,5", "NAN", "INF", "1e999"}) {
    ini.WriteString("R", "x", bad);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("R", "x", -1), -1) << bad;
  }
  ini.WriteString("R", "x", " -1.25E2 ");
  EXPECT_DOUBLE_EQ(ini.ReadFloat("R", "x", 0), -125);
}

// A glance at one key gives what a read of the whole file gives.
TEST_F(IniFileTest, APeekGivesTheValueAReadGives) {
  const char* const files[] = {
      "\xEF\xBB\xBF[general]\r\nLanguageX=no\r\n language = Espanol \r\nLanguage=no\r\n",
      "Language=no\n[Report]\nLanguage=no\n[General]\nfrmpos=1\nLanguage=Espanol\n[General]\nLanguage=no\n",
      "[General]\nfrmpos=1\n[General]\nLanguage=Espanol\n",  // only the first section counts
      "[General]\n;Language=no\n",
      "",
  };
  for (const char* text : files) {
    WriteAll(path, text);
    EXPECT_EQ(TIniFile::PeekString(path, "General", "Language"), TIniFile(path).ReadString("General", "Language", ""))
        << text;
  }
  EXPECT_EQ(TIniFile::PeekString(dir.filePath("none.ini"), "General", "Language"), "");
}

TEST_F(IniFileTest, LineBreaksInAValueCannotMakeNewKeys) {
  TIniFile ini(path);
  ini.WriteString("Report", "CompanyDetails", "Main St 1\r\n[General]\nLanguage=Evil");
  EXPECT_EQ(ini.ReadString("Report", "CompanyDetails", ""), "Main St 1 [General] Language=Evil");
  EXPECT_FALSE(ini.SectionExists("General"));
}

TEST_F(IniFileTest, TwoObjectsOnOneFileSeeEachOthersWrites) {
  TIniFile a(path), b(path);
  a.WriteInteger("Report", "PrnCounter", 5);
  EXPECT_EQ(b.ReadInteger("Report", "PrnCounter", 0), 5);
  b.WriteString("ImportExcel", "wbtable", "/x.xlsx");
  a.WriteInteger("Report", "PrnCounter", 6);
  EXPECT_EQ(a.ReadString("ImportExcel", "wbtable", ""), "/x.xlsx");
}

// The file is read once; a change made behind the object's back is still
// seen, also one written in place with the same length within the same
// second.
TEST_F(IniFileTest, AFileChangedSinceItWasReadIsReadAgain) {
  WriteAll(path, "[A]\nb=1\nc=x\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("A", "b", 0), 1);
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));  // no new file, no truncation
    ASSERT_EQ(f.write("[A]\nb=2\nc=y\n"), 12);
  }
  EXPECT_EQ(ini.ReadInteger("A", "b", 0), 2);
  ini.WriteString("A", "d", "z");
  EXPECT_EQ(ReadAll(path), "[A]\nb=2\nc=y\nd=z\n");
  // Removed: the defaults, and the next write makes the file anew.
  QFile::remove(path);
  EXPECT_EQ(ini.ReadString("A", "c", "gone"), "gone");
  ini.WriteInteger("A", "b", 3);
  EXPECT_EQ(ReadAll(path), "[A]\nb=3\n");
}

// A write of what the file already holds leaves it as it is, but fails as
// any write where the file cannot be written.
TEST_F(IniFileTest, AWriteOfTheSameValueStillFailsWhereNothingCanBeWritten) {
  WriteAll(path, "[A]\nb=1\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("A", "b", 0), 1);
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const bool ignored = QFileInfo(dir.path()).isWritable();
  if (!ignored) {
    EXPECT_THROW(ini.WriteInteger("A", "b", 1), EFileError);
  }
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (ignored)
    GTEST_SKIP() << "running with rights that ignore folder permissions";
  ini.WriteInteger("A", "b", 1);
  EXPECT_EQ(ReadAll(path), "[A]\nb=1\n");
}

TEST_F(IniFileTest, AFailedWriteThrowsAndKeepsTheFile) {
  // A file in a folder that does not exist.
  TIniFile nowhere(dir.filePath("missing/test.ini"));
  try {
    nowhere.WriteInteger("A", "b", 1);
    FAIL() << "no error";
  } catch (const EFileError& e) {
    EXPECT_EQ(e.Message,
              "Unable to write to " + dir.filePath("missing/test.ini") + ": No such file or directory");
  }
  EXPECT_EQ(nowhere.ReadInteger("A", "b", 42), 42);

  // A settings path that cannot be read must not be replaced by one key.
  ASSERT_TRUE(QDir(dir.path()).mkdir("test.ini"));
  TIniFile unreadable(path);
  EXPECT_THROW(unreadable.WriteString("A", "b", "c"), EFileError);
  EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(IniFileTest, HeldWritesReachTheFileInOneRewriteOrNotAtAll) {
  for (const bool fileThere : {false, true}) {
    SCOPED_TRACE(fileThere ? "file there" : "no file yet");
    QFile::remove(path);
    if (fileThere)
      WriteAll(path, "; mine\n[A]\nb=old\n");
    const QByteArray before = fileThere ? ReadAll(path) : QByteArray();
    TIniFile ini(path);
    {
      // Left without Commit (as an exception would leave it): nothing written,
      // and the held values are forgotten.
      TIniFile::HeldWrites held(ini);
      ini.WriteString("A", "b", "new");
      ini.WriteInteger("C", "d", 3);
      EXPECT_EQ(ini.ReadString("A", "b", ""), "new");
      EXPECT_EQ(QFile::exists(path), fileThere);
    }
    EXPECT_EQ(QFile::exists(path) ? ReadAll(path) : QByteArray(), before);
    EXPECT_EQ(ini.ReadInteger("C", "d", 42), 42);

    TIniFile::HeldWrites held(ini);
    ini.WriteString("A", "b", "new");
    ini.WriteInteger("C", "d", 3);
    ini.WriteString("A", "e", "f");
    EXPECT_EQ(QFile::exists(path) ? ReadAll(path) : QByteArray(), before);
    held.Commit();
    EXPECT_EQ(ReadAll(path), QByteArray(fileThere ? "; mine\n" : "") + "[A]\nb=new\ne=f\n\n[C]\nd=3\n");
    // Writes after the commit go to the file at once again.
    ini.WriteInteger("C", "d", 4);
    EXPECT_EQ(TIniFile(path).ReadInteger("C", "d", 0), 4);
  }

  // A held write still fails at once where the file cannot be written, and
  // the commit then has nothing to write.
  TIniFile nowhere(dir.filePath("missing/test.ini"));
  TIniFile::HeldWrites held(nowhere);
  EXPECT_THROW(nowhere.WriteInteger("A", "b", 1), EFileError);
  EXPECT_NO_THROW(held.Commit());
  EXPECT_FALSE(QFile::exists(dir.filePath("missing/test.ini")));
}

TEST_F(IniFileTest, AReadOnlyFileIsNotReplaced) {
  WriteAll(path, "[A]\nb=old\n");
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
  if (QFileInfo(path).isWritable())
    GTEST_SKIP() << "running with rights that ignore file permissions";
  TIniFile ini(path);
  EXPECT_THROW(ini.WriteString("A", "b", "new"), EFileError);
  EXPECT_EQ(ReadAll(path), "[A]\nb=old\n");
}

}  // namespace
