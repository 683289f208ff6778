// Editing the sheet and part grids in place: the checks of edited cells and
// the totals, which cells can be selected, the grain column, the band-type
// editor, deleting rows and the part grid's layout.
#include "ListsFixture.h"

#include "app/GivenLength.h"

#include <QAction>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <functional>

class ListsGridTest : public ListsFixture {
 protected:
  // Keys go where the focus is, as typed keys do.
  static void Type(const QString& text) { KeyClicks(QApplication::focusWidget(), text); }
  static void Press(int key) { KeyClick(QApplication::focusWidget(), key); }
  QStringList Messages() { return TakeMessages(); }
};

TEST_F(ListsGridTest, AnEditedDimensionIsRewrittenOrRestored) {
  AddSheet("100", "200", "3");
  TakeMessages();
  ClickCell(f->TableList, 1, 1);
  EXPECT_EQ(f->TableList->Col(), 1);
  EXPECT_EQ(f->TableList->Row(), 1);
  EXPECT_EQ(f->CellTextBeforeEdit, "100");

  Type("250.04");
  EXPECT_TRUE(f->TableList->EditorMode());
  EXPECT_EQ(f->TableList->Cells(1, 1), "250.04");  // the cell follows the editor
  Press(Qt::Key_Return);
  EXPECT_FALSE(f->TableList->EditorMode());
  EXPECT_EQ(f->TableList->Cells(1, 1), "250");
  EXPECT_TRUE(Messages().isEmpty());

  QCursor::setPos(f->mapToGlobal(QPoint(300, 300)));
  const QPoint mouse = QCursor::pos();
  Type("abc");
  Press(Qt::Key_Return);
  ASSERT_EQ(Dialogs::History().size(), 1u);
  EXPECT_EQ(Dialogs::History()[0].kind, Dialogs::Kind::Error);
  EXPECT_EQ(Dialogs::History()[0].pos, mouse);
  EXPECT_EQ(Messages(), QStringList({f->LanguageTexts[272]}));
  EXPECT_EQ(f->TableList->Cells(1, 1), "250");
}

