// The archive page as a user drives it: choosing a folder lists its stored
// projects with their totals, the filter narrows the list, a price typed
// into the list gives a new amount and total, and the list is printed.
#include "app/Dimension_tools.h"
#include "app/lmoxMain.h"
#include "platform/FormatSettings.h"
#include "support/RegionalFormat.h"
#include "platform/Printer.h"
#include "platform/StringGrid.h"
#include "project/ArchiveBrowse.h"
#include "support/UiFixture.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {
const QString ArchiveData = QStringLiteral(LUMORA_TEST_DATA "/archive");
}

class ArchivePageTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    StartProgram();
    ASSERT_NE(MainForm, nullptr);
    f = MainForm;
    f->AreaStyle = AreaUnit::SquareMetre;
    f->resize(902, 681);
    f->show();
    f->activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (!f->isActiveWindow() && waited.elapsed() < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    // The stored projects, in a folder of their own.
    folder = ProgramDir() + "/Projects/archive";
    QDir().mkpath(folder);
    for (const QString& name : QDir(ArchiveData).entryList(QDir::Files))
      QFile::copy(ArchiveData + "/" + name, folder + "/" + name);
    TakeMessages();
  }
  // The page shown and the folder chosen, as the user would.
  void OpenArchive() {
    f->PageControl1->setCurrentWidget(f->Arhiva);
    f->DirectoryListBox1->SetDirectory(folder);
    QApplication::processEvents();
  }
  // Row r of the list (from 0), its four cells.
  QStringList Row(int r) const {
    QStringList cells;
    for (int c = 0; c < 4; ++c)
      cells << f->StringGrid3->Cells(c, r + 1);
    return cells;
  }
  static void KeyClick(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                       const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
  }
  void Filter(const QString& text, bool ctrlT = false) {
    f->Edit18->setFocus();
    f->Edit18->setText(text);
    if (ctrlT)
      KeyClick(f->Edit18, Qt::Key_T, Qt::ControlModifier, QString(QChar(20)));
    else
      KeyClick(f->Edit18, Qt::Key_Return, Qt::NoModifier, "\r");
  }
  // Clicks a cell of the list (row from 0).
  void ClickCell(int col, int r) {
    const QRect cell = f->StringGrid3->CellRect(col, r + 1);
    QTest::mouseClick(f->StringGrid3->viewport(), Qt::LeftButton, Qt::NoModifier,
                      f->StringGrid3->viewport()->mapFrom(f->StringGrid3, cell.center()));
    QApplication::processEvents();
  }

  TMainForm* f = nullptr;
  QString folder;
  RegionalFormat point{'.'};
};

TEST_F(ArchivePageTest, FolderListsItsProjectsWithTotals) {
  // Listed by the name filter, but read as no kind of file: passed over.
  QFile::copy(folder + "/kitchen.lmj", folder + "/mixed.Lmj");
  OpenArchive();
  EXPECT_EQ(Row(0), QStringList({"abc_hall.lmj", QString::fromUtf8("12.5 m\u00B2"), "20.00", "250.00"}));
  EXPECT_EQ(Row(1), QStringList({"kitchen.lmj", QString::fromUtf8("12.092 m\u00B2"), "12.50", "151.15"}));
  EXPECT_EQ(Row(2),
            QStringList({"kitchen_legacy.lmj", QString::fromUtf8("17.888 m\u00B2"), "10.00", "178.88"}));
  EXPECT_EQ(Row(3), QStringList({"workshop.pel", QString::fromUtf8("11.592 m\u00B2"), "0.001", "115.92"}));
  EXPECT_EQ(Row(4), QStringList({"", "", "", ""}));
  EXPECT_EQ(f->ArchiveRowCount, 4);
  EXPECT_EQ(f->Label17->text(), "695.95");
  // The damaged project is named once, with what the reader found, and left
  // out; the scan went on.
  EXPECT_EQ(TakeMessages(),
            QStringList({"The file " + folder + "/broken.lmj cannot be read: price1 is not a number"}));

  // Coming back to the page reads the folder again.
  QFile::remove(folder + "/kitchen.lmj");
  f->PageControl1->setCurrentWidget(f->TabMain);
  f->PageControl1->setCurrentWidget(f->Arhiva);
  EXPECT_EQ(f->ArchiveRowCount, 3);
  EXPECT_EQ(Row(1)[0], "kitchen_legacy.lmj");
  EXPECT_EQ(Row(3), QStringList({"", "", "", ""})) << "a row of the longer list stayed";
  EXPECT_EQ(f->Label17->text(), "544.80");
}

