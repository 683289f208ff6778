// Boxes shown during or right after a command take real keys and clicks,
// and a command that fails shows why and leaves the program and the job as
// they were: the real program in a real X server.
#include "support/Files.h"
#include "support/XvfbSession.h"
#include "support/XvfbSteps.h"

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <functional>

namespace {

const QString NotAllPlaced = "Not every part could be placed";

// The job as the two lists show it: every cell of both grids.
std::map<std::tuple<int, int, int>, QString> Lists(const WidgetSnapshot& s) {
  std::map<std::tuple<int, int, int>, QString> cells;
  int grid = 0;
  for (const char* name : {"TableList", "PartList"}) {
    const SeenWidget* view = s.Find(name);
    for (const auto& [key, text] : s.cells)
      if (view && std::get<0>(key) == view->id)
        cells[{grid, std::get<1>(key), std::get<2>(key)}] = text;
    ++grid;
  }
  return cells;
}

// The OK button of the box that is up.
std::optional<SeenWidget> OkButton(const XvfbSession& x) {
  std::optional<SeenWidget> ok;
  x.WaitForWidgets([&](const WidgetSnapshot& s) {
    if (s.activeModal == "0")
      return false;
    for (const SeenWidget& w : s.widgets)
      if (w.className == "QPushButton" && QString(w.text).remove('&') == "OK" && w.enabled) {
        // A button of the modal box: its chain of parents reaches the box.
        for (QString at = w.parent; !at.isEmpty() && at != "0";) {
          if (at == s.activeModal) {
            ok = w;
            return true;
          }
          const auto parent = std::find_if(s.widgets.begin(), s.widgets.end(),
                                           [&](const SeenWidget& p) { return p.id == at; });
          at = parent == s.widgets.end() ? QString() : parent->parent;
        }
      }
    return false;
  });
  return ok;
}

// The program with a job given on its command line, its lists on view.
struct Started {
  SeenWidget automatic;
  WidgetSnapshot before;
};

std::optional<Started> StartWithJob(XvfbSession& x, const char* job, const QStringList& settings = {}) {
  if (!x.WriteFile(QStringLiteral("Projects/job.lmj"), TestData(job)))
    return std::nullopt;
  if (!settings.isEmpty()) {
    QByteArray ini = x.ReadFile("Config/lmox_settings.ini");
    for (const QString& line : settings) {
      const QString key = line.section('=', 0, 0);
      const int at = ini.indexOf("\n" + key.toUtf8() + "=");
      if (at < 0)
        return std::nullopt;
      const int end = ini.indexOf('\n', at + 1);
      ini.replace(at + 1, end - at - 1, line.toUtf8());
    }
    x.WriteFile("Config/lmox_settings.ini", ini);
  }
  if (!x.StartProgram({x.ProgramDir() + "/Projects/job.lmj"}))
    return std::nullopt;
  const auto automatic = x.WaitForWidget("BStartAutoCalculation");
  if (!automatic)
    return std::nullopt;
  const WidgetSnapshot before =
      x.WaitForWidgets([](const WidgetSnapshot& s) { return !s.Cell("PartList", 0, 1).trimmed().isEmpty(); });
  return Started{*automatic, before};
}

// Shows a box with the command, answers it (Return, or a click on OK), and
// checks that the program then takes input, with the job as before when
// `before` is given.
void AnswerBox(XvfbSession& x, const std::function<void()>& command, const QString& expected, bool byClick,
               const WidgetSnapshot* before) {
  const int shown = int(x.ShownMessages().size());
  command();
  const auto text = x.WaitForMessage(expected, shown);
  ASSERT_TRUE(text.has_value()) << "no box with: " << expected.toStdString();
  const QString box = x.WaitForDialog();
  ASSERT_FALSE(box.isEmpty());
  if (byClick) {
    const auto ok = OkButton(x);
    ASSERT_TRUE(ok.has_value());
    ASSERT_TRUE(x.ClickWidget(*ok));
  } else {
    ASSERT_TRUE(x.Key(box, "Return"));
  }
  EXPECT_TRUE(x.WaitForWindowGone(box)) << "the box did not take " << (byClick ? "the click" : "Return");
  EXPECT_TRUE(x.ProgramRunning());
  const WidgetSnapshot after = x.WaitForWidgets([](const WidgetSnapshot& s) { return s.activeModal == "0"; });
  EXPECT_EQ(after.activeModal, "0");
  if (before) {
    EXPECT_EQ(Lists(after), Lists(*before));
  }
}

}  // namespace

