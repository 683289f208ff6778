// The entry rows above the two lists, typed into as a user would: moving
// with Enter, the checks when a field is left, appending rows, the messages
// for each kind of bad input, clearing and the grain flag of all parts.
#include "ListsFixture.h"

#include "app/GivenLength.h"
#include "app/Dimension_tools.h"

#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QTabWidget>

using ListsEntryTest = ListsFixture;

namespace {
struct Shown {
  Dialogs::Kind kind;
  QString text;
  QPoint pos;
};
std::vector<Shown> Requests() {
  std::vector<Shown> out;
  for (const Dialogs::Request& r : Dialogs::History())
    out.push_back({r.kind, r.text, r.pos});
  Dialogs::ClearHistory();
  return out;
}
}  // namespace

TEST_F(ListsEntryTest, SheetRowIsTypedFieldByFieldAndAppendedWithEnter) {
  f->DimStyle = 1;  // centimetres
  TypeInto(f->Edit1, "Oak 18");
  EXPECT_EQ(QApplication::focusWidget(), f->Edit2);
  TypeInto(f->Edit2, "280.004");
  EXPECT_EQ(QApplication::focusWidget(), f->Edit3);
  EXPECT_EQ(f->Edit2->text(), "280");  // rewritten when left
  TypeInto(f->Edit3, "207.40");
  EXPECT_EQ(QApplication::focusWidget(), f->Edit4);
  EXPECT_EQ(f->Edit3->text(), "207.40");
  TypeInto(f->Edit4, "5");

  EXPECT_EQ(f->SheetRowCount, 1);
  EXPECT_EQ(Row(f->TableList, 1, 1, 4), QStringList({"280", "207.40", "5", "Oak 18"}));
  EXPECT_EQ(f->SheetListTotal, 5);
  EXPECT_EQ(f->Label15->text(), f->LanguageTexts[130] + " (5)");
  EXPECT_EQ(f->Edit4->text(), "1");
  EXPECT_EQ(QApplication::focusWidget(), f->Edit2);
  EXPECT_EQ(f->TableList->RowCount(), 100);
  EXPECT_FALSE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->pag3)));

  // The description and the sizes stay for the next row; the grid grows
  // from the second row on.
  TypeInto(f->Edit4, "12");
  EXPECT_EQ(Row(f->TableList, 2, 1, 4), QStringList({"280", "207.40", "12", "Oak 18"}));
  EXPECT_EQ(f->TableList->RowCount(), 101);
  EXPECT_EQ(f->Label15->text(), f->LanguageTexts[130] + " (17)");
  EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(ListsEntryTest, PartRowIsAppendedInTheDisplayUnit) {
  f->DimStyle = 4;  // inches with fractions
  TypeInto(f->EditPartsIni, "SIDE");
  EXPECT_EQ(QApplication::focusWidget(), f->Edit6);
  TypeInto(f->Edit6, "2' 4 1/3");
  EXPECT_EQ(QApplication::focusWidget(), f->Edit7);  // banding off: the count field is skipped
  EXPECT_EQ(f->Edit6->text(), "28 5/16\"");
  TypeInto(f->Edit7, "12");
  EXPECT_EQ(QApplication::focusWidget(), f->EPartNumber);
  TypeInto(f->EPartNumber, "4");
  EXPECT_EQ(f->PartRowCount, 1);
  EXPECT_EQ(Row(f->PartList, 1, 1, 5), QStringList({"28 5/16\"", "12\"", "4", "SIDE", "0"}));
  EXPECT_EQ(f->Label21->text(), f->LanguageTexts[131] + " (4)");
  EXPECT_EQ(QApplication::focusWidget(), f->Edit6);
  EXPECT_EQ(f->EPartNumber->text(), "1");

  // Ctrl+I and Ctrl+T append too.
  f->EPartNumber->setText("2");
  KeyClick(f->EPartNumber, Qt::Key_I, Qt::ControlModifier);
  f->EPartNumber->setText("3");
  KeyClick(f->EPartNumber, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(f->PartRowCount, 3);
  EXPECT_EQ(f->PartListTotal, 9);
  EXPECT_EQ(f->PartList->RowCount(), 102);
}

// Enter moves on to a field whose text is selected, also back to the first
// length once a row is added: what is typed next replaces the text there,
// as after Tab, and is never added to it (2070 and 600 typed are 600, not
// 2070600).
TEST_F(ListsEntryTest, TypingAfterEnterReplacesTheNextFieldsText) {
  f->DimStyle = 0;
  const auto typeHere = [&](const QString& text) {
    QWidget* field = QApplication::focusWidget();
    ASSERT_NE(field, nullptr);
    KeyClicks(field, text);
    KeyClick(field, Qt::Key_Return);
  };
  f->Edit2->setText("2800");
  f->Edit3->setText("2070");
  TypeInto(f->Edit1, "Oak");
  for (const char* typed : {"1250.5", "600", "2", "900", "450", "3"})
    typeHere(typed);
  TypeInto(f->EditPartsIni, "A");
  for (const char* typed : {"500", "300", "4", "640", "320", "1"})
    typeHere(typed);
  EXPECT_EQ(Row(f->TableList, 1, 1, 3), QStringList({"1250.5", "600", "2"}));
  EXPECT_EQ(Row(f->TableList, 2, 1, 3), QStringList({"900", "450", "3"}));
  EXPECT_EQ(Row(f->PartList, 1, 1, 3), QStringList({"500", "300", "4"}));
  EXPECT_EQ(Row(f->PartList, 2, 1, 3), QStringList({"640", "320", "1"}));
  EXPECT_TRUE(TakeMessages().isEmpty());
}

// What is shown is the canonical text, the text of the length the row
// keeps: the length typed, to the tenth of a millimetre.
TEST_F(ListsEntryTest, TypedLengthsKeepTheirExactValue) {
  struct Case {
    int unit;
    const char* typed;
    const char* shown;
    int32_t length;
  };
  const Case cases[] = {
      {4, "1/32", "1/16\"", 8},  // 0.79375 mm, where 1/16" is 1.6 mm
      {4, "28 44/127", "28 3/8\"", 7200},
      {5, "2' 4 44/127", "2' 4 3/8\"", 7200},
      {0, "1234.55", "1234.6", 12346},
      {1, "71.6", "71.60", 7160},
      {3, "0.0015", "0", 0},  // less than half a tenth of a millimetre
  };
  for (const Case& c : cases) {
    f->DimStyle = c.unit;
    TypeInto(f->EditPartsIni, "P");
    TypeInto(f->Edit6, c.typed);
    EXPECT_EQ(f->Edit6->text(), c.shown) << c.typed;
    EXPECT_EQ(EditLength(f->Edit6, c.unit), c.length) << c.typed;
    TypeInto(f->Edit7, c.typed);
    TypeInto(f->EPartNumber, "1");
    const int row = f->PartRowCount;
    EXPECT_EQ(Row(f->PartList, row, 1, 2), QStringList({c.shown, c.shown})) << c.typed;
    EXPECT_EQ(CellLength(f->PartList, 1, row, c.unit), c.length) << c.typed;
    EXPECT_EQ(CellLength(f->PartList, 2, row, c.unit), c.length) << c.typed;
  }
  EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(ListsEntryTest, KeysThatMoveBetweenFields) {
  SetBanding(true);
  KeyClick(f->Edit1, Qt::Key_CapsLock);
  EXPECT_EQ(QApplication::focusWidget(), f->Edit2);
  KeyClick(f->Edit2, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), f->EditPartsIni);
  f->Edit3->setFocus();
  KeyClick(f->Edit3, Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), f->EditPartsIni);
  TypeInto(f->Edit6, "100");
  EXPECT_EQ(QApplication::focusWidget(), f->Edit16);
  KeyClick(f->Edit16, Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), f->Edit7);
  TypeInto(f->Edit7, "100");
  EXPECT_EQ(QApplication::focusWidget(), f->Edit17);
  KeyClick(f->Edit17, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f->EPartNumber);
}

