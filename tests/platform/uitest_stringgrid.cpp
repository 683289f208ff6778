// The string grid: cells with the header row counted in, text beyond the
// row count, the select-cell veto, the in-place editor's events in their
// order, geometry, owner drawing and scrolling.
#include "platform/StringGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <memory>

namespace {
class StringGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<QWidget>();
    grid = new TStringGrid(window.get());
    grid->setGeometry(0, 0, 300, 200);
    grid->SetColCount(4);
    grid->SetRowCount(50);
    grid->SetDefaultRowHeight(16);
    grid->SetEditable(true);
    window->resize(320, 220);
    window->show();
    window->activateWindow();
    for (int i = 0; i < 100 && !window->isActiveWindow(); ++i)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    grid->setFocus();
    QApplication::processEvents();
  }
  static void Key(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
  }
  void Type(const QString& text) {
    for (QChar c : text)
      Key(QApplication::focusWidget(), c.toUpper().unicode(), QString(c));
  }
  void Click(int col, int row) {
    const QPoint p = grid->viewport()->mapFrom(grid, grid->CellRect(col, row).center());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), grid->viewport()->mapToGlobal(QPointF(p)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &press);
  }
  std::unique_ptr<QWidget> window;
  TStringGrid* grid = nullptr;
};
}  // namespace

TEST_F(StringGridTest, CellsAreKeptBeyondTheRowCount) {
  grid->SetCell(1, 0, "Length");
  grid->SetCell(2, 30, "kept");
  grid->SetRowCount(10);
  EXPECT_EQ(grid->RowCount(), 10);
  EXPECT_EQ(grid->Cells(2, 30), "kept");
  grid->SetRowCount(40);
  auto shown = [&](int col, int row) { return grid->model()->index(row - 1, col).data().toString(); };
  EXPECT_EQ(shown(2, 30), "kept");
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Length");
  // Columns without a header text show none (not their number).
  const QVariant none = grid->model()->headerData(3, Qt::Horizontal);
  EXPECT_TRUE(none.isValid());
  EXPECT_EQ(none.toString(), "");
  grid->ClearCells();
  EXPECT_EQ(grid->Cells(2, 30), "");
  EXPECT_EQ(shown(2, 30), "");
}

TEST_F(StringGridTest, ReorderedRowsTakeTheirTextAndKeptValuesAlong) {
  grid->SetRowCount(5);
  for (int r = 1; r <= 4; ++r)
    for (int c = 0; c < 4; ++c)
      grid->SetCell(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
  grid->SetCellTag(1, 2, 1234);
  grid->SetCellTag(1, 3, 99);
  grid->SetCell(1, 3, "typed over");  // its value is stale now
  std::vector<QModelIndex> changed;
  QObject::connect(grid->model(), &QAbstractItemModel::dataChanged,
                   [&](const QModelIndex& a, const QModelIndex&) { changed.push_back(a); });

  // Row 2 goes first, row 1 second; rows 3 and 4 swap.
  ASSERT_TRUE(grid->ReorderRows({1, 0, 3, 2}, 1, 2));
  const char* expected[4][4] = {{"0:1", "1:2", "2:2", "3:1"},
                                {"0:2", "1:1", "2:1", "3:2"},
                                {"0:3", "1:4", "2:4", "3:3"},
                                {"0:4", "typed over", "2:3", "3:4"}};
  for (int r = 1; r <= 4; ++r)
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(grid->Cells(c, r), expected[r - 1][c]) << c << "," << r;
      EXPECT_EQ(grid->model()->index(r - 1, c).data().toString(), expected[r - 1][c]);
    }
  EXPECT_EQ(grid->CellTag(1, 1).toInt(), 1234);
  EXPECT_FALSE(grid->CellTag(1, 2).isValid());
  EXPECT_FALSE(grid->CellTag(1, 4).isValid());
  EXPECT_EQ(changed.size(), 1u);  // one notice for the whole block

  // The order they already have: nothing to move and nothing to repaint.
  const TStringGrid::Contents before = grid->TakeContents();
  EXPECT_TRUE(grid->ReorderRows({0, 1, 2, 3}, 1, 2));
  EXPECT_EQ(changed.size(), 1u);
  EXPECT_TRUE(grid->Holds(before));
  EXPECT_EQ(grid->Cells(1, 4), "typed over");

  // Not a permutation, or columns out of order: nothing moves.
  for (const std::vector<int32_t>& bad :
       std::vector<std::vector<int32_t>>{{0, 0, 1, 2}, {0, 1, 2, 4}, {-1, 0}})
    EXPECT_FALSE(grid->ReorderRows(bad, 1, 2));
  EXPECT_FALSE(grid->ReorderRows({1, 0}, 2, 1));
  EXPECT_EQ(grid->Cells(1, 1), "1:2");
  EXPECT_EQ(grid->CellTag(1, 1).toInt(), 1234);
}

