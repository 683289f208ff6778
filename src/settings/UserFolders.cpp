#include "settings/UserFolders.h"

#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/SafeFile.h"
#include "settings/SettingsCore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::function<void(int)>& StepHook() {
  static std::function<void(int)> hook;
  return hook;
}

// Counts the steps of one setting up for the tests' hook.
class Steps {
 public:
  void Next() {
    if (StepHook())
      StepHook()(++count);
  }

 private:
  int count = 0;
};

// The name of the folder a first start gathers the files in, inside the
// user folder, so that moving them in is a rename.
const QString StagingPrefix = QStringLiteral(".first-start-");

// Why a first start could not copy the user's files.
struct CopyFailure {
  QString File;
  QString Target;
  QString Reason;
};

QString SystemReason(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

// Makes a folder and those above it that are missing.
void MakeFolder(const QString& path, const QString& forFile) {
  if (QFileInfo(path).isDir())
    return;
  const QString parent = QFileInfo(path).path();
  if (parent != path)
    MakeFolder(parent, forFile);
  if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
    const int error = errno;
    if (error != EEXIST || !QFileInfo(path).isDir())
      throw CopyFailure{forFile, path, SystemReason(error)};
  }
}

QByteArray ReadWhole(const QString& path, const QString& target) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw CopyFailure{path, target, file.errorString()};
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw CopyFailure{path, target, file.errorString()};
  return bytes;
}

void CopyWhole(const QString& from, const QString& to) {
  const QByteArray bytes = ReadWhole(from, to);
  try {
    SafeFile::Write(to, bytes);
  } catch (const SafeFile::EWriteError& e) {
    throw CopyFailure{from, to, e.Reason};
  }
  // A copy of a write-protected install is the user's to change.
  QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The files of the program's Config that belong in the user folder: the
// template is read where it ships, and lock files are no one's settings.
QFileInfoList UserConfigFiles(const QString& programConfig) {
  QFileInfoList files;
  for (const QFileInfo& file :
       QDir(programConfig).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
    if (file.fileName() != ProjectTemplateFileName && !file.fileName().endsWith(QLatin1String(".lock")))
      files << file;
  return files;
}

// A user folder is set up once it holds any of those files; a folder with
// none of them (or only other files, as the older settings store) is not.
bool IsSetUp(const QString& user, const QFileInfoList& files) {
  if (!QFileInfo(user).isDir())
    return false;
  if (files.isEmpty())
    return true;
  for (const QFileInfo& file : files)
    if (QFileInfo::exists(user + QLatin1Char('/') + file.fileName()))
      return true;
  return false;
}

// Whether the settings can be kept in this folder: a file can be made there
// and the settings file, if any, is not write-protected. A real probe, since
// permission bits say nothing on a read-only mount. The older versions kept
// the settings in the program folder whenever this held.
bool KeepsSettings(const QString& dir) {
  QTemporaryFile probe(dir + QStringLiteral("/.lumora-probe-XXXXXX"));
  if (!probe.open())
    return false;
  probe.close();
  const QFileInfo settings(SettingsFilePath(dir));
  return !settings.exists() || settings.isDir() || settings.isWritable();
}

// Where a project goes: its own name, or "name (2).ext" and on where another
// file has that name; a file with the same bytes is the project itself (a
// first start that was tried before).
QString ProjectTarget(const QString& source, const QString& wanted) {
  const QFileInfo info(wanted);
  const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
  QString target = wanted;
  for (int n = 2;; ++n) {
    if (!QFileInfo::exists(target))
      return target;
    if (QFileInfo(target).isFile() && ReadWhole(target, target) == ReadWhole(source, target))
      return target;
    target = stem + QStringLiteral(" (%1)").arg(n) + suffix;
  }
}

// Copies the projects with the folders they are in; gives where each went.
QHash<QString, QString> CopyProjects(const QString& from, const QString& to, Steps& steps) {
  QHash<QString, QString> copied;
  if (!QFileInfo(from).isDir())
    return copied;
  QStringList sources;
  QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext())
    sources << QDir::cleanPath(it.next());
  sources.sort();  // the same order at every try
  for (const QString& source : sources) {
    const QString relative = QDir(from).relativeFilePath(source);
    if (relative.startsWith(QLatin1Char('.')) || relative.contains(QLatin1String("/.")))
      continue;  // hidden files and folders are no projects
    const QString target = ProjectTarget(source, to + QLatin1Char('/') + relative);
    if (!QFileInfo::exists(target)) {
      steps.Next();
      MakeFolder(QFileInfo(target).path(), source);
      CopyWhole(source, target);
    }
    copied.insert(source, target);
  }
  return copied;
}

// The settings' paths into the program folder's Projects follow the copies:
// the current project, the recent files and the projects folder itself.
void FollowProjects(const QString& settingsFile, const QString& oldFolder, const QString& newFolder,
                    const QHash<QString, QString>& copied) {
  TIniFile ini(settingsFile);
  QList<QPair<QString, QString>> keys = {{QStringLiteral("General"), QStringLiteral("ProjectPath")}};
  for (int i = 1; i <= SettingsRecentFileCount; ++i)
    keys.append({QStringLiteral("IO"), QStringLiteral("rp%1").arg(i)});
  try {
    for (const auto& [section, key] : keys) {
      if (!ini.ValueExists(section, key))
        continue;
      const QString path = QDir::cleanPath(ini.ReadString(section, key, QString()));
      const QString now = copied.contains(path) ? copied.value(path)
                          : path == oldFolder   ? newFolder
                                                : QString();
      if (!now.isEmpty())
        ini.WriteString(section, key, now);
    }
  } catch (const EFileError& e) {
    throw CopyFailure{settingsFile, settingsFile, e.Message};
  }
}

// Moves a file to a name nothing else has; true also when something took
// that name meanwhile.
bool MoveIn(const QString& from, const QString& to) {
  const QByteArray source = QFile::encodeName(from);
  const QByteArray target = QFile::encodeName(to);
  if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno == EEXIST)
    return true;
  // A file system without that kind of rename.
  if (errno == EINVAL && !QFileInfo::exists(to))
    return ::rename(source.constData(), target.constData()) == 0;
  return false;
}

