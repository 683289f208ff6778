// The label style editor as a user drives it: styles loaded from the label
// file, added, deleted, switched and saved with the margin test; the field
// discipline, unit changes, spin steps and the sample.
#include "labels/CSpinButton.h"
#include "labels/LabelFixture.h"
#include "labels/dlgCustomLabel.h"
#include "labels/dlgLabelNew.h"
#include "labels/dlgLabelPrint.h"
#include "labels/lmoxlabelsv1.h"
#include "platform/Canvas.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

class LabelEditorTest : public LabelFixture {
 protected:
  TcstLabel* e = nullptr;

  void SetUp() override {
    LabelFixture::SetUp();
    e = cstLabel;
    // A printer of 600 pixels per inch whose printable area starts 100
    // pixels from the paper's edges (4.2333 mm).
    e->DefaultPrinterMetrics = [](LabelPrinterMetrics& m) {
      m = {600, 600, 100, 100};
      return true;
    };
  }

  // The style at index of the file on disk.
  std::shared_ptr<IXMLLabelType> StoredStyle(TXMLDocument& doc, int index) {
    doc.LoadFromXML(LabelFile());
    return GetLabelTemplate(doc)->Get_Labels()->Get_Label(index);
  }
  QString Stored(const char* attribute) {
    TXMLDocument doc;
    doc.LoadFromXML(LabelFile());
    return GetLabelTemplate(doc)->Get_Labels()->Attribute(attribute);
  }

  // Picks a style in the list as the user does.
  void PickStyle(int index) {
    e->cmbLabelStyle->setCurrentIndex(index);
    emit e->cmbLabelStyle->activated(index);
  }
  void PickUnit(QComboBox* selector, int unit) {
    selector->setCurrentIndex(unit);
    emit selector->activated(unit);
  }
  QStringList Items(QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
      out << combo->itemText(i);
    return out;
  }
};