TEST_F(ListsEntryTest, RefusedAppendsShowTheirMessageAndChangeNothing) {
  struct Case {
    const char* length;
    const char* width;
    const char* quantity;
    int text;
  };
  const Case cases[] = {
      {"", "100", "1", 2},        {"100", "", "1", 2},        {"100", "100", "0", 2},
      {"100", "100", "-3", 2},    {"", "", "abc", 2},         {"100", "100", "", 207},
      {"100", "100", "abc", 207}, {"100", "100", "2.5", 207}, {"100", "100", "1e2", 207},
  };
  AddSheet("10", "10", "3");
  AddPart("10", "10", "3");
  TakeMessages();
  const QStringList sheetRow = Row(f->TableList, 1, 1, 4);
  const QStringList partRow = Row(f->PartList, 1, 1, 17);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.length) + "|" + c.width + "|" + c.quantity);
    f->Edit2->setText(c.length);
    f->Edit3->setText(c.width);
    f->Edit4->setText(c.quantity);
    f->Edit4->setFocus();
    KeyClick(f->Edit4, Qt::Key_Return);
    std::vector<Shown> shown = Requests();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, Dialogs::Kind::Error);
    EXPECT_EQ(shown[0].text, f->LanguageTexts[c.text]);
    EXPECT_EQ(shown[0].pos, QPoint(f->x() + f->Edit4->x() - 90, f->y() + f->Edit4->y() + 120));
    EXPECT_EQ(f->Edit4->text(), c.quantity);  // the fields keep their texts
    EXPECT_EQ(QApplication::focusWidget(), f->Edit4);

    f->Edit6->setText(c.length);
    f->Edit7->setText(c.width);
    f->EPartNumber->setText(c.quantity);
    f->EPartNumber->setFocus();
    QCursor::setPos(f->mapToGlobal(QPoint(400, 300)));
    const QPoint mouse = QCursor::pos();
    KeyClick(f->EPartNumber, Qt::Key_Return);
    shown = Requests();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, Dialogs::Kind::Error);
    EXPECT_EQ(shown[0].text, f->LanguageTexts[c.text]);
    EXPECT_EQ(shown[0].pos, mouse - QPoint(200, 0));
  }
  EXPECT_EQ(f->SheetRowCount, 1);
  EXPECT_EQ(f->SheetListTotal, 3);
  EXPECT_EQ(f->Label15->text(), f->LanguageTexts[130] + " (3)");
  EXPECT_EQ(Row(f->TableList, 1, 1, 4), sheetRow);
  EXPECT_EQ(Row(f->TableList, 2, 1, 4), QStringList({"", "", "", ""}));
  EXPECT_EQ(f->PartRowCount, 1);
  EXPECT_EQ(f->PartListTotal, 3);
  EXPECT_EQ(f->Label21->text(), f->LanguageTexts[131] + " (3)");
  EXPECT_EQ(Row(f->PartList, 1, 1, 17), partRow);
}

