// The report writer on the main form: the snapshot of the form's job, the
// two rich-text boxes and the statistics captions.
#include "app/GivenLength.h"
#include "app/lmoxMain.h"
#include "platform/Exception.h"
#include "platform/StringGrid.h"
#include "report/StatMainForm.h"
#include "settings/dlgSettings.h"
#include "support/UiFixture.h"
#include "support_report.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <functional>

namespace {

class ReportFormTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    StartProgram();
    ASSERT_NE(MainForm, nullptr);
    TMainForm& f = *MainForm;
    f.DimStyle = 0;
    f.AreaStyle = 2;
    f.PrintDuplicate = true;
    f.UsableOffcutMinLength = 600;
    f.Price1 = 10;
    f.TableList->SetCell(1, 1, "2800");
    f.TableList->SetCell(2, 1, "2070");
    f.TableList->SetCell(3, 1, "2");
    f.TableList->SetCell(4, 1, "Oak");
    f.SheetRowCount = 1;
    const QStringList part = {"", "600", "400", "4", "AB", "0", "101", "101", "-", "-", "2", "2", "0", "0"};
    for (int c = 1; c < part.size(); ++c)
      f.PartList->SetCell(c, 1, part[c]);
    f.PartRowCount = 1;
    const QString bands[2][5] = {{"-", "0", "", "0", "0"}, {"101", "2", "", "20", "0.5"}};
    for (int b = 0; b < 2; ++b)
      for (int i = 0; i < 5; ++i)
        f.BandTable[b][i] = bands[b][i];
    f.BandTableUnit = f.DimStyle;  // the rows above are in the display unit
    for (int s = 0; s < 2; ++s) {
      f.UsedSheets[s] = {28000, 20700, 2, s + 1, 1};
      for (int p = 0; p < 2; ++p)
        f.PlacedParts[2 * s + p] = {s + 1, 6000 * p, 0, 6000 * (p + 1), 4000, 0, 1, 0, 0};
      f.Offcuts[s] = {s + 1, 0, 4000, 28000, 20700};
    }
    f.UsedSheetCount = 2;
    f.PlacedPartCount = 4;
    f.OffcutCount = 2;
    f.PartsToPlace = 4;
  }

  // What the writer produces from the same job through plain sinks.
  TestSource Expected() {
    TestSource source;
    MainForm->GroupLayouts();
    TakeReportInput(*MainForm, source.input);
    ReportWriter writer(source);
    writer.Build();
    return source;
  }

  static QStringList BoxLines(const QTextEdit* box) { return box->toPlainText().split('\n'); }
};

TEST_F(ReportFormTest, WritesBothBoxesAndTheCaptionsFromTheFormsJob) {
  TMainForm& f = *MainForm;
  MainFormReport report(f);
  ReportWriter writer(report);
  writer.Build();
  EXPECT_EQ(writer.PlacedCount, 4u);
  EXPECT_EQ(f.LayoutGroupCount, 1);  // regrouped by the build

  const TestSource expected = Expected();
  // Every line ends like a CR LF line: the box's text ends with an empty line.
  EXPECT_EQ(BoxLines(f.RichEdit1), expected.report.Texts() << "");
  EXPECT_EQ(BoxLines(f.RichEdit2), expected.bill.Texts() << "");
  EXPECT_EQ(BoxLines(f.RichEdit1).value(0), "  " + f.LanguageTexts[39]);
  EXPECT_TRUE(BoxLines(f.RichEdit1).contains("      1. 600 x 400 mm (x2)     'AB'"));
  EXPECT_TRUE(BoxLines(f.RichEdit2).contains("  " + f.LanguageTexts[190] + ": 101 4960 * 0.5 = 2480"));
  // Users may touch up both texts before printing them.
  EXPECT_FALSE(f.RichEdit1->isReadOnly());
  EXPECT_FALSE(f.RichEdit2->isReadOnly());

  const ReportStatistics& s = expected.statistics;
  EXPECT_EQ(f.Label34->text(), "4");
  EXPECT_EQ(f.Label33->text(), "4");
  EXPECT_EQ(f.Label32->text(), "2");
  EXPECT_EQ(f.Label29->text(), s.Label29);
  EXPECT_EQ(f.Label26->text(), f.LanguageTexts[53] + QString::fromUtf8(" (m²)"));
  EXPECT_EQ(f.Label40->text(), f.LanguageTexts[56] + " (mm)");
  EXPECT_EQ(f.Label55->text(), "4960");  // (600 + 20) mm x 2 edges x 4
  for (auto [label, caption] : {std::pair{f.Label31, s.Label31},
                                {f.Label30, s.Label30},
                                {f.Label27, s.Label27},
                                {f.Label28, s.Label28},
                                {f.Label41, s.Label41},
                                {f.Label54, s.Label54}})
    EXPECT_EQ(label->text(), caption) << label->objectName().toStdString();
}

