#include "app/EntryPoint.h"

#include "app/lmoxMain.h"
#include "diagram/lmoxprnsetup.h"
#include "export/dlgExpHolzher.h"
#include "export/dlgExportDXF.h"
#include "import/dlgImpExcel.h"
#include "labels/dlgCustomLabel.h"
#include "labels/dlgLabelItemSetup.h"
#include "labels/dlgLabelNew.h"
#include "labels/dlgLabelPrint.h"
#include "optimizer/Progress.h"
#include "platform/Application.h"
#include "platform/Exception.h"
#include "project/dlgProperties.h"
#include "settings/dlgBands.h"
#include "settings/dlgSettings.h"

void CreateForms() {
  Application->CreateForm(MainForm);
  Application->CreateForm(Bands);
  Application->CreateForm(ImportExcel);
  Application->CreateForm(cstLabel);
  Application->CreateForm(frmExpHolzher);
  Application->CreateForm(frmLabelItemSetup);
  Application->CreateForm(FSettings);
  Application->CreateForm(ExportDXF);
  Application->CreateForm(frmLabelPrint);
  Application->CreateForm(LabelNew);
  Application->CreateForm(wndProgress);
  Application->CreateForm(PrProp);
  Application->CreateForm(PrnEx);
}

int LumoraMain() {
  try {
    Application->Initialize();
    Application->MainFormOnTaskBar = true;
    Application->Title = "Lumora";
    CreateForms();
    Application->Run();
  } catch (const Exception& e) {
    Application->ShowException(&e);
  } catch (const std::exception& e) {
    Application->ShowException(&e);
  } catch (...) {
    Application->ShowException(QString());
  }
  // The application's end: the forms go before the process does.
  Application->DestroyForms();
  return 0;
}
