// Groups the used sheets by identical layout.
#include "app/lmoxMain.h"
#include "diagram/LayoutGroupingCore.h"

void TMainForm::GroupLayouts() {
  // A sheet counts for the row it still comes from, none when its row has
  // gone or changed since the calculation.
  const std::vector<UsedSheetRecord> sheets = ResultSheets();
  LayoutGroupingInput in;
  in.usedSheets = sheets.data();
  in.usedSheetCount = int32_t(sheets.size());
  in.placedParts = PlacedParts;
  in.placedPartCount = PlacedPartCount;
  in.sheetRowCount = SheetRowCount;
  in.printDuplicate = PrintDuplicate;
  LayoutGroupCount = GroupLayoutsCore(in, LayoutGroups, SheetRowUseCount);
}
