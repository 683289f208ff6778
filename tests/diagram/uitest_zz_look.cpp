// throwaway: prints for looking at
#include "app/lmoxMain.h"
#include "diagram/lmoxprnsetup.h"
#include "platform/Printer.h"
#include "platform/StringGrid.h"
#include "support/UiFixture.h"
#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QPrintDialog>
// Selecting the old text first makes the typed characters replace it, and simulated key events let
// the field's own input handling run.
static void Type(QLineEdit* field, const QString& text) { field->setFocus(); field->selectAll(); QTest::keyClicks(field, text); }
class Look : public UiFixture {};
TEST_F(Look, Print) {
  StartProgram();
  TMainForm& f = *MainForm;
  f.show(); f.AutoSeed = 20261212; f.autoparam = 0; f.BladeWith = 40; f.PrintDuplicate = true;
  // Return goes to the fourth field only once all four are filled, so whatever handles that key
  // sees the complete row.
  auto sheet = [&](const char* d, const char* l, const char* w, const char* q) { Type(f.Edit1, d); Type(f.Edit2, l); Type(f.Edit3, w); Type(f.Edit4, q); QTest::keyClick(f.Edit4, Qt::Key_Return); };
  auto part = [&](const char* ini, const char* l, const char* w, const char* q) { Type(f.EditPartsIni, ini); Type(f.Edit6, l); Type(f.Edit7, w); Type(f.EPartNumber, q); QTest::keyClick(f.EPartNumber, Qt::Key_Return); };
  sheet("Oak 18", "2800", "2070", "4"); sheet("Birch 12", "2440", "1220", "2");
  part("SD", "720", "560", "10"); part("TOP", "1800", "600", "3"); part("SH", "764", "300", "16"); part("BK", "1196", "250", "5");
  f.BStartAutoCalculation->click();
  f.CoverTitle = "Kitchen cabinets"; f.ClientName = "Ann"; f.ClientSurname = "Smith"; f.ClientAddress1 = "Road 5"; f.ClientAddress2="Town"; f.ClientPhone="555 1234"; f.Author="Bob";
  f.ProjectPath = "/home/u/Projects/kitchen.lmj";
  f.PageControl1->setCurrentWidget(f.pag3); QTest::qWait(100);
  for (int mode = 0; mode < 3; ++mode) {
    // The path has to be set before Print1Click; the pass with mode 1 gets /tmp/look/mode1.pdf, so
    // no pass reuses another's file.
    qputenv("LUMORA_PRINT_TO_PDF", QString("/tmp/look/mode%1.pdf").arg(mode).toUtf8());
    f.PrintCover = mode == 0; f.PrintReport = mode == 0;
    // Both lambdas copy mode because the handler stays installed after the loop variable is gone;
    // a print request raised by the later button clicks would still check button 2.
    answer = [&, mode](const Dialogs::Request& r) { Dialogs::Response x; if (r.kind == Dialogs::Kind::Print) x.interact = [mode](QDialog*) { PrnEx->RadioGroup1Items->button(mode)->setChecked(true); return Dialogs::mrOk; }; return x; };
    f.Print1Click();
  }
  qputenv("LUMORA_PRINT_TO_PDF", "/tmp/look/sheets.pdf"); f.BitBtn1->click();
  qputenv("LUMORA_PRINT_TO_PDF", "/tmp/look/parts.pdf"); f.BtnPrintPartsList->click();
  qputenv("LUMORA_PRINT_TO_PDF", "/tmp/look/bill.pdf"); f.StampajCene->click();
  // The environment belongs to the whole process, so clearing the variable keeps later tests from
  // inheriting this path.
  qunsetenv("LUMORA_PRINT_TO_PDF");
  printf("groups %d messages: %s\n", f.LayoutGroupCount, qPrintable(TakeMessages().join(" | ")));
}
#include "diagram/PrintDialogEx.h"
TEST_F(Look, Dialog) {
  StartProgram();
  TPrintDialogEx dialog(MainForm);
  dialog.SetExtraPanel(PrnEx);
  dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection);
  dialog.setMinMax(1, 4); dialog.setFromTo(1, 1);
  // show() returns at once, unlike exec(), so the test can go on to grab the dialog after 200 ms
  // of event handling.
  dialog.show(); QTest::qWait(200);
  dialog.grab().save("/tmp/look/dialog.png");
  // Growing from the current size gives a second picture that shows where the layout puts the
  // extra room.
  dialog.resize(dialog.width() + 100, dialog.height() + 80); QTest::qWait(100);
  dialog.grab().save("/tmp/look/dialog2.png");
  printf("panel %d x %d\n", PrnEx->width(), PrnEx->height());
}