TEST_F(ListsEntryTest, ADimensionThatCannotBeReadIsEmptiedAndKeepsTheFocus) {
  for (int unit : {0, 4}) {
    SCOPED_TRACE(unit);
    f->DimStyle = unit;
    QString ignored;
    const int expected = NormalizeDimensionText("12 abc", ignored, unit, 2);
    ASSERT_GT(expected, 0);
    f->Edit3->clear();  // the default size may not read in this unit

    // Sheet fields: the message stands beside the field.
    TypeInto(f->Edit2, "12 abc");
    std::vector<Shown> shown = Requests();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, Dialogs::Kind::Error);
    EXPECT_EQ(shown[0].text, f->LanguageTexts[expected]);
    EXPECT_EQ(shown[0].pos, QPoint(f->x() + f->Edit2->x() - 80, f->y() + f->Edit2->y() + 120));
    EXPECT_EQ(f->Edit2->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), f->Edit2);
    // An empty field is not checked.
    KeyClick(f->Edit2, Qt::Key_Return);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(QApplication::focusWidget(), f->Edit3);

    // Part fields: the message stands at the mouse; leaving by Tab checks too.
    QCursor::setPos(f->mapToGlobal(QPoint(500, 200)));
    const QPoint mouse = QCursor::pos();
    TypeInto(f->Edit7, "12 abc", Qt::Key_Tab);
    shown = Requests();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, f->LanguageTexts[expected]);
    EXPECT_EQ(shown[0].pos, mouse);
    EXPECT_EQ(f->Edit7->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), f->Edit7);
  }
}

