#pragma once
// A job as a project file holds it, and its mapping to and from the project
// document (document element lmox_root). The main form copies itself into a
// ProjectJob to save, and takes the ProjectJob a reader returns; nothing
// here knows a widget.
#include "app/ProjectDetails.h"
#include "optimizer/ResultTables.h"
#include "platform/FormatSettingsFwd.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class TXMLDocument;

// The texts of one row: columns 0 to 4 of the sheet list, 0 to 17 of the
// part list (column 0 is the row number column).
constexpr int SheetColumns = 5;
constexpr int PartColumns = 18;
using SheetRowCells = std::array<QString, SheetColumns>;
using PartRowCells = std::array<QString, PartColumns>;

// The statistics captions in file order: parts to place (Label34), parts
// placed (Label33), sheets cut (Label32), part area (Label31), average
// yield (Label30), yield of the last sheet (Label29), cut length (Label41),
// banding length (Label55).
constexpr int ProjectStatCount = 8;

struct ProjectJob {
  ProjectDetails Details;
  // Written into a file, never read back.
  QString CompanyName;
  float Price1 = 0;  // per square metre, whatever area unit is shown
  float Price2 = 0;
  float Price3 = 0;
  // Display unit of the length texts of the rows.
  int32_t Measure = 0;
  std::array<QString, ProjectStatCount> Stats;
  std::vector<SheetRowCells> Sheets;
  std::vector<PartRowCells> Parts;
  // Bit c set: the rows carry column c (the readers of the older formats
  // also fill the row number column, the XML files do not).
  uint32_t SheetCellMask = 0x1E;    // columns 1 to 4
  uint32_t PartCellMask = 0x3FFFE;  // columns 1 to 17
  std::vector<PlacedPartRecord> PlacedParts;
  std::vector<OffcutRecord> Offcuts;
  // The sheets the result was cut from (SheetRow 0 for a sheet whose row
  // the list no longer holds); empty without a result. Written only when
  // the sheet rows no longer expand to them, as after the used sheets were
  // taken off the stock: a reader rebuilds the used sheets from the rows.
  std::vector<UsedSheetRecord> UsedSheets;
  // The stock updates already applied to the result, so that opening the
  // job again does not offer them a second time; written only when set.
  bool SheetsTakenOff = false;
  bool OffcutsAdded = false;
};

// The word written into `type`; nothing reads it.
inline constexpr const char* ProjectTypeWord = "project";

// Fills a loaded project document (as a rule a fresh copy of the template)
// with the job. Items the document already held in the four lists are
// removed first, so every count matches its items. Raises EXMLDocError when
// the document element is not lmox_root.
void FillProjectDocument(TXMLDocument& document, const ProjectJob& job, const QString& dateTime,
                         const TFormatSettings& format);
// Loads the file at path, fills it and saves it back in place (through a
// temporary file). Raises EXMLDocError or EFileError.
void WriteProjectFile(const QString& path, const ProjectJob& job, const QString& dateTime,
                      const TFormatSettings& format);
// Fills the template (the bytes of a project document) with the job and
// saves it as path; the previous file stays until the new one is complete.
// Raises EXMLDocError or EFileError.
void WriteProjectFile(const QString& path, const QByteArray& templateXml, const ProjectJob& job,
                      const QString& dateTime, const TFormatSettings& format);
// Part rows handed to the writer one at a time in place of
// ProjectJob::Parts, so that a large job is saved without a copy of its
// list: Row fills the cells of row `index` (from 0).
struct PartRowSource {
  size_t Count = 0;
  std::function<void(size_t index, PartRowCells& row)> Row;
};
void WriteProjectFile(const QString& path, const QByteArray& templateXml, const ProjectJob& job,
                      const PartRowSource& parts, const QString& dateTime, const TFormatSettings& format);
// A price as the file holds it: general format, 8 significant digits, the
// regional decimal separator.
QString ProjectPriceText(float price, const TFormatSettings& format);

// What a read may bring into the job in memory.
struct ProjectReadLimits {
  int32_t SheetRows = MaxSheetRows;  // rows the sheet list can still take
  int32_t PartRows = MaxPartRows;    // rows the part list can still take
  int64_t SheetTotal = 0;            // list totals the new rows add to
  int64_t PartTotal = 0;
  bool Result = true;  // replacing the job: read the result, rebuild the used sheets
};

// What a reader of any of the file kinds brings into the job.
struct ProjectRead {
  bool Ok = false;
  QString Error;           // why the read failed
  ProjectJob Job;          // Job.Measure: display unit of the rows' length texts
  bool HasDetails = true;  // the details and the statistics captions
  // The placed parts, offcuts and used sheets replace the result tables.
  bool HasResult = false;
  std::vector<UsedSheetRecord> UsedSheets;
  bool HasPartsToPlace = true;
  int32_t PartsToPlace = 0;  // sum of the quantities of the part rows read
  // The report box served as line splitter and ends empty.
  bool ClearsReport = false;
  // Report and bill lines to append to their boxes.
  bool HasReport = false;
  QStringList ReportLines;
  QStringList BillLines;
};

// Reads a project document. Nothing of a file that fails any check is
// returned: a count that is not a whole number, negative, larger than its
// items or beyond what the lists and result tables hold; a value read as a
// number that is not one; a display unit outside 0 to 5; totals beyond the
// 32-bit range. Band thicknesses take the regional decimal separator.
ProjectRead ReadProjectDocument(TXMLDocument& document, const ProjectReadLimits& limits,
                                QChar decimalSeparator);
ProjectRead ReadProjectFile(const QString& path, const ProjectReadLimits& limits, QChar decimalSeparator);

// A null value gives the empty text, any other its text.
QString VariantToText(const QVariant& value);
// Up to three address lines of a text, "" for a line it does not have.
std::array<QString, 3> SplitAddress(const QString& text);