// Taken contents stay as they were whatever the grid does next, and put
// back they give every text, kept value and the row count again. Rows whose
// cells outside the reordered columns are alike (a blank left by an
// earlier list) move whole.
TEST_F(StringGridTest, TakenContentsPutBackUndoEveryChange) {
  auto dump = [&] {
    QStringList all;
    for (int r = 0; r <= 60; ++r)
      for (int c = 0; c < 4; ++c)
        all << grid->Cells(c, r) + "|" + grid->CellTag(c, r).toString();
    return all << QString::number(grid->RowCount());
  };
  grid->SetRowCount(6);
  for (int r = 1; r <= 5; ++r) {
    grid->SetCell(0, r, " ");
    grid->SetCell(1, r, QStringLiteral("L%1").arg(r));
    grid->SetCell(2, r, QStringLiteral("W%1").arg(r));
    grid->SetCellTag(1, r, r * 100);
  }
  grid->SetCell(3, 5, "outside");
  grid->SetCell(2, 55, "beyond the row count");
  const QStringList before = dump();
  const TStringGrid::Contents taken = grid->TakeContents();

  ASSERT_TRUE(grid->ReorderRows({4, 3, 2, 1, 0}, 1, 2));
  EXPECT_EQ(grid->Cells(1, 1), "L5");
  EXPECT_EQ(grid->CellTag(1, 1).toInt(), 500);
  EXPECT_EQ(grid->Cells(3, 5), "outside");  // stays in its row
  EXPECT_EQ(grid->Cells(3, 1), "");
  EXPECT_EQ(grid->Cells(0, 3), " ");
  grid->SetCell(1, 2, "typed");
  grid->SetCellTag(2, 3, 7);
  grid->SetCell(2, 55, "");
  grid->SetRowCount(60);
  grid->SetCell(1, 58, "added");
  ASSERT_NE(dump(), before);

  std::vector<QModelIndex> changed;
  QObject::connect(grid->model(), &QAbstractItemModel::dataChanged,
                   [&](const QModelIndex& a, const QModelIndex&) { changed.push_back(a); });
  grid->PutContents(taken);
  EXPECT_EQ(dump(), before);
  EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "L1");
  EXPECT_EQ(changed.size(), 1u);
  // What is put back is the grid's own again: changing it leaves the
  // taken contents alone.
  grid->SetCell(1, 1, "again");
  grid->PutContents(taken);
  EXPECT_EQ(dump(), before);
}

