// Printing as a user does it: the print command with its dialog and options
// panel, the cover page, report and diagrams of a real result sent to PDF
// files, the list printouts, the report and bill buttons, and what happens
// when the printer fails.
#include "app/lmoxMain.h"
#include "diagram/ListPrintout.h"
#include "diagram/PrintDialogEx.h"
#include "diagram/lmoxprnsetup.h"
#include "labels/dlgLabelPrint.h"
#include "platform/FormatSettings.h"
#include "platform/Printer.h"
#include "platform/StringGrid.h"
#include "support/UiFixture.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace {
void Type(QLineEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
}

// The text of a PDF file, page after page.
QString PdfText(const QString& path) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  text.waitForFinished(20000);
  return QString::fromUtf8(text.readAllStandardOutput());
}

// Pages of a PDF file as our printer writes it; -1 when there is no file.
int PdfPages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return -1;
  const QByteArray pdf = file.readAll();
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
  return int(QString::fromLatin1(pdf).count(page));
}
}  // namespace

class PrintTest : public UiFixture {
 protected:
  QString out;  // the PDF file the print dialog's answer names
  // What the print dialog answers: OK with the PDF file, after `choose` ran
  // on the dialog (range, copies, options panel); Cancel when `cancel`.
  std::function<void(QPrintDialog&)> choose;
  bool cancel = false;
  int printDialogs = 0;

  void SetUp() override {
    UiFixture::SetUp();
    StartProgram();
    ASSERT_NE(MainForm, nullptr);
    out = ProgramDir() + "/out.pdf";
    answer = [this](const Dialogs::Request& r) {
      Dialogs::Response response;
      response.result = (r.buttons & Dialogs::mbYes) ? Dialogs::mrYes : Dialogs::mrOk;
      if (r.kind == Dialogs::Kind::Print) {
        ++printDialogs;
        response.fileName = out;
        response.interact = [this](QDialog* dialog) {
          if (choose)
            choose(*static_cast<QPrintDialog*>(dialog));
          return cancel ? Dialogs::mrCancel : Dialogs::mrOk;
        };
      } else if (r.kind != Dialogs::Kind::Plain && r.kind != Dialogs::Kind::Error &&
                 r.kind != Dialogs::Kind::Information && r.kind != Dialogs::Kind::Warning &&
                 r.kind != Dialogs::Kind::Confirmation) {
        response.result = Dialogs::mrCancel;
      }
      return response;
    };
    TMainForm& f = *MainForm;
    f.LanguageTexts[16] = "Lumora printout";
    f.PrintCover = false;
    f.PrintReport = false;
    TakeMessages();
  }

  // A job of two sheet sizes and three parts, calculated automatically.
  void CalculateJob() {
    TMainForm& f = *MainForm;
    f.show();
    f.AutoSeed = 20261212;
    f.autoparam = 0;
    f.BladeWith = 40;
    f.PrintDuplicate = true;
    const auto sheet = [&](const char* l, const char* w, const char* q) {
      Type(f.Edit1, "Oak 18");
      Type(f.Edit2, l);
      Type(f.Edit3, w);
      Type(f.Edit4, q);
      QTest::keyClick(f.Edit4, Qt::Key_Return);
    };
    const auto part = [&](const char* ini, const char* l, const char* w, const char* q) {
      Type(f.EditPartsIni, ini);
      Type(f.Edit6, l);
      Type(f.Edit7, w);
      Type(f.EPartNumber, q);
      QTest::keyClick(f.EPartNumber, Qt::Key_Return);
    };
    sheet("2800", "2070", "4");
    sheet("2440", "1220", "2");
    part("SD", "720", "560", "10");
    part("TOP", "1800", "600", "3");
    part("SH", "764", "300", "16");
    TakeMessages();
    f.BStartAutoCalculation->click();
    ASSERT_EQ(f.PlacedPartCount, 29);
    ASSERT_GE(f.LayoutGroupCount, 2);
    // The diagram page shown: its paint sets the layout selector's range.
    f.PageControl1->setCurrentWidget(f.pag3);
    for (int i = 0; i < 5 && f.ScrollBar2->maximum() != f.LayoutGroupCount - 1; ++i)
      QTest::qWait(20);
    ASSERT_EQ(f.ScrollBar2->maximum(), f.LayoutGroupCount - 1);
    TakeMessages();
  }

  // The messages shown since the last call (dialogs of other kinds left out).
  QString Shown() {
    QStringList texts;
    for (const Dialogs::Request& r : Dialogs::History())
      if (r.kind == Dialogs::Kind::Plain || r.kind == Dialogs::Kind::Error ||
          r.kind == Dialogs::Kind::Warning || r.kind == Dialogs::Kind::Information ||
          r.kind == Dialogs::Kind::Confirmation)
        texts << r.text;
    Dialogs::ClearHistory();
    return texts.join('\n');
  }

  void SetMode(int mode) { PrnEx->RadioGroup1Items->button(mode)->setChecked(true); }
};

// What pdfinfo says of a PDF file: "Pages", "Title", "Page size", ...
QString PdfInfo(const QString& path, const QString& key) {
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {path});
  if (!info.waitForFinished(20000))
    return {};
  for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
    if (line.startsWith(key + ":"))
      return line.mid(key.size() + 1).trimmed();
  return {};
}

TEST_F(PrintTest, NothingToPrintWithoutLayouts) {
  MainForm->Print1Click();
  EXPECT_EQ(Shown(), "Nothing to print!");
  EXPECT_EQ(printDialogs, 0);
}

