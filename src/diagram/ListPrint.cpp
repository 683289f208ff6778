// The sheet-list and part-list printouts, the printing and clearing of the
// report and the bill, and the bindings of every print command.
#include "app/MainImages.h"
#include "app/lmoxMain.h"
#include "diagram/ListPrintout.h"
#include "platform/FormatSettings.h"
#include "platform/Printer.h"
#include "platform/StringGrid.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

namespace {
// The dialog that asks for the printer and the copies of a list, the report
// or the bill.
bool RunListPrintDialog(TPrintDialog& dialog) {
  dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  return dialog.Execute();
}

// Prints a text box's document with its formatting; says so when it failed.
void PrintTextBox(QTextEdit* box, int copies) {
  if (!box)
    return;
  TPrinter& printer = *Printer();
  if (!printer.PrintText(*box->document(), copies))
    printer.ReportFailure();
}

// The printout's lines are bold and 3 pixels (at 96 per inch) taller than
// the box's own font.
void StartPrintLines(QTextEdit* memo) {
  memo->clear();
  // The box's own font: the current one keeps the last printout's size.
  const QFont font = memo->font();
  const double height = font.pixelSize() > 0    ? font.pixelSize()
                        : font.pointSizeF() > 0 ? std::round(font.pointSizeF() * 96.0 / 72.0)
                                                : 13.0;
  QTextCharFormat format = memo->currentCharFormat();
  format.clearProperty(QTextFormat::FontPixelSize);
  format.setFontWeight(QFont::Bold);
  format.setFontPointSize((height + 3) * 72.0 / 96.0);
  memo->setCurrentCharFormat(format);
}

QPushButton* MakeGlyphButton(QWidget* parent, const char* name, const QPixmap& glyph) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setIcon(QIcon(glyph));
  button->setFixedSize(28, 26);
  return button;
}
}  // namespace

void TMainForm::AppendPrintLine(const QString& text) {
  if (!ArhMemo)
    return;
  QTextCursor cursor = ArhMemo->textCursor();
  const QTextCharFormat format = ArhMemo->currentCharFormat();
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text, format);
  cursor.insertBlock(cursor.blockFormat(), format);
  ArhMemo->setTextCursor(cursor);
  ArhMemo->setCurrentCharFormat(format);
}

void TMainForm::BitBtn1Click() {
  Printer()->SetOrientation(TPrinterOrientation::Portrait);
  DotFormatSettings->ShortDateFormat = DateFormat;
  // Titled with the project's name; a PDF file is proposed beside it,
  // named after the project and the list.
  Printer()->SetProject(ProjectPath, LanguageTexts[130]);
  TPrintDialog dialog(this);
  if (!RunListPrintDialog(dialog) || !ArhMemo)
    return;
  const TStringGrid* grid = TableList;
  const QStringList lines = SheetListPrintout(
      [grid](int col, int row) { return grid->Cells(col, row); }, std::clamp(SheetRowCount, 0, MaxSheetRows),
      LanguageTexts[130], LanguageTexts[164], DimStyle, DateToStr(QDate::currentDate(), *DotFormatSettings));
  StartPrintLines(ArhMemo);
  for (const QString& line : lines)
    AppendPrintLine(line);
  PrintTextBox(ArhMemo, dialog.Copies());
}

void TMainForm::BtnPrintPartsListClick() {
  Printer()->SetOrientation(TPrinterOrientation::Portrait);
  // The program-wide short date keeps this pattern from now on.
  FormatSettings::Current().ShortDateFormat = DateFormat;
  // Titled with the project's name; a PDF file is proposed beside it,
  // named after the project and the list.
  Printer()->SetProject(ProjectPath, LanguageTexts[131]);
  TPrintDialog dialog(this);
  if (!RunListPrintDialog(dialog) || !ArhMemo)
    return;
  const TStringGrid* grid = PartList;
  const QStringList lines = PartListPrintout([grid](int col, int row) { return grid->Cells(col, row); },
                                             std::clamp(PartRowCount, 0, MaxPartRows), LanguageTexts[131],
                                             LanguageTexts[164], DimStyle, DateToStr(QDate::currentDate()));
  StartPrintLines(ArhMemo);
  for (const QString& line : lines)
    AppendPrintLine(line);
  PrintTextBox(ArhMemo, dialog.Copies());
}

