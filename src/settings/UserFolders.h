#pragma once
// Where the user's files live. The program folder holds what ships and is
// replaced by a rebuild or a reinstall; the settings, band types, label
// styles and the other files the program keeps in its Config folder live in
// "Lumora" in the user's configuration folder, and the projects in "Lumora"
// in the user's documents folder.
#include <QString>

#include <functional>

struct UserFolders {
  QString ConfigDir;  // the configuration folder of this start
  // What this start copied out of the program folder that was the user's
  // own (an older version kept it there): the folder it came from, empty
  // when nothing was.
  QString SettingsTakenFrom;  // the program folder's Config
  QString ProjectsTakenFrom;  // the program folder's Projects
  // The settings file was made at this start from an older version's
  // settings store: it names a display unit the band file is not in.
  bool OlderSettingsImported = false;
  // A first start that could not copy everything: the file and the system's
  // reason. The program folder's Config serves for this start, and the next
  // start tries again.
  QString FailedFile;
  QString FailedTarget;
  QString FailureReason;
};

// Read from the program folder and never copied: the project template.
inline const QString ProjectTemplateFileName = QStringLiteral("template.lmj");

// The configuration folder is "<userConfigDir>/Lumora". A user folder that
// holds none of the files of the program folder's Config is made at this
// start: it gets those files (the shipped ones, or the user's own where the
// program folder could be written, as an older version kept them there);
// in that case the projects in the program folder's Projects are copied to
// `projectsDir` too, and the settings' paths into that folder follow them.
// When the settings are the shipped ones and `olderStoreFile` holds an older
// version's settings key, its values go into the settings file as the
// registry import takes them, the shipped file giving the rest.
// The files are gathered aside and moved in only once all are there; a
// start that was ended before it finished (a kill, a power cut) is finished
// or done again by the next one, so the folder never stays half made.
// Nothing is overwritten; a failure leaves the user folder as it was.
// Without a program Config the user folder serves when it exists; with
// neither, throws Exception(ConfigDirMissingMessage) and makes nothing.
UserFolders SetUpUserFolders(const QString& programDir, const QString& userConfigDir,
                             const QString& projectsDir, const QString& olderStoreFile = QString());

// Tests end a first start between two of its steps, as a kill would: the
// hook is called with 1, 2, ... before each step that changes a file.
// Empty removes it.
void SetFirstStartStepHookForTests(std::function<void(int step)> hook);
