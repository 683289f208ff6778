// One length, one text: a size typed into the lists shows with the same
// text in the lists, the diagram on screen and on paper, the report, the
// labels and the DXF drawing, and again after the job is saved, opened
// under the other locale and shown in another unit and back. Sizes on and
// beside the half-sixteenths of an inch, in fractional inches and in
// millimetres. Each side runs as a child process of this test program
// under a real C library locale; the child runs the disabled test below.
#include "ListsSavedJob.h"

#include "diagram/PrintedDiagram.h"
#include "diagram/RecordingPrintSurface.h"
#include "export/dlgExportDXF.h"
#include "import/FakeSpreadsheet.h"
#include "import/dlgImpExcel.h"
#include "labels/LabelPrinting.h"
#include "labels/dlgLabelPrint.h"
#include "platform/Canvas.h"
#include "platform/PaintBox.h"
#include "platform/IniFile.h"
#include "settings/dlgSettings.h"
#include "support/RealLocale.h"

#include <QAbstractButton>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>

namespace {

struct TypedPart {
  const char* length;
  const char* width;
  const char* initials;
};
// On the half-sixteenths (5/32, 1/32, 7/32, 9/32) and on a sixteenth.
const TypedPart InchParts[] = {{"10 5/32", "8 1/32", "P1"},
                               {"10 1/32", "15 7/32", "P2"},
                               {"23 1/4", "1/32", "P3"},
                               {"10 9/32", "23 1/4", "P4"}};
// In millimetres, written with '.': on the half-tenths, none whole (the
// report aligns a column's decimal separators, writing 258 as 258.0 beside
// 254.8).
const TypedPart MmParts[] = {{"257.85", "203.45", "P1"},
                             {"254.75", "386.55", "P2"},
                             {"590.55", "0.75", "P3"},
                             {"261.15", "590.55", "P4"}};

// The unit a unit change goes to and back from.
int OtherUnit(int unit) {
  return unit == DimensionUnit::FractionalInch ? DimensionUnit::FeetAndInches : DimensionUnit::FractionalInch;
}

QString Joined(const std::vector<QString>& texts) {
  QStringList list;
  for (const QString& t : texts)
    list << t;
  return list.join(" | ");
}

bool Has(const std::vector<QString>& texts, const QString& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A text compared across the two locales: millimetres carry the region's
// separator.
QString Plain(QString text) {
  return text.replace(',', '.');
}

// Whether a report line shows a part's size with the list's texts. The
// report lines its decimal inches up on the point, with zeros after the
// shorter ones; every other unit's texts have their unit's decimals.
bool ReportShows(const QString& line, const QString& length, const QString& width, int unit) {
  const QString pad = unit == DimensionUnit::DecimalInch && FormatSettings::Current().DecimalSeparator == '.'
                          ? QStringLiteral("0*")
                          : QString();
  const QRegularExpression size(" " + QRegularExpression::escape(length) + pad + " x " +
                                QRegularExpression::escape(width) + pad + " ");
  return line.contains(size);
}

}  // namespace

class OneTextChild : public ListsSavedJob {
 protected:
  void SetUp() override {
    ListsSavedJob::SetUp();
    f->Image5->setFixedSize(1000, 500);
    f->Image5Canvas = &canvas;
    // The band types are in the unit the settings name; the lists start
    // there too, so every unit change below converts them as a user's does.
    f->DimStyle = TIniFile(f->ConfigDir + "/lmox_settings.ini").ReadInteger("General", "DimStyle", 0);
    // Offcuts narrower than 50 mm are neither sized in the diagrams nor
    // put into the sheet list.
    f->UsableOffcutMinLength = 500;
    f->UsableOffcutMinWidth = 500;
  }
  void TearDown() override {
    if (MainForm)
      MainForm->Image5Canvas = MainForm->Image5Surface;
    ListsSavedJob::TearDown();
  }

  // A unit change as the settings dialog makes it (the band types and the
  // lists follow); it asks nothing.
  void SelectUnit(int unit) {
    if (f->DimStyle == unit)
      return;
    FSettings->show();
    FSettings->MeasurementRadioGroup->Item(unit)->click();
    FSettings->hide();
    ASSERT_EQ(f->DimStyle, unit);
    const QStringList messages = ShownMessages();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
  }

