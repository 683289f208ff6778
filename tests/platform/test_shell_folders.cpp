// The user's folders as the desktop names them: the configuration folder
// from XDG_CONFIG_HOME, the documents folder from XDG_DOCUMENTS_DIR or the
// user-dirs.dirs file, each with its fallback in the home folder.
#include "platform/Shell.h"
#include "support/Files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Sets the variables for one case and gives the old values back after it.
class Environment {
 public:
  Environment() {
    for (const char* name : Names)
      saved.push_back(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
  }
  ~Environment() {
    for (size_t i = 0; i < std::size(Names); ++i)
      saved[i] ? qputenv(Names[i], *saved[i]) : qunsetenv(Names[i]);
  }
  static void Set(const char* name, const QString& value) {
    value.isNull() ? qunsetenv(name) : qputenv(name, QFile::encodeName(value));
  }

 private:
  static constexpr const char* Names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"};
  std::vector<std::optional<QByteArray>> saved;
};

TEST(ShellFolders, ConfigurationAndDocumentsFoldersAsTheDesktopNamesThem) {
  QTemporaryDir dir;
  const QString home = dir.filePath("home");
  const QString cfg = dir.filePath("cfg");
  QDir().mkpath(home + "/.config");
  QDir().mkpath(cfg);
  const Environment restore;
  Environment::Set("HOME", home);

  struct Case {
    const char* name;
    QString configHome;    // XDG_CONFIG_HOME (null: unset)
    QString documentsEnv;  // XDG_DOCUMENTS_DIR (null: unset)
    QByteArray userDirs;   // user-dirs.dirs in the configuration folder (empty: none)
    QString config, documents;
  } cases[] = {
      {"nothing set", {}, {}, "", home + "/.config", home + "/Documents"},
      {"config home set", cfg, {}, "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", cfg, home + "/Dokumente"},
      {"config home relative", "rel/cfg", {}, "", home + "/.config", home + "/Documents"},
      {"file in ~/.config",
       {},
       {},
       "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n",
       home + "/.config",
       home + "/Papiers"},
      {"absolute, commented line left out",
       cfg,
       {},
       "# XDG_DOCUMENTS_DIR=\"$HOME/old\"\n  XDG_DOCUMENTS_DIR=\"/srv/shared docs\"\n",
       cfg,
       "/srv/shared docs"},
      {"shell escapes",
       cfg,
       {},
       "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Work\\\" \\$1\"\n",
       cfg,
       home + "/My \"Work\" $1"},
      {"the home itself", cfg, {}, "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", cfg, home},
      {"unquoted", cfg, {}, "XDG_DOCUMENTS_DIR=$HOME/Docs\n", cfg, home + "/Documents"},
      {"relative", cfg, {}, "XDG_DOCUMENTS_DIR=\"Docs\"\n", cfg, home + "/Documents"},
      {"another variable", cfg, {}, "XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", cfg, home + "/Documents"},
      {"environment first", cfg, "/data/docs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", cfg, "/data/docs"},
      {"relative environment", cfg, "docs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", cfg,
       home + "/Dokumente"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Environment::Set("XDG_CONFIG_HOME", c.configHome);
    Environment::Set("XDG_DOCUMENTS_DIR", c.documentsEnv);
    for (const QString& folder : {home + "/.config", cfg})
      QFile::remove(folder + "/user-dirs.dirs");
    if (!c.userDirs.isEmpty())
      WriteAll(c.config + "/user-dirs.dirs", c.userDirs);
    EXPECT_EQ(Shell::UserConfigDir(), c.config);
    EXPECT_EQ(Shell::DocumentsDir(), c.documents);
    EXPECT_EQ(Shell::ProjectsDir(), c.documents + "/Lumora");
  }

  // What a test sets stands above all of it.
  Shell::SetUserConfigDir(dir.filePath("test-config"));
  Shell::SetDocumentsDir(dir.filePath("test-documents"));
  EXPECT_EQ(Shell::UserConfigDir(), dir.filePath("test-config"));
  EXPECT_EQ(Shell::ProjectsDir(), dir.filePath("test-documents") + "/Lumora");
  Shell::SetUserConfigDir(QString());
  Shell::SetDocumentsDir(QString());
  EXPECT_EQ(Shell::UserConfigDir(), cfg);
}

}  // namespace
