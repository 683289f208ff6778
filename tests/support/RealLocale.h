#pragma once
// C library locales that the machine may not have generated, made for the
// tests from the system's locale sources (package "locales") into a folder
// beside the test programs, for child processes started with LOCPATH.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace RealLocale {

// The folder to pass as LOCPATH for a locale such as "de_DE.UTF-8"; the
// empty text, with `why`, when it cannot be generated. Generated once, into
// a folder of its own that is then renamed into place, so tests that run at
// the same time never see half a locale.
inline QString Folder(const QString& name, QString& why) {
  const QString root = QCoreApplication::applicationDirPath() + "/locale";
  const QString target = root + "/" + name;
  if (QFileInfo::exists(target + "/LC_NUMERIC"))
    return root;
  QDir().mkpath(root);
  QTemporaryDir work(root + "/.making-XXXXXX");
  const QString source = name.section('.', 0, 0);
  const QString charmap = name.section('.', 1);
  QProcess localedef;
  localedef.setProcessChannelMode(QProcess::MergedChannels);
  localedef.start("localedef", {"-i", source, "-f", charmap, work.path() + "/" + name});
  if (!localedef.waitForFinished(180000) || !QFileInfo::exists(work.path() + "/" + name + "/LC_NUMERIC")) {
    why = "localedef could not make " + name + ": " + QString::fromLocal8Bit(localedef.readAll());
    return QString();
  }
  if (!QDir().rename(work.path() + "/" + name, target) && !QFileInfo::exists(target + "/LC_NUMERIC")) {
    why = "cannot move the locale to " + target;
    return QString();
  }
  return root;
}

// The environment of a child process that runs under `locale` (LC_ALL),
// with LOCPATH pointing at the generated locales.
inline QProcessEnvironment Environment(const QString& locale, const QString& folder) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LC_ALL", locale);
  env.insert("LANG", locale);
  env.insert("LOCPATH", folder);
  return env;
}

}  // namespace RealLocale