TEST_F(ListsEntryTest, BandedEdgeCountsOutOfRange) {
  SetBanding(true);
  // Enter: text 18 in a plain box, "0", the focus stays.
  TypeInto(f->Edit16, "5");
  std::vector<Shown> shown = Requests();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, Dialogs::Kind::Plain);
  EXPECT_EQ(shown[0].text, f->LanguageTexts[18]);
  EXPECT_EQ(f->Edit16->text(), "0");
  EXPECT_EQ(QApplication::focusWidget(), f->Edit16);

  // Leaving: the fixed English text for its edges, "0", the focus back.
  const struct {
    QLineEdit* field;
    const char* text;
  } exits[] = {
      {f->Edit16,
       "0 (no edge banding on this part),1 (edge band one length),2 (edge band both lengths) are valid "
       "entries"},
      {f->Edit17,
       "0 (no edge banding on this part),1 (edge band one width),2 (edge band both widths) are valid "
       "entries"},
  };
  for (const auto& e : exits) {
    for (const char* typed : {"5", ""}) {
      TypeInto(e.field, typed, Qt::Key_unknown);
      if (QString(typed).isEmpty())
        e.field->clear();
      f->EPartNumber->setFocus();
      shown = Requests();
      ASSERT_EQ(shown.size(), 1u) << typed;
      EXPECT_EQ(shown[0].kind, Dialogs::Kind::Error);
      EXPECT_EQ(shown[0].text, e.text);
      EXPECT_EQ(e.field->text(), "0");
      EXPECT_EQ(QApplication::focusWidget(), e.field);
    }
  }
  // The field takes digits only.
  f->Edit17->clear();
  TypeInto(f->Edit17, "x", Qt::Key_unknown);
  EXPECT_EQ(f->Edit17->text(), "");
  f->Edit17->setText("2");
  KeyClick(f->Edit17, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f->EPartNumber);
  EXPECT_TRUE(Requests().empty());
}

TEST_F(ListsEntryTest, BandedEdgesTakeTheChosenBandType) {
  LoadBands();
  SetBanding(true);
  f->ComboBox2->setCurrentIndex(2);  // "102"
  f->Edit16->setText("1");
  f->Edit17->setText("2");
  AddPart("700", "400", "2");
  ASSERT_EQ(f->PartRowCount, 1);
  const QStringList band0 = {"-", "0", "n"};
  const QStringList band2 = {"102", "1", "b"};
  auto edge = [this](int c) {
    return QStringList(
        {f->PartList->Cells(c, 1), f->PartList->Cells(c + 4, 1), f->PartList->Cells(c + 8, 1)});
  };
  EXPECT_EQ(edge(6), band2);
  EXPECT_EQ(edge(7), band0);
  EXPECT_EQ(edge(8), band2);
  EXPECT_EQ(edge(9), band2);
  EXPECT_EQ(f->PartList->Cells(5, 1), "0");

  // A typed band code that names no band type gives no band.
  f->ComboBox2->setEditText("999");
  f->EPartNumber->setFocus();
  KeyClick(f->EPartNumber, Qt::Key_Return);
  ASSERT_EQ(f->PartRowCount, 2);
  for (int c = 6; c <= 9; ++c)
    EXPECT_EQ(f->PartList->Cells(c, 2), "-") << c;

  // With banding off the hidden counts still apply; reset they give no band.
  SetBanding(false);
  f->Edit16->setText("0");
  f->Edit17->setText("0");
  f->ComboBox2->setCurrentIndex(3);
  AddPart("700", "400", "2");
  for (int c = 6; c <= 9; ++c)
    EXPECT_EQ(
        QStringList({f->PartList->Cells(c, 3), f->PartList->Cells(c + 4, 3), f->PartList->Cells(c + 8, 3)}),
        band0)
        << c;
  // A count the field cannot hold is refused rather than leave edges unset.
  f->Edit16->setText("7");
  f->EPartNumber->setFocus();
  KeyClick(f->EPartNumber, Qt::Key_Return);
  EXPECT_EQ(TakeMessages(), QStringList({f->LanguageTexts[207]}));
  EXPECT_EQ(f->PartRowCount, 3);
}

TEST_F(ListsEntryTest, FullListsRefuseAnotherRow) {
  f->SheetRowCount = MaxSheetRows;
  f->PartRowCount = MaxPartRows;
  AddSheet("10", "10", "1");
  AddPart("10", "10", "1");
  const QStringList shown = TakeMessages();
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[0].contains("10000")) << shown[0].toStdString();
  EXPECT_TRUE(shown[1].contains("10000")) << shown[1].toStdString();
  EXPECT_EQ(f->SheetRowCount, MaxSheetRows);
  EXPECT_EQ(f->PartRowCount, MaxPartRows);
  EXPECT_EQ(f->SheetListTotal, 0);
  EXPECT_EQ(f->PartListTotal, 0);
}

