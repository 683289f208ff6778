// The edge-band types: the main form's band table and lists, and the dialog.
#include "app/Dimension_tools.h"
#include "app/GivenLength.h"
#include "app/lmoxMain.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/StringGrid.h"
#include "platform/TextFile.h"
#include "settings/dlgBands.h"
#include "settings/dlgSettings.h"
#include "support/RegionalFormat.h"
#include "support/UiFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QClipboard>
#include <QRegularExpression>
#include <QTest>

// Readable QString values in failure reports.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

void KeyClick(QWidget* w, int key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
}

void KeyClicks(QWidget* w, const QString& text) {
  for (QChar c : text)
    KeyClick(w, 0, QString(c));
}

void MouseClick(QWidget* w, Qt::MouseButton button, const QPoint& pos) {
  const QPointF global = w->mapToGlobal(QPointF(pos));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), global, button, button, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), global, button, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

QByteArray AnsiLines(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines)
    bytes += TextFile::EncodeWindows1252(line) + "\r\n";
  return bytes;
}

// n band types "101", "102", ... with lengths in millimetres.
QStringList BandLines(int n) {
  QStringList lines;
  for (int i = 0; i < n; ++i)
    lines << QString::number(101 + i) << QString::number(i + 1) << "T" + QString::number(i) << "20"
          << "0.5";
  return lines;
}

QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i)
    items << box->itemText(i);
  return items;
}

class BandsTest : public UiFixture {
 protected:
  // The band file's lengths are in centimetres, the unit of the settings.
  void Start(const QStringList& bandLines) {
    WriteFile("Config/lmox_settings.ini", "[General]\r\nDimStyle=1\r\n");
    WriteFile("Config/bands.lmb", AnsiLines(bandLines));
    StartProgram();
    ASSERT_NE(Bands, nullptr);
    TakeMessages();
  }
  TStringGrid* Grid() const { return Bands->StringGrid1; }
  QStringList Column(int col) const {
    QStringList cells;
    for (int r = 1; r < Bands->BandRowCount; ++r)
      cells << Grid()->Cells(col, r);
    return cells;
  }
  QPoint CellPoint(int col, int row) const {
    return Grid()->CellRect(col, row).center() - Grid()->viewport()->geometry().topLeft();
  }
  void Click(int col, int row, Qt::MouseButton button = Qt::LeftButton) {
    if (!Bands->isVisible()) {
      Bands->show();  // cells have their places once the dialog is laid out
      QApplication::processEvents();
    }
    MouseClick(Grid()->viewport(), button, CellPoint(col, row));
  }
  void PressEnter() { KeyClick(Grid()->InplaceEditor(), Qt::Key_Return); }
  // Right click on a cell: the pop-up menu's state, then the menu is closed.
  bool DeleteOfferedAt(int col, int row) {
    Click(col, row, Qt::RightButton);
    const bool offered = Bands->Deleterow1->isEnabled();
    Bands->PopupMenu1->hide();
    return offered;
  }
};

}  // namespace

TEST_F(BandsTest, StartUpFillsTableListsAndGridInFileOrder) {
  Start(BandLines(3));
  const TMainForm& f = *MainForm;
  EXPECT_EQ(f.BandTable[0][0], "101");
  EXPECT_EQ(f.BandTable[2][0], "103");
  EXPECT_EQ(f.BandTable[2][1], "3");
  EXPECT_EQ(f.BandTable[2][2], "T2");
  EXPECT_EQ(f.BandTable[2][3], "20");
  EXPECT_EQ(f.BandTable[2][4], "0.5");
  EXPECT_TRUE(f.BandTable[3][0].isEmpty());
  EXPECT_EQ(Items(f.ComboBox2), QStringList({"101", "102", "103"}));
  EXPECT_EQ(f.ComboBox2->currentIndex(), 0);
  if (auto* editor = MainForm->findChild<QComboBox*>("ComboBox1")) {
    EXPECT_EQ(Items(editor), QStringList({"101", "102", "103"}));
    EXPECT_EQ(editor->currentIndex(), -1);
  }

  EXPECT_EQ(Bands->BandRowCount, 4);
  EXPECT_EQ(Grid()->RowCount(), 4);
  EXPECT_EQ(Grid()->FixedRows(), 2);
  EXPECT_EQ(Column(0), QStringList({"101", "102", "103"}));
  EXPECT_EQ(Column(4), QStringList({"0.5", "0.5", "0.5"}));
}

