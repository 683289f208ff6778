/*
 * Keeps the text and extra values of a table's cells in a list of shared rows and drives a Qt
 * table view from it. A change goes into the store first, copying a row only if taken contents
 * still share it, and then through the model's change notice, which clips it to the visible counts
 * or holds it back while a batch is open. Grid rows are numbered with the header as row 0, so grid
 * row r is model row r - 1. The current cell and the in-place editor are the grid's own state,
 * with Qt's selection and edit triggers switched off. Typed text is stored at each edit, while a
 * value tied to the old text is dropped when the editor closes.
 */
#include "platform/StringGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace {
// Given to each column SetColCount adds. A column that is removed and added again starts from this
// width, because its old width goes with it, though its text stays.
constexpr int DefaultColWidth = 64;
}  // namespace

// The view's side of the grid: it reads the grid's own cells, so that a
// change is one store and one notice, and a whole reorder one notice.
class TStringGridModel : public QAbstractTableModel {
 public:
  explicit TStringGridModel(TStringGrid* grid) : QAbstractTableModel(grid), grid(grid) {}

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    // A valid parent is a cell, and cells have no children. The count leaves out the header: a
    // grid whose RowCount() is 5 has 4 rows here.
    return parent.isValid() ? 0 : rows;
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : cols;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
      return QVariant();
    // Model row 0 is grid row 1, since grid row 0 is shown by the horizontal header.
    return grid->Cells(index.column(), index.row() + 1);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= cols)
      return QVariant();
    return grid->Cells(section, 0);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    // Neither selectable nor editable: the grid tracks its current cell and opens its editor
    // itself.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
  }

  // Qt wants the count changed between the begin and end calls, and takes inclusive ranges: from 3
  // to 5 rows announces 3 to 4, from 5 to 3 announces the removal of 3 to 4. Only the count
  // changes here; the text of removed rows stays in the grid.
  void SetRows(int count) {
    count = qMax(0, count);
    if (count > rows) {
      beginInsertRows(QModelIndex(), rows, count - 1);
      rows = count;
      endInsertRows();
    } else if (count < rows) {
      beginRemoveRows(QModelIndex(), count, rows - 1);
      rows = count;
      endRemoveRows();
    }
  }
  void SetCols(int count) {
    count = qMax(0, count);
    if (count > cols) {
      beginInsertColumns(QModelIndex(), cols, count - 1);
      cols = count;
      endInsertColumns();
    } else if (count < cols) {
      beginRemoveColumns(QModelIndex(), count, cols - 1);
      cols = count;
      endRemoveColumns();
    }
  }
  // Cells (col, row) of the grid's numbering, header row 0 included.
  void Changed(int firstCol, int firstRow, int lastCol, int lastRow) {
    // Inside a batch the block only grows to cover each change: cells (1, 2) and (4, 7) are held
    // as columns 1 to 4, rows 2 to 7, including cells between them that did not change.
    if (batches > 0) {
      if (!held) {
        held = true;
        heldFirstCol = firstCol, heldFirstRow = firstRow, heldLastCol = lastCol, heldLastRow = lastRow;
      } else {
        heldFirstCol = qMin(heldFirstCol, firstCol);
        heldFirstRow = qMin(heldFirstRow, firstRow);
        heldLastCol = qMax(heldLastCol, lastCol);
        heldLastRow = qMax(heldLastRow, lastRow);
      }
      return;
    }
    // Cells can be stored beyond the counts, so the block is cut to what the view has. A held
    // block comes through here again when its batch ends and is cut to the counts of that moment,
    // which may have shrunk since the change.
    lastCol = qMin(lastCol, cols - 1);
    if (firstCol > lastCol)
      return;
    if (firstRow == 0)
      emit headerDataChanged(Qt::Horizontal, firstCol, lastCol);
    // The header has had its own notice, so the rest starts at row 1. With rows 0 to 3 changed,
    // the header is told and then model rows 0 to 2.
    firstRow = qMax(firstRow, 1);
    lastRow = qMin(lastRow, rows);
    if (firstRow <= lastRow)
      emit dataChanged(index(firstRow - 1, firstCol), index(lastRow - 1, lastCol), {Qt::DisplayRole});
  }

  void BeginBatch() { ++batches; }
  // Batches nest: an inner end only lowers the count. The last one sends the held block, or
  // nothing if no cell changed.
  void EndBatch() {
    if (--batches > 0 || !held)
      return;
    held = false;
    Changed(heldFirstCol, heldFirstRow, heldLastCol, heldLastRow);
  }

  // Data rows, header not counted. Altered in SetRows alone, so that the view is told of each
  // change.
  int rows = 0;
  int cols = 0;

 private:
  TStringGrid* grid;
  // Batches open, and the block of the changes they hold back.
  int batches = 0;
  bool held = false;
  int heldFirstCol = 0, heldFirstRow = 0, heldLastCol = 0, heldLastRow = 0;
};

