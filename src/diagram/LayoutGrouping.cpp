// Groups the used sheets by identical layout.
#include "app/lmoxMain.h"
#include "diagram/LayoutGroupingCore.h"

void TMainForm::GroupLayouts() {
  LayoutGroupingInput in;
  in.usedSheets = UsedSheets;
  in.usedSheetCount = UsedSheetCount;
  in.placedParts = PlacedParts;
  in.placedPartCount = PlacedPartCount;
  in.sheetRowCount = SheetRowCount;
  in.printDuplicate = PrintDuplicate;
  LayoutGroupCount = GroupLayoutsCore(in, LayoutGroups, SheetRowUseCount);
}