TEST_F(BandsTest, EmptyFileGivesNoBandTypes) {
  Start({});
  EXPECT_EQ(MainForm->ComboBox2->count(), 0);
  EXPECT_EQ(MainForm->ComboBox2->currentIndex(), -1);
  EXPECT_TRUE(MainForm->BandTable[0][0].isEmpty());
  EXPECT_EQ(Bands->BandRowCount, 1);
  EXPECT_EQ(Grid()->RowCount(), 1);
}

TEST_F(BandsTest, ReloadEmptiesEntriesPastTheBandTypesRead) {
  Start(BandLines(3));
  WriteFile("Config/bands.lmb", AnsiLines(BandLines(1)));
  MainForm->LoadBandTable();
  EXPECT_EQ(MainForm->BandTable[0][0], "101");
  for (int f = 0; f < 5; ++f) {
    EXPECT_TRUE(MainForm->BandTable[1][f].isEmpty());
    EXPECT_TRUE(MainForm->BandTable[2][f].isEmpty());
  }
  EXPECT_EQ(Items(MainForm->ComboBox2), QStringList({"101"}));
}

TEST_F(BandsTest, UnfinishedLastBandTypeIsLeftOutWithAMessage) {
  QStringList lines = BandLines(2);
  lines << "999"
        << "1";
  WriteFile("Config/bands.lmb", AnsiLines(lines));
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  const QStringList messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(ConfigDir() + "/bands.lmb")) << messages[0].toStdString();
  EXPECT_EQ(Items(MainForm->ComboBox2), QStringList({"101", "102"}));
  EXPECT_TRUE(MainForm->BandTable[2][0].isEmpty());
  EXPECT_EQ(Bands->BandRowCount, 3);
  // The next new row does not bring the unfinished band type back.
  Bands->Newbandtype1Click();
  EXPECT_TRUE(Grid()->Cells(0, 3).isEmpty());
  EXPECT_TRUE(Grid()->Cells(1, 3).isEmpty());
}

TEST_F(BandsTest, MoreThanFiftyBandTypesUseTheFirstFifty) {
  Start(BandLines(3));
  WriteFile("Config/bands.lmb", AnsiLines(BandLines(52)));
  MainForm->LoadBandTable();
  EXPECT_EQ(MainForm->ComboBox2->count(), 50);
  EXPECT_EQ(MainForm->BandTable[49][0], "150");
  ASSERT_EQ(TakeMessages().size(), 1);
}

TEST_F(BandsTest, MissingFileIsNamedAndTheWindowOpensWithoutBandTypes) {
  ASSERT_TRUE(QFile::remove(ConfigDir() + "/bands.lmb"));
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  const QStringList shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.front().contains(ConfigDir() + "/bands.lmb")) << shown.front().toStdString();
  EXPECT_TRUE(MainForm->BandTable[0][0].isEmpty());
  EXPECT_EQ(MainForm->ComboBox2->count(), 0);
  EXPECT_EQ(Grid()->Cells(0, 1), "");
}

TEST_F(BandsTest, ShippedFileStartsWithNoBand) {
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(MainForm->BandTable[0][0], "-");
  EXPECT_EQ(MainForm->BandTable[0][1], "0");
  EXPECT_GE(MainForm->ComboBox2->count(), 4);
}

TEST_F(BandsTest, TextsOfTheDialog) {
  Start(BandLines(2));
  const QString* t = MainForm->LanguageTexts;
  for (int c = 0; c < 5; ++c)
    EXPECT_EQ(Grid()->Cells(c, 0), t[190 + c]);
  EXPECT_EQ(Bands->windowTitle(), t[304]);
  EXPECT_EQ(Bands->Deleterow1->text(), t[291]);
  EXPECT_EQ(Bands->Newbandtype1->text(), t[292]);
  // The header stays through a save, which fills the grid again.
  ASSERT_TRUE(Bands->SaveBandFile());
  EXPECT_EQ(Grid()->Cells(1, 0), t[191]);
}

