// The recent-files items of the File menu.
#include "ProjectFixture.h"

#include <QAction>
#include <QFontMetrics>
#include <QToolButton>

using RecentMenuTest = ProjectFixture;

namespace {
QStringList Captions(TMainForm* f) {
  QStringList out;
  for (QAction* a : {f->recent0, f->recent1, f->recent2, f->recent3, f->recent4})
    out << (a->isVisible() ? a->text() : QString("-"));
  return out;
}
}  // namespace

TEST_F(RecentMenuTest, SavesAndOpensPutTheirFileOnTop) {
  MakeJob();
  for (const char* name : {"a.lmj", "b.lmj", "c.lmj", "d.lmj", "e.lmj", "f.lmj"})
    SaveAs(Project(name));
  const QString p = ProgramDir() + "/Projects/";
  EXPECT_EQ(Recent(), QStringList({p + "f.lmj", p + "e.lmj", p + "d.lmj", p + "c.lmj", p + "b.lmj"}));
  EXPECT_EQ(Captions(f), QStringList({"&1 " + p + "f", "&2 " + p + "e", "&3 " + p + "d", "&4 " + p + "c",
                                      "&5 " + p + "b"}));
  EXPECT_TRUE(f->N6->isVisible());

  // A plain save of the newest changes nothing; an open moves its file up.
  f->Sacuvaj1Click();
  EXPECT_EQ(Recent().front(), p + "f.lmj");
  Open(p + "c.lmj");
  EXPECT_EQ(Recent(), QStringList({p + "c.lmj", p + "f.lmj", p + "e.lmj", p + "d.lmj", p + "b.lmj"}));
  // Adding a project, the XML commands and the menu items leave the list.
  files << p + "a.lmj";
  f->Dodaj1Click();
  f->RecentClick(3);
  EXPECT_EQ(f->ProjectPath, p + "d.lmj");
  EXPECT_EQ(f->windowTitle(), "Lumora - d");
  EXPECT_EQ(Recent(), QStringList({p + "c.lmj", p + "f.lmj", p + "e.lmj", p + "d.lmj", p + "b.lmj"}));

  // A cancelled open after New puts an empty entry on top: the first item
  // and the separator go, the others keep their numbers.
  NewJob();
  f->Ucitaj1Click();
  EXPECT_EQ(Recent().front(), "");
  EXPECT_EQ(Captions(f),
            QStringList({"-", "&2 " + p + "c", "&3 " + p + "f", "&4 " + p + "e", "&5 " + p + "d"}));
  EXPECT_FALSE(f->N6->isVisible());
  EXPECT_TRUE(f->Print1->isEnabled());  // Open enables printing whatever it did
}

TEST_F(RecentMenuTest, AMissingFileIsReportedAndKept) {
  f->RecentFiles[0] = Project("gone.lmj");
  f->RefreshRecentMenu();
  f->RecentClick(0);
  ASSERT_EQ(Dialogs::History().size(), 1u);
  EXPECT_EQ(Dialogs::History().front().text, f->LanguageTexts[206]);
  EXPECT_EQ(Dialogs::History().front().kind, Dialogs::Kind::Information);
  EXPECT_FALSE(Dialogs::History().front().hasPos);
  EXPECT_EQ(Recent().front(), Project("gone.lmj"));
  EXPECT_TRUE(f->recent0->isVisible());
  EXPECT_FALSE(f->Print1->isEnabled());
}

TEST_F(RecentMenuTest, LongPathsAreShortened) {
  const QString longPath =
      ProgramDir() + "/Projects/customers/2024/kitchens/a-rather-long-name-for-a-job.lmj";
  f->RecentFiles[0] = longPath;
  f->RecentFiles[1] = "/jobs/kitchen.lmj";
  f->RefreshRecentMenu();
  EXPECT_EQ(f->recent1->text(), "&2 /jobs/kitchen");
  const QString caption = f->recent0->text().mid(3);
  EXPECT_TRUE(caption.contains("...")) << caption.toStdString();
  EXPECT_TRUE(caption.endsWith("/a-rather-long-name-for-a-job")) << caption.toStdString();
  EXPECT_LE(QFontMetrics(f->Label23->font()).horizontalAdvance(caption), 250);
}
