// Options > Settings with real clicks: a change of unit or area unit shows
// no box for a job without a result, however it was opened, and shows a
// job's result again in the new unit; a band price that does not read is
// named with its band type and file, and the figures stay in one unit.
#include "support/Files.h"
#include "support/XvfbSession.h"
#include "support/XvfbSteps.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Settings keys of the session's settings file set to the given values.
bool SetSettings(XvfbSession& x, const QStringList& settings) {
  QByteArray ini = x.ReadFile("Config/lmox_settings.ini");
  for (const QString& line : settings) {
    const QString key = line.section('=', 0, 0);
    const int at = ini.indexOf("\n" + key.toUtf8() + "=");
    if (at < 0)
      return false;
    const int end = ini.indexOf('\n', at + 1);
    ini.replace(at + 1, end - at - 1 - (ini[end - 1] == '\r' ? 1 : 0), line.toUtf8());
  }
  return x.WriteFile("Config/lmox_settings.ini", ini);
}

QString Shown(const WidgetSnapshot& s, const char* name) {
  const SeenWidget* w = s.Find(name);
  return w ? w->text : QString();
}

// Options > Settings; the unit with this caption clicked, then the area unit
// combo turned one step by the mouse wheel (4 up, 5 down), then O.K.
// `converted` tells when the unit change has gone through. The job shows
// statistics, whose area title tells the area unit.
void ChangeUnits(XvfbSession& x, const QString& unit, int wheel,
                 const std::function<bool(const WidgetSnapshot&)>& converted) {
  ClickMenu(x, "Options1", "Settings1");
  const QString dialog = x.WaitForDialog();
  ASSERT_FALSE(dialog.isEmpty());
  const WidgetSnapshot s =
      x.WaitForWidgets([&](const WidgetSnapshot& s) { return s.FindText("QRadioButton", unit) != nullptr; });
  const SeenWidget* radio = s.FindText("QRadioButton", unit);
  ASSERT_NE(radio, nullptr) << unit.toStdString();
  ASSERT_TRUE(x.ClickWidget(*radio));
  ASSERT_TRUE(converted(x.WaitForWidgets(converted))) << "the unit did not change";
  const auto combo = x.WaitForWidget("areastyle_combo");
  ASSERT_TRUE(combo.has_value());
  // The area title of the statistics follows the area unit.
  const QString area = Shown(x.Widgets(), "Label26");
  ASSERT_TRUE(x.ClickAt(combo->rect, wheel));
  const WidgetSnapshot turned =
      x.WaitForWidgets([&](const WidgetSnapshot& s) { return Shown(s, "Label26") != area; });
  ASSERT_NE(Shown(turned, "Label26"), area) << "the area unit did not change";
  ClickWhenReady(x, "Button1");
  EXPECT_TRUE(x.WaitForWindowGone(dialog));
}

// The reports page brought up by a click on its tab: the main tab bar
// (the one with the most pages) clicked along its length until the page
// with the report box is up.
WidgetSnapshot ReportsPage(XvfbSession& x) {
  const WidgetSnapshot s = x.Widgets();
  const SeenWidget* bar = nullptr;
  for (const SeenWidget& w : s.widgets)
    if (w.className == "QTabBar" && (!bar || w.text.count('|') > bar->text.count('|')))
      bar = &w;
  if (!bar)
    return s;
  const QRect tabs = bar->rect;
  for (int left = tabs.left() + 10; left < tabs.right() && !x.Widgets().Find("RichEdit1"); left += 25) {
    x.ClickAt(QRect(left, tabs.center().y(), 1, 1));
    x.WaitForWidgets([](const WidgetSnapshot& s) { return s.Find("RichEdit1") != nullptr; }, 1500);
  }
  return x.WaitForWidgets([](const WidgetSnapshot& s) { return !Shown(s, "RichEdit2").isEmpty(); });
}

// Ctrl+S (the job has its file), then Ctrl+O and the file chosen.
void SaveThenOpen(XvfbSession& x, const QString& main, const QString& saved, const QString& path) {
  const QByteArray before = x.ReadFile(saved);
  ASSERT_TRUE(x.Key(main, "ctrl+s"));
  x.WaitForWidgets([&](const WidgetSnapshot&) { return x.ReadFile(saved) != before; });
  ASSERT_NE(x.ReadFile(saved), before);
  ASSERT_TRUE(x.Key(main, "ctrl+o"));
  ChooseFile(x, path);
}

}  // namespace