TEST_F(BandsTest, BadLengthOrPriceIsRejectedAndTheCellRestored) {
  Start(BandLines(3));  // row 2: "102", "2", "T1", "20", "0.5"
  const QString* t = MainForm->LanguageTexts;
  auto lengthMessage = [&](const QString& typed) {
    QString unused;
    const int n = NormalizeDimensionText(typed, unused, MainForm->DimStyle, 2);
    EXPECT_GT(n, 0);
    return t[n];
  };
  struct Case {
    int col;
    QString typed;
    int moveTo;       // column clicked next; -1: Enter
    QString message;  // empty: accepted
    QString stored;
  };
  const Case cases[] = {
      {1, "abc", 3, lengthMessage("abc"), "2"},   // the cursor move checks
      {1, "abc", -1, lengthMessage("abc"), "2"},  // so does Enter
      {3, "x1", 0, lengthMessage("x1"), "20"},    // any move away, not only to a length
      {4, "1;5", 0, t[272], "0.5"},
      {4, "1,5", 0, "", "1.5"},  // a decimal comma is taken, kept with '.' as the bill reads it
      {4, "", 2, t[272], "0.5"},
      {1, "1.50", 3, "", "1.50"},  // the text of the length, as it shows everywhere
      {4, " 2.25", 0, "", "2.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString() + " in column " + std::to_string(c.col));
    const QString before = Grid()->Cells(c.col, 2);
    Click(c.col, 2);
    KeyClick(Grid(), Qt::Key_F2);
    ASSERT_TRUE(Grid()->EditorMode());
    KeyClick(Grid()->InplaceEditor(), Qt::Key_Backspace);
    KeyClicks(Grid()->InplaceEditor(), c.typed);
    if (c.moveTo < 0)
      PressEnter();
    else
      Click(c.moveTo, 2);
    const QStringList messages = TakeMessages();
    if (!c.message.isEmpty()) {
      EXPECT_EQ(messages, QStringList({c.message}));
      if (c.moveTo >= 0) {
        EXPECT_EQ(Grid()->Col(), c.col);  // the cursor stays on the rejected cell
        EXPECT_EQ(Grid()->InplaceEditor()->text(), before);
        PressEnter();  // the restored text passes
        EXPECT_TRUE(TakeMessages().isEmpty());
      }
    } else {
      EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
      EXPECT_EQ(Grid()->Col(), c.moveTo);
    }
    EXPECT_FALSE(Grid()->EditorMode());
    EXPECT_EQ(Grid()->Cells(c.col, 2), c.stored);
    Grid()->SetCell(c.col, 2, before);
  }
}

TEST_F(BandsTest, SaveFromTheMenuWritesTheFileAndRefreshesTheMainForm) {
  Start(BandLines(2));
  answer = [this](const Dialogs::Request& r) {
    Dialogs::Response response;
    if (r.kind != Dialogs::Kind::Modal)
      return response;
    response.interact = [this](QDialog* dialog) {
      EXPECT_EQ(dialog, Bands);
      Bands->Newbandtype1Click();
      const QStringList values = {QStringLiteral(u"ABS \u00e9"), "0.8", "oak", "25", "1.25"};
      for (int c = 0; c < 5; ++c)
        Grid()->SetCell(c, 3, values[c]);
      Grid()->SetCell(0, 2, "Z2");
      Bands->btnBandSave->click();
      return dialog->result() == QDialog::Accepted ? Dialogs::mrOk : Dialogs::mrCancel;
    };
    return response;
  };
  MainForm->Kantiranje1Click();
  EXPECT_EQ(TakeMessages(), QStringList({"Bands"}));
  EXPECT_EQ(Bands->result(), QDialog::Accepted);

  QStringList expected = BandLines(2);
  expected[5] = "Z2";
  expected << QStringLiteral(u"ABS \u00e9") << "0.8"
           << "oak"
           << "25"
           << "1.25";
  EXPECT_EQ(ReadFile("Config/bands.lmb"), AnsiLines(expected));  // 1252, no mark, CR LF after each line
  EXPECT_EQ(Items(MainForm->ComboBox2), QStringList({"101", "Z2", QStringLiteral(u"ABS \u00e9")}));
  EXPECT_EQ(MainForm->ComboBox2->currentIndex(), 0);
  EXPECT_EQ(MainForm->BandTable[2][4], "1.25");
}

TEST_F(BandsTest, ABandTypeWithoutALengthIsRefusedAndEmptyRowsGoQuietly) {
  Start(BandLines(4));
  const QByteArray file = ReadFile("Config/bands.lmb");
  // A band type without its thickness, or without its extra length, is not
  // thrown away: the save says which one and writes nothing.
  for (int col : {1, 3}) {
    const QString kept = Grid()->Cells(col, 2);
    Grid()->SetCell(col, 2, "");
    EXPECT_FALSE(Bands->SaveBandFile());
    EXPECT_EQ(TakeMessages(), QStringList({MainForm->LanguageTexts[40].arg("102").arg(2)}));
    EXPECT_EQ(ReadFile("Config/bands.lmb"), file);
    EXPECT_EQ(Column(0), QStringList({"101", "102", "103", "104"}));
    Grid()->SetCell(col, 2, kept);
  }
  // A row left empty is no band type: it goes without a word.
  for (int c = 0; c < 5; ++c)
    Grid()->SetCell(c, 3, "");
  ASSERT_TRUE(Bands->SaveBandFile());
  EXPECT_TRUE(TakeMessages().isEmpty());
  QStringList expected = BandLines(4);
  expected = expected.mid(0, 10) + expected.mid(15, 5);
  EXPECT_EQ(ReadFile("Config/bands.lmb"), AnsiLines(expected));
  EXPECT_EQ(Bands->BandRowCount, 4);
  EXPECT_EQ(Grid()->RowCount(), 4);
  EXPECT_EQ(Column(0), QStringList({"101", "102", "104"}));
  EXPECT_EQ(Items(MainForm->ComboBox2), QStringList({"101", "102", "104"}));
  // A new row starts empty, not with a dropped band type.
  Bands->Newbandtype1Click();
  for (int c = 0; c < 5; ++c)
    EXPECT_TRUE(Grid()->Cells(c, 4).isEmpty()) << c;
}

// Every bill reads the prices of the band types it uses: a price that does
// not read is refused as a missing length is, and a band type without one
// is kept with a price of 0 (a new row whose price was never typed).
TEST_F(BandsTest, APriceThatDoesNotReadIsRefusedAndNoPriceIsZero) {
  Start(BandLines(3));
  const QByteArray file = ReadFile("Config/bands.lmb");
  Grid()->SetCell(4, 2, "abc");
  EXPECT_FALSE(Bands->SaveBandFile());
  EXPECT_EQ(TakeMessages(),
            QStringList({"Edge band type 102 (row 2) has a price that is not a number: correct it "
                         "or delete the row. Nothing has been saved."}));
  EXPECT_EQ(ReadFile("Config/bands.lmb"), file);

  Grid()->SetCell(4, 2, "");
  Grid()->SetCell(4, 3, " 1,25 ");
  ASSERT_TRUE(Bands->SaveBandFile());
  EXPECT_TRUE(TakeMessages().isEmpty());
  QStringList expected = BandLines(3);
  expected[9] = "0";
  expected[14] = "1.25";
  EXPECT_EQ(ReadFile("Config/bands.lmb"), AnsiLines(expected));
}

TEST_F(BandsTest, FailedSaveKeepsDialogGridAndTable) {
  Start(BandLines(3));
  Grid()->SetCell(0, 2, "NEW");
  // The band file's place is taken by a folder: nothing can be written there.
  ASSERT_TRUE(QFile::remove(ConfigDir() + "/bands.lmb"));
  ASSERT_TRUE(QDir().mkdir(ConfigDir() + "/bands.lmb"));
  Bands->show();
  Bands->btnBandSave->click();
  const QStringList messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("bands.lmb")) << messages[0].toStdString();
  EXPECT_EQ(Dialogs::History().size(), 0u);
  EXPECT_TRUE(Bands->isVisible());
  EXPECT_EQ(Column(0), QStringList({"101", "NEW", "103"}));
  EXPECT_EQ(MainForm->BandTable[1][0], "102");
  EXPECT_EQ(Items(MainForm->ComboBox2), QStringList({"101", "102", "103"}));
  Bands->hide();
}

