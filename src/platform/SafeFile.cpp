#include "platform/SafeFile.h"

#include "platform/Exception.h"
#include "platform/LanguageText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace SafeFile {

namespace {

std::function<int(Step, const QString&)>& FaultHook() {
  static std::function<int(Step, const QString&)> hook;
  return hook;
}

int Injected(Step step, const QString& path) {
  const auto& hook = FaultHook();
  return hook ? hook(step, path) : 0;
}

QString Reason(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void Fail(const QString& userPath, int error) {
  throw EWriteError(LanguageText(397, QStringLiteral("Cannot save %1: %2"))
                        .arg(QDir::toNativeSeparators(userPath), Reason(error)),
                    Reason(error));
}

QByteArray Native(const QString& path) {
  return QFile::encodeName(path);
}

// A hidden name beside the target that the user will not mistake for a copy
// of the job.
QString TempName(const QString& target) {
  const QFileInfo info(target);
  return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
         QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFull, 36);
}

// The mode and owner the new file takes: the old file's, or a new file's.
void CopyModeAndOwner(int fd, const QString& target) {
  struct stat st {};
  if (::stat(Native(target).constData(), &st) == 0) {
    ::fchmod(fd, st.st_mode & 07777);
    if (::geteuid() == 0)
      (void)!::fchown(fd, st.st_uid, st.st_gid);
    return;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
}

int WriteAll(int fd, const QByteArray& bytes, const QString& target, bool first) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  if (const int e = first ? Injected(Step::Write, target) : 0) {
    // As a full disk does: part of the data lands, then the write fails.
    (void)!::write(fd, p, size_t(left / 2));
    return e;
  }
  while (left > 0) {
    const ssize_t n = ::write(fd, p, size_t(left));
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    if (n == 0)
      return EIO;
    p += n;
    left -= n;
  }
  return 0;
}

int SyncFd(int fd, const QString& target) {
  if (const int e = Injected(Step::Sync, target))
    return e;
  return ::fsync(fd) == 0 ? 0 : errno;
}

int CloseFd(int fd, const QString& target) {
  const int r = ::close(fd);
  if (const int e = Injected(Step::Close, target))
    return e;
  return r == 0 || errno == EINTR ? 0 : errno;
}

int Rename(const QString& from, const QString& to) {
  if (const int e = Injected(Step::Replace, to))
    return e;
  return ::rename(Native(from).constData(), Native(to).constData()) == 0 ? 0 : errno;
}

void SyncFolder(const QString& target) {
  const int dir = ::open(Native(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// A target that cannot be replaced by a file is refused before anything is
// written.
int CheckTarget(const QString& target) {
  struct stat st {};
  if (::stat(Native(target).constData(), &st) == 0 && S_ISDIR(st.st_mode))
    return EISDIR;
  return 0;
}

// Creates a file with a hidden temporary name beside the target; fd open for
// writing.
int CreateNamed(const QString& target, QString& temp, int& fd) {
  if (const int e = Injected(Step::Create, target))
    return e;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = TempName(target);
    fd = ::open(Native(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
      return 0;
    if (errno != EEXIST)
      return errno;
  }
  return EEXIST;
}

// Gives an unnamed file a hidden name beside the target, for the rename.
int LinkUnnamed(int fd, const QString& target, QString& name) {
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString candidate = TempName(target);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, Native(candidate).constData(), AT_SYMLINK_FOLLOW) ==
        0) {
      name = candidate;
      return 0;
    }
    if (errno == EEXIST)
      continue;
    // No /proc: the descriptor itself, which needs more rights.
    if (::linkat(fd, "", AT_FDCWD, Native(candidate).constData(), AT_EMPTY_PATH) == 0) {
      name = candidate;
      return 0;
    }
    return errno;
  }
  return EEXIST;
}

// An unnamed file in the target's folder, open for reading and writing;
// -1 with errno where the file system has none.
int OpenUnnamed(const QString& target) {
  const QByteArray folder = Native(QFileInfo(target).absolutePath());
  return ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

bool NoUnnamedFiles(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}  // namespace

QString ResolvedTarget(const QString& path) {
  QString current = QFileInfo(path).absoluteFilePath();
  for (int depth = 0; depth < 40; ++depth) {
    const QFileInfo info(current);
    if (!info.isSymLink())
      return current;
    // symLinkTarget is absolute, also for a link that dangles.
    current = info.symLinkTarget();
  }
  return current;  // a loop: the rename reports it
}

void Write(const QString& path, const QByteArray& bytes, bool sync) {
  Write(
      path, [&](const Sink& sink) { sink(bytes); }, sync);
}

void Write(const QString& path, const std::function<void(const Sink&)>& produce, bool sync) {
  const QString target = ResolvedTarget(path);
  if (const int e = CheckTarget(target))
    Fail(path, e);
  const QByteArray folder = Native(QFileInfo(target).absolutePath());

  // An unnamed file first: should the program be killed while writing,
  // nothing is left behind. It gets a name only for the rename.
  int fd = -1;
  QString temp;
  int error = Injected(Step::Create, target);
  if (!error) {
    fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
      error = CreateNamed(target, temp, fd);
    else if (fd < 0)
      error = errno;
  }
  if (error)
    Fail(path, error);

  auto discard = [&](int e) {
    if (fd >= 0)
      ::close(fd);
    if (!temp.isEmpty())
      ::unlink(Native(temp).constData());
    Fail(path, e);
  };

  bool first = true;
  const Sink sink = [&](const QByteArray& piece) {
    if (!error)
      error = WriteAll(fd, piece, target, first);
    first = false;
  };
  try {
    produce(sink);
  } catch (...) {
    ::close(fd);
    if (!temp.isEmpty())
      ::unlink(Native(temp).constData());
    throw;
  }
  if (error)
    discard(error);
  CopyModeAndOwner(fd, target);
  if (sync && (error = SyncFd(fd, target)) != 0)
    discard(error);
  if (temp.isEmpty() && (error = LinkUnnamed(fd, target, temp)) != 0)
    discard(error);
  error = CloseFd(fd, target);
  fd = -1;
  if (error)
    discard(error);
  if ((error = Rename(temp, target)) != 0)
    discard(error);
  if (sync)
    SyncFolder(target);
}

Pending::Pending(const QString& path) : userPath(path), target(ResolvedTarget(path)) {
  int error = CheckTarget(target);
  if (!error)
    error = Injected(Step::Create, target);
  if (!error) {
    // An unnamed file the library reaches through its /proc name: should the
    // program be killed while printing, nothing is left behind.
    fd = OpenUnnamed(target);
    const int openError = errno;
    const QString self = QStringLiteral("/proc/self/fd/%1").arg(fd);
    if (fd >= 0 && ::access(Native(self).constData(), W_OK) == 0) {
      temp = self;
      return;
    }
    error = fd >= 0 || NoUnnamedFiles(openError) ? 0 : openError;
    if (fd >= 0)
      ::close(fd);
    fd = -1;
    int named = -1;
    if (!error)
      error = CreateNamed(target, temp, named);
    if (named >= 0)
      ::close(named);
  }
  if (error) {
    temp.clear();
    Fail(userPath, error);
  }
}

Pending::~Pending() {
  Cancel();
}

void Pending::Cancel() {
  if (fd >= 0)
    ::close(fd);
  else if (!temp.isEmpty())
    ::unlink(Native(temp).constData());
  fd = -1;
  temp.clear();
}

void Pending::Commit(const std::function<bool(const QByteArray&)>& complete) {
  if (temp.isEmpty())
    Fail(userPath, ENOENT);
  auto fail = [&](int e) {
    Cancel();
    Fail(userPath, e);
  };
  const bool unnamed = fd >= 0;
  const int file = unnamed ? fd : ::open(Native(temp).constData(), O_RDWR | O_CLOEXEC);
  if (file < 0)
    fail(errno);
  int error = SyncFd(file, target);
  if (!error && complete) {
    QFile reader;
    QByteArray bytes;
    ::lseek(file, 0, SEEK_SET);
    if (reader.open(file, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
      bytes = reader.readAll();
    // Cut short by a full disk, or never written at all.
    if (!complete(bytes)) {
      struct statvfs fs {};
      const bool full = ::fstatvfs(file, &fs) == 0 && uint64_t(fs.f_bavail) * fs.f_frsize < 64 * 1024;
      error = full ? ENOSPC : EIO;
    }
  }
  if (!error)
    CopyModeAndOwner(file, target);
  // The unnamed file gets its name only now, just before the rename.
  QString named = unnamed ? QString() : temp;
  if (!error && unnamed)
    error = LinkUnnamed(file, target, named);
  fd = -1;
  if (const int e = CloseFd(file, target); !error)
    error = e;
  if (!error)
    error = Rename(named, target);
  if (error) {
    if (!named.isEmpty())
      ::unlink(Native(named).constData());
    temp.clear();
    Fail(userPath, error);
  }
  temp.clear();
  SyncFolder(target);
}

void SetFaultForTests(std::function<int(Step, const QString&)> hook) {
  FaultHook() = std::move(hook);
}

}  // namespace SafeFile
