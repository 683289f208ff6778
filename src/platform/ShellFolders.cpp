// The folders of the program and of the user. Kept apart from the rest of
// Shell so that the pure units (the registry store, the settings) reach them
// without the widgets.
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace Shell {
namespace {
QString programDirOverride;
QString userConfigOverride;
QString documentsOverride;

// An XDG variable counts only when it holds an absolute path.
QString AbsoluteFromEnvironment(const char* name) {
  const QString value = qEnvironmentVariable(name);
  return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
}

// The value of one line of user-dirs.dirs: "$HOME/yyy" (yyy shell-escaped)
// or "/yyy"; anything else is not a folder.
QString UserDirsValue(const QString& quoted) {
  if (quoted.size() < 2 || !quoted.startsWith(QLatin1Char('"')) || !quoted.endsWith(QLatin1Char('"')))
    return {};
  const QString body = quoted.mid(1, quoted.size() - 2);
  QString path;
  qsizetype i = 0;
  if (body.startsWith(QLatin1String("$HOME"))) {
    if (body.size() > 5 && body[5] != QLatin1Char('/'))
      return {};
    path = QDir::homePath();
    i = 5;
  } else if (!body.startsWith(QLatin1Char('/'))) {
    return {};
  }
  for (; i < body.size(); ++i) {
    if (body[i] == QLatin1Char('\\') && i + 1 < body.size())
      ++i;
    path += body[i];
  }
  return QDir::cleanPath(path);
}

QString DocumentsFromUserDirs() {
  QFile file(UserConfigDir() + QStringLiteral("/user-dirs.dirs"));
  if (!file.open(QIODevice::ReadOnly))
    return {};
  QString found;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.startsWith(QLatin1Char('#')))
      continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq > 0 && line.left(eq).trimmed() == QLatin1String("XDG_DOCUMENTS_DIR"))
      found = UserDirsValue(line.mid(eq + 1).trimmed());  // the last one counts, as in the shell
  }
  return found;
}
}  // namespace

QString ProgramDir() {
  if (!programDirOverride.isEmpty())
    return programDirOverride;
  return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

void SetProgramDir(const QString& dir) {
  programDirOverride = QDir::cleanPath(dir);
}

QString UserConfigDir() {
  if (!userConfigOverride.isEmpty())
    return userConfigOverride;
  const QString env = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
  return env.isEmpty() ? QDir::cleanPath(QDir::homePath() + QStringLiteral("/.config")) : env;
}

void SetUserConfigDir(const QString& dir) {
  userConfigOverride = dir.isEmpty() ? QString() : QDir::cleanPath(dir);
}

QString DocumentsDir() {
  if (!documentsOverride.isEmpty())
    return documentsOverride;
  QString dir = AbsoluteFromEnvironment("XDG_DOCUMENTS_DIR");
  if (dir.isEmpty())
    dir = DocumentsFromUserDirs();
  return dir.isEmpty() ? QDir::cleanPath(QDir::homePath() + QStringLiteral("/Documents")) : dir;
}

void SetDocumentsDir(const QString& dir) {
  documentsOverride = dir.isEmpty() ? QString() : QDir::cleanPath(dir);
}

QString ProjectsDir() {
  return DocumentsDir() + QStringLiteral("/Lumora");
}
}  // namespace Shell
