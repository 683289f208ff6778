#include "platform/StringGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {
quint64 Key(int col, int row) {
  return (quint64(quint32(col)) << 32) | quint32(row);
}
constexpr int DefaultColWidth = 64;
}  // namespace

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
    const bool selected = col == grid->currentCol && row == grid->currentRowIndex;
    if (row < grid->fixedRows) {
      painter->fillRect(option.rect, option.palette.button());
      painter->setPen(option.palette.color(QPalette::ButtonText));
      painter->drawText(option.rect.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        grid->Cells(col, row));
    } else {
      QStyleOptionViewItem opt(option);
      opt.state &= ~QStyle::State_HasFocus;
      if (selected)
        opt.state |= QStyle::State_Selected;
      else
        opt.state &= ~QStyle::State_Selected;
      QStyledItemDelegate::paint(painter, opt, index);
    }
    if (grid->OnDrawCell && row >= grid->fixedRows) {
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

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(parent) {
  verticalHeader()->setVisible(false);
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
  header->viewport()->installEventFilter(this);
  setItemDelegate(new TStringGridDelegate(this));
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setContextMenuPolicy(Qt::PreventContextMenu);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setWordWrap(false);
  setRowCount(0);

  editor = new TInplaceEditor(viewport());
  editor->setObjectName("InplaceEdit");
  editor->setFrame(false);
  editor->hide();
  editor->installEventFilter(this);
  connect(editor, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (settingEditorText || !editorOpen)
      return;
    cells.insert(Key(editCol, editRow), text);
    ShowCell(editCol, editRow);
    if (OnSetEditText)
      OnSetEditText(editCol, editRow, text);
  });
}

QString TStringGrid::Cells(int col, int row) const {
  return cells.value(Key(col, row));
}

QVariant TStringGrid::CellTag(int col, int row) const {
  const auto it = tags.constFind(Key(col, row));
  if (it == tags.constEnd() || it->text != cells.value(it.key()))
    return QVariant();
  return it->value;
}

void TStringGrid::SetCellTag(int col, int row, const QVariant& tag) {
  if (col < 0 || row < 0)
    return;
  const quint64 key = Key(col, row);
  if (tag.isValid())
    tags.insert(key, Tag{cells.value(key), tag});
  else
    tags.remove(key);
}

void TStringGrid::DropStaleTag(quint64 key) {
  const auto it = tags.find(key);
  if (it != tags.end() && it->text != cells.value(key))
    tags.erase(it);
}

void TStringGrid::SetCell(int col, int row, const QString& text) {
  if (col < 0 || row < 0)
    return;
  cells.insert(Key(col, row), text);
  DropStaleTag(Key(col, row));
  ShowCell(col, row);
  // A cell that changes under the open editor shows its new text there.
  if (editorOpen && col == editCol && row == editRow && editor->text() != text) {
    settingEditorText = true;
    editor->setText(text);
    editor->selectAll();
    settingEditorText = false;
  }
}

void TStringGrid::ShowCell(int col, int row) {
  if (col >= columnCount())
    return;
  const QString text = cells.value(Key(col, row));
  if (row == 0) {
    QTableWidgetItem* header = horizontalHeaderItem(col);
    if (!header) {
      header = new QTableWidgetItem;
      setHorizontalHeaderItem(col, header);
    }
    header->setText(text);
    return;
  }
  if (row - 1 >= rowCount())
    return;
  QTableWidgetItem* it = item(row - 1, col);
  if (!it) {
    if (text.isEmpty())
      return;
    it = new QTableWidgetItem;
    it->setFlags(Qt::ItemIsEnabled);
    setItem(row - 1, col, it);
  }
  it->setText(text);
}

void TStringGrid::SetColCount(int count) {
  const int old = columnCount();
  count = qMax(0, count);
  setColumnCount(count);
  widths.resize(count);
  for (int c = old; c < count; ++c) {
    widths[c] = DefaultColWidth;
    setColumnWidth(c, DefaultColWidth);
    for (int r = 0; r < RowCount(); ++r)
      ShowCell(c, r);
    if (!horizontalHeaderItem(c))
      ShowCell(c, 0);
  }
  if (currentCol >= count)
    currentCol = qMax(0, count - 1);
  if (editorOpen && editCol >= count)
    CloseEditor(false);
}

void TStringGrid::SetRowCount(int count) {
  count = qMax(1, count);
  if (editorOpen && editRow >= count)
    CloseEditor(false);
  const int old = rowCount();
  setRowCount(count - 1);
  for (int r = old + 1; r < RowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      ShowCell(c, r);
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
  horizontalHeader()->setFixedHeight(qMax(defaultHeight, fontMetrics().height()) + 4);
  PlaceEditor();
}

bool TStringGrid::FocusCell(int col, int row) {
  if (col < 0 || col >= ColCount() || row < fixedRows || row >= RowCount())
    return false;
  bool canSelect = true;
  if (OnSelectCell)
    OnSelectCell(col, row, canSelect);
  if (!canSelect)
    return false;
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
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
  }
  viewport()->update();
}

