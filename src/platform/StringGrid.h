#pragma once
// A string grid: cells addressed (col, row) with the fixed header row
// counted in (row 0 is the header). Text is kept for any cell, also beyond
// the row count, so a grid that shrinks and grows again shows its old text.
//
// The grid keeps its own current cell and its own in-place editor, because
// the program relies on the order of events: a cell is asked whether it may
// become current (and may refuse) before anything moves, the editor reports
// every change of its text and once more after it has closed, and cells are
// drawn by the grid first and then by their owner.
#include <QList>
#include <QSharedData>
#include <QString>
#include <QTableView>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <functional>
#include <vector>

class QLineEdit;
class QPainter;
class TStringGridModel;

class TStringGrid : public QTableView {
  Q_OBJECT
 public:
  explicit TStringGrid(QWidget* parent = nullptr);

  QString Cells(int col, int row) const;
  // The same text where it stands, valid until the grid next changes.
  const QString& CellText(int col, int row) const;
  void SetCell(int col, int row, const QString& text);
  // Empties every cell, also those beyond the row count.
  void ClearCells();
  // While one lives, the view hears of changed cells once, when the last
  // ends, for the block they cover: a command that sets a whole list cell
  // by cell has it repainted once, not once a cell.
  class Batch {
   public:
    explicit Batch(TStringGrid* grid);
    ~Batch() { End(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Ends it early, before a box that leaves the grid in view.
    void End();

   private:
    TStringGrid* grid;
  };
  // Puts data rows 1 to order.size() into a new order, columns first to
  // last, with the values kept with their cells: order[k] is the index
  // (from 0) of the row that goes to row k + 1. False, and nothing moved,
  // when order is not such a permutation or the columns are out of range.
  bool ReorderRows(const std::vector<int32_t>& order, int firstCol, int lastCol);

  // A value kept with a cell for as long as the cell shows the text it had
  // when the value was set: a cell that takes another text (set, or typed
  // and the editor closed) drops it. While the editor holds other text the
  // value is not given out. An invalid QVariant when there is none.
  QVariant CellTag(int col, int row) const;
  // The same value where it stands, without a copy; null when there is none.
  const QVariant* FindCellTag(int col, int row) const;
  void SetCellTag(int col, int row, const QVariant& tag);

  // Asks for the memory of the cells (text and kept values) of rows first
  // to last, columns firstCol to lastCol, ahead of a pass that reads them
  // all. Each row lies behind a few pointers; followed row by row they load
  // one after the other, asked for here they load side by side. Changes
  // nothing; keep the block small enough to stay in the cache until it is
  // read (a few dozen rows).
  void PreloadRows(int first, int last, int firstCol, int lastCol) const;
  // Calls read(row) for rows first to last, a block at a time, each block
  // preloaded first.
  template <class Read>
  void ReadRows(int first, int last, int firstCol, int lastCol, Read&& read) const {
    constexpr int BlockRows = 32;
    for (int from = first; from <= last;) {
      const int to = last - from < BlockRows ? last : from + BlockRows - 1;
      PreloadRows(from, to, firstCol, lastCol);
      for (int r = from; r <= to; ++r)
        read(r);
      if (to == last)
        break;
      from = to + 1;
    }
  }

 private:
  struct Tag {
    int col = 0;
    QString text;  // the cell's text when the value was set
    QVariant value;
  };
  struct RowData : QSharedData {
    std::vector<QString> text;  // by column
    std::vector<Tag> tags;      // the few cells of the row that keep a value
  };
  using GridRow = QSharedDataPointer<RowData>;

 public:
  // Every cell's text and kept value, and the row count, as they stand. A
  // copy shares its rows with the grid until either changes one, so taking
  // and putting back the contents of a large list costs next to nothing.
  class Contents {
    friend class TStringGrid;
    QList<GridRow> rows;
    int rowCount = 1;
  };
  Contents TakeContents() const;
  // Puts back what TakeContents took, row count included, in one notice.
  void PutContents(const Contents& contents);
  // True while no cell has changed since the contents were taken (the row
  // count aside): the grid still shares every row with them.
  bool Holds(const Contents& contents) const;

  int ColCount() const { return columnCount(); }
  // Data rows and columns as the view has them (the header row not counted).
  int rowCount() const;
  int columnCount() const;
  void SetColCount(int count);
  // Rows including the fixed header row.
  int RowCount() const { return rowCount() + 1; }
  void SetRowCount(int count);
  // Fixed rows: the header, and rows 1 to count - 1 shown as fixed (they
  // cannot become current). At least 1.
  int FixedRows() const { return fixedRows; }
  void SetFixedRows(int count);

  // The width a column is given, also while it is hidden.
  int ColWidth(int col) const;
  void SetColWidth(int col, int width);
  int DefaultRowHeight() const { return defaultHeight; }
  void SetDefaultRowHeight(int height);
  // Shows or hides a column (hidden columns keep their width).
  void SetColVisible(int col, bool visible);

  // The current cell.
  int Col() const { return currentCol; }
  int Row() const { return currentRowIndex; }
  // Makes (col, row) current if OnSelectCell lets it; true when it did.
  bool FocusCell(int col, int row);

  // First visible column and data row.
  int LeftCol() const;
  void SetLeftCol(int col);
  int TopRow() const;
  void SetTopRow(int row);

  // Cell geometry in the grid's own coordinates (header row included); an
  // empty rectangle for a cell out of range.
  QRect CellRect(int col, int row) const;
  // The cell under a point of the grid's own coordinates; false (and -1,
  // -1) when the point hits no cell.
  bool MouseToCell(int x, int y, int& col, int& row) const;

  // Cells can be edited in place (typing, Enter, F2 or a double click).
  bool Editable() const { return editable; }
  void SetEditable(bool on) { editable = on; }
  // The in-place editor is open.
  bool EditorMode() const { return editorOpen; }
  void SetEditorMode(bool open);
  QLineEdit* InplaceEditor() const { return editor; }
  // Ends the editing of a cell before a command reads the grid, with the
  // check that leaving the cell makes (OnCheckEdit). A text the check
  // refuses keeps the editor open, with the focus, and gives false: the
  // command does not run. True when no editor is open or it has closed.
  bool EndEdit();

  // Events. Coordinates are those of the grid widget.
  std::function<void(int col, int row, bool& canSelect)> OnSelectCell;
  // The editor opens on a cell and takes `text` (the cell's text).
  std::function<void(int col, int row, QString& text)> OnGetEditText;
  // The editor's text changed (EditorMode() true), or the editor closed
  // (EditorMode() false) on the cell it edited.
  std::function<void(int col, int row, const QString& text)> OnSetEditText;
  // Checks the text of the edited cell before EndEdit closes the editor;
  // false refuses it (the check has shown its message).
  std::function<bool(int col, int row)> OnCheckEdit;
  // Called after the grid has drawn a data cell; the rectangle is in the
  // painter's coordinates.
  std::function<void(QPainter& painter, int col, int row, const QRect& rect, bool selected)> OnDrawCell;
  std::function<void(Qt::MouseButton button, int x, int y)> OnMouseDown;
  std::function<void()> OnTopLeftChanged;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class TStringGridDelegate;
  friend class TStringGridModel;
  void setRowCount(int rows);
  void setColumnCount(int cols);
  void ShowCell(int col, int row);
  void ShowCurrent();
  void PlaceEditor();
  void OpenEditor(const QString& typed = QString(), bool replace = false);
  void CloseEditor(bool revert);
  // Moves by a key; true when the key was a move key.
  bool MoveByKey(int key);

  // A tag drops out when its cell's text is no longer the text it was
  // set with.
  void DropStaleTag(int col, int row);
  // The open editor shows its cell's text as it now stands.
  void ShowEditorText();

  // The text and kept values of every cell ever set, by row (the header
  // row 0 included); a row never set is null. Rows are shared with taken
  // contents and copied before a change.
  QList<GridRow> cells;
  const RowData* Line(int row) const;
  RowData& WritableLine(int row);
  TStringGridModel* gridModel = nullptr;
  // Stores a cell's text without showing it.
  void StoreCell(int col, int row, const QString& text);
  QVector<int> widths;
  int fixedRows = 1;
  int defaultHeight = 16;
  int currentCol = 0;
  int currentRowIndex = 1;
  bool editable = false;
  bool editorOpen = false;
  bool settingEditorText = false;
  // A key is being handed on to the editor.
  bool forwardingKey = false;
  int editCol = -1;
  int editRow = -1;
  QString editStartText;
  QLineEdit* editor = nullptr;
};
