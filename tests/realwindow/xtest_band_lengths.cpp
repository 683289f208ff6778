// The band dialog in fractional inches, in the real program under a real X
// server: a length's editor opened and left without typing writes the band
// type as it was, not the sixteenth the cell shows.
#include "support/Files.h"
#include "support/XvfbSession.h"
#include "support/XvfbSteps.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Band types as the program writes them in fractional inches: 0.4 and 1 mm
// thick, 20 mm extra length, exactly.
const char* const InchBands =
    "-\r\n0\r\n\r\n0\r\n0\r\n"
    "101\r\n2/127\"\r\n-\r\n100/127\"\r\n0.0127\r\n"
    "102\r\n5/127\"\r\n=\r\n100/127\"\r\n0.03048\r\n";

// The band grid's in-place editor on view, showing `text`.
bool EditorShows(const XvfbSession& x, const QString& text) {
  const WidgetSnapshot s = x.WaitForWidgets([&](const WidgetSnapshot& w) {
    const SeenWidget* editor = w.Find("InplaceEdit");
    return editor && editor->text == text;
  });
  const SeenWidget* editor = s.Find("InplaceEdit");
  return editor && editor->text == text;
}

bool EditorClosed(const XvfbSession& x) {
  return !x.WaitForWidgets([](const WidgetSnapshot& s) {
             return s.valid && !s.Find("InplaceEdit");
           }).Find("InplaceEdit");
}
}  // namespace

TEST(RealWindowBandLengths, EditorsOpenedAndLeftOnTheLengthsKeepTheBandFile) {
  XvfbSession x;
  ASSERT_TRUE(x.WriteFile("Config/lmox_settings.ini", "[General]\r\nDimStyle=4\r\n"));
  ASSERT_TRUE(x.WriteFile("Config/bands.lmb", InchBands));
  ASSERT_TRUE(x.StartProgram());
  const QString main = x.WaitForWindow("^Lumora");
  ASSERT_FALSE(main.isEmpty()) << x.ProgramOutput().toStdString();

  ClickMenu(x, "Options1", "Kantiranje1");
  const QString bands = x.WaitForDialog();
  ASSERT_FALSE(bands.isEmpty());
  // Model row 1 is the grid's row 2, band type 101 (row 1 is fixed).
  const WidgetSnapshot grid =
      x.WaitForWidgets([](const WidgetSnapshot& s) { return !s.CellRect("StringGrid1", 1, 4).isEmpty(); });
  ASSERT_EQ(grid.Cell("StringGrid1", 1, 1), "1/16\"");
  ASSERT_EQ(grid.Cell("StringGrid1", 1, 3), "13/16\"");

  // The thickness: a double click opens its editor, a click on the next
  // cell leaves it.
  ASSERT_TRUE(x.ClickAt(grid.CellRect("StringGrid1", 1, 1), 1, 2));
  ASSERT_TRUE(EditorShows(x, "1/16\""));
  ASSERT_TRUE(x.ClickAt(grid.CellRect("StringGrid1", 1, 2)));
  ASSERT_TRUE(EditorClosed(x));
  // The extra length: F2, then a click on the thickness below.
  ASSERT_TRUE(x.ClickAt(grid.CellRect("StringGrid1", 1, 3)));
  ASSERT_TRUE(x.Key(bands, "F2"));
  ASSERT_TRUE(EditorShows(x, "13/16\""));
  ASSERT_TRUE(x.ClickAt(grid.CellRect("StringGrid1", 2, 1)));
  ASSERT_TRUE(EditorClosed(x));
  EXPECT_TRUE(x.ShownMessages().isEmpty()) << x.ShownMessages().join('|').toStdString();

  // O.K. saves (the unit is kept beside the file then), and the band file is
  // as it was.
  ClickWhenReady(x, "btnBandSave");
  ASSERT_TRUE(x.WaitForWindowGone(bands));
  x.WaitForWidgets([&](const WidgetSnapshot&) { return !x.ReadFile("Config/bands.lmb.unit").isEmpty(); });
  ASSERT_FALSE(x.ReadFile("Config/bands.lmb.unit").isEmpty()) << "not saved";
  EXPECT_EQ(x.ReadFile("Config/bands.lmb").toStdString(), std::string(InchBands));
  EXPECT_TRUE(x.ProgramRunning());
}