TEST_F(BandsTest, ClosingWithoutSavingKeepsTheFileAndTheEdits) {
  Start(BandLines(2));
  const QByteArray file = ReadFile("Config/bands.lmb");
  Bands->show();
  Grid()->SetCell(0, 2, "EDITED");
  Bands->reject();
  MainForm->LoadBandTable();
  EXPECT_EQ(ReadFile("Config/bands.lmb"), file);
  EXPECT_EQ(MainForm->BandTable[1][0], "102");
  Bands->show();
  EXPECT_EQ(Grid()->Cells(0, 2), "EDITED");
  Bands->hide();
}

TEST_F(BandsTest, DeleteIsOfferedFromThreeBandTypesOn) {
  Start(BandLines(2));
  EXPECT_FALSE(DeleteOfferedAt(0, 2));
  EXPECT_TRUE(Bands->Newbandtype1->isEnabled());
  Bands->Newbandtype1Click();
  EXPECT_EQ(Bands->BandRowCount, 4);
  Grid()->SetCell(0, 3, "103");
  EXPECT_TRUE(DeleteOfferedAt(0, 2));
  // A click beside the rows never offers to delete the row that happens to be current.
  Click(0, 2);
  MouseClick(Grid()->viewport(), Qt::RightButton, QPoint(5, Grid()->viewport()->height() - 3));
  EXPECT_FALSE(Bands->Deleterow1->isEnabled());
  EXPECT_TRUE(Bands->PopupMenu1->isVisible());
  Bands->PopupMenu1->hide();
}

