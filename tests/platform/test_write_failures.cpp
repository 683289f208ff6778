// Every writer of the program on a disk that refuses the write: a full file
// system, one with a few KiB free, a read-only folder, a target that is a
// folder, and a symbolic link. The previous file must survive byte for byte
// (or the new one be complete), the message must name the file and the
// system's reason, and no temporary file may stay behind.
#include "labels/LabelFile.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "platform/TextFile.h"
#include "platform/Xml.h"
#include "project/ProjectFile.h"
#include "settings/BandFile.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <ostream>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString Reason(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

// A job large enough (about 30 KiB) that it cannot fit in a few KiB.
ProjectJob BigJob() {
  ProjectJob job;
  job.Sheets.resize(3);
  for (auto& row : job.Sheets)
    row = {"", "2800", "2070", "5", "Oak"};
  job.Parts.resize(150);
  for (size_t i = 0; i < job.Parts.size(); ++i) {
    job.Parts[i][1] = QString::number(100 + i);
    job.Parts[i][2] = "300";
    job.Parts[i][3] = "1";
    job.Parts[i][4] = "Shelf number " + QString::number(i);
  }
  return job;
}

// One writer: writes a big (or a small) new content to path. `format` is
// the message with %1 the file and %2 the reason.
struct Writer {
  const char* Name;
  QString Format;
  std::function<void(const QString& path, bool big)> Write;
};
void PrintTo(const Writer& w, std::ostream* out) {
  *out << w.Name;
}

QString Filler(bool big) {
  return big ? QString(24 * 1024, QLatin1Char('x')) : QStringLiteral("small");
}

std::vector<Writer> Writers() {
  const QString cannotSave = QStringLiteral("Cannot save %1: %2");
  return {
      {"project", cannotSave,
       [](const QString& path, bool big) {
         ProjectJob job = big ? BigJob() : ProjectJob{};
         WriteProjectFile(path, ReadAll(LUMORA_RESOURCES "/Config/template.lmj"), job, "now",
                          TFormatSettings{});
       }},
      {"xml", cannotSave,
       [](const QString& path, bool big) {
         TXMLDocument doc;
         doc.LoadFromXML("<lmox_dxf><filepath>" + Filler(big).toUtf8() + "</filepath></lmox_dxf>");
         doc.SaveToFile(path);
       }},
      {"settings", QStringLiteral("Unable to write to %1: %2"),
       [](const QString& path, bool big) { TIniFile(path).WriteString("General", "Note", Filler(big)); }},
      {"bands", "The edge band types cannot be saved. " + cannotSave,
       [](const QString& path, bool big) {
         QVector<BandType> bands(big ? 1200 : 1);
         for (BandType& b : bands)
           b.Fields = {"ABS", "2", "Oak", "22", "0"};
         BandFile::Write(path, bands);
       }},
      {"text", cannotSave,
       [](const QString& path, bool big) {
         TextFile::WriteAnsiLines(path, {"0", "SECTION", Filler(big)});
       }},
  };
}

// A small tmpfs of its own, when the system lets us mount one.
class Tmpfs {
 public:
  Tmpfs() {
    if (::geteuid() != 0)
      return;
    mounted = ::mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, "size=128k") == 0;
  }
  ~Tmpfs() {
    if (mounted)
      ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
  }
  bool Mounted() const { return mounted; }
  QString Path() const { return dir.path(); }
  // Fills the file system until `leave` bytes stay free.
  void Fill(qint64 leave) {
    struct statvfs fs {};
    ASSERT_EQ(::statvfs(QFile::encodeName(dir.path()).constData(), &fs), 0);
    const qint64 free = qint64(fs.f_bavail) * qint64(fs.f_frsize);
    QFile filler(dir.filePath(".filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    filler.write(QByteArray(std::max<qint64>(0, free - leave), 'f'));
    filler.close();
  }

 private:
  QTemporaryDir dir;
  bool mounted = false;
};

class WriteFailureTest : public ::testing::TestWithParam<Writer> {
 protected:
  void TearDown() override { SafeFile::SetFaultForTests({}); }

  // Writes the previous file, then has the writer fail on `path` and checks
  // what the user is left with.
  void ExpectRefused(const QString& folder, const QString& path, int error) {
    const Writer& w = GetParam();
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QByteArray previous = ReadAll(path);
    try {
      w.Write(path, true);
      FAIL() << w.Name << ": the write was reported as done";
    } catch (const EFileError& e) {
      EXPECT_EQ(e.Message, w.Format.arg(QDir::toNativeSeparators(path), Reason(error))) << w.Name;
    }
    EXPECT_EQ(ReadAll(path), previous) << w.Name;
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before)
        << w.Name;
  }
};

TEST_P(WriteFailureTest, AFullOrNearlyFullDiskKeepsThePreviousFile) {
  for (qint64 leave : {qint64(0), qint64(4096)}) {
    Tmpfs fs;
    const QString path = fs.Path() + "/target";
    GetParam().Write(path, false);
    const QByteArray previous = ReadAll(path);
    ASSERT_FALSE(previous.isEmpty());
    if (fs.Mounted())
      fs.Fill(leave);
    else  // no mount allowed: the disk fills half way through the write
      SafeFile::SetFaultForTests(
          [](SafeFile::Step s, const QString&) { return s == SafeFile::Step::Write ? ENOSPC : 0; });
    ExpectRefused(fs.Path(), path, ENOSPC);
    SafeFile::SetFaultForTests({});
    // Room again: the same write goes through and reads back whole.
    QFile::remove(fs.Path() + "/.filler");
    GetParam().Write(path, true);
    EXPECT_GT(ReadAll(path).size(), 20 * 1024) << GetParam().Name;
  }
}

