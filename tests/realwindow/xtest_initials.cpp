// Initials typed into the part row in the real program under a real X
// server, after a click, Shift+Tab and a move by the program: the field's
// starting blank or an earlier text never stays in front of what is typed,
// in the row, the report or the labels.
#include "support/Files.h"
#include "support/XvfbSession.h"
#include "support/XvfbSteps.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {
// With the focus in the initials and banding on (the banded job switches
// it on): initials, Enter, length, Enter, no banded lengths, Enter, width,
// Enter, no banded widths, Enter, quantity 1, Enter appends the part as row
// `row` (from 0).
void AddPart(XvfbSession& x, const QString& main, int row, const QString& initials) {
  ASSERT_TRUE(x.Type(main, initials));
  for (const char* typed : {"500", "0", "400", "0", "1"}) {
    ASSERT_TRUE(x.Key(main, "Return"));
    ASSERT_TRUE(x.Type(main, typed));
  }
  ASSERT_TRUE(x.Key(main, "Return"));
  const WidgetSnapshot s =
      x.WaitForWidgets([&](const WidgetSnapshot& w) { return !w.Cell("PartList", row, 1).isEmpty(); });
  EXPECT_EQ(s.Cell("PartList", row, 4), initials);
  EXPECT_EQ(s.Cell("PartList", row, 1), "500");
}

// Brings the page of this caption to the front with clicks along the tab
// bar that shows it.
bool ShowPage(XvfbSession& x, const QString& caption) {
  const auto tabBar = [&](const WidgetSnapshot& s) -> const SeenWidget* {
    for (const SeenWidget& w : s.widgets)
      if (w.className == "QTabBar" && w.text.split('|').contains(caption, Qt::CaseSensitive))
        return &w;
    for (const SeenWidget& w : s.widgets)
      if (w.className == "QTabBar" && w.text.split('|').contains("*" + caption))
        return &w;
    return nullptr;
  };
  WidgetSnapshot s = x.WaitForWidgets([&](const WidgetSnapshot& w) { return tabBar(w) != nullptr; });
  const SeenWidget* bar = tabBar(s);
  if (!bar)
    return false;
  const QRect rect = bar->rect;
  for (int at = rect.left() + 8; at < rect.right(); at += 20) {
    if (bar->text.split('|').contains("*" + caption))
      return true;
    x.ClickAt(QRect(at, rect.center().y(), 1, 1));
    s = x.WaitForWidgets(
        [&](const WidgetSnapshot& w) {
          const SeenWidget* b = tabBar(w);
          return b && b->text != bar->text;
        },
        1500);
    bar = tabBar(s);
    if (!bar)
      return false;
  }
  return bar->text.split('|').contains("*" + caption);
}

QString PdfText(const QString& path) {
  QProcess text;
  text.start("pdftotext", {"-layout", path, "-"});
  text.waitForFinished(20000);
  return QString::fromUtf8(text.readAllStandardOutput());
}
}  // namespace

TEST(RealWindowInitials, TypedAfterAClickShiftTabOrAMoveByTheProgramTheyHaveNoLeadingBlank) {
  XvfbSession x;
  ASSERT_TRUE(x.WriteFile("Projects/job.lmj", TestData("banded.lmj")));
  const QString pdf = x.HomeDir() + "/labels.pdf";
  ASSERT_TRUE(
      x.StartProgram({x.ProgramDir() + "/Projects/job.lmj"}, "C.UTF-8", {"LUMORA_PRINT_TO_PDF=" + pdf}));
  const QString main = x.WaitForWindow("^Lumora");
  ASSERT_FALSE(main.isEmpty()) << x.ProgramOutput().toStdString();
  const auto initials = x.WaitForWidget("EditPartsIni");
  ASSERT_TRUE(initials.has_value());
  ASSERT_EQ(initials->text, " ");
  // The band counts sit between the sizes in the entry of a part row.
  ASSERT_TRUE(x.WaitForWidget("Edit16").has_value());
  ASSERT_TRUE(x.WaitForWidget("Edit17").has_value());

  // A click on the field that holds its one blank.
  ASSERT_TRUE(x.ClickWidget(*initials));
  AddPart(x, main, 2, "SideA");
  // The append moved on to the length: Shift+Tab back to the initials,
  // which hold the last ones.
  ASSERT_TRUE(x.Key(main, "shift+Tab"));
  AddPart(x, main, 3, "SideB");
  // The Down key in the sheet row moves the focus to the initials.
  ClickWhenReady(x, "Edit2");
  ASSERT_TRUE(x.Key(main, "Down"));
  AddPart(x, main, 4, "SideC");

  // Calculated and saved: the rows and the report carry the initials as
  // typed.
  ClickWhenReady(x, "BStartAutoCalculation");
  ASSERT_TRUE(x.WaitForWidget("ToolButton8").has_value()) << x.ShownMessages().join('|').toStdString();
  EXPECT_TRUE(x.WaitForNoDialog()) << x.ShownMessages().join('|').toStdString();
  const QByteArray before = x.ReadFile("Projects/job.lmj");
  ASSERT_TRUE(x.Key(main, "ctrl+s"));
  x.WaitForWidgets([&](const WidgetSnapshot&) { return x.ReadFile("Projects/job.lmj") != before; });
  const QByteArray saved = x.ReadFile("Projects/job.lmj");
  for (const char* typed : {"SideA", "SideB", "SideC"})
    EXPECT_TRUE(saved.contains("<ini>" + QByteArray(typed) + "</ini>")) << typed;
  EXPECT_FALSE(saved.contains("<ini> ")) << saved.toStdString();
  ASSERT_TRUE(ShowPage(x, "Reports"));
  const WidgetSnapshot report = x.WaitForWidgets([](const WidgetSnapshot& w) {
    const SeenWidget* r = w.Find("RichEdit1");
    return r && r->text.contains("'SideC'");
  });
  ASSERT_NE(report.Find("RichEdit1"), nullptr);
  const QString reportText = report.Find("RichEdit1")->text;
  for (const char* typed : {"'SideA'", "'SideB'", "'SideC'"})
    EXPECT_TRUE(reportText.contains(typed)) << typed << "\n" << reportText.toStdString();
  EXPECT_FALSE(reportText.contains("' Side")) << reportText.toStdString();

  // The part labels, printed to a file.
  const auto file = x.WaitForMenuItem("File1");
  ASSERT_TRUE(file.has_value());
  ASSERT_TRUE(x.ClickWidget(*file));
  const auto labels = x.WaitForMenuItem("Printlabels1");
  ASSERT_TRUE(labels.has_value());
  ASSERT_TRUE(x.ClickWidget(*labels));
  ClickWhenReady(x, "btnPrint");
  const QString printDialog = x.WaitForDialog("^Print$");
  ASSERT_FALSE(printDialog.isEmpty());
  ASSERT_TRUE(x.Key(printDialog, "Return"));
  x.WaitForWidgets([&](const WidgetSnapshot&) { return ReadAll(pdf).startsWith("%PDF"); });
  const QString text = PdfText(pdf);
  for (const char* typed : {"ini-SideA", "ini-SideB", "ini-SideC"})
    EXPECT_TRUE(text.contains(typed)) << typed << "\n" << text.toStdString();
  EXPECT_FALSE(text.contains("ini- ")) << text.toStdString();
  EXPECT_TRUE(x.ProgramRunning());
}