// The batch keeps a plain pointer, so the grid must live until End has run.
TStringGrid::Batch::Batch(TStringGrid* grid) : grid(grid) {
  grid->gridModel->BeginBatch();
}

void TStringGrid::Batch::End() {
  if (grid)
    grid->gridModel->EndBatch();
  // Makes a second End do nothing. The destructor calls it again after an early End, and the open
  // count must fall once per batch.
  grid = nullptr;
}

// The in-place editor. A key it has no use for (a function key, a Ctrl
// combination it does not know) would go up to its parent, the grid, which
// hands keys to the open editor: round and round for ever. Every key ends
// here instead.
class TInplaceEditor : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    QLineEdit::keyPressEvent(event);
    // Has to follow the base call, which may mark the event as ignored.
    event->accept();
  }
};

// Draws a cell the grid's way (the current cell as selected, fixed rows in
// the button colour), then lets the owner draw over it.
class TStringGridDelegate : public QStyledItemDelegate {
 public:
  explicit TStringGridDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), grid(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int col = index.column();
    const int row = index.row() + 1;
    // Taken from the grid's own current cell, not from the option's state, so ShowCurrent must
    // repaint when that cell moves.
    const bool selected = col == grid->currentCol && row == grid->currentRowIndex;
    // Catches the fixed rows below the header: with fixedRows 3 these are rows 1 and 2. The
    // owner's drawing below is skipped for them.
    if (row < grid->fixedRows) {
      painter->fillRect(option.rect, option.palette.button());
      painter->setPen(option.palette.color(QPalette::ButtonText));
      painter->drawText(option.rect.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        grid->Cells(col, row));
    } else {
      QStyleOptionViewItem opt(option);
      // Qt's current index follows the grid's current cell and would add a focus frame to it.
      opt.state &= ~QStyle::State_HasFocus;
      if (selected)
        opt.state |= QStyle::State_Selected;
      else
        opt.state &= ~QStyle::State_Selected;
      QStyledItemDelegate::paint(painter, opt, index);
    }
    if (grid->OnDrawCell && row >= grid->fixedRows) {
      // Keeps a pen, font or clip set by the owner from carrying over into the cells drawn next.
      painter->save();
      grid->OnDrawCell(*painter, col, row, option.rect, selected);
      painter->restore();
    }
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(grid->defaultHeight);
    return s;
  }

 private:
  TStringGrid* grid;
};

TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent) {
  gridModel = new TStringGridModel(this);
  setModel(gridModel);
  verticalHeader()->setVisible(false);
  // SetDefaultRowHeight accepts heights down to 1 and SetColWidth widths down to 0, so the minimum
  // section sizes of both headers are set that low.
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(defaultHeight);
  QHeaderView* header = horizontalHeader();
  header->setMinimumSectionSize(0);
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->setHighlightSections(false);
  header->setSectionsClickable(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setStretchLastSection(false);
  // Mouse events of a header arrive at its viewport, so the filter sits there. It passes presses
  // on row 0 to OnMouseDown.
  header->viewport()->installEventFilter(this);
  setItemDelegate(new TStringGridDelegate(this));
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the grid instead of stepping through its cells.
  setTabKeyNavigation(false);
  setContextMenuPolicy(Qt::PreventContextMenu);
  // SetLeftCol and SetTopRow depend on these two modes: the horizontal bar then counts pixels and
  // the vertical one counts rows.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setWordWrap(false);
  setRowCount(0);

  // As a child of the viewport the editor can take the rectangles of visualRect unchanged, and it
  // is clipped when its cell scrolls out of view.
  editor = new TInplaceEditor(viewport());
  editor->setObjectName("InplaceEdit");
  editor->setFrame(false);
  editor->hide();
  editor->installEventFilter(this);
  connect(editor, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (settingEditorText || !editorOpen)
      return;
    // Stored before the handler runs, so that the handler reads the new text from the grid. The
    // cell's tag is left in place: FindCellTag withholds it while the text differs, and typing the
    // old text back makes it available again.
    StoreCell(editCol, editRow, text);
    ShowCell(editCol, editRow);
    if (OnSetEditText)
      OnSetEditText(editCol, editRow, text);
  });
}

int TStringGrid::rowCount() const {
  return gridModel->rows;
}

int TStringGrid::columnCount() const {
  return gridModel->cols;
}

void TStringGrid::setRowCount(int rows) {
  gridModel->SetRows(rows);
}

void TStringGrid::setColumnCount(int cols) {
  gridModel->SetCols(cols);
}