TEST_P(WriteFailureTest, AReadOnlyFolderKeepsThePreviousFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("target");
  GetParam().Write(path, false);
  // Root writes into read-only folders: there the refusal is injected.
  if (::geteuid() == 0)
    SafeFile::SetFaultForTests(
        [](SafeFile::Step s, const QString&) { return s == SafeFile::Step::Create ? EACCES : 0; });
  else
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  ExpectRefused(dir.path(), path, EACCES);
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_P(WriteFailureTest, AFailedRenameOrSyncKeepsThePreviousFile) {
  for (SafeFile::Step step : {SafeFile::Step::Sync, SafeFile::Step::Close, SafeFile::Step::Replace}) {
    SafeFile::SetFaultForTests({});
    QTemporaryDir dir;
    const QString path = dir.filePath("target");
    GetParam().Write(path, false);
    SafeFile::SetFaultForTests([step](SafeFile::Step s, const QString&) { return s == step ? EIO : 0; });
    // The settings file is not synced key by key.
    if (step == SafeFile::Step::Sync && QString(GetParam().Name) == "settings")
      continue;
    ExpectRefused(dir.path(), path, EIO);
  }
}

TEST_P(WriteFailureTest, AFolderInThePlaceOfTheFileStays) {
  QTemporaryDir dir;
  const QString path = dir.filePath("target");
  ASSERT_TRUE(QDir(dir.path()).mkpath("target/inside"));
  const Writer& w = GetParam();
  try {
    w.Write(path, true);
    FAIL() << w.Name;
  } catch (const EFileError& e) {
    EXPECT_EQ(e.Message, w.Format.arg(path, Reason(EISDIR))) << w.Name;
  }
  EXPECT_TRUE(QFileInfo(path + "/inside").isDir());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"target"});
}

TEST_P(WriteFailureTest, ASymbolicLinkIsFollowedAndStays) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
  const QString real = dir.filePath("real/job");
  const QString link = dir.filePath("link");
  GetParam().Write(real, false);
  ASSERT_TRUE(QFile::link("real/job", link));
  GetParam().Write(link, true);
  EXPECT_TRUE(QFileInfo(link).isSymLink()) << GetParam().Name;
  EXPECT_GT(ReadAll(real).size(), 20 * 1024) << GetParam().Name;
  EXPECT_EQ(QDir(dir.filePath("real")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"job"});
  // A link to a file not there yet makes that file.
  ASSERT_TRUE(QFile::link("real/new", dir.filePath("dangling")));
  GetParam().Write(dir.filePath("dangling"), false);
  EXPECT_TRUE(QFileInfo(dir.filePath("dangling")).isSymLink());
  EXPECT_FALSE(ReadAll(dir.filePath("real/new")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Writers, WriteFailureTest, ::testing::ValuesIn(Writers()),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                           return std::string(info.param.Name);
                         });

TEST(SafeFileTest, ANewFileTakesTheOldModeAndANewOneTheUsual) {
  QTemporaryDir dir;
  const QString path = dir.filePath("job.lmj");
  WriteAll(path, "old");
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  SafeFile::Write(path, "new");
  EXPECT_EQ(ReadAll(path), "new");
  EXPECT_EQ(QFile::permissions(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST(SafeFileTest, APendingFileIsCheckedBeforeItTakesThePlace) {
  QTemporaryDir dir;
  const QString path = dir.filePath("out.pdf");
  WriteAll(path, "previous %%EOF");
  const auto complete = [](const QByteArray& b) { return b.endsWith("%%EOF"); };
  {
    SafeFile::Pending pending(path);
    WriteAll(pending.TempPath(), "cut sho");
    EXPECT_THROW(pending.Commit(complete), EFileError);
  }
  {
    SafeFile::Pending dropped(path);  // a print that was aborted
  }
  EXPECT_EQ(ReadAll(path), "previous %%EOF");
  SafeFile::Pending pending(path);
  WriteAll(pending.TempPath(), "whole %%EOF");
  pending.Commit(complete);
  EXPECT_EQ(ReadAll(path), "whole %%EOF");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"out.pdf"});
}

}  // namespace

namespace {

TEST(SafeFileTest, ASaveKilledHalfWayLeavesNothingBesideTheFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("job.lmj");
  WriteAll(path, "old");
  // File systems without unnamed files get a named temporary file, which a
  // kill can leave behind.
  const int probe = ::open(QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0)
    GTEST_SKIP() << "no unnamed temporary files here";
  ::close(probe);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The program dies with the new content written but not yet in place.
    SafeFile::SetFaultForTests([](SafeFile::Step s, const QString&) {
      if (s == SafeFile::Step::Sync)
        ::_exit(0);
      return 0;
    });
    try {
      SafeFile::Write(path, QByteArray(100000, 'n'));
    } catch (...) {
    }
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadAll(path), "old");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"job.lmj"});
}

}  // namespace