int TStringGrid::LeftCol() const {
  const int col = horizontalHeader()->logicalIndexAt(0);
  return col < 0 ? 0 : col;
}

void TStringGrid::SetLeftCol(int col) {
  if (col < 0 || col >= ColCount())
    return;
  horizontalScrollBar()->setValue(horizontalHeader()->sectionPosition(col));
}

int TStringGrid::TopRow() const {
  const int r = rowAt(0);
  return r < 0 ? fixedRows : r + 1;
}

void TStringGrid::SetTopRow(int row) {
  if (row < 1 || row >= RowCount())
    return;
  verticalScrollBar()->setValue(row - 1);
}

QRect TStringGrid::CellRect(int col, int row) const {
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount() || isColumnHidden(col))
    return QRect();
  const QPoint origin = viewport()->geometry().topLeft();
  if (row == 0) {
    const QRect h = horizontalHeader()->geometry();
    return QRect(origin.x() + columnViewportPosition(col), h.top(), columnWidth(col), h.height());
  }
  return QRect(columnViewportPosition(col), rowViewportPosition(row - 1), columnWidth(col),
               QTableWidget::rowHeight(row - 1))
      .translated(origin);
}

bool TStringGrid::MouseToCell(int x, int y, int& col, int& row) const {
  col = -1;
  row = -1;
  const QRect h = horizontalHeader()->geometry();
  const QRect v = viewport()->geometry();
  if (x < v.left() || x > v.right())
    return false;
  const int c = columnAt(x - v.left());
  if (c < 0)
    return false;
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

void TStringGrid::PlaceEditor() {
  if (!editorOpen)
    return;
  editor->setGeometry(visualRect(model()->index(editRow - 1, editCol)));
}

void TStringGrid::OpenEditor(const QString& typed, bool replace) {
  if (!editable || currentRowIndex < fixedRows || currentRowIndex >= RowCount() || currentCol >= ColCount())
    return;
  if (!editorOpen) {
    QString text = Cells(currentCol, currentRowIndex);
    if (OnGetEditText)
      OnGetEditText(currentCol, currentRowIndex, text);
    editorOpen = true;
    editCol = currentCol;
    editRow = currentRowIndex;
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
  if (revert)
    SetCell(editCol, editRow, editStartText);
  const int col = editCol;
  const int row = editRow;
  const QString text = editor->text();
  editorOpen = false;
  editCol = -1;
  editRow = -1;
  if (editor->hasFocus())
    setFocus(Qt::OtherFocusReason);
  cells.insert(Key(col, row), text);
  ShowCell(col, row);
  if (OnSetEditText)
    OnSetEditText(col, row, text);
  // Checked and maybe put back by the handler: only a text that stays
  // changed ends the cell's tag.
  DropStaleTag(Key(col, row));
  editor->hide();
}

bool TStringGrid::MoveByKey(int key) {
  int col = currentCol;
  int row = currentRowIndex;
  const int page = qMax(1, viewport()->height() / qMax(1, defaultHeight) - 1);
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
  return true;
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  const QPoint p = viewport()->mapTo(this, event->position().toPoint());
  int col = -1;
  int row = -1;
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
  if (event->button() == Qt::LeftButton && MouseToCell(p.x(), p.y(), col, row) && col == currentCol &&
      row == currentRowIndex)
    OpenEditor();
  event->accept();
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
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
    OpenEditor(text, true);
    event->accept();
    return;
  }
  event->ignore();
}

void TStringGrid::scrollContentsBy(int dx, int dy) {
  QTableWidget::scrollContentsBy(dx, dy);
  PlaceEditor();
  if ((dx || dy) && OnTopLeftChanged)
    OnTopLeftChanged();
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
  QTableWidget::resizeEvent(event);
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
          MoveByKey(key->key());
          return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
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
        setFocus(Qt::MouseFocusReason);
        const QPoint p = horizontalHeader()->viewport()->mapTo(this, mouse->position().toPoint());
        if (OnMouseDown)
          OnMouseDown(mouse->button(), p.x(), p.y());
        return true;
      }
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        return true;
      default:
        break;
    }
  }
  return QTableWidget::eventFilter(watched, event);
}

void TStringGrid::ClearCells() {
  const auto keys = cells.keys();
  cells.clear();
  tags.clear();
  for (quint64 k : keys)
    ShowCell(int(k >> 32), int(k & 0xffffffffu));
}
