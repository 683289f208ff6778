// Reading the language file and writing its texts into the windows.
#include "app/LanguageFile.h"
#include "app/lmoxMain.h"
#include "diagram/lmoxprnsetup.h"
#include "export/dlgExportDXF.h"
#include "import/dlgImpExcel.h"
#include "labels/dlgCustomLabel.h"
#include "labels/dlgLabelItemSetup.h"
#include "labels/dlgLabelNew.h"
#include "labels/dlgLabelPrint.h"
#include "platform/Dialogs.h"
#include "platform/PaintBox.h"
#include "platform/Shell.h"
#include "platform/StringGrid.h"
#include "project/dlgProperties.h"
#include "settings/dlgBands.h"
#include "settings/dlgSettings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

void TMainForm::LoadLanguageFile(const QString& name) {
  // A file that cannot be read throws before any text is stored.
  const LanguageFileResult result =
      ReadLanguageFile(LanguageFilePath(Shell::ProgramDir(), name), LanguageTexts);
  if (!result.Complete)
    Dialogs::MessageDlg(result.Message, Dialogs::Kind::Error, Dialogs::mbOK);
}

void TMainForm::LoadStartLanguage(const QString& name) {
  const QString path = LanguageFilePath(Shell::ProgramDir(), name);
  QString reason;
  try {
    LoadLanguageFile(name);
    return;
  } catch (const std::exception& e) {
    reason = QString::fromLocal8Bit(e.what());
  }
  // The window still opens: in English when the chosen language cannot be
  // read, and with whatever texts exist when English cannot be either.
  QFile probe(path);
  if (!probe.open(QIODevice::ReadOnly))
    reason = probe.errorString();
  if (name != QLatin1String("English")) {
    try {
      LoadLanguageFile(QStringLiteral("English"));
    } catch (const std::exception&) {
    }
  }
  const QString text = LanguageTexts[26].isEmpty()
                           ? QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason)
                           : LanguageTexts[26].arg(QDir::toNativeSeparators(path), reason);
  Dialogs::MessageDlg(text, Dialogs::Kind::Error, Dialogs::mbOK);
}

