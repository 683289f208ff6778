#include "settings/UserFolders.h"

#include "platform/Exception.h"
#include "platform/IniFile.h"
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
#include <sys/stat.h>

namespace {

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
QHash<QString, QString> CopyProjects(const QString& from, const QString& to) {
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

}  // namespace

UserFolders SetUpUserFolders(const QString& programDir, const QString& userConfigDir,
                             const QString& projectsDir) {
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
  if (IsSetUp(user, files)) {
    result.ConfigDir = user;
    return result;
  }

  const bool usersOwn = KeepsSettings(programConfig);
  const QString programProjects = QDir::cleanPath(programDir + QStringLiteral("/Projects"));
  try {
    MakeFolder(user, programConfig);
    // The files are gathered beside their place and moved in at the end, so
    // a start that fails half-way leaves the folder as it was.
    QTemporaryDir staging(user + QStringLiteral("/.first-start-XXXXXX"));
    if (!staging.isValid())
      throw CopyFailure{programConfig, user, staging.errorString()};
    for (const QFileInfo& file : files)
      CopyWhole(file.filePath(), staging.filePath(file.fileName()));
    const QString settings = staging.filePath(SettingsFileName);
    const bool hasSettings = QFileInfo(settings).isFile();
    // Every start writes all the keys; the shipped file leaves the projects
    // folder out, as it depends on the machine.
    if (usersOwn && hasSettings &&
        TIniFile(settings).ValueExists(QStringLiteral("General"), QStringLiteral("ProjectPath")))
      result.SettingsTakenFrom = programConfig;
    QHash<QString, QString> copied;
    if (usersOwn)
      copied = CopyProjects(programProjects, QDir::cleanPath(projectsDir));
    if (!copied.isEmpty())
      result.ProjectsTakenFrom = programProjects;
    if (hasSettings)
      FollowProjects(settings, programProjects, QDir::cleanPath(projectsDir), copied);
    for (const QFileInfo& file : files) {
      const QString target = user + QLatin1Char('/') + file.fileName();
      // A second copy of the program starting at the same moment may have
      // put its own there first: that one stays.
      if (!MoveIn(staging.filePath(file.fileName()), target))
        throw CopyFailure{file.filePath(), target, SystemReason(errno)};
    }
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
