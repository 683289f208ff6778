#pragma once
// Where the saw jobs are kept on this computer.
#include <QString>

// The folder of one job, with its trailing separator: Holzher-LMOX/<job>/
// on drive c, which is the user's home folder.
QString HolzherJobFolder(const QString& configDir, const QString& job);

// Tests: write the job files as a file system without unnamed files makes
// the export write them (under hidden names, renamed once complete).
void HolzherUseNamedFilesForTests(bool named);