TEST(RealWindowUnitChange, NoBoxWithoutAResultAndAResultShownInTheNewUnit) {
  XvfbSession x;
  ASSERT_TRUE(x.WriteFile("Projects/job.lmj", TestData("banded.lmj")));
  ASSERT_TRUE(x.WriteFile("Projects/result.lmj", TestData("banded_result.lmj")));
  ASSERT_TRUE(SetSettings(x, {"DimStyle=0", "AreaStyle=2", "LoadSema=0"}));
  const QString job = x.ProgramDir() + "/Projects/job.lmj";
  ASSERT_TRUE(x.StartProgram({job}));
  const QString main = x.WaitForWindow("^Lumora");
  ASSERT_FALSE(main.isEmpty()) << x.ProgramOutput().toStdString();
  x.WaitForWidgets([](const WidgetSnapshot& s) { return s.Cell("PartList", 0, 1) == "600"; });

  // Opened from the command line: to centimetres, and another area unit.
  ChangeUnits(x, "Centimetres (cm)", 5,
              [](const WidgetSnapshot& s) { return s.Cell("PartList", 0, 1) == "60"; });
  EXPECT_TRUE(x.WaitForNoDialog());
  EXPECT_TRUE(x.ShownMessages().isEmpty()) << x.ShownMessages().join('|').toStdString();

  // Opened from File > Open (after a save: the lists were rewritten), back
  // to millimetres and the area unit before.
  SaveThenOpen(x, main, "Projects/job.lmj", job);
  x.WaitForWidgets([](const WidgetSnapshot& s) { return s.Cell("PartList", 0, 1) == "60"; });
  ChangeUnits(x, "Millimetres (mm)", 4,
              [](const WidgetSnapshot& s) { return s.Cell("PartList", 0, 1) == "600"; });
  EXPECT_TRUE(x.WaitForNoDialog());
  EXPECT_TRUE(x.ShownMessages().isEmpty()) << x.ShownMessages().join('|').toStdString();

  // A job with a result: shown again, its cut length in centimetres.
  SaveThenOpen(x, main, "Projects/job.lmj", x.ProgramDir() + "/Projects/result.lmj");
  ASSERT_FALSE(x.WaitForWindow("^Lumora - result").isEmpty());
  const WidgetSnapshot opened = x.WaitForWidgets([](const WidgetSnapshot& s) {
    return Shown(s, "Label40").endsWith("(mm)") && Shown(s, "Label41").toDouble() > 0;
  });
  const double cutMm = Shown(opened, "Label41").toDouble();
  ASSERT_GT(cutMm, 0) << Shown(opened, "Label40").toStdString() << " | "
                      << Shown(opened, "Label41").toStdString() << " | "
                      << x.ShownMessages().join('|').toStdString();
  ChangeUnits(x, "Centimetres (cm)", 5,
              [](const WidgetSnapshot& s) { return s.Cell("PartList", 0, 1) == "60"; });
  const WidgetSnapshot shown =
      x.WaitForWidgets([](const WidgetSnapshot& s) { return Shown(s, "Label40").endsWith("(cm)"); });
  EXPECT_EQ(Shown(shown, "Label40"), "Cut length (cm)");
  EXPECT_NEAR(Shown(shown, "Label41").toDouble() * 10, cutMm, 0.01) << Shown(shown, "Label41").toStdString();
  EXPECT_TRUE(x.WaitForNoDialog());
  EXPECT_TRUE(x.ShownMessages().isEmpty()) << x.ShownMessages().join('|').toStdString();
  EXPECT_TRUE(x.ProgramRunning());
}

TEST(RealWindowUnitChange, AnUnreadableBandPriceIsNamedAndTheFiguresStayInOneUnit) {
  XvfbSession x;
  QByteArray bands = x.ReadFile("Config/bands.lmb");
  ASSERT_TRUE(bands.contains("\r\n0.0005\r\n"));
  bands.replace("\r\n0.0005\r\n", "\r\n0;0005\r\n");
  ASSERT_TRUE(x.WriteFile("Config/bands.lmb", bands));
  ASSERT_TRUE(x.WriteFile("Projects/inch.lmj", TestData("inch_result.lmj")));
  ASSERT_TRUE(SetSettings(x, {"DimStyle=0", "LoadSema=0"}));
  ASSERT_TRUE(x.StartProgram({x.ProgramDir() + "/Projects/inch.lmj"}));

  // The box names the band type and the band file, and takes Return.
  const auto text = x.WaitForMessage("0;0005");
  ASSERT_TRUE(text.has_value()) << x.ProgramOutput().toStdString();
  EXPECT_TRUE(text->contains("101")) << text->toStdString();
  EXPECT_TRUE(text->contains(x.ConfigDir() + "/bands.lmb")) << text->toStdString();
  EXPECT_FALSE(text->contains("not a valid floating point value")) << text->toStdString();
  const QString box = x.WaitForDialog();
  ASSERT_FALSE(box.isEmpty());
  ASSERT_TRUE(x.Key(box, "Return"));
  EXPECT_TRUE(x.WaitForWindowGone(box));
  const QString main = x.WaitForWindow("^Lumora");
  ASSERT_FALSE(main.isEmpty());

  // Titles and figures in millimetres: none of the file's inches is left.
  const WidgetSnapshot s = x.WaitForWidgets([](const WidgetSnapshot& s) {
    return Shown(s, "Label40").endsWith("(mm)") && !Shown(s, "Label41").isEmpty();
  });
  EXPECT_EQ(Shown(s, "Label40"), "Cut length (mm)");
  EXPECT_EQ(Shown(s, "Label54"), "Edge banding length (mm)");
  for (const char* value : {"Label41", "Label55"}) {
    bool number = false;
    EXPECT_GT(Shown(s, value).toDouble(&number), 0) << value << " " << Shown(s, value).toStdString();
    EXPECT_TRUE(number) << value << " " << Shown(s, value).toStdString();
  }

  // The report goes on to its summary; the bill prices the band as 0.
  const WidgetSnapshot reports = ReportsPage(x);
  const QString report = Shown(reports, "RichEdit1");
  const QString bill = Shown(reports, "RichEdit2");
  EXPECT_TRUE(report.contains("Summary:")) << report.toStdString();
  EXPECT_TRUE(report.contains("Edge banding length " + Shown(s, "Label55") + " mm")) << report.toStdString();
  EXPECT_TRUE(bill.contains("Band: 101 " + Shown(s, "Label55") + " * 0;0005 = 0")) << bill.toStdString();
  EXPECT_EQ(x.ShownMessages().size(), 1) << x.ShownMessages().join('|').toStdString();
  EXPECT_TRUE(x.ProgramRunning());
  if (const QByteArray keep = qgetenv("LUMORA_XTEST_SCREENSHOTS"); !keep.isEmpty())
    x.Screenshot(QString::fromLocal8Bit(keep) + "/band_price_report.png", main);
}
