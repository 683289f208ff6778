// The main menu, the tool bar and the commands that belong to the window.
#include "app/lmoxMain.h"
#include "export/dlgExportDXF.h"
#include "import/dlgImpExcel.h"
#include "labels/dlgCustomLabel.h"
#include "labels/dlgLabelPrint.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "project/dlgProperties.h"
#include "settings/dlgBands.h"
#include "settings/dlgSettings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {
QAction* AddItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& key = {}) {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  a->setObjectName(name);
  if (!key.isEmpty())
    a->setShortcut(key);
  return a;
}
QAction* AddSeparator(QMenu* menu, const char* name) {
  QAction* a = menu->addSeparator();
  a->setObjectName(name);
  return a;
}
}  // namespace

void TMainForm::BuildMenuAndToolBar() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName("MainMenu1");
  QStyle* st = QApplication::style();

  File1 = MainMenu1->addMenu("File");
  File1->setObjectName("File1");
  Pocninovo1 = AddItem(File1, "Pocninovo1", "Nov projekat", QKeySequence("Ctrl+N"));
  Pocninovo1->setIcon(st->standardIcon(QStyle::SP_FileIcon));
  AddSeparator(File1, "N1");
  Ucitaj1 = AddItem(File1, "Ucitaj1", "Ucitaj projekat", QKeySequence("Ctrl+O"));
  Ucitaj1->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
  Dodaj1 = AddItem(File1, "Dodaj1", "Dodaj projekat");
  Dodaj1->setIcon(st->standardIcon(QStyle::SP_FileDialogNewFolder));
  Sacuvaj1 = AddItem(File1, "Sacuvaj1", "Sacuvaj projekat", QKeySequence("Ctrl+S"));
  Sacuvaj1->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
  SacuvajKao1 = AddItem(File1, "SacuvajKao1", "Sacuvaj projekat kao..");
  SacuvajKao1->setIcon(st->standardIcon(QStyle::SP_DriveFDIcon));
  Export1 = File1->addMenu("Export to");
  Export1->setObjectName("Export1");
  toXML = AddItem(Export1, "toXML", "XML file");
  toDXF = AddItem(Export1, "toDXF", "DXF file");
  toHolzher = AddItem(Export1, "toHolzher", "Holzher (Experimental)");
  toHolzher->setEnabled(false);
  Import1 = File1->addMenu("Import from");
  Import1->setObjectName("Import1");
  fromExcel = AddItem(Import1, "fromExcel", "Excel file");
  fromXML = AddItem(Import1, "fromXML", "XML file");
  AddSeparator(File1, "N7");
  Detalji1 = AddItem(File1, "Detalji1", "Detalji o projektu");
  Detalji1->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
  AddSeparator(File1, "N5");
  Print1 = AddItem(File1, "Print1", "Print...", QKeySequence("Ctrl+P"));
  Print1->setEnabled(false);
  Print1->setIcon(st->standardIcon(QStyle::SP_FileDialogContentsView));
  PrinterSetup1 = AddItem(File1, "PrinterSetup1", "Printer Setup");
  Printlabels1 = AddItem(File1, "Printlabels1", "Print labels");
  Labelsetup1 = AddItem(File1, "Labelsetup1", "Label setup");
  N6 = AddSeparator(File1, "N6");
  QAction** recents[] = {&recent0, &recent1, &recent2, &recent3, &recent4};
  for (int i = 0; i < RecentFileCount; ++i) {
    *recents[i] = AddItem(File1, qPrintable(QString("recent%1").arg(i)), "");
    (*recents[i])->setVisible(false);
    connect(*recents[i], &QAction::triggered, this, [this, i] { RecentClick(i); });
  }
  N6->setVisible(false);
  AddSeparator(File1, "N2");
  Exit1 = AddItem(File1, "Exit1", "Exit");

  Options1 = MainMenu1->addMenu("Options");
  Options1->setObjectName("Options1");
  Settings1 = AddItem(Options1, "Settings1", "Settings");
  Settings1->setIcon(st->standardIcon(QStyle::SP_ComputerIcon));
  Kantiranje1 = AddItem(Options1, "Kantiranje1", "Kantiranje");

  Help1 = MainMenu1->addMenu("Help");
  Help1->setObjectName("Help1");
  Ref1 = AddItem(Help1, "Ref1", "Lumora reference", QKeySequence(Qt::Key_F1));
  AddSeparator(Help1, "N4");
  Homepage1 = AddItem(Help1, "Homepage1", "Lumora homepage");

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  Deleterow1 = AddItem(PopupMenu1, "Deleterow1", "Delete row");
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName("PopupMenu2");
  Deleterow2 = AddItem(PopupMenu2, "Deleterow2", "Delete row");

  connect(Pocninovo1, &QAction::triggered, this, [this] { Pocninovo1Click(); });
  connect(Ucitaj1, &QAction::triggered, this, [this] { Ucitaj1Click(); });
  connect(Dodaj1, &QAction::triggered, this, [this] { Dodaj1Click(); });
  connect(Sacuvaj1, &QAction::triggered, this, [this] { Sacuvaj1Click(); });
  connect(SacuvajKao1, &QAction::triggered, this, [this] { SacuvajKao1Click(); });
  connect(toXML, &QAction::triggered, this, [this] { toXMLClick(); });
  // Commands that read the lists end a cell's editing first; the project
  // commands see to it themselves.
  const auto readingLists = [this](void (TMainForm::*command)()) {
    return [this, command] {
      if (EndListEdits())
        (this->*command)();
    };
  };
  connect(toDXF, &QAction::triggered, this, readingLists(&TMainForm::toDXFClick));
  connect(toHolzher, &QAction::triggered, this, readingLists(&TMainForm::toHolzherClick));
  // The saw job is made from a result: offered while the diagram page shows one.
  connect(Export1, &QMenu::aboutToShow, this,
          [this] { toHolzher->setEnabled(PageControl1->isTabVisible(PageControl1->indexOf(pag3))); });
  connect(fromExcel, &QAction::triggered, this, [this] { fromExcelClick(); });
  connect(fromXML, &QAction::triggered, this, [this] { fromXMLClick(); });
  connect(Detalji1, &QAction::triggered, this, [this] { Detalji1Click(); });
  connect(Print1, &QAction::triggered, this, readingLists(&TMainForm::Print1Click));
  connect(PrinterSetup1, &QAction::triggered, this, [this] { PrinterSetup1Click(); });
  connect(Printlabels1, &QAction::triggered, this, readingLists(&TMainForm::Printlabels1Click));
  connect(Labelsetup1, &QAction::triggered, this, [this] { Labelsetup1Click(); });
  connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
  connect(Settings1, &QAction::triggered, this, [this] { Settings1Click(); });
  connect(Kantiranje1, &QAction::triggered, this, [this] { Kantiranje1Click(); });
  connect(Ref1, &QAction::triggered, this, [this] { Ref1Click(); });
  connect(Homepage1, &QAction::triggered, this, [this] { Homepage1Click(); });

  // The tool bar: buttons that run their menu items.
  CoolBar1 = addToolBar("CoolBar1");
  CoolBar1->setObjectName("CoolBar1");
  CoolBar1->setMovable(false);
  ToolBar1 = CoolBar1;
  auto tool = [this](QToolButton*& b, const char* name, QAction* action) {
    b = new QToolButton(ToolBar1);
    b->setObjectName(name);
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->addWidget(b);
  };
  tool(ToolButton1, "ToolButton1", Pocninovo1);
  tool(ToolButton2, "ToolButton2", Ucitaj1);
  ToolBar1->addSeparator();
  tool(ToolButton7, "ToolButton7", Dodaj1);
  ToolBar1->addSeparator();
  tool(ToolButton4, "ToolButton4", Sacuvaj1);
  tool(ToolButton5, "ToolButton5", SacuvajKao1);
  ToolBar1->addSeparator();
  // The print button keeps its own enabled state beside Print1's.
  ToolButton8 = new QToolButton(ToolBar1);
  ToolButton8->setObjectName("ToolButton8");
  ToolButton8->setIcon(Print1->icon());
  ToolButton8->setEnabled(false);
  connect(ToolButton8, &QToolButton::clicked, this, readingLists(&TMainForm::Print1Click));
  ToolBar1->addWidget(ToolButton8);
  tool(ToolButton13, "ToolButton13", Detalji1);
  ToolBar1->addSeparator();
  SpeedButton1 = new QToolButton(ToolBar1);
  SpeedButton1->setObjectName("SpeedButton1");
  SpeedButton1->setIcon(st->standardIcon(QStyle::SP_ArrowDown));
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  ToolBar1->addWidget(SpeedButton1);
  ToolBar1->addSeparator();
  tool(ToolButton10, "ToolButton10", Settings1);
}

