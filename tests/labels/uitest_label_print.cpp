// The label print dialog and the label content dialog as a user drives them,
// and a print of real labels to a PDF file.
#include "labels/LabelFixture.h"
#include "labels/dlgLabelItemSetup.h"
#include "labels/LabelPrinting.h"
#include "labels/dlgLabelPrint.h"
#include "diagram/lmoxprnsetup.h"
#include "labels/lmoxlabelsv1.h"
#include "platform/Printer.h"
#include "platform/StringGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QRectF>
#include <QLineEdit>
#include <QPageSize>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QSpinBox>
#include <QToolButton>

namespace {

class LabelPrintTest : public LabelFixture {
 protected:
  TfrmLabelPrint* p = nullptr;
  TfrmLabelItemSetup* c = nullptr;

  void SetUp() override {
    LabelFixture::SetUp();
    p = frmLabelPrint;
    c = frmLabelItemSetup;
  }

  // A label file as the program writes it back unchanged (the white space
  // outside its root is not kept).
  static QByteArray Saved(const QByteArray& file) {
    TXMLDocument doc;
    doc.LoadFromXML(file);
    return doc.SaveToXML();
  }

  std::shared_ptr<IXMLlmox_label> Stored(TXMLDocument& doc) {
    doc.LoadFromXML(LabelFile());
    return GetLabelTemplate(doc);
  }

  // A job of two part rows cut from two sheets of one layout, with offcuts.
  void MakeJob() {
    TMainForm& m = *MainForm;
    m.Print1->setEnabled(true);  // a result is shown
    m.DimStyle = 0;
    m.BladeWith = 4;
    m.UsableOffcutMinLength = 1000;
    m.UsableOffcutMinWidth = 1000;
    m.CompanyName = "Joinery Ltd";
    m.CoverTitle = "Kitchen";
    m.ClientName = "Bo";
    m.ClientSurname = "Lind";
    m.DateFormat = "dd/mm/yyyy";
    m.DefFont = "DejaVu Sans";
    m.SheetRowCount = 1;
    m.TableList->SetCell(1, 1, "2800");
    m.TableList->SetCell(2, 1, "2070");
    m.TableList->SetCell(4, 1, "Oak 19");
    const QStringList rows[] = {{"600", "400", "5", "Door", "101", "-", "101", "-"},
                                {"720", "560", "3", "Side", "-", "-", "-", "-"}};
    m.PartRowCount = 2;
    for (int r = 0; r < 2; ++r)
      for (int col = 0; col < 8; ++col)
        m.PartList->SetCell(col < 4 ? col + 1 : col + 2, r + 1, rows[r][col]);
    m.UsedSheetCount = 2;
    m.UsedSheets[0] = {28000, 20700, 1, 1, 1};
    m.UsedSheets[1] = {28000, 20700, 1, 2, 1};
    m.LayoutGroupCount = 1;
    m.LayoutGroups[0] = {1, 2};
    m.OffcutCount = 2;
    m.Offcuts[0] = {1, 14000, 0, 28000, 20700};  // 1400 x 2070 mm
    m.Offcuts[1] = {1, 0, 8000, 500, 20700};     // too narrow
  }
};

TEST_F(LabelPrintTest, OpeningShowsTheFilesChoices) {
  UseLabelFile(Fixture("two_styles.xml"));
  MainForm->Print1->setEnabled(false);
  Run(p, [&] {
    EXPECT_FALSE(p->btnPrint->isEnabled());
    EXPECT_TRUE(p->chkPart->isChecked());
    EXPECT_FALSE(p->chkUsedTable->isChecked());
    EXPECT_FALSE(p->chkOffcut->isChecked());
    EXPECT_EQ(p->cmbLabelStyle->count(), 2);
    EXPECT_EQ(p->cmbLabelStyle->currentIndex(), 1);
  });
  MainForm->Print1->setEnabled(true);
  Run(p, [&] { EXPECT_TRUE(p->btnPrint->isEnabled()); });
  EXPECT_TRUE(TakeMessages().isEmpty());
}

TEST_F(LabelPrintTest, OkSavesTheChoicesAndCancelNothing) {
  UseLabelFile(Fixture("two_styles.xml"));
  const QByteArray before = LabelFile();
  Run(p, [&] {
    p->cmbLabelStyle->setCurrentIndex(0);
    p->chkOffcut->setChecked(true);
    p->btnCancel->click();
  });
  EXPECT_EQ(LabelFile(), before);

  // A content dialog shown meanwhile brings the file's values back.
  Run(p, [&] {
    p->chkUsedTable->setChecked(true);
    p->btnOffcutSettings->click();
    EXPECT_FALSE(p->chkUsedTable->isChecked());
    p->cmbLabelStyle->setCurrentIndex(0);
    p->chkOffcut->setChecked(true);
    p->btnOK->click();
    EXPECT_EQ(p->result(), QDialog::Accepted);
  });
  TXMLDocument doc;
  auto root = Stored(doc);
  EXPECT_EQ(root->Get_Labels()->Get_active(), "0");
  EXPECT_TRUE(root->Get_Content()->Get_Offcut()->Get_output());
  EXPECT_TRUE(root->Get_Content()->Get_Part()->Get_output());
  EXPECT_FALSE(root->Get_Content()->Get_UsedTable()->Get_output());
  Run(p, [&] { EXPECT_EQ(p->cmbLabelStyle->currentIndex(), 0); });
}

// A print setting the file does not give (a kind's switch, the chosen
// style, the list of styles) is shown off or unchosen and named, while the
// others show as the file holds them; O.K. leaves it in the file as it was.
TEST_F(LabelPrintTest, ASettingTheFileDoesNotGiveIsShownOffAndLeftInTheFile) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> edits;  // of two_styles.xml
    int styles, active;                                      // listed, chosen
    bool parts, usedTables, offcuts;                         // the switches shown
    QStringList named, notNamed;                             // in the message
  };
  const QString style = "Label style";
  const Case cases[] = {
      {"used tables' switch and active missing",
       {{"<UsedTable output=\"false\" ", "<UsedTable "}, {" active=\"1\"", ""}},
       2,
       -1,
       true,
       false,
       false,
       {"Used tables", style},
       {"Parts", "Offcuts"}},
      {"parts' switch not a Boolean",
       {{"<Part output=\"true\"", "<Part output=\"yes\""}},
       2,
       1,
       false,
       false,
       false,
       {"Parts"},
       {"Used tables", "Offcuts", style}},
      {"active not a number",
       {{" active=\"1\"", " active=\"one\""}},
       2,
       -1,
       true,
       false,
       false,
       {style},
       {"Parts"}},
      {"active beyond the styles",
       {{" active=\"1\"", " active=\"2\""}},
       2,
       -1,
       true,
       false,
       false,
       {style},
       {}},
      {"active below the styles",
       {{" active=\"1\"", " active=\"-1\""}},
       2,
       -1,
       true,
       false,
       false,
       {style},
       {}},
      {"count above the styles held",
       {{" count=\"2\"", " count=\"3\""}},
       0,
       -1,
       true,
       false,
       false,
       {style + " (The label file names 3 label styles but holds 2.)"},
       {"Parts"}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    QByteArray file = Fixture("two_styles.xml");
    for (const auto& [from, to] : t.edits) {
      ASSERT_EQ(file.count(from), 1) << from;
      file.replace(from, to);
    }
    UseLabelFile(file);
    TakeMessages();
    Run(p, [&] {
      EXPECT_EQ(p->cmbLabelStyle->count(), t.styles);
      if (t.styles > 0) {
        EXPECT_EQ(p->cmbLabelStyle->itemText(1), "Second");
      }
      EXPECT_EQ(p->cmbLabelStyle->currentIndex(), t.active);
      EXPECT_EQ(p->chkPart->isChecked(), t.parts);
      EXPECT_EQ(p->chkUsedTable->isChecked(), t.usedTables);
      EXPECT_EQ(p->chkOffcut->isChecked(), t.offcuts);
      p->btnOK->click();
      EXPECT_EQ(p->result(), QDialog::Accepted);
    });
    const QStringList shown = TakeMessages();
    ASSERT_EQ(shown.size(), 1) << shown.join('|').toStdString();
    EXPECT_TRUE(
        shown[0].startsWith("These print settings are missing from the label file or cannot be read: "))
        << shown[0].toStdString();
    for (const QString& name : t.named)
      EXPECT_TRUE(shown[0].contains(name + ',') || shown[0].contains(name + ". They")) << name.toStdString();
    for (const QString& name : t.notNamed)
      EXPECT_FALSE(shown[0].contains(name)) << name.toStdString();
    // What read went back as it was; what did not is as the file had it.
    EXPECT_EQ(LabelFile(), Saved(file));
  }
}

