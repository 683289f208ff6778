#pragma once
// Every modal interaction of the program goes through here: message boxes,
// file, font and printer dialogs, and modal forms. Tests install a responder
// that records what was asked and gives the answer, so nothing ever blocks.
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QDialog;

namespace Dialogs {

enum class Kind {
  Error,
  Warning,
  Confirmation,
  Information,
  Plain,
  OpenFile,
  SaveFile,
  Font,
  PrinterSetup,
  Print,
  Modal
};

// Modal results, numbered as the original platform numbers them.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// Buttons of a message dialog.
enum Button { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbIgnore = 16 };

struct Request {
  Kind kind = Kind::Plain;
  QString text;     // message text; for Modal the form's object name
  QString caption;  // window or dialog title
  QPoint pos;       // top-left corner, when hasPos
  bool hasPos = false;
  int buttons = mbOK;
  QString filter;      // file dialogs
  QString initialDir;  // file dialogs
  QString defaultExt;  // file dialogs
  QString fileName;    // file dialogs: proposed name
  bool askBeforeReplace = true;  // save dialogs: their own question for an existing file
};

struct Response {
  int result = mrOk;  // mrOk/mrYes accept, mrCancel/mrNo refuse
  QString fileName;   // file dialogs
  QFont font;         // font dialog
  // Modal forms: run in place of the form's own loop (a test filling the
  // form and pressing its buttons); the result is the form's modal result
  // when it set one, else result.
  std::function<int(QDialog*)> interact;
};

using Responder = std::function<Response(const Request&)>;

// Installs a responder; an empty one restores the real dialogs.
void SetResponder(Responder responder);
bool HasResponder();
// What has been asked since the last ClearHistory.
const std::vector<Request>& History();
void ClearHistory();
// Message texts of the history, in order (handy for tests).
QStringList ShownTexts();

// Plain message box, centred or at a position.
void ShowMessage(const QString& text);
void ShowMessagePos(const QString& text, int x, int y);
// Message dialog of a kind with buttons; returns the modal result.
int MessageDlg(const QString& text, Kind kind, int buttons);
// The same with a title of the caller's in place of the program's name.
int MessageDlgTitled(const QString& caption, const QString& text, Kind kind, int buttons);
int MessageDlgPos(const QString& text, Kind kind, int buttons, int x, int y);
// Error box with a caption (the application's exception display).
void ShowError(const QString& text, const QString& caption);

struct FileDialogOptions {
  QString title;
  QString filter;  // "Name (*.ext)|*.ext" pairs or a Qt filter
  QString initialDir;
  QString defaultExt;
  QString fileName;
  // Save dialogs: the dialog asks before an existing file is chosen. Off
  // where the caller asks its own question.
  bool askBeforeReplace = true;
};
// Returns false when cancelled.
// The platform filter "Name|*.a;*.b|Other|*.c" as Qt's file dialogs take it.
QString ToQtFilter(const QString& filter);
// Where a box of this size asked for at `at` (the mouse pointer) stands:
// there, or moved in just so far that the whole box lies within the area
// (the screen's work area), its top-left corner first when it is larger.
QPoint HeldInside(const QPoint& at, const QSize& size, const QRect& area);

bool OpenFile(const FileDialogOptions& options, QString& fileName);
bool SaveFile(const FileDialogOptions& options, QString& fileName);
bool ChooseFont(QFont& font);
// The printer set-up dialog over the program's printer: a system printer or
// a PDF file, and the printer's properties. A responder sees
// Kind::PrinterSetup; its `interact` gets the dialog (accepting it applies
// the choice to the printer) and gives the result. It only chooses: its title
// and accept button are the set-up's own (empty: "Printer setup", "OK").
bool PrinterSetup(const QString& title = {}, const QString& acceptText = {});
// A print dialog over the program's printer (perhaps with a panel inside it);
// returns mrOk or mrCancel. A responder sees Kind::Print with the dialog's
// object name; its `interact` may make the dialog's choices and gives the
// result, and its fileName sends the job's documents to that PDF file
// (`pdfFile`, empty otherwise).
int RunPrintDialog(QDialog* dialog, QString& pdfFile);

// Shows a form modally; returns its modal result.
int ShowModal(QDialog* dialog);

}  // namespace Dialogs
