#pragma once
// A copy of a folder tree, such as the program's resources, for tests and
// benchmarks that run the program from a folder of their own.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Copies every file below `from` to the same place below `to`, writable by
// its owner.
inline void CopyTree(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString src = it.next();
    const QString dst = to + "/" + QDir(from).relativeFilePath(src);
    QDir().mkpath(QFileInfo(dst).absolutePath());
    QFile::copy(src, dst);
    QFile::setPermissions(dst, QFile::permissions(dst) | QFileDevice::WriteOwner);
  }
}