// With the switch of used tables and the chosen style missing, what the
// user sets is written, by O.K. and by Print, and nothing else of them.
TEST_F(LabelPrintTest, WhatTheUserSetsOverAMissingSettingIsWritten) {
  QByteArray file = LabelFile();
  file.replace("<UsedTable output=\"false\" ", "<UsedTable ");
  file.replace(" active=\"0\"", "");
  UseLabelFile(file);
  MakeJob();
  // Print with no style chosen says so and stays, having written nothing.
  Run(p, [&] {
    p->chkOffcut->setChecked(true);
    p->btnPrint->click();
    EXPECT_NE(p->result(), QDialog::Accepted);
    p->btnCancel->click();
  });
  QStringList shown = TakeMessages();
  ASSERT_EQ(shown.size(), 2) << shown.join('|').toStdString();
  EXPECT_EQ(shown[1], "The labels cannot be printed.\nNo label style is chosen.");
  QByteArray expected = file;
  expected.replace("<Offcut output=\"false\"", "<Offcut output=\"true\"");
  EXPECT_EQ(LabelFile(), Saved(expected));  // the switch set before the print was kept

  // The style chosen: Print writes it beside the switches that read, and
  // leaves the missing switch missing.
  Run(p, [&] {
    p->cmbLabelStyle->setCurrentIndex(0);
    p->btnPrint->click();  // the print dialog is cancelled
    EXPECT_EQ(p->result(), QDialog::Accepted);
  });
  EXPECT_EQ(TakeMessages().size(), 2);  // the missing values, the print dialog
  expected.replace("<Labels count=\"1\"", "<Labels count=\"1\" active=\"0\"");
  EXPECT_EQ(LabelFile(), Saved(expected));

  // The switch set by the user.
  Run(p, [&] {
    EXPECT_EQ(p->cmbLabelStyle->currentIndex(), 0);
    EXPECT_FALSE(p->chkUsedTable->isChecked());
    p->chkUsedTable->setChecked(true);
    p->btnOK->click();
  });
  EXPECT_TRUE(TakeMessages().join('|').contains(": Used tables. They"));
  expected.replace("<UsedTable border=\"false\">", "<UsedTable border=\"false\" output=\"true\">");
  EXPECT_EQ(LabelFile(), Saved(expected));
  Run(p, [&] { EXPECT_TRUE(p->chkUsedTable->isChecked()); });
  EXPECT_TRUE(TakeMessages().isEmpty());
}

