// Between the main form and a project file: the job copied out for the
// writer, and what a reader read taken into the lists, the details, the
// statistics captions and the result tables.
#include "app/Dimension_tools.h"
#include "app/GivenLength.h"
#include "app/lmoxMain.h"
#include "platform/FormatSettings.h"
#include "platform/Shell.h"
#include "platform/StringGrid.h"
#include "project/ProjectFile.h"
#include "settings/UnitPrices.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cstring>
#include <span>

namespace {
// Stored lines go in as they stand: a line that looks like markup is still
// one line of text.
void AppendPlainLines(QTextEdit* box, const QStringList& lines) {
  QTextCursor cursor(box->document());
  cursor.movePosition(QTextCursor::End);
  bool first = box->document()->isEmpty();
  for (const QString& line : lines) {
    if (!first)
      cursor.insertBlock();
    first = false;
    cursor.insertText(line);
  }
}
}  // namespace

ProjectJob TMainForm::ProjectSnapshot(bool withPartRows) const {
  ProjectJob job;
  job.Details = Details();
  job.CompanyName = CompanyName;
  // Files keep the sheet price per square metre, whatever area unit it is
  // shown in here, so that the archive prices every file alike.
  job.Price1 = float(UnitPrices::AreaPriceInUnit(Price1, AreaStyle, AreaUnit::SquareMetre));
  job.Price2 = Price2;
  job.Price3 = Price3;
  job.Measure = DimStyle;
  job.Stats = {Label34->text(), Label33->text(), Label32->text(), Label31->text(),
               Label30->text(), Label29->text(), Label41->text(), Label55->text()};
  // Lengths go out as texts that read back to the exact lengths the cells
  // keep (a fractional inch holds 720 mm only as a fraction of 254ths).
  job.Sheets.resize(size_t(std::max(0, SheetRowCount)));
  for (size_t r = 0; r < job.Sheets.size(); ++r)
    for (int c = 0; c < SheetColumns; ++c)
      job.Sheets[r][size_t(c)] = c == 1 || c == 2 ? CellFileText(TableList, c, int(r) + 1, DimStyle)
                                                  : TableList->Cells(c, int(r) + 1);
  job.Parts.resize(withPartRows ? size_t(std::max(0, PartRowCount)) : 0);
  for (size_t r = 0; r < job.Parts.size(); ++r)
    for (int c = 0; c < PartColumns; ++c)
      job.Parts[r][size_t(c)] = PartCellExact(PartList, c, int(r) + 1, DimStyle);
  job.PlacedParts.assign(PlacedParts, PlacedParts + std::clamp(PlacedPartCount, 0, MaxPlacedParts));
  job.Offcuts.assign(Offcuts, Offcuts + std::clamp(OffcutCount, 0, MaxOffcuts));
  if (!job.PlacedParts.empty() || !job.Offcuts.empty()) {
    job.UsedSheets = ResultSheets();
    const uint64_t result = CurrentResultFingerprint();
    job.SheetsTakenOff = SheetsSubtractedFor == result;
    job.OffcutsAdded = SurplusAppliedFor == result;
  }
  return job;
}

namespace {
// The job's texts and numbers one after the other, each text with its
// length first (a null text apart from an empty one), so that two jobs give
// the same bytes only when a save would store the same. The bytes go to the
// hash a block at a time: a large job's are megabytes.
class DigestBytes {
 public:
  void Add(const QString& text) {
    Add(int64_t(text.isNull() ? -1 : text.size()));
    Append(reinterpret_cast<const char*>(text.constData()), size_t(text.size()) * sizeof(QChar));
  }
  void Add(int64_t value) { Append(reinterpret_cast<const char*>(&value), sizeof value); }
  void Add(int32_t value) { Append(reinterpret_cast<const char*>(&value), sizeof value); }
  QByteArray Digest() {
    Flush();
    return hash.result();
  }

 private:
  void Append(const char* data, size_t size) {
    if (used + size > sizeof block) {
      Flush();
      if (size > sizeof block) {
        hash.addData(QByteArrayView(data, qsizetype(size)));
        return;
      }
    }
    std::memcpy(block + used, data, size);
    used += size;
  }
  void Flush() {
    hash.addData(QByteArrayView(block, qsizetype(used)));
    used = 0;
  }

