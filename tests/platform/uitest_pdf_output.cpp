// A printout to a PDF file is printed beside the target and takes its place
// only when whole: a full disk leaves the previous PDF and says why.
#include "platform/Printer.h"
#include "platform/SafeFile.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

bool PrintPage(const QString& pdf) {
  TPrinter* printer = Printer();
  if (!printer->StartJob(pdf) || !printer->BeginDoc())
    return false;
  for (int i = 0; i < 40; ++i)
    printer->Canvas().TextOut(100, 100 + 60 * i, QStringLiteral("Side panel 720 x 560, line %1").arg(i));
  return printer->EndDoc();
}

TEST(PdfOutput, AWholePdfReplacesTheTargetThroughALink) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
  const QString real = dir.filePath("real/report.pdf");
  QFile::link("real/report.pdf", dir.filePath("report.pdf"));
  ASSERT_TRUE(PrintPage(dir.filePath("report.pdf"))) << Printer()->ErrorText().toStdString();
  const QByteArray bytes = ReadAll(real);
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
  EXPECT_TRUE(QFileInfo(dir.filePath("report.pdf")).isSymLink());
  EXPECT_EQ(Entries(dir.filePath("real")), QStringList{"report.pdf"});
}

TEST(PdfOutput, AFullDiskKeepsThePreviousPdfAndSaysWhy) {
  QTemporaryDir dir;
  const bool mounted = ::geteuid() == 0 && ::mount("tmpfs", QFile::encodeName(dir.path()).constData(),
                                                   "tmpfs", 0, "size=256k") == 0;
  const QString pdf = dir.filePath("labels.pdf");
  ASSERT_TRUE(PrintPage(pdf));
  const QByteArray previous = ReadAll(pdf);
  if (mounted) {
    // A few KiB free: the printout starts and is cut short.
    struct statvfs fs {};
    ASSERT_EQ(::statvfs(QFile::encodeName(dir.path()).constData(), &fs), 0);
    QFile filler(dir.filePath(".filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    filler.write(QByteArray(qint64(fs.f_bavail * fs.f_frsize) - 4096, 'f'));
    filler.close();
  } else {
    SafeFile::SetFaultForTests(
        [](SafeFile::Step s, const QString&) { return s == SafeFile::Step::Sync ? ENOSPC : 0; });
  }
  const QStringList before = Entries(dir.path());
  EXPECT_FALSE(PrintPage(pdf));
  SafeFile::SetFaultForTests({});
  EXPECT_EQ(Printer()->ErrorText(), QStringLiteral("The file %1 could not be written: %2")
                                        .arg(pdf, QString::fromLocal8Bit(std::strerror(ENOSPC))));
  EXPECT_EQ(ReadAll(pdf), previous);
  EXPECT_EQ(Entries(dir.path()), before);
  if (mounted)
    ::umount2(QFile::encodeName(dir.path()).constData(), MNT_DETACH);
}

// Printouts killed at random moments, as a crash or a power cut ends
// them: the folder holds the last whole PDF or nothing, and no partial file
// of ours, hidden or not.
TEST(PdfOutput, APrintKilledMidwayLeavesNothingBesideTheTarget) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath("diagrams.pdf");
  const int probe = ::open(QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_WRONLY, 0600);
  if (probe < 0)
    GTEST_SKIP() << "no unnamed temporary files here";
  ::close(probe);
  // A printout of many pages, so that a kill lands inside it.
  const auto print = [&] {
    TPrinter* printer = Printer();
    if (!printer->StartJob(pdf) || !printer->BeginDoc())
      return false;
    for (int page = 0; page < 12; ++page) {
      if (page > 0)
        printer->NewPage();
      for (int i = 0; i < 40; ++i)
        printer->Canvas().TextOut(100, 100 + 60 * i, QStringLiteral("Page %1, part %2").arg(page).arg(i));
    }
    return printer->EndDoc();
  };
  ASSERT_TRUE(print());  // fonts and caches warm, as in a running program
  QElapsedTimer timer;
  timer.start();
  ASSERT_TRUE(print());
  const qint64 took = std::max<qint64>(timer.elapsed(), 5);
  ASSERT_TRUE(QFile::remove(pdf));

  QRandomGenerator random(20261213);
  int killedMidway = 0;
  for (int round = 0; round < 8; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;)
        print();
    }
    // Somewhere in the first or second printout of the child.
    ::usleep(useconds_t(random.bounded(int(took * 2000))));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList left = Entries(dir.path());
    EXPECT_TRUE(left.isEmpty() || left == QStringList{"diagrams.pdf"}) << left.join(", ").toStdString();
    if (left.isEmpty())
      ++killedMidway;  // in the first printout, before its file was whole
    else
      EXPECT_TRUE(ReadAll(pdf).trimmed().endsWith("%%EOF"));
    QFile::remove(pdf);
  }
  EXPECT_GT(killedMidway, 0);
}

}  // namespace
