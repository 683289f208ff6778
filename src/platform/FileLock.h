#pragma once
// An exclusive lock that copies of the program running at the same time take
// before they read a shared file, change it and write it back. It lives on a
// file "<path>.lock" beside the shared one, which itself is replaced on every
// write and so cannot carry it. A lock that cannot be had (a folder that
// takes no new file, a holder that does not let go within a few seconds)
// does not stop the work: the caller goes on as without a second copy.
// Within one program the lock nests: a step that takes it inside another
// that holds it goes on at once (only the GUI thread takes it).
#include <QString>

class FileLock {
 public:
  explicit FileLock(const QString& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool Held() const { return fd >= 0 || nested; }

 private:
  QString name;
  int fd = -1;
  bool nested = false;
};