TEST_F(BandsTest, DeleteMovesTheRowsBelowUp) {
  Start(BandLines(4));
  EXPECT_TRUE(DeleteOfferedAt(0, 2));

  // No keeps the grid.
  answer = [](const Dialogs::Request&) {
    Dialogs::Response response;
    response.result = Dialogs::mrNo;
    return response;
  };
  Bands->Deleterow1->trigger();
  EXPECT_EQ(TakeMessages(), QStringList({MainForm->LanguageTexts[305]}));
  EXPECT_EQ(Column(0), QStringList({"101", "102", "103", "104"}));

  // Yes removes exactly that row, also when a row below has no code yet.
  answer = nullptr;
  Grid()->SetCell(0, 3, "");
  ASSERT_TRUE(DeleteOfferedAt(0, 2));
  Bands->Deleterow1->trigger();
  EXPECT_EQ(TakeMessages(), QStringList({MainForm->LanguageTexts[305]}));
  EXPECT_EQ(Column(0), QStringList({"101", "", "104"}));
  EXPECT_EQ(Column(1), QStringList({"1", "3", "4"}));
  EXPECT_EQ(Bands->BandRowCount, 4);
  EXPECT_EQ(Grid()->RowCount(), 4);
  EXPECT_EQ(Grid()->FixedRows(), 2);
  for (int c = 0; c < 5; ++c)
    EXPECT_TRUE(Grid()->Cells(c, 4).isEmpty()) << c;
  // Nothing is written before the save.
  EXPECT_EQ(ReadFile("Config/bands.lmb"), AnsiLines(BandLines(4)));
}

TEST_F(BandsTest, FirstRowIsNeverDeleted) {
  // One band type: its row is no longer fixed and can be reached.
  Start(BandLines(1));
  EXPECT_EQ(Grid()->FixedRows(), 1);
  Click(0, 1, Qt::RightButton);
  Bands->PopupMenu1->hide();
  EXPECT_EQ(Grid()->Row(), 1);
  Bands->Deleterow1Click();
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(Column(0), QStringList({"101"}));
}

