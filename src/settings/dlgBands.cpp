#include "settings/dlgBands.h"

#include "app/LanguageFile.h"
#include "app/Dimension_tools.h"
#include "app/GivenLength.h"
#include "app/lmoxMain.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/FileLock.h"
#include "platform/FormatSettings.h"
#include "platform/StringGrid.h"
#include "settings/BandFile.h"
#include "settings/SettingsCore.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TBands* Bands = nullptr;

namespace {
constexpr int BandColumns = BandFile::LinesPerBand;
constexpr int ColWidths[BandColumns] = {83, 138, 130, 115, 61};
// LanguageTexts numbers.
constexpr int TextNotANumber = 272;
constexpr int TextDeleteBandType = 305;
constexpr int TextBandIncomplete = 40;
constexpr int TextBandPriceNotANumber = 516;
constexpr int TextBandChangedElsewhere = 535;

QString Text(int number) {
  return number >= 0 && number < LanguageTextCount ? MainForm->LanguageTexts[number] : QString();
}

// The bill reads a price with '.' as decimal separator; anything else would
// stop the bill. A price written with a decimal comma is the same price,
// kept with '.'. False when the text is no price.
bool DottedPrice(const QString& text, QString& dotted) {
  double value = 0;
  const TFormatSettings dotFormat =
      MainForm->DotFormatSettings ? *MainForm->DotFormatSettings : TFormatSettings();
  dotted = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
  return TryStrToFloat(dotted, value, dotFormat);
}
}  // namespace

