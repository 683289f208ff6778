#include "platform/Shell.h"

#include "platform/SafeFile.h"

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
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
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
  if (failIfExists && QFileInfo::exists(to))
    return false;
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly))
    return false;
  const QByteArray bytes = source.readAll();
  if (source.error() != QFileDevice::NoError)
    return false;
  // Through the one writer, so a failed copy leaves the old file.
  try {
    SafeFile::Write(to, bytes);
  } catch (const EFileError&) {
    return false;
  }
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