// Keeps a second copy of the program, starting at the same moment, out of
// the user folder until this one has set it up or finished what an ended
// start left: a lock on the folder itself, so nothing is left behind. One
// that cannot be had within a few seconds does not stop the start.
class FolderLock {
 public:
  explicit FolderLock(const QString& folder) {
    fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int attempt = 0; fd >= 0 && attempt < 500; ++attempt) {
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return;
      if (errno != EWOULDBLOCK && errno != EINTR)
        break;
      ::usleep(10000);
    }
  }
  ~FolderLock() {
    if (fd >= 0)
      ::close(fd);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd = -1;
};

// The folders earlier first starts gathered their files in and did not
// remove: they were ended before they finished.
QStringList Leftovers(const QString& user) {
  QStringList found;
  for (const QString& name : QDir(user).entryList({StagingPrefix + QLatin1Char('*')},
                                                  QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
    found << user + QLatin1Char('/') + name;
  return found;
}

// Moves the gathered files into the user folder; what is there already
// stays. Temporary files of a write that was cut off are no one's files.
void MoveAllIn(const QString& staging, const QString& user, Steps& steps) {
  for (const QFileInfo& file : QDir(staging).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString target = user + QLatin1Char('/') + file.fileName();
    steps.Next();
    if (!MoveIn(file.filePath(), target))
      throw CopyFailure{file.filePath(), target, SystemReason(errno)};
  }
}

// A first start moves its files in only once it has gathered all of them,
// so one that was ended after it began moving them had them all: the rest
// are moved in. One that was ended before is done again from the start.
// True when one was finished here.
bool FinishEndedStarts(const QString& user, const QFileInfoList& files, Steps& steps) {
  bool finished = false;
  for (const QString& staging : Leftovers(user)) {
    if (IsSetUp(user, files) && !files.isEmpty()) {
      MoveAllIn(staging, user, steps);
      finished = true;
    }
    // One that cannot be removed now is tried again at the next start.
    steps.Next();
    QDir(staging).removeRecursively();
  }
  return finished;
}

// The settings of an older version's store, where it has them, over the
// shipped ones (the shipped file keeps what the store does not give). A
// value the store cannot give ends the import, as the load's import does.
bool ImportOlderSettings(const QString& olderStoreFile, const QString& settings) {
  if (olderStoreFile.isEmpty())
    return false;
  TRegistry registry(olderStoreFile);
  if (!registry.KeyExists(OlderSettingsKey))
    return false;
  TIniFile ini(settings);
  SettingsValues ignored;
  try {
    TIniFile::HeldWrites held(ini);
    try {
      ImportRegistrySettings(registry, ini, ignored);
    } catch (const ERegistryException&) {
      // What was read before stays; the shipped values stand for the rest.
    }
    held.Commit();
  } catch (const EFileError& e) {
    throw CopyFailure{olderStoreFile, settings, e.Message};
  }
  return true;
}

// What an older version kept in the program folder and a first start takes
// over: the settings when they name a projects path (the shipped file does
// not, as it depends on the machine), and the projects.
bool SettingsAreUsersOwn(bool usersOwn, const QString& settings) {
  return usersOwn && QFileInfo(settings).isFile() &&
         TIniFile(settings).ValueExists(QStringLiteral("General"), QStringLiteral("ProjectPath"));
}

}  // namespace

void SetFirstStartStepHookForTests(std::function<void(int)> hook) {
  StepHook() = std::move(hook);
}

UserFolders SetUpUserFolders(const QString& programDir, const QString& userConfigDir,
                             const QString& projectsDir, const QString& olderStoreFile) {
  UserFolders result;
  const QString programConfig = QDir::cleanPath(programDir + QStringLiteral("/Config"));
  const QString user =
      userConfigDir.isEmpty() ? QString() : QDir::cleanPath(userConfigDir + QStringLiteral("/Lumora"));
  if (!QFileInfo(programConfig).isDir()) {
    // Nothing to make a user folder from: one that exists serves.
    if (!user.isEmpty() && QFileInfo(user).isDir()) {
      result.ConfigDir = user;
      return result;
    }
    throw Exception(ConfigDirMissingMessage);
  }
  result.ConfigDir = programConfig;
  if (user.isEmpty())
    return result;
  const QFileInfoList files = UserConfigFiles(programConfig);
  // The usual start: nothing to do, and no lock to wait for.
  if (IsSetUp(user, files) && Leftovers(user).isEmpty()) {
    result.ConfigDir = user;
    return result;
  }

  const bool usersOwn = KeepsSettings(programConfig);
  const QString programProjects = QDir::cleanPath(programDir + QStringLiteral("/Projects"));
  Steps steps;
  try {
    steps.Next();
    MakeFolder(user, programConfig);
    const FolderLock lock(user);
    if (FinishEndedStarts(user, files, steps)) {
      // That start was ended before it could tell what it took over.
      if (SettingsAreUsersOwn(usersOwn, SettingsFilePath(programConfig)))
        result.SettingsTakenFrom = programConfig;
      if (usersOwn && !CopyProjects(programProjects, QDir::cleanPath(projectsDir), steps).isEmpty())
        result.ProjectsTakenFrom = programProjects;
    }
    if (IsSetUp(user, files)) {
      result.ConfigDir = user;
      QDir().mkpath(projectsDir);
      return result;
    }

    // The files are gathered beside their place and moved in at the end, so
    // a start that fails half-way leaves the folder as it was.
    steps.Next();
    QTemporaryDir staging(user + QLatin1Char('/') + StagingPrefix + QStringLiteral("XXXXXX"));
    if (!staging.isValid())
      throw CopyFailure{programConfig, user, staging.errorString()};
    for (const QFileInfo& file : files) {
      steps.Next();
      CopyWhole(file.filePath(), staging.filePath(file.fileName()));
    }
    const QString settings = staging.filePath(SettingsFileName);
    if (SettingsAreUsersOwn(usersOwn, settings)) {
      result.SettingsTakenFrom = programConfig;
    } else {
      steps.Next();
      result.OlderSettingsImported = ImportOlderSettings(olderStoreFile, settings);
    }
    QHash<QString, QString> copied;
    if (usersOwn)
      copied = CopyProjects(programProjects, QDir::cleanPath(projectsDir), steps);
    if (!copied.isEmpty())
      result.ProjectsTakenFrom = programProjects;
    if (QFileInfo(settings).isFile()) {
      steps.Next();
      FollowProjects(settings, programProjects, QDir::cleanPath(projectsDir), copied);
    }
    // From the first file moved in, the gathered files are the next start's
    // to finish with, should this one end before it has.
    staging.setAutoRemove(false);
    MoveAllIn(staging.path(), user, steps);
    steps.Next();
    QDir(staging.path()).removeRecursively();
    result.ConfigDir = user;
    // Ready for the first save; without it the file dialogs start elsewhere.
    QDir().mkpath(projectsDir);
  } catch (const CopyFailure& failure) {
    result = UserFolders();
    result.ConfigDir = programConfig;
    result.FailedFile = failure.File;
    result.FailedTarget = failure.Target;
    result.FailureReason = failure.Reason;
  }
  return result;
}