TEST_F(PrintTest, CoverReportAndDiagramsOfARealResult) {
  CalculateJob();
  TMainForm& f = *MainForm;
  f.PrintCover = true;
  f.PrintReport = true;
  f.CoverTitle = "Kitchen cabinets";
  f.ClientName = "Ann";
  f.ClientSurname = "Smith";
  f.PrnCounter = 42;
  f.ProjectPath = ProgramDir() + "/Projects/Kitchen 12.lmox";
  choose = [this](QPrintDialog& dialog) {
    // Page numbers and the selection, and always a PDF file and the
    // printer's properties.
    EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
    EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintSelection));
    EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintToFile));
    // All layouts are offered, from the first; the options panel is there.
    EXPECT_EQ(dialog.minPage(), 1);
    EXPECT_EQ(dialog.maxPage(), MainForm->LayoutGroupCount);
    EXPECT_EQ(dialog.fromPage(), 1);
    EXPECT_EQ(dialog.printRange(), QAbstractPrintDialog::AllPages);
    EXPECT_EQ(static_cast<TPrintDialogEx&>(dialog).ExtraPanel(), PrnEx);
    SetMode(0);
  };
  f.Print1Click();
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(printDialogs, 1);
  // One PDF: the cover, the report, the diagrams (one layout per page),
  // titled with the project's name; no other file beside it.
  const int reportPages = PdfPages(out) - 1 - f.LayoutGroupCount;
  EXPECT_GE(reportPages, 1);
  EXPECT_EQ(PdfInfo(out, "Title"), "Kitchen 12");
  EXPECT_EQ(QDir(ProgramDir()).entryList({"*.pdf"}), QStringList({"out.pdf"}));
  const QString text = PdfText(out);
  EXPECT_LT(text.indexOf("Kitchen cabinets"), text.indexOf("ID-01000042"));
  // An empty report is left out, not printed as a blank page.
  f.RichEdit1->clear();
  f.Print1Click();
  EXPECT_EQ(PdfPages(out), 1 + f.LayoutGroupCount);
  EXPECT_EQ(Printer()->Orientation(), TPrinterOrientation::Landscape);
  // The job number is printed, never advanced by printing.
  EXPECT_EQ(f.PrnCounter, 42);
}

TEST_F(PrintTest, RangeSelectionModeAndCopiesDecideThePages) {
  CalculateJob();
  TMainForm& f = *MainForm;
  const int layouts = f.LayoutGroupCount;
  struct Case {
    QAbstractPrintDialog::PrintRange range;
    int from, to, mode, copies, pages;
  } cases[] = {
      {QAbstractPrintDialog::AllPages, 0, 0, 0, 1, layouts},
      {QAbstractPrintDialog::AllPages, 0, 0, 2, 1, (layouts + 3) / 4},
      {QAbstractPrintDialog::PageRange, 1, 2, 1, 1, 1},
      {QAbstractPrintDialog::PageRange, 2, 2, 0, 3, 3},
      {QAbstractPrintDialog::Selection, 0, 0, 0, 2, 2},
  };
  for (const Case& test : cases) {
    QFile::remove(out);
    choose = [&](QPrintDialog& dialog) {
      dialog.setPrintRange(test.range);
      if (test.range == QAbstractPrintDialog::PageRange)
        dialog.setFromTo(test.from, test.to);
      dialog.printer()->setCopyCount(test.copies);
      SetMode(test.mode);
    };
    f.BitBtn8->click();
    EXPECT_EQ(PdfPages(out), test.pages) << test.range << " " << test.from << ".." << test.to;
    EXPECT_EQ(Printer()->Orientation(),
              test.mode == 1 ? TPrinterOrientation::Portrait : TPrinterOrientation::Landscape);
    // The printer itself makes one copy: the job repeats its pages.
    EXPECT_EQ(Printer()->Device()->copyCount(), 1);
  }
  EXPECT_EQ(Shown(), "");
}

TEST_F(PrintTest, PrintCommandStartsAtTheFirstLayoutAndSelectionPrintsIt) {
  CalculateJob();
  TMainForm& f = *MainForm;
  f.ScrollBar2->setValue(1);
  int proposed = -1;
  choose = [&](QPrintDialog& dialog) {
    proposed = dialog.fromPage();
    dialog.setPrintRange(QAbstractPrintDialog::Selection);
  };
  f.BitBtn8->click();  // as the view stands: layout 2 proposed
  EXPECT_EQ(proposed, 2);
  f.Print1Click();  // the menu command moves the view to the first layout
  EXPECT_EQ(proposed, 1);
  EXPECT_EQ(f.ScrollBar2->value(), 0);
  EXPECT_EQ(PdfPages(out), 1);
}

TEST_F(PrintTest, CancelPrintsNothing) {
  CalculateJob();
  MainForm->PrintCover = true;
  MainForm->DefFont = "Courier New";
  cancel = true;
  MainForm->Print1Click();
  EXPECT_FALSE(QFile::exists(out));
  // The printer takes the diagram font before the dialog is even answered.
  EXPECT_EQ(Printer()->Canvas().Font.Name, "Courier New");
  MainForm->BitBtn1->click();
  MainForm->Stampaj->click();
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_EQ(Shown(), "");
}

TEST_F(PrintTest, AFailedPrinterIsReportedNotPassedOverInSilence) {
  CalculateJob();
  out = ProgramDir() + "/no such folder/out.pdf";
  MainForm->PrintCover = true;
  MainForm->Print1Click();
  // The job stops at the first failed document.
  const QString shown = Shown();
  EXPECT_TRUE(shown.startsWith("Printing failed.") && !shown.contains('\n')) << shown.toStdString();
  EXPECT_FALSE(Printer()->Printing());
  MainForm->Stampaj->click();
  EXPECT_TRUE(Shown().startsWith("Printing failed."));
}

