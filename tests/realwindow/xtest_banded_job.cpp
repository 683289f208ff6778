// A job whose parts carry edge bands, opened by a program whose settings
// have edge banding off (as shipped): the real window shows the band columns
// with their codes and the band entry fields, and asks nothing.
#include "support/Files.h"
#include "support/XvfbSession.h"
#include "support/XvfbSteps.h"

#include <gtest/gtest.h>

#include <QDir>

TEST(RealWindowBandedJob, TheBandsOfAJobAreShownWithBandingOff) {
  XvfbSession x;
  ASSERT_TRUE(x.WriteFile("Projects/job.lmj", TestData("banded.lmj")));
  ASSERT_TRUE(x.StartProgram({x.ProgramDir() + "/Projects/job.lmj"}));
  const QString main = x.WaitForWindow("^Lumora");
  ASSERT_FALSE(main.isEmpty()) << x.ProgramOutput().toStdString();
  const auto shown = [](const WidgetSnapshot& s) {
    return s.Find("Edit16") != nullptr && !s.CellRect("PartList", 1, 6).isEmpty();
  };
  const WidgetSnapshot s = x.WaitForWidgets(shown);
  ASSERT_TRUE(shown(s)) << x.ProgramOutput().toStdString();
  // The second part is banded on both long edges.
  EXPECT_EQ(s.Cell("PartList", 1, 6), "101");
  EXPECT_EQ(s.Cell("PartList", 1, 7), "101");
  EXPECT_FALSE(s.CellRect("PartList", 1, 9).isEmpty());
  EXPECT_NE(s.Find("Edit17"), nullptr);
  EXPECT_NE(s.Find("ComboBox2"), nullptr);
  EXPECT_TRUE(x.WaitForNoDialog());
  EXPECT_TRUE(x.ShownMessages().isEmpty()) << x.ShownMessages().join('|').toStdString();
  // For a look by eye when the test is run by hand.
  if (const QByteArray keep = qgetenv("LUMORA_XTEST_SCREENSHOTS"); !keep.isEmpty())
    x.Screenshot(QString::fromLocal8Bit(keep) + "/banded_job.png", main);
}
