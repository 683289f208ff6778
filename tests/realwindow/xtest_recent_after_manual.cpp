// The recent-file items of the File menu after a manual layout, in the real
// program under a real X server: an item that is shown only after the run
// (the list grew by a Save As) opens its project.
#include "support/Files.h"
#include "support/XvfbSession.h"
#include "support/XvfbSteps.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {
// Manual page, one run of the current sheet, candidates on view.
void RunManualLayout(XvfbSession& x) {
  ClickWhenReady(x, "BtGototManualCalculation");
  ClickWhenReady(x, "BtMnCalcStart");
  ASSERT_TRUE(x.WaitForWidget("BtMnCalcAccept").has_value()) << "no candidate";
}

// Save As under a new name through the file dialog.
void SaveAs(XvfbSession& x, const QString& path) {
  ClickWhenReady(x, "ToolButton5");
  ChooseFile(x, path);
  x.WaitForWidgets([&](const WidgetSnapshot&) { return QFileInfo::exists(path); });
  ASSERT_TRUE(QFileInfo::exists(path)) << x.ShownMessages().join('|').toStdString();
}

// Opens the File menu and checks that every recent-file item on view can be
// chosen; `count` of them are on view.
void ExpectRecentItemsLive(XvfbSession& x, int count) {
  const auto file = x.WaitForMenuItem("File1");
  ASSERT_TRUE(file.has_value());
  ASSERT_TRUE(x.ClickWidget(*file));
  const QString last = QStringLiteral("recent%1").arg(count - 1);
  const WidgetSnapshot menu = x.WaitForWidgets([&](const WidgetSnapshot& s) { return s.FindMenuItem(last); });
  for (int i = 0; i < 5; ++i) {
    const SeenWidget* item = menu.FindMenuItem(QStringLiteral("recent%1").arg(i));
    EXPECT_EQ(item != nullptr, i < count) << i;
    if (item) {
      EXPECT_TRUE(item->enabled) << item->text.toStdString();
    }
  }
}

// A second click on the menu's title closes it.
void CloseFileMenu(XvfbSession& x) {
  const auto file = x.WaitForMenuItem("File1");
  ASSERT_TRUE(file.has_value());
  ASSERT_TRUE(x.ClickWidget(*file));
  EXPECT_EQ(x.WaitForWidgets([](const WidgetSnapshot& s) { return !s.FindMenuItem("Exit1"); })
                .FindMenuItem("Exit1"),
            nullptr);
}

void OpenRecent(XvfbSession& x, const QString& main, int index, const QString& name) {
  const auto item = x.WaitForMenuItem(QStringLiteral("recent%1").arg(index), 10000);
  ASSERT_TRUE(item.has_value()) << "recent" << index << " cannot be chosen";
  ASSERT_TRUE(x.ClickWidget(*item));
  const QString title = QStringLiteral("Lumora - ") + name;
  x.WaitForWidgets([&](const WidgetSnapshot&) { return x.WindowTitle(main) == title; });
  EXPECT_EQ(x.WindowTitle(main), title);
  EXPECT_TRUE(x.WaitForNoDialog()) << x.ShownMessages().join('|').toStdString();
}
}  // namespace

TEST(RealWindowRecentFiles, ItemsShownAfterACancelledOrAcceptedManualLayoutOpenTheirProjects) {
  XvfbSession x;
  ASSERT_TRUE(x.WriteFile("Projects/job.lmj", TestData("banded.lmj")));
  ASSERT_TRUE(x.StartProgram({x.ProgramDir() + "/Projects/job.lmj"}));
  const QString main = x.WaitForWindow("^Lumora");
  ASSERT_FALSE(main.isEmpty()) << x.ProgramOutput().toStdString();
  // The job on the list: the only item, the others hidden.
  ASSERT_TRUE(x.Key(main, "ctrl+s"));
  ExpectRecentItemsLive(x, 1);
  CloseFileMenu(x);

  // A run left with Cancel, then a Save As: the job moves to the second
  // item, hidden during the run.
  RunManualLayout(x);
  ClickWhenReady(x, "Prekini");
  SaveAs(x, x.ProgramDir() + "/Projects/first.lmj");
  ExpectRecentItemsLive(x, 2);
  OpenRecent(x, main, 1, "job");

  // A run whose layout is accepted: the third item, shown after it, opens.
  RunManualLayout(x);
  const int shown = int(x.ShownMessages().size());
  ClickWhenReady(x, "BtMnCalcAccept");
  // The only sheet is done: the box that says so takes Return.
  ASSERT_TRUE(x.WaitForMessage("The last stock sheet has been filled.", shown).has_value());
  const QString box = x.WaitForDialog();
  ASSERT_FALSE(box.isEmpty());
  ASSERT_TRUE(x.Key(box, "Return"));
  ASSERT_TRUE(x.WaitForWindowGone(box));
  ASSERT_TRUE(x.WaitForWidget("ToolButton8").has_value()) << "no result";
  SaveAs(x, x.ProgramDir() + "/Projects/second.lmj");
  ExpectRecentItemsLive(x, 3);
  OpenRecent(x, main, 2, "job");
  EXPECT_TRUE(x.ProgramRunning());
}