// A file that does not read shows the controls as they were and is not
// written unless the user sets something (which then fails, saying so); a
// style gone from the file since it was listed is not chosen.
TEST_F(LabelPrintTest, AFileThatDoesNotReadOrLostTheStyleIsNotWritten) {
  const QByteArray oneStyle = LabelFile();
  UseLabelFile(Fixture("two_styles.xml"));
  Run(p, [&] {});
  ASSERT_TRUE(QFile::remove(ConfigDir() + "/lmoxlabels.xml"));
  Run(p, [&] {
    EXPECT_EQ(p->cmbLabelStyle->currentIndex(), 1);
    EXPECT_TRUE(p->chkPart->isChecked());
    p->btnOK->click();
    EXPECT_EQ(p->result(), QDialog::Accepted);
  });
  QStringList shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("The label print settings cannot be shown.\n")) << shown[0].toStdString();
  Run(p, [&] {
    p->chkOffcut->setChecked(true);
    p->btnOK->click();
    EXPECT_NE(p->result(), QDialog::Accepted);
    p->btnCancel->click();
  });
  shown = TakeMessages();
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[1].startsWith("The label print settings were not saved.\n")) << shown[1].toStdString();
  EXPECT_FALSE(QFileInfo::exists(ConfigDir() + "/lmoxlabels.xml"));

  UseLabelFile(Fixture("two_styles.xml"));
  Run(p, [&] {
    EXPECT_EQ(p->cmbLabelStyle->currentIndex(), 1);
    UseLabelFile(oneStyle);  // meanwhile, by hand
    p->btnOK->click();
    EXPECT_NE(p->result(), QDialog::Accepted);
    p->btnCancel->click();
  });
  EXPECT_EQ(TakeMessages(), QStringList({"The label print settings were not saved.\n"
                                         "The chosen label style is no longer in the label file."}));
  EXPECT_EQ(LabelFile(), oneStyle);
}

TEST_F(LabelPrintTest, TheContentDialogEditsOneKind) {
  QByteArray file = Fixture("two_styles.xml");
  file.replace("<Name bold=\"false\" fontsize=\"10\" output=\"true\" text=\"\"/>",
               "<Name bold=\"false\" fontsize=\"30\" output=\"true\" text=\"\"/>");  // UsedTable's Name
  UseLabelFile(file);
  forms["frmLabelItemSetup"] = [&](QDialog* dialog) {
    return Run(dialog, [&] {
      EXPECT_EQ(c->windowTitle(), MainForm->LanguageTexts[386]);
      EXPECT_TRUE(c->chkBorder->isChecked());
      EXPECT_EQ(c->spnName->value(), 20);  // 30 shown within the control's range
      EXPECT_TRUE(c->chkCompany->isChecked());
      c->chkCompany->setChecked(false);
      c->chkDateBold->setChecked(true);
      c->txtDate->setText("  printed ");
      c->spnSize->findChild<QLineEdit*>()->clear();  // no number: written as 5
      c->btnOK->click();
    });
  };
  Run(p, [&] { p->btnUsedTableSettings->click(); });
  EXPECT_EQ(p->LabelKind, 2);
  EXPECT_EQ(c->spnSize->text(), "5");

  TXMLDocument doc;
  auto content = Stored(doc)->Get_Content();
  auto used = content->Get_UsedTable()->Get_Item();
  EXPECT_FALSE(used->Get_Company()->Get_output());
  EXPECT_TRUE(used->Get_Date()->Get_bold());
  EXPECT_EQ(used->Get_Date()->Get_text(), "  printed ");
  EXPECT_EQ(used->Get_Size()->Get_fontsize(), 5);
  EXPECT_EQ(used->Get_Name()->Get_fontsize(), 20);
  EXPECT_FALSE(content->Get_UsedTable()->Get_output());  // the kind's own switch untouched
  // The other kinds are as they were.
  EXPECT_EQ(content->Get_Part()->Get_Item()->Get_Name()->Get_text(), "Name: ");
  EXPECT_EQ(content->Get_Offcut()->Get_Item()->Get_Size()->Get_text(), "Offcut ");

  // Cancel writes nothing.
  const QByteArray saved = LabelFile();
  forms["frmLabelItemSetup"] = [&](QDialog* dialog) {
    return Run(dialog, [&] {
      c->chkSize->setChecked(false);
      c->btnCancel->click();
    });
  };
  Run(p, [&] { p->btnPartSettings->click(); });
  EXPECT_EQ(LabelFile(), saved);
  EXPECT_TRUE(TakeMessages().filter("label").isEmpty());
}

