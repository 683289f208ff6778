// A save while a grid cell is being edited, in the real program under a real
// X server: the unchecked text never reaches the file.
#include "support/Files.h"
#include "support/XvfbSession.h"
#include "support/XvfbSteps.h"

#include <gtest/gtest.h>

namespace {
// The grid's in-place editor on view, showing `text`.
bool EditorShows(const XvfbSession& x, const QString& text) {
  const WidgetSnapshot s = x.WaitForWidgets([&](const WidgetSnapshot& w) {
    const SeenWidget* editor = w.Find("InplaceEdit");
    return editor && editor->text == text;
  });
  const SeenWidget* editor = s.Find("InplaceEdit");
  return editor && editor->text == text;
}
}  // namespace

TEST(RealWindowEditedCell, CtrlSWhileAQuantityIsBeingEditedKeepsTheEditorAndTheFile) {
  XvfbSession x;
  ASSERT_TRUE(x.WriteFile("Projects/job.lmj", TestData("banded.lmj")));
  ASSERT_TRUE(x.StartProgram({x.ProgramDir() + "/Projects/job.lmj"}));
  const QString main = x.WaitForWindow("^Lumora");
  ASSERT_FALSE(main.isEmpty()) << x.ProgramOutput().toStdString();
  const QByteArray stored = x.ReadFile("Projects/job.lmj");

  // The first part's quantity clicked, then typed over.
  const WidgetSnapshot lists =
      x.WaitForWidgets([](const WidgetSnapshot& s) { return !s.CellRect("PartList", 0, 3).isEmpty(); });
  ASSERT_EQ(lists.Cell("PartList", 0, 3), "2");
  ASSERT_TRUE(x.ClickAt(lists.CellRect("PartList", 0, 3)));
  ASSERT_TRUE(x.Type(main, "1x"));
  ASSERT_TRUE(EditorShows(x, "1x"));

  // Ctrl+S: the check's message in a box that takes Return; the editor stays
  // open on the cell, and the file is as it was.
  const int from = int(x.ShownMessages().size());
  ASSERT_TRUE(x.Key(main, "ctrl+s"));
  ASSERT_TRUE(x.WaitForMessage("This is not a valid number.", from).has_value())
      << x.ShownMessages().join('|').toStdString();
  const QString box = x.WaitForDialog();
  ASSERT_FALSE(box.isEmpty());
  ASSERT_TRUE(x.Key(box, "Return"));
  ASSERT_TRUE(x.WaitForWindowGone(box));
  EXPECT_TRUE(EditorShows(x, "2"));
  EXPECT_EQ(x.ReadFile("Projects/job.lmj"), stored);
  EXPECT_EQ(int(x.ShownMessages().size()), from + 1);

  // A quantity that passes is saved, and the editor closes.
  ASSERT_TRUE(x.Type(main, "3"));
  ASSERT_TRUE(EditorShows(x, "3"));
  ASSERT_TRUE(x.Key(main, "ctrl+s"));
  x.WaitForWidgets([&](const WidgetSnapshot&) { return x.ReadFile("Projects/job.lmj") != stored; });
  const QByteArray saved = x.ReadFile("Projects/job.lmj");
  EXPECT_TRUE(saved.contains("<qty>3</qty>")) << saved.toStdString();
  EXPECT_FALSE(saved.contains("1x"));
  const WidgetSnapshot after =
      x.WaitForWidgets([](const WidgetSnapshot& s) { return s.valid && !s.Find("InplaceEdit"); });
  EXPECT_EQ(after.Find("InplaceEdit"), nullptr);
  EXPECT_TRUE(x.ProgramRunning());
}
