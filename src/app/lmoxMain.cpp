#include "app/lmoxMain.h"

#include "app/Dimension_tools.h"
#include "app/GivenLength.h"
#include "app/LanguageFile.h"
#include "optimizer/Nova.h"
#include "platform/Application.h"
#include "platform/FormatSettings.h"
#include "platform/StyleManager.h"
#include "settings/BandFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

TMainForm* MainForm = nullptr;

// The one manual optimiser lives for the whole process, made before the
// entry point runs; a constructor that throws stops the program there.
NovaOptimizer* NovaSolver = new NovaOptimizer();

namespace {
constexpr int DesignClientWidth = 902;
constexpr int DesignClientHeight = 681;
constexpr int MinWindowWidth = 795;
constexpr int MinWindowHeight = 590;

// Centres a window on the work area of the monitor that holds its top-left
// corner: a restored position only chooses the monitor.
void CentreOnWorkArea(QWidget& window) {
  QScreen* screen = QGuiApplication::screenAt(window.frameGeometry().topLeft());
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  QRect frame = window.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window.move(frame.topLeft());
}
}  // namespace

TMainForm::TMainForm(QWidget* owner) : QMainWindow(owner) {
  // 1. The form's design; OnCreate runs at its end.
  BuildForm();
  FormCreate();
  SetLanguageTextTable(&LanguageTexts);

  // 2. Strings empty, numbers zero: the members' initialisers see to it.
  DotFormatSettings = std::make_unique<TFormatSettings>();

  // 3. The part-row block that both optimisers take; lives with the process.
  OptimizerRows = new OptimizerPartRow[MaxPartRows];
  OptimizerRowCount = 0;

  // 4. Settings, language texts included. A first failure is retried once.
  try {
    LoadSettings();
  } catch (...) {
    LoadSettings();
  }

  // 5. The look named by the settings; a name no style has falls back to
  // the platform's own look instead of ending the start.
  try {
    StyleManager::SetStyle(Theme);
  } catch (const Exception& e) {
    Dialogs::ShowMessage(e.Message);
    Theme = QStringLiteral("Windows");
    StyleManager::SetStyle(Theme);
  }

  // The designed client area lies below the menu bar, which is part of this
  // window here and whose height follows the style.
  resize(DesignClientWidth, DesignClientHeight + MainMenu1->sizeHint().height());

  // 6. A private number format with '.' as decimal separator.
  *DotFormatSettings = FormatSettings::Current();
  DotFormatSettings->DecimalSeparator = QChar('.');

  // 7. Window geometry.
  RestoreWindowGeometry();

  // 8. Pages that only a calculation opens.
  PageControl1->setTabVisible(PageControl1->indexOf(TabManualCalc), false);
  PageControl1->setTabVisible(PageControl1->indexOf(pag3), false);
  PageControl1->setCurrentWidget(TabMain);

  // 9.-11. Counts and run state.
  SheetRowCount = 0;
  PartRowCount = 0;
  PartListTotal = 0;
  SheetListTotal = 0;
  ShowDefaultProjectName();
  PlacedPartCount = 0;
  OffcutCount = 0;
  UsedSheetCount = 0;
  PartTypeCount = 0;
  ManualSheetNo = 1;
  SelectedOffcut = 0;
  HoverOffcut = 0;

  // 12. Target yield of the manual optimiser from its field.
  bool ok = false;
  TargetPercent = Edit15->text().trimmed().toInt(&ok);
  if (!ok)
    TargetPercent = 92;

  // 13.-14.
  BAddSurplus->setEnabled(false);
  TableMinus->setEnabled(false);
  NoRotateAllState = true;

  // 15. Edge-band types, before the command-line project, whose bill prices
  // the banding from them. A band file that cannot be read leaves the table
  // empty and is reported; the window still opens.
  try {
    LoadBandTable();
  } catch (const std::exception& e) {
    const QString path = QDir::toNativeSeparators(BandFile::PathIn(ConfigDir));
    QString reason = QString::fromLocal8Bit(e.what());
    QFile probe(BandFile::PathIn(ConfigDir));
    if (!probe.open(QIODevice::ReadOnly))
      reason = probe.errorString();
    Dialogs::MessageDlg(
        LanguageTexts[28].isEmpty() ? path + ": " + reason : LanguageTexts[28].arg(path, reason),
        Dialogs::Kind::Error, Dialogs::mbOK);
  }

  // 16. The project named on the command line. A failure on the way (a
  // bill that cannot be made of its result) is shown as File > Open shows
  // it; the window opens with what the open left.
  const QStringList args = Application->Arguments();
  if (args.size() > 1 && !args[1].isEmpty()) {
    try {
      OpenProject(false, 1);
    } catch (const std::exception& e) {
      Application->ShowException(&e);
    }
  }
  MarkJobSaved();

  // 17. Default sheet size in the display unit. The fields keep the exact
  // size: a sheet added with it is the default sheet, not its rounded text.
  SetEditLength(Edit2, DefSheetWidth, DimStyle);
  SetEditLength(Edit3, DefSheetHeight, DimStyle);

  // 18. Menus and grid layouts.
  RefreshRecentMenu();
  LayoutPartList();
  LayoutArchiveGrid();
}

