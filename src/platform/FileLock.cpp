#include "platform/FileLock.h"

#include <QFile>
#include <QSet>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// The lock files this program holds: a second lock on one of them would
// wait for the first, held by the same program.
QSet<QString>& HeldHere() {
  static QSet<QString> held;
  return held;
}
}  // namespace

FileLock::FileLock(const QString& path) : name(path + QStringLiteral(".lock")) {
  if (HeldHere().contains(name)) {
    nested = true;
    return;
  }
  fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0)
    return;
  for (int attempt = 0; attempt < 500; ++attempt) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      HeldHere().insert(name);
      return;
    }
    if (errno != EWOULDBLOCK && errno != EINTR)
      break;
    QThread::msleep(10);
  }
  ::close(fd);
  fd = -1;
}

FileLock::~FileLock() {
  if (fd >= 0) {
    HeldHere().remove(name);
    ::close(fd);  // lets the lock go
  }
}
