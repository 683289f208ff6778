// Groups the used sheets by identical layout, and the print command.
#include "app/lmoxMain.h"
#include "diagram/LayoutGroupingCore.h"
#include "platform/Dialogs.h"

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

void TMainForm::Print1Click() {
  if (LayoutGroupCount == 0) {
    Dialogs::ShowMessage("Nothing to print!");
    return;
  }
  GroupLayouts();
}
