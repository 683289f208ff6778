#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace Shell {
namespace {
QString programDirOverride;
QString appDataOverride;
bool (*openHook)(const QString&) = nullptr;
}  // namespace

QString ProgramDir() {
  if (!programDirOverride.isEmpty())
    return programDirOverride;
  return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

void SetProgramDir(const QString& dir) { programDirOverride = QDir::cleanPath(dir); }

QString CommonAppDataDir() {
  if (!appDataOverride.isEmpty())
    return appDataOverride;
  const QString env = qEnvironmentVariable("LUMORA_APPDATA");
  if (!env.isEmpty())
    return QDir::cleanPath(env);
  // On Linux the user's configuration folder ($XDG_CONFIG_HOME, else
  // ~/.config) stands in for the folder shared by all users.
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

void SetCommonAppDataDir(const QString& dir) { appDataOverride = dir.isEmpty() ? QString() : QDir::cleanPath(dir); }

void SetOpenHook(bool (*hook)(const QString&)) { openHook = hook; }

bool OpenDocument(const QString& pathOrUrl) {
  if (openHook)
    return openHook(pathOrUrl);
  QUrl url = QUrl::fromUserInput(pathOrUrl, QDir::currentPath(), QUrl::AssumeLocalFile);
  // A local file that isn't there is a failure, whatever the desktop says.
  if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
    return false;
  return QDesktopServices::openUrl(url);
}

bool CopyFile(const QString& from, const QString& to, bool failIfExists) {
  if (QFileInfo::exists(to)) {
    if (failIfExists)
      return false;
    // Copy beside the target first, so a failed copy leaves the old file.
    const QString temp = to + ".tmp~";
    QFile::remove(temp);
    if (!QFile::copy(from, temp))
      return false;
    QFile::setPermissions(temp, QFile::permissions(temp) | QFileDevice::WriteOwner);
    if (!QFile::remove(to)) {
      QFile::remove(temp);
      return false;
    }
    return QFile::rename(temp, to);
  }
  if (!QFile::copy(from, to))
    return false;
  QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
  return true;
}

QStringList RunningProcesses() {
  QStringList names;
  const QDir proc("/proc");
  for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool isPid = false;
    entry.toInt(&isPid);
    if (!isPid)
      continue;
    QFile comm(proc.filePath(entry + "/comm"));
    if (comm.open(QIODevice::ReadOnly))
      names << QString::fromLocal8Bit(comm.readAll()).trimmed();
  }
  return names;
}
}  // namespace Shell
