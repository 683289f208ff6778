#include "export/HolzherCounter.h"

#include "platform/IniFile.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

namespace {
const QString Section = QStringLiteral("Report");
const QString Key = QStringLiteral("PrnCounter");

// An exclusive lock on a file beside the settings file, which itself is
// replaced on every write and so cannot carry the lock. A lock that cannot
// be had (a folder that takes no new file, a holder that does not let go
// within a few seconds) does not stop the work: the job folders are claimed
// one by one and never reused, so at worst a number is skipped.
class CounterLock {
 public:
  explicit CounterLock(const QString& settingsFile) {
    fd = ::open(QFile::encodeName(settingsFile + QStringLiteral(".lock")).constData(),
                O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
      return;
    for (int attempt = 0; attempt < 500; ++attempt) {
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return;
      if (errno != EWOULDBLOCK && errno != EINTR)
        break;
      QThread::msleep(10);
    }
    ::close(fd);
    fd = -1;
  }
  ~CounterLock() {
    if (fd >= 0)
      ::close(fd);  // lets the lock go
  }
  CounterLock(const CounterLock&) = delete;
  CounterLock& operator=(const CounterLock&) = delete;

 private:
  int fd = -1;
};

// The file's counter; `fallback` when it holds none that reads.
int32_t StoredCounter(const TIniFile& settings, int32_t fallback) {
  return settings.ReadInteger(Section, Key, fallback);
}
}  // namespace

std::optional<int32_t> TakeJobCounter(TIniFile& settings, int32_t own) {
  const CounterLock lock(settings.FileName());
  // A counter below 0 (a file edited by hand) starts again at 1.
  const int32_t highest = std::max({StoredCounter(settings, 0), own, 0});
  if (highest == std::numeric_limits<int32_t>::max())
    return std::nullopt;
  const int32_t next = highest + 1;
  settings.WriteInteger(Section, Key, next);
  return next;
}

int32_t StoreJobCounter(TIniFile& settings, int32_t counter) {
  const CounterLock lock(settings.FileName());
  const int32_t stored = StoredCounter(settings, counter);
  if (stored > counter)
    return stored;
  settings.WriteInteger(Section, Key, counter);
  return counter;
}
