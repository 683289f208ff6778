#pragma once
// The report writer's ties to the main form: the two rich-text boxes of the
// reports page as sinks, the snapshot of the job the writer reads, and the
// statistics captions it sets.
#include "report/Stat.h"

#include <QFont>
#include <QTextCursor>
#include <vector>

class QTextDocument;
class QTextEdit;
class TMainForm;

// Appends report lines to a rich-text box, each line in the attributes the
// writer gives it (bold, font height above the box's own). A new text,
// from Clear to Finish, is gathered and handed to the box as the maker of
// one document: the box makes it when it is first shown or reached (see
// TextBoxRef), in one edit, so a long report is laid out once and only
// when somebody needs it. Lines appended without a Clear go straight to
// the box's own document.
// Lines of one style, each ended by a paragraph separator.
struct ReportRun {
  QString text;
  ReportLineStyle style;
};
// Adds a line to the runs: to the last one when its style is the same.
void AppendReportRun(std::vector<ReportRun>& runs, const QString& line, const ReportLineStyle& style);
// A new document for the box with its settings, holding the runs in the
// given font (bold and height per run), filled in one edit.
QTextDocument* MakeReportDocument(QTextEdit* box, const std::vector<ReportRun>& runs, const QFont& font,
                                  int pixelSize);

class TextEditReportSink : public ReportSink {
 public:
  explicit TextEditReportSink(QTextEdit* box);
  ~TextEditReportSink() override;
  void Clear() override;
  void AppendLine(const QString& line, const ReportLineStyle& style) override;
  void Finish() override;

 private:
  QTextEdit* box;
  QFont font;  // the box's, when the text began
  int boxPixelSize = 0;
  bool gathering = false;  // a new text, from Clear on
  bool appending = false;  // lines going into the box's own document
  QTextCursor cursor;      // while appending
  std::vector<ReportRun> runs;
};

// Copies what the report reads from the main form: the two lists, the result
// tables, the layout groups, the settings, the band types and the texts.
void TakeReportInput(const TMainForm& form, ReportInput& input);
// Reads the part rows as the report will, ahead of the next results
// display: a calculation does it while its trials run. The next
// TakeReportInput uses them if the part list has not changed since; either
// way they are used once.
void ReadReportRowsAhead(const TMainForm& form);
// Forgets rows read ahead and not used.
void DropReportRowsAhead();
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
  // After a Build without text: hands both boxes the text of the same
  // input (the writer's, taken from it), written when either box is first
  // shown or reached. A Build that failed after taking its input leaves the
  // text up to the failure, as a Build with text does; one that failed
  // before leaves the boxes alone.
  void WriteTextLater(ReportInput input);

 private:
  TMainForm& form;
  TextEditReportSink report;
  TextEditReportSink bill;
  bool prepared = false;  // an input was taken from the form
};