TEST_F(ReportFormTest, HeadingsCarryTheirAttributesAndANewDisplayStartsAfresh) {
  TMainForm& f = *MainForm;
  for (int display = 0; display < 2; ++display) {
    MainFormReport report(f);
    ReportWriter writer(report);
    writer.Build();
  }
  const TestSource expected = Expected();
  ASSERT_EQ(BoxLines(f.RichEdit1), expected.report.Texts() << "");
  const int base = QFontInfo(f.RichEdit1->font()).pixelSize();
  QTextBlock block = f.RichEdit1->document()->begin();
  for (const SunkLine& line : expected.report.lines) {
    ASSERT_TRUE(block.isValid());
    const QFont font = block.begin().fragment().charFormat().font();
    EXPECT_EQ(font.bold(), line.style.Bold) << line.text.toStdString();
    EXPECT_EQ(font.pixelSize(), base + line.style.HeightDelta) << line.text.toStdString();
    block = block.next();
  }
  // The bill has no headings of its own style.
  const QFont billFont = f.RichEdit2->document()->begin().begin().fragment().charFormat().font();
  EXPECT_FALSE(billFont.bold());
}

// The box is filled in one edit; the document must be the one that
// appending the lines one at a time gives, down to every attribute.
TEST_F(ReportFormTest, AFillInOneEditGivesTheDocumentOfLineByLineAppends) {
  TMainForm& f = *MainForm;
  {
    MainFormReport report(f);
    ReportWriter writer(report);
    writer.Build();
  }
  const TestSource expected = Expected();
  for (auto [box, lines] :
       {std::pair{f.RichEdit1, &expected.report.lines}, {f.RichEdit2, &expected.bill.lines}}) {
    QTextEdit reference;
    reference.setFont(box->font());
    const int base = QFontInfo(reference.font()).pixelSize();
    for (const SunkLine& line : *lines) {
      QFont font = reference.font();
      font.setBold(line.style.Bold);
      font.setPixelSize(std::max(1, base + line.style.HeightDelta));
      QTextCharFormat format;
      format.setFont(font);
      QTextCursor cursor(reference.document());
      cursor.movePosition(QTextCursor::End);
      cursor.insertText(line.text, format);
      cursor.insertBlock(QTextBlockFormat(), format);
    }
    EXPECT_EQ(box->toHtml(), reference.toHtml()) << box->objectName().toStdString();
  }
}

TEST_F(ReportFormTest, ANewTextIsMadeWhenItsPageIsShownOrTheBoxIsReached) {
  TMainForm& f = *MainForm;
  f.show();
  f.PageControl1->setCurrentWidget(f.TabMain);
  ASSERT_FALSE(f.RichEdit1.Raw()->isVisible());
  const QString before = f.RichEdit1.Raw()->toPlainText();
  const QStringList expected = Expected().report.Texts();

  // Not shown: the box keeps its text until somebody looks.
  f.ShowResults();
  EXPECT_EQ(f.RichEdit1.Raw()->toPlainText(), before);
  f.PageControl1->setCurrentWidget(f.pag4);
  EXPECT_EQ(f.RichEdit1.Raw()->toPlainText().split('\n').mid(0, expected.size()), expected);

  // Shown: made at once. A later display replaces a text nobody looked at.
  f.PageControl1->setCurrentWidget(f.TabMain);
  f.Price1 = 20;
  f.ShowResults();
  f.AreaStyle = 0;
  f.ShowResults();
  const QStringList latest = Expected().report.Texts();
  ASSERT_NE(latest, expected);
  EXPECT_EQ(f.RichEdit1->toPlainText().split('\n').mid(0, latest.size()), latest);
  EXPECT_EQ(f.RichEdit2->toPlainText().split('\n').mid(0, Expected().bill.Texts().size()),
            Expected().bill.Texts());
}