  QCryptographicHash hash{QCryptographicHash::Blake2b_256};
  char block[64 * 1024];
  size_t used = 0;
};

// The digest of a job in the order of its file: the same for the job a save
// wrote and for the lists it was taken from. `sheetCell(r, c)` and
// `partCell(r, c)` give the cells (rows from 0) as the file stores them.
template <class SheetCell, class PartCell>
QByteArray JobDigestOf(const ProjectDetails& d, const std::array<QString, ProjectStatCount>& stats,
                       size_t sheetRows, SheetCell&& sheetCell, size_t partRows, PartCell&& partCell,
                       const PlacedPartRecord* placed, size_t placedCount, const OffcutRecord* offcuts,
                       size_t offcutCount) {
  DigestBytes out;
  for (const QString* text : {&d.CoverTitle, &d.Author, &d.ClientName, &d.ClientSurname, &d.ClientAddress1,
                              &d.ClientAddress2, &d.ClientAddress3, &d.ClientPhone, &d.ClientNote})
    out.Add(*text);
  for (const QString& stat : stats)
    out.Add(stat);
  out.Add(int64_t(sheetRows));
  for (size_t r = 0; r < sheetRows; ++r)
    for (int c = 1; c < SheetColumns; ++c)  // the row number column is not stored
      out.Add(sheetCell(r, c));
  out.Add(int64_t(partRows));
  for (size_t r = 0; r < partRows; ++r)
    for (int c = 1; c < PartColumns; ++c)
      out.Add(partCell(r, c));
  out.Add(int64_t(placedCount));
  for (const PlacedPartRecord& r : std::span(placed, placedCount))
    for (int32_t value : {r.SheetNo, r.X, r.Y, r.X1, r.Y1, r.Rotated, r.PartId})
      out.Add(value);
  out.Add(int64_t(offcutCount));
  for (const OffcutRecord& r : std::span(offcuts, offcutCount))
    for (int32_t value : {r.SheetNo, r.X, r.Y, r.X1, r.Y1})
      out.Add(value);
  return out.Digest();
}
}  // namespace

QByteArray TMainForm::JobDigest() const {
  // Straight from the lists, cell by cell as ProjectSnapshot takes them,
  // without a copy of the whole job.
  return JobDigestOf(
      Details(),
      {Label34->text(), Label33->text(), Label32->text(), Label31->text(), Label30->text(), Label29->text(),
       Label41->text(), Label55->text()},
      size_t(std::max(0, SheetRowCount)),
      [&](size_t r, int c) {
        return c == 1 || c == 2 ? CellFileText(TableList, c, int(r) + 1, DimStyle)
                                : TableList->Cells(c, int(r) + 1);
      },
      size_t(std::max(0, PartRowCount)),
      [&](size_t r, int c) {
        // A block of rows is asked for ahead, as a pass over the list reads them.
        if (c == 1 && r % 32 == 0)
          PartList->PreloadRows(int(r) + 1, int(r) + 32, 1, PartColumns - 1);
        return PartCellExact(PartList, c, int(r) + 1, DimStyle);
      },
      PlacedParts, size_t(std::clamp(PlacedPartCount, 0, MaxPlacedParts)), Offcuts,
      size_t(std::clamp(OffcutCount, 0, MaxOffcuts)));
}

void TMainForm::MarkJobSaved() {
  SavedJobDigest = JobDigest();
}

bool TMainForm::JobModified() const {
  return JobDigest() != SavedJobDigest;
}