TBands::TBands(QWidget* owner) : QDialog(owner) {
  setObjectName("Bands");
  setWindowTitle(QStringLiteral("Tipovi kantiranja"));
  // Fixed single border with only the close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(541, 362);

  StringGrid1 = new TStringGrid(this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setFont(QFont(QStringLiteral("Verdana"), 9));
  StringGrid1->SetColCount(BandColumns);
  for (int c = 0; c < BandColumns; ++c)
    StringGrid1->SetColWidth(c, ColWidths[c]);
  StringGrid1->SetDefaultRowHeight(16);
  StringGrid1->SetRowCount(2);
  StringGrid1->SetFixedRows(2);
  StringGrid1->SetEditable(true);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The grid takes 50 band types; rows below the window must stay reachable.
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  StringGrid1->OnGetEditText = [this](int col, int row, QString& text) {
    StringGrid1GetEditText(col, row, text);
  };
  StringGrid1->OnSetEditText = [this](int col, int row, const QString& text) {
    StringGrid1SetEditText(col, row, text);
  };
  StringGrid1->OnSelectCell = [this](int col, int row, bool& canSelect) {
    StringGrid1SelectCell(col, row, canSelect);
  };
  StringGrid1->OnMouseDown = [this](Qt::MouseButton button, int x, int y) {
    StringGrid1MouseDown(button, x, y);
  };

  btnBandSave = new QPushButton(QStringLiteral("OK"), this);
  btnBandSave->setObjectName("btnBandSave");
  btnBandSave->setDefault(true);
  btnBandSave->setAutoDefault(true);
  connect(btnBandSave, &QPushButton::clicked, this, [this] {
    // A failed save keeps the dialog open with the user's rows.
    if (SaveBandFile())
      accept();
  });

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  Newbandtype1 = PopupMenu1->addAction(QStringLiteral("New band type"));
  Newbandtype1->setObjectName("Newbandtype1");
  N1 = PopupMenu1->addSeparator();
  N1->setObjectName("N1");
  Deleterow1 = PopupMenu1->addAction(QStringLiteral("Delete row"));
  Deleterow1->setObjectName("Deleterow1");
  connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
  connect(Newbandtype1, &QAction::triggered, this, [this] { Newbandtype1Click(); });
  connect(Deleterow1, &QAction::triggered, this, [this] { Deleterow1Click(); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnBandSave);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 6);
  layout->addWidget(StringGrid1, 1);
  layout->addLayout(buttons);

  MainForm->ApplyLanguage(9);
  // A band file that cannot be read was reported by the main window's
  // start; the list starts empty and its save writes a new file.
  try {
    FillGridFromFile(MainForm->DimStyle);
  } catch (const std::exception&) {
    SetBandRowCount(1);
  }
}

void TBands::ApplyTexts(const QString* texts) {
  for (int c = 0; c < BandColumns; ++c)
    StringGrid1->SetCell(c, 0, texts[190 + c]);
  Deleterow1->setText(texts[291]);
  Newbandtype1->setText(texts[292]);
  setWindowTitle(texts[304]);
}

void TBands::showEvent(QShowEvent* event) {
  if (MainForm) {
    QRect frame = frameGeometry();
    frame.moveCenter(MainForm->frameGeometry().center());
    move(frame.topLeft());
  }
  QDialog::showEvent(event);
}

void TBands::SetBandRowCount(int count) {
  BandRowCount = count;
  StringGrid1->SetRowCount(count);
  if (count <= StringGrid1->FixedRows())
    StringGrid1->SetFixedRows(count - 1);
}

void TBands::FillGridFromFile(int32_t unit) {
  const QString path = BandFile::PathIn(MainForm->ConfigDir);
  const BandFile::Contents contents = BandFile::ReadInUnit(path, unit);
  MainForm->TellBandFileUnit(path, contents, unit);
  readBands = contents.Bands;
  readUnit = unit;
  readFingerprint = contents.Fingerprint;
  // Rows dropped by the last save or delete must not come back with a new row.
  QString headers[BandColumns];
  for (int c = 0; c < BandColumns; ++c)
    headers[c] = StringGrid1->Cells(c, 0);
  StringGrid1->ClearCells();
  for (int c = 0; c < BandColumns; ++c)
    StringGrid1->SetCell(c, 0, headers[c]);
  // An unfinished last band type is neither shown nor saved again.
  for (qsizetype b = 0; b < contents.Bands.size(); ++b)
    for (int c = 0; c < BandColumns; ++c)
      StringGrid1->SetCell(c, int(b) + 1, contents.Bands[b].Fields[c]);
  // Every length keeps the exact value of its file text, so that a cell
  // whose editor is only opened and left is not rounded to what the unit
  // shows. The file keeps a length of the fractional units in 254ths of an
  // inch where sixteenths cannot hold it; the grid shows it in sixteenths,
  // as the lists do. The other units show the file's text as it stands.
  const bool sixteenths = unit == DimensionUnit::FractionalInch || unit == DimensionUnit::FeetAndInches;
  for (qsizetype b = 0; b < contents.Bands.size(); ++b)
    for (const int c : {int(BandThickness), int(BandExtraLength)}) {
      const int row = int(b) + 1;
      const int32_t length = DimensionTextToInternal(unit, contents.Bands[b].Fields[c]);
      if (length > 0 && sixteenths)
        SetCellLength(StringGrid1, c, row, length, unit);
      else
        ConvertCellLength(StringGrid1, c, row, unit, unit);
    }
  SetBandRowCount(int(contents.Bands.size()) + 1);
}

bool TBands::SaveBandFile() {
  // The band file keeps its unit with it: the settings file, where another
  // copy of the program may have stored its own unit, is not touched.
  return SaveBandFile(MainForm->DimStyle);
}

QVector<BandType> TBands::MergedWithFile(const QString& path, const QVector<BandType>& mine, int32_t unit) {
  BandFile::Contents now;
  try {
    now = BandFile::ReadInUnit(path, unit);
  } catch (const std::exception&) {
    // Nothing there to keep (gone, or no longer readable): this list is
    // the band types.
    return mine;
  }
  if (now.Fingerprint == readFingerprint)
    return mine;
  MainForm->TellBandFileUnit(path, now, unit);
  QVector<BandType> base = readBands;
  if (readUnit != unit)
    BandFile::ConvertUnit(base, readUnit, unit);
  return BandFile::Merge(base, mine, now.Bands, unit, [](const QString& code) {
    const QPoint at = QCursor::pos();
    return Dialogs::MessageDlgPos(Text(TextBandChangedElsewhere).arg(code), Dialogs::Kind::Confirmation,
                                  Dialogs::mbYes | Dialogs::mbNo, at.x(), at.y()) == Dialogs::mrYes;
  });
}

bool TBands::SaveBandFile(int32_t unit) {
  // Text still in the editor is checked before it is written.
  if (StringGrid1->EditorMode())
    StringGrid1->SetEditorMode(false);
  QVector<BandType> bands;
  for (int r = 1; r < BandRowCount; ++r) {
    BandType band;
    bool blank = true;
    for (int c = 0; c < BandColumns; ++c) {
      band.Fields[c] = StringGrid1->Cells(c, r);
      blank = blank && band.Fields[c].trimmed().isEmpty();
    }
    // An empty row (a new band type never filled in) is no band type.
    if (blank)
      continue;
    // A band type without a thickness or an extra length cannot be kept,
    // and is not thrown away unseen either: nothing is saved.
    if (band.Fields[BandThickness].isEmpty() || band.Fields[BandExtraLength].isEmpty()) {
      const QPoint at = QCursor::pos();
      Dialogs::MessageDlgPos(Text(TextBandIncomplete).arg(band.Fields[BandCode]).arg(r), Dialogs::Kind::Error,
                             Dialogs::mbOK, at.x(), at.y());
      return false;
    }
    // Every calculation's bill reads the price of each band type it uses:
    // one that does not read would stop them all. A band type without a
    // price costs nothing.
    {
      QString price;
      if (band.Fields[BandPrice].trimmed().isEmpty()) {
        band.Fields[BandPrice] = QStringLiteral("0");
      } else if (DottedPrice(band.Fields[BandPrice], price)) {
        band.Fields[BandPrice] = price;
      } else {
        const QPoint at = QCursor::pos();
        Dialogs::MessageDlgPos(Text(TextBandPriceNotANumber).arg(band.Fields[BandCode]).arg(r),
                               Dialogs::Kind::Error, Dialogs::mbOK, at.x(), at.y());
        return false;
      }
    }
    // Readers take the file's texts as they stand: a length whose text
    // does not read back to the length the cell keeps (a sixteenth shown
    // for 0.4 mm) goes in as one that does.
    for (const int c : {int(BandThickness), int(BandExtraLength)}) {
      const int32_t length = CellLength(StringGrid1, c, r, unit);
      if (length >= 0 && DimensionTextToInternal(unit, band.Fields[c]) != length)
        band.Fields[c] = ExactLengthText(length, unit);
    }
    bands.append(band);
  }
  try {
    const QString path = BandFile::PathIn(MainForm->ConfigDir);
    {
      // Another copy of the program may have saved its band types since
      // this one read them: they are kept, with this copy's changes.
      const FileLock lock(SettingsFilePath(MainForm->ConfigDir));
      bands = MergedWithFile(path, bands, unit);
      BandFile::Write(path, bands, unit);
    }
    FillGridFromFile(unit);
    MainForm->LoadBandTable(unit);
  } catch (const std::exception& e) {
    Application->ShowException(&e);
    return false;
  }
  return true;
}

QVariant TBands::BandLengthTag(int band, int field) const {
  if (band < 0 || band >= MaxBandTypes || (field != BandThickness && field != BandExtraLength))
    return QVariant();
  const int row = band + 1;
  if (row >= BandRowCount || StringGrid1->Cells(BandCode, row) != MainForm->BandTable[band][BandCode])
    return QVariant();
  // The grid may show the length in sixteenths where the table holds the
  // file's exact text: the same length is the same band type.
  const QString& held = MainForm->BandTable[band][field];
  if (StringGrid1->Cells(field, row) != held) {
    const int32_t length = DimensionTextToInternal(MainForm->DimStyle, held);
    if (length < 0 || CellKeptLength(StringGrid1, field, row) != length)
      return QVariant();
  }
  return StringGrid1->CellTag(field, row);
}

void TBands::btnBandSaveClick() {
  SaveBandFile();
}

bool TBands::ValidateBandCell(int col, int row) {
  const QString text = StringGrid1->Cells(col, row);
  QString accepted;
  int message = 0;
  if (col == BandThickness || col == BandExtraLength) {
    // A length the cell keeps exactly (the text it was shown with, not
    // typed over) is checked already: its shown text may be rounded.
    if (CellKeptLength(StringGrid1, col, row) >= 0)
      return true;
    message = NormalizeDimensionText(text, accepted, MainForm->DimStyle, 2);
  } else if (col == BandPrice) {
    if (!DottedPrice(text, accepted))
      message = TextNotANumber;
  } else {
    return true;
  }
  if (message <= 0) {
    // A length keeps the exact value of what was typed, whatever its
    // canonical text shows (1/32" shows as 1/16").
    if (col == BandThickness || col == BandExtraLength)
      SetCellTyped(StringGrid1, col, row, text, accepted, MainForm->DimStyle);
    else
      StringGrid1->SetCell(col, row, accepted);
    return true;
  }
  const QPoint at = QCursor::pos();
  Dialogs::MessageDlgPos(Text(message), Dialogs::Kind::Error, Dialogs::mbOK, at.x(), at.y());
  StringGrid1->SetCell(col, row, CellTextBeforeEdit);
  return false;
}

void TBands::StringGrid1GetEditText(int col, int row, QString& text) {
  Q_UNUSED(text);
  CellTextBeforeEdit = StringGrid1->Cells(col, row);
}

void TBands::StringGrid1SetEditText(int col, int row, const QString& text) {
  Q_UNUSED(text);
  if (StringGrid1->EditorMode())
    return;
  // The edited cell itself, wherever the cursor has gone meanwhile.
  ValidateBandCell(col, row);
}

void TBands::StringGrid1SelectCell(int col, int row, bool& canSelect) {
  // Every move away from an edited cell checks it, so no typed value is
  // left unchecked.
  if (StringGrid1->EditorMode() && !ValidateBandCell(StringGrid1->Col(), StringGrid1->Row())) {
    canSelect = false;
    return;
  }
  CellTextBeforeEdit = StringGrid1->Cells(col, row);
}

void TBands::StringGrid1MouseDown(Qt::MouseButton button, int x, int y) {
  if (button != Qt::RightButton)
    return;
  int col = -1;
  int row = -1;
  popupOnRow = false;
  if (StringGrid1->MouseToCell(x, y, col, row) && row >= StringGrid1->FixedRows() && row < BandRowCount) {
    // Column first, then row, as the cursor would move; a refused move (the
    // cell being left failed its check) opens no menu.
    const int current = StringGrid1->Row();
    const bool onRow = current >= StringGrid1->FixedRows() && current < StringGrid1->RowCount();
    if ((onRow && !StringGrid1->FocusCell(col, current)) || !StringGrid1->FocusCell(col, row))
      return;
    popupOnRow = true;
  }
  PopupMenu1->popup(StringGrid1->mapToGlobal(QPoint(x, y)));
}

void TBands::PopupMenu1Popup() {
  // A click beside the rows offers no deletion: the current row is not the
  // one under the mouse.
  Deleterow1->setEnabled(BandRowCount >= 4 && popupOnRow);
  Newbandtype1->setEnabled(true);
}

void TBands::Newbandtype1Click() {
  if (BandRowCount - 1 >= MaxBandTypes) {
    Dialogs::ShowMessage(
        LanguageText(157, QStringLiteral("There is room for no more than %1 edge band types."))
            .arg(MaxBandTypes));
    return;
  }
  for (int c = 0; c < BandColumns; ++c)
    StringGrid1->SetCell(c, BandRowCount, QString());
  SetBandRowCount(BandRowCount + 1);
  StringGrid1->setFocus();
}

void TBands::Deleterow1Click() {
  if (StringGrid1->EditorMode())
    StringGrid1->SetEditorMode(false);
  const int r = StringGrid1->Row();
  if (r <= 1 || r >= BandRowCount || StringGrid1->Cells(BandCode, r).isEmpty())
    return;
  const QPoint at = QCursor::pos();
  if (Dialogs::MessageDlgPos(Text(TextDeleteBandType), Dialogs::Kind::Confirmation,
                             Dialogs::mbYes | Dialogs::mbNo, at.x(), at.y()) != Dialogs::mrYes)
    return;
  // Every row below moves up by one, whatever its code holds.
  const int last = BandRowCount - 1;
  for (int y = r; y < last; ++y)
    for (int c = 0; c < BandColumns; ++c)
      CopyCell(StringGrid1, c, y + 1, c, y);
  for (int c = 0; c < BandColumns; ++c)
    StringGrid1->SetCell(c, last, QString());
  SetBandRowCount(BandRowCount - 1);
  if (BandRowCount > 2)
    StringGrid1->SetFixedRows(2);
}