// Cells set while a batch lives read back at once; the view hears of them
// once, when the outermost batch ends, for the block they cover (the
// header row too), within the rows and columns the grid has by then.
TEST_F(StringGridTest, ABatchOfChangesReachesTheViewAsOneBlock) {
  struct Notice {
    int top, left, bottom, right;
    bool operator==(const Notice&) const = default;
  };
  std::vector<Notice> changed;
  int headers = 0;
  QObject::connect(grid->model(), &QAbstractItemModel::dataChanged,
                   [&](const QModelIndex& a, const QModelIndex& b) {
                     changed.push_back({a.row(), a.column(), b.row(), b.column()});
                   });
  QObject::connect(grid->model(), &QAbstractItemModel::headerDataChanged, [&] { ++headers; });
  {
    const TStringGrid::Batch outer(grid);
    grid->SetCell(2, 7, "a");
    {
      const TStringGrid::Batch inner(grid);
      grid->SetCell(1, 3, "b");
      grid->SetCell(3, 0, "Title");
    }
    grid->SetCell(1, 60, "beyond the rows");
    EXPECT_EQ(grid->Cells(1, 3), "b");
    EXPECT_EQ(grid->model()->index(6, 2).data().toString(), "a");
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(headers, 0);
    grid->SetRowCount(20);
  }
  // Rows 1 to 19 of the grid's numbering are view rows 0 to 18.
  EXPECT_EQ(changed, (std::vector<Notice>{{0, 1, 18, 3}}));
  EXPECT_EQ(headers, 1);
  EXPECT_EQ(grid->Cells(1, 60), "beyond the rows");

  // Without a batch, a notice a cell.
  changed.clear();
  grid->SetCell(1, 2, "c");
  grid->SetCell(2, 4, "d");
  EXPECT_EQ(changed, (std::vector<Notice>{{1, 1, 1, 1}, {3, 2, 3, 2}}));
  // A batch in which nothing changes says nothing; one ended early says
  // what it held then, and nothing more.
  changed.clear();
  { const TStringGrid::Batch idle(grid); }
  EXPECT_TRUE(changed.empty());
  {
    TStringGrid::Batch early(grid);
    grid->SetCell(1, 5, "e");
    early.End();
    EXPECT_EQ(changed, (std::vector<Notice>{{4, 1, 4, 1}}));
    grid->SetCell(1, 6, "f");
  }
  EXPECT_EQ(changed, (std::vector<Notice>{{4, 1, 4, 1}, {5, 1, 5, 1}}));
}

TEST_F(StringGridTest, ACellCanRefuseToBecomeCurrent) {
  std::vector<std::pair<int, int>> asked;
  grid->OnSelectCell = [&](int c, int r, bool& can) {
    asked.push_back({c, r});
    can = c != 2;
  };
  EXPECT_TRUE(grid->FocusCell(1, 3));
  EXPECT_FALSE(grid->FocusCell(2, 3));
  EXPECT_EQ(grid->Col(), 1);
  Click(2, 5);
  EXPECT_EQ(grid->Row(), 3);
  Key(grid, Qt::Key_Right);
  EXPECT_EQ(grid->Col(), 1);
  Key(grid, Qt::Key_Down);
  EXPECT_EQ(grid->Row(), 4);
  Click(3, 6);
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(grid->Row(), 6);
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {2, 5}, {2, 3}, {1, 4}, {3, 6}}));
  // Fixed rows and cells out of range are never asked.
  grid->SetFixedRows(2);
  asked.clear();
  EXPECT_FALSE(grid->FocusCell(1, 1));
  EXPECT_FALSE(grid->FocusCell(4, 3));
  EXPECT_FALSE(grid->FocusCell(1, 50));
  EXPECT_TRUE(asked.empty());
}