TEST_F(ListsGridTest, AnEditedLengthKeepsWhatWasTyped) {
  f->DimStyle = 4;
  AddSheet("100", "200", "3");
  TakeMessages();
  ClickCell(f->TableList, 2, 1);
  Type("1/32");
  Press(Qt::Key_Return);
  EXPECT_EQ(f->TableList->Cells(2, 1), "1/16\"");
  EXPECT_EQ(CellLength(f->TableList, 2, 1, 4), 8);  // 0.79375 mm, not the 1.6 mm of 1/16"
  // Leaving the cell again, unchanged, keeps the length.
  ClickCell(f->TableList, 2, 1);
  ClickCell(f->TableList, 1, 1);
  EXPECT_EQ(CellLength(f->TableList, 2, 1, 4), 8);
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ListsGridTest, MovingAwayChecksTheEditedCell) {
  AddSheet("100", "200", "3", "top");
  AddSheet("300", "400", "4", "bottom");
  TakeMessages();
  ClickCell(f->TableList, 2, 1);
  Type("abc");
  // Into another dimension column: refused, the cursor stays.
  ClickCell(f->TableList, 1, 2);
  EXPECT_EQ(Messages(), QStringList({f->LanguageTexts[272]}));
  EXPECT_EQ(f->TableList->Cells(2, 1), "200");
  EXPECT_EQ(f->TableList->Col(), 2);
  EXPECT_EQ(f->TableList->Row(), 1);
  EXPECT_EQ(f->TableList->InplaceEditor()->text(), "200");

  // Into any other column the edited cell is checked as well.
  f->TableList->InplaceEditor()->clear();
  Type("abc");
  ClickCell(f->TableList, 4, 2);
  EXPECT_EQ(Messages(), QStringList({f->LanguageTexts[272]}));
  EXPECT_EQ(f->TableList->Cells(2, 1), "200");
  EXPECT_EQ(f->TableList->Col(), 2);

  f->TableList->InplaceEditor()->clear();
  Type("207.04");
  ClickCell(f->TableList, 4, 2);
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_EQ(f->TableList->Cells(2, 1), "207");
  EXPECT_EQ(f->TableList->Col(), 4);
  EXPECT_EQ(f->TableList->Row(), 2);
  EXPECT_FALSE(f->TableList->EditorMode());

  // Moving with the arrow keys checks too.
  ClickCell(f->TableList, 1, 2);
  Type("12x");
  Press(Qt::Key_Up);
  EXPECT_EQ(Messages(), QStringList({f->LanguageTexts[272]}));
  EXPECT_EQ(f->TableList->Row(), 2);
  EXPECT_EQ(f->TableList->Cells(1, 2), "300");
  // Escape gives the cell back what it had.
  f->TableList->InplaceEditor()->clear();
  Type("555");
  Press(Qt::Key_Escape);
  EXPECT_EQ(f->TableList->Cells(1, 2), "300");
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ListsGridTest, QuantityCellsKeepTheTotal) {
  AddSheet("100", "200", "3");
  AddSheet("300", "400", "4");
  AddPart("10", "20", "5");
  TakeMessages();
  const struct {
    const char* typed;
    const char* cell;
    int total;
    bool refused;
  } cases[] = {{"0", "0", 4, false},
               {"-3", "-3", 1, false},
               {"2.5", "-3", 1, true},
               {"x", "-3", 1, true},
               {"7", "7", 11, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ClickCell(f->TableList, 3, 1);
    Type(c.typed);
    Press(Qt::Key_Return);
    EXPECT_EQ(Messages(), c.refused ? QStringList({f->LanguageTexts[272]}) : QStringList());
    EXPECT_EQ(f->TableList->Cells(3, 1), c.cell);
    EXPECT_EQ(f->SheetListTotal, c.total);
    EXPECT_EQ(f->Label15->text(), f->LanguageTexts[130] + QString(" (%1)").arg(c.total));
  }
  ClickCell(f->PartList, 3, 1);
  Type("9");
  Press(Qt::Key_Return);
  EXPECT_EQ(f->PartListTotal, 9);
  EXPECT_EQ(f->Label21->text(), f->LanguageTexts[131] + " (9)");
}

TEST_F(ListsGridTest, WhichCellsCanBeSelected) {
  // Empty lists: a click goes to the first dimension field of the entry row.
  ClickCell(f->TableList, 1, 1);
  EXPECT_EQ(QApplication::focusWidget(), f->Edit2);
  ClickCell(f->PartList, 1, 1);
  EXPECT_EQ(QApplication::focusWidget(), f->Edit6);

  AddSheet("100", "200", "3");
  AddPart("10", "20", "5");
  ClickCell(f->TableList, 2, 1);
  ClickCell(f->TableList, 1, 2);  // below the list
  EXPECT_EQ(f->TableList->Row(), 1);
  EXPECT_EQ(f->TableList->Col(), 2);
  ClickCell(f->PartList, 1, 2);  // the first empty part row can be edited
  EXPECT_EQ(f->PartList->Row(), 2);
  ClickCell(f->PartList, 2, 3);
  EXPECT_EQ(f->PartList->Row(), 2);
  EXPECT_EQ(f->PartList->Col(), 1);
}

TEST_F(ListsGridTest, TheGrainColumnTogglesAndShowsItsIcon) {
  AddPart("10", "20", "1");
  AddPart("30", "40", "1");
  ClickCell(f->PartList, 1, 1);
  ClickCell(f->PartList, 5, 2);
  EXPECT_EQ(f->PartList->Cells(5, 2), "1");
  EXPECT_EQ(f->PartList->Col(), 1);  // the cursor stays
  EXPECT_EQ(f->PartList->Row(), 1);
  ClickCell(f->PartList, 5, 2);
  EXPECT_EQ(f->PartList->Cells(5, 2), "0");
  // An arrow key into the column toggles the row's flag instead of moving.
  ClickCell(f->PartList, 4, 1);
  Press(Qt::Key_Right);
  EXPECT_EQ(f->PartList->Cells(5, 1), "1");
  EXPECT_EQ(f->PartList->Col(), 4);
  // The first empty row gets "0"; the list does not grow.
  ClickCell(f->PartList, 5, 3);
  EXPECT_EQ(f->PartList->Cells(5, 3), "0");
  EXPECT_EQ(f->PartRowCount, 2);

  // "1" and "0" draw an icon over the text; any other text draws nothing.
  f->PartList->SetCell(5, 2, "x");
  QApplication::processEvents();
  const QImage shot = f->PartList->viewport()->grab().toImage();
  if (!qgetenv("LUMORA_SHOTS").isEmpty())
    shot.save(qgetenv("LUMORA_SHOTS") + "/grain.png");
  auto darkPixels = [&](int row) {
    const QRect cell = f->PartList->CellRect(5, row).translated(-f->PartList->viewport()->pos());
    int dark = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x)
        dark += qGray(shot.pixel(x, y)) < 100;
    return dark;
  };
  EXPECT_GT(darkPixels(1), 10);
  EXPECT_EQ(darkPixels(2), 0);
  EXPECT_GT(darkPixels(3), 10);
  EXPECT_EQ(darkPixels(4), 0);
}

