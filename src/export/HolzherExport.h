#pragma once
// Where the saw jobs are kept on this computer.
#include <QString>

// The folder of one job, with its trailing separator: Holzher-LMOX/<job>/
// on drive c, which is the user's home folder.
QString HolzherJobFolder(const QString& configDir, const QString& job);