TEST_F(PrintTest, WithoutAnyPrinterThePrintoutBecomesAChosenPdfFile) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty())
    GTEST_SKIP() << "a printer is installed";
  CalculateJob();
  const QString chosen = ProgramDir() + "/chosen.pdf";
  QStringList asked;
  QString startDir, proposed;
  answer = [&](const Dialogs::Request& r) {
    Dialogs::Response response;
    if (r.kind == Dialogs::Kind::SaveFile) {
      asked << r.filter;
      startDir = r.initialDir;
      proposed = r.fileName;
      response.fileName = chosen;
    }
    return response;  // the print dialog: OK, no file of its own
  };
  // The file is proposed beside the project, under its name and the
  // printout's; for an unnamed job in the user's projects folder, as
  // "Lumora". The document is titled with the project's name.
  struct Case {
    QString projectPath, dir, name, title;
  } cases[] = {
      {ProgramDir() + "/Projects/Hall 3.lmox", ProgramDir() + "/Projects", "Hall 3 - Cutting diagrams.pdf",
       "Hall 3"},
      {"", ProjectsDir(), "Lumora - Cutting diagrams.pdf", "Lumora"},
  };
  for (const Case& c : cases) {
    MainForm->ProjectPath = c.projectPath;
    QCoreApplication::processEvents();
    MainForm->BitBtn8->click();
    EXPECT_EQ(startDir, c.dir);
    EXPECT_EQ(proposed, c.name);
    EXPECT_EQ(PdfInfo(chosen, "Title"), c.title);
  }
  asked.clear();
  MainForm->BitBtn8->click();
  EXPECT_EQ(asked.size(), 1);
  EXPECT_GE(PdfPages(chosen), 1);
  // A later printout without a dialog does not land in that file unasked.
  QCoreApplication::processEvents();
  QFile::remove(chosen);
  QTextDocument text(QStringLiteral("Archive"));
  EXPECT_TRUE(Printer()->PrintText(text));
  EXPECT_EQ(asked.size(), 2);
  EXPECT_EQ(PdfPages(chosen), 1);
}

// "Print to File (PDF)" chosen in the print dialog starts with the file
// the other print roads propose: beside the project, under its name and
// the printout's.
TEST_F(PrintTest, PrintToFileInTheDialogStartsBesideTheProject) {
  CalculateJob();
  QString offered;
  answer = [&](const Dialogs::Request& r) {
    Dialogs::Response response;
    response.result = Dialogs::mrCancel;
    if (r.kind == Dialogs::Kind::Print)
      response.interact = [&](QDialog* dialog) {
        dialog->show();
        auto* printers = dialog->findChild<QComboBox*>("printers");
        auto* file = dialog->findChild<QLineEdit*>("filename");
        if (printers && file) {
          printers->setCurrentIndex(printers->findText("Print to File (PDF)"));
          offered = file->text();
        }
        dialog->reject();
        return int(Dialogs::mrCancel);
      };
    return response;
  };
  for (const auto& [project, expected] :
       {std::pair{ProgramDir() + "/Projects/Hall 3.lmox",
                  ProgramDir() + "/Projects/Hall 3 - Cutting diagrams.pdf"},
        std::pair{QString(), ProjectsDir() + "/Lumora - Cutting diagrams.pdf"}}) {
    MainForm->ProjectPath = project;
    offered.clear();
    MainForm->BitBtn8->click();
    EXPECT_EQ(offered, expected);
  }
}

// Printed to files one after another, each printout is proposed a file of
// its own: the folder the user chose for the one before, the project's name
// and what is printed. No printout takes the file of another.
TEST_F(PrintTest, EachPrintoutProposesAFileOfItsOwn) {
  CalculateJob();
  TMainForm& f = *MainForm;
  f.ProjectPath = ProgramDir() + "/Projects/w34.lmox";
  const QString prints = ProgramDir() + "/Prints";
  ASSERT_TRUE(QDir().mkpath(prints));
  const QString diagrams = prints + "/w34-diagrams.pdf";
  QStringList offered;
  answer = [&](const Dialogs::Request& r) {
    Dialogs::Response response;
    if (r.kind == Dialogs::Kind::Print) {
      response.interact = [&](QDialog* dialog) {
        dialog->show();
        auto* printers = dialog->findChild<QComboBox*>("printers");
        auto* file = dialog->findChild<QLineEdit*>("filename");
        if (!printers || !file)
          return int(Dialogs::mrCancel);
        printers->setCurrentIndex(printers->findText("Print to File (PDF)"));
        offered << file->text();
        // The user names the first file; the others are taken as proposed.
        if (offered.size() == 1)
          file->setText(diagrams);
        static_cast<QPrintDialog*>(dialog)->accept();
        return int(Dialogs::mrOk);
      };
    } else if (r.kind == Dialogs::Kind::Modal && r.text == "frmLabelPrint") {
      response.interact = [](QDialog* dialog) {
        dialog->show();
        frmLabelPrint->chkPart->setChecked(true);
        frmLabelPrint->chkUsedTable->setChecked(false);
        frmLabelPrint->chkOffcut->setChecked(false);
        frmLabelPrint->btnPrint->click();
        return int(Dialogs::mrOk);
      };
    }
    return response;
  };
  f.BitBtn8->click();
  const int diagramPages = PdfPages(diagrams);
  ASSERT_EQ(diagramPages, f.LayoutGroupCount);
  f.BtnPrintPartsList->click();
  f.Stampaj->click();
  f.Printlabels1Click();
  EXPECT_EQ(Shown(), "");

  ASSERT_EQ(offered.size(), 4);
  EXPECT_EQ(offered[0], ProgramDir() + "/Projects/w34 - Cutting diagrams.pdf");
  const QStringList expected = {prints + "/w34 - Parts.pdf", prints + "/w34 - Report.pdf",
                                prints + "/w34 - Labels.pdf"};
  EXPECT_EQ(offered.mid(1), expected);
  EXPECT_EQ(QSet<QString>(offered.begin(), offered.end()).size(), 4);
  // Each went into its own file; the diagrams are still the diagrams.
  for (const QString& file : expected)
    EXPECT_GE(PdfPages(file), 1) << file.toStdString();
  const QString listTitle = f.LanguageTexts[131] + "-" + f.LanguageTexts[164];
  EXPECT_TRUE(PdfText(expected[0]).contains(listTitle));
  EXPECT_EQ(PdfPages(diagrams), diagramPages);
  EXPECT_FALSE(PdfText(diagrams).contains(listTitle));
}