TEST_F(ArchivePageTest, FilterNarrowsTheList) {
  QFile::remove(folder + "/broken.lmj");
  OpenArchive();
  ASSERT_EQ(f->ArchiveRowCount, 4);

  Filter("abc");
  EXPECT_EQ(f->ArchiveRowCount, 1);
  EXPECT_EQ(Row(0)[0], "abc_hall.lmj");
  EXPECT_EQ(Row(1)[0], "");
  EXPECT_EQ(f->Label17->text(), "250.00");
  EXPECT_EQ(f->FileListBox1->Items(), QStringList({"abc_hall.lmj"}));

  Filter("KITCHEN", true);
  EXPECT_EQ(f->FileListBox1->Items(), QStringList({"kitchen.lmj", "kitchen_legacy.lmj"}));
  EXPECT_EQ(f->Label17->text(), "330.03");

  // Other keys only type.
  Filter("nothing");
  EXPECT_EQ(f->ArchiveRowCount, 0);
  EXPECT_EQ(f->Label17->text(), "0");
  f->Edit18->setText(QString());
  KeyClick(f->Edit18, Qt::Key_A, Qt::NoModifier, "a");
  EXPECT_EQ(f->Edit18->text(), "a");
  EXPECT_EQ(f->ArchiveRowCount, 0);
  Filter("");
  EXPECT_EQ(f->ArchiveRowCount, 4);
  EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(ArchivePageTest, PriceTypedIntoTheList) {
  QFile::remove(folder + "/broken.lmj");
  OpenArchive();
  TStringGrid* grid = f->StringGrid3;
  bool canSelect = true;
  f->StringGrid3SelectCell(0, 1, canSelect);
  EXPECT_FALSE(canSelect) << "the file name column";

  // A click on a price opens its editor at once.
  ClickCell(2, 0);  // abc_hall.lmj, 12.5 m2
  ASSERT_TRUE(grid->EditorMode());
  QTest::keyClicks(grid->InplaceEditor(), "2");
  EXPECT_EQ(Row(0)[3], "25.00");
  EXPECT_EQ(f->Label17->text(), "470.95");  // 25 + 151.15 + 178.88 + 115.92
  QTest::keyClicks(grid->InplaceEditor(), "x");
  ASSERT_EQ(TakeMessages().size(), 1) << "a price that is not a number is reported";
  EXPECT_EQ(Row(0)[3], "25.00");
  grid->InplaceEditor()->setText(QString());
  QTest::keyClicks(grid->InplaceEditor(), "0.5");
  EXPECT_EQ(Row(0)[3], "06.25");
  QTest::keyClick(grid->InplaceEditor(), Qt::Key_Backspace);
  QTest::keyClick(grid->InplaceEditor(), Qt::Key_Backspace);
  QTest::keyClick(grid->InplaceEditor(), Qt::Key_Backspace);
  EXPECT_EQ(Row(0)[3], "00.00");
  EXPECT_EQ(f->Label17->text(), "445.95");
  TakeMessages();
  // Another cell shows its editor as soon as it is clicked.
  ClickCell(2, 1);
  ASSERT_TRUE(grid->EditorMode());
  EXPECT_EQ(grid->InplaceEditor()->text(), "12.50");
  EXPECT_EQ(Row(0)[3], "00.00");

  // The next scan brings the stored prices back.
  f->BitBtn17Click();
  EXPECT_EQ(Row(0)[2], "20.00");
  EXPECT_EQ(f->Label17->text(), "695.95");
}

TEST_F(ArchivePageTest, PrintsTheList) {
  QFile::remove(folder + "/broken.lmj");
  QTemporaryDir out;
  const QString pdf = out.filePath("archive.pdf");
  qputenv("LUMORA_PRINT_TO_PDF", pdf.toLocal8Bit());
  OpenArchive();
  Printer()->SetOrientation(TPrinterOrientation::Landscape);
  f->BitBtn18->click();
  qunsetenv("LUMORA_PRINT_TO_PDF");

  const QStringList lines = f->ArhMemo->toPlainText().split('\n');
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[0], f->LanguageTexts[23] + folder + f->LanguageTexts[24] + DateToStr(QDate::currentDate()));
  EXPECT_EQ(lines[2], f->LanguageTexts[25]);
  EXPECT_EQ(lines[4], "abc_hall.lmj" + QString(38, '-') + " " + QString::fromUtf8("12.5 m\u00B2") +
                          "    20.00      250.00    ");
  EXPECT_EQ(lines[7].left(13), "workshop.pel-");
  EXPECT_EQ(Printer()->Orientation(), TPrinterOrientation::Portrait);
  EXPECT_EQ(Printer()->Title, f->LanguageTexts[16]);
  EXPECT_GT(QFileInfo(pdf).size(), 0);
  const QByteArray shots = qgetenv("LUMORA_SHOTS");
  if (!shots.isEmpty())
    QFile::copy(pdf, QString("%1/archive_print.pdf").arg(QString(shots)));
  EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(ArchivePageTest, FolderListOpensSubfolders) {
  QDir(folder).mkdir("2023");
  QFile::copy(ArchiveData + "/kitchen.lmj", folder + "/2023/old_kitchen.lmj");
  OpenArchive();
  TakeMessages();
  TDirectoryListBox* list = f->DirectoryListBox1;
  // The folders from the root down to the chosen one, then its subfolder.
  QListWidgetItem* current = list->currentItem();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->data(Qt::UserRole).toString(), folder);
  QListWidgetItem* sub = list->item(list->count() - 1);
  EXPECT_EQ(sub->data(Qt::UserRole).toString(), folder + "/2023");
  EXPECT_EQ(list->item(0)->data(Qt::UserRole).toString(), QDir::rootPath());

  const QRect at = list->visualItemRect(sub);
  ASSERT_TRUE(list->viewport()->rect().contains(at)) << list->count() << " " << list->viewport()->height();
  // A double click as the window system delivers it: a click, then the
  // second press.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
  EXPECT_EQ(list->Directory(), folder + "/2023");
  EXPECT_EQ(f->ArchiveRowCount, 1);
  EXPECT_EQ(Row(0)[0], "old_kitchen.lmj");
  EXPECT_EQ(f->Label17->text(), "151.15");
  EXPECT_FALSE(f->DriveComboBox1->Drive().isEmpty());
}

