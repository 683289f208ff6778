/*
 * Keeps a fixed-size list in newest-first order and builds the short text shown for a path.
 * RecentFileCaption drops the ending and hands long texts to MinimizePath, which cuts leading
 * folders while the caller's measure says the text is too wide. No state is kept here; the list
 * and the measure belong to the caller.
 */
#include "project/RecentFiles.h"

bool PushRecentFile(QString* list, int count, const QString& path) {
  int found = -1;
  for (int i = 0; i < count; ++i)
    if (list[i] == path)
      found = i;
  if (found == 0)
    return false;
  // Runs from the back so no entry is overwritten before it is copied: for A, B, C, D and path C,
  // found is 2 and the list becomes C, A, B, D.
  for (int k = (found > 0 ? found : count - 1); k >= 1; --k)
    list[k] = list[k - 1];
  if (count > 0)
    list[0] = path;
  return true;
}

namespace {
// "/a/b/" -> "/.../b/" -> "/.../" -> "..." + "/"; "a/b/" -> ".../b/".
void CutFirstFolder(QString& dir) {
  const bool rooted = dir.startsWith('/');
  if (rooted)
    dir.remove(0, 1);
  if (dir.startsWith(QLatin1String(".../")))
    dir.remove(0, 4);
  const int slash = dir.indexOf('/');
  dir = slash >= 0 ? QStringLiteral(".../") + dir.mid(slash + 1) : QString();
  if (rooted)
    dir.prepend('/');
}
}  // namespace

QString MinimizePath(const QString& path, const std::function<int(const QString&)>& width, int maxWidth) {
  QString result = path;
  const int slash = path.lastIndexOf('/');
  QString dir = path.left(slash + 1);
  const QString name = path.mid(slash + 1);
  QString drive;
  if (dir.size() >= 2 && dir[1] == ':') {
    drive = dir.left(2);
    dir.remove(0, 2);
  }
  // C:/a/b/f passes through C:/.../b/f, C:/.../f and .../f before just f is left.
  while ((!dir.isEmpty() || !drive.isEmpty()) && width(result) > maxWidth) {
    if (dir == QLatin1String("/.../")) {
      drive.clear();
      dir = QStringLiteral(".../");
    } else if (dir.isEmpty()) {
      drive.clear();
    } else {
      CutFirstFolder(dir);
    }
    result = drive + dir + name;
  }
  return result;
}

QString RecentFileCaption(const QString& path, const std::function<int(const QString&)>& width,
                          int maxWidth) {
  QString s = path.size() > 4 ? path.left(path.size() - 4) : QString();
  // A path of 49 characters leaves 45 and is measured; one of 48 leaves 44 and stays whole
  // whatever its width.
  if (s.size() >= 45)
    s = MinimizePath(s, width, maxWidth);
  return s;
}
