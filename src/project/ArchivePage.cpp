// The archive page: the stored projects of one folder with the area of
// their stock, a price and the amount, totalled; a name filter; a printout
// of the list.
#include "app/lmoxMain.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "platform/KeyEvents.h"
#include "platform/LanguageText.h"
#include "platform/Printer.h"
#include "platform/StringGrid.h"
#include "project/Archive.h"
#include "project/ArchiveBrowse.h"

#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {
// The grid's rows as designed; a folder with more files gets more.
constexpr int ArchiveGridRows = 9999;
constexpr int ArchiveRowHeight = 14;
constexpr int ArchiveBrowseWidth = 200;

// Runs an action whenever the watched object receives an event of a type.
class EventHook : public QObject {
 public:
  EventHook(QObject* watched, QEvent::Type type, std::function<void()> action)
      : QObject(watched), type(type), action(std::move(action)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type)
      action();
    return false;
  }

 private:
  QEvent::Type type;
  std::function<void()> action;
};

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  return label;
}
}  // namespace

void TMainForm::BuildArchivePage() {
  auto* page = new QHBoxLayout(Arhiva);
  page->setContentsMargins(4, 4, 4, 4);

  // Left: drive, folder, filter and print.
  panArchiveBrowse = new QWidget(Arhiva);
  panArchiveBrowse->setObjectName("panArchiveBrowse");
  panArchiveBrowse->setFixedWidth(ArchiveBrowseWidth);
  auto* browse = new QVBoxLayout(panArchiveBrowse);
  browse->setContentsMargins(0, 0, 0, 0);
  DriveComboBox1 = new TDriveComboBox(panArchiveBrowse);
  DriveComboBox1->setObjectName("DriveComboBox1");
  DirectoryListBox1 = new TDirectoryListBox(panArchiveBrowse);
  DirectoryListBox1->setObjectName("DirectoryListBox1");
  FileListBox1 = new TFileListBox(panArchiveBrowse);
  FileListBox1->setObjectName("FileListBox1");
  FileListBox1->hide();
  DriveComboBox1->DirList = DirectoryListBox1;
  DirectoryListBox1->DriveBox = DriveComboBox1;
  DirectoryListBox1->FileList = FileListBox1;
  Label69 = MakeLabel(panArchiveBrowse, "Label69", QStringLiteral("Filter:"));
  Edit18 = new QLineEdit(panArchiveBrowse);
  Edit18->setObjectName("Edit18");
  Label70 = MakeLabel(panArchiveBrowse, "Label70", QStringLiteral("*prazan unos za sve arhive"));
  Label70->setWordWrap(true);
  BitBtn18 = new QPushButton(QStringLiteral("Stampaj"), panArchiveBrowse);
  BitBtn18->setObjectName("BitBtn18");
  ArhMemo = new QTextEdit(panArchiveBrowse);
  ArhMemo->setObjectName("ArhMemo");
  // 13 pixels of a 96-dpi screen, kept as points so that the printout has
  // the same size on any printer.
  QFont memoFont(QStringLiteral("Courier New"));
  memoFont.setStyleHint(QFont::TypeWriter);
  memoFont.setPointSizeF(13 * 72.0 / 96.0);
  ArhMemo->setFont(memoFont);
  ArhMemo->setLineWrapMode(QTextEdit::NoWrap);
  ArhMemo->hide();
  BitBtn17 = new QPushButton(panArchiveBrowse);
  BitBtn17->setObjectName("BitBtn17");
  BitBtn17->hide();
  browse->addWidget(DriveComboBox1);
  browse->addWidget(DirectoryListBox1, 1);
  browse->addWidget(Label69);
  browse->addWidget(Edit18);
  browse->addWidget(Label70);
  browse->addSpacing(8);
  browse->addWidget(BitBtn18);

  // Main: headings over the columns, the grid, the total below it.
  panArchiveMain = new QWidget(Arhiva);
  panArchiveMain->setObjectName("panArchiveMain");
  auto* main = new QVBoxLayout(panArchiveMain);
  main->setContentsMargins(0, 0, 0, 0);
  main->setSpacing(2);
  // The headings are placed by LayoutArchiveGrid, not by a layout.
  auto* headings = new QWidget(panArchiveMain);
  Label62 = MakeLabel(headings, "Label62", QStringLiteral("IME ARHIVE"));
  Label63 = MakeLabel(headings, "Label63", QStringLiteral("POVRSINA"));
  Label64 = MakeLabel(headings, "Label64", QStringLiteral("CENA"));
  Label65 = MakeLabel(headings, "Label65", QStringLiteral("UKUPNO"));
  headings->setFixedHeight(Label62->sizeHint().height() + 4);
  for (QLabel* heading : {Label62, Label63, Label64, Label65}) {
    heading->adjustSize();
    heading->move(0, 2);
  }
  Label62->move(4, 2);

  StringGrid3 = new TStringGrid(panArchiveMain);
  StringGrid3->setObjectName("StringGrid3");
  StringGrid3->SetColCount(4);
  StringGrid3->SetRowCount(ArchiveGridRows + 1);  // the grid's row 0 is its (hidden) header
  StringGrid3->horizontalHeader()->hide();
  StringGrid3->SetDefaultRowHeight(ArchiveRowHeight);
  StringGrid3->SetEditable(true);

  auto* totals = new QHBoxLayout;
  Label16 = MakeLabel(panArchiveMain, "Label16", QStringLiteral("Total:"));
  Label17 = MakeLabel(panArchiveMain, "Label17", QStringLiteral("0"));
  Label17->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label17->setMinimumWidth(120);
  totals->addStretch(1);
  totals->addWidget(Label16);
  totals->addWidget(Label17);
  main->addWidget(headings);
  main->addWidget(StringGrid3, 1);
  main->addLayout(totals);

  page->addWidget(panArchiveBrowse);
  page->addWidget(panArchiveMain, 1);

  // The folder at start is the program's current folder.
  FileListBox1->SetPatterns(ArchivePatterns(QString()));
  DirectoryListBox1->SetDirectory(QDir::currentPath());

  // Events.
  DirectoryListBox1->OnChange = [this] { DirectoryListBox1Change(); };
  TKeyEvents::On(Edit18)->OnKeyPress = [this](int key) { Edit18KeyPress(key); };
  connect(BitBtn17, &QPushButton::clicked, this, [this] { BitBtn17Click(); });
  connect(BitBtn18, &QPushButton::clicked, this, [this] { BitBtn18Click(); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
  StringGrid3->OnSelectCell = [this](int c, int r, bool& can) { StringGrid3SelectCell(c, r, can); };
  StringGrid3->OnSetEditText = [this](int c, int r, const QString& t) { StringGrid3SetEditText(c, r, t); };
  StringGrid3->FocusCell(2, 1);  // the first price: file names cannot be current
  // The editor is always shown while the grid has the focus: it opens when
  // the grid gains the focus and when another cell becomes current. It opens
  // once the event at hand is over, since the grid closes its editor on its
  // way to the next cell.
  auto showEditor = [this] {
    QTimer::singleShot(0, StringGrid3, [this] {
      if (StringGrid3->hasFocus() && !StringGrid3->EditorMode() && StringGrid3->Col() != 0)
        StringGrid3->SetEditorMode(true);
    });
  };
  connect(StringGrid3->selectionModel(), &QItemSelectionModel::currentChanged, this, showEditor);
  new EventHook(StringGrid3, QEvent::FocusIn, showEditor);
  // The grid's columns follow its width; the headings follow their captions.
  new EventHook(StringGrid3, QEvent::Resize, [this] { panArchiveMainCanResize(); });
  new EventHook(headings, QEvent::LayoutRequest, [this] { LayoutArchiveGrid(); });
}

// Column widths as fixed shares of the grid's width less its scroll bar,
// the headings over their columns.
void TMainForm::LayoutArchiveGrid() {
  const int usable = StringGrid3->width() - 22;
  const double shares[] = {0.6, 0.15, 0.1, 0.15};
  for (int c = 0; c < 4; ++c)
    StringGrid3->SetColWidth(c, int(usable * shares[c]));
  int left = 0;
  QLabel* headings[] = {Label63, Label64, Label65};
  for (int c = 0; c < 3; ++c) {
    left += StringGrid3->ColWidth(c);
    QLabel* heading = headings[c];
    heading->adjustSize();
    heading->move(left + heading->fontMetrics().horizontalAdvance(heading->text()) / 2, heading->y());
  }
  Label62->adjustSize();
}

void TMainForm::panArchiveMainCanResize() {
  LayoutArchiveGrid();
}

void TMainForm::PageControl1Change() {
  if (PageControl1->currentWidget() == Arhiva)
    BitBtn17Click();
}

void TMainForm::DirectoryListBox1Change() {
  BitBtn17Click();
}

void TMainForm::Edit18KeyPress(int key) {
  if (key != 13 && key != 20)
    return;
  FileListBox1->SetPatterns(ArchivePatterns(Edit18->text()));
  FileListBox1->Update();
  BitBtn17Click();
}

// The scan: every listed file is read and its row written; a file that
// cannot be opened or read is named in one message and left out, so it
// neither stops the scan nor enters the total.
void TMainForm::BitBtn17Click() {
  LayoutArchiveGrid();
  FileListBox1->SetPatterns(ArchivePatterns(Edit18->text()));
  FileListBox1->Update();
  const QDir folder(FileListBox1->Directory());

  std::vector<ArchiveRow> rows;
  QStringList unreadable;
  try {
    for (const QString& name : FileListBox1->Items()) {
      // The list's patterns match in either case; an extension in mixed
      // case names no kind of file the archive reads, so it is passed over.
      if (ArchiveKindOf(name) == ArchiveFileKind::None)
        continue;
      const QString path = folder.filePath(name);
      const ArchiveRead read = ReadArchiveFile(path);
      if (read.Ok) {
        rows.push_back(MakeArchiveRow(name, read.Totals, AreaStyle));
        continue;
      }
      // A file that opens but does not read is named with the reader's
      // reason.
      QFile probe(path);
      if (probe.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        unreadable << LanguageText(421, QStringLiteral("The file %1 cannot be read: %2"))
                          .arg(QDir::toNativeSeparators(path), read.Error);
      else
        unreadable << LanguageTexts[22] + " " + QDir::toNativeSeparators(path);
    }
  } catch (const Exception& e) {
    Application->ShowException(&e);
    return;
  }

  const int count = int(rows.size());
  if (count + 1 > StringGrid3->RowCount())
    StringGrid3->SetRowCount(count + 1);
  QStringList amounts;
  for (int i = 0; i < count; ++i) {
    const ArchiveRow& row = rows[size_t(i)];
    StringGrid3->SetCell(0, i + 1, row.Name);
    StringGrid3->SetCell(1, i + 1, row.Area);
    StringGrid3->SetCell(2, i + 1, row.Price);
    StringGrid3->SetCell(3, i + 1, row.Amount);
    amounts << row.Amount;
  }
  // Rows of an earlier, longer list would read as files of this folder.
  for (int r = count + 1; r <= ArchiveRowCount; ++r)
    for (int c = 0; c < 4; ++c)
      StringGrid3->SetCell(c, r, QString());
  ArchiveRowCount = count;
  Label17->setText(count == 0 ? QStringLiteral("0") : ArchiveTotalText(SumArchiveAmounts(amounts)));

  if (!unreadable.isEmpty())
    Dialogs::ShowMessage(unreadable.join('\n'));
}

void TMainForm::StringGrid3SelectCell(int col, int /*row*/, bool& canSelect) {
  canSelect = col != 0;
}

// A price typed into a row gives its amount and a new grand total.
void TMainForm::StringGrid3SetEditText(int col, int row, const QString& text) {
  if (col != 2)
    return;
  try {
    StringGrid3->SetCell(3, row, ArchiveAmountForPrice(StringGrid3->Cells(1, row), text));
    QStringList amounts;
    for (int r = 1; r <= ArchiveRowCount; ++r)
      amounts << StringGrid3->Cells(3, r);
    Label17->setText(ArchiveTotalText(SumArchiveAmounts(amounts)));
  } catch (const Exception& e) {
    Application->ShowException(&e);
  }
}

// The printout of the list: heading, column titles, one line per file.
void TMainForm::BitBtn18Click() {
  Printer()->SetOrientation(TPrinterOrientation::Portrait);
  ArhMemo->clear();
  std::vector<ArchiveRow> rows;
  for (int r = 1; r <= ArchiveRowCount; ++r)
    rows.push_back({StringGrid3->Cells(0, r), StringGrid3->Cells(1, r), StringGrid3->Cells(2, r),
                    StringGrid3->Cells(3, r)});
  const QStringList lines =
      ArchivePrintLines(LanguageTexts[23], QDir::toNativeSeparators(DirectoryListBox1->Directory()),
                        LanguageTexts[24], DateToStr(QDate::currentDate()), LanguageTexts[25], rows);
  ArhMemo->setPlainText(lines.join('\n'));
  PrintArchiveMemo();
}

// Straight to the current printer, without a print dialog.
void TMainForm::PrintArchiveMemo() {
  TPrinter* printer = Printer();
  printer->Title = LanguageTexts[16];
  if (!printer->PrintText(*ArhMemo->document()))
    printer->ReportFailure();
}
