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
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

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

// A job saved under one region and opened under the other, both ways:
// German with the decimal comma and plain C with the point. For each way,
// the disabled test `childTest` of this program runs twice in a child
// process, under the region of its step, with <prefix>ROLE "save" then
// "open", <prefix>DIR one folder for both and <prefix>SEPARATOR the
// region's decimal separator. `afterBoth` looks at the folder when both
// steps ran; a step that fails ends the way there.
inline void SaveUnderOneOpenUnderTheOther(const QString& prefix, const QString& childTest,
                                          const std::function<void(const QString& dir)>& afterBoth = {}) {
  QString why;
  const QString locales = Folder("de_DE.UTF-8", why);
  ASSERT_FALSE(locales.isEmpty()) << why.toStdString();
  struct Region {
    const char* locale;
    const char* separator;
  };
  const Region german{"de_DE.UTF-8", ","}, plain{"C.UTF-8", "."};
  for (const auto& [saving, opening] : {std::pair{german, plain}, std::pair{plain, german}}) {
    SCOPED_TRACE(std::string("saved under ") + saving.locale);
    QTemporaryDir dir;
    for (const auto& [role, region] : {std::pair{"save", saving}, std::pair{"open", opening}}) {
      QProcess child;
      QProcessEnvironment env = Environment(region.locale, locales);
      env.insert(prefix + "ROLE", role);
      env.insert(prefix + "DIR", dir.path());
      env.insert(prefix + "SEPARATOR", region.separator);
      child.setProcessEnvironment(env);
      child.setProcessChannelMode(QProcess::MergedChannels);
      child.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=" + childTest, "--gtest_also_run_disabled_tests"});
      ASSERT_TRUE(child.waitForFinished(300000));
      ASSERT_EQ(child.exitCode(), 0) << role << ":\n" << child.readAll().toStdString();
    }
    if (afterBoth)
      afterBoth(dir.path());
  }
}

}  // namespace RealLocale