// Words of a PDF as pdftotext reads them.
QString PdfText(const QString& path) {
  QProcess text;
  text.start("pdftotext", {path, "-"});
  text.waitForFinished(20000);
  return QString::fromUtf8(text.readAllStandardOutput());
}

// A value missing from a kind's content (an attribute, a field, the whole
// kind) is shown with its default and can be set; O.K. writes it beside the
// values that read, which stay as they were, and labels of that kind print.
TEST_F(LabelPrintTest, AMissingValueIsShownWithItsDefaultAndOkRepairsTheKind) {
  const QByteArray shipped = LabelFile();
  const auto section = [](const QByteArray& file, const char* open, const char* close) {
    const qsizetype from = file.indexOf(open);
    return file.mid(from, file.indexOf(close, from) + qsizetype(strlen(close)) - from);
  };
  struct Case {
    int kind;
    const char* open;   // the kind's element
    const char* close;
    const char* named;  // in the message
    QCheckBox* TfrmLabelItemSetup::*output;  // the row the user repairs
    QLineEdit* TfrmLabelItemSetup::*text;
    QToolButton* TfrmLabelPrint::*settings;
    QCheckBox* TfrmLabelPrint::*printed;
  };
  const QByteArray partSizeBold = "<Size bold=\"true\" fontsize=\"10\" output=\"true\" text=\"\"/>";
  const QByteArray usedPhone = section(section(shipped, "<UsedTable ", "</UsedTable>"), "<Phone ", "/>");
  const QByteArray offcut = section(shipped, "<Offcut ", "</Offcut>");
  ASSERT_TRUE(shipped.contains(partSizeBold));
  ASSERT_FALSE(usedPhone.isEmpty());
  ASSERT_FALSE(offcut.isEmpty());
  const QByteArray cuts[] = {" bold=\"true\"", usedPhone, offcut};  // removed from the shipped file
  const Case cases[] = {
      {1, "<Part ", "</Part>", "Size (bold)", &TfrmLabelItemSetup::chkSize, &TfrmLabelItemSetup::txtSize,
       &TfrmLabelPrint::btnPartSettings, &TfrmLabelPrint::chkPart},
      {2, "<UsedTable ", "</UsedTable>", "Phone", &TfrmLabelItemSetup::chkPhone,
       &TfrmLabelItemSetup::txtPhone, &TfrmLabelPrint::btnUsedTableSettings, &TfrmLabelPrint::chkUsedTable},
      {3, "<Offcut", "</Offcut>", "border, Size, Name", &TfrmLabelItemSetup::chkSize,
       &TfrmLabelItemSetup::txtSize, &TfrmLabelPrint::btnOffcutSettings, &TfrmLabelPrint::chkOffcut},
  };
  MakeJob();
  MainForm->ClientPhone = "555-0100";
  MainForm->PartList->SetCell(3, 2, "5");  // 5 + 5 part labels
  MainForm->LayoutGroups[0].RepeatCount = 10;
  MainForm->OffcutCount = 10;
  for (int i = 0; i < 10; ++i)
    MainForm->Offcuts[i] = {1, 14000, 0, 28000, 20700};
  for (int k = 0; k < 3; ++k) {
    const Case& t = cases[k];
    SCOPED_TRACE(t.kind);
    QByteArray file = shipped;
    if (k == 0) {
      QByteArray fixed = partSizeBold;
      file.replace(file.indexOf(partSizeBold), partSizeBold.size(), fixed.replace(cuts[0], ""));
    } else {
      file.replace(file.indexOf(cuts[k], file.indexOf(t.open)), cuts[k].size(), "");
    }
    ASSERT_NE(file, shipped);
    UseLabelFile(file);
    TakeMessages();

    forms["frmLabelItemSetup"] = [&](QDialog* dialog) {
      return Run(dialog, [&] {
        QCheckBox* output = c->*t.output;
        EXPECT_TRUE(output->isEnabled());
        EXPECT_TRUE(c->chkSizeBold->isEnabled());
        EXPECT_TRUE(c->chkBorder->isEnabled());
        if (t.kind == 1) {
          EXPECT_FALSE(c->chkSizeBold->isChecked());  // the default
          EXPECT_TRUE(c->chkSize->isChecked());       // read from the file
          EXPECT_EQ(c->spnSize->value(), 10);
        } else if (t.kind == 2) {
          EXPECT_FALSE(c->chkPhone->isChecked());
          EXPECT_EQ(c->spnPhone->value(), 8);
          EXPECT_EQ(c->txtPhone->text(), "");
          EXPECT_EQ(c->spnSize->value(), 12);  // the others as the file holds them
        } else {
          EXPECT_FALSE(c->chkBorder->isChecked());
          EXPECT_EQ(c->spnDate->value(), 8);
        }
        output->setChecked(true);
        (c->*t.text)->setText("Fixed-");
        c->chkSizeBold->setChecked(true);
        c->btnOK->click();
        EXPECT_EQ(c->result(), QDialog::Accepted);
      });
    };
    Run(p, [&] {
      (p->*t.settings)->click();
      p->btnCancel->click();
    });
    const QStringList shown = TakeMessages().filter("O.K. writes them");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(t.named)) << shown[0].toStdString();

    // The kind reads whole; the other kinds are as they were.
    const QByteArray saved = LabelFile();
    TXMLDocument doc;
    LabelKindContent content;
    ASSERT_NO_THROW(content = ReadKindContent(*Stored(doc)->Get_Content(), t.kind, true));
    EXPECT_TRUE(content.Fields[int(LabelField::Size)].Bold);
    for (const auto& [open, close] : {std::pair{"<Part ", "</Part>"}, {"<UsedTable ", "</UsedTable>"},
                                      {"<Offcut", "</Offcut>"}})
      if (QByteArray(open) != t.open) {
        EXPECT_EQ(section(saved, open, close), section(file, open, close)) << open;
      }
    EXPECT_EQ(saved.left(saved.indexOf("<Content")), file.left(file.indexOf("<Content")));

    // Ten labels of the kind, each with the repaired line.
    pdf = ProgramDir() + QStringLiteral("/repaired%1.pdf").arg(t.kind);
    Run(p, [&] {
      for (QCheckBox* box : {p->chkPart, p->chkUsedTable, p->chkOffcut})
        box->setChecked(false);
      (p->*t.printed)->setChecked(true);
      p->btnPrint->click();
      EXPECT_EQ(p->result(), QDialog::Accepted);
    });
    EXPECT_EQ(TakeMessages(), QStringList({"PrintDialog"}));
    const QString printed = PdfText(pdf);
    EXPECT_EQ(printed.count("Fixed-"), 10) << printed.toStdString();
    if (t.kind == 2) {
      EXPECT_EQ(printed.count("Fixed-555-0100"), 10);
    }
  }
}

