#pragma once
// The statistics report, the bill and the statistics captions of one
// display of results. The writer builds plain text lines and hands them to
// two sinks (the report box and the bill box); everything it reads comes
// from a snapshot of the job, so it runs without any widget.
#include "optimizer/ResultTables.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Attributes a line takes from the insertion point of its box. Bold, once
// added, stays for the rest of the box; heights change around headings only.
struct ReportLineStyle {
  bool Bold = false;
  int HeightDelta = 0;  // pixels above the box's own font height
  bool operator==(const ReportLineStyle&) const = default;
};

// Where the lines of one box go: the rich-text box on the reports page, or
// a list in the tests.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void Clear() = 0;
  // Appends the line as the box's new last line.
  virtual void AppendLine(const QString& line, const ReportLineStyle& style) = 0;
  // The last line of this fill has been appended.
  virtual void Finish() {}
};

// One TableList row as the report reads it (display texts as the grid holds them).
struct ReportSheetRow {
  QString Length;       // column 1
  QString Width;        // column 2
  QString Description;  // column 4
};

// One PartList row as the report and the bill read it.
struct ReportPartRow {
  QString Length;            // column 1
  QString Width;             // column 2
  QString Quantity;          // column 3
  QString Initials;          // column 4
  QString BandName[4];       // columns 6 to 9: length edges, then width edges
  QString BandThickness[4];  // columns 10 to 13, same edges
  // The exact lengths of the cells (a unit change may show them rounded);
  // -1: read the text.
  int32_t LengthValue = -1;
  int32_t WidthValue = -1;
  int32_t BandThicknessValue[4] = {-1, -1, -1, -1};
};

// One edge-band type of BandTable.
struct ReportBandType {
  QString Name;                   // field 0, the code part rows carry
  QString ExtraLength;            // field 3, a length text in the display unit
  QString Price;                  // field 4, "." as decimal separator
  int32_t ExtraLengthValue = -1;  // the exact extra length; -1: read the text
};

// Everything the report reads of the job, taken after the layouts have been
// regrouped. Row vectors hold data row r at index r - 1.
struct ReportInput {
  std::vector<ReportSheetRow> SheetRows;
  std::vector<int32_t> SheetRowUseCount;  // used sheets per sheet row
  std::vector<ReportPartRow> PartRows;
  std::vector<LayoutGroupRecord> LayoutGroups;
  std::vector<UsedSheetRecord> UsedSheets;
  std::vector<PlacedPartRecord> PlacedParts;
  std::vector<OffcutRecord> Offcuts;
  std::vector<ReportBandType> BandTypes;  // read up to the first empty name
  QStringList LanguageTexts;
  int32_t PartsToPlace = 0;
  int32_t DimStyle = 0;
  int32_t AreaStyle = 0;
  int32_t UsableOffcutMinLength = 0;
  float Price1 = 0;  // price per display area unit of sheet
};

// The captions of the statistics panel on the main page, by label.
struct ReportStatistics {
  QString Label34;  // parts to place
  QString Label33;  // parts placed
  QString Label32;  // sheets cut
  QString Label31;  // area of the placed parts
  QString Label26;  // its title, with the area unit
  QString Label30;  // average yield
  QString Label27;  // its title
  QString Label29;  // yield of the last layout
  QString Label28;  // its title
  QString Label41;  // cut length
  QString Label40;  // its title, with the length unit
  QString Label55;  // edge-banding length
  QString Label54;  // its title, with the length unit
};

// What a writer works on: the job it reads, the two boxes it writes and the
// captions it sets. The main form provides one; the tests another.
class ReportSource {
 public:
  virtual ~ReportSource() = default;
  // Regroups the layouts of the current result and fills `input`.
  virtual void PrepareInput(ReportInput& input) = 0;
  virtual ReportSink& ReportBox() = 0;
  virtual ReportSink& BillBox() = 0;
  virtual void ShowStatistics(const ReportStatistics& statistics) = 0;
};

// Writes one results display; make a new writer for every display.
// Lengths in tenths of a millimetre, areas in square tenths.
class ReportWriter {
 public:
  explicit ReportWriter(ReportSource& source);
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;

  // Regroups the layouts, writes the header, one block per distinct layout,
  // the bill, the summary and the statistics captions. A part quantity that
  // does not read as a number throws EConvertError and leaves the rest
  // unwritten; a band price that does not read is priced as 0 and listed in
  // UnreadBandPrices.
  void Build();
  // Off: Build works out the numbers and the statistics captions only and
  // leaves both boxes as they are (the text can be written later from the
  // same input).
  bool WithText = true;
  // The input the last Build read (moved out: the writer is done with it).
  ReportInput TakeInput() { return std::move(input); }

  QStringList PartLines;    // part lines of the current layout
  QStringList OffcutLines;  // offcut lines of the current layout
  int64_t ItemLength = 0;   // net size of the part row or offcut being listed
  int64_t ItemWidth = 0;
  uint32_t PlacedCount = 0;  // pieces placed, each layout times its repeat count
  int32_t LayoutPartCount = 0;
  int32_t LayoutSheetNo = 0;
  int32_t LayoutRepeat = 0;
  uint64_t LayoutPartArea = 0;  // parts on one sheet of the layout
  uint64_t TotalPartArea = 0;
  int32_t LayoutOffcutCount = 0;
  int64_t LayoutEdgeSum = 0;  // perimeters of the layout's pieces and offcuts, times the repeat count
  int64_t TotalCutLength = 0;
  int32_t TotalSheetCount = 0;
  uint64_t UsableOffcutArea = 0;
  uint64_t TotalSheetArea = 0;
  double YieldSum = 0;
  double LayoutYield = 0;  // percent
  int64_t TotalBandLength = 0;
  // The band types in use whose price does not read as a number, in table
  // order, for the caller to name: their banding is priced as 0.
  struct UnreadBandPrice {
    QString Code;
    QString Price;  // as the band file holds it
  };
  std::vector<UnreadBandPrice> UnreadBandPrices;
  uint64_t LayoutSheetLength = 0;
  uint64_t LayoutSheetWidth = 0;
  int32_t LengthColumnWidth = 0;
  int32_t WidthColumnWidth = 0;
  QString Indent;
  int32_t BillRow = 0;

  // The sections of Build, in their order.
  void WriteHeader();
  void ListLayoutParts();
  void ListLayoutOffcuts();
  void WriteLayoutSummary();
  void WriteSummaryAndBill();

  // Each line travels as 8-bit text in the ANSI code page.
  void AppendReportLine(const QString& line);
  void AppendBillLine(const QString& line);

 private:
  QString Text(int number) const;
  void ClearReport();
  void WriteBill();
  void WriteSummary();
  void SetStatistics();

  // The placed parts and the offcuts (their indexes) of the sheet with the
  // given number, in table order.
  std::pair<const int32_t*, const int32_t*> PartsOn(int32_t sheetNo) const;
  std::pair<const int32_t*, const int32_t*> OffcutsOn(int32_t sheetNo) const;

  ReportSource& source;
  ReportInput input;
  // Indexes of the placed parts and of the offcuts, by sheet number and
  // then table order, so that a layout reads its own and no others.
  std::vector<int32_t> partsBySheet;
  std::vector<int32_t> offcutsBySheet;
  std::vector<int32_t> partCounts;  // by part row, zero between layouts
  int32_t layoutNumber = 0;         // 1 for the first distinct layout
  ReportLineStyle reportStyle;
  ReportLineStyle billStyle;
};