// The page range is offered only where the printout follows it: the
// diagrams' dialog, not that of a list, the report or labels.
TEST_F(PrintTest, OnlyADialogWithPagesToChooseOffersARange) {
  for (const bool pages : {false, true}) {
    SCOPED_TRACE(pages);
    TPrintDialog dialog(MainForm);
    dialog.setOptions(pages ? QAbstractPrintDialog::PrintPageRange
                            : QAbstractPrintDialog::PrintDialogOptions());
    dialog.show();
    auto* range = dialog.findChild<QWidget*>("gbPrintRange");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->isHidden(), !pages);
    dialog.reject();
  }
}

TEST_F(PrintTest, DialogDocksThePanelAndGivesItBack) {
  QPointer<TPrnEx> panel = PrnEx;
  int plainWidth = 0;
  {
    TPrintDialog plain(MainForm);
    plain.show();
    plainWidth = plain.width();
  }
  {
    TPrintDialogEx dialog(MainForm);
    dialog.SetExtraPanel(PrnEx);
    dialog.show();
    const int panelWidth = PrnEx->width();
    EXPECT_EQ(PrnEx->parentWidget(), &dialog);
    EXPECT_TRUE(PrnEx->isVisible());
    EXPECT_EQ(dialog.width(), plainWidth + panelWidth + 6);
    EXPECT_EQ(PrnEx->geometry(), QRect(dialog.width() - panelWidth - 6, 3, panelWidth, dialog.height() - 10));
    // Setting the same panel again neither detaches nor moves it.
    dialog.SetExtraPanel(PrnEx);
    EXPECT_EQ(PrnEx->parentWidget(), &dialog);
    // A new size: the panel keeps to the right edge and takes the height.
    dialog.resize(dialog.width() + 40, dialog.height() + 50);
    EXPECT_EQ(PrnEx->geometry(), QRect(dialog.width() - panelWidth - 6, 3, panelWidth, dialog.height() - 10));
    dialog.reject();
    EXPECT_EQ(PrnEx->parentWidget(), nullptr);
    EXPECT_FALSE(PrnEx->isVisible());
    // Docked again by the same dialog shown anew.
    dialog.show();
    EXPECT_EQ(PrnEx->parentWidget(), &dialog);
  }
  // The dialog is gone, the panel lives on, hidden and without a parent.
  ASSERT_FALSE(panel.isNull());
  EXPECT_EQ(PrnEx->parentWidget(), nullptr);
  EXPECT_FALSE(PrnEx->isVisible());
}