  // What the job of a unit showed, and what it shows after a save and an
  // open: the saving side enters, calculates, checks and saves in each
  // unit; the opening side opens under the other locale and compares.
  void Side(std::initializer_list<int> units, const char* entered) {
    const QString role = qEnvironmentVariable("LUMORA_ONE_TEXT_ROLE");
    const QString dir = qEnvironmentVariable("LUMORA_ONE_TEXT_DIR");
    ASSERT_EQ(QString(FormatSettings::Current().DecimalSeparator),
              qEnvironmentVariable("LUMORA_ONE_TEXT_SEPARATOR"));
    for (const int unit : units) {
      SCOPED_TRACE("unit " + std::to_string(unit));
      const QString job = dir + QString("/job-%1.lmj").arg(unit);
      const QString shownFile = dir + QString("/shown-%1.txt").arg(unit);
      if (role == "save") {
        EnterAndCalculate(unit);
        if (HasFatalFailure())
          return;
        const QStringList rows = ExpectOneText(entered);
        SaveAs(job);
        QFile out(shownFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(Plain(rows.join('\n')).toUtf8());
      } else {
        QFile in(shownFile);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QString saved = QString::fromUtf8(in.readAll());
        SelectUnit(unit);
        // The stored result is shown with the job.
        f->LoadSema = false;
        Open(job);
        ASSERT_EQ(f->PlacedPartCount, 4);
        ASSERT_GT(f->LayoutGroupCount, 0);
        ShownMessages();  // whether the job shown before is to be saved: No
        EXPECT_EQ(Plain(ExpectOneText("opened").join('\n')), saved);
        OpenedAsSaved(unit, saved);
        if (HasFatalFailure())
          return;
      }
    }
    const QStringList messages = ShownMessages();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
  }
  // The opened job, shown as it was saved: in another unit and back.
  virtual void OpenedAsSaved(int unit, const QString& saved) {
    SelectUnit(OtherUnit(unit));
    ExpectOneText("in the other unit");
    SelectUnit(unit);
    EXPECT_EQ(Plain(ExpectOneText("back in its unit").join('\n')), saved);
  }

  static QString Regional(const char* text) {
    return QString::fromLatin1(text).replace('.', FormatSettings::Current().DecimalSeparator);
  }

  // An empty job in `unit`, the window ready for typing.
  void NewJobIn(int unit) {
    f->ShowInputPage();
    f->WithdrawResult();  // the last round's, as a new job takes it away
    f->ClearSheetList();
    f->ClearPartList();
    SelectUnit(unit);
    ActivateMainWindow();
  }

  virtual void EnterAndCalculate(int unit) {
    NewJobIn(unit);
    if (HasFatalFailure())
      return;
    const bool inches = unit != DimensionUnit::Millimetre;
    AddSheet(inches ? "96" : Regional("2438.4"), inches ? "48" : Regional("1219.2"), "1");
    for (const TypedPart& p : inches ? InchParts : MmParts)
      AddPart(inches ? QString(p.length) : Regional(p.length), inches ? QString(p.width) : Regional(p.width),
              "1", p.initials);
    ASSERT_EQ(f->PartRowCount, 4);
    const QStringList messages = ShownMessages();
    ASSERT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    f->BStartAutoCalculation->click();
    ASSERT_EQ(f->PlacedPartCount, 4);
    // The usable offcuts become sheet rows: they show their sizes too.
    f->BAddSurplus->click();
    ASSERT_GT(f->SheetRowCount, 1);
  }

  // What the lists show of each row; offcut rows are those the stock update
  // added.
  QStringList Rows() const {
    QStringList rows;
    for (int r = 1; r <= f->SheetRowCount; ++r)
      rows << QString("sheet %1: %2 | %3").arg(r).arg(f->TableList->Cells(1, r), f->TableList->Cells(2, r));
    for (int r = 1; r <= f->PartRowCount; ++r)
      rows << QString("part %1: %2 | %3").arg(r).arg(f->PartList->Cells(1, r), f->PartList->Cells(2, r));
    return rows;
  }

  std::vector<QString> DiagramTexts() {
    std::vector<QString> texts;
    for (int g = 0; g < f->LayoutGroupCount; ++g) {
      f->ScrollBar2->setValue(g);
      canvas.Ops.clear();
      f->Image5Paint();
      for (const TCanvasOp& op : canvas.OfKind(TCanvasOp::Text))
        texts.push_back(op.text);
    }
    return texts;
  }

  std::vector<QString> PrintedTexts() const {
    RecordingPrintSurface paper;
    PrintDiagramPages(paper, f->MakePrintJobData(), 0, f->LayoutGroupCount - 1, 0, 1);
    std::vector<QString> texts;
    for (const TCanvasOp& op : paper.canvas.OfKind(TCanvasOp::Text))
      texts.push_back(op.text);
    return texts;
  }

  // The size line of every part label and offcut label.
  std::vector<QString> LabelTexts() const {
    const LabelPrintJob job = frmLabelPrint->MakeLabelPrintJob();
    LabelKindContent sizeOnly;
    sizeOnly.Fields[int(LabelField::Size)].Output = true;
    std::vector<QString> texts;
    for (const PlannedLabel& label : PlanLabels(job, true, false, true))
      texts.push_back(LabelLines(label, job, sizeOnly).at(0).Text);
    return texts;
  }

  // The texts of the DXF drawing exported from the dialog (group code 1).
  std::vector<QString> DxfTexts() {
    const QString target =
        QDir::temp().filePath(QString("one-text-%1.dxf").arg(QCoreApplication::applicationPid()));
    files << target;
    ExportDXF->show();
    ExportDXF->btnExport->click();
    ExportDXF->hide();
    QFile file(target);
    std::vector<QString> texts;
    if (!file.open(QIODevice::ReadOnly)) {
      ADD_FAILURE() << "no DXF drawing";
      return texts;
    }
    const QStringList lines = QString::fromLatin1(file.readAll()).split("\r\n");
    file.close();
    file.remove();
    for (int i = 0; i + 1 < lines.size(); i += 2)
      if (lines[i].trimmed() == "1")
        texts.push_back(lines[i + 1]);
    return texts;
  }

  // Every place shows each list length with the list's text, and nothing
  // shows a fraction of 127ths or 254ths. Gives the rows as the lists show
  // them.
  QStringList ExpectOneText(const char* when) {
    SCOPED_TRACE(std::string(when) + ", unit " + std::to_string(f->DimStyle));
    const std::vector<QString> diagram = DiagramTexts();
    const std::vector<QString> printed = PrintedTexts();
    const std::vector<QString> labels = LabelTexts();
    const std::vector<QString> dxf = DxfTexts();
    const QStringList report = f->RichEdit1->toPlainText().split('\n');
    const QStringList bill = f->RichEdit2->toPlainText().split('\n');
    EXPECT_FALSE(diagram.empty());
    EXPECT_FALSE(printed.empty());
    EXPECT_FALSE(dxf.empty());

    for (int r = 1; r <= f->PartRowCount; ++r) {
      const QString length = f->PartList->Cells(1, r), width = f->PartList->Cells(2, r);
      const QString initials = f->PartList->Cells(4, r);
      SCOPED_TRACE("part " + initials.toStdString() + " " + length.toStdString() + " x " +
                   width.toStdString());
      for (const QString& size : {length, width}) {
        EXPECT_TRUE(Has(diagram, size)) << Joined(diagram).toStdString();
        EXPECT_TRUE(Has(printed, size)) << Joined(printed).toStdString();
        EXPECT_TRUE(Has(dxf, size)) << Joined(dxf).toStdString();
      }
      EXPECT_TRUE(Has(labels, length + " x " + width)) << Joined(labels).toStdString();
      const QString line = report.filter("'" + initials + "'").value(0).simplified();
      EXPECT_TRUE(ReportShows(line, length, width, f->DimStyle)) << line.toStdString();
    }
    // The offcuts put into the sheet list, as the diagrams and the offcut
    // labels show them.
    int offcutRows = 0;
    for (int r = 1; r <= f->SheetRowCount; ++r) {
      if (f->TableList->Cells(4, r) != f->LanguageTexts[21])
        continue;
      ++offcutRows;
      const QString length = f->TableList->Cells(1, r), width = f->TableList->Cells(2, r);
      SCOPED_TRACE("offcut row " + length.toStdString() + " x " + width.toStdString());
      EXPECT_TRUE(Has(labels, length + " x " + width)) << Joined(labels).toStdString();
      for (const QString& size : {length, width}) {
        EXPECT_TRUE(Has(diagram, size)) << Joined(diagram).toStdString();
        EXPECT_TRUE(Has(printed, size)) << Joined(printed).toStdString();
      }
    }
    EXPECT_GT(offcutRows, 0);

    const QRegularExpression exact("/(127|254)\\b");
    QStringList shown = Rows();
    for (const auto* texts : {&diagram, &printed, &labels, &dxf})
      for (const QString& t : *texts)
        shown << t;
    shown << report << bill;
    EXPECT_TRUE(shown.filter(exact).isEmpty()) << shown.filter(exact).join(" | ").toStdString();
    return Rows();
  }

  TRecordingCanvas canvas;
};

// One side of the round trip: "save" types the job in each unit, checks what
// it shows and saves it with what the lists showed; "open" opens each job
// in its unit, checks and compares, then shows it in another unit and back.
TEST_F(OneTextChild, DISABLED_Side) {
  Side({DimensionUnit::Millimetre, DimensionUnit::FractionalInch, DimensionUnit::FeetAndInches}, "typed");
}

TEST(ListsOneText, OneLengthShowsOneTextEverywhereAcrossSaveLocaleAndUnit) {
  RealLocale::SaveUnderOneOpenUnderTheOther("LUMORA_ONE_TEXT_", "OneTextChild.DISABLED_Side");
}

// Sizes typed and imported in every display unit: a typed or imported size
// shows the text of the length it holds, trailing zeros and the typed
// rounding included, in the lists and everywhere else.
class OneTextEveryUnitChild : public OneTextChild {
 protected:
  void SetUp() override {
    OneTextChild::SetUp();
    if (HasFatalFailure())
      return;
    fake = std::make_shared<FakeSpreadsheetLink>();
    ImportExcel->SetSpreadsheetLink(fake);
    f->XlAutoPref = 2;
    f->XlAppend = true;
    f->XlConvComma = false;
  }

