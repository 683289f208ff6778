#include "import/dlgImpExcel.h"

#include "app/lmoxMain.h"
#include "platform/StringGrid.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

TImportExcel* ImportExcel = nullptr;

namespace {
template <class T>
T* Make(QWidget* parent, const char* name) {
  T* w = new T(parent);
  w->setObjectName(name);
  return w;
}
QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption) {
  QLabel* label = Make<QLabel>(parent, name);
  label->setText(QString::fromUtf8(caption));
  return label;
}
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
  QPushButton* button = Make<QPushButton>(parent, name);
  button->setText(QString::fromUtf8(caption));
  button->setEnabled(false);  // the link comes first
  return button;
}

// Data columns 1 to 4 of a preview grid; column 0 is a thin fixed column.
constexpr int ColumnWidths[5] = {2, 80, 81, 83, 93};

// The two halves are built alike; only their designer names differ.
struct HalfNames {
  const char* heading;
  const char* headingText;
  const char* bevel;
  const char* workbookCaption;
  const char* workbookCaptionText;
  const char* workbook;
  const char* worksheetCaption;
  const char* worksheet;
  const char* separator;
  const char* link;
  const char* preview;
  const char* import;
  const char* columns[4];
  const char* grid;
};

struct Half {
  QWidget* box;
  QLabel* heading;
  QFrame* bevel;
  QLabel* workbookCaption;
  QLabel* workbook;
  QLabel* worksheetCaption;
  QLabel* worksheet;
  QFrame* separator;
  QPushButton* link;
  QPushButton* preview;
  QPushButton* import;
  QLabel* columns[4];
  TStringGrid* grid;
};

Half BuildHalf(QWidget* parent, const HalfNames& n) {
  Half h{};
  h.box = new QWidget(parent);
  auto* layout = new QVBoxLayout(h.box);
  layout->setContentsMargins(0, 0, 0, 0);

  h.heading = MakeLabel(h.box, n.heading, n.headingText);
  QFont bold = h.heading->font();
  bold.setBold(true);
  h.heading->setFont(bold);

  // The link block: workbook, worksheet and the three buttons.
  h.bevel = Make<QFrame>(h.box, n.bevel);
  h.bevel->setFrameShape(QFrame::StyledPanel);
  h.bevel->setFrameShadow(QFrame::Raised);
  auto* link = new QGridLayout(h.bevel);
  h.workbookCaption = MakeLabel(h.bevel, n.workbookCaption, n.workbookCaptionText);
  h.workbook = MakeLabel(h.bevel, n.workbook, " ");
  h.worksheetCaption = MakeLabel(h.bevel, n.worksheetCaption, "Worksheet");
  h.worksheet = MakeLabel(h.bevel, n.worksheet, " ");
  link->addWidget(h.workbookCaption, 0, 0);
  link->addWidget(h.workbook, 0, 1);
  link->addWidget(h.worksheetCaption, 1, 0);
  link->addWidget(h.worksheet, 1, 1);
  link->setColumnStretch(1, 1);
  h.separator = Make<QFrame>(h.bevel, n.separator);
  h.separator->setFrameShape(QFrame::HLine);
  h.separator->setFrameShadow(QFrame::Sunken);
  link->addWidget(h.separator, 2, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  h.link = MakeButton(h.bevel, n.link, "Link to active worksheet");
  h.preview = MakeButton(h.bevel, n.preview, "Preview");
  h.import = MakeButton(h.bevel, n.import, "Import data");
  buttons->addWidget(h.link);
  buttons->addWidget(h.preview);
  buttons->addWidget(h.import);
  link->addLayout(buttons, 3, 0, 1, 2);

  h.grid = Make<TStringGrid>(h.box, n.grid);
  h.grid->SetColCount(5);
  h.grid->SetRowCount(500);
  h.grid->SetDefaultRowHeight(16);
  for (int c = 0; c < 5; ++c)
    h.grid->SetColWidth(c, ColumnWidths[c]);
  h.grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  h.grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  h.grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  int gridWidth = 2 * h.grid->frameWidth() + h.grid->verticalScrollBar()->sizeHint().width();
  for (int w : ColumnWidths)
    gridWidth += w;
  h.grid->setFixedWidth(gridWidth);
  h.grid->SetEditable(true);

  // The column headings stand over the grid's data columns.
  auto* headings = new QHBoxLayout;
  headings->setSpacing(0);
  headings->addSpacing(h.grid->frameWidth() + ColumnWidths[0]);
  const char* headingTexts[] = {"Width", "Height", "Count", "Descr"};
  for (int c = 0; c < 4; ++c) {
    h.columns[c] = MakeLabel(h.box, n.columns[c], headingTexts[c]);
    h.columns[c]->setFixedWidth(ColumnWidths[c + 1]);
    headings->addWidget(h.columns[c]);
  }
  headings->addStretch();

  layout->addWidget(h.heading);
  layout->addWidget(h.bevel);
  layout->addLayout(headings);
  layout->addWidget(h.grid, 1, Qt::AlignLeft);
  return h;
}
}  // namespace