// With a box of the docked panel ticked (the focus on it), Return and
// Escape answer the dialog that holds the panel, as from the dialog's own
// controls; the panel keeps them for nobody. Escape on the print dialog
// itself; Return on a dialog whose default button only counts the click
// (the print dialog's would print).
TEST_F(PrintTest, ReturnAndEscapeFromThePanelAnswerTheDialog) {
  {
    TPrintDialogEx dialog(MainForm);
    dialog.SetExtraPanel(PrnEx);
    dialog.show();
    PrnEx->chk_print_cover->setFocus();
    QTest::keyClick(PrnEx->chk_print_cover, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    EXPECT_FALSE(dialog.isVisible());
  }
  QDialog holder(MainForm);
  auto* ok = new QPushButton(QStringLiteral("OK"), &holder);
  ok->setDefault(true);
  int clicks = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
  const Qt::WindowFlags flags = PrnEx->windowFlags();
  PrnEx->setParent(&holder, (flags & ~Qt::WindowType_Mask) | Qt::Widget);
  holder.show();
  PrnEx->show();
  PrnEx->chk_print_cover->setFocus();
  QTest::keyClick(PrnEx->chk_print_cover, Qt::Key_Return);
  EXPECT_EQ(clicks, 1);
  PrnEx->hide();
  PrnEx->setParent(nullptr, flags);
}

// The cover and report boxes start from the settings and write the choice
// back as the user ticks them; the choice lasts to the next start.
TEST_F(PrintTest, CoverAndReportBoxesFollowAndSetTheChoices) {
  EXPECT_FALSE(PrnEx->chk_print_cover->isChecked());
  EXPECT_FALSE(PrnEx->chk_print_report->isChecked());
  PrnEx->show();
  PrnEx->chk_print_cover->click();
  EXPECT_TRUE(MainForm->PrintCover);
  EXPECT_FALSE(MainForm->PrintReport);
  PrnEx->chk_print_report->click();
  PrnEx->chk_print_cover->click();
  EXPECT_FALSE(MainForm->PrintCover);
  EXPECT_TRUE(MainForm->PrintReport);
  MainForm->close();
  StopProgram();
  StartProgram();
  ASSERT_NE(PrnEx, nullptr);
  EXPECT_FALSE(PrnEx->chk_print_cover->isChecked());
  EXPECT_TRUE(PrnEx->chk_print_report->isChecked());
  EXPECT_TRUE(MainForm->PrintReport);
}

TEST_F(PrintTest, ListPrintoutsWriteTheListsIntoTheScratchText) {
  TMainForm& f = *MainForm;
  f.DimStyle = 0;
  f.DateFormat = "yyyy-mm-dd";
  f.LanguageTexts[130] = "Sheets";
  f.LanguageTexts[131] = "Parts";
  f.LanguageTexts[164] = "Unit";
  f.SheetRowCount = 2;
  const QStringList sheets[] = {{"2800.0", "2070.0", "5", "Oak"}, {"1830", "3660.5", "12", ""}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c)
      f.TableList->SetCell(c + 1, r + 1, sheets[r][c]);
  f.ArhMemo->setPlainText("earlier");
  const QString earlier = f.ArhMemo->toPlainText();

  // Cancelled: nothing written, but the printer is in portrait.
  cancel = true;
  Printer()->SetOrientation(TPrinterOrientation::Landscape);
  f.BitBtn1->click();
  EXPECT_EQ(f.ArhMemo->toPlainText(), earlier);
  EXPECT_EQ(Printer()->Orientation(), TPrinterOrientation::Portrait);
  EXPECT_FALSE(QFile::exists(out));

  cancel = false;
  f.BitBtn1->click();
  const QString today = FormatDateTime("yyyy-mm-dd", QDateTime::currentDateTime());
  QStringList lines = f.ArhMemo->toPlainText().split('\n');
  EXPECT_EQ(lines.takeLast(), "");  // every line ends with a line break
  EXPECT_EQ(lines, QStringList({"   Sheets-Unit(mm) " + today, ListSeparatorLine(),
                                "     1.  2800.0 x   2070.0 mm (x 5)  'Oak'",
                                "     2.  1830.0 x   3660.5 mm (x12) "}));
  // Bold and 3 pixels taller than the box's own 10 points.
  const auto firstFormat = [&f] { return f.ArhMemo->document()->begin().begin().fragment().charFormat(); };
  EXPECT_EQ(firstFormat().fontWeight(), QFont::Bold);
  const double size = firstFormat().fontPointSize();
  EXPECT_DOUBLE_EQ(size, (std::round(10 * 96.0 / 72.0) + 3) * 72.0 / 96.0);
  EXPECT_GE(PdfPages(out), 1);

  // The part list: its date follows DateFormat program-wide from now on.
  f.DateFormat = "dd.mm.yy";
  f.PartRowCount = 1;
  f.PartList->SetCell(1, 1, "600");
  f.PartList->SetCell(2, 1, "400.5");
  f.PartList->SetCell(3, 1, "2");
  f.PartList->SetCell(4, 1, "AB");
  f.PartList->SetCell(6, 1, " 101 ");
  cancel = true;
  f.BtnPrintPartsList->click();
  EXPECT_EQ(FormatSettings::Current().ShortDateFormat, "dd.mm.yy");
  cancel = false;
  f.BtnPrintPartsList->click();
  lines = f.ArhMemo->toPlainText().split('\n');
  EXPECT_EQ(lines[0], "   Parts-Unit(mm) " + DateToStr(QDate::currentDate()));
  EXPECT_EQ(lines[2], "      1. 600 x  400.5 mm (x2)      'AB'    101|      |      |      ");
  // Printed again and again, the lines keep their size.
  f.BtnPrintPartsList->click();
  f.BitBtn1->click();
  EXPECT_DOUBLE_EQ(firstFormat().fontPointSize(), size);
  EXPECT_EQ(Shown(), "");
}

TEST_F(PrintTest, ReportAndBillButtons) {
  TMainForm& f = *MainForm;
  f.RichEdit1->setPlainText("Report line 1\nReport line 2");
  f.RichEdit2->setPlainText("Bill");
  f.Stampaj->click();
  EXPECT_EQ(PdfPages(out), 1);
  EXPECT_EQ(Printer()->Orientation(), TPrinterOrientation::Portrait);
  QFile::remove(out);
  f.StampajCene->click();
  EXPECT_EQ(PdfPages(out), 1);
  f.BitBtn9->click();
  EXPECT_TRUE(f.RichEdit1->toPlainText().isEmpty());
  EXPECT_EQ(f.RichEdit2->toPlainText(), "Bill");
  f.BitBtn19->click();
  EXPECT_TRUE(f.RichEdit2->toPlainText().isEmpty());

  // A long report runs over as many pages as it needs.
  QStringList many;
  for (int i = 0; i < 400; ++i)
    many << QStringLiteral("Line %1").arg(i);
  f.RichEdit1->setPlainText(many.join('\n'));
  QFile::remove(out);
  f.Stampaj->click();
  EXPECT_GT(PdfPages(out), 1);
  EXPECT_EQ(Shown(), "");
}

namespace {
// The lines of a PDF's text with the top and bottom of each, in points from
// the top of its page.
struct PdfLine {
  int page;
  double top, bottom;
  QString text;
};
std::vector<PdfLine> PdfLines(const QString& path) {
  QProcess text;
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), path, QStringLiteral("-")});
  text.waitForFinished(20000);
  std::vector<PdfLine> lines;
  int page = -1;
  static const QRegularExpression line(
      QStringLiteral("<line xMin=\"[\\d.-]+\" yMin=\"([\\d.-]+)\" "
                     "xMax=\"[\\d.-]+\" yMax=\"([\\d.-]+)\">"));
  static const QRegularExpression word(QStringLiteral("<word [^>]*>([^<]*)</word>"));
  for (const QString& row : QString::fromUtf8(text.readAllStandardOutput()).split('\n')) {
    if (row.trimmed().startsWith(QLatin1String("<page ")))
      ++page;
    if (const auto m = line.match(row); m.hasMatch())
      lines.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), QString()});
    else if (const auto w = word.match(row); w.hasMatch() && !lines.empty())
      lines.back().text += (lines.back().text.isEmpty() ? "" : " ") + w.captured(1);
  }
  return lines;
}
}  // namespace

// A report over several pages: every line on one page, whole, inside the
// printable area, also the lines that begin a page.
TEST_F(PrintTest, AReportLineAtAPageBreakIsPrintedOnceInsideThePage) {
  TMainForm& f = *MainForm;
  QStringList report;
  for (int i = 1; i <= 250; ++i)
    report << QStringLiteral("Cut length %1 m").arg(i);
  f.RichEdit1->setPlainText(report.join('\n'));
  f.Stampaj->click();
  ASSERT_EQ(Shown(), "");
  ASSERT_GE(PdfPages(out), 3);

  // Read back as the page shows it: each line once, in order.
  QStringList printed;
  for (const QString& line : PdfText(out).split('\n', Qt::SkipEmptyParts))
    if (!line.trimmed().isEmpty())
      printed << line.trimmed();
  EXPECT_EQ(printed, report);

  const QRectF area = Printer()->Device()->pageLayout().paintRectPoints();
  const std::vector<PdfLine> lines = PdfLines(out);
  ASSERT_EQ(int(lines.size()), report.size());
  for (const PdfLine& line : lines) {
    EXPECT_GE(line.top, area.top() - 0.5) << line.text.toStdString() << " on page " << line.page + 1;
    EXPECT_LE(line.bottom, area.bottom() + 0.5) << line.text.toStdString() << " on page " << line.page + 1;
  }
}