TEST_F(ListsGridTest, DeleteRowDeletesTheRowClicked) {
  AddPart("10", "20", "1", "A");
  AddPart("30", "40", "2", "B");
  AddPart("50", "60", "4", "C");
  ClickCell(f->PartList, 5, 4);  // a grain flag in the first free row
  ClickCell(f->PartList, 1, 1);
  ClickCell(f->PartList, 2, 2, Qt::RightButton);
  EXPECT_TRUE(f->PopupMenu1->isVisible());
  f->PopupMenu1->hide();
  f->Deleterow1->trigger();
  EXPECT_TRUE(TakeMessages().isEmpty());  // parts go without asking
  EXPECT_EQ(f->PartRowCount, 2);
  EXPECT_EQ(Row(f->PartList, 1, 1, 4), QStringList({"10", "20", "1", "A"}));
  EXPECT_EQ(Row(f->PartList, 2, 1, 4), QStringList({"50", "60", "4", "C"}));
  // The first free row moves up with the list, flag and all.
  for (int c = 1; c <= 17; ++c)
    EXPECT_EQ(f->PartList->Cells(c, 3), c == 5 ? "0" : "") << c;
  EXPECT_EQ(f->PartListTotal, 5);
  EXPECT_EQ(f->Label21->text(), f->LanguageTexts[131] + " (5)");
  // Below the list there is nothing to delete.
  ClickCell(f->PartList, 2, 4, Qt::RightButton);
  f->PopupMenu1->hide();
  f->Deleterow1->trigger();
  EXPECT_EQ(f->PartRowCount, 2);

  AddSheet("100", "200", "3", "x");
  AddSheet("300", "400", "4", "y");
  TakeMessages();
  ClickCell(f->TableList, 1, 1, Qt::RightButton);
  EXPECT_TRUE(f->PopupMenu2->isVisible());
  f->PopupMenu2->hide();
  answer = [](const Dialogs::Request&) {
    Dialogs::Response r;
    r.result = Dialogs::mrNo;
    return r;
  };
  f->Deleterow2->trigger();
  EXPECT_EQ(TakeMessages(), QStringList({f->LanguageTexts[14]}));
  EXPECT_EQ(f->SheetRowCount, 2);
  answer = nullptr;
  f->Deleterow2->trigger();
  EXPECT_EQ(Dialogs::History().at(0).kind, Dialogs::Kind::Confirmation);
  TakeMessages();
  EXPECT_EQ(f->SheetRowCount, 1);
  EXPECT_EQ(Row(f->TableList, 1, 1, 4), QStringList({"300", "400", "4", "y"}));
  EXPECT_EQ(f->Label15->text(), f->LanguageTexts[130] + " (4)");
  // The only row left.
  ClickCell(f->TableList, 3, 1, Qt::RightButton);
  f->PopupMenu2->hide();
  f->Deleterow2->trigger();
  EXPECT_EQ(f->SheetRowCount, 0);
  EXPECT_EQ(f->SheetListTotal, 0);
  EXPECT_EQ(f->Label15->text(), f->LanguageTexts[130] + " (0)");
}