TEST_F(BandsTest, NewRowsStopAtFiftyBandTypes) {
  Start(BandLines(49));
  Bands->Newbandtype1->trigger();
  EXPECT_EQ(Bands->BandRowCount, 51);
  EXPECT_EQ(Grid()->RowCount(), 51);
  EXPECT_TRUE(TakeMessages().isEmpty());
  Bands->Newbandtype1->trigger();
  EXPECT_EQ(Bands->BandRowCount, 51);
  EXPECT_EQ(TakeMessages().size(), 1);
}

TEST_F(BandsTest, KeysInTheCellEditorStayInIt) {
  Start(BandLines(3));
  const QByteArray file = ReadFile("Config/bands.lmb");
  Click(1, 2);
  const auto openEditor = [&] {
    const QPoint p = CellPoint(1, 2);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(p), Grid()->viewport()->mapToGlobal(QPointF(p)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Grid()->viewport(), &twice);
  };
  openEditor();
  ASSERT_TRUE(Grid()->EditorMode());
  QLineEdit* editor = Grid()->InplaceEditor();
  editor->deselect();
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(editor->selectedText(), "2");
  QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "2");
  QTest::keyClick(editor, Qt::Key_End);
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(editor->text(), "22");
  // Keys the editor has no use for end there too, and change nothing.
  QTest::keyClick(editor, Qt::Key_F5);
  QTest::keyClick(editor, Qt::Key_B, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(Grid()->EditorMode());
  EXPECT_EQ(editor->text(), "22");
  // Escape ends the edit, not the dialog, and gives the cell back its text.
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_FALSE(Grid()->EditorMode());
  EXPECT_EQ(Grid()->Cells(1, 2), "2");
  EXPECT_TRUE(Bands->isVisible());
  // Enter ends the edit with its checked text; the dialog stays and saves
  // nothing yet.
  openEditor();
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "0.80");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_FALSE(Grid()->EditorMode());
  EXPECT_EQ(Grid()->Cells(1, 2), "0.80");
  EXPECT_TRUE(Bands->isVisible());
  EXPECT_EQ(ReadFile("Config/bands.lmb"), file);
  EXPECT_TRUE(TakeMessages().isEmpty());
  Bands->hide();
}

// In the fractional units the dialog shows its lengths in sixteenths, as
// the lists do, while the file keeps them exactly (0.4 mm is 2/127"): after
// a unit change, after a save and after a restart.
TEST_F(BandsTest, FractionalUnitsShowSixteenthsAndTheFileKeepsTheExactLengths) {
  WriteFile("Config/lmox_settings.ini", "[General]\r\nDimStyle=0\r\n");
  StartProgram();  // the shipped band types, in millimetres
  ASSERT_NE(Bands, nullptr);
  const QRegularExpression exact("/(127|254)\\b");
  const auto expectSixteenths = [&](const char* when) {
    SCOPED_TRACE(when);
    const QStringList shown = Column(1) + Column(3);
    EXPECT_TRUE(shown.filter(exact).isEmpty()) << shown.join(" | ").toStdString();
    // Each shows the text of the length it keeps.
    for (int r = 1; r < Bands->BandRowCount; ++r)
      for (int c : {1, 3})
        EXPECT_EQ(Grid()->Cells(c, r),
                  lmoxunittostr(CellLength(Grid(), c, r, MainForm->DimStyle), MainForm->DimStyle, 2))
            << r << "," << c;
  };
  for (const int unit : {DimensionUnit::FractionalInch, DimensionUnit::FeetAndInches}) {
    SCOPED_TRACE("unit " + std::to_string(unit));
    FSettings->show();
    FSettings->MeasurementRadioGroup->Item(unit)->click();
    FSettings->hide();
    ASSERT_EQ(MainForm->DimStyle, unit);
    expectSixteenths("after the unit change");
    // 101: 0.4 mm thick, 20 mm extra length.
    EXPECT_EQ(Grid()->Cells(1, 2), "1/16\"");
    EXPECT_EQ(CellLength(Grid(), 1, 2, unit), 4);
    EXPECT_EQ(Grid()->Cells(3, 2), "13/16\"");
    EXPECT_EQ(CellLength(Grid(), 3, 2, unit), 200);
    EXPECT_EQ(MainForm->BandTable[1][1], "2/127\"");  // the file's text
    EXPECT_EQ(MainForm->BandTable[1][3], "100/127\"");

    // 1/32" typed into 102's thickness: 0.8 mm, shown as 1/16".
    Bands->show();
    QApplication::processEvents();
    Click(1, 3);
    KeyClick(Grid(), Qt::Key_F2);
    ASSERT_TRUE(Grid()->EditorMode());
    Grid()->InplaceEditor()->selectAll();
    KeyClicks(Grid()->InplaceEditor(), "1/32");
    PressEnter();
    EXPECT_EQ(Grid()->Cells(1, 3), "1/16\"");
    Bands->btnBandSave->click();
    EXPECT_TRUE(TakeMessages().isEmpty());
    expectSixteenths("after the save");
    EXPECT_EQ(CellLength(Grid(), 1, 3, unit), 8);
    EXPECT_EQ(MainForm->BandTable[2][1], "4/127\"");
    const QStringList lines = QString::fromLatin1(ReadFile("Config/bands.lmb")).split("\r\n");
    EXPECT_EQ(lines.value(11), "4/127\"");
    EXPECT_EQ(lines.value(8), "100/127\"");
    // A part given that band type keeps its exact thickness.
    MainForm->SetPartBandCells(6, 2, 1);
    EXPECT_EQ(CellLength(MainForm->PartList, 10, 1, unit), 8);
  }

  // Opened again after a restart, from the file.
  StopProgram();
  StartProgram();
  ASSERT_EQ(MainForm->DimStyle, DimensionUnit::FeetAndInches);
  expectSixteenths("after a restart");
  EXPECT_EQ(Grid()->Cells(1, 3), "1/16\"");
  EXPECT_EQ(CellLength(Grid(), 1, 3, MainForm->DimStyle), 8);
  EXPECT_TRUE(TakeMessages().isEmpty());
}

