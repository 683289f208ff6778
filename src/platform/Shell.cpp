#include "platform/Shell.h"

#include "platform/IniFile.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace Shell {
namespace {
bool (*openHook)(const QString&) = nullptr;
}  // namespace

void SetOpenHook(bool (*hook)(const QString&)) { openHook = hook; }

bool OpenDocument(const QString& pathOrUrl, std::function<void()> noProgram) {
  if (openHook)
    return openHook(pathOrUrl);
  QUrl url = QUrl::fromUserInput(pathOrUrl, QDir::currentPath(), QUrl::AssumeLocalFile);
  // A local file that isn't there is a failure, whatever the desktop says.
  if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
    return false;
  // Started detached, the desktop's launcher counts as success even when it
  // finds no program for the file: run as our child, its exit status tells.
  // It is not waited for, since in some desktops it lasts as long as the
  // program it started.
  const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (launcher.isEmpty())
    return QDesktopServices::openUrl(url);
  auto* process = new QProcess(QCoreApplication::instance());
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setStandardInputFile(QProcess::nullDevice());
  const auto failed = std::make_shared<std::function<void()>>(std::move(noProgram));
  QObject::connect(process, &QProcess::finished, process,
                   [process, failed](int code, QProcess::ExitStatus status) {
                     if ((status != QProcess::NormalExit || code != 0) && *failed)
                       (*failed)();
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, failed](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart)
                       return;  // the end of a started launcher is told by finished
                     if (*failed)
                       (*failed)();
                     process->deleteLater();
                   });
  process->start(launcher, {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
  return true;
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

QString DriveFolder(const QString& letter, const QString& configDir) {
  if (letter.size() != 1 || !letter[0].isLetter() || letter[0].unicode() > 127)
    return {};
  if (letter.compare(QLatin1String("c"), Qt::CaseInsensitive) == 0)
    return QDir::cleanPath(QDir::homePath());
  const TIniFile map(configDir + '/' + QLatin1String(DriveMapFile));
  const QString folder = map.ReadString(QStringLiteral("Drives"), letter, QString());
  if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
    return {};
  return QDir::cleanPath(folder);
}

namespace {
// A mount point as /proc/self/mountinfo writes it: blank, tab, line feed
// and backslash as three octal digits after a backslash.
QString UnescapeMountPath(const QByteArray& field) {
  QByteArray out;
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      bool ok = false;
      const int code = field.mid(i + 1, 3).toInt(&ok, 8);
      if (ok && code < 256) {
        out += char(code);
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return QFile::decodeName(out);
}
}  // namespace

bool IsMountPoint(const QString& folder) {
  const QFileInfo info(folder);
  if (!info.isDir())
    return false;
  const QString canonical = info.canonicalFilePath();
  QFile table(QStringLiteral("/proc/self/mountinfo"));
  if (canonical.isEmpty() || !table.open(QIODevice::ReadOnly))
    return false;
  // Fields: mount id, parent id, major:minor, root, mount point, ...
  for (const QByteArray& line : table.readAll().split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() > 4 && UnescapeMountPath(fields[4]) == canonical)
      return true;
  }
  return false;
}

QString MountPointOf(const QString& folder) {
  const QFileInfo info(folder);
  const QString canonical = info.isDir() ? info.canonicalFilePath() : QString();
  QFile table(QStringLiteral("/proc/self/mountinfo"));
  if (canonical.isEmpty() || !table.open(QIODevice::ReadOnly))
    return {};
  QString best;
  for (const QByteArray& line : table.readAll().split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() <= 4)
      continue;
    const QString point = UnescapeMountPath(fields[4]);
    const bool holds =
        point == QLatin1String("/") || canonical == point || canonical.startsWith(point + QLatin1Char('/'));
    if (holds && point.size() > best.size())
      best = point;
  }
  return best;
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
