#pragma once
// The report writer's ties to the main form: the two rich-text boxes of the
// reports page as sinks, the snapshot of the job the writer reads, and the
// statistics captions it sets.
#include "report/Stat.h"

#include <QTextCursor>

class QTextDocument;
class QTextEdit;
class TMainForm;

// Appends report lines to a rich-text box, each line in the attributes the
// writer gives it (bold, font height above the box's own). A fill, from
// Clear to Finish, is one edit of the box's document, so the box lays its
// text out once instead of once per line.
class TextEditReportSink : public ReportSink {
 public:
  explicit TextEditReportSink(QTextEdit* box);
  ~TextEditReportSink() override;
  void Clear() override;
  void AppendLine(const QString& line, const ReportLineStyle& style) override;
  void Finish() override;

 private:
  void BeginFill(QTextDocument* document);
  void Flush();

  QTextEdit* box;
  QTextCursor cursor;
  int boxPixelSize = 0;
  bool filling = false;
  QTextDocument* fresh = nullptr;  // the new text until it is complete
  QString pending;  // lines of one style not yet in the box
  ReportLineStyle pendingStyle;
};

// Copies what the report reads from the main form: the two lists, the result
// tables, the layout groups, the settings, the band types and the texts.
void TakeReportInput(const TMainForm& form, ReportInput& input);
// Sets the captions of the statistics panel.
void ShowReportStatistics(TMainForm& form, const ReportStatistics& statistics);

// The main form as a writer's source: RichEdit1, RichEdit2 and the
// statistics panel. Preparing the input regroups the layouts first.
class MainFormReport : public ReportSource {
 public:
  explicit MainFormReport(TMainForm& form);
  void PrepareInput(ReportInput& input) override;
  ReportSink& ReportBox() override { return report; }
  ReportSink& BillBox() override { return bill; }
  void ShowStatistics(const ReportStatistics& statistics) override;

 private:
  TMainForm& form;
  TextEditReportSink report;
  TextEditReportSink bill;
};