// A file that does not read at all: nothing is shown, O.K. writes nothing.
TEST_F(LabelPrintTest, AContentDialogOverAnUnreadableFileWritesNothing) {
  UseLabelFile("<lmox_label");
  forms["frmLabelItemSetup"] = [&](QDialog* dialog) {
    return Run(dialog, [&] {
      EXPECT_FALSE(c->chkSize->isEnabled());
      c->btnOK->click();
      EXPECT_EQ(c->result(), QDialog::Accepted);
    });
  };
  Run(p, [&] { p->btnPartSettings->click(); });
  EXPECT_EQ(LabelFile(), "<lmox_label");
}

// A font size typed beyond the range is brought into it when the field is
// left, not refused keystroke by keystroke.
TEST_F(LabelPrintTest, ATypedFontSizeIsClampedWhenTheFieldIsLeft) {
  struct Case {
    const char* typed;
    int shown;
  } cases[] = {{"50", 20}, {"3", 5}, {"12", 12}, {"", 5}};
  forms["frmLabelItemSetup"] = [&](QDialog* dialog) {
    return Run(dialog, [&] {
      for (const Case& k : cases) {
        auto* edit = c->spnName->findChild<QLineEdit*>();
        c->spnName->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, k.typed);
        EXPECT_EQ(c->spnName->text(), QString::fromLatin1(k.typed));  // every keystroke taken
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(c->spnName, &out);
        EXPECT_EQ(c->spnName->value(), k.shown) << k.typed;
        EXPECT_EQ(c->spnName->text(), QString::number(k.shown)) << k.typed;
      }
      c->btnOK->click();
    });
  };
  Run(p, [&] { p->btnPartSettings->click(); });
  TXMLDocument doc;
  EXPECT_EQ(Stored(doc)->Get_Content()->Get_Part()->Get_Item()->Get_Name()->Get_fontsize(), 5);
}