TEST_F(ListsGridTest, TheBandEditorWritesAnEdgesThreeCells) {
  LoadBands();
  SetBanding(true);
  AddPart("700", "400", "1");
  ClickCell(f->PartList, 7, 1);
  ASSERT_TRUE(f->ComboBox1->isVisible());
  EXPECT_EQ(f->ComboBox1->pos(), f->PartList->CellRect(7, 1).topLeft() + f->PartList->pos());
  EXPECT_EQ(f->ComboBox1->currentText(), "-");

  f->ComboBox1->setCurrentIndex(2);
  emit f->ComboBox1->activated(2);
  EXPECT_EQ(QStringList({f->PartList->Cells(7, 1), f->PartList->Cells(11, 1), f->PartList->Cells(15, 1)}),
            QStringList({"102", "1", "b"}));
  EXPECT_EQ(f->PartList->Cells(6, 1), "-");  // the other edges stay

  // A typed code that names no band type: the code as typed, no band.
  f->ComboBox1->lineEdit()->selectAll();
  KeyClicks(f->ComboBox1->lineEdit(), "zz");
  EXPECT_EQ(QStringList({f->PartList->Cells(7, 1), f->PartList->Cells(11, 1), f->PartList->Cells(15, 1)}),
            QStringList({"zz", "0", "n"}));

  // The editor goes with the next selection and with the next layout.
  ClickCell(f->PartList, 1, 1);
  EXPECT_FALSE(f->ComboBox1->isVisible());
  ClickCell(f->PartList, 8, 1);
  EXPECT_TRUE(f->ComboBox1->isVisible());
  // Once it had the focus, losing it closes the editor.
  f->ComboBox1->setFocus();
  QApplication::processEvents();
  f->Edit6->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(f->ComboBox1->isVisible());
  ClickCell(f->PartList, 8, 1);
  EXPECT_TRUE(f->ComboBox1->isVisible());
  f->LayoutPartList();
  EXPECT_FALSE(f->ComboBox1->isVisible());
  // With banding off a band column cannot be reached.
  SetBanding(false);
  EXPECT_TRUE(f->PartList->CellRect(8, 1).isEmpty());
}

TEST_F(ListsGridTest, LayoutOfThePartRowAndGrid) {
  for (bool banding : {false, true}) {
    SCOPED_TRACE(banding);
    SetBanding(banding);
    for (QWidget* w : {static_cast<QWidget*>(f->Label48), static_cast<QWidget*>(f->Edit16),
                       static_cast<QWidget*>(f->Label53), static_cast<QWidget*>(f->Edit17),
                       static_cast<QWidget*>(f->Label42), static_cast<QWidget*>(f->ComboBox2)})
      EXPECT_EQ(w->isVisible(), banding) << w->objectName().toStdString();
    const int last = banding ? 9 : 5;
    int sum = 0;
    for (int c = 1; c <= last; ++c)
      sum += f->PartList->ColWidth(c);
    EXPECT_LE(sum, f->PartList->width() - 28);
    EXPECT_GE(sum, f->PartList->width() - 30);
    EXPECT_EQ(f->PartList->ColWidth(0), 2);
    for (int c = last + 1; c <= 17; ++c) {
      EXPECT_TRUE(f->PartList->isColumnHidden(c)) << c;
      EXPECT_GT(f->PartList->ColWidth(c), 0) << c;  // kept while hidden
    }
    // The fields follow one another from left to right.
    QList<QWidget*> row = {f->EditPartsIni, f->Edit6};
    if (banding)
      row << f->Edit16;
    row << f->Image13 << f->Edit7;
    if (banding)
      row << f->Edit17;
    row << f->EPartNumber;
    if (banding)
      row << f->ComboBox2;
    for (int i = 1; i < row.size(); ++i)
      EXPECT_GT(row[i]->x(), row[i - 1]->geometry().right()) << row[i]->objectName().toStdString();
    EXPECT_LE(row.last()->geometry().right(), f->panMainPart->width());
  }
}