QByteArray TMainForm::ProjectTemplate() {
  QFile file(Shell::ProgramDir() + QStringLiteral("/Config/template.lmj"));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TMainForm::SaveToFileLMOX(const QString& path, const QByteArray& templateXml) {
  SaveToFileLMOX(path, templateXml, ProjectSnapshot(false));
}

void TMainForm::SaveToFileLMOX(const QString& path, const QByteArray& templateXml, const ProjectJob& job) {
  if (!job.Parts.empty() || PartRowCount <= 0) {
    WriteProjectFile(path, templateXml, job, DateTimeToStr(QDateTime::currentDateTime()),
                     FormatSettings::Current());
    return;
  }
  // The part rows go from the list to the file as they are written, cell
  // by cell as ProjectSnapshot takes them, without a copy of the list.
  PartRowSource parts;
  parts.Count = size_t(PartRowCount);
  parts.Row = [this](size_t index, PartRowCells& row) {
    const int r = int(index) + 1;
    // A block of rows is asked for ahead, as a pass over the list reads them.
    if (index % 32 == 0)
      PartList->PreloadRows(r, r + 31, 1, PartColumns - 1);
    for (int c = 1; c < PartColumns; ++c)  // the row number column is not stored
      row[size_t(c)] = PartCellExact(PartList, c, r, DimStyle);
  };
  WriteProjectFile(path, templateXml, job, parts, DateTimeToStr(QDateTime::currentDateTime()),
                   FormatSettings::Current());
}

int TMainForm::TakeProjectRead(bool append, const ProjectRead& read) {
  const ProjectJob& job = read.Job;
  if (read.HasDetails) {
    const ProjectDetails& d = job.Details;
    Author = d.Author;
    CoverTitle = d.CoverTitle;
    ClientName = d.ClientName;
    ClientSurname = d.ClientSurname;
    ClientAddress1 = d.ClientAddress1;
    ClientAddress2 = d.ClientAddress2;
    ClientAddress3 = d.ClientAddress3;
    ClientPhone = d.ClientPhone;
    ClientNote = d.ClientNote;
    // The values as stored; their titles name the units in force now.
    Label34->setText(job.Stats[0]);
    Label33->setText(job.Stats[1]);
    Label32->setText(job.Stats[2]);
    Label31->setText(job.Stats[3]);
    Label26->setText(LanguageTexts[53] + " (" + AreaUnitSuffix(AreaStyle) + ")");
    Label30->setText(job.Stats[4]);
    Label27->setText(LanguageTexts[54] + " (%)");
    Label29->setText(job.Stats[5]);
    Label28->setText(LanguageTexts[55] + " (%)");
    Label41->setText(job.Stats[6]);
    Label40->setText(LanguageTexts[56] + " (" + LengthUnitSuffix(DimStyle, false) + ")");
    Label55->setText(job.Stats[7]);
    Label54->setText(LanguageTexts[57] + " (" + LengthUnitSuffix(DimStyle, false) + ")");
  }

  for (const SheetRowCells& row : job.Sheets) {
    const int r = ++SheetRowCount;
    for (int c = 0; c < SheetColumns; ++c)
      if (job.SheetCellMask & (1u << c))
        TableList->SetCell(c, r, row[size_t(c)]);
  }
  for (const PartRowCells& row : job.Parts) {
    const int r = ++PartRowCount;
    for (int c = 0; c < PartColumns; ++c)
      if (job.PartCellMask & (1u << c))
        PartList->SetCell(c, r, row[size_t(c)]);
  }
  if (read.HasPartsToPlace) {
    OptimizerRowCount = PartRowCount;
    PartsToPlace = read.PartsToPlace;
  }

  if (read.HasResult && !append) {
    // The readers keep within the tables' capacities.
    PlacedPartCount = int32_t(std::min<size_t>(job.PlacedParts.size(), MaxPlacedParts));
    std::copy_n(job.PlacedParts.begin(), PlacedPartCount, PlacedParts);
    OffcutCount = int32_t(std::min<size_t>(job.Offcuts.size(), MaxOffcuts));
    std::copy_n(job.Offcuts.begin(), OffcutCount, Offcuts);
    UsedSheetCount = int32_t(std::min<size_t>(read.UsedSheets.size(), MaxUsedSheets));
    std::copy_n(read.UsedSheets.begin(), UsedSheetCount, UsedSheets);
    // A result read may have its stock updates applied once, unless the
    // file says they were applied before it was saved.
    const uint64_t result = CurrentResultFingerprint();
    SurplusAppliedFor = job.OffcutsAdded ? result : 0;
    SheetsSubtractedFor = job.SheetsTakenOff ? result : 0;
  }
  if (read.ClearsReport)
    RichEdit1.Clear();
  if (read.HasReport) {
    AppendPlainLines(RichEdit1, read.ReportLines);
    AppendPlainLines(RichEdit2, read.BillLines);
  }
  return job.Measure;
}