TEST_F(LabelPrintTest, AStyleThatCannotBePrintedIsReportedBeforeThePrinterIsAsked) {
  MakeJob();
  QByteArray file = LabelFile();
  file.replace("<LayoutRows>8</LayoutRows>", "<LayoutRows>0</LayoutRows>");
  UseLabelFile(file);
  pdf = ProgramDir() + "/never.pdf";
  Run(p, [&] {
    p->btnPrint->click();
    EXPECT_NE(p->result(), QDialog::Accepted);  // stays open to choose or fix the style
  });
  const QStringList shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("The labels cannot be printed.")) << shown[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(LabelPrintTest, NothingToPrintAndACancelledPrintDialogClose) {
  MakeJob();
  Run(p, [&] {
    p->chkPart->setChecked(false);
    p->btnPrint->click();  // no kind: nothing asked, closed
    EXPECT_EQ(p->result(), QDialog::Accepted);
  });
  EXPECT_TRUE(TakeMessages().isEmpty());
  Run(p, [&] {
    p->chkPart->setChecked(true);
    p->btnPrint->click();  // the print dialog is cancelled: the choices are kept
    EXPECT_EQ(p->result(), QDialog::Accepted);
  });
  EXPECT_EQ(TakeMessages(), QStringList({"PrintDialog"}));
  TXMLDocument doc;
  EXPECT_TRUE(Stored(doc)->Get_Content()->Get_Part()->Get_output());
}

// Prints parts, used sheets and offcuts of a small job to a PDF of two
// pages; the test leaves the file in its working folder (the tests folder
// of the build) to be looked at: labels.pdf.
TEST_F(LabelPrintTest, AUsedSheetWhoseRowLeftTheListKeepsItsOwnSize) {
  // The oak row edited into another board after the calculation: the
  // label shows the sheet the layout was cut from, without the new name.
  MakeJob();
  LabelKindContent size;
  size.Fields[int(LabelField::Size)] = {true, 10, false, ""};
  size.Fields[int(LabelField::Name)] = {true, 10, false, ""};
  const auto lines = [&] {
    QStringList out;
    for (const LabelLine& l : LabelLines({LabelKind::UsedTable, 0}, p->MakeLabelPrintJob(), size))
      out << l.Text;
    return out;
  };
  EXPECT_EQ(lines(), QStringList({"2800 x 2070", "Oak 19"}));
  MainForm->TableList->SetCell(1, 1, "2500");
  MainForm->TableList->SetCell(2, 1, "1250");
  MainForm->TableList->SetCell(4, 1, "Birch");
  EXPECT_EQ(lines(), QStringList({"2800 x 2070", ""}));
}

TEST_F(LabelPrintTest, LabelsPrintToAPdfFile) {
  MakeJob();
  QByteArray file = LabelFile();
  file.replace("<Part output=\"true\" border=\"false\">", "<Part output=\"true\" border=\"true\">");
  file.replace("<UsedTable output=\"false\" border=\"false\">",
               "<UsedTable output=\"true\" border=\"true\">");
  file.replace("<Offcut output=\"false\" border=\"false\">", "<Offcut output=\"true\" border=\"true\">");
  // 64 x 38 mm labels, 3 across and 7 down, 7 mm from the left edge and
  // 15 mm from the top, 3 mm apart: margins the printable area reaches.
  for (const auto& [from, to] : {std::pair{"<SizeWidth>37<", "<SizeWidth>38<"},
                                 {"<SizeLength>70<", "<SizeLength>64<"},
                                 {"<MarginLeft>0<", "<MarginLeft>7<"},
                                 {"<MarginTop>0<", "<MarginTop>15<"},
                                 {"<GutterHorizontal>0<", "<GutterHorizontal>3<"},
                                 {"<LayoutRows>8<", "<LayoutRows>7<"}})
    file.replace(from, to);
  UseLabelFile(file);
  MainForm->PartList->SetCell(3, 1,
                              "16");  // 16 + 3 part labels, 2 sheet labels, 1 offcut label: 22 of 21 cells
  pdf = ProgramDir() + "/labels.pdf";
  Run(p, [&] {
    EXPECT_TRUE(p->chkOffcut->isChecked());
    p->btnPrint->click();
    EXPECT_EQ(p->result(), QDialog::Accepted);
  });
  EXPECT_EQ(TakeMessages(), QStringList({"PrintDialog"}));
  ASSERT_TRUE(QFileInfo::exists(pdf));
  QFile in(pdf);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray bytes = in.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);
  const QString kept = QDir::current().filePath(QStringLiteral("labels.pdf"));
  QFile::remove(kept);
  QFile::copy(pdf, kept);
}

// The page sizes of a PDF in points, and its words with their boxes.
struct PdfPage {
  double width = 0, height = 0;
};
std::vector<PdfPage> PdfPageSizes(const QString& path) {
  QProcess info;
  info.start("pdfinfo", {"-f", "1", "-l", "1000", path});
  info.waitForFinished(20000);
  std::vector<PdfPage> pages;
  static const QRegularExpression size(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"));
  auto it = size.globalMatch(QString::fromUtf8(info.readAllStandardOutput()));
  while (it.hasNext()) {
    const auto m = it.next();
    pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble()});
  }
  return pages;
}
struct PdfWord {
  int page;
  QRectF box;
  QString text;
};
std::vector<PdfWord> PdfWords(const QString& path) {
  QProcess text;
  text.start("pdftotext", {"-bbox", path, "-"});
  text.waitForFinished(20000);
  std::vector<PdfWord> words;
  int page = -1;
  static const QRegularExpression word(
      QStringLiteral("<word xMin=\"([\\d.-]+)\" yMin=\"([\\d.-]+)\" xMax=\"([\\d.-]+)\" "
                     "yMax=\"([\\d.-]+)\">([^<]*)</word>"));
  for (const QString& line : QString::fromUtf8(text.readAllStandardOutput()).split('\n')) {
    if (line.trimmed().startsWith("<page "))
      ++page;
    const auto m = word.match(line);
    if (m.hasMatch())
      words.push_back({page,
                       QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                              QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                       m.captured(5)});
  }
  return words;
}