TEST_F(ListsGridTest, KeysInTheCellEditorStayInIt) {
  AddPart("720", "50", "2");
  TakeMessages();
  ClickCell(f->PartList, 1, 1);
  KeyClick(f->PartList, Qt::Key_F2);
  ASSERT_TRUE(f->PartList->EditorMode());
  QLineEdit* editor = f->PartList->InplaceEditor();
  editor->deselect();
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {{Qt::Key_A, Qt::ControlModifier},
              {Qt::Key_C, Qt::ControlModifier},
              {Qt::Key_End, {}},
              {Qt::Key_V, Qt::ControlModifier},
              {Qt::Key_F5, {}},
              {Qt::Key_B, Qt::ControlModifier}};
  for (const auto& k : keys) {
    KeyClick(editor, k.key, k.modifiers);
    EXPECT_TRUE(f->PartList->EditorMode()) << k.key;
  }
  EXPECT_EQ(editor->text(), "720720");
  KeyClick(editor, Qt::Key_Escape);
  EXPECT_FALSE(f->PartList->EditorMode());
  EXPECT_EQ(f->PartList->Cells(1, 1), "720");
  KeyClick(f->PartList, Qt::Key_F2);
  KeyClick(editor, Qt::Key_A, Qt::ControlModifier);
  KeyClicks(editor, "700");
  KeyClick(editor, Qt::Key_Return);
  EXPECT_FALSE(f->PartList->EditorMode());
  EXPECT_EQ(f->PartList->Cells(1, 1), "700");
  EXPECT_TRUE(Messages().isEmpty());
}

// The result takes the sizes, counts, grain and bands of the rows it was laid
// out from. Changing one of those on such a row would leave diagrams, labels
// and the saw job showing parts that were never laid out: the result goes,
// as it does when a row is added that it does not cover. Another column or
// the same text again keep it.
TEST_F(ListsGridTest, ChangingWhatTheResultTookFromAPartRowWithdrawsTheResult) {
  LoadBands();
  SetBanding(true);
  AddSheet("2800", "2070", "2");
  AddPart("720.5", "560", "4");
  AddPart("600", "300", "2");
  struct Case {
    const char* what;
    std::function<void()> act;
    bool withdrawn;
  };
  const auto edit = [&](int col, int row, const char* text) {
    QApplication::setActiveWindow(f);  // the progress window may have had it
    ClickCell(f->PartList, col, row);
    Type(text);
    Press(Qt::Key_Return);
  };
  const Case cases[] = {
      {"length", [&] { edit(1, 1, "800"); }, true},
      {"width", [&] { edit(2, 2, "350"); }, true},
      {"quantity", [&] { edit(3, 1, "5"); }, true},
      {"grain", [&] { ClickCell(f->PartList, 5, 2); }, true},
      {"band",
       [&] {
         ClickCell(f->PartList, 7, 1);
         f->ComboBox1->setCurrentIndex(2);
         emit f->ComboBox1->activated(2);
       },
       true},
      {"band typed in its cell", [&] { edit(8, 1, "103"); }, true},
      {"grain on every row", [&] { f->BitBtn16->click(); }, true},
      {"initials", [&] { edit(4, 1, "Side"); }, false},
      {"the same length", [&] { edit(1, 2, "600"); }, false},
      {"a row added", [&] { AddPart("100", "100", "1"); }, true},
      {"the list cleared",
       [&] {
         f->BClearPartsList->click();
         EXPECT_EQ(Messages(), QStringList({f->LanguageTexts[290]}));  // answered Yes
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f->BStartAutoCalculation->click();
    ASSERT_GT(f->PlacedPartCount, 0);
    ASSERT_TRUE(f->Print1->isEnabled());
    TakeMessages();
    c.act();
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(f->PlacedPartCount == 0, c.withdrawn);
    EXPECT_EQ(f->Print1->isEnabled(), !c.withdrawn);
    EXPECT_EQ(f->ToolButton8->isEnabled(), !c.withdrawn);
  }
}
