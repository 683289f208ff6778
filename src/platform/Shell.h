#pragma once
// Folders of the program and the system, and opening files with their
// default application.
#include <QString>
#include <QStringList>

namespace Shell {
// Folder of the program file, without a trailing separator.
QString ProgramDir();
void SetProgramDir(const QString& dir);  // tests
// The application-data folder, used when the program's own Config cannot
// keep settings: the user's configuration folder ($XDG_CONFIG_HOME).
QString CommonAppDataDir();
void SetCommonAppDataDir(const QString& dir);  // tests
// Opens a file or URL with its default application; false when nothing
// could open it.
bool OpenDocument(const QString& pathOrUrl);
// Copies a file, replacing the target; false on failure.
bool CopyFile(const QString& from, const QString& to, bool failIfExists);
// Names of the running processes.
QStringList RunningProcesses();
// What OpenDocument was asked to open, for tests (empty hook: open for real).
void SetOpenHook(bool (*hook)(const QString&));
}  // namespace Shell
