/*
 * Starts the program anew for each test through UiFixture and fixes the settings and language
 * texts that tests rely on. Tests then append rows to the sheet and part lists, let the program
 * calculate, and compare its result tables with what Expect derives from a candidate. Everything
 * goes through f, which is null until SetUp has run. Expect also reads the program's part types
 * and manual sheet size, so it gives useful records only once those are filled.
 */
#pragma once
// The program started for the manual calculation page: lists filled in
// millimetres, known language texts, and what accepting a candidate must
// write into the result tables.
#include "app/lmoxMain.h"
#include "optimizer/Nova.h"
#include "platform/PaintBox.h"
#include "platform/StringGrid.h"
#include "support/UiFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <vector>

class ManualFixture : public UiFixture {
 protected:
  TMainForm* f = nullptr;

  void SetUp() override {
    UiFixture::SetUp();
    StartProgram();
    f = MainForm;
    f->DimStyle = 0;  // mm
    f->BladeWith = 4;
    f->manparam = 0;
    f->ManualDuplicate = false;
    f->PrintDuplicate = true;
    const std::pair<int, const char*> texts[] = {{3, "No sheet takes a part."},
                                                 {4, "Gen "},
                                                 {9, " of "},
                                                 {10, "Last sheet filled."},
                                                 {11, "Nothing remains."},
                                                 {17, "Calculating"},
                                                 {19, "Empty list"},
                                                 {20, "Not all placed."},
                                                 {34, "Yield "},
                                                 {35, "Parts:"}};
    for (const auto& [n, text] : texts)
      f->LanguageTexts[n] = text;
    TakeMessages();
  }

  void AddSheet(const char* length, const char* width, const char* quantity) {
    // Raising the count first makes it the row number too: with a count of 0 the first sheet goes
    // to row 1, and row 0 stays untouched.
    const int row = ++f->SheetRowCount;
    f->TableList->SetCell(1, row, length);
    f->TableList->SetCell(2, row, width);
    f->TableList->SetCell(3, row, quantity);
    f->TableList->SetCell(4, row, "");
  }

  void AddPart(const char* length, const char* width, const char* quantity, const char* noRotate = "0") {
    const int row = ++f->PartRowCount;
    f->PartList->SetCell(1, row, length);
    f->PartList->SetCell(2, row, width);
    f->PartList->SetCell(3, row, quantity);
    f->PartList->SetCell(4, row, "");
    f->PartList->SetCell(5, row, noRotate);
    // Blanking the remaining columns keeps text from an earlier use of the row out of the new
    // part.
    for (int c = 6; c <= 17; ++c)
      f->PartList->SetCell(c, row, "");
  }

  bool PageOpen() const { return f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabManualCalc)); }
  bool TabShown(QWidget* page) const { return f->PageControl1->isTabVisible(f->PageControl1->indexOf(page)); }

  // Pieces and offcuts that accepting candidate c on sheet `serial` adds.
  struct Accepted {
    std::vector<PlacedPartRecord> parts;
    std::vector<OffcutRecord> offcuts;
  };
  // Offcuts come in a fixed order: the candidate's own waste, the strip beyond its length, then
  // the strip beyond its height across the full sheet. For an 800 x 300 candidate on a 1000 x 500
  // sheet the strips are (800, 0)-(1000, 300) and (0, 300)-(1000, 500).
  Accepted Expect(const NovaSolution& c, int32_t serial) const {
    Accepted a;
    for (const NovaPlacedPart& p : c.Parts) {
      // PartId counts from 1, so an id of 0 would index before the table.
      const PartTypeRecord& t = f->PartTypes[p.PartId - 1];
      a.parts.push_back({serial, p.X, p.Y, p.X + (p.Rotated ? t.Width : t.Length),
                         p.Y + (p.Rotated ? t.Length : t.Width), p.Rotated ? 1 : 0, p.PartId, 0, 0});
    }
    for (const WasteRect& w : c.WasteRects)
      a.offcuts.push_back({serial, w.X, w.Y, w.X1, w.Y1});
    // A candidate that reaches the sheet's edge adds no strip, so no offcut of zero width is
    // expected.
    if (c.Length < f->ManualSheetLength)
      a.offcuts.push_back({serial, c.Length, 0, f->ManualSheetLength, c.Height});
    if (c.Height < f->ManualSheetWidth)
      a.offcuts.push_back({serial, 0, c.Height, f->ManualSheetLength, f->ManualSheetWidth});
    return a;
  }

  // The two trailing fields, which Expect sets to 0, are not compared.
  static void ExpectSameParts(const PlacedPartRecord& got, const PlacedPartRecord& want) {
    EXPECT_EQ(got.SheetNo, want.SheetNo);
    EXPECT_EQ(got.X, want.X);
    EXPECT_EQ(got.Y, want.Y);
    EXPECT_EQ(got.X1, want.X1);
    EXPECT_EQ(got.Y1, want.Y1);
    EXPECT_EQ(got.Rotated, want.Rotated);
    EXPECT_EQ(got.PartId, want.PartId);
  }
  static void ExpectSameOffcut(const OffcutRecord& got, const OffcutRecord& want) {
    EXPECT_EQ(got.SheetNo, want.SheetNo);
    EXPECT_EQ(got.X, want.X);
    EXPECT_EQ(got.Y, want.Y);
    EXPECT_EQ(got.X1, want.X1);
    EXPECT_EQ(got.Y1, want.Y1);
  }
};