// Null both for a row out of range and for one never set; callers treat the two alike, as a row of
// empty cells. The const access copies nothing, which matters while taken contents share the rows.
const TStringGrid::RowData* TStringGrid::Line(int row) const {
  if (row < 0 || row >= cells.size())
    return nullptr;
  return cells.at(row).constData();
}

// Needs a row of at least 0. Rows skipped on the way stay null. Pointers got from Line before this
// call may no longer show the grid's row afterwards, because the row may have been copied.
TStringGrid::RowData& TStringGrid::WritableLine(int row) {
  if (row >= cells.size())
    cells.resize(row + 1);
  // Indexing the non-const list first copies the list of row pointers if taken contents share it.
  // The rows themselves stay shared until one is written.
  GridRow& line = cells[row];
  if (!line)
    line = new RowData;
  return *line;  // a row shared with taken contents is copied here
}

const QString& TStringGrid::CellText(int col, int row) const {
  // Gives the reference something lasting to point at when the cell has no text.
  static const QString none;
  const RowData* line = Line(row);
  if (!line || col < 0 || size_t(col) >= line->text.size())
    return none;
  return line->text[size_t(col)];
}

QString TStringGrid::Cells(int col, int row) const {
  return CellText(col, row);
}

void TStringGrid::StoreCell(int col, int row, const QString& text) {
  if (col < 0 || row < 0)
    return;
  const RowData* line = Line(row);
  if (!line || size_t(col) >= line->text.size()) {
    // A blank put where nothing is stored adds no storage, and the cell reads as empty either way.
    if (text.isEmpty())
      return;
    RowData& writable = WritableLine(row);
    // Fills the columns in between with null strings: column 5 in a row that holds 2 texts leaves
    // it with 6.
    writable.text.resize(size_t(col) + 1);
    writable.text[size_t(col)] = text;
    return;
  }
  // QString's comparison takes null and empty as equal, so the difference is tested separately and
  // kept.
  if (line->text[size_t(col)] == text && line->text[size_t(col)].isNull() == text.isNull())
    return;  // unchanged: a shared row stays shared
  WritableLine(row).text[size_t(col)] = text;
}

const QVariant* TStringGrid::FindCellTag(int col, int row) const {
  const RowData* line = Line(row);
  if (!line)
    return nullptr;
  for (const Tag& tag : line->tags)
    if (tag.col == col) {
      // SetCellTag keeps at most one tag for a column, so the first match decides. A tag set with
      // text "10" is withheld while the cell reads "105" and given out again once it reads "10".
      return tag.text == CellText(col, row) ? &tag.value : nullptr;
    }
  return nullptr;
}

void TStringGrid::PreloadRows(int first, int last, int firstCol, int lastCol) const {
  first = std::max(first, 0);
  last = std::min(last, int(cells.size()) - 1);
  firstCol = std::max(firstCol, 0);
  if (first > last || firstCol > lastCol)
    return;
  // A prefetch is a hint: it returns without waiting for the memory and does not fault on a bad
  // address.
  const auto ask = [](const void* address) { __builtin_prefetch(address); };
  // Each pass asks only for addresses the one before brought in: the rows'
  // records, then their columns and tags, then the texts and the values.
  for (int r = first; r <= last; ++r)
    if (const RowData* line = cells.at(r).constData())
      ask(line);
  for (int r = first; r <= last; ++r) {
    const RowData* line = cells.at(r).constData();
    if (!line)
      continue;
    // lastCol is at least 0 by now, so the conversion cannot wrap. A row shorter than firstCol
    // gives an end before the start, and both the loop and the check after it then ask for
    // nothing.
    const size_t end = std::min(line->text.size(), size_t(lastCol) + 1);
    for (size_t c = size_t(firstCol); c < end; c += 64 / sizeof(QString))
      ask(&line->text[c]);
    // The loop's step may pass over the last column: with a step of 2 and columns 0 to 5 it asks
    // for 0, 2 and 4, and this line for 5.
    if (end > size_t(firstCol))
      ask(&line->text[end - 1]);
    for (const Tag& tag : line->tags) {
      ask(&tag);
      ask(&tag.value);
    }
  }
  for (int r = first; r <= last; ++r) {
    const RowData* line = cells.at(r).constData();
    if (!line)
      continue;
    const size_t end = std::min(line->text.size(), size_t(lastCol) + 1);
    for (size_t c = size_t(firstCol); c < end; ++c)
      if (!line->text[c].isEmpty())
        ask(line->text[c].constData());
    // A value too large for the variant itself lives in a block of its own.
    for (const Tag& tag : line->tags)
      ask(tag.value.constData());
  }
}

