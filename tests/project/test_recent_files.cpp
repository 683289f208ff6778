// The recent-files list and the captions of its menu items.
#include "project/RecentFiles.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {
QStringList Push(QStringList list, const QString& path, bool* changed = nullptr) {
  QString entries[5];
  for (int i = 0; i < 5; ++i)
    entries[i] = list.value(i);
  const bool c = PushRecentFile(entries, 5, path);
  if (changed)
    *changed = c;
  return QStringList(entries, entries + 5);
}

int Chars(const QString& text) {
  return int(text.size());
}
}  // namespace

TEST(RecentFiles, PushKeepsTheNewestFirst) {
  const QStringList full = {"/a.lmj", "/b.lmj", "/c.lmj", "/d.lmj", "/e.lmj"};
  bool changed = true;
  EXPECT_EQ(Push(full, "/a.lmj", &changed), full);  // already newest
  EXPECT_FALSE(changed);
  EXPECT_EQ(Push(full, "/d.lmj", &changed), QStringList({"/d.lmj", "/a.lmj", "/b.lmj", "/c.lmj", "/e.lmj"}));
  EXPECT_TRUE(changed);
  // A new path pushes the oldest out; letter case makes another path.
  EXPECT_EQ(Push(full, "/A.lmj"), QStringList({"/A.lmj", "/a.lmj", "/b.lmj", "/c.lmj", "/d.lmj"}));
  // An empty path goes to the top like any other.
  EXPECT_EQ(Push({"/a.lmj", "/b.lmj"}, ""), QStringList({"", "/a.lmj", "/b.lmj", "", ""}));
  EXPECT_EQ(Push({"", "/a.lmj"}, ""), QStringList({"", "", "/a.lmj", "", ""}));
  // The highest equal entry is the one that moves.
  EXPECT_EQ(Push({"/x", "/y", "/x"}, "/x"), QStringList({"/x", "/x", "/y", "", ""}));
  EXPECT_EQ(Push({"/y", "/x", "/z", "/x"}, "/x"), QStringList({"/x", "/y", "/x", "/z", ""}));
}

TEST(RecentFiles, CaptionDropsTheExtensionAndShortensLongPaths) {
  EXPECT_EQ(RecentFileCaption("/jobs/kitchen.lmj", Chars, 250), "/jobs/kitchen");
  EXPECT_EQ(RecentFileCaption(".lmj", Chars, 250), "");
  EXPECT_EQ(RecentFileCaption("a.lm", Chars, 250), "");
  // 44 characters stay as they are whatever their width.
  const QString p44 = "/" + QString(38, 'f') + "/x.lmj";
  ASSERT_EQ(p44.size() - 4, 41);
  EXPECT_EQ(RecentFileCaption(p44, Chars, 10), p44.left(p44.size() - 4));
  const QString p48 = "/home/ana/projects/kitchens/2024/" + QString(12, 'k') + ".lmj";
  ASSERT_GE(p48.size() - 4, 45);
  EXPECT_EQ(RecentFileCaption(p48, Chars, 250), p48.left(p48.size() - 4));  // fits
  EXPECT_EQ(RecentFileCaption(p48, Chars, 30), "/.../2024/" + QString(12, 'k'));
}

TEST(RecentFiles, MinimizePathGivesUpFoldersFromTheFront) {
  const QString path = "/home/ana/jobs/kitchen";
  struct Case {
    int width;
    const char* shown;
  } cases[] = {{22, "/home/ana/jobs/kitchen"},
               {21, "/.../ana/jobs/kitchen"},
               {17, "/.../jobs/kitchen"},
               {12, "/.../kitchen"},
               {11, ".../kitchen"},
               {7, "kitchen"},
               {1, "kitchen"}};
  for (const Case& c : cases)
    EXPECT_EQ(MinimizePath(path, Chars, c.width), c.shown) << c.width;
  // A drive is given up last.
  EXPECT_EQ(MinimizePath("C:/aa/bb/name", Chars, 13), "C:/aa/bb/name");
  EXPECT_EQ(MinimizePath("C:/aa/bb/name", Chars, 12), "C:/.../name");
  EXPECT_EQ(MinimizePath("C:/aa/bb/name", Chars, 10), ".../name");
  EXPECT_EQ(MinimizePath("C:/aa/bb/name", Chars, 4), "name");
}