TEST_F(PrintTest, ReportLengthLimitGrowsInSteps) {
  TMainForm& f = *MainForm;
  struct Case {
    int32_t limit;
    int length;
    int32_t after;
  } cases[] = {{0, 39, 0}, {0, 40, 1000}, {1000, 1039, 1000}, {1000, 1040, 2000}};
  for (const Case& test : cases) {
    f.RichEdit1MaxLength = test.limit;
    f.RichEdit1->setPlainText(QString(test.length, 'a'));
    EXPECT_EQ(f.RichEdit1MaxLength, test.after) << test.length;
  }
  // Clearing the report does not lower it.
  f.BitBtn9->click();
  EXPECT_EQ(f.RichEdit1MaxLength, 2000);
}

namespace {
// The controls a user works with, visible in the dialog: buttons, boxes,
// fields and labels (a field inside a spin or combo box is part of it).
std::vector<QWidget*> VisibleControls(QWidget* dialog) {
  std::vector<QWidget*> controls;
  for (QWidget* w : dialog->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(dialog) || w->isWindow() || w->width() <= 0 || w->height() <= 0)
      continue;
    const bool control =
        qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
        qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLabel*>(w) ||
        (qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
         !qobject_cast<QComboBox*>(w->parentWidget()));
    if (control)
      controls.push_back(w);
  }
  return controls;
}

// Every pair of controls that overlaps, and every control outside the dialog.
QStringList Overlaps(QWidget* dialog) {
  QStringList faults;
  const std::vector<QWidget*> controls = VisibleControls(dialog);
  const auto name = [](QWidget* w) {
    const auto* button = qobject_cast<QAbstractButton*>(w);
    return QString(w->metaObject()->className()) + " " + w->objectName() +
           (button ? " " + button->text() : "");
  };
  std::vector<QRect> rects;
  for (QWidget* w : controls) {
    rects.push_back(QRect(w->mapTo(dialog, QPoint(0, 0)), w->size()));
    if (!dialog->rect().contains(rects.back()))
      faults << "outside: " + name(w);
  }
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j)
      if (!controls[i]->isAncestorOf(controls[j]) && !controls[j]->isAncestorOf(controls[i]) &&
          rects[i].intersects(rects[j]))
        faults << name(controls[i]) + " / " + name(controls[j]);
  return faults;
}

// Every control smaller than it can be drawn in: below its minimum size,
// or below the smallest size its contents need.
QStringList Squashed(QWidget* dialog) {
  QStringList faults;
  for (QWidget* w : VisibleControls(dialog)) {
    QSize least = w->minimumSize().expandedTo(w->minimumSizeHint());
    if (w->width() < least.width() || w->height() < least.height())
      faults << QStringLiteral("%1 %2 %3x%4 < %5x%6")
                    .arg(w->metaObject()->className(), w->objectName())
                    .arg(w->width())
                    .arg(w->height())
                    .arg(least.width())
                    .arg(least.height());
  }
  return faults;
}
}  // namespace

// With the options panel in it, the dialog's own controls and the panel's
// stay clear of each other: as it opens, with its options shown, at its
// smallest and at a large size.
TEST_F(PrintTest, ThePanelAndTheDialogsControlsNeverOverlap) {
  TPrintDialogEx dialog(MainForm);
  dialog.SetExtraPanel(PrnEx);
  dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection |
                    QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  dialog.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(Overlaps(&dialog).join("; ").toStdString(), "") << "as opened";
  // "Options >>" shows the dialog's further settings.
  QAbstractButton* options = nullptr;
  for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
    if (b->text().contains("Options"))
      options = b;
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(Squashed(&dialog).join("; ").toStdString(), "") << "as opened";
  const int collapsed = dialog.height();
  options->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Overlaps(&dialog).join("; ").toStdString(), "") << "options shown";
  // The dialog grows for its options, in height too.
  EXPECT_EQ(Squashed(&dialog).join("; ").toStdString(), "") << "options shown";
  EXPECT_GT(dialog.height(), collapsed);
  for (const QSize size : {dialog.minimumSizeHint(), QSize(1600, 1000), dialog.minimumSize()}) {
    dialog.resize(size);
    QCoreApplication::processEvents();
    EXPECT_EQ(Overlaps(&dialog).join("; ").toStdString(), "") << size.width() << "x" << size.height();
    EXPECT_EQ(Squashed(&dialog).join("; ").toStdString(), "") << size.width() << "x" << size.height();
  }
  dialog.reject();
}