QVariant TStringGrid::CellTag(int col, int row) const {
  const QVariant* tag = FindCellTag(col, row);
  return tag ? *tag : QVariant();
}

// Ties the value to the text the cell has now, so set the text first: a later SetCell with other
// text drops the value. An invalid variant removes the tag.
void TStringGrid::SetCellTag(int col, int row, const QVariant& tag) {
  if (col < 0 || row < 0)
    return;
  const RowData* line = Line(row);
  const auto has = [col](const Tag& t) { return t.col == col; };
  if (!tag.isValid()) {
    // Looked up through the const row first, so that removing a tag that is not there does not
    // copy a shared row.
    if (line && std::any_of(line->tags.begin(), line->tags.end(), has)) {
      std::vector<Tag>& tags = WritableLine(row).tags;
      tags.erase(std::remove_if(tags.begin(), tags.end(), has), tags.end());
    }
    return;
  }
  const QString text = Cells(col, row);
  std::vector<Tag>& tags = WritableLine(row).tags;
  const auto it = std::find_if(tags.begin(), tags.end(), has);
  if (it != tags.end())
    *it = Tag{col, text, tag};
  else
    tags.push_back(Tag{col, text, tag});
}

void TStringGrid::DropStaleTag(int col, int row) {
  const RowData* line = Line(row);
  // Every cell set comes here: a cell without a value is left without
  // touching its text.
  if (!line ||
      std::none_of(line->tags.begin(), line->tags.end(), [col](const Tag& t) { return t.col == col; }))
    return;
  // This must run after the new text is stored, since staleness is judged against the cell's
  // current text. The row is opened for writing only once a tag is known to go.
  const QString text = Cells(col, row);
  const auto stale = [&](const Tag& t) { return t.col == col && t.text != text; };
  if (std::none_of(line->tags.begin(), line->tags.end(), stale))
    return;
  std::vector<Tag>& tags = WritableLine(row).tags;
  tags.erase(std::remove_if(tags.begin(), tags.end(), stale), tags.end());
}

TStringGrid::Contents TStringGrid::TakeContents() const {
  Contents contents;
  // Copies no cells: both lists refer to the same storage until one of them is written.
  contents.rows = cells;
  contents.rowCount = RowCount();
  return contents;
}

void TStringGrid::PutContents(const Contents& contents) {
  // Replaced before the count changes, so that rows added to the view already read their restored
  // text.
  cells = contents.rows;
  SetRowCount(contents.rowCount);
  // rowCount() leaves out the header and so is also the number of the last row: 4 data rows are
  // rows 1 to 4. The column count is not part of the contents and stays as it is.
  gridModel->Changed(0, 0, columnCount() - 1, rowCount());
  ShowEditorText();
}

bool TStringGrid::Holds(const Contents& contents) const {
  // Any change to a cell copies the list of rows first while it is shared.
  return cells.size() == contents.rows.size() && cells.constData() == contents.rows.constData();
}

void TStringGrid::ShowEditorText() {
  // A cell that changes under the open editor shows its new text there.
  if (!editorOpen)
    return;
  const QString text = Cells(editCol, editRow);
  // Equal text is left alone, so a handler that sets the same text during typing does not disturb
  // the cursor or the selection.
  if (editor->text() != text) {
    settingEditorText = true;
    editor->setText(text);
    editor->selectAll();
    settingEditorText = false;
  }
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
  if (col < 0 || row < 0)
    return;
  StoreCell(col, row, text);
  // Comes after the store, because the tag's text is compared with the cell's new one.
  DropStaleTag(col, row);
  ShowCell(col, row);
  if (editorOpen && col == editCol && row == editRow)
    ShowEditorText();
}

void TStringGrid::ShowCell(int col, int row) {
  gridModel->Changed(col, row, col, row);
}