TMainForm::~TMainForm() {
  SetLanguageTextTable(nullptr);
  // OptimizerRows and NovaSolver stay until the process ends; SettingsIni
  // belongs to the close handler.
}

void TMainForm::FormCreate() { Application->ShowHint = true; }

void TMainForm::FormShow() {}

void TMainForm::BuildForm() {
  setObjectName("MainForm");
  setWindowTitle("Lumora");
  setMinimumSize(MinWindowWidth, MinWindowHeight);

  BuildMenuAndToolBar();

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  // The five tabs fit the narrowest window in every language; without the
  // scroll buttons the bar is laid out in half the time when a result shows
  // or hides a tab.
  PageControl1->tabBar()->setUsesScrollButtons(false);
  setCentralWidget(PageControl1);
  auto addPage = [this](QWidget*& page, const char* name, const char* caption) {
    page = new QWidget(PageControl1);
    page->setObjectName(name);
    PageControl1->addTab(page, QString::fromUtf8(caption));
  };
  addPage(TabMain, "TabMain", "Unos i statistike");
  addPage(TabManualCalc, "TabManualCalc", "Manuelni alg.");
  addPage(pag3, "pag3", "Pregled i stampanje");
  addPage(pag4, "pag4", "Izvestaji");
  addPage(Arhiva, "Arhiva", "Arhiva");

  // The status bar belongs to the manual calculation page, which places it.
  StatusBar1 = new QStatusBar(TabManualCalc);
  StatusBar1->setObjectName("StatusBar1");

  BuildMainPage();
  BuildManualPage();
  BuildDiagramPage();
  BuildReportPage();
  BuildArchivePage();
  ConnectCalculationCommands();
  ConnectPrintCommands();
}

void TMainForm::RestoreWindowGeometry() {
  if (!frmpos)
    return;
  if (frmstate != 2) {
    move(frmleft, frmtop);
    // Never larger than the work area it is centred on (a size from older
    // settings can be any number): a window wider than the screen would
    // open with its title bar and edges out of reach.
    int width = qMax(frmwidth, MinWindowWidth);
    int height = qMax(frmheight, MinWindowHeight);
    QScreen* screen = QGuiApplication::screenAt(QPoint(frmleft, frmtop));
    if (!screen)
      screen = QGuiApplication::primaryScreen();
    if (screen) {
      const QSize area = screen->availableGeometry().size();
      width = qMin(width, qMax(area.width(), MinWindowWidth));
      height = qMin(height, qMax(area.height(), MinWindowHeight));
    }
    resize(width, height);
  }
  // A window that opens minimised or maximised is not placed when it is
  // shown; its normal place is the centre from the start.
  if (frmstate == 1 || frmstate == 2)
    CentreOnWorkArea(*this);
  switch (frmstate) {
  case 1: setWindowState(Qt::WindowMinimized); break;
  case 2: setWindowState(Qt::WindowMaximized); break;
  default: setWindowState(Qt::WindowNoState); break;  // undefined states open normal
  }
}

void TMainForm::showEvent(QShowEvent* event) {
  if (firstShow) {
    firstShow = false;
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
      CentreOnWorkArea(*this);
    FormShow();
  }
  QMainWindow::showEvent(event);
}

QPoint TMainForm::CentredMessagePos() const {
  return QPoint(x() + width() / 2 - 200, y() + height() / 2 - 100);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Unsaved changes to the job are not dropped without asking.
  if (!MayDropJob()) {
    event->ignore();
    return;
  }
  // A manual run going on stops: the program ends with its main window.
  if (NovaSolver && NovaSolver->IsRunning())
    StopRequested = true;
  FormClose();
  QMainWindow::closeEvent(event);
  // So that it does end, no other window of its stays up, such as the
  // progress window of that run: Qt ends the program when its last window
  // closes, and would take this one for just another.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window != this && window->isVisible())
      window->hide();
}