TEST(RealWindowBoxes, UnplaceablePartBoxTakesReturnThenAClick) {
  XvfbSession x;
  const auto started = StartWithJob(x, "unplaceable.lmj");
  ASSERT_TRUE(started.has_value()) << x.ProgramOutput().toStdString();
  const auto automatic = [&] { ASSERT_TRUE(x.ClickWidget(started->automatic)); };
  // The second round starts with a click on the main window: it takes
  // input again after the first box.
  AnswerBox(x, automatic, NotAllPlaced, false, &started->before);
  AnswerBox(x, automatic, NotAllPlaced, true, &started->before);
  EXPECT_EQ(x.Widgets().Find("wndProgress"), nullptr) << "the progress window stayed";
}

namespace {
// The edge-band file with the price of band type 101 followed by a
// currency, as a hand edit leaves it: the bill cannot read it.
QByteArray BandsWithUnreadablePrice(const XvfbSession& x) {
  QByteArray bands = x.ReadFile("Config/bands.lmb");
  const int at = bands.indexOf("\n0.0005");
  if (at >= 0)
    bands.replace(at + 1, 6, "0.0005 EUR");
  return bands;
}
const QString UnreadablePrice = "'0.0005 EUR'";
}  // namespace

// The band price is named in a box at every results display; the box takes
// Return, then a click, and the calculation goes through.
TEST(RealWindowBoxes, AnUnreadableBandPriceBoxOfAutomaticTakesReturnThenAClick) {
  XvfbSession x;
  ASSERT_TRUE(x.WriteFile("Config/bands.lmb", BandsWithUnreadablePrice(x)));
  const auto started = StartWithJob(x, "banded.lmj", {"EdgeBanding=1"});
  ASSERT_TRUE(started.has_value()) << x.ProgramOutput().toStdString();
  const auto automatic = [&] { ASSERT_TRUE(x.ClickWidget(started->automatic)); };
  // The lists go into the calculation's order: the same both times.
  AnswerBox(x, automatic, UnreadablePrice, false, nullptr);
  const WidgetSnapshot calculated = x.Widgets();
  EXPECT_TRUE(x.WaitForWidget("ToolButton8").has_value()) << "no result";
  AnswerBox(x, automatic, UnreadablePrice, true, &calculated);
  EXPECT_TRUE(x.WaitForWidget("ToolButton8").has_value()) << "no result";
}

TEST(RealWindowFailures, AFailedRecentOpenKeepsTheJobAndTheProgramEndsNormally) {
  XvfbSession x;
  ASSERT_TRUE(x.WriteFile("Projects/result.lmj", "<?xml version=\"1.0\"?><lmox_root><job><data><tab_sh"));
  const QString recent = x.ProgramDir() + "/Projects/result.lmj";
  const auto started = StartWithJob(x, "unplaceable.lmj", {"EdgeBanding=1", "rp1=" + recent});
  ASSERT_TRUE(started.has_value()) << x.ProgramOutput().toStdString();
  const QString title = x.WindowTitle(x.WaitForWindow("^Lumora"));
  AnswerBox(
      x, [&] { ClickMenu(x, "File1", "recent0"); }, "The project file cannot be read.", false,
      &started->before);
  EXPECT_EQ(x.WindowTitle(x.WaitForWindow("^Lumora")), title);

  // The unchanged job closes without a question, and the settings are
  // written on the way out.
  ClickMenu(x, "File1", "Exit1");
  EXPECT_EQ(x.WaitForProgramEnd(), std::optional<int>(0)) << x.ProgramOutput().toStdString();
  EXPECT_TRUE(x.ReadFile("Config/lmox_settings.ini").contains(("rp1=" + recent).toUtf8()));
}
