// A printout to a PDF file is printed beside the target and takes its place
// only when whole: a full disk leaves the previous PDF and says why.
#include "platform/Printer.h"
#include "platform/SafeFile.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>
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

}  // namespace
