// The main roads once, in the real program under a real X server with real
// keys and clicks: calculate, save, print to PDF, a failed open, an open.
#include "support/Files.h"
#include "support/XvfbSession.h"
#include "support/XvfbSteps.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {
void OpenByKeys(XvfbSession& x, const QString& main, const QString& path) {
  ASSERT_TRUE(x.Key(main, "ctrl+o"));
  ChooseFile(x, path);
}
}  // namespace

TEST(RealWindowMainRoads, CalculateSavePrintAFailedOpenAndAnOpen) {
  XvfbSession x;
  ASSERT_TRUE(x.WriteFile("Projects/job.lmj", TestData("banded.lmj")));
  ASSERT_TRUE(x.WriteFile("Projects/small.lmj", TestData("unplaceable.lmj")));
  ASSERT_TRUE(x.WriteFile("Projects/broken.lmj", "<?xml version=\"1.0\"?><lmox_root><job><data><tab_sh"));
  const QString pdf = x.HomeDir() + "/printed.pdf";
  ASSERT_TRUE(
      x.StartProgram({x.ProgramDir() + "/Projects/job.lmj"}, "C.UTF-8", {"LUMORA_PRINT_TO_PDF=" + pdf}));
  const QString main = x.WaitForWindow("^Lumora");
  ASSERT_FALSE(main.isEmpty()) << x.ProgramOutput().toStdString();

  // Calculate: every part is placed, so no box, and printing is on.
  const auto automatic = x.WaitForWidget("BStartAutoCalculation");
  ASSERT_TRUE(automatic.has_value());
  ASSERT_TRUE(x.ClickWidget(*automatic));
  ASSERT_TRUE(x.WaitForWidget("ToolButton8").has_value()) << "no result";
  EXPECT_TRUE(x.WaitForNoDialog());

  // Save: the result goes into the project file.
  ASSERT_TRUE(x.Key(main, "ctrl+s"));
  x.WaitForWidgets(
      [&](const WidgetSnapshot&) { return x.ReadFile("Projects/job.lmj").contains("<elements"); });
  EXPECT_TRUE(x.ReadFile("Projects/job.lmj").contains("<elements"))
      << x.ShownMessages().join('|').toStdString();

  // Print: the print dialog takes Return, and the PDF is written.
  ASSERT_TRUE(x.Key(main, "ctrl+p"));
  const QString printDialog = x.WaitForDialog();
  ASSERT_FALSE(printDialog.isEmpty());
  ASSERT_TRUE(x.Key(printDialog, "Return"));
  EXPECT_TRUE(x.WaitForWindowGone(printDialog));
  x.WaitForWidgets([&](const WidgetSnapshot&) { return ReadAll(pdf).startsWith("%PDF"); });
  EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF")) << x.ShownMessages().join('|').toStdString();
  EXPECT_TRUE(x.WaitForNoDialog());

  // A file that cannot be read: the box says so and takes Return; the job
  // stays.
  const QString before = x.Widgets().Cell("PartList", 0, 1);
  const int shown = int(x.ShownMessages().size());
  OpenByKeys(x, main, x.ProgramDir() + "/Projects/broken.lmj");
  ASSERT_TRUE(x.WaitForMessage("The project file cannot be read.", shown).has_value());
  const QString box = x.WaitForDialog();
  ASSERT_FALSE(box.isEmpty());
  ASSERT_TRUE(x.Key(box, "Return"));
  EXPECT_TRUE(x.WaitForWindowGone(box));
  EXPECT_EQ(x.Widgets().Cell("PartList", 0, 1), before);

  // An open that works replaces the job on view.
  OpenByKeys(x, main, x.ProgramDir() + "/Projects/small.lmj");
  const WidgetSnapshot opened =
      x.WaitForWidgets([](const WidgetSnapshot& s) { return s.Cell("PartList", 0, 1) == "1200"; });
  EXPECT_EQ(opened.Cell("PartList", 0, 1), "1200");
  EXPECT_EQ(opened.Cell("TableList", 0, 1), "1000");
  EXPECT_FALSE(opened.CellRect("PartList", 0, 1).isEmpty());
  EXPECT_TRUE(x.ProgramRunning());
}

// Save As over an existing file: the program's own question, once (the file
// dialog does not ask first), answered with Return, and the file replaced.
TEST(RealWindowMainRoads, SaveAsOverAnExistingFileAsksOnce) {
  XvfbSession x;
  ASSERT_TRUE(x.WriteFile("Projects/job.lmj", TestData("banded.lmj")));
  ASSERT_TRUE(x.WriteFile("Projects/other.lmj", TestData("unplaceable.lmj")));
  ASSERT_TRUE(x.StartProgram({x.ProgramDir() + "/Projects/job.lmj"}, "C.UTF-8"));
  const QString main = x.WaitForWindow("^Lumora");
  ASSERT_FALSE(main.isEmpty()) << x.ProgramOutput().toStdString();

  const auto saveAs = x.WaitForWidget("ToolButton5");
  ASSERT_TRUE(saveAs.has_value());
  ASSERT_TRUE(x.ClickWidget(*saveAs));
  const QString path = x.ProgramDir() + "/Projects/other.lmj";
  ChooseFile(x, path);  // the dialog goes without a question of its own
  ASSERT_TRUE(x.WaitForMessage(path + " already exists. Replace it?").has_value());
  const QString question = x.WaitForDialog();
  ASSERT_FALSE(question.isEmpty());
  ASSERT_TRUE(x.Key(question, "Return"));
  EXPECT_TRUE(x.WaitForWindowGone(question));
  x.WaitForWidgets(
      [&](const WidgetSnapshot&) { return x.ReadFile("Projects/other.lmj") != TestData("unplaceable.lmj"); });
  EXPECT_NE(x.ReadFile("Projects/other.lmj"), TestData("unplaceable.lmj"));
  EXPECT_EQ(x.ShownMessages().size(), 1) << x.ShownMessages().join('|').toStdString();
  EXPECT_TRUE(x.WaitForNoDialog());
}
