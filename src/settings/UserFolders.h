#pragma once
// Where the user's files live. The program folder holds what ships and is
// replaced by a rebuild or a reinstall; the settings, band types, label
// styles and the other files the program keeps in its Config folder live in
// "Lumora" in the user's configuration folder, and the projects in "Lumora"
// in the user's documents folder.
#include <QString>

struct UserFolders {
  QString ConfigDir;  // the configuration folder of this start
  // What this start copied out of the program folder that was the user's
  // own (an older version kept it there): the folder it came from, empty
  // when nothing was.
  QString SettingsTakenFrom;  // the program folder's Config
  QString ProjectsTakenFrom;  // the program folder's Projects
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
// Nothing is overwritten; a failure leaves the user folder as it was.
// Without a program Config the user folder serves when it exists; with
// neither, throws Exception(ConfigDirMissingMessage) and makes nothing.
UserFolders SetUpUserFolders(const QString& programDir, const QString& userConfigDir,
                             const QString& projectsDir);
