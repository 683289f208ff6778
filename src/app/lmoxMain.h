#pragma once
// The main window. It owns the whole job: the two lists, the result tables,
// the settings, the language texts and the edge-band types. Its methods live
// in the folder of the subsystem they belong to.
#include "app/ProjectDetails.h"
#include "optimizer/ResultTables.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettingsFwd.h"
#include "platform/PendingText.h"

#include <QByteArray>
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct OptimizerInput;
namespace BandFile {
struct Contents;
}
struct SettingsValues;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class QToolBar;
class QToolButton;
class QWidget;
class QProgressBar;
class TStringGrid;
class TDriveComboBox;
class TDirectoryListBox;
class TFileListBox;
class TPaintBox;
class TIniFile;
class NovaOptimizer;

class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* owner);
  ~TMainForm() override;

  // --- Components of the form (designer names) ---
  QMenuBar* MainMenu1 = nullptr;
  QToolBar* CoolBar1 = nullptr;  // the tool bar strip; ToolBar1 lives in it
  QToolBar* ToolBar1 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabMain = nullptr;
  QWidget* TabManualCalc = nullptr;
  QWidget* pag3 = nullptr;
  QWidget* pag4 = nullptr;
  QWidget* Arhiva = nullptr;
  QStatusBar* StatusBar1 = nullptr;

  // Main menu (menus are QMenu, items QAction)
  QMenu* File1 = nullptr;
  QAction* Pocninovo1 = nullptr;
  QAction* Ucitaj1 = nullptr;
  QAction* Dodaj1 = nullptr;
  QAction* Sacuvaj1 = nullptr;
  QAction* SacuvajKao1 = nullptr;
  QMenu* Export1 = nullptr;
  QAction* toXML = nullptr;
  QAction* toDXF = nullptr;
  QAction* toHolzher = nullptr;
  QMenu* Import1 = nullptr;
  QAction* fromExcel = nullptr;
  QAction* fromXML = nullptr;
  QAction* Detalji1 = nullptr;
  QAction* Print1 = nullptr;
  QAction* PrinterSetup1 = nullptr;
  QAction* Printlabels1 = nullptr;
  QAction* Labelsetup1 = nullptr;
  QAction* N6 = nullptr;
  QAction* recent0 = nullptr;
  QAction* recent1 = nullptr;
  QAction* recent2 = nullptr;
  QAction* recent3 = nullptr;
  QAction* recent4 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* Options1 = nullptr;
  QAction* Settings1 = nullptr;
  QAction* Kantiranje1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* Ref1 = nullptr;
  QAction* Homepage1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* Deleterow1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QAction* Deleterow2 = nullptr;

  // Tool bar
  QToolButton* ToolButton1 = nullptr;
  QToolButton* ToolButton2 = nullptr;
  QToolButton* ToolButton7 = nullptr;
  QToolButton* ToolButton4 = nullptr;
  QToolButton* ToolButton5 = nullptr;
  QToolButton* ToolButton13 = nullptr;
  QToolButton* ToolButton8 = nullptr;
  QToolButton* ToolButton10 = nullptr;
  QToolButton* SpeedButton1 = nullptr;

  // Non-visual components
  Dialogs::FileDialogOptions OpenDialog1;
  Dialogs::FileDialogOptions SaveDialog1;

  // Input page: sheet entry and list
  QWidget* panMainSheet = nullptr;
  QLabel* Label15 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label6 = nullptr;
  QLineEdit* Edit1 = nullptr;  // sheet description
  QLineEdit* Edit2 = nullptr;  // sheet length
  QLineEdit* Edit3 = nullptr;  // sheet width
  QLineEdit* Edit4 = nullptr;  // sheet quantity
  TStringGrid* TableList = nullptr;
  QPushButton* BitBtn3 = nullptr;  // clear the sheet list
  QPushButton* BitBtn1 = nullptr;  // print the sheet list

  // Input page: part entry and list
  QWidget* panMainPart = nullptr;
  QLabel* Label21 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* Label11 = nullptr;
  QLabel* Label12 = nullptr;
  QLabel* Label42 = nullptr;
  QLabel* Label48 = nullptr;
  QLabel* Label52 = nullptr;
  QLabel* Label53 = nullptr;
  QLineEdit* EditPartsIni = nullptr;  // part initials
  QLineEdit* Edit6 = nullptr;         // part length
  QLineEdit* Edit7 = nullptr;         // part width
  QLineEdit* EPartNumber = nullptr;   // part quantity
  QLineEdit* Edit16 = nullptr;        // banded length edges
  QLineEdit* Edit17 = nullptr;        // banded width edges
  QComboBox* ComboBox2 = nullptr;     // band type of the entry row
  QLabel* Image13 = nullptr;          // the "x" between length and width
  TStringGrid* PartList = nullptr;
  QComboBox* ComboBox1 = nullptr;  // band-type editor over a band cell
  QCheckBox* CheckBox1 = nullptr;  // never shown
  QPushButton* BClearPartsList = nullptr;
  QPushButton* BtnPrintPartsList = nullptr;
  QPushButton* BitBtn16 = nullptr;  // no-rotate flag for all parts

  // Input page: calculation, stock updates and statistics
  QPushButton* BStartAutoCalculation = nullptr;
  QPushButton* BtGototManualCalculation = nullptr;
  QPushButton* BAddSurplus = nullptr;
  QPushButton* TableMinus = nullptr;
  QLabel* Label23 = nullptr;
  QLabel* Label24 = nullptr;
  QLabel* Label25 = nullptr;
  QLabel* Label26 = nullptr;
  QLabel* Label27 = nullptr;
  QLabel* Label28 = nullptr;
  QLabel* Label40 = nullptr;
  QLabel* Label54 = nullptr;
  // Statistics values beside their titles (design caption "---")
  QLabel* Label34 = nullptr;
  QLabel* Label33 = nullptr;
  QLabel* Label32 = nullptr;
  QLabel* Label31 = nullptr;
  QLabel* Label30 = nullptr;
  QLabel* Label29 = nullptr;
  QLabel* Label41 = nullptr;
  QLabel* Label55 = nullptr;

  // Manual calculation page
  QLabel* Label36 = nullptr;
  QLabel* Label43 = nullptr;
  QLabel* Label19 = nullptr;
  QLabel* Label20 = nullptr;
  QLabel* Label35 = nullptr;
  QLabel* Label66 = nullptr;
  QLabel* Label67 = nullptr;
  QLabel* Label68 = nullptr;
  QLineEdit* Edit12 = nullptr;  // alpha
  QLineEdit* Edit15 = nullptr;  // target percent, designed "92"
  QPushButton* BtMnCalcStart = nullptr;
  QPushButton* BtMnCalcStop = nullptr;
  QPushButton* BtMnCalcAccept = nullptr;
  QPushButton* Prekini = nullptr;
  QLabel* Label37 = nullptr;         // Serial of the current sheet
  QLabel* Label38 = nullptr;         // its length
  QLabel* Label8 = nullptr;          // "x"
  QLabel* Label4 = nullptr;          // its width
  QPushButton* BitBtn12 = nullptr;   // alpha +0.001
  QPushButton* BitBtn13 = nullptr;   // alpha +0.005
  QPushButton* BitBtn14 = nullptr;   // alpha +0.010
  QLineEdit* Edit13 = nullptr;       // hidden candidate limit "40000"
  QLineEdit* Edit14 = nullptr;       // position of the shown candidate
  QScrollBar* ScrollBar1 = nullptr;  // chooses the candidate
  TPaintBox* Image3 = nullptr;       // candidate preview
  QWidget* Panel3 = nullptr;         // "sheet finished" notice over the preview
  QLabel* StatusPanels[5] = {};      // panels 0 to 4 of StatusBar1

  // Preview page
  QPushButton* BitBtn8 = nullptr;
  TPaintBox* Image5 = nullptr;
  // Initial font face of the printer's canvas (the diagram's is Image5's font).
  QString PrinterFontName;
  QScrollBar* ScrollBar2 = nullptr;
  QWidget* panViewCtrl = nullptr;
  QWidget* panViewDiagram = nullptr;
  QLabel* Label39 = nullptr;  // number of the layout shown
  QLabel* Label7 = nullptr;   // title line of the layout
  QLabel* Label44 = nullptr;  // sizes of the item under the mouse

  // Reports page
  QLabel* Panel4 = nullptr;
  QLabel* Panel5 = nullptr;
  // The report and the bill: their text is made when first needed.
  TextBoxRef RichEdit1;
  TextBoxRef RichEdit2;
  QPushButton* Stampaj = nullptr;      // print the report
  QPushButton* BitBtn9 = nullptr;      // clear the report
  QPushButton* StampajCene = nullptr;  // print the bill
  QPushButton* BitBtn19 = nullptr;     // clear the bill

  // Archive page
  QLabel* Label69 = nullptr;
  QLabel* Label70 = nullptr;
  QLabel* Label62 = nullptr;
  QLabel* Label63 = nullptr;
  QLabel* Label64 = nullptr;
  QLabel* Label65 = nullptr;
  QPushButton* BitBtn18 = nullptr;
  TStringGrid* StringGrid3 = nullptr;
  QWidget* panArchiveBrowse = nullptr;
  TDriveComboBox* DriveComboBox1 = nullptr;
  TDirectoryListBox* DirectoryListBox1 = nullptr;
  TFileListBox* FileListBox1 = nullptr;  // hidden: the files the scan reads
  QLineEdit* Edit18 = nullptr;           // name filter
  QTextEdit* ArhMemo = nullptr;          // hidden: the printout's text
  QPushButton* BitBtn17 = nullptr;       // hidden: runs the scan
  QWidget* panArchiveMain = nullptr;
  QLabel* Label16 = nullptr;  // "Total:"
  QLabel* Label17 = nullptr;  // the grand total

  // --- Job data ---
  // Number format with '.' as decimal separator (alpha value, band prices).
  std::unique_ptr<TFormatSettings> DotFormatSettings;
  // Settings fields, named after their keys.
  QString SoundPath;
  QString LanguageTexts[LanguageTextCount];
  // Layout groups of the last result.
  LayoutGroupRecord LayoutGroups[MaxLayoutGroups] = {};
  int32_t LayoutGroupCount = 0;
  int32_t PrnCounter = 0;
  int32_t SheetRowUseCount[MaxSheetRows + 1] = {};
  int32_t CandidateMax = 0;
  QString ConfigDir;
  bool NotificationSound = false;
  // Rows entered in the two lists.
  int32_t SheetRowCount = 0;
  int32_t PartRowCount = 0;
  // More settings.
  bool EdgeBanding = false;
  QString Language;
  float Price1 = 0;
  float Price2 = 0;
  float Price3 = 0;
  float Price4 = 0;
  int32_t UsableOffcutMinLength = 0;
  int32_t UsableOffcutMinWidth = 0;
  int32_t NADMERA = 0;
  int32_t DimStyle = 0;
  // The display unit this copy last read from or wrote to the settings
  // file. Another copy of the program may store another one meanwhile.
  int32_t DimStyleStored = -1;
  // Every setting as this copy last read it from the settings file or wrote
  // it there: the close writes only what differs, so what another copy of
  // the program wrote meanwhile stays.
  std::shared_ptr<SettingsValues> SettingsStored;
  // Stores the display unit in the settings file at once (nothing without a
  // settings file); throws when it cannot be written.
  void StoreDisplayUnit(int32_t unit);
  int32_t AreaStyle = 0;
  int32_t DefSheetWidth = 0;
  int32_t DefSheetHeight = 0;
  QString CompanyName;
  QString CompanyDetails;
  QString DateFormat;
  int32_t LayoutSrafura = 0;
  bool LoadSema = false;
  bool LoadReport = false;
  uint16_t BladeWith = 0;
  QString Theme;
  // Edge-band types: code, thickness text, third value, extra length, price, unused.
  QString BandTable[MaxBandTypes][6];
  // The unit BandTable's lengths were read in; the display unit may have
  // been set since without the table being read again.
  int32_t BandTableUnit = -1;
  // The fingerprint of the band file whose unknown unit was last told, so
  // that reloading the same file tells it no more.
  QByteArray BandFileUnitTold;
  QString RecentFiles[RecentFileCount];
  int32_t PartListTotal = 0;
  int32_t SheetListTotal = 0;
  bool XlConvComma = false;
  int32_t XlAutoPref = 0;
  bool XlAppend = false;
  // Project details.
  QString CoverTitle;
  QString Author;
  QString ClientName;
  QString ClientSurname;
  QString ClientAddress1;
  QString ClientAddress2;
  QString ClientAddress3;
  QString ClientPhone;
  QString ClientNote;
  ProjectDetails Details() const {
    return {CoverTitle,     Author,         ClientName,  ClientSurname, ClientAddress1,
            ClientAddress2, ClientAddress3, ClientPhone, ClientNote};
  }
  QString ProjectPath;
  QString DefFont;
  int32_t StatFontSize = 0;
  bool PrintCover = false;
  bool PrintReport = false;
  bool PrintDuplicate = false;
  bool ManualDuplicate = false;
  // Window geometry.
  int32_t frmtop = 0;
  int32_t frmleft = 0;
  int32_t frmwidth = 0;
  int32_t frmheight = 0;
  int32_t frmstate = 0;
  bool frmpos = false;
  int32_t manparam = 0;
  int32_t autoparam = 0;
  QString CellTextBeforeEdit;
  bool NoRotateAllState = true;
  // Result tables of the last calculation.
  PlacedPartRecord PlacedParts[MaxPlacedParts] = {};
  OffcutRecord Offcuts[MaxOffcuts] = {};
  UsedSheetRecord UsedSheets[MaxUsedSheets] = {};
  // The used sheets of the result, each linked to its sheet list row only
  // while that row still holds a sheet of its size (SheetRow 0 otherwise):
  // taking used sheets off the stock, deleting or editing a row leaves the
  // result cut from sheets the list no longer shows.
  std::vector<UsedSheetRecord> ResultSheets() const;
  PartTypeRecord PartTypes[MaxPartRows] = {};
  int32_t PlacedPartCount = 0;
  int32_t OffcutCount = 0;
  int32_t UsedSheetCount = 0;
  int32_t PartTypeCount = 0;
  // Manual calculation state.
  int32_t ManualSheetNo = 1;
  int32_t PartsToPlace = 0;
  int32_t ManualSheetLength = 0;
  int32_t ManualSheetWidth = 0;
  int32_t OptimizerRowCount = 0;
  int32_t PartsRemaining = 0;
  OptimizerPartRow* OptimizerRows = nullptr;  // block of MaxPartRows, never freed
  int32_t LegacySheetRows = 0;
  int32_t LegacyPartRows = 0;
  float Alpha = 0;
  int32_t MaxCombinations = 0;
  int32_t TargetPercent = 0;
  bool StopRequested = false;
  bool ManualRunning = false;
  // Diagram view state.
  int32_t SelectedOffcut = 0;
  int32_t HoverOffcut = 0;

  // --- Start-up (app) ---
  void FormCreate();
  void FormShow();
  void RestoreWindowGeometry();
  // Message position: centred over the main window.
  QPoint CentredMessagePos() const;

  // --- Menu and tool-bar commands (app) ---
  void Pocninovo1Click();
  void Ucitaj1Click();
  void Dodaj1Click();
  void Sacuvaj1Click();
  void SacuvajKao1Click();
  void toXMLClick();
  void toDXFClick();
  void fromExcelClick();
  void SpeedButton1Click();
  void fromXMLClick();
  void Detalji1Click();
  void Print1Click();
  void PrinterSetup1Click();
  void Printlabels1Click();
  void Labelsetup1Click();
  void RecentClick(int index);
  void Exit1Click();
  void Settings1Click();
  void Kantiranje1Click();
  void Ref1Click();
  void Homepage1Click();
  QString HelpFilePath() const;

  // --- Language (app) ---
  // Reads <program folder>/Lang/<name>.lmt into LanguageTexts; a missing
  // file throws EFileError and changes no text.
  void LoadLanguageFile(const QString& name);
  // At start: a language file that cannot be read is reported, and the
  // window opens with the English texts.
  void LoadStartLanguage(const QString& name);
  void ApplyLanguage(int languageFormCode);

  // --- Settings file (settings) ---
  void LoadSettings();
  void FormClose();
  // StatFontSize on the report and bill boxes (the default for a size no
  // font has).
  void ApplyReportFontSize();
  // The band entry controls follow EdgeBanding.
  void EnableBandEntry();
  // Part rows first to last carry a band on some edge (a band code other
  // than "-", or a band thickness).
  bool PartRowsCarryBands(int first, int last) const;
  // Edge banding switched on, as its check box in the settings does: the
  // band columns, fields and band type list are shown.
  void ShowBandEntry();

  // --- Edge-band types (settings) ---
  // Reads the band file into BandTable and the band lists, its lengths and
  // prices in `unit` (the display unit when none is given).
  void LoadBandTable(int32_t unit = -1);
  // Says which unit the band file at `path`, as read into `contents`, is
  // read in when it was changed outside the program (its unit is not
  // known); once for those bytes.
  void TellBandFileUnit(const QString& path, const BandFile::Contents& contents, int32_t unit);

  // --- Entry fields, lists and stock updates (app) ---
  void LayoutPartList();
  void UpdateListCaptions();
  void ClearSheetList();
  void ClearPartList();
  // Band type `band` of BandTable into the edge of column col (6 to 9) of
  // PartList row `row`; a band outside the loaded types means no band.
  void SetPartBandCells(int col, int band, int row);
  // Entry fields (key codes and typed characters as TKeyEvents gives them).
  void Edit1KeyDown(int key);
  void Edit2KeyPress(int key);
  void Edit3KeyPress(int key);
  void Edit2KeyDown(int key);
  void Edit3KeyDown(int key);
  void Edit4KeyPress(int key);
  void EditPartsIniKeyPress(int key);
  void Edit6KeyPress(int key);
  void Edit7KeyPress(int key);
  void EPartNumberKeyPress(int key);
  void Edit16KeyPress(int key);
  void Edit17KeyPress(int key);
  void Edit2Exit();
  void Edit3Exit();
  void Edit6Exit();
  void Edit7Exit();
  void Edit16Exit();
  void Edit17Exit();
  void BitBtn16Click();
  void BitBtn3Click();
  void BClearPartsListClick();
  void PageControl1Enter();
  // Grids.
  // Ends the editing of a cell of the sheet or part list with the check that
  // leaving the cell makes; false, with the editor still open and its
  // message shown, when the text does not pass. Every command that reads
  // the lists calls it first.
  bool EndListEdits();
  // The input page shown and current.
  void ShowInputPage();
  // Makes the first page whose tab is shown current.
  void ShowFirstVisiblePage();
  bool ValidateSheetCell(int col, int row);
  bool ValidatePartCell(int col, int row);
  void TableListSelectCell(int col, int row, bool& canSelect);
  void PartListSelectCell(int col, int row, bool& canSelect);
  void TableListGetEditText(int col, int row, QString& text);
  void PartListGetEditText(int col, int row, QString& text);
  void TableListSetEditText(int col, int row, const QString& text);
  void PartListSetEditText(int col, int row, const QString& text);
  void PartListDrawCell(QPainter& canvas, int col, int row, const QRect& rect, bool selected);
  void TableListMouseDown(Qt::MouseButton button, int x, int y);
  void PartListMouseDown(Qt::MouseButton button, int x, int y);
  void Deleterow1Click();
  void Deleterow2Click();
  void ComboBox1Change();
  void ComboBox1Exit();
  void CheckBox1Click();
  void PartListTopLeftChanged();
  void panMainPartResize();
  // Event bindings of the input page.
  void ConnectMainPage();
  // The captions above the lists with their totals.
  void UpdateSheetCaption();
  void UpdatePartCaption();
  // Band types loaded (the items of the band combo boxes), and the one the
  // entry row names (-1: none).
  int LoadedBandTypes() const;
  int SelectedEntryBand() const;
  // Stock updates from the result.
  void BAddSurplusClick();
  void TableMinusClick();
  // Offers each stock update of the result shown unless it was applied to it.
  void EnableStockUpdates();
  // Row that "Delete row" acts on: the row clicked when the menu opened.
  int PartMenuRow = 0;
  int SheetMenuRow = 0;
  // Fingerprints of the results whose stock updates were applied (0: none),
  // so a result shown again cannot be applied twice.
  uint64_t SurplusAppliedFor = 0;
  uint64_t SheetsSubtractedFor = 0;
  uint64_t CurrentResultFingerprint() const;
  // The sheet rows moved: row r of the list before is row movedTo[r] now
  // (0: gone). The result's sheets follow their rows, and what was applied
  // to the stock stays applied, since the layout is the same.
  void MoveResultSheetRows(const std::vector<int32_t>& movedTo);

  // --- Automatic calculation and results display (optimizer) ---
  // Reads and checks the lists, then hands the input to the job (below).
  // True when the input was refused (the box has been shown).
  bool BuildOptimizerInput(std::function<void()>* reorder = nullptr);
  // Reads and checks the lists without changing the job; true when refused.
  bool ReadOptimizerInput(OptimizerInput& input);
  // The job takes the input: the tables the optimisers read, the counts,
  // the lists' new order and the band warnings. With `reorder`, the lists
  // go into that order only when it is called (the automatic calculation
  // calls it while its trials run); calling it again does nothing.
  void TakeOptimizerInput(OptimizerInput& input, std::function<void()>* reorder);
  void BStartAutoCalculationClick();
  // Shows the result on its pages; false when it is not shown, because it
  // places fewer pieces than the job holds (a message says so).
  bool ShowResults();
  // Empties the statistics captions of a result that is no longer there.
  void ClearStatistics();
  // Takes the result off the job (what it was laid out from has changed):
  // nothing of it is shown, printed, saved or offered to the stock any more.
  void WithdrawResult();
  // Anything of a result is on the job: its tables, or the statistics of a
  // calculation, also of one that placed nothing.
  bool ResultHeld() const;
  // The statistics captions hold figures (not empty, not the placeholder).
  bool StatisticsShown() const;
  // The statistics, the report and the bill worked out again from the
  // result tables and the lists, in the units and the regional format in
  // force, without bringing any page forward. False, and no statistics,
  // when they cannot be worked out.
  bool RebuildStatistics();
  // What the statistics captions show before anything was worked out.
  static inline const QString StatisticPlaceholder = QStringLiteral("---");
  // A part row changed in what a result takes from it (its size, count,
  // grain or bands), was added or was deleted: whatever result the job
  // holds no longer covers the list and is withdrawn.
  void PartRowChanged(int row);
  // The manual calculation page is up: a manual layout is under way.
  bool ManualPageOpen() const;
  // Shows or hides a page's tab; an unchanged tab is left alone, since each
  // change lays the page control out again.
  void ShowPage(QWidget* page, bool visible);
  void ConnectCalculationCommands();
  bool CalculationRunning = false;   // an automatic run is going on
  std::optional<uint64_t> AutoSeed;  // fixed seed for the automatic optimiser (tests)

  // --- Manual calculation page (optimizer) ---
  void BtGototManualCalculationClick();
  void BtMnCalcStartClick();
  void BtMnCalcStopClick();
  void BtMnCalcAcceptClick();
  void PrekiniClick();
  void ScrollBar1Change();
  void BitBtn12Click();
  void BitBtn13Click();
  void BitBtn14Click();
  void Edit12Change();
  void Panel3Click();
  void Image3MouseMove(int X, int Y);
  void Image3Paint();
  // Repeats the layout of sheet sheetSerial on the following sheets of the
  // same size while the remaining pieces allow; sheetSerial becomes the last
  // sheet filled. True when at least one copy was made.
  bool RepeatAcceptedLayout(int32_t& sheetSerial);
  // Ends the manual calculation as Prekini does, for a command that replaces
  // or changes the job, and drops a candidate set left by a calculation that
  // another command's results closed. False, and nothing changed, while a
  // run is going on.
  bool EndManualCalculation();
  // The current sheet is too large for the manual optimiser: says so and
  // makes the next sheet that can be laid out current, when there is one;
  // false when there is none.
  bool OfferNextManualSheet();
  void ConnectManualPage();
  void SetStatusPanel(int index, const QString& text);
  // Image3's own surface, and the canvas the preview draws on (tests put a
  // recording canvas here).
  class TControlCanvas* Image3Surface = nullptr;
  class TCanvas* Image3Canvas = nullptr;
  // The sheet (Serial) whose candidates the optimiser holds; 0: none. Only
  // these candidates may be shown or accepted.
  int32_t ManualPoolSerial = 0;
  // What a run reports to the page; made with the page, given to the
  // optimiser at every Start.
  std::shared_ptr<struct NovaCallbacks> ManualCallbacks;

  // --- Layout grouping, diagram view and printing (diagram) ---
  void GroupLayouts();
  void Image5Paint();
  void ScrollBar2Change();
  void HatchOffcut(class TCanvas& canvas, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom,
                   int32_t spacing);
  void Image5MouseMove(int X, int Y);
  void Image5Click();
  // Image5's own surface, and the canvas the view draws on (the surface;
  // tests put a recording canvas here).
  class TControlCanvas* Image5Surface = nullptr;
  class TCanvas* Image5Canvas = nullptr;
  // Printing: the diagrams with cover page and report, the two lists, the
  // report and the bill.
  void BitBtn8Click();
  void PrintJob();
  struct PrintJobData MakePrintJobData() const;
  void AppendPrintLine(const QString& text);
  void BitBtn1Click();
  void BtnPrintPartsListClick();
  void StampajClick();
  void StampajCeneClick();
  void BitBtn9Click();
  void BitBtn19Click();
  void RichEdit1Change();
  // Creates the report page's print and clear buttons and binds the print
  // commands.
  void ConnectPrintCommands();
  // Length limit of the report box; it only grows.
  int32_t RichEdit1MaxLength = 0;

  // --- Report and bill (report) ---

  // --- Project files (project) ---
  // True when a file was read into the job; a failed open changes nothing.
  bool OpenProject(bool append, int mode);
  // Saved; not asked for (a cancelled dialog, No to the replace question);
  // or failed, with its message shown and nothing of the window changed.
  enum class SaveOutcome { Saved, Cancelled, Failed };
  SaveOutcome SaveProject(bool saveAs, bool asXml);
  // The question for unsaved changes before the job is closed or replaced:
  // true when the job may go (nothing unsaved, No, or Yes and it was saved).
  // A cell being edited is checked first.
  bool MayDropJob();
  void RefreshRecentMenu();
  void LayoutArchiveGrid();
  // Archive page.
  void BitBtn17Click();
  void BitBtn18Click();
  void Edit18KeyPress(int key);
  void DirectoryListBox1Change();
  void PageControl1Change();
  void StringGrid3SelectCell(int col, int row, bool& canSelect);
  void StringGrid3SetEditText(int col, int row, const QString& text);
  void panArchiveMainCanResize();
  // Sends ArhMemo's text to the printer as a document.
  void PrintArchiveMemo();
  // Files listed by the last scan: rows 1 to ArchiveRowCount of StringGrid3.
  int32_t ArchiveRowCount = 0;
  // The job as a project file holds it; the writer fills the file at path
  // (a fresh copy of the template) with it. Without part rows, the writer
  // takes them from PartList as it writes them.
  struct ProjectJob ProjectSnapshot(bool withPartRows = true) const;
  void SaveToFileLMOX(const QString& path, const QByteArray& templateXml);
  void SaveToFileLMOX(const QString& path, const QByteArray& templateXml, const struct ProjectJob& job);
  // The shipped project template that every saved project starts from;
  // empty when it cannot be read.
  static QByteArray ProjectTemplate();
  // Takes what a reader read into the job: details and statistics, rows
  // after the present ones and, when not appending, the stored result.
  // Returns the display unit of the rows' length texts.
  int TakeProjectRead(bool append, const struct ProjectRead& read);
  // Reads a project file of any kind the open command knows (by its
  // extension and first byte); nothing changes here.
  struct ProjectRead ReadProjectAt(const QString& path, bool append);
  void SetProjectCaption(const QString& name);
  // The caption of a job that has no name yet: the default name in the
  // language in force, which a change of language renames. A name the user
  // gave or a file's name is never renamed.
  void ShowDefaultProjectName();
  bool ProjectHasDefaultName = false;
  QString ProjectStartDir() const;
  // Change tracking: a digest of what a save would store (lists, result,
  // details, statistics), taken when the job was last opened, saved or
  // started anew; closing asks before a changed job is dropped.
  QByteArray JobDigest() const;
  void MarkJobSaved();
  bool JobModified() const;
  QByteArray SavedJobDigest;
  // Recent files.
  void AddRecentFile(const QString& path);
  QString RecentCaption(const QString& path) const;

  // --- Saw job files (export) ---
  // Writes the saw's job and material files and a project file of the
  // current job into the job's own folder; true when all three were written.
  bool ExportHolzher();
  void toHolzherClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The form's design, one page each; called from the constructor's first step.
  void BuildForm();
  void BuildMenuAndToolBar();
  void BuildMainPage();
  void BuildManualPage();
  void BuildDiagramPage();
  void BuildReportPage();
  void BuildArchivePage();
  bool firstShow = true;
};

extern TMainForm* MainForm;
// The one manual optimiser, made before the entry point runs.
extern NovaOptimizer* NovaSolver;
// The settings file object, from the settings load until the window closes.
extern TIniFile* SettingsIni;
