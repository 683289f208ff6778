// Fractional inches in the real program: a size typed into the part list,
// one opened from a project and the band types show in sixteenths, each one
// text for one length, and the files keep the exact lengths.
#include "support/Files.h"
#include "support/XvfbSession.h"
#include "support/XvfbSteps.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

namespace {
// The shipped band types as the program writes them in fractional inches:
// 0.4, 1 and 2 mm thick, 20 mm extra length, exactly.
const char* const InchBands =
    "-\r\n0\r\n\r\n0\r\n0\r\n"
    "101\r\n2/127\"\r\n-\r\n100/127\"\r\n0.0127\r\n"
    "102\r\n5/127\"\r\n=\r\n100/127\"\r\n0.03048\r\n"
    "103\r\n10/127\"\r\n#\r\n100/127\"\r\n0.0508\r\n";

// A 96" x 48" sheet and a part typed in the file as 10 5/32" x 8 1/32".
const char* const InchJob = R"(<?xml version="1.0" encoding="UTF-8"?>
<lmox_root>
  <version>1.4</version>
  <type>project</type>
  <author></author>
  <company></company>
  <date_time></date_time>
  <job>
    <measure>4</measure>
    <cover_title></cover_title>
    <client_name></client_name>
    <client_surname></client_surname>
    <client_address></client_address>
    <client_phone></client_phone>
    <client_note></client_note>
    <report/>
    <bill/>
    <price1>0</price1>
    <price2>0</price2>
    <price3>0</price3>
    <data>
      <stats>
        <parts>1</parts>
        <used_parts>0</used_parts>
        <used_sheets>0</used_sheets>
        <part_area></part_area>
        <average_yield></average_yield>
        <last_sheet_yield></last_sheet_yield>
        <cut_length></cut_length>
        <banding_length></banding_length>
      </stats>
      <tab_sheets count="1"><sheet><len>96"</len><wid>48"</wid><qty>1</qty><descr>Ply</descr></sheet></tab_sheets>
      <tab_parts count="1"><part><len>10 5/32"</len><wid>8 1/32"</wid><qty>1</qty><ini>P1</ini><rot>0</rot><bl1 val="-" th="0" sg=""/><bl2 val="-" th="0" sg=""/><bw1 val="-" th="0" sg=""/><bw2 val="-" th="0" sg=""/></part></tab_parts>
      <diagrams>
        <elements count="0"></elements>
        <offcuts count="0"></offcuts>
      </diagrams>
    </data>
  </job>
</lmox_root>
)";

// Clicks a field and types into it in place of its text, then Return.
void TypeInto(XvfbSession& x, const QString& main, const QString& field, const QString& text) {
  const auto seen = x.WaitForWidget(field);
  ASSERT_TRUE(seen.has_value()) << field.toStdString();
  ASSERT_TRUE(x.ClickWidget(*seen));
  ASSERT_TRUE(x.Key(main, "ctrl+a"));
  ASSERT_TRUE(x.Type(main, text));
  ASSERT_TRUE(x.Key(main, "Return"));
}

// Screenshots go where LUMORA_SHOTS names a folder, to be looked at.
void Shot(XvfbSession& x, const char* name, const QString& window = {}) {
  const QString folder = qEnvironmentVariable("LUMORA_SHOTS");
  if (!folder.isEmpty())
    x.Screenshot(QDir(folder).filePath(name), window);
}
}  // namespace

TEST(RealWindowFractionTexts, PartListAndBandDialogShowSixteenthsOfTheExactLengths) {
  XvfbSession x;
  ASSERT_TRUE(x.WriteFile("Config/lmox_settings.ini", "[General]\r\nDimStyle=4\r\n"));
  ASSERT_TRUE(x.WriteFile("Config/bands.lmb", InchBands));
  ASSERT_TRUE(x.WriteFile("Projects/inch.lmj", InchJob));
  ASSERT_TRUE(x.StartProgram({x.ProgramDir() + "/Projects/inch.lmj"}));
  const QString main = x.WaitForWindow("^Lumora");
  ASSERT_FALSE(main.isEmpty()) << x.ProgramOutput().toStdString();

  // A second part typed with real keys, on the half-sixteenths too.
  TypeInto(x, main, "EditPartsIni", "P2");
  TypeInto(x, main, "Edit6", "10 1/32");
  TypeInto(x, main, "Edit7", "15 7/32");
  TypeInto(x, main, "EPartNumber", "1");
  const WidgetSnapshot typed =
      x.WaitForWidgets([](const WidgetSnapshot& s) { return !s.Cell("PartList", 1, 1).isEmpty(); });
  EXPECT_EQ(typed.Cell("PartList", 0, 1), "10 3/16\"");
  EXPECT_EQ(typed.Cell("PartList", 0, 2), "8 1/16\"");
  EXPECT_EQ(typed.Cell("PartList", 1, 1), "10 1/16\"");
  EXPECT_EQ(typed.Cell("PartList", 1, 2), "15 1/4\"");
  Shot(x, "part-list.png", main);

  const auto automatic = x.WaitForWidget("BStartAutoCalculation");
  ASSERT_TRUE(automatic.has_value());
  ASSERT_TRUE(x.ClickWidget(*automatic));
  ASSERT_TRUE(x.WaitForWidget("ToolButton8").has_value()) << "no result";
  EXPECT_TRUE(x.WaitForNoDialog());
  // The diagram on its page, to be looked at.
  if (!qEnvironmentVariable("LUMORA_SHOTS").isEmpty()) {
    x.Click(main, 212, 71);  // the second tab
    x.WaitForWidget("Label7");
    Shot(x, "preview.png", main);
  }

  // The band dialog after a start in fractional inches: sixteenths only.
  ClickMenu(x, "Options1", "Kantiranje1");
  const QString bands = x.WaitForDialog();
  ASSERT_FALSE(bands.isEmpty());
  const WidgetSnapshot grid =
      x.WaitForWidgets([](const WidgetSnapshot& s) { return !s.Cell("StringGrid1", 1, 1).isEmpty(); });
  Shot(x, "bands.png", bands);
  QStringList shown;
  for (int row = 0; row < 6; ++row)
    for (int col : {1, 3})
      shown << grid.Cell("StringGrid1", row, col);
  EXPECT_TRUE(shown.contains("1/16\"")) << shown.join('|').toStdString();
  EXPECT_TRUE(shown.contains("13/16\"")) << shown.join('|').toStdString();
  EXPECT_TRUE(shown.filter(QRegularExpression("/(127|254)\\b")).isEmpty()) << shown.join('|').toStdString();
  ASSERT_TRUE(x.Key(bands, "Escape"));
  EXPECT_TRUE(x.WaitForWindowGone(bands));
  // Nothing was saved: the file keeps its exact lengths.
  EXPECT_EQ(x.ReadFile("Config/bands.lmb"), QByteArray(InchBands));
  EXPECT_TRUE(x.ProgramRunning());
}