  // Two part rows from a worksheet: number cells and one text cell, as a
  // spreadsheet of the region holds them.
  void ImportParts() {
    const QString book = QStringLiteral("/nowhere/parts.xlsx");
    fake->books[book]["Parts"] = FakeSheet{{71.6, 56.4, "1", "I1"}, {396.25, Regional("71.60"), "1", "I2"}};
    fake->activeBook = book;
    fake->activeSheet = "Parts";
    fake->selTop = 1;
    fake->selLeft = 1;
    fake->selRows = 2;
    fake->selCols = 4;
    ImportExcel->LinkToActiveElementWorksheet->setEnabled(true);
    ImportExcel->LinkToActiveElementWorksheet->click();
    ImportExcel->btnPreviewElementItems->click();
    ImportExcel->ImportElementData->click();
  }

  void EnterAndCalculate(int unit) override {
    NewJobIn(unit);
    if (HasFatalFailure())
      return;
    AddSheet("1000", "500", "1");
    // The fractional units read no decimals typed: their sizes are typed
    // as fractions there, and imported as numbers of inches.
    if (unit == DimensionUnit::FractionalInch || unit == DimensionUnit::FeetAndInches) {
      AddPart("71 5/8", "56 13/32", "1", "T1");
      AddPart("396 1/4", "71 19/32", "1", "T2");
    } else {
      AddPart(Regional("71.6"), Regional("56.4"), "1", "T1");
      AddPart(Regional("396.25"), Regional("71.60"), "1", "T2");
    }
    ImportParts();
    ASSERT_EQ(f->PartRowCount, 4);
    const QStringList messages = ShownMessages();
    ASSERT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    ExpectHeldAsShown();
    f->BStartAutoCalculation->click();
    ASSERT_EQ(f->PlacedPartCount, 4);
    f->BAddSurplus->click();
    ASSERT_GT(f->SheetRowCount, 1);
  }

