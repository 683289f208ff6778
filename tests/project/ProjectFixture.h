#pragma once
// The main window with a job typed in as a user would, file dialogs that
// answer from a script, and a snapshot of the whole job to compare.
#include "app/lmoxMain.h"
#include "platform/FormatSettings.h"
#include "platform/StringGrid.h"
#include "project/ProjectFile.h"
#include "support/UiFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <cstring>

class ProjectFixture : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    answer = [this](const Dialogs::Request& r) {
      Dialogs::Response response;
      if (r.kind == Dialogs::Kind::OpenFile || r.kind == Dialogs::Kind::SaveFile) {
        if (files.isEmpty()) {
          response.result = Dialogs::mrCancel;
        } else {
          response.result = Dialogs::mrOk;
          response.fileName = files.takeFirst();
        }
        return response;
      }
      response.result = (r.buttons & Dialogs::mbYes) ? yes : Dialogs::mrOk;
      return response;
    };
    StartProgram();
    ASSERT_NE(MainForm, nullptr);
    f = MainForm;
    f->show();
    f->AutoSeed = 20261212;
    f->DimStyle = 0;
    f->LoadSema = false;
    TakeMessages();
  }

  static void Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  void AddSheet(const char* description, const char* length, const char* width, const char* quantity) {
    Type(f->Edit1, description);
    Type(f->Edit2, length);
    Type(f->Edit3, width);
    Type(f->Edit4, quantity);
    QTest::keyClick(f->Edit4, Qt::Key_Return);
  }
  void AddPart(const char* initials, const char* length, const char* width, const char* quantity) {
    Type(f->EditPartsIni, initials);
    Type(f->Edit6, length);
    Type(f->Edit7, width);
    Type(f->EPartNumber, quantity);
    QTest::keyClick(f->EPartNumber, Qt::Key_Return);
  }
  // A job with details, entered and calculated.
  void MakeJob() {
    AddSheet("Oak", "2800", "2070", "2");
    AddSheet("", "1000", "500", "1");
    AddPart("A", "600", "400", "5");
    AddPart("B & C", "1200", "800", "2");
    ASSERT_EQ(f->SheetRowCount, 2);
    ASSERT_EQ(f->PartRowCount, 2);
    f->PartList->SetCell(6, 1, "ABS");  // a band on one edge
    f->PartList->SetCell(10, 1, QString("0") + FormatSettings::Current().DecimalSeparator + "4");
    f->CoverTitle = "Kitchen";
    f->Author = "Ana";
    f->ClientName = "Ivan";
    f->ClientAddress1 = "Main St 1";
    f->ClientAddress3 = "Zagreb";
    f->ClientNote = "<fragile>";
    f->BStartAutoCalculation->click();
    ASSERT_GT(f->PlacedPartCount, 0);
    ASSERT_EQ(f->Label33->text(), "7");
    TakeMessages();
  }

  // The first question asked since the history was cleared, if any.
  const Dialogs::Request* Question() const {
    for (const Dialogs::Request& r : Dialogs::History())
      if (r.kind == Dialogs::Kind::Confirmation)
        return &r;
    return nullptr;
  }

  QString Project(const QString& name) const { return ProgramDir() + "/Projects/" + name; }
  QByteArray Bytes(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  static QByteArray WithoutDate(QByteArray xml) {
    return QString::fromUtf8(xml).remove(QRegularExpression("<date_time>[^<]*</date_time>")).toUtf8();
  }

  void SaveAs(const QString& path) {
    files << path;
    f->SacuvajKao1Click();
  }
  // Opens a project, dropping unsaved changes of the job before it.
  void Open(const QString& path) {
    files << path;
    const int answer = yes;
    yes = Dialogs::mrNo;
    f->Ucitaj1Click();
    yes = answer;
  }
  // A new job: unsaved changes dropped, New's own question answered Yes.
  void NewJob() {
    yes = f->JobModified() ? Dialogs::mrNo : Dialogs::mrYes;
    f->Pocninovo1Click();
    yes = Dialogs::mrYes;
    Dialogs::ClearHistory();
  }

  bool TabVisible(QWidget* page) const {
    return f->PageControl1->isTabVisible(f->PageControl1->indexOf(page));
  }
  // The manual calculation of the lists, sheet by sheet, the best
  // candidate each time, to the end.
  void CalculateByHand() {
    f->BtGototManualCalculation->click();
    ASSERT_TRUE(TabVisible(f->TabManualCalc));
    for (int sheet = 0; sheet < 10 && TabVisible(f->TabManualCalc); ++sheet) {
      f->BtMnCalcStart->click();
      ASSERT_TRUE(f->BtMnCalcAccept->isEnabled());
      f->BtMnCalcAccept->click();
    }
    ASSERT_FALSE(TabVisible(f->TabManualCalc));
  }
  QStringList Recent() const { return QStringList(f->RecentFiles, f->RecentFiles + RecentFileCount); }

  // Everything a project file keeps, and what opening it rebuilds.
  struct Job {
    ProjectJob job;
    int32_t sheetTotal, partTotal, partsToPlace, usedSheets;
    QByteArray usedSheetBytes;
  };
  Job Snapshot() const {
    Job j{f->ProjectSnapshot(), f->SheetListTotal, f->PartListTotal, f->PartsToPlace, f->UsedSheetCount, {}};
    j.usedSheetBytes = QByteArray(reinterpret_cast<const char*>(f->UsedSheets),
                                  qsizetype(sizeof(UsedSheetRecord)) * f->UsedSheetCount);
    return j;
  }
  static void ExpectSame(const Job& a, const Job& b) {
    const ProjectDetails& x = a.job.Details;
    const ProjectDetails& y = b.job.Details;
    EXPECT_EQ(QStringList({x.CoverTitle, x.Author, x.ClientName, x.ClientSurname, x.ClientAddress1,
                           x.ClientAddress2, x.ClientAddress3, x.ClientPhone, x.ClientNote}),
              QStringList({y.CoverTitle, y.Author, y.ClientName, y.ClientSurname, y.ClientAddress1,
                           y.ClientAddress2, y.ClientAddress3, y.ClientPhone, y.ClientNote}));
    EXPECT_EQ(a.job.Stats, b.job.Stats);
    ASSERT_EQ(a.job.Sheets.size(), b.job.Sheets.size());
    for (size_t r = 0; r < a.job.Sheets.size(); ++r)
      for (int c = 1; c < SheetColumns; ++c)  // the row number column is not stored
        EXPECT_EQ(a.job.Sheets[r][size_t(c)], b.job.Sheets[r][size_t(c)]) << r << "," << c;
    ASSERT_EQ(a.job.Parts.size(), b.job.Parts.size());
    for (size_t r = 0; r < a.job.Parts.size(); ++r)
      for (int c = 1; c < PartColumns; ++c)
        EXPECT_EQ(a.job.Parts[r][size_t(c)], b.job.Parts[r][size_t(c)]) << r << "," << c;
    ASSERT_EQ(a.job.PlacedParts.size(), b.job.PlacedParts.size());
    for (size_t i = 0; i < a.job.PlacedParts.size(); ++i)  // the spare words are not stored
      EXPECT_EQ(std::memcmp(&a.job.PlacedParts[i], &b.job.PlacedParts[i], 7 * sizeof(int32_t)), 0) << i;
    ASSERT_EQ(a.job.Offcuts.size(), b.job.Offcuts.size());
    if (!a.job.Offcuts.empty()) {  // an empty list may have no storage to compare
      EXPECT_EQ(std::memcmp(a.job.Offcuts.data(), b.job.Offcuts.data(),
                            a.job.Offcuts.size() * sizeof(OffcutRecord)),
                0);
    }
    EXPECT_EQ(a.sheetTotal, b.sheetTotal);
    EXPECT_EQ(a.partTotal, b.partTotal);
    EXPECT_EQ(a.partsToPlace, b.partsToPlace);
    EXPECT_EQ(a.usedSheets, b.usedSheets);
    EXPECT_EQ(a.usedSheetBytes, b.usedSheetBytes);
  }

  TMainForm* f = nullptr;
  QStringList files;         // answers of the next file dialogs
  int yes = Dialogs::mrYes;  // answer of the next questions
};