TEST_F(ListsEntryTest, ClearingAListAsksFirst) {
  AddSheet("10", "20", "2", "a");
  AddSheet("30", "40", "3", "b");
  AddPart("10", "20", "4");
  f->PartList->SetCell(0, 1, "kept");
  TakeMessages();

  for (int refused : {Dialogs::mrNo, Dialogs::mrCancel}) {
    answer = [refused](const Dialogs::Request&) {
      Dialogs::Response r;
      r.result = refused;
      return r;
    };
    f->BitBtn3->click();
    f->BClearPartsList->click();
    EXPECT_EQ(TakeMessages(), QStringList({f->LanguageTexts[289], f->LanguageTexts[290]}));
    EXPECT_EQ(f->SheetRowCount, 2);
    EXPECT_EQ(f->PartRowCount, 1);
  }
  answer = nullptr;
  QCursor::setPos(f->mapToGlobal(QPoint(600, 300)));
  const QPoint mouse = QCursor::pos();
  f->BitBtn3->click();
  f->BClearPartsList->click();
  const auto& history = Dialogs::History();
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].kind, Dialogs::Kind::Confirmation);
  EXPECT_EQ(history[0].buttons, Dialogs::mbYes | Dialogs::mbNo | Dialogs::mbCancel);
  EXPECT_EQ(history[0].pos, QPoint(f->x() + f->BitBtn3->x() - 200, f->y() + f->BitBtn3->y() + 80));
  EXPECT_EQ(history[1].pos, mouse - QPoint(220, 0));
  TakeMessages();

  EXPECT_EQ(f->SheetRowCount, 0);
  EXPECT_EQ(f->SheetListTotal, 0);
  EXPECT_EQ(f->Label15->text(), f->LanguageTexts[130] + " (0)");
  EXPECT_EQ(f->TableList->RowCount(), 100);
  for (int r = 1; r <= 2; ++r)
    EXPECT_EQ(Row(f->TableList, r, 0, 4), QStringList({" ", " ", " ", " ", " "}));
  EXPECT_EQ(f->PartRowCount, 0);
  EXPECT_EQ(f->PartListTotal, 0);
  EXPECT_EQ(f->Label21->text(), f->LanguageTexts[131] + " (0)");
  EXPECT_EQ(f->PartList->RowCount(), 100);
  EXPECT_EQ(f->PartList->Cells(0, 1), "kept");
  for (int c = 1; c <= 17; ++c)
    EXPECT_EQ(f->PartList->Cells(c, 1), "") << c;

  // The next rows go into row 1 again.
  AddSheet("50", "60", "1");
  EXPECT_EQ(Row(f->TableList, 1, 1, 3), QStringList({"50", "60", "1"}));
  EXPECT_EQ(f->TableList->RowCount(), 100);
}

TEST_F(ListsEntryTest, GrainForAllPartsToggles) {
  AddPart("10", "20", "1");
  AddPart("30", "40", "1");
  f->BitBtn16->click();
  EXPECT_EQ(f->PartList->Cells(5, 1), "1");
  EXPECT_EQ(f->PartList->Cells(5, 2), "1");
  EXPECT_FALSE(f->NoRotateAllState);
  // A new part always starts with "0".
  AddPart("50", "60", "1");
  EXPECT_EQ(f->PartList->Cells(5, 3), "0");
  f->BitBtn16->click();
  for (int r = 1; r <= 3; ++r)
    EXPECT_EQ(f->PartList->Cells(5, r), "0");
  EXPECT_TRUE(f->NoRotateAllState);
  EXPECT_EQ(f->PartList->Cells(5, 4), "");  // rows past the list stay
}

TEST_F(ListsEntryTest, EnteringThePagesForgetsThePickedOffcut) {
  f->SelectedOffcut = 3;
  auto* outside = new QLineEdit(f->ToolBar1);
  outside->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(f->SelectedOffcut, 3);
  f->Edit1->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(f->SelectedOffcut, 999999);
}
