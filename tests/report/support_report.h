#pragma once
// Test side of the report writer: sinks that keep the lines, a source over a
// hand-made job, a fake language table and the two jobs of the golden tests.
#include "platform/FormatSettings.h"
#include "report/Stat.h"
#include "support/RegionalFormat.h"

#include <QString>
#include <QStringList>
#include <vector>

struct SunkLine {
  QString text;
  ReportLineStyle style;
};

class ListSink : public ReportSink {
 public:
  void Clear() override { lines.clear(); }
  void AppendLine(const QString& line, const ReportLineStyle& style) override {
    lines.push_back({line, style});
  }
  QStringList Texts() const;
  std::vector<SunkLine> lines;
};

// Hands a fixed input to the writer; the layout groups are given with it,
// as GroupLayouts would leave them.
class TestSource : public ReportSource {
 public:
  void PrepareInput(ReportInput& in) override { in = input; }
  ReportSink& ReportBox() override { return report; }
  ReportSink& BillBox() override { return bill; }
  void ShowStatistics(const ReportStatistics& s) override {
    statistics = s;
    statisticsShown = true;
  }

  ReportInput input;
  ListSink report;
  ListSink bill;
  ReportStatistics statistics;
  bool statisticsShown = false;
};

// Language texts "T0" to "T399", so expected lines do not depend on the
// shipped language files.
QStringList FakeLanguageTexts();


// Builds a job in internal units; the grid texts are written in the display
// unit as the program writes them, with the current decimal separator.
class JobBuilder {
 public:
  JobBuilder(int32_t dimStyle, int32_t areaStyle);
  void SheetRow(int32_t length, int32_t width, const QString& description, int32_t useCount);
  // Bands: codes of the four edges (length, length, width, width).
  void PartRow(int32_t length, int32_t width, int32_t quantity, const QString& initials,
               const QStringList& bands = {"-", "-", "-", "-"});
  void BandType(const QString& name, int32_t thickness, int32_t extraLength, const QString& price);
  void UsedSheet(int32_t sheetRow);  // a sheet of that row, next serial
  void Place(int32_t sheetNo, int32_t partId, int32_t count = 1);
  void Offcut(int32_t sheetNo, int32_t x, int32_t y, int32_t x1, int32_t y1);
  void Group(int32_t sheetNo, int32_t repeat);
  ReportInput input;

 private:
  QString Text(int32_t length) const;
  std::vector<std::pair<int32_t, int32_t>> sheetSizes;
  std::vector<int32_t> bandThickness;  // per band type, for the part rows
  std::vector<QString> bandNames;
};

// The two hand-made results of the golden tests.
ReportInput PlainJob(int32_t dimStyle, int32_t areaStyle);   // three distinct layouts, no banding
ReportInput BandedJob(int32_t dimStyle, int32_t areaStyle);  // a layout cut on three sheets, edge banding

// Report, bill and captions as one text: "<style>|<line>|" per line.
QString RenderReport(const TestSource& source);

// Readable QString values in test failures.
#include <ostream>
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
