#include "app/GivenLength.h"

#include "app/Dimension_tools.h"
#include "platform/StringGrid.h"

#include <QLineEdit>

namespace {
// An entry field keeps its length as a property, with the text it belongs
// to: any other text in the field (typed, or set) leaves it unused.
const char* const EditProperty = "GivenLength";
const char* const EditTextProperty = "GivenLengthShown";

// The length a tag holds where it stands; null when it holds none.
const GivenLength* AsGiven(const QVariant* tag) {
  if (!tag || tag->metaType() != QMetaType::fromType<GivenLength>())
    return nullptr;
  return static_cast<const GivenLength*>(tag->constData());
}

bool ToGiven(const QVariant& tag, GivenLength& length) {
  const GivenLength* given = AsGiven(&tag);
  if (!given)
    return false;
  length = *given;
  return true;
}

// The length a text in `oldUnit` stands for, with what the user wrote, or
// the exact length kept with it.
bool Given(const QVariant& tag, const QString& text, int32_t oldUnit, GivenLength& length) {
  if (ToGiven(tag, length))
    return true;
  const int32_t value = DimensionTextToInternal(oldUnit, text);
  if (value < 0)
    return false;
  length = GivenLength{value, oldUnit, text};
  return true;
}

QVariant EditTag(const QLineEdit* edit) {
  if (edit->property(EditTextProperty).toString() != edit->text())
    return QVariant();
  return edit->property(EditProperty);
}
}  // namespace

int32_t KeptLength(const QVariant& tag) {
  const GivenLength* given = AsGiven(&tag);
  return given ? given->Value : -1;
}

int32_t CellKeptLength(const TStringGrid* grid, int col, int row) {
  const GivenLength* given = AsGiven(grid->FindCellTag(col, row));
  return given ? given->Value : -1;
}

QString GivenLengthText(const GivenLength& length, int32_t unit) {
  return length.Unit == unit ? length.Text : lmoxunittostr(length.Value, unit, 2);
}

int32_t CellLength(const TStringGrid* grid, int col, int row, int32_t unit) {
  if (const GivenLength* given = AsGiven(grid->FindCellTag(col, row)))
    return given->Value;
  return DimensionTextToInternal(unit, grid->Cells(col, row));
}

bool ConvertCellLength(TStringGrid* grid, int col, int row, int32_t oldUnit, int32_t newUnit) {
  GivenLength length;
  if (!Given(grid->CellTag(col, row), grid->Cells(col, row), oldUnit, length))
    return false;
  grid->SetCell(col, row, GivenLengthText(length, newUnit));
  grid->SetCellTag(col, row, QVariant::fromValue(length));
  return true;
}

void SetCellTyped(TStringGrid* grid, int col, int row, const QString& typed, const QString& shown,
                  int32_t unit) {
  const int32_t value = TypedDimensionLength(unit, typed);
  grid->SetCell(col, row, shown);
  if (value >= 0)
    grid->SetCellTag(col, row, QVariant::fromValue(GivenLength{value, unit, shown}));
}

void SetCellLength(TStringGrid* grid, int col, int row, int32_t value, int32_t unit) {
  const QString text = lmoxunittostr(value, unit, 2);
  grid->SetCell(col, row, text);
  grid->SetCellTag(col, row, QVariant::fromValue(GivenLength{value, unit, text}));
}

QString CellFileText(const TStringGrid* grid, int col, int row, int32_t unit) {
  const int32_t value = CellLength(grid, col, row, unit);
  return value >= 0 ? ExactLengthText(value, unit) : grid->Cells(col, row);
}

QString PartCellExact(const TStringGrid* grid, int col, int row, int32_t unit) {
  const bool length = col == 1 || col == 2 || (col >= 10 && col <= 13);
  return length ? CellFileText(grid, col, row, unit) : grid->Cells(col, row);
}

void CopyCell(TStringGrid* grid, int fromCol, int fromRow, int toCol, int toRow) {
  const QVariant tag = grid->CellTag(fromCol, fromRow);
  grid->SetCell(toCol, toRow, grid->Cells(fromCol, fromRow));
  grid->SetCellTag(toCol, toRow, tag);
}

int32_t EditLength(const QLineEdit* edit, int32_t unit) {
  GivenLength length;
  if (ToGiven(EditTag(edit), length))
    return length.Value;
  return DimensionTextToInternal(unit, edit->text());
}

namespace {
void ShowInEdit(QLineEdit* edit, const GivenLength& length, int32_t unit) {
  const QString text = GivenLengthText(length, unit);
  edit->setText(text);
  edit->setProperty(EditProperty, QVariant::fromValue(length));
  edit->setProperty(EditTextProperty, text);
}
}  // namespace

bool ConvertEditLength(QLineEdit* edit, int32_t oldUnit, int32_t newUnit) {
  GivenLength length;
  if (!Given(EditTag(edit), edit->text(), oldUnit, length))
    return false;
  ShowInEdit(edit, length, newUnit);
  return true;
}

void SetEditTyped(QLineEdit* edit, const QString& typed, const QString& shown, int32_t unit) {
  const int32_t value = TypedDimensionLength(unit, typed);
  if (value < 0) {
    edit->setText(shown);
    return;
  }
  ShowInEdit(edit, GivenLength{value, unit, shown}, unit);
}

bool EditKeepsLength(const QLineEdit* edit) {
  return EditTag(edit).canConvert<GivenLength>();
}

void SetEditLength(QLineEdit* edit, int32_t value, int32_t unit) {
  ShowInEdit(edit, GivenLength{value, unit, lmoxunittostr(value, unit, 2)}, unit);
}

void CopyEditToCell(const QLineEdit* edit, TStringGrid* grid, int col, int row) {
  grid->SetCell(col, row, edit->text());
  grid->SetCellTag(col, row, EditTag(edit));
}
