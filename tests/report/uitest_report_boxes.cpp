// The report and bill boxes as a user works them: pasting, typing and
// undoing in them between the commands that give them a new text (New,
// Open, a calculation, a change of unit).
#include "project/ProjectFixture.h"
#include "settings/dlgSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>
#include <functional>
#include <random>
#include <set>

namespace {

class ReportBoxesTest : public ProjectFixture {
 protected:
  void FromEventLoop(const std::function<void()>& command) { UiFixture::FromEventLoop(f, command); }
  QTextEdit* Box(int which) const { return which == 0 ? f->RichEdit1.Raw() : f->RichEdit2.Raw(); }
  // A key into the box as the user gives it: the reports page in front and
  // the box with the focus. The document it goes into must outlive Qt's
  // handling of the key.
  void Key(QTextEdit* box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    f->PageControl1->setCurrentWidget(f->pag4);
    box->setFocus();
    Watch();
    inKey = true;
    QTest::keyClick(box, key, modifiers);
    inKey = false;
  }
  void Paste(QTextEdit* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    Key(box, Qt::Key_V);
  }
  // Notes when a document either box shows goes.
  void Watch() {
    for (int b = 0; b < 2; ++b) {
      QTextDocument* document = Box(b)->document();
      if (watched.insert(document).second)
        QObject::connect(document, &QObject::destroyed, &watcher, [this, document] {
          watched.erase(document);
          goneInKey += inKey;
        });
    }
  }
  // Each box shows a document of its own that it owns (or the first one
  // Qt gave it, owned by the box's internals).
  void ExpectOwnDocuments() {
    for (int b = 0; b < 2; ++b) {
      const QObject* owner = Box(b)->document()->parent();
      EXPECT_TRUE(owner == Box(b) || (owner && owner->parent() == Box(b))) << b;
    }
    EXPECT_NE(Box(0)->document(), Box(1)->document());
  }
  void SetUnit(int unit) {
    FromEventLoop([&] { FSettings->MeasurementRadioGroup->Item(unit)->click(); });
  }
  // A job whose first part row is banded with band type 101, calculated.
  void BandedJob() {
    AddSheet("Oak", "2800", "2070", "2");
    AddPart("A", "600", "400", "5");
    AddPart("B", "1200", "800", "2");
    f->SetPartBandCells(6, 1, 1);
    f->BandTable[1][4] = "0.5";
    FromEventLoop([&] { f->BStartAutoCalculation->click(); });
    ASSERT_GT(f->PlacedPartCount, 0);
    TakeMessages();
  }

  QObject watcher;  // ends the notes with the test
  std::set<const QObject*> watched;
  bool inKey = false;
  int goneInKey = 0;
};

// Undo in a box takes back the user's own edits of the text it shows, never
// the program's text, and never reaches a text the box showed before.
TEST_F(ReportBoxesTest, UndoStaysWithTheTextTheBoxShows) {
  BandedJob();
  QTextEdit* report = Box(0);
  f->PageControl1->setCurrentWidget(f->pag4);
  const QString millimetres = report->toPlainText();
  ASSERT_TRUE(millimetres.contains("600 x 400 mm"));

  Key(report, Qt::Key_End);
  Paste(report, "pasted");
  EXPECT_EQ(report->toPlainText(), millimetres + "pasted");
  for (int undo = 0; undo < 2; ++undo) {
    Key(report, Qt::Key_Z);
    EXPECT_EQ(report->toPlainText(), millimetres) << undo;
  }

  Paste(report, "again");
  SetUnit(1);
  const QString centimetres = report->toPlainText();
  EXPECT_TRUE(centimetres.contains("60 x 40 cm"));
  Key(report, Qt::Key_Z);
  EXPECT_EQ(report->toPlainText(), centimetres);

  FromEventLoop([&] { NewJob(); });
  Key(report, Qt::Key_Z);
  EXPECT_EQ(report->toPlainText(), "");
  Paste(Box(1), "bill");
  Key(Box(1), Qt::Key_Z);
  EXPECT_EQ(Box(1)->toPlainText(), "");
  EXPECT_EQ(goneInKey, 0);
  ExpectOwnDocuments();
}

// Random input over the boxes and the commands that rewrite them, failing
// ones (a band price that does not read) among them: no document goes while
// Qt works in it, and each box keeps one of its own.
TEST_F(ReportBoxesTest, PasteAndUndoAmongNewOpenCalculationsAndUnitChanges) {
  BandedJob();
  const QString saved = Project("boxes.lmj");
  SaveAs(saved);
  std::mt19937 random(4711);
  const auto pick = [&](int n) { return int(random() % unsigned(n)); };
  for (int step = 0; step < 150; ++step) {
    const int op = pick(14);
    SCOPED_TRACE(testing::Message() << "step " << step << ", op " << op);
    QTextEdit* box = Box(pick(2));
    switch (op) {
      case 0:
      case 1: {
        const Qt::Key where[] = {Qt::Key_Home, Qt::Key_End, Qt::Key_A};
        Key(box, where[pick(3)]);
        Paste(box, QString("pasted %1\nline").arg(step));
        break;
      }
      case 2:
        Key(box, pick(3) ? Qt::Key_Z : Qt::Key_Y);
        break;
      case 3:
        Key(box, Qt::Key_A);
        Key(box, pick(2) ? Qt::Key_C : Qt::Key_X);
        break;
      case 4:
        Key(box, Qt::Key_X, Qt::NoModifier);
        Key(box, Qt::Key_Return, Qt::NoModifier);
        break;
      case 5:
        f->PageControl1->setCurrentWidget(pick(2) ? f->TabMain : f->pag4);
        break;
      case 6:
        FromEventLoop([&] { NewJob(); });
        break;
      case 7:
        FromEventLoop([&] { pick(2) ? Open(saved) : f->RecentClick(0); });
        break;
      case 8:
      case 9:
        FromEventLoop([&] { f->BStartAutoCalculation->click(); });
        break;
      case 10:
        SetUnit(pick(6));
        break;
      case 11: {
        QComboBox* area = FSettings->areastyle_combo;
        FromEventLoop([&] { area->setCurrentIndex(pick(area->count())); });
        break;
      }
      case 12:
        FromEventLoop([&] { box == Box(0) ? f->BitBtn9Click() : f->BitBtn19Click(); });
        break;
      case 13:
        // The bill of the next displays cannot be written, or can again.
        f->BandTable[1][4] = f->BandTable[1][4] == "0.5" ? "0.5 EUR" : "0.5";
        break;
    }
    TakeMessages();
    QCoreApplication::processEvents();
    EXPECT_EQ(goneInKey, 0);
    ExpectOwnDocuments();
    Watch();
  }
}

}  // namespace