// Every print dialog offers the system's printers and a PDF file, with the
// printer's properties; the choice of Printer setup is the next print's.
TEST_F(PrintTest, PrinterSetupChoosesThePdfFileTheNextPrintUses) {
  CalculateJob();
  const QString setupPdf = ProgramDir() + "/from setup.pdf";
  QStringList offered;
  QString setupAccept, setupTitle;
  answer = [&](const Dialogs::Request& r) {
    Dialogs::Response response;
    if (r.kind == Dialogs::Kind::PrinterSetup) {
      response.interact = [&](QDialog* dialog) {
        dialog->show();  // as the user sees it
        auto* printers = dialog->findChild<QComboBox*>("printers");
        auto* file = dialog->findChild<QLineEdit*>("filename");
        if (!printers || !file)
          return int(Dialogs::mrCancel);
        for (int i = 0; i < printers->count(); ++i)
          offered << printers->itemText(i);
        printers->setCurrentIndex(printers->findText("Print to File (PDF)"));
        file->setText(setupPdf);
        // It reads as a set-up: its title and accept button do not say Print.
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QPushButton* accept = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        setupAccept = accept ? accept->text() : QString();
        setupTitle = dialog->windowTitle();
        if (accept)
          accept->click();
        return dialog->result() == QDialog::Accepted ? int(Dialogs::mrOk) : int(Dialogs::mrCancel);
      };
    } else if (r.kind == Dialogs::Kind::Print) {
      response.interact = [](QDialog* dialog) {
        dialog->show();
        auto* printers = dialog->findChild<QComboBox*>("printers");
        // The print dialog starts from the setup's choice.
        EXPECT_TRUE(printers && printers->currentText() == "Print to File (PDF)");
        EXPECT_TRUE(dialog->findChild<QPushButton*>("properties") != nullptr);
        static_cast<QPrintDialog*>(dialog)->accept();
        return int(Dialogs::mrOk);
      };
    }
    return response;
  };
  for (const char* language : {"Espanol", "English"}) {
    MainForm->LoadLanguageFile(language);
    MainForm->PrinterSetup1Click();
    EXPECT_EQ(setupAccept, MainForm->LanguageTexts[65]) << language;
    EXPECT_EQ(setupTitle + "...", MainForm->LanguageTexts[90]) << language;
  }
  // Choosing only stores the choice: nothing is printed.
  EXPECT_FALSE(QFileInfo::exists(setupPdf));
  EXPECT_TRUE(offered.contains("Print to File (PDF)")) << offered.join(", ").toStdString();
  for (const QString& name : QPrinterInfo::availablePrinterNames())
    EXPECT_TRUE(offered.contains(name)) << name.toStdString();
  // Printing to a file stays the output of the prints that follow, in the
  // folder chosen there, each printout under its own name.
  MainForm->ProjectPath = ProgramDir() + "/Projects/Hall 3.lmox";
  MainForm->BitBtn8->click();
  const QString diagrams = ProgramDir() + "/Hall 3 - Cutting diagrams.pdf";
  EXPECT_EQ(Printer()->LastOutputFile(), diagrams);
  EXPECT_EQ(PdfPages(diagrams), MainForm->LayoutGroupCount);
  MainForm->Stampaj->click();
  EXPECT_EQ(Printer()->LastOutputFile(), ProgramDir() + "/Hall 3 - Report.pdf");
  EXPECT_GE(PdfPages(ProgramDir() + "/Hall 3 - Report.pdf"), 1);
  EXPECT_EQ(PdfPages(diagrams), MainForm->LayoutGroupCount);
  EXPECT_EQ(Shown(), "");
}

// A real print path: a cupsd of the test's own, on a private socket and
// configuration folder, with a PDF queue; the program prints its diagrams,
// a list and labels to that queue through the print dialog, and the PDF
// pages the queue writes are checked. Skipped where cupsd or the PDF queue's
// driver is not installed.
class CupsPrintTest : public PrintTest {
 protected:
  QTemporaryDir folder;
  QProcess cupsd;
  QString outDir;  // where the PDF queue writes: the user's own PDF folder
  // The queue names its files after the title and the job number, and every
  // fresh cupsd numbers from 1 again: a file left by an earlier run has the
  // very name this run's job gets. What was there is known by its time too.
  QHash<QString, QDateTime> before;
  QStringList taken;
  // The queue's files of this test go with it; a test that prints nothing
  // leaves the folder to the tests running beside it.
  bool removeOutputs = true;

  static bool Installed() {
    return QFile::exists("/usr/sbin/cupsd") && QFile::exists("/usr/lib/cups/backend/cups-pdf") &&
           QFile::exists("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
  }

  bool Run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    const bool done = p.waitForFinished(30000) && p.exitCode() == 0;
    if (!done)
      ADD_FAILURE() << program.toStdString() << ": " << p.readAll().toStdString();
    return done;
  }

  void SetUp() override {
    if (!Installed())
      GTEST_SKIP() << "cupsd or printer-driver-cups-pdf is not installed";
    ASSERT_TRUE(folder.isValid());
    const QString d = folder.path();
    for (const char* sub : {"etc", "spool", "tmp", "cache", "state", "log"})
      QDir(d).mkpath(sub);
    // The filters run as the queue's own user: they must reach the folders.
    for (const QString& path :
         QStringList{d, d + "/etc", d + "/spool", d + "/cache", d + "/state", d + "/log"})
      QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                      QFileDevice::ReadOther | QFileDevice::ExeOther);
    ::chmod(QFile::encodeName(d + "/tmp").constData(), 01777);
    const QString socket = d + "/cups.sock";
    WriteText(d + "/etc/cupsd.conf", "Listen " + socket +
                                         "\nLogLevel warn\nWebInterface No\nBrowsing Off\n"
                                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                         "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                         "</Policy>\n");
    WriteText(d + "/etc/cups-files.conf",
              "ServerRoot " + d + "/etc\nRequestRoot " + d + "/spool\nTempDir " + d + "/tmp\nCacheDir " + d +
                  "/cache\nStateDir " + d + "/state\nErrorLog " + d + "/log/error_log\nAccessLog " + d +
                  "/log/access_log\nPageLog " + d +
                  "/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                  "SystemGroup root\n");
    cupsd.start("/usr/sbin/cupsd", {"-f", "-c", d + "/etc/cupsd.conf", "-s", d + "/etc/cups-files.conf"});
    ASSERT_TRUE(cupsd.waitForStarted(10000));
    for (int i = 0; i < 100 && !QFile::exists(socket); ++i)
      QThread::msleep(100);
    ASSERT_TRUE(QFile::exists(socket)) << cupsd.readAllStandardError().toStdString();
    // The program and the tools below talk to this cupsd only.
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    ASSERT_TRUE(Run("lpadmin", {"-p", "LumoraPDF", "-E", "-v", "cups-pdf:/", "-P",
                                "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"}));
    const passwd* user = getpwuid(getuid());
    outDir = QString::fromLocal8Bit(user ? user->pw_dir : "") + "/PDF";
    for (const QFileInfo& file : QDir(outDir).entryInfoList({"*.pdf"}, QDir::Files))
      before.insert(file.fileName(), file.lastModified());
    PrintTest::SetUp();
  }

  void TearDown() override {
    if (cupsd.state() != QProcess::NotRunning) {
      cupsd.terminate();
      if (!cupsd.waitForFinished(10000))
        cupsd.kill();
      cupsd.waitForFinished(5000);
    }
    if (removeOutputs)
      for (const QFileInfo& file : QDir(outDir).entryInfoList({"*.pdf"}, QDir::Files))
        if (before.value(file.fileName()) != file.lastModified())
          QFile::remove(file.filePath());
    qunsetenv("CUPS_SERVER");
    if (MainForm)
      PrintTest::TearDown();
  }

  static void WriteText(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
  }

  // The next PDF the queue writes; empty when none came within a minute.
  QString NextOutput() {
    for (int i = 0; i < 600; ++i) {
      for (const QFileInfo& info : QDir(outDir).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time)) {
        const QString file = info.fileName();
        if (taken.contains(file) || before.value(file) == info.lastModified())
          continue;
        const QString path = outDir + "/" + file;
        // Written in full once the queue is idle again.
        QProcess jobs;
        jobs.start("lpstat", {"-o", "LumoraPDF"});
        jobs.waitForFinished(10000);
        if (jobs.readAllStandardOutput().trimmed().isEmpty() && !PdfInfo(path, "Pages").isEmpty()) {
          taken << file;
          return path;
        }
      }
      QTest::qWait(100);
    }
    return {};
  }
};

