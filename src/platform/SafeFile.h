#pragma once
// The one way the program writes a file: the new content goes to a temporary
// file in the target's folder, every write, the flush to disk and the close
// are checked, and only then does it take the target's place. A failure
// leaves the previous file as it was, removes the temporary file and raises
// EFileError naming the user's file and the system's reason. A symbolic link
// is followed: the file it names is replaced and the link stays.
#include "platform/Exception.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace SafeFile {

// The failure of a write; Message is "Cannot save <file>: <reason>".
class EWriteError : public EFileError {
 public:
  EWriteError(const QString& message, const QString& reason) : EFileError(message), Reason(reason) {}
  QString Reason;  // the system's, as "No space left on device"
};

// The file a write to path replaces: path itself, or where its chain of
// symbolic links ends (also when that file does not exist yet).
QString ResolvedTarget(const QString& path);

// Replaces the file at path by bytes. `sync` flushes the data to the disk
// before the rename; files written key by key (the settings) pass false.
// Throws EWriteError("Cannot save <path>: <reason>").
void Write(const QString& path, const QByteArray& bytes, bool sync = true);
// The same with content made as it is written: `produce` hands each piece
// to the sink in turn, so that a large file never lies in memory whole.
// What `produce` throws leaves the previous file too, and passes on.
using Sink = std::function<void(const QByteArray& piece)>;
void Write(const QString& path, const std::function<void(const Sink&)>& produce, bool sync = true);

// For output a library writes by file name (the PDF printout): a temporary
// file in the target's folder that the library fills, then Commit() puts it
// in place. Dropped without Commit(), the temporary file is removed. Where
// the file system allows, the file has no name until Commit(), so a kill
// leaves nothing beside the target.
class Pending {
 public:
  // Throws EFileError when no temporary file can be made.
  explicit Pending(const QString& target);
  ~Pending();
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;

  QString TempPath() const { return temp; }
  QString Target() const { return userPath; }
  // Checks the file (it exists, `complete` accepts its bytes), flushes it
  // to disk and renames it over the target. Throws EFileError; the
  // temporary file is gone either way.
  void Commit(const std::function<bool(const QByteArray&)>& complete = {});
  void Cancel();

 private:
  QString userPath;
  QString target;
  QString temp;
  int fd = -1;  // the unnamed file, where the file system has them
};

// Tests make a step fail as a full or read-only disk would: the hook
// returns an errno value for the step (0 lets it run). Empty removes it.
enum class Step { Create, Write, Sync, Close, Replace };
void SetFaultForTests(std::function<int(Step, const QString& path)> hook);

}  // namespace SafeFile