bool TStringGrid::ReorderRows(const std::vector<int32_t>& order, int firstCol, int lastCol) {
  const size_t n = order.size();
  // The limit on n keeps the row number k + 1 within an int.
  if (firstCol < 0 || lastCol < firstCol || n > size_t(INT32_MAX) - 1)
    return false;
  // With n entries, all in range and none repeated, each row is used exactly once. This is settled
  // before anything is written, so a refused order changes nothing. The order {2, 0, 1} puts row 3
  // into row 1, row 1 into row 2 and row 2 into row 3.
  std::vector<char> seen(n, 0);
  bool moves = false;
  for (size_t k = 0; k < n; ++k) {
    const int32_t from = order[k];
    if (from < 0 || size_t(from) >= n || seen[size_t(from)])
      return false;
    seen[size_t(from)] = 1;
    moves = moves || size_t(from) != k;
  }
  // Returning before any write also keeps the rows shared, so Holds still answers true for
  // contents taken earlier.
  if (!moves)
    return true;  // already in this order: the rows stay as they are
  // Rows never set may lie beyond the end of the list; they are added as null so that each of rows
  // 1 to n can be indexed.
  if (size_t(cells.size()) < n + 1)
    cells.resize(qsizetype(n + 1));

  // A row moves whole, its cells shared, where its cells outside the
  // columns are those of the row it replaces (the usual case: nothing, or
  // the same blank). Other rows take the moved cells and keep their own
  // outside the columns.
  const auto outside = [&](int col) { return col < firstCol || col > lastCol; };
  // Either row may be null and counts as having no cells. A column past the end of the shorter row
  // counts as a null string, so a null and an empty text differ here too.
  const auto sameOutside = [&](const RowData* a, const RowData* b) {
    const size_t na = a ? a->text.size() : 0;
    const size_t nb = b ? b->text.size() : 0;
    for (size_t c = 0; c < std::max(na, nb); ++c) {
      if (!outside(int(c)))
        continue;
      const QString none;
      const QString& ta = c < na ? a->text[c] : none;
      const QString& tb = c < nb ? b->text[c] : none;
      if (ta != tb || ta.isNull() != tb.isNull())
        return false;
    }
    // Tags are compared in their stored order. Equal tags in another order count as different,
    // which costs a newly built row but gives the same cells.
    std::vector<const Tag*> ta, tb;
    for (const auto& [row, tags] : {std::pair{a, &ta}, {b, &tb}})
      if (row)
        for (const Tag& t : row->tags)
          if (outside(t.col))
            tags->push_back(&t);
    return std::equal(ta.begin(), ta.end(), tb.begin(), tb.end(), [](const Tag* x, const Tag* y) {
      return x->col == y->col && x->text == y->text && x->value == y->value;
    });
  };
  // Holds the old rows in their new order, and keeps them alive, before the loop below starts
  // overwriting them in the grid.
  QList<GridRow> moved;
  moved.resize(qsizetype(n));
  for (size_t k = 0; k < n; ++k)
    moved[qsizetype(k)] = std::as_const(cells).at(qsizetype(order[k]) + 1);
  for (size_t k = 0; k < n; ++k) {
    const RowData* from = moved.at(qsizetype(k)).constData();
    // Still the row that stood here before the reorder, as step k writes to row k + 1 alone.
    const RowData* here = std::as_const(cells).at(qsizetype(k) + 1).constData();
    if (sameOutside(from, here)) {
      cells[qsizetype(k) + 1] = moved.at(qsizetype(k));
      continue;
    }
    // Built from two rows: with columns 1 to 2 moving, the row {a, b, c, d} coming to {w, x, y, z}
    // gives {w, b, c, z}.
    auto* mixed = new RowData;
    const size_t nf = from ? from->text.size() : 0;
    const size_t nh = here ? here->text.size() : 0;
    mixed->text.resize(std::max(nf, nh));
    for (size_t c = 0; c < mixed->text.size(); ++c) {
      const RowData* source = outside(int(c)) ? here : from;
      const size_t size = outside(int(c)) ? nh : nf;
      if (c < size)
        mixed->text[c] = source->text[c];
    }
    // Tags follow their cells: those inside the columns come from the moved row, those outside
    // from the row that stood here. Their recorded texts travel along, so they still match.
    for (const auto& [row, keep] : {std::pair{from, false}, {here, true}})
      if (row)
        for (const Tag& t : row->tags)
          if (outside(t.col) == keep)
            mixed->tags.push_back(t);
    cells[qsizetype(k) + 1] = GridRow(mixed);
  }
  // The cells outside the columns look as before, so the notice can leave them out.
  gridModel->Changed(firstCol, 1, lastCol, int(n));
  // The editor stays at its row number and does not follow the row it was opened on, so it takes
  // the text that has arrived there.
  if (editorOpen && editCol >= firstCol && editCol <= lastCol && editRow >= 1 && size_t(editRow) <= n)
    ShowEditorText();
  return true;
}

void TStringGrid::SetColCount(int count) {
  const int old = columnCount();
  count = qMax(0, count);
  setColumnCount(count);
  widths.resize(count);
  for (int c = old; c < count; ++c) {
    widths[c] = DefaultColWidth;
    setColumnWidth(c, DefaultColWidth);
  }
  // Falls to 0 when no column is left. That is then out of range, so users of the current cell
  // check it against ColCount().
  if (currentCol >= count)
    currentCol = qMax(0, count - 1);
  if (editorOpen && editCol >= count)
    CloseEditor(false);
}