TEST_F(LabelEditorTest, OpeningShowsTheActiveStyle) {
  UseLabelFile(Fixture("two_styles.xml"));  // active 1: cm, inch and cm
  Run(e, [&] {
    EXPECT_EQ(Items(e->cmbLabelStyle), QStringList({"First", "Second"}));
    EXPECT_EQ(e->cmbLabelStyle->currentIndex(), 1);
    EXPECT_EQ(e->CurrentLabelIndex, 1);
    EXPECT_EQ(e->cmbSizeUnit->currentIndex(), 1);
    EXPECT_EQ(e->CurrentMarginUnit, 2);
    EXPECT_EQ(e->txtSizeWidth->text(), "3.81");
    EXPECT_EQ(e->txtMarginLeft->text(), "0.25");
    EXPECT_EQ(e->lblSizeLengthUnit->text(), "cm");
    EXPECT_EQ(e->lblMarginBottomUnit->text(), "inch");
    EXPECT_EQ(e->spnLayoutRows->value(), 7);
    EXPECT_EQ(e->spnLayoutColumns->value(), 3);
  });
  // With a style chosen in the label print dialog, that one is shown.
  frmLabelPrint->cmbLabelStyle->addItems({"First", "Second"});
  frmLabelPrint->cmbLabelStyle->setCurrentIndex(0);
  Run(e, [&] { EXPECT_EQ(e->txtSizeWidth->text(), "37"); });
  EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(LabelEditorTest, AddingAStyleAppendsItWithDefaultsAndShowsIt) {
  UseLabelFile(Fixture("two_styles.xml"));
  forms["LabelNew"] = [](QDialog*) {
    LabelNew->txtNewLabelName->setText(
        QStringLiteral(u"Wide \u20ac \u0416"));  // beyond the ANSI code page, and kept
    LabelNew->btnOK->click();
    return LabelNew->result() == QDialog::Accepted ? Dialogs::mrOk : Dialogs::mrCancel;
  };
  Run(e, [&] { e->BitBtn1->click(); });
  EXPECT_EQ(Stored("count"), "3");
  EXPECT_EQ(Stored("active"), "2");
  TXMLDocument doc;
  auto added = StoredStyle(doc, 2);
  EXPECT_EQ(added->Get_Name(), QStringLiteral(u"Wide \u20ac \u0416"));
  EXPECT_EQ(added->Get_SizeWidth(), "0");
  EXPECT_EQ(added->Get_GutterUnit(), "0");
  EXPECT_EQ(added->Get_LayoutRows(), "1");
  EXPECT_EQ(added->Get_LayoutColumns(), "1");
  EXPECT_EQ(e->cmbLabelStyle->currentIndex(), 2);
  EXPECT_EQ(e->txtMarginTop->text(), "0");
  EXPECT_EQ(e->cmbGutterUnit->currentText(), "mm");

  // Cancel adds nothing; the name typed last is proposed again.
  const QByteArray before = LabelFile();
  forms["LabelNew"] = [](QDialog*) {
    EXPECT_EQ(LabelNew->txtNewLabelName->text(), QStringLiteral(u"Wide \u20ac \u0416"));
    LabelNew->btnCancel->click();
    return Dialogs::mrCancel;
  };
  Run(e, [&] { e->BitBtn1->click(); });
  EXPECT_EQ(LabelFile(), before);
}

TEST_F(LabelEditorTest, DeletingAsksAndNeverRemovesTheLastStyle) {
  // One style: nothing is asked, nothing changes.
  const QByteArray shipped = LabelFile();
  Run(e, [&] { e->BitBtn2->click(); });
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(LabelFile(), shipped);

  UseLabelFile(Fixture("two_styles.xml"));
  replies = {Dialogs::mrNo};
  Run(e, [&] { e->BitBtn2->click(); });
  EXPECT_EQ(TakeMessages(), QStringList({"Are you sure?"}));
  EXPECT_EQ(Stored("count"), "2");

  Run(e, [&] { e->BitBtn2->click(); });  // deletes the style shown, the second
  EXPECT_EQ(Stored("count"), "1");
  EXPECT_EQ(Stored("active"), "0");
  TXMLDocument doc;
  EXPECT_EQ(StoredStyle(doc, 0)->Get_Name(), "First");
  EXPECT_EQ(e->cmbLabelStyle->count(), 1);
  EXPECT_EQ(e->txtSizeWidth->text(), "37");
}

TEST_F(LabelEditorTest, OkRaisesMarginsThePrinterCannotReach) {
  struct Case {
    int unit;            // of the margins
    const char* raised;  // the left margin after the question
  };
  for (const Case c : {Case{0, "4.233"}, Case{1, "0.423"}}) {
    UseLabelFile(Fixture("two_styles.xml"));
    frmLabelPrint->cmbLabelStyle->clear();
    Run(e, [&] {
      PickStyle(0);  // the switch saves the second style as it stands
      TakeMessages();
      PickUnit(e->cmbMarginUnit, c.unit);
      e->txtMarginLeft->setText(c.unit == 0 ? "2" : "0.2");
      e->txtMarginTop->setText(c.unit == 0 ? "10" : "1");
      replies = {Dialogs::mrOk};
      e->Button1->click();
      EXPECT_EQ(TakeMessages(), QStringList({"Margins are oversized"}));
      EXPECT_NE(e->result(), QDialog::Accepted);  // stays open with the raised margin
      EXPECT_EQ(e->txtMarginLeft->text(), c.raised);
      EXPECT_EQ(e->txtMarginTop->text(), c.unit == 0 ? "10" : "1");
      TXMLDocument doc;
      EXPECT_EQ(StoredStyle(doc, 0)->Get_MarginLeft(), c.raised);
      // Rounded to 3 decimals it stays a little below: asked again; the
      // second answer keeps the margin and closes.
      replies = {Dialogs::mrIgnore};
      e->Button1->click();
      EXPECT_EQ(TakeMessages(), QStringList({"Margins are oversized"}));
      EXPECT_EQ(e->result(), QDialog::Accepted);
    });
    EXPECT_EQ(Stored("active"), "0");
  }
  // A margin the printer reaches is not questioned; the right and bottom
  // ones never are.
  Run(e, [&] {
    e->txtMarginLeft->setText("5");
    e->txtMarginTop->setText("5");
    e->txtMarginRight->setText("0");
    e->Button1->click();
    EXPECT_TRUE(TakeMessages().isEmpty());
    EXPECT_EQ(e->result(), QDialog::Accepted);
  });
}

TEST_F(LabelEditorTest, SwitchingSavesTheStyleLeftAndCancelKeepsTheShownOne) {
  UseLabelFile(Fixture("two_styles.xml"));
  frmLabelPrint->cmbLabelStyle->addItems({"First", "Second"});
  frmLabelPrint->cmbLabelStyle->setCurrentIndex(0);
  e->DefaultPrinterMetrics = [](LabelPrinterMetrics&) { return false; };  // printing to PDF: no limit
  Run(e, [&] {
    e->txtSizeWidth->setText("40");
    e->spnLayoutRows->setValue(6);
    PickStyle(1);
    EXPECT_EQ(e->txtSizeWidth->text(), "3.81");  // the second style shown
    e->txtSizeWidth->setText("9");               // ... edited, then cancelled
    e->Button2->click();
  });
  TXMLDocument doc;
  auto first = StoredStyle(doc, 0);
  EXPECT_EQ(first->Get_SizeWidth(), "40");
  EXPECT_EQ(first->Get_LayoutRows(), "6");
  EXPECT_EQ(first->Get_Name(), "First");
  EXPECT_EQ(first->ChildNode("Extra")->Attribute("keep"), "me");  // what the program does not know survives
  EXPECT_EQ(StoredStyle(doc, 1)->Get_SizeWidth(), "3.81");
  EXPECT_EQ(Stored("active"), "0");
  EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(LabelEditorTest, FieldsAreCheckedWhenLeft) {
  Run(e, [&] {
    QApplication::setActiveWindow(e);
    struct Case {
      const char* typed;
      const char* left;
    };
    const Case cases[] = {{"12.3456", "12.346"}, {"7.50", "7.5"}, {" 7.5 ", "7.5"}, {"abc", "37"}, {"", "37"},
                          {"-5", "-5"},          {"1e3", "1000"}};
    for (const Case& c : cases) {
      e->txtSizeWidth->setText("37");
      e->txtSizeWidth->setFocus();  // entered with 37
      e->txtSizeWidth->setText(c.typed);
      e->txtSizeLength->setFocus();  // left
      EXPECT_EQ(e->txtSizeWidth->text(), c.left) << c.typed;
    }
  });
}

// A message box (a spin step on a field that does not read) can leave the
// editor without being the active window again: the field the focus is in
// is still checked before O.K. saves, and never written as typed.
TEST_F(LabelEditorTest, OkChecksTheFocusedFieldWhileTheEditorIsNotActive) {
  e->DefaultPrinterMetrics = [](LabelPrinterMetrics&) { return false; };
  Run(e, [&] {
    QApplication::setActiveWindow(e);
    e->txtSizeLength->setFocus();  // entered with 70
    e->txtSizeLength->setText("abc1");
    QApplication::setActiveWindow(nullptr);
    e->Button1->click();
    EXPECT_EQ(e->result(), QDialog::Accepted);
  });
  EXPECT_EQ(e->txtSizeLength->text(), "70");
  TXMLDocument doc;
  EXPECT_EQ(StoredStyle(doc, 0)->Get_SizeLength(), "70");
}

TEST_F(LabelEditorTest, EscapeDoesNotCloseTheEditor) {
  Run(e, [&] {
    QApplication::setActiveWindow(e);
    e->txtSizeWidth->setFocus();
    e->txtSizeWidth->setText("55");
    QTest::keyClick(e->txtSizeWidth, Qt::Key_Escape);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->txtSizeWidth->text(), "55");
  });
}

TEST_F(LabelEditorTest, UnitChangesConvertTheirGroup) {
  Run(e, [&] {
    e->txtSizeWidth->setText("100");
    e->txtSizeLength->setText("50");
    PickUnit(e->cmbSizeUnit, 1);
    EXPECT_EQ(e->txtSizeWidth->text(), "10");
    EXPECT_EQ(e->txtSizeLength->text(), "5");
    EXPECT_EQ(e->lblSizeLengthUnit->text(), "cm");
    EXPECT_EQ(e->txtMarginBottom->text(), "1");  // other groups untouched
    PickUnit(e->cmbSizeUnit, 0);
    EXPECT_EQ(e->txtSizeWidth->text(), "100");

    e->txtGutterHorizontal->setText("10");
    PickUnit(e->cmbGutterUnit, 2);
    PickUnit(e->cmbGutterUnit, 0);
    EXPECT_EQ(e->txtGutterHorizontal->text(), "10.008");  // each conversion rounds

    // A text that is no number stops the change: nothing converted, the
    // selector back on the group's unit.
    e->txtMarginLeft->setText("2");
    e->txtMarginTop->setText("x");
    PickUnit(e->cmbMarginUnit, 1);
    EXPECT_EQ(TakeMessages().size(), 1);
    EXPECT_EQ(e->txtMarginLeft->text(), "2");
    EXPECT_EQ(e->cmbMarginUnit->currentIndex(), 0);
    EXPECT_EQ(e->CurrentMarginUnit, 0);
  });
}

TEST_F(LabelEditorTest, SpinButtonsStepByATenth) {
  Run(e, [&] {
    e->txtGutterVertical->setText("0.15");
    e->CSpinButton8->DownButton->click();
    EXPECT_EQ(e->txtGutterVertical->text(), "0.05");
    e->CSpinButton8->DownButton->click();
    EXPECT_EQ(e->txtGutterVertical->text(), "0.05");
    e->CSpinButton8->UpButton->click();
    EXPECT_EQ(e->txtGutterVertical->text(), "0.15");
    e->txtGutterVertical->setText("abc");
    e->CSpinButton8->UpButton->click();
    EXPECT_EQ(TakeMessages().size(), 1);  // the conversion error, shown
    EXPECT_EQ(e->txtGutterVertical->text(), "abc");
  });
}

TEST_F(LabelEditorTest, TheSampleIsDrawnInMillimetres) {
  TRecordingCanvas canvas;
  e->LayoutSampleCanvas = &canvas;
  Run(e, [&] {
    PickUnit(e->cmbSizeUnit, 1);  // 3.7 x 7 cm
    e->spnLayoutRows->setValue(1);
    e->LayoutSamplePaint();
  });
  e->LayoutSampleCanvas = e->LayoutSampleSurface;
  const std::vector<TCanvasOp> frames = canvas.OfKind(TCanvasOp::FrameRect);
  ASSERT_EQ(frames.size(), 4u);  // the page and one row of three
  EXPECT_EQ(frames[1].rect, (TRect{24, 9, 94, 46}));
  EXPECT_EQ(frames[3].rect, (TRect{164, 9, 234, 46}));
}

TEST_F(LabelEditorTest, ADamagedFileIsReportedAndNothingIsWritten) {
  QByteArray damaged = Fixture("two_styles.xml");
  damaged.replace("count=\"2\"", "count=\"3\"");
  UseLabelFile(damaged);
  Run(e, [&] {
    const QStringList shown = TakeMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("names 3 label styles but holds 2")) << shown[0].toStdString();
    // Adding would overwrite a style: refused.
    forms["LabelNew"] = [](QDialog*) { return Dialogs::mrOk; };
    e->BitBtn1->click();
    const QStringList added = TakeMessages();
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added[0], "LabelNew");
    EXPECT_TRUE(added[1].startsWith("The label style was not added.")) << added[1].toStdString();
    e->Button1->click();  // O.K. cannot save: says so and stays open
    EXPECT_EQ(TakeMessages().size(), 1);
    EXPECT_NE(e->result(), QDialog::Accepted);
  });
  EXPECT_EQ(LabelFile(), damaged);

  QFile::remove(ConfigDir() + "/lmoxlabels.xml");
  Run(e, [&] { EXPECT_EQ(TakeMessages().size(), 1); });
}

}  // namespace