namespace {

// A tool button that runs a menu item copies the item's tool tip whenever the
// item changes (enabled, checked...), so the hint goes on the item as well.
void SetHint(QToolButton* button, const QString& text) {
  if (QAction* action = button->defaultAction())
    action->setToolTip(text);
  button->setToolTip(text);
}

void SetTabCaption(QTabWidget* pages, QWidget* page, const QString& text) {
  pages->setTabText(pages->indexOf(page), text);
}

void ApplyMainFormTexts(TMainForm& f) {
  const QString* t = f.LanguageTexts;

  // Main menu and pop-up menus.
  f.File1->setTitle(t[74]);
  f.Pocninovo1->setText(t[77]);
  f.Ucitaj1->setText(t[79]);
  f.Dodaj1->setText(t[81]);
  f.Sacuvaj1->setText(t[83]);
  f.SacuvajKao1->setText(t[85]);
  f.Export1->setTitle(t[284]);
  f.toXML->setText(t[286]);
  f.toDXF->setText(t[317]);
  f.Import1->setTitle(t[268]);
  f.fromExcel->setText(t[285]);
  f.fromXML->setText(t[286]);
  f.Detalji1->setText(t[262]);
  f.Print1->setText(t[88]);
  f.PrinterSetup1->setText(t[90]);
  f.Printlabels1->setText(t[384]);
  f.Labelsetup1->setText(t[540]);
  f.Exit1->setText(t[87]);
  f.Options1->setTitle(t[75]);
  f.Settings1->setText(t[91]);
  f.Kantiranje1->setText(t[188]);
  f.Help1->setTitle(t[76]);
  f.Ref1->setText(t[92]);
  f.Homepage1->setText(t[93]);
  f.Deleterow1->setText(t[291]);
  f.Deleterow2->setText(t[291]);

  // Tool bar and file dialogs; the hints after the menu items they follow.
  SetHint(f.ToolButton1, t[78]);
  SetHint(f.ToolButton2, t[80]);
  SetHint(f.ToolButton7, t[82]);
  SetHint(f.ToolButton4, t[84]);
  SetHint(f.ToolButton5, t[86]);
  SetHint(f.ToolButton13, t[263]);
  SetHint(f.ToolButton8, t[89]);
  SetHint(f.ToolButton10, t[245]);
  SetHint(f.SpeedButton1, t[246]);
  f.OpenDialog1.title = t[167];
  f.SaveDialog1.title = t[168];

  // Pages.
  SetTabCaption(f.PageControl1, f.TabMain, t[97]);
  SetTabCaption(f.PageControl1, f.TabManualCalc, t[98]);
  SetTabCaption(f.PageControl1, f.pag3, t[99]);
  SetTabCaption(f.PageControl1, f.pag4, t[100]);
  SetTabCaption(f.PageControl1, f.Arhiva, t[101]);

  // Input page, sheet list. Label15 gets the bare text; the list total is
  // appended by the code that knows it.
  f.Label15->setText(t[130]);
  f.Label2->setText(t[121]);
  f.Label6->setText(t[123]);
  f.Label3->setText(t[122]);
  f.Label1->setText(t[120]);
  for (int c = 1; c <= 4; ++c)
    f.TableList->SetCell(c, 0, t[101 + c]);
  f.BitBtn3->setToolTip(t[174]);
  f.BitBtn1->setToolTip(t[176]);

  // Input page, part list.
  f.Label21->setText(t[131]);
  f.Label11->setText(t[125]);
  f.Label52->setText(t[127]);
  f.Label12->setText(t[129]);
  f.Label10->setText(t[124]);
  f.Label48->setText(t[126]);
  f.Label53->setText(t[128]);
  f.Label42->setText(t[223]);
  for (int c = 1; c <= 5; ++c)
    f.PartList->SetCell(c, 0, t[105 + c]);
  for (int c = 6; c <= 9; ++c)
    f.PartList->SetCell(c, 0, t[178 + c]);
  f.BClearPartsList->setToolTip(t[175]);
  f.BtnPrintPartsList->setToolTip(t[177]);
  f.BitBtn16->setToolTip(t[179]);

  // Input page, calculation and statistics. Label26, 27, 28, 40 and 54 get
  // the bare text; the results display appends units.
  f.BStartAutoCalculation->setText(t[132]);
  f.BtGototManualCalculation->setText(t[133]);
  f.BAddSurplus->setText(t[134]);
  f.TableMinus->setText(t[135]);
  f.Label23->setText(t[50]);
  f.Label24->setText(t[51]);
  f.Label25->setText(t[52]);
  f.Label26->setText(t[53]);
  f.Label27->setText(t[54]);
  f.Label28->setText(t[55]);
  f.Label40->setText(t[56]);
  f.Label54->setText(t[57]);

  // Manual calculation page.
  f.Label36->setText(t[59]);
  f.Label43->setText(t[60]);
  f.Label19->setText(t[61]);
  f.Label20->setText(t[62]);
  f.BtMnCalcStart->setText(t[63]);
  f.BtMnCalcStop->setText(t[64]);
  f.BtMnCalcAccept->setText(t[65]);
  f.Prekini->setText(t[58]);
  f.Label35->setText(t[66]);
  f.Label66->setText(t[71]);
  f.Label67->setText(t[72]);
  f.Label68->setText(t[73]);

  // Preview, reports and archive pages.
  f.BitBtn8->setText(t[68]);
  f.Panel4->setText(t[155]);
  f.Panel5->setText(t[156]);
  f.Label69->setText(t[148]);
  f.Label70->setText(t[149]);
  f.BitBtn18->setText(t[150]);
  f.Label62->setText(t[151]);
  f.Label63->setText(t[152]);
  f.Label64->setText(t[153]);
  f.Label65->setText(t[154]);

  // The part entry row sizes its fields by their captions.
  f.LayoutPartList();

  // A job without a name of its own is named in the new language too.
  if (f.ProjectHasDefaultName)
    f.ShowDefaultProjectName();

  // Font faces, not words: an empty name leaves the font as it was.
  if (!t[113].isEmpty())
    f.PrinterFontName = t[113];
  if (!t[114].isEmpty()) {
    QFont font = f.Image5->font();
    font.setFamily(t[114]);
    f.Image5->setFont(font);
  }
}

// The dialog of a code may not exist yet (the main form applies code 1 while
// it is being built, before any dialog).
template <class Form>
void ApplyTo(Form* form, const QString* texts) {
  if (form)
    form->ApplyTexts(texts);
}

}  // namespace

void TMainForm::ApplyLanguage(int languageFormCode) {
  const QString* texts = LanguageTexts;
  switch (languageFormCode) {
    case 1:
      ApplyMainFormTexts(*this);
      break;
    case 2:
      ApplyTo(FSettings, texts);
      break;
    case 5:
      ApplyTo(ImportExcel, texts);
      break;
    case 6:
      ApplyTo(PrProp, texts);
      break;
    case 7:
      ApplyTo(ExportDXF, texts);
      break;
    case 8:
      ApplyTo(PrnEx, texts);
      break;
    case 9:
      ApplyTo(Bands, texts);
      break;
    case 10:
      ApplyTo(cstLabel, texts);
      break;
    case 11:
      ApplyTo(frmLabelItemSetup, texts);
      break;
    case 12:
      ApplyTo(frmLabelPrint, texts);
      break;
    case 13:
      ApplyTo(LabelNew, texts);
      break;
    default:
      break;  // no window has this code
  }
}