void TStringGrid::SetRowCount(int count) {
  // The header is always there, so the smallest count is 1, which is 0 data rows.
  count = qMax(1, count);
  // Closed while its row still exists in the view; the editor's text is stored as on any close.
  if (editorOpen && editRow >= count)
    CloseEditor(false);
  setRowCount(count - 1);
  if (currentRowIndex >= RowCount())
    currentRowIndex = qMax(fixedRows, RowCount() - 1);
  ShowCurrent();
}

void TStringGrid::SetFixedRows(int count) {
  fixedRows = qMax(1, count);
  if (currentRowIndex < fixedRows)
    currentRowIndex = fixedRows;
  viewport()->update();
}

int TStringGrid::ColWidth(int col) const {
  if (col < 0 || col >= widths.size())
    return 0;
  return widths[col];
}

void TStringGrid::SetColWidth(int col, int width) {
  if (col < 0 || col >= widths.size())
    return;
  // Recorded for a hidden column too; SetColVisible hands it to the view when the column is shown.
  widths[col] = qMax(0, width);
  if (!isColumnHidden(col))
    setColumnWidth(col, widths[col]);
  PlaceEditor();
}

void TStringGrid::SetColVisible(int col, bool visible) {
  if (col < 0 || col >= widths.size())
    return;
  setColumnHidden(col, !visible);
  if (visible)
    setColumnWidth(col, widths[col]);
}

void TStringGrid::SetDefaultRowHeight(int height) {
  defaultHeight = qMax(1, height);
  verticalHeader()->setDefaultSectionSize(defaultHeight);
  // The header must fit the font even when the rows are lower: for rows of 16 and a font height of
  // 15 it becomes 20.
  horizontalHeader()->setFixedHeight(qMax(defaultHeight, fontMetrics().height()) + 4);
  PlaceEditor();
}

// Runs in a fixed order: range check, question to OnSelectCell, move, closing of the editor. A
// refusal leaves both the current cell and an open editor untouched, while focusing the cell that
// is already current closes the editor.
bool TStringGrid::FocusCell(int col, int row) {
  if (col < 0 || col >= ColCount() || row < fixedRows || row >= RowCount())
    return false;
  bool canSelect = true;
  if (OnSelectCell)
    OnSelectCell(col, row, canSelect);
  if (!canSelect)
    return false;
  // Moved before the editor closes, so during that close OnSetEditText is given the edited cell
  // while Col() and Row() already name the new one.
  currentCol = col;
  currentRowIndex = row;
  if (editorOpen)
    CloseEditor(false);
  ShowCurrent();
  return true;
}

void TStringGrid::ShowCurrent() {
  if (currentRowIndex >= fixedRows && currentRowIndex < RowCount() && currentCol < ColCount()) {
    const QModelIndex index = model()->index(currentRowIndex - 1, currentCol);
    // Moves Qt's current index without selecting anything.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
  }
  // The highlight is drawn from the grid's own fields, so the cell it left needs repainting as
  // well as the new one.
  viewport()->update();
}

int TStringGrid::LeftCol() const {
  const int col = horizontalHeader()->logicalIndexAt(0);
  return col < 0 ? 0 : col;
}

void TStringGrid::SetLeftCol(int col) {
  if (col < 0 || col >= ColCount())
    return;
  // The bar counts pixels, hence the column's position and not its number.
  horizontalScrollBar()->setValue(horizontalHeader()->sectionPosition(col));
}

int TStringGrid::TopRow() const {
  const int r = rowAt(0);
  // rowAt gives -1 when no row lies at the top, as in a grid without data rows; the first
  // selectable row number stands in for it.
  return r < 0 ? fixedRows : r + 1;
}

void TStringGrid::SetTopRow(int row) {
  if (row < 1 || row >= RowCount())
    return;
  // The bar counts rows from 0, so row 5 needs the value 4.
  verticalScrollBar()->setValue(row - 1);
}

QRect TStringGrid::CellRect(int col, int row) const {
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount() || isColumnHidden(col))
    return QRect();
  const QPoint origin = viewport()->geometry().topLeft();
  if (row == 0) {
    // The header's geometry is already in the grid's coordinates, so only the horizontal position
    // is shifted by the viewport's origin.
    const QRect h = horizontalHeader()->geometry();
    return QRect(origin.x() + columnViewportPosition(col), h.top(), columnWidth(col), h.height());
  }
  return QRect(columnViewportPosition(col), rowViewportPosition(row - 1), columnWidth(col),
               QTableView::rowHeight(row - 1))
      .translated(origin);
}