// A diagram printout turns the printer to landscape; labels printed next
// are upright on their sheet all the same, every one of them on the paper,
// and the diagrams after them are landscape again.
TEST_F(LabelPrintTest, LabelsAfterDiagramsAreUprightWithEveryLabelOnThePage) {
  MakeJob();
  TMainForm& m = *MainForm;
  m.PlacedPartCount = 1;
  m.PlacedParts[0] = {1, 0, 0, 6000, 4000, 0, 1, 0, 0};
  PrnEx->RadioGroup1Items->button(0)->setChecked(true);  // one layout a page: landscape
  const QString diagrams = ProgramDir() + "/diagrams.pdf";
  pdf = diagrams;
  m.BitBtn8Click();
  std::vector<PdfPage> pages = PdfPageSizes(diagrams);
  ASSERT_FALSE(pages.empty());
  ASSERT_GT(pages[0].width, pages[0].height);

  m.PartList->SetCell(3, 1, "74");  // 74 + 3 part labels on the shipped 3 x 8 sheet
  // Letter paper is too short for the A4 sheet: the labels take A4 and
  // leave the printer's Letter to the next printout.
  Printer()->SetPaper(QPageSize(QPageSize::Letter));
  pdf = ProgramDir() + "/labels.pdf";
  Run(p, [&] {
    p->chkPart->setChecked(true);
    p->btnPrint->click();
  });
  pages = PdfPageSizes(pdf);
  ASSERT_EQ(pages.size(), 4u);  // 24 + 24 + 24 + 5
  for (const PdfPage& page : pages) {
    EXPECT_NEAR(page.width, 595.3, 1);  // A4, upright
    EXPECT_NEAR(page.height, 841.9, 1);
  }
  int labels = 0;
  for (const PdfWord& w : PdfWords(pdf)) {
    if (w.text != "Project:")
      continue;
    ++labels;
    ASSERT_GE(w.page, 0);
    const PdfPage& page = pages[size_t(w.page)];
    EXPECT_TRUE(QRectF(0, 0, page.width, page.height).contains(w.box))
        << "label " << labels << " on page " << w.page + 1 << " is off the paper";
  }
  EXPECT_EQ(labels, 77);
  EXPECT_EQ(Printer()->Paper().id(), QPageSize::Letter);

  pdf = diagrams;
  QFile::remove(diagrams);
  m.BitBtn8Click();
  pages = PdfPageSizes(diagrams);
  ASSERT_FALSE(pages.empty());
  EXPECT_GT(pages[0].width, pages[0].height);
}

// A sheet no common paper holds gets a paper of its own size; where the
// print dialog leaves another paper that does not hold every label, the
// user is asked before labels are left off.
TEST_F(LabelPrintTest, LabelsBeyondTheChosenPaperAreAskedAbout) {
  MakeJob();
  QByteArray file = LabelFile();
  file.replace("<MarginLeft>0<", "<MarginLeft>100<");  // a 310 x 447 mm sheet
  file.replace("<MarginTop>0<", "<MarginTop>150<");
  UseLabelFile(file);
  pdf = ProgramDir() + "/beyond.pdf";
  const auto print = [&] {
    return Run(p, [&] {
      p->chkPart->setChecked(true);
      p->btnPrint->click();
    });
  };
  const QString question =
      "The label sheet (310 x 447 mm) does not fit on the paper (215.9 x 279.4 mm): the labels beyond its "
      "edge would not be printed. Print all the same?";

  paperChosen = QPageSize(QPageSize::Letter);
  replies = {Dialogs::mrNo};  // the dialog stays, nothing printed
  EXPECT_EQ(print(), Dialogs::mrCancel);
  EXPECT_EQ(TakeMessages(), QStringList({"PrintDialog", question}));
  EXPECT_FALSE(QFileInfo::exists(pdf));

  replies = {Dialogs::mrYes};
  EXPECT_EQ(print(), Dialogs::mrOk);
  EXPECT_EQ(TakeMessages(), QStringList({"PrintDialog", question}));
  std::vector<PdfPage> pages = PdfPageSizes(pdf);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NEAR(pages[0].width, 612, 1);

  paperChosen.reset();  // the sheet's own paper kept: no question
  QFile::remove(pdf);
  EXPECT_EQ(print(), Dialogs::mrOk);
  EXPECT_EQ(TakeMessages(), QStringList({"PrintDialog"}));
  pages = PdfPageSizes(pdf);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NEAR(pages[0].width, 310 / 25.4 * 72, 1);
  EXPECT_NEAR(pages[0].height, 447 / 25.4 * 72, 1);
}

// A line wider than its label is set smaller, so that the sizes on it stay
// whole and on the label; it is shortened only below the smallest size.
TEST_F(LabelPrintTest, ALineTooWideIsSetSmallerAndStaysWhole) {
  MakeJob();
  QByteArray file = LabelFile();
  file.replace("<SizeLength>70<", "<SizeLength>25<");  // 25 mm across, 23 mm for the text
  file.replace("<Offcut output=\"false\"", "<Offcut output=\"true\"");
  UseLabelFile(file);
  pdf = ProgramDir() + "/narrow.pdf";
  Run(p, [&] {
    p->chkPart->setChecked(false);
    p->chkUsedTable->setChecked(false);
    p->chkOffcut->setChecked(true);
    p->btnPrint->click();
  });
  QStringList words;
  for (const PdfWord& w : PdfWords(pdf)) {
    words << w.text;
    EXPECT_LE(w.box.right(), 24 / 25.4 * 72 + 0.5) << w.text.toStdString();  // within the label
  }
  EXPECT_EQ(words.mid(1, 3), QStringList({"1400", "x", "2070"}));  // after "Offcut" (a ligature in the PDF)
  EXPECT_FALSE(words.join(' ').contains("...")) << words.join(' ').toStdString();
}

