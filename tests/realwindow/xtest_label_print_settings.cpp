// File > Print labels over a label file that lacks the switch of the used
// tables and the chosen style, in the real program under a real X server:
// the box names what did not read, and O.K. writes what the user set while
// what was missing stays missing.
#include "support/Files.h"
#include "support/XvfbSession.h"
#include "support/XvfbSteps.h"

#include <gtest/gtest.h>

TEST(RealWindowLabelPrint, MissingSettingsAreNamedAndOkLeavesThemMissing) {
  XvfbSession x;
  const QByteArray shipped = x.ReadFile("Config/lmoxlabels.xml");
  QByteArray file = shipped;
  file.replace("<UsedTable output=\"false\" ", "<UsedTable ");
  file.replace(" active=\"0\"", "");
  ASSERT_EQ(file.size(), shipped.size() - qsizetype(strlen("output=\"false\" ") + strlen(" active=\"0\"")));
  ASSERT_TRUE(x.WriteFile("Config/lmoxlabels.xml", file));
  ASSERT_TRUE(x.StartProgram());
  ASSERT_FALSE(x.WaitForWindow("^Lumora").isEmpty()) << x.ProgramOutput().toStdString();

  const int from = int(x.ShownMessages().size());
  ClickMenu(x, "File1", "Printlabels1");
  const auto text = x.WaitForMessage("These print settings are missing from the label file", from);
  ASSERT_TRUE(text.has_value()) << x.ShownMessages().join('|').toStdString();
  EXPECT_TRUE(text->contains(": Label style, Used tables. They")) << text->toStdString();
  const QString box = x.WaitForDialog();
  ASSERT_FALSE(box.isEmpty());
  ASSERT_TRUE(x.Key(box, "Return"));
  ASSERT_TRUE(x.WaitForWindowGone(box));

  // The offcuts switched on by a click, then O.K.
  const auto offcuts = x.WaitForWidget("chkOffcut");
  ASSERT_TRUE(offcuts.has_value());
  ASSERT_TRUE(x.ClickWidget(*offcuts));
  const QString dialog = x.WaitForWindow("^Print labels$");
  ASSERT_FALSE(dialog.isEmpty());
  ClickWhenReady(x, "btnOK");
  ASSERT_TRUE(x.WaitForWindowGone(dialog));
  EXPECT_EQ(int(x.ShownMessages().size()), from + 1) << x.ShownMessages().join('|').toStdString();

  // The file as it was but for the offcuts' switch (the line end after its
  // last element is not kept).
  QByteArray expected = file;
  expected.replace("<Offcut output=\"false\"", "<Offcut output=\"true\"");
  while (expected.endsWith('\n'))
    expected.chop(1);
  const QByteArray saved = x.ReadFile("Config/lmoxlabels.xml");
  EXPECT_EQ(saved, expected) << saved.toStdString();
  EXPECT_FALSE(saved.contains("active="));
  EXPECT_TRUE(x.ProgramRunning());
}