  // Every part size holds the length its text shows: the text is the one
  // of the length held, and where the text holds a length exactly (all
  // but the fractional units) it reads back as that length.
  void ExpectHeldAsShown() {
    const bool exactText = f->DimStyle <= DimensionUnit::DecimalInch;
    for (int r = 1; r <= f->PartRowCount; ++r)
      for (int c : {1, 2}) {
        const QString text = f->PartList->Cells(c, r);
        const int32_t held = CellLength(f->PartList, c, r, f->DimStyle);
        SCOPED_TRACE("part " + f->PartList->Cells(4, r).toStdString() + " " + text.toStdString());
        EXPECT_GT(held, 0);
        EXPECT_EQ(lmoxunittostr(held, f->DimStyle, 2), text);
        if (exactText) {
          EXPECT_EQ(DimensionTextToInternal(f->DimStyle, text), held);
        }
      }
    // The same size typed and imported is the same length with one text
    // (in the fractional units only the second part is typed as the same
    // size).
    const auto row = [this](const QString& initials) {
      for (int r = 1; r <= f->PartRowCount; ++r)
        if (f->PartList->Cells(4, r) == initials)
          return r;
      ADD_FAILURE() << "no part " << initials.toStdString();
      return 0;
    };
    for (const auto& [typed, imported] : {std::pair{"T1", "I1"}, std::pair{"T2", "I2"}}) {
      if (!exactText && QString(typed) == "T1")
        continue;
      for (int c : {1, 2})
        EXPECT_EQ(f->PartList->Cells(c, row(typed)), f->PartList->Cells(c, row(imported))) << typed;
    }
  }

  void OpenedAsSaved(int, const QString&) override { ExpectHeldAsShown(); }

  std::shared_ptr<FakeSpreadsheetLink> fake;
};

// One side of the round trip, as above, in every display unit.
TEST_F(OneTextEveryUnitChild, DISABLED_Side) {
  Side({0, 1, 2, 3, 4, 5}, "typed and imported");
}

TEST(ListsOneText, TypedAndImportedSizesShowTheTextOfTheirLengthInEveryUnit) {
  RealLocale::SaveUnderOneOpenUnderTheOther("LUMORA_ONE_TEXT_", "OneTextEveryUnitChild.DISABLED_Side");
}