// The frames of the content streams of a PDF our printer wrote: each frame
// is four filled sides ("re" four times, then "f"), in device pixels.
std::vector<QRectF> PdfFrames(const QByteArray& pdf) {
  std::vector<QRectF> frames;
  qsizetype at = 0;
  while ((at = pdf.indexOf("stream", at)) >= 0) {
    qsizetype begin = at + 6;
    while (begin < pdf.size() && (pdf[begin] == '\r' || pdf[begin] == '\n'))
      ++begin;
    const qsizetype end = pdf.indexOf("endstream", begin);
    if (end < 0)
      break;
    at = end + 9;
    // qUncompress wants the expected size in front; it grows past it.
    QByteArray packed = QByteArray::fromHex("01000000") + pdf.mid(begin, end - begin);
    const QByteArray content = qUncompress(packed);
    const QList<QByteArray> lines = content.split('\n');
    for (qsizetype i = 0; i + 4 < lines.size(); ++i) {
      bool frame = lines[i + 4].trimmed() == "f";
      for (int k = 0; k < 4 && frame; ++k)
        frame = lines[i + k].endsWith(" re");
      if (!frame)
        continue;
      const QList<QByteArray> top = lines[i].split(' '), bottom = lines[i + 1].split(' ');
      frames.push_back(QRectF(QPointF(top[0].toDouble(), top[1].toDouble()),
                              QPointF(top[0].toDouble() + top[2].toDouble(), bottom[1].toDouble() + 1)));
      i += 4;
    }
  }
  return frames;
}

// Each shipped style and a user style in inches, printed to a PDF through
// the print dialog: every label frame lies where the style puts it, to 0.1 mm,
// on every row and column.
TEST_F(LabelPrintTest, LabelFramesLandExactlyOnTheLabelSheet) {
  struct Style {
    const char* name;
    std::vector<std::pair<const char*, const char*>> changes;
    int rows, columns;
    double length, width, left, top, gutterH, gutterV;  // millimetres
  };
  const Style styles[] = {
      {"shipped A4 3x8", {}, 8, 3, 70, 37, 0, 0, 0, 0},
      // 2 5/8 x 1 inch labels, 3 across and 10 down, 3/16 inch from the
      // left, half an inch from the top, 1/8 inch apart.
      {"user inch 3x10",
       {{"<SizeUnit>0<", "<SizeUnit>2<"},
        {"<SizeWidth>37<", "<SizeWidth>1<"},
        {"<SizeLength>70<", "<SizeLength>2.625<"},
        {"<MarginUnit>0<", "<MarginUnit>2<"},
        {"<MarginLeft>0<", "<MarginLeft>0.1875<"},
        {"<MarginTop>0<", "<MarginTop>0.5<"},
        {"<GutterUnit>0<", "<GutterUnit>2<"},
        {"<GutterHorizontal>0<", "<GutterHorizontal>0.125<"},
        {"<LayoutRows>8<", "<LayoutRows>10<"}},
       10,
       3,
       66.675,
       25.4,
       4.7625,
       12.7,
       3.175,
       0},
  };
  for (const Style& style : styles) {
    SCOPED_TRACE(style.name);
    MakeJob();
    QByteArray file = LabelFile();
    file.replace("<Part output=\"true\" border=\"false\">", "<Part output=\"true\" border=\"true\">");
    for (const auto& [from, to] : style.changes)
      file.replace(from, to);
    UseLabelFile(file);
    const int perPage = style.rows * style.columns;
    MainForm->PartList->SetCell(3, 1, QString::number(perPage));  // a full first page at least
    pdf = ProgramDir() + "/frames.pdf";
    QFile::remove(pdf);
    Run(p, [&] {
      p->chkPart->setChecked(true);
      p->chkUsedTable->setChecked(false);
      p->chkOffcut->setChecked(false);
      p->btnPrint->click();
    });
    QFile in(pdf);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const std::vector<QRectF> frames = PdfFrames(in.readAll());
    ASSERT_GE(int(frames.size()), perPage);
    const double mmPerPixel = 25.4 / Printer()->Resolution();
    for (int n = 0; n < perPage; ++n) {
      const int row = n / style.columns, column = n % style.columns;
      const double left = style.left + column * (style.length + style.gutterH);
      const double top = style.top + row * (style.width + style.gutterV);
      const QRectF& f = frames[size_t(n)];
      EXPECT_NEAR(f.left() * mmPerPixel, left, 0.1) << "row " << row << " column " << column;
      EXPECT_NEAR(f.top() * mmPerPixel, top, 0.1) << "row " << row << " column " << column;
      EXPECT_NEAR(f.right() * mmPerPixel, left + style.length, 0.1) << "row " << row << " column " << column;
      EXPECT_NEAR(f.bottom() * mmPerPixel, top + style.width, 0.1) << "row " << row << " column " << column;
    }
  }
}

}  // namespace