// Opening a length's editor and leaving it without typing is no change,
// also where the cell shows its length rounded (sixteenths, two decimals):
// O.K. writes the file as it was, in every unit and with either decimal
// separator.
TEST_F(BandsTest, LengthEditorsOpenedAndLeftKeepTheFileByteForByte) {
  for (const QChar separator : {QChar('.'), QChar(',')}) {
    for (int unit = DimensionUnit::Millimetre; unit <= DimensionUnit::FeetAndInches; ++unit) {
      SCOPED_TRACE("unit " + std::to_string(unit) + ", separator " + char(separator.unicode()));
      RegionalFormat format(separator);
      const auto regional = [&](QString text) { return text.replace('.', separator); };
      // Millimetres, some not as the unit would write them ("0.50").
      WriteFile("Config/lmox_settings.ini", "[General]\r\nDimStyle=0\r\n");
      QFile::remove(ConfigDir() + "/bands.lmb.unit");
      QStringList lines = {"-", "0", "", "0", "0"};
      lines += QStringList{"101", regional("0.4"), "PVC", "20", "0.0005"};
      lines += QStringList{"102", regional("0.50"), "ABS", regional("3.3"), "0.35"};
      lines += QStringList{"103", "2", "oak", regional("720.5"), "1.25"};
      WriteFile("Config/bands.lmb", AnsiLines(lines));
      StartProgram();
      ASSERT_NE(Bands, nullptr);
      if (unit != DimensionUnit::Millimetre) {
        // The unit change writes the band file in the new unit.
        FSettings->show();
        FSettings->MeasurementRadioGroup->Item(unit)->click();
        FSettings->hide();
      }
      ASSERT_EQ(MainForm->DimStyle, unit);
      TakeMessages();
      const QByteArray before = ReadFile("Config/bands.lmb");

      // Each length's editor opened (F2, or a double click) and left: by a
      // click on another cell, or by Enter.
      for (int row = 2; row < Bands->BandRowCount; ++row)
        for (const int col : {1, 3}) {
          Click(col, row);
          if (col == 1) {
            KeyClick(Grid(), Qt::Key_F2);
          } else {
            const QPoint p = CellPoint(col, row);
            QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(p),
                              Grid()->viewport()->mapToGlobal(QPointF(p)), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(Grid()->viewport(), &twice);
          }
          ASSERT_TRUE(Grid()->EditorMode()) << row << "," << col;
          if (col == 1)
            Click(2, row);
          else
            PressEnter();
          EXPECT_FALSE(Grid()->EditorMode());
        }
      Bands->btnBandSave->click();
      EXPECT_TRUE(TakeMessages().isEmpty());
      // Line by line, the line ends included: byte for byte.
      EXPECT_EQ(QString::fromLatin1(ReadFile("Config/bands.lmb")).split("\r\n"),
                QString::fromLatin1(before).split("\r\n"));
      // Parts given these band types are planned with them as they were.
      EXPECT_EQ(DimensionTextToInternal(unit, MainForm->BandTable[1][1]), 4);
      EXPECT_EQ(DimensionTextToInternal(unit, MainForm->BandTable[2][3]), 33);
      Bands->hide();
      StopProgram();
    }
  }
}