void TMainForm::toDXFClick() { Dialogs::ShowModal(ExportDXF); }
void TMainForm::fromExcelClick() { Dialogs::ShowModal(ImportExcel); }
void TMainForm::SpeedButton1Click() { fromExcelClick(); }
void TMainForm::Detalji1Click() { Dialogs::ShowModal(PrProp); }
void TMainForm::PrinterSetup1Click() {
  // The menu item's text without its ellipsis is the title.
  QString title = LanguageTexts[90];
  while (title.endsWith(QLatin1Char('.')))
    title.chop(1);
  Dialogs::PrinterSetup(title, LanguageTexts[65]);
}
void TMainForm::Printlabels1Click() { Dialogs::ShowModal(frmLabelPrint); }
void TMainForm::Labelsetup1Click() { Dialogs::ShowModal(cstLabel); }
void TMainForm::Settings1Click() { Dialogs::ShowModal(FSettings); }

void TMainForm::Kantiranje1Click() {
  Dialogs::ShowModal(Bands);
  // A band file that cannot be read is reported, not carried out of the
  // menu's event.
  try {
    LoadBandTable();
  } catch (const std::exception& e) {
    Application->ShowException(&e);
  }
}

// Exit closes the window the normal way, so the settings are written.
void TMainForm::Exit1Click() { close(); }

QString TMainForm::HelpFilePath() const {
  const QString file = Language == QLatin1String("Espanol") ? "lmox_help_esp.html" : "lmox_help_eng.html";
  return Shell::ProgramDir() + "/Help/" + file;
}

void TMainForm::Ref1Click() {
  const QString page = HelpFilePath();
  // The page is there but nothing can show it: say where it is, so the user
  // can open it by hand. The launcher's verdict may come later.
  const auto noProgram = [page] {
    if (MainForm)
      Dialogs::ShowMessage(MainForm->LanguageTexts[585].arg(QDir::toNativeSeparators(page)));
  };
  if (Shell::OpenDocument(page, noProgram))
    return;
  if (QFileInfo::exists(page))
    noProgram();
  else
    Dialogs::ShowMessage(LanguageTexts[205]);
}

// There is no web site: the home-page command opens the local help page.
void TMainForm::Homepage1Click() { Ref1Click(); }