bool TStringGrid::MouseToCell(int x, int y, int& col, int& row) const {
  // Set first, so that each failing return leaves -1 in both.
  col = -1;
  row = -1;
  const QRect h = horizontalHeader()->geometry();
  const QRect v = viewport()->geometry();
  if (x < v.left() || x > v.right())
    return false;
  const int c = columnAt(x - v.left());
  if (c < 0)
    return false;
  // Tested before the viewport, because the header lies outside it and rowAt knows nothing of row
  // 0.
  if (y >= h.top() && y <= h.bottom() && horizontalHeader()->isVisible()) {
    col = c;
    row = 0;
    return true;
  }
  if (y < v.top() || y > v.bottom())
    return false;
  const int r = rowAt(y - v.top());
  if (r < 0)
    return false;
  col = c;
  row = r + 1;
  return true;
}

void TStringGrid::SetEditorMode(bool open) {
  if (open)
    OpenEditor();
  else
    CloseEditor(false);
}

bool TStringGrid::EndEdit() {
  if (!editorOpen)
    return true;
  if (OnCheckEdit && !OnCheckEdit(editCol, editRow)) {
    // The check runs outside code that may itself have closed the editor, so its state is read
    // again before it gets the focus.
    if (editorOpen)
      editor->setFocus(Qt::OtherFocusReason);
    return false;
  }
  CloseEditor(false);
  return true;
}

void TStringGrid::PlaceEditor() {
  if (!editorOpen)
    return;
  editor->setGeometry(visualRect(model()->index(editRow - 1, editCol)));
}

void TStringGrid::OpenEditor(const QString& typed, bool replace) {
  if (!editable || currentRowIndex < fixedRows || currentRowIndex >= RowCount() || currentCol >= ColCount())
    return;
  if (!editorOpen) {
    // The handler may offer another text for editing. That text goes into the editor, not into the
    // cell, until the user edits it or the editor closes.
    QString text = Cells(currentCol, currentRowIndex);
    if (OnGetEditText)
      OnGetEditText(currentCol, currentRowIndex, text);
    editorOpen = true;
    editCol = currentCol;
    editRow = currentRowIndex;
    // Takes the cell's own text, not the one the handler offered, so that Escape restores what was
    // stored.
    editStartText = Cells(editCol, editRow);
    settingEditorText = true;
    editor->setFont(font());
    editor->setText(text);
    settingEditorText = false;
    PlaceEditor();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    editor->selectAll();
  } else {
    editor->setFocus(Qt::OtherFocusReason);
  }
  if (!typed.isEmpty()) {
    if (replace)
      editor->selectAll();
    // Typed as the user would, so the editor reports the change.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
    QApplication::sendEvent(editor, &press);
  }
}

void TStringGrid::CloseEditor(bool revert) {
  if (!editorOpen)
    return;
  // Must run while the editor still counts as open: SetCell then puts the old text into the editor
  // as well, and the text read below is the restored one.
  if (revert)
    SetCell(editCol, editRow, editStartText);
  const int col = editCol;
  const int row = editRow;
  const QString text = editor->text();
  // Cleared before the focus moves and the handler runs. The handler thus sees EditorMode() false,
  // and a CloseEditor called from within returns at once; the cell is kept in locals for the steps
  // that follow.
  editorOpen = false;
  editCol = -1;
  editRow = -1;
  if (editor->hasFocus())
    setFocus(Qt::OtherFocusReason);
  // Needed even after typing has stored each edit, since a text offered by OnGetEditText and left
  // as it was has not reached the cell yet.
  StoreCell(col, row, text);
  ShowCell(col, row);
  if (OnSetEditText)
    OnSetEditText(col, row, text);
  // Checked and maybe put back by the handler: only a text that stays
  // changed ends the cell's tag.
  DropStaleTag(col, row);
  editor->hide();
}