TEST_F(CupsPrintTest, DiagramsListsAndLabelsReachARealPrintQueue) {
  ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains("LumoraPDF"));
  CalculateJob();
  TMainForm& f = *MainForm;
  answer = [](const Dialogs::Request& r) {
    Dialogs::Response response;
    if (r.kind == Dialogs::Kind::Print) {
      // The user picks the queue among the system's printers.
      response.interact = [](QDialog* dialog) {
        dialog->show();
        auto* printers = dialog->findChild<QComboBox*>("printers");
        EXPECT_TRUE(printers && printers->findText("LumoraPDF") >= 0);
        if (printers)
          printers->setCurrentIndex(printers->findText("LumoraPDF"));
        static_cast<QPrintDialog*>(dialog)->accept();
        return int(Dialogs::mrOk);
      };
    } else if (r.kind == Dialogs::Kind::Modal && r.text == "frmLabelPrint") {
      response.interact = [](QDialog* dialog) {
        dialog->show();  // reads the label file's styles
        frmLabelPrint->chkPart->setChecked(true);
        frmLabelPrint->chkUsedTable->setChecked(false);
        frmLabelPrint->chkOffcut->setChecked(false);
        frmLabelPrint->btnPrint->click();
        return int(Dialogs::mrOk);
      };
    }
    return response;
  };

  // The diagrams, one layout per page, with the cover page: one job.
  f.PrintCover = true;
  SetMode(0);
  f.BitBtn8->click();
  const QString diagrams = NextOutput();
  ASSERT_FALSE(diagrams.isEmpty());
  EXPECT_EQ(PdfInfo(diagrams, "Pages").toInt(), 1 + f.LayoutGroupCount);

  // The sheet list.
  f.BitBtn1->click();
  const QString list = NextOutput();
  ASSERT_FALSE(list.isEmpty());
  EXPECT_EQ(PdfInfo(list, "Pages").toInt(), 1);

  // Labels of the 29 parts: 24 on a page of the shipped style.
  f.Printlabels1Click();
  const QString labels = NextOutput();
  ASSERT_FALSE(labels.isEmpty()) << Shown().toStdString() << " / " << TakeMessages().join(", ").toStdString();
  EXPECT_EQ(PdfInfo(labels, "Pages").toInt(), 2);
  EXPECT_EQ(Shown(), "");
}

// A queue that stops taking jobs, or is removed, while the print dialog is
// up: the diagrams cannot reach it, and the user is told so rather than
// left to think they went to the saw.
TEST_F(CupsPrintTest, AQueueThatRefusesTheJobIsReported) {
  removeOutputs = false;
  CalculateJob();
  TMainForm& f = *MainForm;
  // Another queue stays when this one goes (without any, the program would
  // ask for a PDF file instead).
  ASSERT_TRUE(Run("lpadmin", {"-p", "Spare", "-E", "-v", "cups-pdf:/", "-P",
                              "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"}));
  struct Case {
    const char* what;
    QStringList command;
    const char* reason;
  } cases[] = {
      {"refusing", {"cupsreject", "LumoraPDF"}, "The printer LumoraPDF does not accept jobs."},
      {"removed", {"lpadmin", "-x", "LumoraPDF"}, "The printer LumoraPDF is not there any more."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    answer = [&](const Dialogs::Request& r) {
      Dialogs::Response response;
      if (r.kind == Dialogs::Kind::Print)
        response.interact = [&](QDialog* dialog) {
          dialog->show();
          auto* printers = dialog->findChild<QComboBox*>("printers");
          if (printers)
            printers->setCurrentIndex(printers->findText("LumoraPDF"));
          EXPECT_TRUE(Run(c.command.front(), c.command.mid(1)));
          static_cast<QPrintDialog*>(dialog)->accept();
          return int(Dialogs::mrOk);
        };
      return response;
    };
    SetMode(0);
    f.BitBtn8->click();
    EXPECT_EQ(Shown(), "Printing failed. The document did not reach the printer. " + QString(c.reason));
    if (c.command.front() == "cupsreject") {
      ASSERT_TRUE(Run("cupsaccept", {"LumoraPDF"}));
    }
  }
  // This test's own print server took no job at all.
  QProcess jobs;
  jobs.start("lpstat", {"-W", "all", "-o"});
  ASSERT_TRUE(jobs.waitForFinished(10000));
  EXPECT_EQ(jobs.readAllStandardOutput().trimmed(), QByteArray());
}
