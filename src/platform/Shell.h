#pragma once
// Folders of the program and the system, and opening files with their
// default application.
#include <QString>
#include <QStringList>

#include <functional>

namespace Shell {
// Folder of the program file, without a trailing separator. It holds what
// ships (a rebuild or a reinstall replaces it), never what the user makes.
QString ProgramDir();
void SetProgramDir(const QString& dir);  // tests
// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config. The program keeps its own files in "Lumora" below it.
QString UserConfigDir();
void SetUserConfigDir(const QString& dir);  // tests
// The user's documents folder: XDG_DOCUMENTS_DIR from the environment, else
// from user-dirs.dirs in the configuration folder (as xdg-user-dirs writes
// it), else ~/Documents.
QString DocumentsDir();
void SetDocumentsDir(const QString& dir);  // tests
// The default folder of the user's projects: "Lumora" in the documents folder.
QString ProjectsDir();
// Opens a file or URL with its default application; false when the file is
// not there or no launcher could be started. The desktop's launcher says
// only later whether a program took the file: when it reports that none
// did, noProgram is called from the event loop.
bool OpenDocument(const QString& pathOrUrl, std::function<void()> noProgram = {});
// Copies a file, replacing the target; false on failure.
bool CopyFile(const QString& from, const QString& to, bool failIfExists);
// Drive letters of the program's Windows-style paths. "c" is the user's
// home folder; any other letter is the folder the drive map in the
// configuration folder gives it (DriveMapFile: [Drives] letter=folder).
// Empty when the letter maps to nothing (or to a folder that is not an
// absolute path).
inline constexpr const char* DriveMapFile = "lmox_drives.ini";
QString DriveFolder(const QString& letter, const QString& configDir);
// True when a file system is mounted on the folder itself (a mount or a bind
// mount): what is written there reaches that file system, not the disk under
// an unmounted folder.
bool IsMountPoint(const QString& folder);
// The mount point of the file system that holds the folder: the longest
// mount point its real path lies in ("/" for the root file system). Empty
// when the folder does not exist.
QString MountPointOf(const QString& folder);
// Names of the running processes.
QStringList RunningProcesses();
// What OpenDocument was asked to open, for tests (empty hook: open for real).
void SetOpenHook(bool (*hook)(const QString&));
}  // namespace Shell