bool TStringGrid::MoveByKey(int key) {
  int col = currentCol;
  int row = currentRowIndex;
  // One row less than fits, so a row of the old page stays in view: a height of 200 with rows of
  // 16 gives 12 - 1 = 11. It never falls below 1.
  const int page = qMax(1, viewport()->height() / qMax(1, defaultHeight) - 1);
  // Steps over hidden columns. With no visible column in that direction it returns -1 or
  // ColCount(), which the range check at the end turns into no move.
  auto visibleFrom = [this](int c, int step) {
    while (c >= 0 && c < ColCount() && isColumnHidden(c))
      c += step;
    return c;
  };
  switch (key) {
    case Qt::Key_Up:
      row -= 1;
      break;
    case Qt::Key_Down:
      row += 1;
      break;
    case Qt::Key_PageUp:
      row = qMax(fixedRows, row - page);
      break;
    case Qt::Key_PageDown:
      row = qMin(RowCount() - 1, row + page);
      break;
    case Qt::Key_Left:
      col = visibleFrom(col - 1, -1);
      break;
    case Qt::Key_Right:
      col = visibleFrom(col + 1, 1);
      break;
    case Qt::Key_Home:
      col = visibleFrom(0, 1);
      break;
    case Qt::Key_End:
      col = visibleFrom(ColCount() - 1, -1);
      break;
    default:
      return false;
  }
  if ((col != currentCol || row != currentRowIndex) && col >= 0 && col < ColCount() && row >= fixedRows &&
      row < RowCount())
    FocusCell(col, row);
  // True even at the edge of the grid or after a refusal, so a move key is used up here and does
  // not go on to the parent.
  return true;
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  // The event's position is relative to the viewport, while MouseToCell and OnMouseDown work in
  // the grid's coordinates, where the header counts.
  const QPoint p = viewport()->mapTo(this, event->position().toPoint());
  int col = -1;
  int row = -1;
  // Comes before OnMouseDown, so that the handler finds the clicked cell current if the move was
  // allowed.
  if (event->button() == Qt::LeftButton && MouseToCell(p.x(), p.y(), col, row) && row >= fixedRows)
    FocusCell(col, row);
  if (OnMouseDown)
    OnMouseDown(event->button(), p.x(), p.y());
  event->accept();
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = viewport()->mapTo(this, event->position().toPoint());
  int col = -1;
  int row = -1;
  // A cell that OnSelectCell refused on the first press is not current, so a double click does not
  // open the editor on it.
  if (event->button() == Qt::LeftButton && MouseToCell(p.x(), p.y(), col, row) && col == currentCol &&
      row == currentRowIndex)
    OpenEditor();
  event->accept();
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
  // The base class is not called, so dragging does not start Qt's own selection.
  event->accept();
}
void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  if (editorOpen) {
    // The editor is open but lost the focus to the grid: it takes the key
    // (and never hands it back, see TInplaceEditor; the guard is for keys
    // sent to it by hand).
    if (forwardingKey) {
      event->ignore();
      return;
    }
    editor->setFocus(Qt::OtherFocusReason);
    forwardingKey = true;
    QApplication::sendEvent(editor, event);
    forwardingKey = false;
    return;
  }
  const int key = event->key();
  // Alt and Meta combinations are left for others. Ctrl is not excluded, so Ctrl with an arrow key
  // moves like the arrow key alone.
  if (!(event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) && MoveByKey(key)) {
    event->accept();
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
    OpenEditor();
    event->accept();
    return;
  }
  const QString text = event->text();
  if (editable && !text.isEmpty() && text[0].isPrint() &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    // The typed character opens the editor and replaces the cell's text, as the text is selected
    // when the character arrives.
    OpenEditor(text, true);
    event->accept();
    return;
  }
  event->ignore();
}

void TStringGrid::scrollContentsBy(int dx, int dy) {
  // First, because PlaceEditor reads the cell positions that result from the scroll.
  QTableView::scrollContentsBy(dx, dy);
  PlaceEditor();
  if ((dx || dy) && OnTopLeftChanged)
    OnTopLeftChanged();
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  PlaceEditor();
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
          CloseEditor(false);
          return true;
        case Qt::Key_Escape:
          CloseEditor(true);
          return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
          // FocusCell closes the editor when the move succeeds; at the edge or after a refusal it
          // stays open. Left, Right, Home and End are not caught and move the cursor within the
          // text.
          MoveByKey(key->key());
          return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
          // Closing returns the focus to the grid, and the next or previous widget is then looked
          // for from there.
          CloseEditor(false);
          focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
          return true;
        default:
          break;
      }
    } else if (event->type() == QEvent::FocusOut && editorOpen) {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      QWidget* next = QApplication::focusWidget();
      // A message box or a pop-up over the grid, or a click into the grid
      // itself, leaves the editor open; focus going anywhere else ends it.
      const bool staysInGrid = next && (next == this || isAncestorOf(next));
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !staysInGrid)
        CloseEditor(false);
    }
    return false;
  }
  if (watched == horizontalHeader()->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Row 0 cannot become current, so a press on it gives the grid the focus and is reported
        // without moving the current cell.
        setFocus(Qt::MouseFocusReason);
        const QPoint p = horizontalHeader()->viewport()->mapTo(this, mouse->position().toPoint());
        if (OnMouseDown)
          OnMouseDown(mouse->button(), p.x(), p.y());
        return true;
      }
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        // Swallowed along with the press, so that the header does not act on half a click.
        return true;
      default:
        break;
    }
  }
  return QTableView::eventFilter(watched, event);
}

void TStringGrid::ClearCells() {
  // Drops the kept values with the text. The counts, widths and current cell stay, and contents
  // taken earlier keep their own hold on the rows.
  cells.clear();
  gridModel->Changed(0, 0, columnCount() - 1, rowCount());
}