TImportExcel::TImportExcel(QWidget* owner) : QDialog(owner) {
  setObjectName("ImportExcel");
  setWindowTitle(QStringLiteral("ImportExcel"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  const Half sheet = BuildHalf(this, {"Label13",
                                      "Import to table",
                                      "Bevel2",
                                      "Label12",
                                      "Workbook",
                                      "WorkB",
                                      "Label14",
                                      "WorkS",
                                      "Bevel3",
                                      "LinkToActiveTableWorksheet",
                                      "btnPreviewTableItems",
                                      "ImportTableData",
                                      {"Label4", "Label5", "Label6", "Label7"},
                                      "StringGrid1"});
  Label13 = sheet.heading;
  Bevel2 = sheet.bevel;
  Label12 = sheet.workbookCaption;
  WorkB = sheet.workbook;
  Label14 = sheet.worksheetCaption;
  WorkS = sheet.worksheet;
  Bevel3 = sheet.separator;
  LinkToActiveTableWorksheet = sheet.link;
  btnPreviewTableItems = sheet.preview;
  ImportTableData = sheet.import;
  Label4 = sheet.columns[0];
  Label5 = sheet.columns[1];
  Label6 = sheet.columns[2];
  Label7 = sheet.columns[3];
  StringGrid1 = sheet.grid;

  const Half part = BuildHalf(this, {"Label3",
                                     "Import to element table",
                                     "Bevel1",
                                     "Label1",
                                     "WorkBook",
                                     "WorkBE",
                                     "Label2",
                                     "WorkSE",
                                     "Bevel4",
                                     "LinkToActiveElementWorksheet",
                                     "btnPreviewElementItems",
                                     "ImportElementData",
                                     {"Label8", "Label9", "Label10", "Label11"},
                                     "StringGrid2"});
  Label3 = part.heading;
  Bevel1 = part.bevel;
  Label1 = part.workbookCaption;
  WorkBE = part.workbook;
  Label2 = part.worksheetCaption;
  WorkSE = part.worksheet;
  Bevel4 = part.separator;
  LinkToActiveElementWorksheet = part.link;
  btnPreviewElementItems = part.preview;
  ImportElementData = part.import;
  Label8 = part.columns[0];
  Label9 = part.columns[1];
  Label10 = part.columns[2];
  Label11 = part.columns[3];
  StringGrid2 = part.grid;

  auto* halves = new QHBoxLayout;
  halves->addWidget(sheet.box);
  halves->addSpacing(10);
  halves->addWidget(part.box);

  ButtonDone = Make<QPushButton>(this, "ButtonDone");
  ButtonDone->setText(QStringLiteral("Done"));
  connect(ButtonDone, &QPushButton::clicked, this, &QDialog::accept);
  auto* done = new QHBoxLayout;
  done->addStretch();
  done->addWidget(ButtonDone);
  done->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(halves, 1);
  layout->addLayout(done);
  resize(sizeHint().width(), 400);

  MainForm->ApplyLanguage(5);
}

void TImportExcel::ApplyTexts(const QString* texts) {
  setWindowTitle(texts[219]);
  Label13->setText(texts[208]);
  Label3->setText(texts[209]);
  Label12->setText(texts[210]);
  Label1->setText(texts[210]);
  Label14->setText(texts[211]);
  Label2->setText(texts[211]);
  LinkToActiveTableWorksheet->setText(texts[215]);
  LinkToActiveElementWorksheet->setText(texts[215]);
  btnPreviewTableItems->setText(texts[216]);
  btnPreviewElementItems->setText(texts[216]);
  ImportTableData->setText(texts[217]);
  ImportElementData->setText(texts[217]);
  ButtonDone->setText(texts[220]);
  Label4->setText(texts[102]);
  Label5->setText(texts[103]);
  Label6->setText(texts[104]);
  Label7->setText(texts[105]);
  Label8->setText(texts[106]);
  Label9->setText(texts[107]);
  Label10->setText(texts[108]);
  Label11->setText(texts[109]);
}