void TMainForm::StampajClick() {
  // Titled with the project's name; a PDF file is proposed beside it,
  // named after the project and the report.
  Printer()->SetProject(ProjectPath, LanguageTexts[155]);
  TPrintDialog dialog(this);
  if (!RunListPrintDialog(dialog))
    return;
  Printer()->SetOrientation(TPrinterOrientation::Portrait);
  PrintTextBox(RichEdit1, dialog.Copies());
}

void TMainForm::StampajCeneClick() {
  // Titled with the project's name; a PDF file is proposed beside it,
  // named after the project and the bill.
  Printer()->SetProject(ProjectPath, LanguageTexts[156]);
  TPrintDialog dialog(this);
  if (!RunListPrintDialog(dialog))
    return;
  Printer()->SetOrientation(TPrinterOrientation::Portrait);
  PrintTextBox(RichEdit2, dialog.Copies());
}

void TMainForm::BitBtn9Click() {
  RichEdit1.Clear();
}

void TMainForm::BitBtn19Click() {
  RichEdit2.Clear();
}

void TMainForm::RichEdit1Change() {
  // The text as it stands: a change notice comes in the middle of Qt's own
  // edit, which must go on in the document it began in, not in a waiting
  // text made and shown in its place.
  const int64_t length = std::max(0, RichEdit1.Raw()->document()->characterCount() - 1);
  if (length >= int64_t(RichEdit1MaxLength) + 40)
    RichEdit1MaxLength += 1000;
}

void TMainForm::ConnectPrintCommands() {
  // The report page: print and clear buttons under each text box.
  if (auto* grid = qobject_cast<QGridLayout*>(pag4 ? pag4->layout() : nullptr)) {
    Stampaj = MakeGlyphButton(pag4, "Stampaj", MainImages::PrintListGlyph());
    BitBtn9 = MakeGlyphButton(pag4, "BitBtn9", MainImages::ClearListGlyph());
    StampajCene = MakeGlyphButton(pag4, "StampajCene", MainImages::PrintListGlyph());
    BitBtn19 = MakeGlyphButton(pag4, "BitBtn19", MainImages::ClearListGlyph());
    const int row = grid->rowCount();
    auto* reportButtons = new QHBoxLayout;
    reportButtons->addWidget(Stampaj);
    reportButtons->addWidget(BitBtn9);
    reportButtons->addStretch();
    auto* billButtons = new QHBoxLayout;
    billButtons->addWidget(StampajCene);
    billButtons->addWidget(BitBtn19);
    billButtons->addStretch();
    grid->addLayout(reportButtons, row, 0);
    grid->addLayout(billButtons, row, 1);
    connect(Stampaj, &QPushButton::clicked, this, [this] { StampajClick(); });
    connect(BitBtn9, &QPushButton::clicked, this, [this] { BitBtn9Click(); });
    connect(StampajCene, &QPushButton::clicked, this, [this] { StampajCeneClick(); });
    connect(BitBtn19, &QPushButton::clicked, this, [this] { BitBtn19Click(); });
  }
  if (RichEdit1)
    connect(RichEdit1, &QTextEdit::textChanged, this, [this] { RichEdit1Change(); });
  if (BitBtn8)
    connect(BitBtn8, &QPushButton::clicked, this, [this] { BitBtn8Click(); });
  if (BitBtn1)
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  if (BtnPrintPartsList)
    connect(BtnPrintPartsList, &QPushButton::clicked, this, [this] { BtnPrintPartsListClick(); });
}