TEST_F(StringGridTest, TheEditorReportsEveryChangeAndItsEnd) {
  QStringList log;
  grid->OnGetEditText = [&](int c, int r, QString& t) {
    log << QString("get %1,%2 %3").arg(c).arg(r).arg(t);
  };
  grid->OnSetEditText = [&](int c, int r, const QString& t) {
    log << QString("set %1,%2 %3 %4").arg(c).arg(r).arg(t, grid->EditorMode() ? "open" : "closed");
  };
  grid->OnSelectCell = [&](int c, int r, bool&) {
    log << QString("select %1,%2 %3").arg(c).arg(r).arg(grid->EditorMode() ? "open" : "closed");
  };
  grid->SetCell(1, 2, "old");
  grid->FocusCell(1, 2);
  log.clear();
  Type("ab");
  EXPECT_EQ(grid->Cells(1, 2), "ab");
  Key(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(log, QStringList({"get 1,2 old", "set 1,2 a open", "set 1,2 ab open", "set 1,2 ab closed"}));
  EXPECT_FALSE(grid->EditorMode());

  // Escape gives the cell its text back.
  log.clear();
  Type("x");
  Key(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(grid->Cells(1, 2), "ab");
  EXPECT_EQ(log.last(), "set 1,2 ab closed");

  // A click elsewhere asks while the editor is open, then ends the edit of
  // the cell that was edited, with the cursor already on the new cell.
  log.clear();
  Key(grid, Qt::Key_F2);
  Key(QApplication::focusWidget(), Qt::Key_End);
  Type("c");
  int colAtEnd = -1;
  grid->OnSetEditText = [&](int c, int r, const QString& t) {
    if (!grid->EditorMode())
      colAtEnd = grid->Col();
    log << QString("set %1,%2 %3 %4").arg(c).arg(r).arg(t, grid->EditorMode() ? "open" : "closed");
  };
  Click(3, 4);
  EXPECT_EQ(log, QStringList({"get 1,2 ab", "set 1,2 abc open", "select 3,4 open", "set 1,2 abc closed"}));
  EXPECT_EQ(colAtEnd, 3);
  // A cell changed under the open editor shows there.
  Type("q");
  grid->SetCell(3, 4, "put back");
  EXPECT_EQ(grid->InplaceEditor()->text(), "put back");
}

TEST_F(StringGridTest, GeometryOfCells) {
  grid->SetColWidth(0, 2);
  grid->SetColWidth(1, 70);
  for (int row : {0, 1, 7}) {
    for (int col : {0, 1, 3}) {
      const QRect r = grid->CellRect(col, row);
      ASSERT_FALSE(r.isEmpty()) << col << "," << row;
      int c = -1;
      int rr = -1;
      EXPECT_TRUE(grid->MouseToCell(r.center().x(), r.center().y(), c, rr));
      EXPECT_EQ(c, col);
      EXPECT_EQ(rr, row);
    }
  }
  EXPECT_EQ(grid->CellRect(1, 1).width(), 70);
  EXPECT_EQ(grid->CellRect(1, 2).top() - grid->CellRect(1, 1).top(), 16);
  int c = 0;
  int r = 0;
  EXPECT_FALSE(grid->MouseToCell(299, 199, c, r));  // the scroll bar corner
  EXPECT_EQ(c, -1);
  // A hidden column keeps its width and has no rectangle.
  grid->SetColVisible(3, false);
  EXPECT_EQ(grid->ColWidth(3), 64);
  EXPECT_TRUE(grid->CellRect(3, 1).isEmpty());
  grid->SetColVisible(3, true);
  EXPECT_EQ(grid->columnWidth(3), 64);
}

TEST_F(StringGridTest, OwnersDrawOverTheGridsDrawing) {
  std::vector<std::pair<int, int>> drawn;
  grid->SetCell(1, 1, "text");
  grid->OnDrawCell = [&](QPainter& p, int c, int r, const QRect& rect, bool) {
    drawn.push_back({c, r});
    if (c == 1 && r == 1)
      p.fillRect(rect, Qt::red);
  };
  const QImage shot = grid->viewport()->grab().toImage();
  const QPoint inside = grid->viewport()->mapFrom(grid, grid->CellRect(1, 1).center());
  EXPECT_EQ(QColor(shot.pixel(inside)), QColor(Qt::red));
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::make_pair(2, 3)), drawn.end());
  EXPECT_EQ(std::find_if(drawn.begin(), drawn.end(), [](auto d) { return d.second == 0; }), drawn.end());
}

TEST_F(StringGridTest, ScrollingReportsTheNewTopLeft) {
  int changes = 0;
  grid->OnTopLeftChanged = [&] { ++changes; };
  grid->SetTopRow(20);
  EXPECT_EQ(grid->TopRow(), 20);
  EXPECT_GE(changes, 1);
  changes = 0;
  grid->SetTopRow(20);
  EXPECT_EQ(changes, 0);
}

TEST_F(StringGridTest, KeysInTheEditorEndThere) {
  // Keys the editor has no use for used to go up to the grid, which handed
  // them back to the editor for ever.
  grid->SetCell(1, 2, "12");
  grid->FocusCell(1, 2);
  Key(grid, Qt::Key_F2);
  QLineEdit* editor = grid->InplaceEditor();
  ASSERT_EQ(QApplication::focusWidget(), editor);
  const std::pair<int, Qt::KeyboardModifiers> keys[] = {
      {Qt::Key_F5, Qt::NoModifier},     {Qt::Key_B, Qt::ControlModifier},
      {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_C, Qt::ControlModifier},
      {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_A, Qt::ControlModifier | Qt::AltModifier},
      {Qt::Key_Menu, Qt::NoModifier},
  };
  for (const auto& [key, modifiers] : keys) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(editor, &press);
    EXPECT_TRUE(grid->EditorMode()) << key;
  }
  // Sent to the grid while the editor is open, a key still reaches it once.
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QApplication::sendEvent(grid, &f5);
  Key(grid, Qt::Key_End);
  Key(grid, Qt::Key_3, "3");
  EXPECT_EQ(grid->Cells(1, 2), "123");
  Key(editor, Qt::Key_Return);
  EXPECT_FALSE(grid->EditorMode());
}

