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

  // A cancelled open or save of a new job names no file: the list keeps
  // its files, and no entry for the projects folder comes on top.
  const QStringList kept = Recent();
  NewJob();
  f->Ucitaj1Click();
  EXPECT_TRUE(f->Print1->isEnabled());  // Open enables printing whatever it did
  MakeJob();
  f->ProjectPath = p;  // a first start's projects folder
  f->Sacuvaj1Click();  // its dialog cancelled
  EXPECT_EQ(Recent(), kept);
  EXPECT_EQ(Captions(f).front(), "&1 " + p + "c");
  EXPECT_TRUE(f->N6->isVisible());
}

TEST_F(RecentMenuTest, AnAmpersandOfThePathIsShown) {
  f->RecentFiles[0] = "/jobs/R&D/Smith & Sons.lmj";
  f->RefreshRecentMenu();
  EXPECT_EQ(f->recent0->text(), "&1 /jobs/R&&D/Smith && Sons");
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