// The page as a user sees it with a few projects: headings over their
// columns, nothing cut off or overlapping.
TEST_F(ArchivePageTest, Screenshot) {
  QFile::remove(folder + "/broken.lmj");
  OpenArchive();
  QApplication::processEvents();
  const QByteArray shots = qgetenv("LUMORA_SHOTS");
  if (!shots.isEmpty())
    f->grab().save(QString("%1/archive_page.png").arg(QString(shots)));

  TStringGrid* grid = f->StringGrid3;
  const int usable = grid->width() - 22;
  EXPECT_EQ(grid->ColWidth(0), int(usable * 0.6));
  EXPECT_EQ(grid->ColWidth(3), int(usable * 0.15));
  EXPECT_EQ(f->Label64->x(), grid->ColWidth(0) + grid->ColWidth(1) +
                                 f->Label64->fontMetrics().horizontalAdvance(f->Label64->text()) / 2);
  QLabel* headings[] = {f->Label62, f->Label63, f->Label64, f->Label65};
  for (int i = 0; i < 4; ++i) {
    EXPECT_GE(headings[i]->width(), headings[i]->sizeHint().width()) << i;
    if (i > 0) {
      EXPECT_LT(headings[i - 1]->geometry().right(), headings[i]->x()) << i;
    }
  }
  EXPECT_LE(f->Label65->geometry().right(), grid->width());
  for (QWidget* w : {static_cast<QWidget*>(f->Label69), static_cast<QWidget*>(f->Edit18),
                     static_cast<QWidget*>(f->Label70), static_cast<QWidget*>(f->BitBtn18),
                     static_cast<QWidget*>(f->Label16), static_cast<QWidget*>(f->Label17)})
    EXPECT_TRUE(w->isVisible() && f->Arhiva->rect().contains(QRect(w->mapTo(f->Arhiva, QPoint()), w->size())))
        << w->objectName().toStdString();
  // After a change of language the headings take their new widths.
  f->Label65->setText("A much longer total heading");
  QApplication::processEvents();
  EXPECT_GE(f->Label65->width(), f->Label65->sizeHint().width());
}

TEST_F(ArchivePageTest, AnOlderProjectIsTotalledOverAllItsSheetSections) {
  const QStringList lines = {"LUMORA 1.5", "JEDMERE", "0",    "CENA1", "10", "TABLA1", "1",
                             "tab_1",      "1",       "2800", "2070",  "1",  "A",      "0",
                             "tab_1",      "1",       "1000", "500",   "2",  "B",      "0"};
  QFile file(folder + "/sections.lmj");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(lines.join("\r\n").toLatin1() + "\r\n");
  file.close();
  OpenArchive();
  Filter("sections");
  EXPECT_EQ(Row(0), QStringList({"sections.lmj", QString::fromUtf8("6.796 m\u00B2"), "10.00", "67.96"}));
  EXPECT_EQ(f->Label17->text(), "67.96");
}