TEST_F(StringGridTest, ATagStaysWithItsCellsTextOnly) {
  grid->SetCell(1, 2, "28 3/8\"");
  grid->SetCellTag(1, 2, 7200);
  EXPECT_EQ(grid->CellTag(1, 2), QVariant(7200));
  // The same text again keeps it; a check that rewrites it unchanged is no edit.
  grid->SetCell(1, 2, "28 3/8\"");
  EXPECT_EQ(grid->CellTag(1, 2), QVariant(7200));
  // While the editor holds other text the tag is not given out; given up
  // with Escape, the cell has it again.
  grid->FocusCell(1, 2);
  Key(grid, Qt::Key_F2);
  Type("9");
  EXPECT_FALSE(grid->CellTag(1, 2).isValid());
  Key(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(grid->CellTag(1, 2), QVariant(7200));
  // A text put back by the cell's owner while editing keeps it too.
  grid->OnSetEditText = [&](int c, int r, const QString&) {
    if (!grid->EditorMode())
      grid->SetCell(c, r, "28 3/8\"");
  };
  Key(grid, Qt::Key_F2);
  Type("abc");
  Key(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(grid->CellTag(1, 2), QVariant(7200));
  grid->OnSetEditText = nullptr;
  // Another text, typed or set, ends it for good.
  Key(grid, Qt::Key_F2);
  Type("9");
  Key(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(grid->CellTag(1, 2).isValid());
  grid->SetCell(1, 2, "28 3/8\"");
  EXPECT_FALSE(grid->CellTag(1, 2).isValid());
  grid->SetCellTag(1, 3, 1);
  grid->SetCell(1, 3, "x");
  EXPECT_FALSE(grid->CellTag(1, 3).isValid());
  grid->SetCell(2, 4, "a");
  grid->SetCellTag(2, 4, 2);
  grid->ClearCells();
  grid->SetCell(2, 4, "a");
  EXPECT_FALSE(grid->CellTag(2, 4).isValid());
}

TEST_F(StringGridTest, RowsAreReadInOrderBlockByBlockWithoutAChange) {
  // Rows never set, rows shorter than the columns asked for, tags, and
  // rows beyond the stored ones.
  grid->SetRowCount(80);
  for (int r = 1; r <= 70; r += 3) {
    grid->SetCell(1 + r % 3, r, QString::number(r));
    if (r % 2)
      grid->SetCellTag(1 + r % 3, r, QVariant::fromValue(QString(40, QChar('x'))));
  }
  const TStringGrid::Contents before = grid->TakeContents();
  const struct {
    int first, last, firstCol, lastCol;
  } ranges[] = {{1, 0, 1, 3},  {1, 1, 1, 3},    {1, 32, 0, 3},   {1, 33, 1, 9},
                {5, 70, 2, 2}, {60, 200, 1, 3}, {-3, 40, -1, 3}, {10, 20, 3, 1}};
  for (const auto& range : ranges) {
    std::vector<int> seen;
    QStringList texts;
    grid->ReadRows(range.first, range.last, range.firstCol, range.lastCol, [&](int r) {
      seen.push_back(r);
      texts << grid->Cells(1 + r % 3, r);
    });
    std::vector<int> expected;
    for (int r = range.first; r <= range.last; ++r)
      expected.push_back(r);
    EXPECT_EQ(seen, expected) << range.first << ".." << range.last;
    for (size_t k = 0; k < seen.size(); ++k)
      EXPECT_EQ(texts[int(k)],
                seen[k] >= 1 && seen[k] <= 70 && seen[k] % 3 == 1 ? QString::number(seen[k]) : "");
  }
  EXPECT_TRUE(grid->Holds(before));
}