// A band file put in the place of the one the program wrote (an mm file
// copied over a cm one) has no unit the program knows: the first load of
// it says which unit its lengths are read in, and they are read so from
// then on.
TEST_F(BandsTest, ABandFileReplacedOutsideTheProgramSaysWhichUnitItIsReadIn) {
  Start(BandLines(3));  // centimetres
  const QString path = ConfigDir() + "/bands.lmb";
  const QString* t = MainForm->LanguageTexts;
  const QString told = t[550].arg(path, t[298]);
  ASSERT_TRUE(told.contains("Centimetres")) << told.toStdString();
  ASSERT_TRUE(Bands->SaveBandFile());
  MainForm->LoadBandTable();
  StopProgram();
  StartProgram();
  EXPECT_TRUE(TakeMessages().isEmpty());  // the file the program wrote

  // Replaced while the program is closed: said once at the start, not again
  // at later loads of the same file (the dialog closed, say), nor at the
  // next start.
  QStringList mm = BandLines(2);
  mm[1] = "0.4";
  WriteFile("Config/bands.lmb", AnsiLines(mm));
  StopProgram();
  StartProgram();
  EXPECT_EQ(TakeMessages(), QStringList({told}));
  MainForm->LoadBandTable();
  EXPECT_TRUE(TakeMessages().isEmpty());
  StopProgram();
  StartProgram();
  EXPECT_TRUE(TakeMessages().isEmpty());
  // Read in centimetres, as told, in the table and the dialog.
  EXPECT_EQ(DimensionTextToInternal(1, MainForm->BandTable[0][1]), 40);
  EXPECT_EQ(CellLength(Grid(), 1, 1, 1), 40);
  EXPECT_EQ(ReadFile("Config/bands.lmb"), AnsiLines(mm));

  // Replaced while it runs: the next load says it; so does a save that
  // finds it in place of the file the dialog read.
  mm[1] = "0.5";
  WriteFile("Config/bands.lmb", AnsiLines(mm));
  MainForm->LoadBandTable();
  EXPECT_EQ(TakeMessages(), QStringList({told}));
  mm[1] = "0.6";
  WriteFile("Config/bands.lmb", AnsiLines(mm));
  ASSERT_TRUE(Bands->SaveBandFile());
  EXPECT_EQ(TakeMessages(), QStringList({told}));

  MainForm->LoadBandTable();
  StopProgram();
  StartProgram();
  EXPECT_TRUE(TakeMessages().isEmpty());

  // Replaced, and the settings made anew at the next start: the file is
  // converted to the new settings' unit from the unit it is taken in, and
  // that unit is named before it is.
  mm[1] = "0.4";
  WriteFile("Config/bands.lmb", AnsiLines(mm));
  StopProgram();
  QFile::remove(ConfigDir() + "/lmox_settings.ini");
  StartProgram();
  const QString* now = MainForm->LanguageTexts;
  EXPECT_EQ(TakeMessages(), QStringList({now[550].arg(path, now[297])}));
  EXPECT_EQ(MainForm->DimStyle, 1);
  EXPECT_EQ(DimensionTextToInternal(1, MainForm->BandTable[0][1]), 4);
}