// A unit change redraws a result whose report nobody has looked at yet: the
// report then made is the one in the new unit, and the one of the old unit
// is never made.
TEST_F(ReportFormTest, AUnitChangeRedrawsAResultWhoseReportWasNotMadeYet) {
  TMainForm& f = *MainForm;
  const QString before = f.RichEdit1.Raw()->toPlainText();
  const QStringList inMillimetres = Expected().report.Texts();
  f.ShowResults();
  ASSERT_EQ(f.RichEdit1.Raw()->toPlainText(), before);

  FSettings->MeasurementRadioGroup->Item(1)->click();
  ASSERT_EQ(f.DimStyle, 1);
  EXPECT_EQ(f.RichEdit1.Raw()->toPlainText(), before);
  const QStringList inCentimetres = Expected().report.Texts();
  ASSERT_NE(inCentimetres, inMillimetres);
  EXPECT_EQ(BoxLines(f.RichEdit1).mid(0, inCentimetres.size()), inCentimetres);
}

// A part quantity that does not read: the display fails, the boxes hold
// the text written up to the refusal, and no figure is left standing.
TEST_F(ReportFormTest, ARefusedJobLeavesTheTextUpToTheRefusal) {
  TMainForm& f = *MainForm;
  f.ShowResults();
  ASSERT_FALSE(f.Label41->text().isEmpty());
  f.PartList->SetCell(3, 1, "4x");
  TestSource partial;
  MainForm->GroupLayouts();
  TakeReportInput(*MainForm, partial.input);
  ReportWriter writer(partial);
  EXPECT_THROW(writer.Build(), EConvertError);
  ASSERT_FALSE(partial.report.lines.empty());
  // The bill got as far as its sheet line.
  EXPECT_TRUE(partial.bill.Texts().join('\n').contains(f.LanguageTexts[48]));
  EXPECT_FALSE(partial.bill.Texts().join('\n').contains(f.LanguageTexts[57]));

  EXPECT_THROW(f.ShowResults(), EConvertError);
  EXPECT_EQ(BoxLines(f.RichEdit1).mid(0, partial.report.Texts().size()), partial.report.Texts());
  EXPECT_EQ(BoxLines(f.RichEdit2).mid(0, partial.bill.Texts().size()), partial.bill.Texts());
  EXPECT_TRUE(f.Label41->text().isEmpty());
}

// A band price that does not read is named, priced as 0, and the display
// goes through.
TEST_F(ReportFormTest, AnUnreadableBandPriceIsNamedAndPricedAsZero) {
  TMainForm& f = *MainForm;
  f.BandTable[1][4] = "half";
  TakeMessages();
  EXPECT_TRUE(f.ShowResults());
  const QStringList shown = TakeMessages();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains("101") && shown[0].contains("'half'") && shown[0].contains("bands.lmb"))
      << shown[0].toStdString();
  EXPECT_TRUE(BoxLines(f.RichEdit2).contains("  " + f.LanguageTexts[190] + ": 101 4960 * half = 0"));
  EXPECT_EQ(f.Label55->text(), "4960");
}

// Part rows read ahead (while a calculation runs) serve the next display
// only if no cell, kept length or row count has changed since; a display
// uses them once.
TEST_F(ReportFormTest, RowsReadAheadServeOnlyTheListTheyWereReadFrom) {
  TMainForm& f = *MainForm;
  auto rows = [&] {
    ReportInput input;
    TakeReportInput(f, input);
    QStringList all;
    for (const ReportPartRow& row : input.PartRows)
      all << row.Length << row.Width << row.Quantity << row.Initials << QString::number(row.LengthValue)
          << row.BandName[0] << row.BandThickness[0] << QString::number(row.BandThicknessValue[0]);
    return all;
  };
  const QStringList read = rows();
  ReadReportRowsAhead(f);
  EXPECT_EQ(rows(), read);

  const std::vector<std::function<void()>> changes = {
      [&] { f.PartList->SetCell(4, 1, "ZZ"); },
      [&] { SetCellLength(f.PartList, 1, 1, 6000, 0); },  // the same text, now kept exactly
      [&] { f.PartList->SetCell(1, 2, "300"), f.PartRowCount = 2; },
      [&] { f.PartRowCount = 1; },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    ReadReportRowsAhead(f);
    const QStringList before = rows();  // the rows read ahead, used up
    ReadReportRowsAhead(f);
    changes[i]();
    const QStringList after = rows();
    DropReportRowsAhead();
    EXPECT_EQ(after, rows());  // as read afresh
    if (i < 3) {
      EXPECT_NE(after, before);
    }
  }
}

}  // namespace
